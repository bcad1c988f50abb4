#include "platform/model/WindowFrame.h"

#include <algorithm>

namespace quill {
namespace {

// One axis: the span's length within room (but not below minimum), and its start moved in
// where it sticks out; a span longer than room starts where room starts.
void fitSpan(
    int wantedStart, int wantedLength, int roomStart, int roomLength, int minimum, int &start, int &length)
{
    length = std::max({1, minimum, std::min(wantedLength, roomLength)});
    if (length >= roomLength) {
        start = roomStart;
        return;
    }
    start = std::clamp(wantedStart, roomStart, roomStart + roomLength - length);
}

} // namespace

QRect placeInsideWorkArea(
    const QRect &wanted, const QRect &workArea, const QMargins &frame, const QSize &minimum)
{
    const QRect room = workArea.marginsRemoved(frame);
    if (workArea.isEmpty() || room.isEmpty())
        return wanted;
    int left = 0;
    int width = 0;
    int top = 0;
    int height = 0;
    fitSpan(wanted.x(), wanted.width(), room.x(), room.width(), std::max(0, minimum.width()), left, width);
    fitSpan(wanted.y(), wanted.height(), room.y(), room.height(), std::max(0, minimum.height()), top, height);
    return {left, top, width, height};
}

bool frameInsideWorkArea(const QRect &inside, const QRect &workArea, const QMargins &frame)
{
    return workArea.contains(inside.marginsAdded(frame));
}

} // namespace quill

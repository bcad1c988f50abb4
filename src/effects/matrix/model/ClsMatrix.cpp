/*
 * Stores animation frames as growable lists of cell colours, and keeps those frames in an ordered
 * store. Writing past the end makes a list longer, while reading past it changes nothing.
 */
#include "effects/matrix/model/ClsMatrix.h"

#include "core/DeskError.h"

#include <QString>

namespace quill {
namespace {

void checkIndex(int32_t index)
{
    // Caught here because the callers cast the index to size_t, where -1 would become an enormous
    // size.
    if (index < 0)
        throw DeskError(QStringLiteral("Subscript out of range"));
}

} // namespace

void ClsColours::Clean()
{
    colours_.clear();
}

void ClsColours::SetColor(int32_t index, int32_t colour)
{
    checkIndex(index);
    // Writing cell 5 of an empty frame makes six cells, with 0 to 4 black.
    if (index > highestIndex())
        colours_.resize(static_cast<size_t>(index) + 1, 0);
    colours_[static_cast<size_t>(index)] = colour;
}

int32_t ClsColours::GetColor(int32_t index) const
{
    checkIndex(index);
    return index > highestIndex() ? 0 : colours_[static_cast<size_t>(index)];
}

void ClsMatrix::setWidth(int16_t width)
{
    width_ = width;
    // Cells are numbered by row length, so frames made for the old width would read skewed.
    Clean();
}

void ClsMatrix::setHeight(int16_t height)
{
    height_ = height;
    Clean();
}

void ClsMatrix::Clean()
{
    for (const FramePtr &frame : frames_)
        if (frame)
            frame->Clean();
    frames_.clear();
}

void ClsMatrix::SetFrame(int32_t index, FramePtr frame)
{
    checkIndex(index);
    if (index >= Count())
        frames_.resize(static_cast<size_t>(index) + 1);
    frames_[static_cast<size_t>(index)] = std::move(frame);
}

FramePtr ClsMatrix::GetFrame(int32_t index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return frames_[static_cast<size_t>(index)];
}

} // namespace quill

/*
 * Composes the caption texts of a playback and publishes them. Each public function builds its own
 * text and passes it to one helper, which stores it in the entry before it tells the transport
 * view, if there is one. Only setCaption also replaces the heading, which takeActiveCaption later
 * puts in front of the file name.
 */
#include "cuelist/model/PlaybackEntryCaption.h"

#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "cuelist/model/PlaybackTransportOps.h"

namespace quill::playbackentry {
namespace {

QString baseNameOf(const QString &path)
{
    return libParsePath::getPathPart(paths::toStored(path), 4);
}

void show(PlaybackSet::Entry &p, const QString &caption)
{
    p.caption = caption;
    if (p.transportView)
        p.transportView->captionChanged();
}

} // namespace

void setCaption(PlaybackSet::Entry &p, const QString &caption)
{
    p.heading = caption;
    show(p, caption);
}

void takeLoadCaption(PlaybackSet::Entry &p, const QString &sequenceName)
{
    QString caption = baseNameOf(sequenceName) + QStringLiteral("  (") + QStringLiteral(" Playback")
        + QLatin1Char(' ') + QString::number(p.number) + QLatin1Char(')');
    // The label table is read only inside this range, so a playback numbered 0 or above the range
    // ends at the closing bracket: number 12 gives "  ( Playback 12)" after the base name.
    if (p.number >= 1 && p.number <= DeskState::kPlaybackLabels)
        caption += QLatin1Char('\'') + desk().playbackLabels[p.number] + QLatin1Char('\'');
    show(p, caption);
}

void takeFileCaption(PlaybackSet::Entry &p, const QString &sequenceName)
{
    show(p, baseNameOf(sequenceName));
}

void takeActiveCaption(PlaybackSet::Entry &p)
{
    show(p, p.heading + QStringLiteral(" : ") + baseNameOf(p.sequenceFile));
}

} // namespace quill::playbackentry

/*
 * Turns stored movement shapes into pan and tilt levels of the current playback's steps, captures
 * such levels back into a shape, and rotates them from fixture to fixture. ShapeGenerator reads
 * the file and hands it to applyShape, which gets each level from shapeLevel; shiftShapeSteps
 * first buffers the levels of the fixtures it will move, then lets OffsetWalk and shiftedIndex
 * pick the step each level comes from. Channels, fixtures and steps count from 1. A channel claim
 * may change currentPlayback, so it is read anew at each access.
 */
#include "effects/shapes/model/ShapeSteps.h"

#include "core/BasicNumbers.h"
#include "core/ChannelClaims.h"
#include "core/DeskSelection.h"
#include "platform/model/DialogService.h"

#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace quill::shapesteps {
namespace {

bool inChannels(const DeskState &d, int32_t channel)
{
    return channel >= 1 && channel <= d.channelCount;
}

// The channels of fixture f: its start channel and the channels its profile uses (a slot
// without a profile has none), within the desk's channels.
std::pair<int32_t, int32_t> fixtureChannels(const DeskState &d, int32_t f)
{
    // Start channel 10 with 6 used channels gives 10..15. Without a profile the result is 10..9,
    // an empty range over which the callers' loops do nothing.
    const int slot = d.fixtureProfileSlot[f];
    const bool hasProfile = slot >= 1 && slot <= d.profileSlotCount() && d.fixtureProfiles[size_t(slot)];
    const int32_t first = std::max<int32_t>(d.fixtureStartChannel[f], 1);
    const int32_t used = hasProfile ? d.fixtureProfiles[size_t(slot)]->ChannelsUsed : 0;
    return {first, std::min<int32_t>(d.fixtureStartChannel[f] + used - 1, d.channelCount)};
}

// Pan and tilt and their fine channels, which the shape writes or leaves alone.
bool isMovementChannel(const QString &attribute)
{
    // A prefix match, so that the fine channels count too; captureShape compares the whole name
    // instead.
    return attribute.startsWith(QLatin1String("pan")) || attribute.startsWith(QLatin1String("tilt"));
}

QString describe(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

int32_t shapeLevel(const ShapeRequest &r, Axis axis, int32_t stored, bool running, int32_t live, int32_t kept)
{
    const int32_t size = axis == Axis::Pan ? r.sizeX : r.sizeY;
    const int32_t centre = axis == Axis::Pan ? r.centreX : r.centreY;
    const int32_t delta = stored - 127;
    double level = 0;
    // Both sizes must be 0 for the unscaled case. With only one at 0, that axis rests at its
    // centre while the other moves.
    if (r.sizeX <= 0 && r.sizeY <= 0)
        level = running ? stored : live + delta;
    else if (r.centreX != 0 || r.centreY != 0)
        level = basic::roundHalfEven(size / 255.0 * delta + centre);
    else
        level = basic::roundHalfEven(size / 255.0 * delta + kept);
    // A path that reaches past the limits is flattened there: live 200 with stored 255 gives 328
    // and so 255.
    return static_cast<int32_t>(std::clamp(level, 0.0, 255.0));
}

bool applyShape(DeskState &d, ShapeDesk &m, const shapefile::ShapeFile &shape, const ShapeRequest &r)
{
    if (deskSelection().selectedCount(d.fixtureCount) == 0)
        return false;
    const int32_t stepsBefore = m.playbackSteps().getMaxSteps(d.currentPlayback);
    // Step 1 as it was: the steps the shape replaces take the fixtures' other levels from it.
    std::vector<int32_t> firstStep(size_t(d.channelCount) + 1, 0);
    for (int32_t c = 1; c <= d.channelCount; ++c)
        firstStep[size_t(c)] = m.playbackSteps().sendChaserValueFromPlayback(c, 1, d.currentPlayback);
    // With 8 steps present and a shape of 20, append writes steps 9..28; otherwise steps 1..20 are
    // written.
    const int32_t base = r.append ? stepsBefore : 0;
    const auto n = static_cast<int32_t>(shape.steps.size());

    for (int32_t i = 0; i < n; ++i) {
        const int32_t s = base + 1 + i;
        const shapefile::ShapeStep &point = shape.steps[size_t(i)];
        for (int32_t f = 1; f <= d.fixtureCount; ++f) {
            if (!deskSelection().isSelected(f))
                continue;
            const int32_t pan = d.fixturePanChannel[f];
            const int32_t tilt = d.fixtureTiltChannel[f];
            // Asked again for each fixture, since a claim made for an earlier one may have put
            // another playback in currentPlayback.
            const bool running = m.playbackSteps().getChaserFlag(d.currentPlayback);
            int32_t keptX = 0, keptY = 0;
            m.localCentre(f, keptX, keptY);
            if (inChannels(d, pan)) {
                const int32_t level = shapeLevel(r, Axis::Pan, point.pan, running, d.dmxLevels[pan], keptX);
                channelClaims().claim(d, pan); // for the owner it may change; the playback checks again
                // The level is worked out before the claim, but currentPlayback is read after it,
                // so the write goes to the playback that the claim left current.
                m.playbackSteps().recieveChaserValueData(pan, s, level, d.currentPlayback);
            }
            if (inChannels(d, tilt)) {
                const int32_t level
                    = shapeLevel(r, Axis::Tilt, point.tilt, running, d.dmxLevels[tilt], keptY);
                channelClaims().claim(d, tilt);
                m.playbackSteps().recieveChaserValueData(tilt, s, level, d.currentPlayback);
            }
            // The fixture's other channels that this playback lights keep their look.
            const auto [first, last] = fixtureChannels(d, f);
            for (int32_t c = first; c <= last; ++c) {
                // For pan and tilt 0 is a position and not darkness; without this skip a shape
                // level of 0 would be replaced by the live level below.
                if (isMovementChannel(std::as_const(d).channelAttribute[c]))
                    continue;
                // A lambda because the answer is needed twice: the second call sees what the first
                // write left. The live level is tried first, and the old step 1 fills in only if
                // the step still holds 0, so live 0 and old 200 end as 200. A step that already
                // has a level keeps it.
                const auto ownedAndDark = [&] {
                    return d.channelOwnerPlayback[c] == d.currentPlayback
                        && m.playbackSteps().sendChaserValueFromPlayback(c, s, d.currentPlayback) == 0;
                };
                if (ownedAndDark())
                    m.playbackSteps().recieveChaserValueData(c, s, d.dmxLevels[c], d.currentPlayback);
                if (!r.append && ownedAndDark())
                    m.playbackSteps().recieveChaserValueData(c, s, firstStep[size_t(c)], d.currentPlayback);
            }
        }
    }
    for (int32_t k = 1; k <= d.fixtureCount; ++k)
        m.fillInOtherActiveFixturesOnCurrentPlayback(k);
    d.shapeStepOffset = shape.shapeStepOffset;
    d.shapeShiftLast = shape.shapeShiftLast;
    m.reDimForLongestSequence();
    // Cuts a longer sequence as well as extending a shorter one: 30 steps replaced by a shape of
    // 20 leave 20. An empty shape sets the count to 0 unless it is appended. The count is set
    // before the fade times go to every step.
    m.playbackSteps().setMaxStepsValue(d.currentPlayback, base + n);
    m.SendMefadeTimeFromMain(d.currentPlayback, true);
    return true;
}

bool ShapeGenerator(DeskState &d, ShapeDesk &m, const QString &path, const ShapeRequest &request)
{
    // Tested here although applyShape tests it too, because this one gives the message and returns
    // before currentFilePath is changed.
    if (deskSelection().selectedCount(d.fixtureCount) == 0) {
        showMessage(kNoFixturesSelected);
        return false;
    }
    try {
        d.currentFilePath = path;
        QString error;
        const std::optional<shapefile::ShapeFile> shape = shapefile::readShapeFile(path, &error);
        if (!shape) {
            // Refused whole: a damaged file writes no step at all.
            showMessage(QStringLiteral("Shape Generator:") + QFileInfo(path).fileName() + QStringLiteral(": ")
                + error);
            return false;
        }
        if (!applyShape(d, m, *shape, request))
            return false;
        // The steps changed: the shutdown asks whether to save the sequence.
        d.sequenceCreated = true;
        return true;
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Shape Generator:") + describe(e));
        return false;
    }
}

// ---- the movement of a playback kept as a shape ----

std::optional<shapefile::ShapeFile> captureShape(const DeskState &d, ShapeDesk &m, QString *refusal)
{
    // Lets each check below leave in one statement; a caller that passes no refusal string just
    // gets no reason.
    const auto refuse = [refusal](const QString &why) {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    const int32_t first = deskSelection().firstSelected(d.fixtureCount);
    if (first == 0)
        return refuse(kNoFixturesSelected);
    // The counters are needed beside the channel numbers: with two pan channels, pan alone would
    // hold the last one found and hide the duplicate.
    int32_t pan = 0, tilt = 0, pans = 0, tilts = 0;
    const auto [from, to] = fixtureChannels(d, first);
    for (int32_t c = from; c <= to; ++c) {
        if (d.channelAttribute[c] == QLatin1String("pan")) {
            pan = c;
            ++pans;
        } else if (d.channelAttribute[c] == QLatin1String("tilt")) {
            tilt = c;
            ++tilts;
        }
    }
    if (pans != 1 || tilts != 1)
        return refuse(kNoPanTiltPair);
    PlaybackSteps &steps = m.playbackSteps();
    // A negative count becomes 0 before it is converted to size_t for reserve. A playback without
    // steps is not refused, it gives a shape without steps.
    const int32_t n = std::max(steps.getMaxSteps(d.currentPlayback), 0);
    if (n > shapefile::kMaxSteps)
        return refuse(QStringLiteral("A shape file holds at most %1 steps, the playback has %2")
                          .arg(shapefile::kMaxSteps)
                          .arg(n));
    shapefile::ShapeFile shape;
    shape.steps.reserve(size_t(n));
    for (int32_t s = 1; s <= n; ++s) {
        const auto level = [&](int32_t channel) {
            return int16_t(
                std::clamp(steps.sendChaserValueFromPlayback(channel, s, d.currentPlayback), 0, 255));
        };
        shape.steps.push_back({level(pan), level(tilt)});
    }
    shape.shapeStepOffset = d.shapeStepOffset;
    shape.shapeShiftLast = d.shapeShiftLast;
    return shape;
}

PathPreview previewPath(const std::vector<shapefile::ShapeStep> &steps)
{
    constexpr int32_t kFull = 2550;
    constexpr int32_t kPerLevel = 10;
    PathPreview preview;
    // Both axes are mirrored: level 255 lies at 0, 127 at 1280 and 0 at 2550.
    const auto x = [&](size_t i) { return kFull - kPerLevel * steps[i].pan; };
    const auto y = [&](size_t i) { return kFull - kPerLevel * steps[i].tilt; };
    for (size_t i = 0; i < steps.size(); ++i) {
        // Written as i + 1 < size because size - 1 would wrap for an empty list. Four steps give
        // three lines and four labels; a label at tilt 255 has its top at -100, above the square.
        if (i + 1 < steps.size())
            preview.lines.push_back({x(i), y(i), x(i + 1), y(i + 1)});
        preview.labels.push_back({x(i), y(i) - 100, int32_t(i + 1)});
    }
    return preview;
}

// ---- the movement shifted across the fixtures ----

OffsetWalk::OffsetWalk(int32_t stepEnd, double fixtureOffset, double stepOffset)
    : end_(stepEnd)
    , fixtureOffset_(fixtureOffset)
    , stepOffset_(stepOffset)
{
}

// With a range end of 4, a fixture offset of 1 and a step offset of 1 the results are 1, 2, 3, 4,
// 1; a step offset of -1 gives 1, 0, 3, 2, 1. A fixture offset of 2 gives 1, 1, 2, 2, because
// group_ is one more than the number of fixtures already served with the present offset.
int32_t OffsetWalk::next()
{
    // The advance after the previous fixture happens here, so that the fixture counter
    // sees each fixture once, as the walk counts them.
    if (pending_) {
        pending_ = false;
        if (fixtureOffset_ < group_) {
            double o = offset_;
            if (o > 0)
                o = o < end_ ? o + stepOffset_ : o + stepOffset_ - end_;
            else
                o = o >= -end_ ? o + stepOffset_ + end_ : o + stepOffset_;
            // Clamped before the cast so that a huge step offset still fits an int32_t. The
            // rounded value is the one kept, so fractions do not add up from one advance to the
            // next. With end 4, an offset of -10 then wraps to -2.
            offset_ = static_cast<int32_t>(std::clamp(basic::roundHalfEven(o), -1e9, 1e9));
            // An offset far below the range would read outside the steps: it wraps into it.
            if (end_ > 0 && offset_ < -end_)
                offset_ = -((-offset_) % end_);
            group_ = 1;
        }
    }
    // Catches an advance that overshoots from inside the range: with end 4 and step offset 3 the
    // walk goes 1, 4, 3, and the following 6 restarts at 1.
    if (offset_ > end_)
        offset_ = 1;
    ++group_;
    pending_ = true;
    return offset_;
}

int32_t shiftedIndex(int32_t o, int32_t s, int32_t end)
{
    // With four steps, end 4 and offset 1, steps 1..4 read positions 6, 7, 8 and 1, which in the
    // doubled buffer hold steps 2, 3, 4 and 1.
    return std::abs(o + s) <= end ? std::abs(o + end + s) : std::abs(o - end + s);
}

void shiftShapeSteps(DeskState &d, ShapeDesk &m, const StepShiftRequest &r)
{
    try {
        if (!r.pan && !r.tilt && !r.both)
            return;
        const int32_t steps = m.playbackSteps().getMaxSteps(d.currentPlayback);
        const int32_t start = std::max(r.stepStart, 1);
        const int32_t end = r.stepEnd;
        // The test of end against start also keeps range at 1 or more, without which the loop over
        // t in fill would never advance to its end.
        if (steps <= 0 || end < start)
            return;
        const int32_t range = end - start + 1;
        // Positions 0 .. 2 x the longer of the steps and the range; the reads stay inside.
        const size_t bufferSize = 2 * size_t(std::max(steps, end)) + 1;
        struct Fixture {
            int32_t number;
            std::vector<int32_t> pan;
            std::vector<int32_t> tilt;
        };
        std::vector<Fixture> fixtures;
        const auto fill = [&](int32_t channel, std::vector<int32_t> &buffer) {
            buffer.assign(bufferSize, 0);
            // The sequence again from every range start: with the full range it stands
            // twice, in 1..S and S+1..2S.
            for (int32_t t = 1; t <= steps + 1; t += range)
                for (int32_t s = 1; s <= steps; ++s)
                    if (const size_t at = size_t(t) - 1 + size_t(s); at < bufferSize)
                        buffer[at]
                            = m.playbackSteps().sendChaserValueFromPlayback(channel, s, d.currentPlayback);
        };
        // All reading is finished before the first write below, so no level is taken from a step
        // that the shift has already replaced, even where fixtures share a channel.
        for (int32_t f = 1; f <= d.fixtureCount; ++f) {
            if (!deskSelection().isSelected(f) || d.fixturePanChannel[f] <= 0 || d.fixtureTiltChannel[f] <= 0)
                continue;
            Fixture x {f, {}, {}};
            fill(d.fixturePanChannel[f], x.pan);
            fill(d.fixtureTiltChannel[f], x.tilt);
            fixtures.push_back(std::move(x));
        }
        OffsetWalk walk(end, r.fixtureOffset, r.stepOffset);
        for (const Fixture &x : fixtures) {
            // Only the fixtures collected above draw an offset, so one skipped for lack of pan or
            // tilt leaves no gap in the walk.
            const int32_t o = walk.next();
            for (int32_t s = start; s <= end; ++s) {
                const size_t i = size_t(shiftedIndex(o, s, end));
                if (i >= bufferSize)
                    continue;
                if (r.pan || r.both)
                    m.playbackSteps().recieveChaserValueData(
                        d.fixturePanChannel[x.number], s, x.pan[i], d.currentPlayback);
                if (r.tilt || r.both)
                    m.playbackSteps().recieveChaserValueData(
                        d.fixtureTiltChannel[x.number], s, x.tilt[i], d.currentPlayback);
            }
        }
        // Reached even when no selected fixture qualified, so the fade times are then still taken.
        m.SendMefadeTimeFromMain(d.currentPlayback, true);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Not all fixtures have pan and tilt channels ") + describe(e));
    }
}

} // namespace quill::shapesteps

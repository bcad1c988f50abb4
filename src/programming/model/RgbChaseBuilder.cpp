/*
 * Turns a list of colours into levels per channel and step for the selected fixtures and starts
 * the result on one playback. buildRgbChase runs three passes on one builder: colours and live
 * levels for the selected fixtures, live levels for the others, then the phase shift. The passes
 * read through level() and write through store(), so each sees in stored_ what an earlier one put
 * there. The shift has to come last, because it copies one fixture's finished steps to the other
 * selected ones. Only then does commit() hand stored_ to the playback.
 */
#include "programming/model/RgbChaseBuilder.h"

#include "core/DeskError.h"
#include "core/DeskSelection.h"
#include "core/RecordCodec.h"
#include "fixtures/model/ClsFixture.h"
#include "platform/model/DialogService.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <utility>

namespace quill::rgbchase {
namespace {

// Null when the fixture has no valid profile slot; channelsOf then gives an empty range and
// buildRgbChase passes the fixture over.
const ClsFixture *profileOf(const DeskState &d, int32_t f)
{
    const int slot = d.fixtureProfileSlot[f];
    if (slot < 1 || slot > d.profileSlotCount())
        return nullptr;
    return d.fixtureProfiles[size_t(slot)].get();
}

bool isMovementChannel(const QString &attribute)
{
    return attribute.startsWith(QLatin1String("pan")) || attribute.startsWith(QLatin1String("tilt"));
}

// The order the fixture pass stores each kind's channels in; the phase pass takes its own
// order below.
const std::array<const char *, 6> kRgbStoreOrder {"red", "blue", "green", "white", "white1", "amber"};
const std::array<const char *, 9> kCellStoreOrder {
    "red1", "blue1", "green1", "red2", "blue2", "green2", "red3", "blue3", "green3"};
const std::array<const char *, 3> kCmyOrder {"cyan", "magenta", "yellow"};
const std::array<const char *, 6> kRgbShiftOrder {"red", "green", "blue", "white", "white1", "amber"};
const std::array<const char *, 9> kCellShiftOrder {
    "red1", "green1", "blue1", "red2", "green2", "blue2", "red3", "green3", "blue3"};

// A failure of one stage of the build, with the stage's own message.
class StageError : public DeskError {
public:
    using DeskError::DeskError;
};

// Runs one part of the build and turns a standard exception into a StageError whose text is
// prefix, reason and suffix. A StageError raised inside passes unchanged, so its text is not
// wrapped a second time.
template<class F> void stage(const QString &prefix, const QString &suffix, F &&run)
{
    try {
        run();
    } catch (const StageError &) {
        throw;
    } catch (const std::exception &e) {
        throw StageError(prefix + describeError(e) + suffix);
    }
}

} // namespace

ChaseColour splitColour(int32_t colour)
{
    ChaseColour c;
    // Red is the lowest byte: 0x3264C8 gives red 200, green 100 and blue 50, hence white 50 and
    // amber 200.
    c.red = colour & 255;
    c.green = (colour >> 8) & 255;
    c.blue = (colour >> 16) & 255;
    c.white = std::min({255, c.red, c.green, c.blue});
    c.amber = c.red;
    return c;
}

ChaseColour chaseColourAt(const std::vector<int32_t> &colours, int32_t j)
{
    if (colours.empty() || j < 1)
        return {};
    const auto n = static_cast<int32_t>(colours.size());
    // Position 1 is index 0, hence the j - 1; with three colours, position 5 reads index 4 % 3 =
    // 1, the second colour.
    return splitColour(colours[size_t((j - 1) % n)]);
}

std::optional<int32_t> chaseLevel(const QString &name, const std::vector<int32_t> &colours, int32_t j)
{
    // A cell's digit is how many positions ahead of the step its colour is taken.
    QString base = name;
    int32_t ahead = 0;
    // The 1 of white1 belongs to the name and is no cell number, so white1 takes the colour of the
    // step itself. red2 at step 4 becomes base red with ahead 2 and reads position 6.
    if (name.size() > 1 && name.back() >= QLatin1Char('1') && name.back() <= QLatin1Char('3')
        && name != QLatin1String("white1")) {
        ahead = name.back().digitValue();
        base.chop(1);
    }
    const ChaseColour c = chaseColourAt(colours, j + ahead);
    if (base == QLatin1String("red"))
        return c.red;
    if (base == QLatin1String("green"))
        return c.green;
    if (base == QLatin1String("blue"))
        return c.blue;
    // Only red, green and blue exist as cells, so a name such as amber2 gets no level.
    if (ahead != 0)
        return std::nullopt;
    if (name == QLatin1String("white") || name == QLatin1String("white1"))
        return c.white;
    if (name == QLatin1String("amber"))
        return c.amber;
    // Cyan, magenta and yellow are the complements of red, green and blue: red 200 gives cyan 55.
    if (name == QLatin1String("cyan"))
        return 255 - c.red;
    if (name == QLatin1String("magenta"))
        return 255 - c.green;
    if (name == QLatin1String("yellow"))
        return 255 - c.blue;
    return std::nullopt;
}

std::vector<int32_t> fixturePhases(
    int32_t selectedCount, int32_t steps, int32_t phaseOffset, int32_t fixtureOffset)
{
    std::vector<int32_t> phases;
    phases.reserve(size_t(std::max(selectedCount, 0)));
    int32_t p = 1;
    // k is raised before it is compared, so fixture offsets 0 and 1 both move the phase after each
    // fixture and 2 moves it after every second one. Six fixtures on 4 steps with phase offset 1
    // get 1, 2, 3, 4, 1, 2 for a fixture offset of 1, and 1, 1, 2, 2, 3, 3 for 2.
    int32_t k = 1;
    for (int32_t i = 0; i < selectedCount; ++i) {
        if (p > steps)
            p = 1;
        ++k;
        phases.push_back(p);
        if (fixtureOffset < k) {
            // From the last step the move also takes off steps, so phase 4 of 4 with offset 1 goes
            // to 4 + 1 - 4 = 1.
            if (p > 0 && p < steps)
                p += phaseOffset;
            else if (p >= steps)
                p += phaseOffset - steps;
            else if (p < -steps)
                p += phaseOffset;
            else
                p += phaseOffset + steps;
            k = 1;
        }
    }
    return phases;
}

int32_t shiftedStep(int32_t s, int32_t phase, int32_t steps)
{
    // A remainder by 0 is undefined, so without steps s comes back unchanged.
    if (steps < 1)
        return s;
    // With 4 steps, phase 1 makes step 1 read captured step 2 and step 4 read step 1. The C++
    // remainder takes the sign of its left side, so a negative result needs steps added: step 1
    // with phase -2 gives -2, then 2, and reads step 3.
    const int32_t m = (s - 1 + phase) % steps;
    return (m < 0 ? m + steps : m) + 1;
}

// ---------------------------------------------------------------- one build

RgbChaseBuilder::RgbChaseBuilder(DeskState &d, RgbChaseDesk &m, int32_t playback)
    : d_(d)
    , m_(m)
    , playback_(playback)
{
}

// First and last channel, both inclusive and cut to the desk's channels: start 10 with 6 used
// gives 10 to 15. Without a profile last is below first, so the callers' loops do nothing.
std::pair<int32_t, int32_t> RgbChaseBuilder::channelsOf(int32_t f) const
{
    const ClsFixture *p = profileOf(d_, f);
    const int32_t start = d_.fixtureStartChannel[f];
    const int32_t used = p ? p->ChannelsUsed : 0;
    return {std::max<int32_t>(start, 1), std::min<int32_t>(start + used - 1, d_.channelCount)};
}

// A channel already in stored_ counts as this playback's, since commit() will write it there,
// although channelOwnerPlayback may still name another owner.
int32_t RgbChaseBuilder::ownerOf(int32_t channel) const
{
    return stored_.count(channel) ? playback_ : d_.channelOwnerPlayback[channel];
}

// What this build stored wins over the playback's sequence, even when the stored level is 0.
int32_t RgbChaseBuilder::level(int32_t channel, int32_t step) const
{
    if (const auto c = stored_.find(channel); c != stored_.end())
        if (const auto s = c->second.find(step); s != c->second.end())
            return s->second;
    return m_.storedLevel(channel, step, playback_);
}

void RgbChaseBuilder::store(int32_t channel, int32_t step, int32_t level)
{
    // channelNamed gives 0 for a channel the fixture lacks, and such a store ends here, so the
    // callers need not check first.
    if (channel < 1 || channel > d_.channelCount || step < 1)
        return;
    // Once the chase holds a channel the playback owns it, and so takes it again.
    if (!stored_.count(channel) && !m_.priorityAllows(channel, playback_))
        return;
    // A later store for the same channel and step replaces the earlier one, which lets colours
    // overwrite fills and the phase pass overwrite both.
    stored_[channel][step] = std::clamp(level, 0, 255);
}

void RgbChaseBuilder::commit()
{
    // The playback's own priority check may make a channel's owner current; the chase, and
    // the operator, stay on the playback the chase was built for.
    PlaybackSteps &steps = m_.playbackSteps();
    const int32_t keep = d_.currentPlayback;
    for (const auto &[channel, levels] : stored_)
        for (const auto &[step, level] : levels) {
            // The switch sits inside the loop because a store may move the current playback, and
            // the next one must again start from the chase's own.
            d_.currentPlayback = playback_;
            steps.recieveChaserValueData(channel, step, level, playback_);
            d_.currentPlayback = keep;
        }
}

void RgbChaseBuilder::FillInData(int32_t fixture, int32_t step)
{
    const auto [first, last] = channelsOf(fixture);
    for (int32_t c = first; c <= last; ++c) {
        // A step that already holds a level keeps it; 0 counts as empty, whether it comes from the
        // sequence or from this build.
        if (level(c, step) != 0 || !(stored_.count(c) || m_.priorityAllows(c, playback_)))
            continue;
        // Pan and tilt keep still unless a stopped playback holds them: a running movement
        // is not frozen into the chase.
        bool mayFill = true;
        if (isMovementChannel(std::as_const(d_).channelAttribute[c])) {
            const int32_t owner = ownerOf(c);
            // A free channel has owner 0 and is not filled either, so pan and tilt that no
            // playback holds stay out of the chase.
            mayFill = owner > 0 && !m_.playbackSteps().getChaserFlag(owner);
        }
        const int32_t live = d_.dmxLevels[c];
        if (mayFill && live > 0)
            store(c, step, live);
    }
}

void RgbChaseBuilder::fillInOtherActiveFixturesOnCurrentPlayback(int32_t fixture, int32_t steps)
{
    // Selected fixtures get their fills in FillInData, before their colours; filling them here
    // would put live levels over colour levels of 0.
    if (deskSelection().isSelected(fixture))
        return;
    const auto [first, last] = channelsOf(fixture);
    // Asking for ownership keeps lit channels of other playbacks out of the chase, even where the
    // priority check would grant them.
    for (int32_t s = 1; s <= steps; ++s)
        for (int32_t c = first; c <= last; ++c)
            if (d_.dmxLevels[c] > 0 && ownerOf(c) == playback_ && level(c, s) == 0)
                store(c, s, d_.dmxLevels[c]);
}

void RgbChaseBuilder::rgbShiftShape(
    const QString &channelName, int32_t steps, int32_t phaseOffset, int32_t fixtureOffset)
{
    if (steps < 1)
        return;
    const QString name = trimBlanks(channelName);
    std::vector<int32_t> selected;
    for (int32_t f = 1; f <= d_.fixtureCount; ++f)
        if (deskSelection().isSelected(f))
            selected.push_back(f);
    const auto firstNamed = [&](int32_t f) {
        const auto [first, last] = channelsOf(f);
        for (int32_t c = first; c <= last; ++c)
            if (trimBlanks(std::as_const(d_).channelAttribute[c]) == name)
                return c;
        return 0;
    };
    // The chase as the last selected fixture with such a channel holds it.
    std::vector<int32_t> captured(size_t(steps) + 1, 0);
    // The levels are copied out before any store, because the fixture they come from is rewritten
    // below as well and would otherwise be read half shifted.
    for (const int32_t f : selected)
        if (const int32_t c = firstNamed(f))
            for (int32_t s = 1; s <= steps; ++s)
                captured[size_t(s)] = level(c, s);
    // Every selected fixture takes its place in the walk, with such a channel or without.
    const std::vector<int32_t> phases
        = fixturePhases(static_cast<int32_t>(selected.size()), steps, phaseOffset, fixtureOffset);
    // With captured levels 255, 0, 0, 0 a fixture of phase 1 gets 0, 0, 0, 255 and one of phase 2
    // gets 0, 0, 255, 0, so each further phase brings the peak one step earlier.
    for (size_t i = 0; i < selected.size(); ++i)
        if (const int32_t c = firstNamed(selected[i]))
            for (int32_t s = 1; s <= steps; ++s)
                store(c, s, captured[size_t(shiftedStep(s, phases[i], steps))]);
}

bool RgbChaseBuilder::buildRgbChase(DeskState &d, RgbChaseDesk &m, int32_t playback, const ChaseRequest &r)
{
    const int32_t n = r.steps;
    if (n < 1)
        return false;
    RgbChaseBuilder b(d, m, playback);
    // These flags note which groups of channel names were written for at least one fixture, so
    // that the phase pass leaves the other groups alone.
    bool rgbWritten = false;
    bool cellsWritten = false;
    bool cmyWritten = false;
    const auto storeAll = [&](const auto &names, int32_t f, int32_t j) {
        for (const char *name : names) {
            const QString channelName = QLatin1String(name);
            b.store(m.channelNamed(channelName, f), j, chaseLevel(channelName, r.colours, j).value_or(0));
        }
    };
    try {
        stage(QStringLiteral(" Error in RGB CHase Create: "), {}, [&] {
            for (int32_t f = 1; f <= d.fixtureCount; ++f) {
                if (!deskSelection().isSelected(f))
                    continue;
                const ClsFixture *p = profileOf(d, f);
                if (!p)
                    continue;
                // A fixture not marked in colorMixChannel still takes part if its profile has
                // white or amber; a fixture number past the end of that table counts as unmarked.
                const bool mixes = f <= d.colorMixChannel.upper() && d.colorMixChannel[f];
                if (!mixes && !p->hasWhiteOrAmber())
                    continue;
                // RGB is asked first, so a profile that answers yes to both questions is written
                // as RGB only.
                if (p->rgbFixture()) {
                    for (int32_t j = 1; j <= n; ++j) {
                        // The fill must come before the colours. A colour level of 0 looks empty
                        // to FillInData, so in the other order a pure red step would get its green
                        // back from a live level of 200.
                        b.FillInData(f, j);
                        storeAll(kRgbStoreOrder, f, j);
                        rgbWritten = true;
                        if (p->rgbMulti()) {
                            storeAll(kCellStoreOrder, f, j);
                            cellsWritten = true;
                        }
                    }
                } else if (p->cmyFixture()) {
                    for (int32_t j = 1; j <= n; ++j) {
                        b.FillInData(f, j);
                        storeAll(kCmyOrder, f, j);
                        cmyWritten = true;
                    }
                }
            }
        });
        stage(QStringLiteral("error in fillInOtherActiveFixturesOnCurrentPlayback: "), {}, [&] {
            for (int32_t f = 1; f <= d.fixtureCount; ++f)
                b.fillInOtherActiveFixturesOnCurrentPlayback(f, n);
        });
        stage(QStringLiteral("rgbShiftShape:"), QStringLiteral("frmRGBEditor"), [&] {
            // Each name is shifted on its own but with the same offsets and selection, hence the
            // same phases, so a fixture's colour channels move together.
            const auto shift = [&](const auto &names) {
                for (const char *name : names)
                    b.rgbShiftShape(QLatin1String(name), n, r.phaseOffset, r.fixtureOffset);
            };
            if (rgbWritten)
                shift(kRgbShiftOrder);
            if (cellsWritten)
                shift(kCellShiftOrder);
            if (cmyWritten)
                shift(kCmyOrder);
        });
    } catch (const StageError &e) {
        // Nothing of the chase was written: the playback is as it was.
        showMessage(e.description());
        return false;
    }
    // The finished chase goes in whole: the playback is N steps long first, so that every
    // step it takes fits, and then every step takes the panel's fade times.
    m.preparePlayback(playback);
    m.playbackSteps().setMaxStepsValue(playback, n);
    b.commit();
    m.playbackSteps().SendMefadeTimeFromMain(playback, true);
    // The current step is put back to 0 before the start, so that the chase does not begin from
    // wherever the playback stood.
    m.setCurrentStep(playback, 0);
    m.playLoadedSequence(playback, false, true, false);
    return true;
}

} // namespace quill::rgbchase

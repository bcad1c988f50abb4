/*
 * Computes movement shapes, channel waves and two-value chases for the selected fixtures and
 * writes them into the steps of the current playback; it also shifts, rotates and resizes what the
 * steps already hold. Step values are read and written through the ShapeDesk, while live levels,
 * channel owners and patch data come from the DeskState. The generators settle the step count
 * before they write, since the playback may first have to be cut or extended. The chase finishes
 * with the channel shift, which spreads its pattern over the fixtures. Fixtures, channels and
 * steps count from 1.
 */
#include "effects/shapes/model/MovementEngine.h"

#include "core/BasicNumbers.h"
#include "core/ChannelClaims.h"
#include "core/DeskSelection.h"
#include "effects/shapes/model/PrecalculatedShapes.h"
#include "platform/model/DialogService.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quill::shapesteps {
namespace {

// Used for the calculation when the playback reports no steps; the playback's own count is not set
// to it here.
constexpr int32_t kDefaultSteps = 20;

// Rounds to the nearest whole level, ties to the even one, then limits to 0..255: 126.5 gives 126,
// 127.5 gives 128, and 300 gives 255.
int32_t level255(double v)
{
    return static_cast<int32_t>(std::clamp(basic::roundHalfEven(v), 0.0, 255.0));
}

// Null for a fixture whose slot lies outside 1..profileSlotCount, so callers have to test the
// result before using it.
const ClsFixture *profileOf(const DeskState &d, int32_t f)
{
    const int slot = d.fixtureProfileSlot[f];
    if (slot < 1 || slot > d.profileSlotCount())
        return nullptr;
    return d.fixtureProfiles[size_t(slot)].get();
}

// The channels of fixture f within the desk's channels; first > last for none.
std::pair<int32_t, int32_t> fixtureChannels(const DeskState &d, int32_t f)
{
    // Without a profile the count is 0, which puts last below first, and loops over the pair do
    // not run. A fixture starting at 510 with 6 channels on a desk of 512 gives 510..512.
    const ClsFixture *p = profileOf(d, f);
    const int32_t used = p ? p->ChannelsUsed : 0;
    return {std::max<int32_t>(d.fixtureStartChannel[f], 1),
        std::min<int32_t>(d.fixtureStartChannel[f] + used - 1, d.channelCount)};
}

bool inChannels(const DeskState &d, int32_t c)
{
    return c >= 1 && c <= d.channelCount;
}

bool hasPanAndTilt(const DeskState &d, int32_t f)
{
    return inChannels(d, d.fixturePanChannel[f]) && inChannels(d, d.fixtureTiltChannel[f]);
}

// Matches by prefix, so attributes that merely begin with pan or tilt count as movement too.
// resizeMovement is stricter and takes the exact names only.
bool isMovementChannel(const QString &attribute)
{
    return attribute.startsWith(QLatin1String("pan")) || attribute.startsWith(QLatin1String("tilt"));
}

// Stores the value and also makes the current playback the channel's owner. The direct
// recieveChaserValueData calls elsewhere leave out this assignment, so use this helper where the
// playback is to take the channel over.
void write(DeskState &d, ShapeDesk &m, int32_t channel, int32_t step, int32_t value)
{
    m.playbackSteps().recieveChaserValueData(channel, step, value, d.currentPlayback);
    d.channelOwnerPlayback[channel] = static_cast<int16_t>(d.currentPlayback);
}

// The step's empty channels of fixture f take their live look, as far as this playback may
// claim them; a movement a running playback owns is left to it.
void fillFromLive(DeskState &d, ShapeDesk &m, int32_t f, int32_t step)
{
    const auto [first, last] = fixtureChannels(d, f);
    for (int32_t c = first; c <= last; ++c) {
        // A value of 0 counts as an empty step; anything else was put there earlier and is kept.
        if (m.playbackSteps().sendChaserValueFromPlayback(c, step, d.currentPlayback) != 0)
            continue;
        const int32_t owner = d.channelOwnerPlayback[c];
        if (isMovementChannel(std::as_const(d).channelAttribute[c]) && owner > 0
            && m.playbackSteps().getChaserFlag(owner))
            continue;
        if (!channelClaims().claim(d, c) || d.dmxLevels[c] <= 0)
            continue;
        write(d, m, c, step, d.dmxLevels[c]);
    }
}

// A playback cut to the points made when it had more steps than they fill.
int32_t stepsToWrite(DeskState &d, ShapeDesk &m, int32_t steps, int32_t points)
{
    // The last point is dropped because it normally closes the circle. A wave over 100 steps
    // advances 4 degrees a step and has 91 points, 0 to 360; the one at 360 repeats the one at 0,
    // so the playback is cut to 90 steps. With no points, or a playback no longer than the points,
    // the step count is returned unchanged.
    if (points > 0 && m.playbackSteps().getMaxSteps(d.currentPlayback) > points) {
        m.playbackSteps().setMaxStepsValue(d.currentPlayback, points - 1);
        return points - 1;
    }
    return steps;
}

} // namespace

// ---- movements ----

int32_t boxSize(double value)
{
    return level255(value);
}

// Works in two passes: the first finds each selected fixture's centre and computes its path, the
// second writes. They are separate because the cut in stepsToWrite needs the point count and must
// come before the first write. The centre returned is that of the last selected fixture with both
// pan and tilt, or the requested one if there is none.
MovementResult drawMovement(DeskState &d, ShapeDesk &m, const MovementRequest &r)
{
    int32_t steps = m.playbackSteps().getMaxSteps(d.currentPlayback);
    if (steps <= 0)
        steps = kDefaultSteps;
    MovementResult result;
    result.centreX = r.centreX;
    result.centreY = r.centreY;
    // Indexed by fixture number, hence one entry more than there are fixtures; entries of
    // unselected fixtures stay empty.
    std::vector<std::vector<shapes::ShapePoint>> points(size_t(std::max<int32_t>(d.fixtureCount, 0)) + 1);
    int32_t lastCount = 0;
    for (int32_t k = 1; k <= d.fixtureCount; ++k) {
        if (!deskSelection().isSelected(k))
            continue;
        // The requested centre, or 127, is just the starting value. With the playback stopped, the
        // fixture's live pan and tilt replace it, even when useSetCenter is on. With it running,
        // the centre is asked of the ShapeDesk, unless the operator is dragging the centre, when
        // the starting value stands.
        int32_t x = r.useSetCenter ? r.centreX : 127;
        int32_t y = r.useSetCenter ? r.centreY : 127;
        if (hasPanAndTilt(d, k)) {
            if (!m.playbackSteps().getChaserFlag(d.currentPlayback)) {
                x = d.dmxLevels[d.fixturePanChannel[k]];
                y = d.dmxLevels[d.fixtureTiltChannel[k]];
            } else if (!r.movingCenter) {
                m.returnXYCenter(d.currentPlayback, k, x, y);
            }
        }
        // Zero on both axes is taken to mean that no centre is known, and the middle is used. A
        // single zero is a valid edge position and stays.
        if (x == 0 && y == 0)
            x = y = 127;
        points[size_t(k)] = shapes::shapePoints(
            steps, r.sizeX, r.sizeY, r.panMultiplier, r.tiltMultiplier, r.sinePan, x, y);
        // The last selected fixture's point count decides the cut for the whole playback.
        lastCount = int32_t(points[size_t(k)].size());
        if (hasPanAndTilt(d, k)) {
            result.centreX = x;
            result.centreY = y;
        }
    }
    result.written = stepsToWrite(d, m, steps, lastCount);
    for (int32_t k = 1; k <= d.fixtureCount; ++k) {
        if (deskSelection().isSelected(k)) {
            const auto [first, last] = fixtureChannels(d, k);
            const std::vector<shapes::ShapePoint> &path = points[size_t(k)];
            for (int32_t s = 1; s <= result.written; ++s) {
                int32_t pan = d.fixturePanChannel[k];
                const int32_t tilt = d.fixtureTiltChannel[k];
                // The claim on pan decides for both channels, so pan and tilt are written together
                // or not at all. The path length is tested because steps can outnumber points.
                if (hasPanAndTilt(d, k) && size_t(s) <= path.size() && channelClaims().claim(d, pan)) {
                    write(d, m, d.fixturePanChannel[k], s, path[size_t(s - 1)].pan);
                    write(d, m, tilt, s, path[size_t(s - 1)].tilt);
                }
                for (int32_t c = first; c <= last; ++c) {
                    const int32_t v = m.playbackSteps().sendChaserValueFromPlayback(c, s, d.currentPlayback);
                    if (isMovementChannel(std::as_const(d).channelAttribute[c])
                        || !channelClaims().claim(d, c))
                        continue;
                    // Empty steps of the fixture's other channels take the live level, so that its
                    // look holds while it moves. This applies only to channels the playback
                    // already owns; none are taken over here.
                    if (v == 0 && d.channelOwnerPlayback[c] == d.currentPlayback && d.dmxLevels[c] > 0)
                        m.playbackSteps().recieveChaserValueData(c, s, d.dmxLevels[c], d.currentPlayback);
                }
            }
        }
        fillOtherActiveFixture(d, m, k);
    }
    return result;
}

// Carries the live look of an unselected fixture into the empty steps of the current playback, so
// that steps added for a shape do not black it out. Only lit channels the playback already owns
// are filled, and values already stored are kept. It reads the step count itself, so call it after
// the playback has been cut or extended.
void fillOtherActiveFixture(DeskState &d, ShapeDesk &m, int32_t k)
{
    if (deskSelection().isSelected(k))
        return;
    const auto [first, last] = fixtureChannels(d, k);
    const int32_t steps = m.playbackSteps().getMaxSteps(d.currentPlayback);
    for (int32_t s = 1; s <= steps; ++s) {
        for (int32_t c = first; c <= last; ++c) {
            if (d.dmxLevels[c] <= 0 || d.channelOwnerPlayback[c] != d.currentPlayback)
                continue;
            if (!channelClaims().claim(d, c))
                continue;
            if (m.playbackSteps().sendChaserValueFromPlayback(c, s, d.currentPlayback) == 0)
                m.playbackSteps().recieveChaserValueData(c, s, d.dmxLevels[c], d.currentPlayback);
        }
    }
}

// ---- channel waves ----

std::vector<int32_t> wavePoints(int32_t steps, int32_t peak, int32_t base, int32_t multiplier, bool sine)
{
    if (steps <= 0)
        steps = kDefaultSteps;
    // One rounding here (unlike a movement's two); at least a degree, so the wave moves.
    const auto degrees = std::max(static_cast<int32_t>(basic::roundHalfEven(360.0 / steps)), 1);
    std::vector<int32_t> points;
    // At one degree or more a step there are never more than 361 points, however many steps are
    // asked for.
    points.reserve(size_t(std::min(steps, 361)));
    // The 64-bit angle keeps multiplier * h from overflowing for large multipliers.
    for (int64_t h = 0; h <= 360 && int32_t(points.size()) < steps; h += degrees) {
        const double angle = double(multiplier * h);
        // The absolute value folds the negative half of the curve upwards. With base 0, peak 200
        // and multiplier 1, a sine reaches 200 at both 90 and 270 degrees, so one turn holds two
        // rises.
        const double f = sine ? shapes::Sine(angle) : shapes::Cosine(angle);
        // A base above the peak would reach past 255; the playback holds 0..255.
        points.push_back(level255(base + std::fabs(f * (peak - base))));
    }
    return points;
}

// RGB and CMY give the same six names, so one choice reaches fixtures of either colour mixing. A
// list longer than one is also how createWave recognises a colour group.
QStringList attributesOfType(const QString &channelType)
{
    const QString type = channelType.trimmed();
    if (type == QLatin1String("RGB") || type == QLatin1String("CMY"))
        return {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"),
            QStringLiteral("cyan"), QStringLiteral("magenta"), QStringLiteral("yellow")};
    return {type};
}

// Writes the same level to every selected fixture at a given step; offsets between fixtures come
// from a later shift. A stopped playback brings up the advice message, but the wave is written all
// the same.
int32_t createWave(DeskState &d, ShapeDesk &m, const WaveRequest &r)
{
    int32_t steps = m.playbackSteps().getMaxSteps(d.currentPlayback);
    if (steps <= 0)
        steps = kDefaultSteps;
    if (!m.playbackSteps().getChaserFlag(d.currentPlayback))
        showMessage(kChaseFxAdvice);
    const std::vector<int32_t> points = wavePoints(steps, r.peak, r.base, r.multiplier, r.sine);
    const int32_t written = stepsToWrite(d, m, steps, int32_t(points.size()));
    const QString type = r.channelType.trimmed();
    const bool colours = attributesOfType(type).size() > 1;
    const QStringList colourNames = attributesOfType(QStringLiteral("RGB"));
    for (int32_t f = 1; f <= d.fixtureCount; ++f) {
        if (deskSelection().isSelected(f)) {
            const auto [first, last] = fixtureChannels(d, f);
            for (int32_t s = 1; s <= written && size_t(s) <= points.size(); ++s) {
                const int32_t level = points[size_t(s - 1)];
                for (int32_t c = first; c <= last; ++c) {
                    const QString &attribute = std::as_const(d).channelAttribute[c];
                    // The colour channels take it without a priority check: the playback's
                    // write makes its own.
                    if (colours && colourNames.contains(attribute))
                        write(d, m, c, s, level);
                    // A single colour such as red is no group, so it comes through here and needs
                    // the claim.
                    if (attribute.trimmed() == type && channelClaims().claim(d, c))
                        write(d, m, c, s, level);
                }
            }
        }
        fillOtherActiveFixture(d, m, f);
    }
    m.SendMefadeTimeFromMain(d.currentPlayback, true);
    return written;
}

// ---- the two-value chase ----

int32_t chaseBlock(int32_t selectedCount)
{
    return std::max(selectedCount, 2);
}

// Returns the first slot with that name, or 0 for none. Slot 1 is the fixture's first channel, so
// the channel number is start + slot - 1.
int32_t channelSlotForName(const DeskState &d, int32_t f, const QString &name)
{
    const ClsFixture *p = profileOf(d, f);
    if (!p)
        return 0;
    const QString wanted = name.trimmed();
    for (int slot = 1; slot < ClsFixture::kNameSlots; ++slot)
        if (p->Channel_prop(slot) == wanted)
            return slot;
    return 0;
}

// Builds the same pattern on every selected fixture, then lets shiftChannelSteps offset it from
// fixture to fixture. With four fixtures the block is 4 steps: value1, value2, 0, 0. In a playback
// of 8 steps it is repeated in steps 5 to 8. The return value is the step count after any
// extension.
int32_t createChannelChase(DeskState &d, ShapeDesk &m, const ChaseRequest &r)
{
    // One count, from the same selection the passes below walk: the block never is 0 steps.
    const int32_t count = deskSelection().selectedCount(d.fixtureCount);
    if (!m.playbackSteps().getChaserFlag(d.currentPlayback))
        showMessage(kChaseFxAdvice);
    const int32_t block = chaseBlock(count);
    // The playback is only ever lengthened here; a longer one keeps its steps and is filled by
    // repeating the block.
    if (count > 0 && m.playbackSteps().getMaxSteps(d.currentPlayback) < block) {
        m.playbackSteps().setMaxStepsValue(d.currentPlayback, block);
        m.SendMefadeTimeFromMain(d.currentPlayback, true);
    }
    // Gives 0 when the fixture lacks the channel or the channel lies outside the desk's range, and
    // such a fixture gets no chase values.
    const auto chaseChannel = [&](int32_t f) {
        const int32_t slot = channelSlotForName(d, f, r.channelName);
        const int32_t c = d.fixtureStartChannel[f] + slot - 1;
        return slot > 0 && inChannels(d, c) ? c : 0;
    };
    for (int32_t f = 1; f <= d.fixtureCount; ++f) {
        if (!deskSelection().isSelected(f))
            continue;
        // The live look goes in first and the chase channel is cleared afterwards; the other way
        // round, the fill would put its live level back into the zero steps.
        for (int32_t s = 1; s <= m.playbackSteps().getMaxSteps(d.currentPlayback); ++s)
            fillFromLive(d, m, f, s);
        if (const int32_t c = chaseChannel(f))
            for (int32_t s = 1; s <= m.playbackSteps().getMaxSteps(d.currentPlayback); ++s)
                m.playbackSteps().recieveChaserValueData(c, s, 0, d.currentPlayback);
    }
    for (int32_t f = 1; f <= d.fixtureCount; ++f) {
        if (!deskSelection().isSelected(f))
            continue;
        if (const int32_t c = chaseChannel(f)) {
            m.playbackSteps().recieveChaserValueData(c, 1, level255(r.value1), d.currentPlayback);
            m.playbackSteps().recieveChaserValueData(c, 2, level255(r.value2), d.currentPlayback);
            const int32_t steps = m.playbackSteps().getMaxSteps(d.currentPlayback);
            // Steps behind the block copy their counterpart inside it: with a block of 4, step 5
            // reads step 1 and step 8 reads step 4. Steps 1 and 2 must therefore be set already.
            for (int32_t t = block + 1; t <= steps; ++t)
                m.playbackSteps().recieveChaserValueData(c, t,
                    m.playbackSteps().sendChaserValueFromPlayback(c, (t - 1) % block + 1, d.currentPlayback),
                    d.currentPlayback);
        }
        fillOtherActiveFixture(d, m, f);
    }
    const int32_t end = m.playbackSteps().getMaxSteps(d.currentPlayback);
    ChannelShiftRequest shift;
    shift.channelType = r.channelName;
    shift.stepStart = 1;
    shift.stepEnd = end;
    shift.fixtureOffset = r.fixtureOffset;
    shift.stepOffset = r.stepOffset;
    shiftChannelSteps(d, m, shift);
    return end;
}

// ---- the chase's lists ----

namespace {

// Names that occur n times over count selected fixtures, n / count times each, in the order
// of their first occurrence. With no fixture selected there is nothing to share.
QStringList sharedBy(const QStringList &names, int32_t count)
{
    QStringList out;
    if (count <= 0)
        return out;
    QStringList seen;
    for (const QString &name : names) {
        if (seen.contains(name))
            continue;
        seen.push_back(name);
        for (qsizetype copies = names.count(name) / count; copies > 0; --copies)
            out.push_back(name);
    }
    return out;
}

} // namespace

// A selected fixture without a profile adds no names but still counts in the divisor.
QStringList commonChannelTypes(const DeskState &d)
{
    QStringList names;
    for (int32_t f = 1; f <= d.fixtureCount; ++f) {
        const ClsFixture *p = deskSelection().isSelected(f) ? profileOf(d, f) : nullptr;
        if (!p)
            continue;
        for (int slot = 1; slot < ClsFixture::kNameSlots; ++slot)
            if (!p->Channel_prop(slot).isEmpty())
                names.push_back(p->Channel_prop(slot));
    }
    // Each type once: a name a fixture has twice does not make up for one that lacks it.
    QStringList types;
    for (const QString &name : sharedBy(names, deskSelection().selectedCount(d.fixtureCount)))
        if (!types.contains(name))
            types.push_back(name);
    return types;
}

// Names are lower-cased before counting, so Open and OPEN are one value. Unlike the channel types,
// a name can appear more than once in the result.
QStringList commonRangeNames(const DeskState &d, const QString &channelName)
{
    QStringList names;
    for (int32_t f = 1; f <= d.fixtureCount; ++f) {
        const ClsFixture *p = deskSelection().isSelected(f) ? profileOf(d, f) : nullptr;
        if (!p)
            continue;
        // Stops one slot early because the ranges are read at slot + 1.
        for (int slot = 1; slot + 1 < ClsFixture::kNameSlots; ++slot) {
            if (p->Channel_prop(slot) != channelName)
                continue;
            // A channel's ranges sit one slot above its name, as the presets read them.
            for (int range = 1; range <= ClsFixture::kRanges; ++range)
                if (const QString name = p->properties(range, slot + 1); !name.isEmpty())
                    names.push_back(name.toLower());
        }
    }
    return sharedBy(names, deskSelection().selectedCount(d.fixtureCount));
}

// Finds the named range without regard to case and returns its from value. The result is 0 when
// the name, the profile or the channel is missing, which cannot be told apart from a range that
// starts at 0.
int32_t valueForRangeName(const DeskState &d, int32_t f, const QString &valueName, const QString &channelName)
{
    const QString wanted = valueName.trimmed().toLower();
    const ClsFixture *p = profileOf(d, f);
    const int32_t slot = channelSlotForName(d, f, channelName);
    if (wanted.isEmpty() || !p || slot == 0 || slot + 1 >= ClsFixture::kNameSlots)
        return 0;
    for (int range = 1; range <= ClsFixture::kRanges; ++range)
        if (p->properties(range, slot + 1).toLower() == wanted)
            return p->from(range, slot + 1);
    return 0;
}

// ---- shifting one channel type ----

bool shiftChannelSteps(DeskState &d, ShapeDesk &m, const ChannelShiftRequest &r)
{
    const int32_t start = std::max(r.stepStart, 1);
    const int32_t end = r.stepEnd;
    if (end < start)
        return false;
    const int32_t steps = m.playbackSteps().getMaxSteps(d.currentPlayback);
    const int32_t range = end - start + 1;
    const QString type = r.channelType.trimmed();
    // Takes just the first channel of the type in a fixture, and gives 0 when there is none.
    const auto channelOf = [&](int32_t f) {
        const auto [first, last] = fixtureChannels(d, f);
        for (int32_t c = first; c <= last; ++c)
            if (std::as_const(d).channelAttribute[c].trimmed() == type)
                return c;
        return 0;
    };
    // Sized by the steps and the range, so that every read stays inside.
    const size_t bufferSize = 2 * size_t(std::max(steps, end)) + 1;
    std::vector<int32_t> buffer(bufferSize, 0);
    for (int32_t f = 1; f <= d.fixtureCount; ++f) {
        const int32_t c = deskSelection().isSelected(f) ? channelOf(f) : 0;
        if (c == 0)
            continue;
        // The steps are laid down repeatedly, one range apart, so that an index past the end wraps
        // round. With 4 steps and the range 1..4, entries 1 to 4 and 5 to 8 both hold steps 1 to
        // 4.
        for (int32_t t = 1; t <= steps + 1; t += range)
            for (int32_t s = 1; s <= steps; ++s) {
                const auto at = size_t(t) - 1 + size_t(s);
                if (at < bufferSize)
                    buffer[at] = m.playbackSteps().sendChaserValueFromPlayback(c, s, d.currentPlayback);
            }
    }
    OffsetWalk walk(end, r.fixtureOffset, r.stepOffset);
    for (int32_t f = 1; f <= d.fixtureCount; ++f) {
        if (!deskSelection().isSelected(f))
            continue;
        // The walk advances for every selected fixture, before the channel is looked up, so one
        // without the type still takes its place in the offset sequence.
        const int32_t o = walk.next();
        const int32_t c = channelOf(f);
        if (c == 0)
            continue;
        for (int32_t s = start; s <= end; ++s) {
            const size_t i = size_t(shiftedIndex(o, s, end));
            // A negative index turns into a huge size_t and fails this test as well; the step then
            // keeps its value.
            if (i < bufferSize)
                m.playbackSteps().recieveChaserValueData(c, s, buffer[i], d.currentPlayback);
        }
    }
    return true;
}

// ---- rotation and resize ----

int32_t rotatePointX(int32_t x, int32_t y, int32_t centre, float angle)
{
    const double a = angle;
    return static_cast<int32_t>(
        basic::roundHalfEven(std::cos(a) * (x - centre) - std::sin(a) * (y - centre) + centre));
}

int32_t rotatePointY(int32_t x, int32_t y, int32_t centre, float angle)
{
    const double a = angle;
    return static_cast<int32_t>(
        basic::roundHalfEven(std::sin(a) * (x - centre) + std::cos(a) * (y - centre) + centre));
}

// Rotates each selected fixture's path about 128 on both axes. Pan and tilt have their own angles:
// equal ones turn the path, unequal ones also distort it.
void rotateMovement(DeskState &d, ShapeDesk &m, const RotateRequest &r)
{
    constexpr float kPi = 3.14159f;
    int32_t counter = 0;
    float panAngle = 0;
    float tiltAngle = 0;
    std::vector<int32_t> pans;
    std::vector<int32_t> tilts;
    for (int32_t k = 1; k <= d.fixtureCount; ++k) {
        if (!deskSelection().isSelected(k))
            continue;
        // The angle is renewed after every fixtureOffset selected fixtures and multiplied by the
        // fixture number k. With fixtures 1 to 6, an offset of 2 and 30 degrees, 1 and 2 stay at
        // 0, 3 and 4 turn by 90, and 5 and 6 by 150. With an offset of 0 the first selected
        // fixture sets the angle for all.
        if (r.fixtureOffset == counter) {
            panAngle = float(r.panDegrees) / 180.0f * kPi * float(k);
            tiltAngle = float(r.tiltDegrees) / 180.0f * kPi * float(k);
            counter = 0;
        }
        // Counted before the pan and tilt test, so a fixture without movement still fills a place
        // in its group.
        ++counter;
        if (!hasPanAndTilt(d, k))
            continue;
        const int32_t pan = d.fixturePanChannel[k];
        const int32_t tilt = d.fixtureTiltChannel[k];
        // One entry a step: a sequence of any length is rotated whole.
        const int32_t steps = std::max(m.playbackSteps().getMaxSteps(d.currentPlayback), 0);
        pans.assign(size_t(steps) + 1, 0);
        tilts.assign(size_t(steps) + 1, 0);
        // Each new value depends on both old ones, so the results are held back until pan and tilt
        // have been read; writing pan at once would falsify the tilt.
        for (int32_t i = 1; i <= steps; ++i) {
            const int32_t p = m.playbackSteps().sendChaserValueFromPlayback(pan, i, d.currentPlayback);
            const int32_t t = m.playbackSteps().sendChaserValueFromPlayback(tilt, i, d.currentPlayback);
            pans[size_t(i)] = rotatePointX(p, t, 128, panAngle);
            tilts[size_t(i)] = rotatePointY(p, t, 128, tiltAngle);
        }
        for (int32_t i = 1; i <= steps; ++i) {
            m.playbackSteps().recieveChaserValueData(
                pan, i, std::clamp(pans[size_t(i)], 0, 255), d.currentPlayback);
            m.playbackSteps().recieveChaserValueData(
                tilt, i, std::clamp(tilts[size_t(i)], 0, 255), d.currentPlayback);
        }
    }
}

// Scales the distance from 127, which itself never moves. At 50 percent 227 becomes 177 and 27
// becomes 77; at 200 percent 227 would reach 327 and is held at 255. What is cut off this way does
// not come back when the shape is made smaller again.
int32_t resizedLevel(int32_t v, double percent)
{
    return level255(percent / 100.0 * (v - 127) + 127);
}

// Each step is scaled from its own stored value, so the change can be made in place, and repeated
// calls multiply: 50 percent twice leaves about a quarter of the swing.
void resizeMovement(DeskState &d, ShapeDesk &m, const ResizeRequest &r)
{
    if (!r.pan && !r.tilt)
        return;
    const int32_t steps = m.playbackSteps().getMaxSteps(d.currentPlayback);
    for (int32_t s = 1; s <= steps; ++s) {
        for (int32_t f = 1; f <= d.fixtureCount; ++f) {
            if (!deskSelection().isSelected(f))
                continue;
            const auto [first, last] = fixtureChannels(d, f);
            for (int32_t c = first; c <= last; ++c) {
                const QString &attribute = std::as_const(d).channelAttribute[c];
                const bool chosen = (r.pan && attribute == QLatin1String("pan"))
                    || (r.tilt && attribute == QLatin1String("tilt"));
                if (chosen)
                    m.playbackSteps().recieveChaserValueData(c, s,
                        resizedLevel(m.playbackSteps().sendChaserValueFromPlayback(c, s, d.currentPlayback),
                            r.percent),
                        d.currentPlayback);
            }
        }
    }
}

} // namespace quill::shapesteps

/*
 * Works out from channel labels, attribute names and profiles where each fixture starts, which
 * profile it uses and which of its channels do special jobs, and writes the results into the
 * desk's tables. refreshLoadedFixtureTypes runs the whole sequence. findlightclass has to come
 * first, because the later steps take a fixture's channel range from the start channel and profile
 * slot it sets. Some steps report errors in a message and carry on, while others let a RangeError
 * reach the caller.
 */
#include "layout/model/FixtureTypeDetection.h"

#include "core/DeskTables.h"
#include "platform/model/DialogService.h"

#include <algorithm>
#include <utility>

namespace quill::layout {

namespace {

// The fixture's channels as an absolute range, clamped to the channel tables: release
// builds do not check table indexes, and a start left over from an older patch may point
// anywhere.
struct ChannelRange {
    // The default range is empty: a loop from 0 to -1 makes no pass, so a fixture without usable
    // channels needs no special case.
    int32_t first = 0;
    int32_t last = -1;
};

ChannelRange fixtureChannels(DeskState &d, int32_t f)
{
    const int slot = d.fixtureProfileSlot[f];
    if (slot < 1 || slot > d.profileSlotCount())
        return {};
    const int32_t start = d.fixtureStartChannel[f];
    const int32_t used = d.profile(slot).ChannelsUsed;
    if (start < 1 || used < 1)
        return {};
    // Start 101 with 16 channels gives 101 to 116, or 101 to 110 on a desk of 110 channels. A
    // start past the last channel gives last < first, again an empty range.
    return {start, std::min(start + used - 1, d.channelCount)};
}

// Release builds do not check table indexes: a fixture number from a caller is checked here.
void checkFixture(const DeskState &d, int32_t f)
{
    if (f < 1 || f > d.fixtureStartChannel.upper() || f > d.fixtureProfileSlot.upper())
        throw RangeError(QStringLiteral("Subscript out of range (fixture %1)").arg(f));
}

// The fixture's channels where a profile slot outside the table is an error (an empty slot
// inside it is a profile without channels).
ChannelRange checkedFixtureChannels(DeskState &d, int32_t f)
{
    const int slot = d.fixtureProfileSlot[f];
    if (slot < 1 || slot > d.profileSlotCount())
        throw RangeError(QStringLiteral("Subscript out of range (profile slot %1)").arg(slot));
    return fixtureChannels(d, f);
}

const QString kFindPanAndTiltSource = QStringLiteral("Main.findPanandTilt");

// Exact and case-sensitive; callers trim the text first where blanks may surround it.
bool oneOf(const QString &s, std::initializer_list<const char16_t *> names)
{
    for (const char16_t *n : names)
        if (s == QStringView(n))
            return true;
    return false;
}

} // namespace

QString aliasIconName(const DeskState &d, int32_t fixture)
{
    if (fixture < 1 || fixture > d.fixtureAlias.upper())
        return {};
    return d.fixtureAlias[fixture].trimmed();
}

// Walks the channels once and gathers the answers per trimmed label, so a lookup for each fixture
// need not scan them all again. The index is a snapshot: later changes to labels, types or profile
// names do not show in it.
ChannelLabelIndex::ChannelLabelIndex(DeskState &d)
{
    // Of equal trimmed profile names the light class is the last slot, the picture the first.
    QHash<QString, int> lastSlotOfName;
    QHash<QString, int> firstSlotOfName;
    const int slotCount = std::min<int>(d.profileCount, d.profileSlotCount());
    for (int j = 1; j <= slotCount; ++j) {
        const QString name = d.profile(j).Name.trimmed();
        // insert replaces an earlier slot, while the contains test below keeps it: a name in slots
        // 2 and 5 gives 5 here and 2 in firstSlotOfName.
        lastSlotOfName.insert(name, j);
        if (!firstSlotOfName.contains(name))
            firstSlotOfName.insert(name, j);
    }
    byLabel_.reserve(d.fixtureCount + 1);
    for (int32_t c = 1; c <= d.channelCount; ++c) {
        Entry &e = byLabel_[std::as_const(d).channelFixtureLabel[c].trimmed()];
        // Channels come in rising order, so the highest one with this label remains. The light
        // class likewise comes from the last channel whose type names a profile.
        e.lastChannel = c;
        const QString &rawType = std::as_const(d).channelFixtureType[c];
        const QString type = rawType.trimmed();
        if (const auto last = lastSlotOfName.constFind(type); last != lastSlotOfName.cend())
            e.lightClass = static_cast<int16_t>(*last);
        if (rawType.isEmpty())
            continue;
        const auto first = firstSlotOfName.constFind(type);
        // Each slot is listed once, in the order the channels first mention it.
        if (first != firstSlotOfName.cend()
            && std::find(e.pictureSlots.begin(), e.pictureSlots.end(), *first) == e.pictureSlots.end())
            e.pictureSlots.push_back(*first);
    }
}

const ChannelLabelIndex::Entry *ChannelLabelIndex::find(const QString &trimmedLabel) const
{
    const auto it = byLabel_.constFind(trimmedLabel);
    return it == byLabel_.cend() ? nullptr : &*it;
}

// Builds a whole index for one fixture; a loop over fixtures should build one and pass it to the
// other overload.
void findlightclass(DeskState &d, int32_t f, const QString &iconName)
{
    findlightclass(d, f, iconName, ChannelLabelIndex(d));
}

void findlightclass(DeskState &d, int32_t f, const QString &iconName, const ChannelLabelIndex &index)
{
    if (f < 1 || f > d.fixtureStartChannel.upper())
        throw RangeError(QStringLiteral("Subscript out of range (fixture %1)").arg(f));
    const QString name = iconName.trimmed();
    if (!name.isEmpty()) {
        // A name no channel carries leaves start and slot as they were. A label found without a
        // matching profile moves the start channel but keeps the old slot.
        if (const ChannelLabelIndex::Entry *e = index.find(name)) {
            d.fixtureStartChannel[f] = static_cast<int16_t>(e->lastChannel);
            if (e->lightClass > 0)
                d.fixtureProfileSlot[f] = e->lightClass;
        }
    }
    // Slot 0 means no profile was assigned; the first profile stands in so that the later steps
    // have a valid slot, and the user is told.
    if (d.profileCount >= 1 && d.fixtureProfileSlot[f] == 0) {
        d.fixtureProfileSlot[f] = 1;
        showMessage(QStringLiteral("Show File May Be Corrupt! Fixture:") + std::as_const(d).fixtureAlias[f]);
    }
}

void findPanandTilt(DeskState &d, int32_t f)
{
    try {
        checkFixture(d, f);
        // Cleared before the profile slot is checked, so a bad slot leaves four zeros rather than
        // channels of an earlier patch.
        d.fixturePanChannel[f] = 0;
        d.fixturePanFineChannel[f] = 0;
        d.fixtureTiltChannel[f] = 0;
        d.fixtureTiltFineChannel[f] = 0;
        const ChannelRange r = checkedFixtureChannels(d, f);
        for (int32_t c = r.first; c <= r.last; ++c) {
            // Compared untrimmed. If an attribute occurs twice in the range, the later channel
            // wins.
            const QString &a = std::as_const(d).channelAttribute[c];
            const auto ch = static_cast<int16_t>(c);
            if (a == u"pan")
                d.fixturePanChannel[f] = ch;
            else if (a == u"panfine")
                d.fixturePanFineChannel[f] = ch;
            else if (a == u"tilt")
                d.fixtureTiltChannel[f] = ch;
            else if (a == u"tiltfine")
                d.fixtureTiltFineChannel[f] = ch;
        }
    } catch (const std::exception &e) {
        // The tables stay as far as they were filled.
        showMessage(QStringLiteral("Error in FindPanAndTilt:") + describeError(e) + kFindPanAndTiltSource);
    }
}

bool findDimmerChannel(DeskState &d, int32_t f)
{
    try {
        checkFixture(d, f);
        const int slot = d.fixtureProfileSlot[f];
        if (slot < 1 || slot > d.profileSlotCount())
            throw RangeError(QStringLiteral("Subscript out of range"));
        // Asks the profile, not the fixture's patched channel attributes.
        return d.profile(slot).dimmmerChannel() > 0;
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Finding Dimmer Channel: ") + describeError(e));
        return false;
    }
}

// Finds the shutter and gobo rotation channels and decides which channels get channelFadeOut.
// Without a dimmer in the profile the colours and whites carry the fade; otherwise the dimmer and
// intensity channels do, in a second pass.
void findIfBeamHasShutter(DeskState &d, int32_t f)
{
    checkFixture(d, f);
    d.fixtureShutterChannel[f] = 0;
    d.fixtureGoboRotChannel[f] = 0;
    const bool hasDimmer = findDimmerChannel(d, f);
    bool colourFaded = false;
    const ChannelRange r = fixtureChannels(d, f);
    for (int32_t c = r.first; c <= r.last; ++c) {
        const QString s = std::as_const(d).channelAttribute[c].trimmed();
        if (s == u"shutter")
            d.fixtureShutterChannel[f] = c;
        if (oneOf(s, {u"rotating gobo", u"gobospin", u"gobo rotation", u"goborot"}))
            d.fixtureGoboRotChannel[f] = c;
        if (oneOf(s,
                {u"red", u"green", u"blue", u"red1", u"green1", u"blue1", u"red2", u"green2", u"blue2",
                    u"red3", u"green3", u"blue3"})) {
            // With a dimmer the flag is left as it stands, neither set nor cleared.
            if (!hasDimmer) {
                d.channelFadeOut[c] = true;
                colourFaded = true;
            }
        } else if (oneOf(s, {u"white", u"white1", u"amber"})) {
            // Whites and amber do not set colourFaded: a fixture with only these still has any
            // dimmer or intensity channels flagged below.
            if (!hasDimmer)
                d.channelFadeOut[c] = true;
        } else if (oneOf(s, {u"cyan", u"magenta", u"yellow"})) {
            // A flag set by hand on a subtractive colour survives detection.
        } else {
            // This also clears dimmer and intensity channels, which is why they are flagged in a
            // pass of their own afterwards.
            d.channelFadeOut[c] = false;
        }
    }
    // Skipped once red, green or blue has taken the fade, so that light is not faded by both. The
    // first six letters decide, so "dimmer fine" counts as a dimmer too.
    if (!colourFaded) {
        for (int32_t c = r.first; c <= r.last; ++c) {
            const QString s = std::as_const(d).channelAttribute[c].trimmed();
            if (s.left(6) == u"dimmer" || s == u"intensity")
                d.channelFadeOut[c] = true;
        }
    }
}

void findifcolormixer(DeskState &d, int32_t f)
{
    checkFixture(d, f);
    const ChannelRange r = fixtureChannels(d, f);
    for (int32_t c = r.first; c <= r.last; ++c) {
        const QString s = std::as_const(d).channelAttribute[c].trimmed();
        // The first match settles it, hence the return; otherwise each pass writes false. A
        // fixture with an empty range makes no pass and keeps its flag.
        if (oneOf(s, {u"blue", u"green", u"red", u"yellow", u"cyan", u"magenta"})) {
            d.colorMixChannel[f] = true;
            return;
        }
        d.colorMixChannel[f] = false;
    }
}

void getFixtureDimmersandFoggers(DeskState &d)
{
    try {
        for (int32_t i = 1; i <= d.fixtureCount; ++i) {
            // Reset for every fixture before its range is read, so a fixture without channels ends
            // with zeros. Where several channels match, the last one stays.
            d.fixtureDimmerChannel[i] = 0;
            d.fixtureFogChannel[i] = 0;
            d.fixtureHazeFanChannel[i] = 0;
            const ChannelRange r = fixtureChannels(d, i);
            for (int32_t c = r.first; c <= r.last; ++c) {
                const QString &a = std::as_const(d).channelAttribute[c];
                const auto ch = static_cast<int16_t>(c);
                if (a.left(6) == u"dimmer" || a == u"intensity" || a == u"strobe intensity")
                    d.fixtureDimmerChannel[i] = ch;
                if (a == u"haze" || a == u"fog")
                    d.fixtureFogChannel[i] = ch;
                if (a == u"haze fan")
                    d.fixtureHazeFanChannel[i] = ch;
                // Links the channel back to its fixture. Where two ranges overlap the higher
                // fixture number wins; a channel marked "none" keeps the number it had.
                if (a != u"none")
                    d.channelFixtureNumber[c] = static_cast<int16_t>(i);
            }
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("error in getDimmersandFoggers: ") + describeError(e));
    }
}

void refreshLoadedFixtureTypes(DeskState &d, const IconNameSource &iconName)
{
    // One index serves the whole loop: findlightclass writes only start channels and profile
    // slots, which the index does not read.
    const ChannelLabelIndex labels(d);
    for (int32_t f = 1; f <= d.fixtureCount; ++f) {
        d.fixtureShutterChannel[f] = 0;
        findlightclass(d, f, iconName(f), labels);
    }
    // A second loop, so that every fixture has its start and slot before any range is used. A
    // RangeError from these calls ends the refresh, leaving the remaining fixtures undone.
    for (int32_t f = 1; f <= d.fixtureCount; ++f) {
        findPanandTilt(d, f);
        findIfBeamHasShutter(d, f);
        tables::resetAreaLimitsForFixture(d, f);
        findifcolormixer(d, f);
    }
    getFixtureDimmersandFoggers(d);
    // Covers every slot of the profile table, whether or not a fixture uses it.
    for (int s = 1; s <= d.profileSlotCount(); ++s)
        d.profile(s).findColorGoboDimmerChannels();
}

} // namespace quill::layout

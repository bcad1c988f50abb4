/*
 * Checks how channel names decide a fixture's roles (pan, tilt, shutter, dimmer, fog and so on),
 * its colour mixing flag and the fade-out flags of its channels. A fixture leads through its
 * profile slot to the channel names, and its start channel turns a position in that list into a
 * desk channel. The helpers fill these tables directly, without the patching dialogs, and the
 * searches then write their results back into the same desk state. Those results persist between
 * calls, so the table-driven tests reset the desk for every case. The later tests cover empty
 * profiles, numbers out of range and the full refresh, which has to correct starts before it looks
 * for roles.
 */
#include "layout/model/FixtureTypeDetection.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "support/CoreDeskFixture.h"

namespace quill::test {
namespace {

// Not channel 1, so that a position in the fixture and a desk channel cannot be mistaken for each
// other: position 2 is channel 102.
constexpr int kStart = 101;

class FixtureTypeDetectionTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        fresh();
    }
    // Separate from SetUp because the table-driven tests also call it for each case; otherwise
    // roles and flags from the previous case would still be there.
    static void fresh()
    {
        resetDeskState();
        tables::redimForMoreUniverses(desk(), 512);
    }
    // Fixture f patched at start with a profile in slot f whose channels carry the names,
    // as patching copies them into channelAttribute.
    static void patch(int f, int start, const QStringList &names)
    {
        DeskState &d = desk();
        // The slot must exist before it is referenced below. The table grows when needed and is
        // not shrunk.
        if (d.profileSlotCount() < f)
            d.setProfileSlotCount(f);
        ClsFixture &p = d.profile(f);
        p.ChannelsUsed = static_cast<int16_t>(names.size());
        // Profile channels count from 1 and the list from 0. With start 101 the first name goes to
        // profile channel 1 and desk channel 101.
        for (int c = 1; c <= names.size(); ++c) {
            p.setChannel_prop(c, names[c - 1]);
            d.setChannelAttribute(start + c - 1, names[c - 1]);
        }
        // Taking the larger value keeps the counts right when a lower fixture number is patched
        // again.
        d.profileCount = std::max<int>(d.profileCount, f);
        d.fixtureCount = static_cast<int16_t>(std::max<int>(d.fixtureCount, f));
        d.fixtureStartChannel[f] = static_cast<int16_t>(start);
        d.fixtureProfileSlot[f] = static_cast<int16_t>(f);
    }
    // The first three searches handle one fixture; the last takes no number and goes through the
    // patched fixtures itself.
    static void detect(int f)
    {
        DeskState &d = desk();
        layout::findPanandTilt(d, f);
        layout::findIfBeamHasShutter(d, f);
        layout::findifcolormixer(d, f);
        layout::getFixtureDimmersandFoggers(d);
    }
};

TEST_F(FixtureTypeDetectionTest, RoleChannelsFromChannelNames)
{
    // Expected role channels as positions within the fixture (0 = none).
    struct Roles {
        // Positions count from 1, which leaves 0 free to mean that the role is absent.
        int pan, panFine, tilt, tiltFine, shutter, goboRot, dimmer, fog, hazeFan;
        bool colorMix;
    };
    // The cases fix the matching rules: names are case-sensitive, surrounding blanks are ignored
    // for shutter, gobo rotation and dimmer but not for pan, and the later of two matches wins.
    // With "shutter", "dimmer", "shutter" the shutter is therefore position 3, channel 103.
    const std::vector<std::tuple<const char *, QStringList, Roles>> cases = {
        {"moving head in any order",
            {"tiltfine", "pan", "dimmer", "tilt", "panfine", "shutter", "gobo", "goborot"},
            {2, 5, 4, 1, 6, 8, 3, 0, 0, false}},
        {"capitalised names are nothing", {"Pan", "TILT", "Shutter", "Dimmer", "Fog", "Red"},
            {0, 0, 0, 0, 0, 0, 0, 0, 0, false}},
        {"blanks: shutter, gobo rotation and dimmer still found, pan not",
            {"pan ", "shutter  ", "dimmer  ", " gobo rotation "}, {0, 0, 0, 0, 2, 4, 3, 0, 0, false}},
        {"of two shutters the later one", {"shutter", "dimmer", "shutter"},
            {0, 0, 0, 0, 3, 0, 2, 0, 0, false}},
        {"fog machine", {"fog", "haze fan", "strobe intensity"}, {0, 0, 0, 0, 0, 0, 3, 1, 2, false}},
        {"hazer", {"haze", "intensity"}, {0, 0, 0, 0, 0, 0, 2, 1, 0, false}},
        {"coarse and fine dimmer: the later", {"dimmer", "dimmer fine"}, {0, 0, 0, 0, 0, 0, 2, 0, 0, false}},
        {"gobo rotation names", {"rotating gobo", "gobospin"}, {0, 0, 0, 0, 0, 2, 0, 0, 0, false}},
        {"gobo rotation", {"gobo rotation"}, {0, 0, 0, 0, 0, 1, 0, 0, 0, false}},
        {"RGB mixer", {"dimmer", "red", "green", "blue"}, {0, 0, 0, 0, 0, 0, 1, 0, 0, true}},
        {"CMY mixer", {"cyan", "magenta", " yellow"}, {0, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"colour wheels mix nothing", {"color", "color1", "color2"}, {0, 0, 0, 0, 0, 0, 0, 0, 0, false}},
    };
    // Keeps 0 as "no channel" instead of turning it into 100; position 3 becomes 103.
    auto abs = [](int position) { return position == 0 ? 0 : kStart + position - 1; };
    for (const auto &[what, names, r] : cases) {
        SCOPED_TRACE(what);
        fresh();
        patch(1, kStart, names);
        detect(1);
        const DeskState &d = desk();
        EXPECT_EQ(d.fixturePanChannel[1], abs(r.pan));
        EXPECT_EQ(d.fixturePanFineChannel[1], abs(r.panFine));
        EXPECT_EQ(d.fixtureTiltChannel[1], abs(r.tilt));
        EXPECT_EQ(d.fixtureTiltFineChannel[1], abs(r.tiltFine));
        EXPECT_EQ(d.fixtureShutterChannel[1], abs(r.shutter));
        EXPECT_EQ(d.fixtureGoboRotChannel[1], abs(r.goboRot));
        EXPECT_EQ(d.fixtureDimmerChannel[1], abs(r.dimmer));
        EXPECT_EQ(d.fixtureFogChannel[1], abs(r.fog));
        EXPECT_EQ(d.fixtureHazeFanChannel[1], abs(r.hazeFan));
        EXPECT_EQ(d.colorMixChannel[1], r.colorMix);
    }
}

// The shutter search also settles which channels fade out. With a dimmer role the dimmer's flag is
// set and the colours are left as they were; without one the red, green and blue channels are set
// instead. Cyan, magenta and yellow are not set by the search, but a flag they already have
// survives.
TEST_F(FixtureTypeDetectionTest, FadeOutFlagsFollowTheDimmerOrTheColours)
{
    // Flags before detection ('1' set, '0' clear) and after, one letter per channel.
    const std::vector<std::tuple<const char *, QStringList, const char *, const char *>> cases = {
        {"RGB without a dimmer role fades through its colours",
            {"red", "green", "blue", "dimmer fine", "pan"}, "00011", "11100"},
        {"numbered colour cells", {"red1", "green2", "blue3", " red "}, "0000", "1111"},
        {"a dimmer role: the dimmer fades, the colours keep their flags",
            {"dimmer", "red", "green", "blue", "white"}, "00101", "10101"},
        {"white or amber only: they fade and so does a dimmer-named channel",
            {"white", "amber", "white1", "dimmer fine", "pan"}, "00001", "11110"},
        {"cyan, magenta, yellow keep a flag set by hand", {"cyan", "magenta", "yellow", "pan"}, "1011",
            "1010"},
        {"a subtractive mixer with an intensity channel", {"cyan", "intensity"}, "10", "11"},
        {"every other name loses its flag", {"pan", "gobo", "shutter"}, "111", "000"},
    };
    for (const auto &[what, names, before, after] : cases) {
        SCOPED_TRACE(what);
        fresh();
        patch(1, kStart, names);
        DeskState &d = desk();
        // The starting flags are written after patching and before the search, since the outcome
        // for some names depends on them.
        for (int c = 0; c < names.size(); ++c)
            d.channelFadeOut[kStart + c] = before[c] == '1';
        // This search is run alone, so the resulting flags come from it and not from the other
        // three.
        layout::findIfBeamHasShutter(d, 1);
        QString flags;
        for (int c = 0; c < names.size(); ++c)
            flags += d.channelFadeOut[kStart + c] ? u'1' : u'0';
        EXPECT_EQ(flags, QString::fromLatin1(after));
    }
}

TEST_F(FixtureTypeDetectionTest, ChannelOwnersAndTheColourFlagOfAnEmptyProfile)
{
    // Fixture 1 covers channels 1 to 3 and fixture 2 only channel 4, which leaves 5 outside both.
    patch(1, 1, {"dimmer", "none", "pan"});
    patch(2, 4, {"fog"});
    DeskState &d = desk();
    // No fixture 7 is patched, so a 7 found afterwards proves that the search did not write there.
    d.channelFixtureNumber[2] = 7;
    d.channelFixtureNumber[5] = 7;
    layout::getFixtureDimmersandFoggers(d);
    EXPECT_EQ(d.channelFixtureNumber[1], 1);
    EXPECT_EQ(d.channelFixtureNumber[2], 7) << "a channel named none keeps its owner";
    EXPECT_EQ(d.channelFixtureNumber[3], 1);
    EXPECT_EQ(d.channelFixtureNumber[4], 2);
    EXPECT_EQ(d.channelFixtureNumber[5], 7) << "beyond the fixture's channels";

    // A profile without channels leaves the colour flag as it was and finds no role.
    d.profile(2).ChannelsUsed = 0;
    // Both start with values the searches would not give an empty profile. The colour flag must
    // survive, while the shutter channel must go back to 0.
    d.colorMixChannel[2] = true;
    d.fixtureShutterChannel[2] = 9;
    layout::findifcolormixer(d, 2);
    layout::findIfBeamHasShutter(d, 2);
    EXPECT_TRUE(d.colorMixChannel[2]);
    EXPECT_EQ(d.fixtureShutterChannel[2], 0);
}

TEST_F(FixtureTypeDetectionTest, AProfileSlotOutsideTheTableIsReported)
{
    // A valid detection first gives pan 101 and tilt 102, so the zeros expected later show that a
    // failed search clears old roles.
    patch(1, kStart, {"pan", "tilt", "dimmer", "shutter", "red"});
    detect(1);
    DeskState &d = desk();
    d.fixtureProfileSlot[1] = 99;
    // One acknowledgement for each of the two reports that follow.
    dialogs().ok().ok();
    layout::findPanandTilt(d, 1);
    // The dimmer question answers false after its report, so a caller can carry on as if there
    // were no dimmer.
    EXPECT_FALSE(layout::findDimmerChannel(d, 1));
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {
            QStringLiteral(
                "Error in FindPanAndTilt:Subscript out of range (profile slot 99)Main.findPanandTilt"),
            QStringLiteral("Error Finding Dimmer Channel: Subscript out of range")}));
    EXPECT_EQ(d.fixturePanChannel[1], 0);
    EXPECT_EQ(d.fixtureTiltChannel[1], 0);

    // The searches without an error report of their own find nothing and go on.
    dialogs().clearRecord();
    dialogs().ok();
    layout::findIfBeamHasShutter(d, 1); // its dimmer question reports
    layout::findifcolormixer(d, 1);
    layout::getFixtureDimmersandFoggers(d);
    EXPECT_EQ(dialogs().messages().size(), 1u);
    EXPECT_EQ(d.fixtureShutterChannel[1], 0);
    EXPECT_EQ(d.fixtureDimmerChannel[1], 0);
    // Still set from the first detection, where the red channel was enough to count as colour
    // mixing.
    EXPECT_TRUE(d.colorMixChannel[1]) << "kept";

    // A fixture number outside the tables.
    dialogs().clearRecord();
    dialogs().ok();
    layout::findPanandTilt(d, 9999);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral(
            "Error in FindPanAndTilt:Subscript out of range (fixture 9999)Main.findPanandTilt")});
    // Unlike the pan and tilt search, this one passes a bad fixture number on to its caller as an
    // exception instead of showing a message.
    EXPECT_THROW(layout::findIfBeamHasShutter(d, 0), RangeError);
}

TEST_F(FixtureTypeDetectionTest, FullDetectionSettlesStartsBeforeRoles)
{
    DeskState &d = desk();
    // Both fixtures are given start 1 on purpose: these starts are stale, and the refresh must
    // replace them.
    patch(1, 1, {"dimmer", "pan", "tilt"});
    patch(2, 1, {"shutter", "red", "green", "blue"});
    d.profile(1).Name = QStringLiteral("Head");
    d.profile(2).Name = QStringLiteral("Par");
    // The patch moved both fixtures; their labels say where they now are.
    for (int c = 0; c < 3; ++c) {
        // Names and profile types are copied to channels 21 to 23 and 41 to 44, the places the
        // refresh should find.
        d.setChannelAttribute(21 + c, d.profile(1).Channel_prop(c + 1));
        d.channelFixtureType[21 + c] = QStringLiteral("Head");
    }
    for (int c = 0; c < 4; ++c) {
        d.setChannelAttribute(41 + c, d.profile(2).Channel_prop(c + 1));
        d.channelFixtureType[41 + c] = QStringLiteral("Par");
    }
    // Only the first channel of each fixture gets a label. It equals the fixture's alias, which is
    // how the new start can be found.
    d.channelFixtureLabel[21] = QStringLiteral("Head 1");
    d.channelFixtureLabel[41] = QStringLiteral("Par 1");
    d.fixtureAlias[1] = QStringLiteral("Head 1");
    d.fixtureAlias[2] = QStringLiteral("Par 1");
    d.fixtureProfileSlot[1] = 2; // stale as well
    // An arbitrary old limit, there to show that the refresh sets it back to 255.
    d.fixtureAreaMaxX[2] = 17;
    layout::refreshLoadedFixtureTypes(d, [&](int32_t f) { return layout::aliasIconName(d, f); });
    EXPECT_EQ(d.fixtureStartChannel[1], 21);
    EXPECT_EQ(d.fixtureProfileSlot[1], 1);
    // Pan is the second channel of Head, so 22 follows from the corrected start 21. Searching for
    // roles before settling the start would have given 2.
    EXPECT_EQ(d.fixturePanChannel[1], 22);
    EXPECT_EQ(d.fixtureTiltChannel[1], 23);
    EXPECT_EQ(d.fixtureDimmerChannel[1], 21);
    EXPECT_EQ(d.fixtureStartChannel[2], 41);
    EXPECT_EQ(d.fixtureShutterChannel[2], 41);
    EXPECT_TRUE(d.colorMixChannel[2]);
    // Channel 42 is the Par's red. Its profile has no dimmer, so the colours carry the fade.
    EXPECT_TRUE(d.channelFadeOut[42]);
    // The last of the Par's four channels, which shows that ownership reaches the end of the moved
    // range.
    EXPECT_EQ(d.channelFixtureNumber[44], 2);
    EXPECT_EQ(d.fixtureAreaMaxX[2], 255);
    EXPECT_TRUE(dialogs().shown().empty());
}

} // namespace
} // namespace quill::test

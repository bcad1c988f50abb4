/*
 * Checks what taking fixtures off a patched desk does to channels, fixture numbers, groups,
 * profiles and the unsaved mark. Apart from the renumbering test at the end, the tests patch one
 * or more profiles, queue the answers the dialogs will get, run the removal and then read the desk
 * tables and the recorded messages. Channels stay where they were patched while fixture numbers
 * close up, so most expectations pair an old number with a new one. The desk is one shared state
 * reached through desk(): a reference to it shows the result, and only a copy keeps the earlier
 * values.
 */
#include "layout/FixtureRemoval.h"

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "fixtures/PatchFixtures.h"
#include "layout/fixture.h"
#include "layout/model/FixtureTypeDetection.h"
#include "programming/Main.h"
#include "programming/PanelFixtureLayout.h"
#include "show/Shutdown.h"
#include "support/DeskFixture.h"

#include <QDir>
#include <QFileInfo>

namespace quill::test {
namespace {

// Sixteen names, so Spots patched from channel 1 start at 1, 17 and 33. The order counts: shutter
// is the second channel and pan the third, which gives the role channels expected below.
const QStringList kSpot = {"dimmer", "shutter", "pan", "panfine", "tilt", "tiltfine", "red", "green", "blue",
    "white", "color", "gobo", "gobo rotation", "focus", "strobe rate", "control"};
// Four channels each, so Washes patched from channel 1 start at 1, 5, 9, 13 and 17.
const QStringList kWash = {"dimmer", "red", "green", "blue"};

// The removal appends one fixture name to this text. For a batch it is the highest valid number,
// and with no selection nothing follows.
const QString kQuestion = QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENTLY SELECTED FIXTURE(s): ");

class FixtureRemovalTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        tables::redimForMoreUniverses(desk(), 512);
    }

    // Patches count fixtures of a profile from start on, with its automatic groups.
    void patch(const QString &name, const QStringList &attributes, int start, int count)
    {
        patch::PatchRequest r;
        r.editor.channelCountText = QString::number(attributes.size());
        r.editor.nameText = name;
        // Row captions count from 1 while the list counts from 0.
        for (int i = 0; i < attributes.size(); ++i)
            r.editor.grid.push_back({QStringLiteral("Channel %1:").arg(i + 1), attributes[i]});
        r.startText = QString::number(start);
        r.countText = QString::number(count);
        r.viewCaption = QStringLiteral("View 1");
        r.layoutWidthTwips = 12000;
        patch::PatchHooks h;
        // The patching gets its type refresh through this hook; it settles starts and roles, which
        // the tests compare later.
        h.refreshFixtureTypes = [] {
            layout::refreshLoadedFixtureTypes(
                desk(), [](int32_t f) { return layout::aliasIconName(desk(), f); });
        };
        // Answers are queued ahead, because the dialogs come up inside the patching call.
        dialogs().answer(DialogAnswer::Yes).ok();
        // A failed ASSERT returns from this helper alone, which is why patch is void.
        ASSERT_EQ(patch::patchFixtures(r, h).end, patch::PatchEnd::Patched);
        // The values depend on the number, so a moved fixture can be recognised: fixture 3 carries
        // 300 and 21 to its new place. A second patch call writes the same values again for the
        // earlier fixtures.
        for (int n = 1; n <= desk().fixtureCount; ++n) { // places to follow through the move
            desk().fixtureSceneRotX[n] = 100 * n;
            desk().fixtureSceneHeight[n] = 7 * n;
        }
        // Drops the patching's own messages, so that a test can compare the whole record with what
        // the removal showed.
        dialogs().clearRecord();
    }

    // Queues a single answer, which is enough because a batch is confirmed by one question. The
    // result is true when fixtures were removed and false when the user declined.
    bool remove(std::vector<int32_t> fixtures, DialogAnswer answer)
    {
        dialogs().answer(answer);
        return layout::removeSelectedFixtures(desk(), fixture::instance(), fixtures);
    }

    // Every per-channel table the removal writes, for one channel.
    static auto channel(const DeskState &d, int c)
    {
        // The order must match the tuple of cleared values in the first test: attribute "none",
        // colour "0", two empty texts, three false flags, two zeros and a last false.
        return std::make_tuple(d.channelAttribute[c], d.channelColorText[c], d.channelFixtureLabel[c],
            d.channelFixtureType[c], d.channelFade[c], d.strobeIntensityFlag[c], d.strobeRateFlag[c],
            d.strobeLowValue[c], d.strobeHighValue[c], d.strobeRangeChannel[c]);
    }
};

TEST_F(FixtureRemovalTest, RemovingTheMiddleOfThreeFreesExactlyItsChannels)
{
    patch(QStringLiteral("Spot"), kSpot, 1, 3);
    DeskState &d = desk();
    // A full copy taken before the removal, since d refers to the live desk and changes with it.
    const DeskState before = d;
    d.loneChannel[20] = true; // held by locate when the fixture goes

    ASSERT_TRUE(remove({2}, DialogAnswer::Yes));

    EXPECT_EQ(dialogs().messages(), std::vector<QString> {kQuestion + "Spot 2"});
    for (int c = 17; c <= 32; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(channel(d, c),
            std::make_tuple(
                QString("none"), QString("0"), QString(), QString(), false, false, false, 0, 0, false));
        EXPECT_FALSE(d.loneChannel[c]);
    }
    // Both edges of the freed range 17 to 32, samples inside the two remaining Spots, and 49, the
    // first channel after the patch. They are compared at the same channel number because channels
    // do not move.
    for (int c : {1, 5, 15, 16, 33, 35, 47, 48, 49})
        EXPECT_EQ(channel(d, c), channel(before, c)) << c;

    EXPECT_EQ(d.fixtureCount, 2);
    // Fixture 3 becomes 2 with its own name, places and start; its roles are derived again.
    EXPECT_EQ(d.fixtureAlias[2], before.fixtureAlias[3]);
    EXPECT_EQ(d.fixtureIconLeft[2], before.fixtureIconLeft[3]);
    EXPECT_EQ(d.fixtureIconTop[2], before.fixtureIconTop[3]);
    EXPECT_EQ(d.fixtureView[2], before.fixtureView[3]);
    EXPECT_EQ(d.fixtureSceneRotX[2], 300);
    EXPECT_EQ(d.fixtureSceneHeight[2], 21);
    // The start stays at 33, so the shutter as second channel is 34 and pan as third is 35.
    EXPECT_EQ(d.fixtureStartChannel[2], 33);
    EXPECT_EQ(d.fixturePanChannel[2], 35);
    EXPECT_EQ(d.fixtureShutterChannel[2], 34);
    EXPECT_EQ(d.fixtureAlias[1], "Spot 1");
    EXPECT_EQ(d.fixturePanChannel[1], 3);
    // The vacated number keeps nothing of the fixture that moved out of it.
    EXPECT_TRUE(d.fixtureAlias[3].isEmpty());
    EXPECT_EQ(d.fixtureSceneRotX[3], 0);
    EXPECT_EQ(d.fixtureStartChannel[3], 0);

    // Member 2 is dropped and 3 is written as 2. The even group loses its last member but keeps
    // its slot and name, so the groups after it keep their numbers.
    EXPECT_EQ(d.groupMembers[1], "1,2,");
    EXPECT_EQ(d.groupNames[2], "Spot Even");
    EXPECT_EQ(d.groupMembers[2], "");
    EXPECT_EQ(d.groupMembers[3], "1,2,");
    EXPECT_EQ(d.profileCount, 1);
    // One more than the two fixtures left, as in the panel command test below.
    EXPECT_EQ(fixture::instance().iconCount(), 3);
    // Icon 2 now shows the former fixture 3, whose name did not change with its number.
    EXPECT_EQ(fixture::instance().Flable[2].myFixtureName, "Spot 3");
    EXPECT_TRUE(fixture::instance().Simulation_timer.isActive());
    EXPECT_TRUE(d.showChanged) << "a show without a name: the removal was written nowhere";
}

// The question names Spot 3 although fixture 1 was listed first. After a No the call returns false
// and the tables must equal the copy.
TEST_F(FixtureRemovalTest, AnsweringNoChangesNothing)
{
    patch(QStringLiteral("Spot"), kSpot, 1, 3);
    const DeskState before = desk();
    EXPECT_FALSE(remove({1, 3}, DialogAnswer::No));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {kQuestion + "Spot 3"});
    const DeskState &d = desk();
    EXPECT_EQ(d.fixtureCount, 3);
    for (int c = 1; c <= 49; ++c)
        EXPECT_EQ(channel(d, c), channel(before, c)) << c;
    EXPECT_EQ(d.fixtureAlias[3], "Spot 3");
    EXPECT_EQ(d.groupMembers[1], before.groupMembers[1]);
    EXPECT_EQ(d.fixtureProfiles, before.fixtureProfiles);
}

TEST_F(FixtureRemovalTest, ABatchRemovesExactlyTheValidNumbersGiven)
{
    patch(QStringLiteral("Wash"), kWash, 1, 5);
    // Out of order, repeated and out of range: only fixtures 2 and 4 go.
    ASSERT_TRUE(remove({2, 9, 4, 2, 0, -1}, DialogAnswer::Yes));
    const DeskState &d = desk();
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {kQuestion + "Wash 4"});
    EXPECT_EQ(d.fixtureCount, 3);
    // Starts follow from four channels per Wash: the third began at 9 and the fifth at 17, and
    // both keep them as fixtures 2 and 3.
    const std::vector<std::pair<QString, int>> left = {{"Wash 1", 1}, {"Wash 3", 9}, {"Wash 5", 17}};
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(d.fixtureAlias[n], left[n - 1].first) << n;
        EXPECT_EQ(d.fixtureStartChannel[n], left[n - 1].second) << n;
    }
    // First and last channels of the removed fixtures 2 (5 to 8) and 4 (13 to 16).
    for (int c : {5, 8, 13, 16})
        EXPECT_EQ(d.channelAttribute[c], "none") << c;
    for (int c : {1, 9, 17, 20})
        EXPECT_NE(d.channelAttribute[c], "none") << c;
}

// When Spot loses both its fixtures, Wash moves from profile slot 2 to 1. The slot stored for its
// fixture has to follow, or it would point at an entry no longer taken.
TEST_F(FixtureRemovalTest, TheLastFixtureOfAProfileDropsTheProfile)
{
    patch(QStringLiteral("Spot"), kSpot, 1, 2);
    patch(QStringLiteral("Wash"), kWash, 100, 1);
    ASSERT_TRUE(remove({1, 2}, DialogAnswer::Yes));
    DeskState &d = desk();
    EXPECT_EQ(d.fixtureCount, 1);
    EXPECT_EQ(d.profileCount, 1);
    EXPECT_EQ(d.profile(1).Name, "Wash");
    EXPECT_FALSE(d.profile(2).taken);
    EXPECT_EQ(d.fixtureAlias[1], "Wash 1");
    EXPECT_EQ(d.fixtureProfileSlot[1], 1);
    EXPECT_EQ(d.fixtureStartChannel[1], 100);
}

TEST_F(FixtureRemovalTest, AFixtureWithoutChannelsOrProfileGoesWithoutHarm)
{
    patch(QStringLiteral("Wash"), kWash, 1, 3);
    DeskState &d = desk();
    // Channel 9 is the first of fixture 3, after two Washes of four channels.
    d.channelFixtureLabel[9].clear(); // fixture 3 lost its channels
    d.fixtureStartChannel[3] = 0;
    d.fixtureProfileSlot[3] = 0;
    ASSERT_TRUE(remove({3}, DialogAnswer::Yes));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {kQuestion + "Wash 3"});
    EXPECT_EQ(d.fixtureCount, 2);
    // A start of 0 must not make the removal clear channels of the two fixtures that stay.
    for (int c = 1; c <= 8; ++c)
        EXPECT_NE(d.channelAttribute[c], "none") << c;
}

TEST_F(FixtureRemovalTest, TheLastFixtureIsNeverRemoved)
{
    patch(QStringLiteral("Wash"), kWash, 1, 1);
    dialogs().ok();
    // Called directly because the refusal is a notice to acknowledge, not a question with an
    // answer.
    EXPECT_FALSE(layout::removeSelectedFixtures(desk(), fixture::instance(), {1}));
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {"Cannot Remove Last Fixture, Use 'Create new Show/Configuration"});
    EXPECT_EQ(desk().fixtureCount, 1);
    EXPECT_EQ(desk().channelAttribute[1], "dimmer");
}

TEST_F(FixtureRemovalTest, ThePanelCommandWithoutASelectionRemovesNothingButRebuilds)
{
    patch(QStringLiteral("Wash"), kWash, 1, 2);
    // Set beforehand so that the last check can tell whether the command cleared the mark.
    desk().showChanged = true;
    dialogs().answer(DialogAnswer::Yes);
    Main::instance().fixtureLayout->removefixture_Click();
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {kQuestion});
    EXPECT_EQ(desk().fixtureCount, 2);
    EXPECT_EQ(fixture::instance().iconCount(), 3);
    EXPECT_TRUE(desk().showChanged) << "a show without a name keeps its unsaved work";
}

TEST_F(FixtureRemovalTest, ARemovalStaysUnsavedUntilItIsWrittenAndTheCloseAsksAboutIt)
{
    // Without a name the quiet save writes nothing: the close must still ask.
    patch(QStringLiteral("Wash"), kWash, 1, 3);
    ASSERT_TRUE(desk().showFileName.isEmpty());
    ASSERT_TRUE(remove({2}, DialogAnswer::Yes));
    ASSERT_EQ(desk().fixtureCount, 2);
    EXPECT_TRUE(desk().showChanged);
    EXPECT_TRUE(QDir(programPath(QStringLiteral("Configurations"))).entryList(QDir::Files).isEmpty());
    // Counts how often the program end is reached. It stays 0 because the second No, to the quit
    // question, stops the close.
    int ends = 0;
    shutdown::setProgramEnd([&] { ++ends; });
    dialogs().clearRecord();
    dialogs().answer(DialogAnswer::No).answer(DialogAnswer::No);
    Main::instance().closeProgram(true, {});
    EXPECT_EQ(
        dialogs().messages(), (std::vector<QString> {shutdown::kShowQuestion, shutdown::kQuitQuestion}));
    EXPECT_EQ(ends, 0);

    // With a name the removal is written at once and nothing is left to ask about.
    desk().showFileName = QStringLiteral("Gig.QCF");
    desk().currentShowName = QStringLiteral("Gig");
    dialogs().clearRecord();
    // Two fixtures are left at this point, so number 2 can still go without meeting the refusal
    // for the last one.
    ASSERT_TRUE(remove({2}, DialogAnswer::Yes));
    EXPECT_FALSE(desk().showChanged);
    EXPECT_TRUE(QFileInfo::exists(programPath(QStringLiteral("Configurations/Gig.QCF"))));
}

TEST_F(FixtureRemovalTest, GroupMembersFollowTheNewNumbers)
{
    // Removing 4 from "2,4,5,12," drops the 4, leaves the smaller 2, and lowers 5 to 4 and 12 to
    // 11. Whole numbers are compared, not digits, the given order is kept without sorting, and a
    // number above all members changes nothing.
    const struct {
        const char *members;
        int removed;
        const char *expected;
    } cases[] = {
        {"2,4,5,12,", 4, "2,4,11,"},
        {"1,12,3,", 2, "1,11,2,"},
        {"2,", 2, ""},
        {"3,1,2,", 3, "1,2,"},
        {"5,6,", 9, "5,6,"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(layout::renumberMembers(QString::fromLatin1(c.members), c.removed), c.expected)
            << c.members;
}

} // namespace
} // namespace quill::test

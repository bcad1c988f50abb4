// The commands on the picked fixture and on the selection: removal through the panel's
// command, copy and paste of a fixture's scene and sequence, the groups and their menu, and
// the removal of a master shortcut.
#include "core/DeskState.h"
#include "desk/MasterShortcutRemoval.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/PatchFixtures.h"
#include "layout/FixtureClipboard.h"
#include "layout/FixtureGroups.h"
#include "layout/FixtureLayout.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "masters/frmTop.h"
#include "programming/Main.h"
#include "programming/PanelFixtureCommands.h"
#include "programming/PanelFixtureLayout.h"
#include "programming/PanelSelectionNeighbours.h"
#include "show/Dialog.h"
#include "show/ShowManagement.h"
#include "support/PatchHelpers.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace quill::test {
namespace {

// The order here fixes each attribute's channel. A Spot started at channel 5 has its dimmer on 5,
// pan on 6, tilt on 7 and red on 8, and the tests below use those numbers directly, so reordering
// the list breaks them.
const QStringList kSpot = {"dimmer", "pan", "tilt", "red"};
// It has four attributes like the Spot, so a paste refused between the two is refused for the
// profile and not for a differing number of channels.
const QStringList kWash = {"dimmer", "red", "green", "blue"};
// The text ends where the aliases of the fixtures would follow. A message equal to this string
// alone therefore means that no fixture was named in the question.
const QString kRemoveQuestion
    = QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENTLY SELECTED FIXTURE(s): ");

// Most of these tests run in the same order: patch fixtures, set the selection and the picked
// fixture, queue the dialog answer, call the command, then read the desk tables. The answer has to
// be queued before the command, because the command puts its question while it runs. Selection and
// pick are separate states, so a test that needs both sets both.
class FixtureCommandsTest : public PlaybackFixture {
protected:
    // A failed ASSERT leaves only this helper and not the calling test, which is why callers that
    // depend on the numbering check fixtureCount again.
    void patchOf(const QString &profile, const QStringList &attributes, int start, int count)
    {
        ASSERT_EQ(patchFixturesOf(dialogs(), profile, attributes, start, count, patch::deskPatchHooks()).end,
            patch::PatchEnd::Patched);
        // Drops whatever dialogs the patching recorded, so a test can compare the whole message
        // list with what its own command said.
        dialogs().clearRecord();
    }
    // Replaces the selection: everything from index 1 is cleared first, so an empty list means
    // nothing selected. Index 0 is skipped because fixtures are numbered from 1.
    static void select(std::initializer_list<int> fixtures)
    {
        fixture &w = fixture::instance();
        for (size_t i = 1; i < w.Flable.size(); ++i)
            w.Flable[i].isSelected(false);
        for (int f : fixtures)
            w.Flable[static_cast<size_t>(f)].isSelected(true);
    }
    // The numbers come back in ascending order whatever order the fixtures were selected in, so
    // the results can be compared with a sorted list.
    static std::vector<int> selected()
    {
        std::vector<int> out;
        const fixture &w = fixture::instance();
        for (int i = 1; i <= w.lastIconNumber(); ++i)
            if (w.Flable[static_cast<size_t>(i)].isSelected())
                out.push_back(i);
        return out;
    }
    // The fixture the pop-up would act on, as the press on its icon picks it.
    static void pick(int f)
    {
        // The three values are copies taken from the tables at this moment. A removal renumbers
        // fixtures, so pick again after one. The selection is not touched.
        DeskState &d = desk();
        d.currentFixtureNumber = f;
        d.currentFixtureStartChannel = d.fixtureStartChannel[f];
        d.currentFixtureProfileSlot = d.fixtureProfileSlot[f];
    }
    // The fixtures are given as the event stores them, as text with a comma after each number, for
    // example "2," or " 1, 2, 3,".
    static std::shared_ptr<clsEvent> event(int32_t step, const QString &fixtures)
    {
        auto e = std::make_shared<clsEvent>();
        e->eventType = QStringLiteral("Color");
        e->eventStepNumber = step;
        e->eventFixtureNumbers = fixtures;
        e->eventName = QStringLiteral("Red");
        return e;
    }
};

// ---- removal ----

TEST_F(FixtureCommandsTest, RemovingFixturesLeavesTablesChannelsGroupsAndProfilesAndClearsTheSelection)
{
    struct Case {
        const char *what;
        std::initializer_list<int> removed;
        std::vector<QString> aliases; // of the fixtures left, by their new numbers
        std::vector<int> starts;
        // Channels are not moved up when a fixture goes: the fixtures left keep their start
        // channels and the freed ones stay as a gap.
        std::vector<int> freed; // first channels of the freed fixtures
        const char *group; // "1,12,3," afterwards
        const char *washGroup; // "5," afterwards
        int profiles;
    };
    // Each member above a removed fixture drops by one for every removed number below it. With 2
    // and 4 removed, "1,12,3," becomes "1,10,2,", and the wash goes from 5 to 3. The 12 is not
    // patched; it is there to show that a two-digit number is read whole and not digit by digit.
    // When the only wash goes, its group is left empty and its profile is dropped, leaving one.
    const Case cases[] = {
        {"fixture 2 of 5", {2}, {"Spot 1", "Spot 3", "Spot 4", "Wash 1"}, {1, 9, 13, 17}, {5}, "1,11,2,",
            "4,", 2},
        {"fixtures 2 and 4 of 5", {2, 4}, {"Spot 1", "Spot 3", "Wash 1"}, {1, 9, 17}, {5, 13}, "1,10,2,",
            "3,", 2},
        {"the only wash and a spot", {2, 5}, {"Spot 1", "Spot 3", "Spot 4"}, {1, 9, 13}, {5, 17}, "1,10,2,",
            "", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs the same five fixtures and untouched groups, and a removal changes all
        // of these, so the desk is rebuilt each time.
        startDeskOver();
        useChannels(512);
        // The spots take channels 1 to 16 and the wash 17 to 20, which gives the start channels
        // listed in the cases.
        patchOf(QStringLiteral("Spot"), kSpot, 1, 4);
        patchOf(QStringLiteral("Wash"), kWash, 17, 1);
        DeskState &d = desk();
        ASSERT_EQ(d.fixtureCount, 5);
        d.groupNames[1] = QStringLiteral("Mixed");
        d.groupMembers[1] = QStringLiteral("1,12,3,");
        d.groupNames[2] = QStringLiteral("Wash");
        d.groupMembers[2] = QStringLiteral("5,");
        // Marks the channels about to be freed, since the checks for cleared marks would otherwise
        // pass on channels that never had one. For fixture 2 this sets channel 5 alone, 6 as
        // spotlight and 7 as owned by playback 3.
        for (int f : c.removed) {
            const int start = d.fixtureStartChannel[f];
            d.loneChannel[start] = true;
            d.spotlightChannel[start + 1] = true;
            d.channelOwnerPlayback[start + 2] = 3;
            d.channelFade[start] = true;
        }
        select(c.removed);
        // Only the first of the removed fixtures is picked. The others can be removed only because
        // they are selected.
        pick(*c.removed.begin());
        dialogs().answer(DialogAnswer::Yes);
        Main::instance().fixtureLayout->removefixture_Click();

        ASSERT_EQ(d.fixtureCount, static_cast<int>(c.aliases.size()));
        for (size_t n = 1; n <= c.aliases.size(); ++n) {
            EXPECT_EQ(d.fixtureAlias[static_cast<int>(n)], c.aliases[n - 1]) << n;
            EXPECT_EQ(d.fixtureStartChannel[static_cast<int>(n)], c.starts[n - 1]) << n;
        }
        // Both profiles are four channels wide, so four channels from each start cover the whole
        // freed fixture.
        for (int start : c.freed) {
            for (int ch = start; ch < start + 4; ++ch) {
                EXPECT_EQ(d.channelAttribute[ch], "none") << ch;
                EXPECT_TRUE(d.channelFixtureLabel[ch].isEmpty()) << ch;
                EXPECT_FALSE(d.channelFade[ch]) << ch;
                EXPECT_FALSE(d.loneChannel[ch]) << ch;
                EXPECT_FALSE(d.spotlightChannel[ch]) << ch;
                EXPECT_EQ(d.channelOwnerPlayback[ch], 0) << ch;
            }
        }
        EXPECT_EQ(d.groupMembers[1], c.group);
        EXPECT_EQ(d.groupMembers[2], c.washGroup);
        EXPECT_EQ(d.groupNames[2], "Wash") << "an emptied group keeps its name";
        EXPECT_EQ(d.profileCount, c.profiles);
        // Nothing is left selected or picked: a second Remove finds nothing to remove.
        EXPECT_TRUE(selected().empty());
        EXPECT_EQ(FixtureList::instance().selectedRowCount(), 0);
        EXPECT_EQ(d.currentFixtureProfileSlot, 0);
        EXPECT_EQ(d.currentFixtureNumber, 0);
        // Yes is queued again so that the count stays the same for want of a fixture, not because
        // of the answer.
        const int left = d.fixtureCount;
        dialogs().answer(DialogAnswer::Yes);
        Main::instance().fixtureLayout->removefixture_Click();
        EXPECT_EQ(d.fixtureCount, left);
        // The bare question shows that the second removal had no alias to list.
        EXPECT_EQ(dialogs().messages().back(), kRemoveQuestion);
        dialogs().clearRecord();
    }
}

// Fixtures 1 and 3 share an alias and only 3 is selected. A lookup by name would find fixture 1
// first and free channels 1 to 4 instead of 9 to 12, which the start channels at the end would
// show.
TEST_F(FixtureCommandsTest, RemovalGoesByNumberWhereAliasesRepeat)
{
    patchOf(QStringLiteral("Spot"), kSpot, 1, 3);
    DeskState &d = desk();
    d.fixtureAlias[1] = d.fixtureAlias[3] = QStringLiteral("Twin");
    select({3});
    pick(3);
    dialogs().answer(DialogAnswer::Yes);
    Main::instance().fixtureLayout->removefixture_Click();
    ASSERT_EQ(d.fixtureCount, 2);
    EXPECT_EQ(d.fixtureStartChannel[1], 1) << "the first fixture of the same name stays";
    EXPECT_EQ(d.fixtureStartChannel[2], 5);
    EXPECT_EQ(d.channelAttribute[9], "none");
}

TEST_F(FixtureCommandsTest, ARemovalGivesALocatedFixtureItsLevelsBackFirst)
{
    patchOf(QStringLiteral("Spot"), kSpot, 1, 3);
    DeskState &d = desk();
    // 40 differs from both the raised level 255 and from 0, so the last check tells a level given
    // back from one that was merely cleared.
    d.dmxLevels[5] = 40;
    // Fixture 2 is located while fixture 3 is the one removed, so the levels have to come back
    // even when the located fixture itself stays.
    Main::instance().highLightFixture(2, false);
    ASSERT_EQ(d.dmxLevels[5], 255);
    select({3});
    pick(3);
    dialogs().answer(DialogAnswer::Yes);
    Main::instance().fixtureLayout->removefixture_Click();
    EXPECT_EQ(Main::instance().selectionNeighbours->highlight.highlightedFixture, 0);
    EXPECT_EQ(d.dmxLevels[5], 40);
    EXPECT_FALSE(d.loneChannel[5]);
}

TEST_F(FixtureCommandsTest, AnsweredEitherWayTheRemovalLeavesTheDeskInProgrammingMode)
{
    patchOf(QStringLiteral("Spot"), kSpot, 1, 2);
    // No has to come first: it leaves fixture 2 in place for the second round, and after both
    // rounds one fixture is left.
    for (DialogAnswer answer : {DialogAnswer::No, DialogAnswer::Yes}) {
        // The mode is switched back to playback in each round, because the round before ended in
        // programming mode and the check would then prove nothing.
        frmTop::instance().cmdPlaybackMode_Click();
        ASSERT_FALSE(frmTop::instance().inProgrammingMode());
        select({2});
        pick(2);
        dialogs().answer(answer);
        Main::instance().fixtureLayout->removefixture_Click();
        EXPECT_TRUE(frmTop::instance().inProgrammingMode());
    }
    EXPECT_EQ(desk().fixtureCount, 1);
}

// ---- copy and paste ----

class FixturePasteTest : public FixtureCommandsTest {
protected:
    // Fixture 1 is the source of the copies, fixture 2 has the same profile, and fixture 3 has
    // another. The stored levels and the live output of fixture 1 differ on purpose, so a test can
    // tell which of them a paste wrote.
    void SetUp() override
    {
        FixtureCommandsTest::SetUp();
        patchOf(QStringLiteral("Spot"), kSpot, 1, 2); // channels 1-4 and 5-8
        patchOf(QStringLiteral("Wash"), kWash, 9, 1); // channels 9-12
        desk().currentPlayback = 1;
        playback = &makePlayback(1, 10);
        playback->cuelist().setStepCount(4);
        frmPlayBackManager::instance().showPlayback(1);
        own(*playback, 1, 12);
        // Step and channel can both be read from a value: step 3 holds 30, 31, 32 and 33 on
        // channels 1 to 4.
        for (int s = 1; s <= 4; ++s)
            setLevels(*playback, s, {{1, 10 * s}, {2, 10 * s + 1}, {3, 10 * s + 2}, {4, 10 * s + 3}});
        DeskState &d = desk();
        // The live levels 101 to 104 lie above every stored level, the highest of which is 43.
        for (int c = 1; c <= 4; ++c)
            d.dmxLevels[c] = 100 + c;
        // The tests count the events left after a paste, so they have to start from none.
        Main::instance().eventCollection->clear();
    }
    // Read from the cuelist itself: the playback's own query lengthens the cuelist it reads.
    int32_t stepValue(int32_t channel, int32_t step) const
    {
        return playback->cuelist().level(channel, step);
    }
    static layout::FixtureClipboard &clipboard()
    {
        return Main::instance().fixtureCommands->fixtureClipboard();
    }
    // Set in SetUp and not owned here. Tests use it for playback 1 only.
    frmPlayBackControl *playback = nullptr;
};

TEST_F(FixturePasteTest, AScenePasteWritesTheCopiedLevelsWhereThePriorityAllows)
{
    struct Case {
        const char *what;
        bool withPanTilt;
        int lockedOwnerOf; // a channel of fixture 2 that a locked playback 2 owns (0 none)
        // Here 0 stands for a channel the paste left alone, since the copied levels are all above
        // 100.
        std::vector<int> live; // channels 5..8 afterwards
    };
    // Fixture 1's 101 to 104 go to channels 5 to 8. Leaving out pan and tilt keeps 6 and 7 at 0,
    // and a locked owner keeps 8 at 0. The last case combines both, so only the dimmer on 5 is
    // written.
    const Case cases[] = {
        {"plain", true, 0, {101, 102, 103, 104}},
        {"without pan and tilt", false, 0, {101, 0, 0, 104}},
        {"plain, red held by a locked playback", true, 8, {101, 102, 103, 0}},
        {"without pan and tilt, red held by a locked playback", false, 8, {101, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DeskState &d = desk();
        // The cases share one desk, so the levels and owners left by the case before are put back
        // first.
        for (int ch = 5; ch <= 8; ++ch) {
            d.dmxLevels[ch] = 0;
            d.channelOwnerPlayback[ch] = 1;
        }
        // 7 marks a stored level the paste did not reach. It is not among the copied values, so a
        // channel that was skipped can be told from one that was written.
        for (int ch = 5; ch <= 8; ++ch)
            setLevels(*playback, 1, {{ch, 7}});
        for (int ch = 1; ch <= 4; ++ch)
            d.dmxLevels[ch] = 100 + ch;
        d.currentPlayback = 1;
        frmPlayBackManager::instance().setCurrentStep(1, 1);
        // The owner of a single channel is changed, so the other channels of the same fixture must
        // still take the paste.
        if (c.lockedOwnerOf) {
            frmPlayBackControl &locked = makePlayback(2, 1);
            locked.setPriority(10);
            d.channelOwnerPlayback[c.lockedOwnerOf] = 2;
        }
        pick(1);
        Main::instance().fixtureCommands->copyfixturescene_Click();
        pick(2);
        if (c.withPanTilt)
            Main::instance().fixtureCommands->pastefixturescene_Click();
        else
            Main::instance().fixtureCommands->pastefixscenewopanandtilt_Click();
        // The commands above run with playback 1 current; it is set once more so the checks and
        // the next case also start from it.
        d.currentPlayback = 1;
        for (int ch = 5; ch <= 8; ++ch) {
            EXPECT_EQ(d.dmxLevels[ch], c.live[static_cast<size_t>(ch - 5)]) << ch;
            const bool written = c.live[static_cast<size_t>(ch - 5)] != 0;
            // 96 + ch gives the copied level for the channel: 101 for channel 5 and 104 for
            // channel 8. The paste has to reach the stored step 1 as well as the live output, and
            // to skip the same channels in both.
            EXPECT_EQ(stepValue(ch, 1), written ? 96 + ch : 7) << ch;
        }
        if (c.lockedOwnerOf) {
            EXPECT_EQ(d.channelOwnerPlayback[c.lockedOwnerOf], 2);
        }
        EXPECT_TRUE(dialogs().messages().empty());
        // Hands channel 8 back to playback 1 and unlocks playback 2, so the lock does not carry
        // over into the next case.
        if (c.lockedOwnerOf) {
            d.channelOwnerPlayback[c.lockedOwnerOf] = 1;
            frmPlayBackManager::instance().playbackWithNumber(2)->setPriority(5);
        }
    }
}

TEST_F(FixturePasteTest, APasteOntoAnotherProfileOrBeforeACopyChangesNothingAndSaysSo)
{
    DeskState &d = desk();
    Main &panel = Main::instance();
    // This event belongs to fixture 3, the target of the refused pastes, at step 1. It would be
    // lost if a paste cleaned up events before checking the profile.
    panel.eventCollection->push_back(event(1, QStringLiteral("3,")));
    using Command = void (PanelFixtureCommands::*)();
    // The four commands are kept as member pointers so that both refusals are tried on each of
    // them. A new paste command belongs in this table too.
    const struct {
        const char *what;
        Command paste;
    } commands[] = {
        {"scene", &PanelFixtureCommands::pastefixturescene_Click},
        {"scene without pan and tilt", &PanelFixtureCommands::pastefixscenewopanandtilt_Click},
        {"sequence", &PanelFixtureCommands::pastefixturesequence_Click},
        {"sequence without pan and tilt", &PanelFixtureCommands::pastefixseqwopanandtilt_Click},
    };
    // This loop must come before the copy below, as it needs the clipboard still empty. Comparing
    // the whole list also shows that the command speaks exactly once.
    for (const auto &c : commands) {
        SCOPED_TRACE(c.what);
        pick(3);
        dialogs().clearRecord();
        dialogs().ok();
        (panel.fixtureCommands->*c.paste)();
        EXPECT_EQ(dialogs().messages(),
            std::vector<QString> {"Nothing to paste: copy a fixture's scene or sequence first."});
    }
    // A Spot is copied and then pasted on the Wash, fixture 3, whose channels are 9 to 12.
    pick(1);
    panel.fixtureCommands->copyfixturesequence_Click();
    // Takes the wash's sixteen stored levels, four steps by four channels, for comparison after
    // each refused paste.
    const std::vector<int32_t> before = [this] {
        std::vector<int32_t> v;
        for (int s = 1; s <= 4; ++s)
            for (int ch = 9; ch <= 12; ++ch)
                v.push_back(stepValue(ch, s));
        return v;
    }();
    for (const auto &c : commands) {
        SCOPED_TRACE(c.what);
        pick(3);
        dialogs().clearRecord();
        dialogs().ok();
        (panel.fixtureCommands->*c.paste)();
        EXPECT_EQ(dialogs().messages(),
            std::vector<QString> {
                "Nothing pasted: the fixture copied was patched from another profile than this one."});
        std::vector<int32_t> after;
        for (int s = 1; s <= 4; ++s)
            for (int ch = 9; ch <= 12; ++ch)
                after.push_back(stepValue(ch, s));
        EXPECT_EQ(after, before);
        // A sequence paste can lengthen the cuelist, so the step count is checked along with the
        // levels.
        EXPECT_EQ(frmPlayBackManager::instance().getMaxSteps(1), 4);
        EXPECT_EQ(d.dmxLevels[9], 0);
        ASSERT_EQ(panel.eventCollection->size(), 1u) << "the sequence's events stay";
    }
}

TEST_F(FixturePasteTest, APasteRemovesOnlyThePresetEventsItReplaces)
{
    Main &panel = Main::instance();
    EventCollection &events = *panel.eventCollection;
    // Four events for a paste on fixture 2 at step 1. The first names only that fixture and goes;
    // the second loses its 2 and stays for 1 and 3; the third is at step 2 and the fourth names
    // only fixture 1, so both stay as they are. Three are left, in their old order.
    events = {event(1, QStringLiteral("2,")), event(1, QStringLiteral(" 1, 2, 3,")),
        event(2, QStringLiteral("2,")), event(1, QStringLiteral("1,"))};
    frmPlayBackManager::instance().setCurrentStep(1, 1);
    pick(1);
    panel.fixtureCommands->copyfixturescene_Click();
    pick(2);
    panel.fixtureCommands->pastefixscenewopanandtilt_Click();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]->eventFixtureNumbers.text(), QStringLiteral("1, 3,"))
        << "the other fixtures keep the event";
    EXPECT_EQ(events[1]->eventStepNumber, 2) << "another step's event stays";
    EXPECT_EQ(events[2]->eventFixtureNumbers.text(), QStringLiteral("1,"));
}

TEST_F(FixturePasteTest, ASequencePasteStartsOnStepOneOrAfterTheCurrentStep)
{
    struct Case {
        const char *what;
        DialogAnswer answer;
        bool withPanTilt;
        int firstStep; // where the copied step 1 lands
        int stepCount; // afterwards
    };
    // Four steps are copied while the current step is 2. Answering No puts them on 1 to 4 and the
    // count stays 4. Answering Yes starts them on step 3, so they take 3 to 6 and the count grows
    // to 6.
    const Case cases[] = {
        {"from step 1", DialogAnswer::No, true, 1, 4},
        {"after the current step 2", DialogAnswer::Yes, true, 3, 6},
        {"after the current step 2, without pan and tilt", DialogAnswer::Yes, false, 3, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Fills the target past step 6, the last one any case reaches, with 1. Pan and tilt must
        // still read 1 where they are left out, and results of the case before are wiped.
        for (int s = 1; s <= 8; ++s)
            setLevels(*playback, s, {{5, 1}, {6, 1}, {7, 1}, {8, 1}});
        // Set after the fill, so each case starts from four steps even though a case before may
        // have grown the cuelist to six.
        playback->cuelist().setStepCount(4);
        frmPlayBackManager::instance().setCurrentStep(1, 2);
        pick(1);
        Main::instance().fixtureCommands->copyfixturesequence_Click();
        EXPECT_EQ(Main::instance().fixtureCommands->fixtureClipboard().copiedStepCount(), 4);
        pick(2);
        dialogs().clearRecord();
        dialogs().answer(c.answer);
        if (c.withPanTilt)
            Main::instance().fixtureCommands->pastefixturesequence_Click();
        else
            Main::instance().fixtureCommands->pastefixseqwopanandtilt_Click();
        EXPECT_EQ(dialogs().messages(),
            std::vector<QString> {"Would you like to paste Sequence starting on current step?"});
        EXPECT_EQ(frmPlayBackManager::instance().getMaxSteps(1), c.stepCount);
        for (int s = 1; s <= 4; ++s) {
            // With firstStep 3, copied step 4 is looked for on step 6.
            const int step = c.firstStep + s - 1;
            EXPECT_EQ(stepValue(5, step), 10 * s) << step;
            EXPECT_EQ(stepValue(6, step), c.withPanTilt ? 10 * s + 1 : 1) << step;
            EXPECT_EQ(stepValue(7, step), c.withPanTilt ? 10 * s + 2 : 1) << step;
            EXPECT_EQ(stepValue(8, step), 10 * s + 3) << step;
        }
        EXPECT_EQ(desk().dmxLevels[5], 0) << "a sequence paste leaves the output";
    }
}

TEST_F(FixturePasteTest, NothingIsPastedIntoALockedPlayback)
{
    // Both copies are made before the lock, so each paste has something to write and only the
    // locked playback can stop it.
    DeskState &d = desk();
    pick(1);
    Main::instance().fixtureCommands->copyfixturescene_Click();
    Main::instance().fixtureCommands->copyfixturesequence_Click();
    playback->setPriority(10);
    pick(2);
    Main::instance().fixtureCommands->pastefixturescene_Click();
    Main::instance().fixtureCommands->pastefixscenewopanandtilt_Click();
    Main::instance().fixtureCommands->pastefixturesequence_Click();
    Main::instance().fixtureCommands->pastefixseqwopanandtilt_Click();
    EXPECT_TRUE(dialogs().messages().empty()) << "the panel shows LOCKED; the paste says nothing more";
    // Nothing was ever stored for fixture 2 in this test, so any value other than 0 would come
    // from a paste.
    for (int ch = 5; ch <= 8; ++ch) {
        EXPECT_EQ(d.dmxLevels[ch], 0) << ch;
        for (int s = 1; s <= 4; ++s)
            EXPECT_EQ(stepValue(ch, s), 0) << ch << " step " << s;
    }
    EXPECT_EQ(frmPlayBackManager::instance().getMaxSteps(1), 4);
}

TEST_F(FixturePasteTest, PanAndTiltAreTheLowerCaseAttributesThatBeginSo)
{
    // Spaces around the name are ignored and anything may follow the word, so " tilt fine " and
    // "panfine" count. Case matters, which rules out "Pan" and "TILT", and the word must stand at
    // the start, which rules out "span".
    const struct {
        const char *attribute;
        bool panOrTilt;
    } cases[] = {{"pan", true}, {" tilt fine ", true}, {"panfine", true}, {"Pan", false}, {"TILT", false},
        {"dimmer", false}, {"span", false}};
    for (const auto &c : cases)
        EXPECT_EQ(layout::isPanOrTiltAttribute(QString::fromLatin1(c.attribute)), c.panOrTilt) << c.attribute;
}

// ---- groups ----

TEST_F(FixtureCommandsTest, GroupsAreCreatedRenamedAndDeletedAndSurviveASaveAndLoad)
{
    patchOf(QStringLiteral("Spot"), kSpot, 1, 5);
    DeskState &d = desk();
    Main &panel = Main::instance();
    fixture &layoutWindow = fixture::instance();

    // With nothing selected the command only shows its message, and slot 1 must stay free for the
    // first group made below.
    select({});
    dialogs().ok();
    layoutWindow.creategroup_Click();
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {
            "No Fixtures are Selected, Please Select Fixtures First using the Fixture List"});
    EXPECT_TRUE(d.groupMembers[1].isEmpty());

    // The first group is selected as 4 then 2 but is stored as "2,4,", as members are written in
    // ascending order.
    const std::vector<std::pair<std::vector<int>, QString>> made
        = {{{4, 2}, "Back"}, {{1}, "Front"}, {{5, 3}, "Side"}};
    for (size_t i = 0; i < made.size(); ++i) {
        select({});
        for (int f : made[i].first)
            layoutWindow.Flable[static_cast<size_t>(f)].isSelected(true);
        // Cleared before each command so that the check afterwards shows this command marked the
        // show as changed, not an earlier one.
        d.showChanged = false;
        dialogs().clearRecord();
        dialogs().text(made[i].second);
        layoutWindow.creategroup_Click();
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].title, "Please Enter Group Name");
        EXPECT_TRUE(d.showChanged);
    }
    EXPECT_EQ(d.groupMembers[1], "2,4,");
    EXPECT_EQ(d.groupMembers[3], "3,5,");
    // The menu entries carry the group's own number and entry 0 is not a group, so three groups
    // need at least four entries.
    ASSERT_GE(panel.selectgroup.size(), 4u);
    EXPECT_EQ(panel.selectgroup[2]->text(), "Front");

    d.showChanged = false;
    dialogs().text(QStringLiteral("Apron"));
    panel.renameAGroup(2);
    EXPECT_EQ(d.groupNames[2], "Apron");
    EXPECT_TRUE(d.showChanged);

    d.showChanged = false;
    dialogs().clearRecord();
    dialogs().answer(DialogAnswer::Yes);
    // Groups close up after a deletion: Apron moves from slot 2 to 1, Side from 3 to 2, and slot 3
    // becomes empty. Names, members and menu entries have to move together, or a menu entry would
    // select another group's fixtures.
    panel.deleteAGroup(1);
    EXPECT_EQ(
        dialogs().messages(), std::vector<QString> {" Are you sure you would like to delete the Group Back"});
    EXPECT_TRUE(d.showChanged);
    EXPECT_EQ(d.groupNames[1], "Apron");
    EXPECT_EQ(d.groupMembers[1], "1,");
    EXPECT_EQ(d.groupNames[2], "Side");
    EXPECT_TRUE(d.groupNames[3].isEmpty());
    EXPECT_TRUE(d.groupMembers[3].isEmpty());
    EXPECT_EQ(panel.selectgroup[1]->text(), "Apron");
    EXPECT_EQ(panel.selectgroup[2]->text(), "Side");
    EXPECT_TRUE(panel.selectgroup[3]->text().isEmpty());

    // No deletes nothing; the default name follows the free slot.
    dialogs().answer(DialogAnswer::No);
    panel.deleteAGroup(1);
    EXPECT_EQ(d.groupNames[1], "Apron");
    select({2});
    dialogs().clearRecord();
    dialogs().cancelInput();
    layoutWindow.creategroup_Click();
    EXPECT_TRUE(d.groupMembers[3].isEmpty()) << "a cancelled name makes no group";

    d.showFileName = QStringLiteral("Groups.QCF");
    d.currentShowName = QStringLiteral("Groups");
    ASSERT_TRUE(showmanagement::saveConfiguration(false, false, false));
    const QString file = programPath(QStringLiteral("Configurations/Groups.QCF"));
    ASSERT_TRUE(QFileInfo::exists(file));
    // The tables are wiped between saving and loading, so the names and members found afterwards
    // can only have come from the file.
    d.groupNames[1].clear();
    d.groupMembers[1].clear();
    d.groupNames[2].clear();
    dialogs().clearRecord();
    showmanagement::loadConfiguration(file, 0);
    ASSERT_TRUE(d.showLoadOk);
    EXPECT_EQ(d.groupNames[1], "Apron");
    EXPECT_EQ(d.groupMembers[1], "1,");
    EXPECT_EQ(d.groupNames[2], "Side");
    EXPECT_EQ(d.groupMembers[2], "3,5,");
    EXPECT_TRUE(d.groupNames[3].isEmpty());
}

TEST_F(FixtureCommandsTest, DeletingFromAFullTableMovesEveryLaterGroupDownAndTheNextGroupTakesTheFreedSlot)
{
    patchOf(QStringLiteral("Spot"), kSpot, 1, 2);
    DeskState &d = desk();
    // Every slot is filled, with the slot number in the name, so a group's old place can be read
    // after the move. The numbers 255 and 256 below depend on kGroups being 256.
    for (int g = 1; g <= DeskState::kGroups; ++g) {
        d.groupNames[g] = QStringLiteral("G%1").arg(g);
        d.groupMembers[g] = QStringLiteral("1,");
    }
    Main::instance().loadsyncmem();
    dialogs().answer(DialogAnswer::Yes);
    Main::instance().deleteAGroup(2);
    // Both ends of the move are checked: the slot right after the gap and the last one. Slot 256
    // must be emptied too, or G256 would be there twice.
    EXPECT_EQ(d.groupNames[2], "G3");
    EXPECT_EQ(d.groupNames[255], "G256");
    EXPECT_TRUE(d.groupNames[256].isEmpty());
    EXPECT_TRUE(d.groupMembers[256].isEmpty());
    EXPECT_TRUE(Main::instance().selectgroup[256]->text().isEmpty());
    EXPECT_EQ(Main::instance().selectgroup[255]->text(), "G256");

    // The one free slot is 256: the next group goes there.
    select({2});
    dialogs().clearRecord();
    dialogs().text(QStringLiteral("Last"));
    fixture::instance().creategroup_Click();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(
        dialogs().shown()[0].text, "This will create a fixture group for the fixtures currently selected");
    EXPECT_EQ(d.groupNames[256], "Last");
    EXPECT_EQ(d.groupMembers[256], "2,");
    // A full table makes no group and says nothing.
    dialogs().clearRecord();
    fixture::instance().creategroup_Click();
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(FixtureCommandsTest, ChoosingAGroupSelectsItsFixturesOnTheFirstMembersView)
{
    patchOf(QStringLiteral("Spot"), kSpot, 1, 5);
    DeskState &d = desk();
    Main &panel = Main::instance();
    fixture &layoutWindow = fixture::instance();
    d.fixtureSlotName[1] = QStringLiteral("Stage");
    // Both members are placed on the same view, so choosing the group has to switch the layout to
    // "Stage" whichever of them is taken first.
    d.fixtureView[4] = d.fixtureView[2] = QStringLiteral("Stage");
    d.groupNames[1] = QStringLiteral("Stage pair");
    d.groupMembers[1] = QStringLiteral("4,2,");
    d.groupNames[2] = QStringLiteral("Gone");
    d.groupMembers[2] = QString();
    d.groupNames[3] = QStringLiteral("Bad");
    // Only five fixtures are patched, so member 9 does not exist. Together with the empty group 2
    // this gives the two kinds of group that end in the error message.
    d.groupMembers[3] = QStringLiteral("1,9,");
    panel.fixtureLayout->createGroupMenuItem(1, d.groupNames[1]);
    panel.fixtureLayout->createGroupMenuItem(2, d.groupNames[2]);
    panel.fixtureLayout->createGroupMenuItem(3, d.groupNames[3]);

    // Fixtures 1 and 3 are outside the group. Without the shift they must be dropped and not kept
    // beside 2 and 4.
    select({1, 3});
    panel.selectgroup[1]->trigger();
    EXPECT_EQ(selected(), (std::vector<int> {2, 4}));
    EXPECT_EQ(layoutWindow.currentFixtureLayer, "Stage");
    EXPECT_EQ(d.currentFixtureNumber, 2);
    EXPECT_TRUE(panel.selectgroup[1]->isChecked());

    // With the shift the group joins the selection.
    layoutWindow.changeFixtureLayer(QStringLiteral("View 1"));
    select({1});
    d.groupMembers[4] = QStringLiteral("3,");
    d.groupNames[4] = QStringLiteral("Three");
    panel.fixtureLayout->createGroupMenuItem(4, d.groupNames[4]);
    panel.shiftButton = true;
    panel.selectgroup[4]->trigger();
    // Released at once, because the groups chosen later in the test would otherwise still be added
    // to the selection.
    panel.shiftButton = false;
    EXPECT_EQ(selected(), (std::vector<int> {1, 3}));

    for (int g : {2, 3}) {
        dialogs().clearRecord();
        dialogs().ok();
        panel.selectgroup[static_cast<size_t>(g)]->trigger();
        ASSERT_EQ(dialogs().messages().size(), 1u) << g;
        EXPECT_TRUE(dialogs().messages()[0].startsWith("error, Please delete group and try operation again "))
            << g;
    }

    // Entry 0 belongs to no group; choosing it clears the selection.
    panel.selectgroup[0]->trigger();
    EXPECT_TRUE(selected().empty());
}

// ---- the fixture pop-up ----

TEST_F(FixtureCommandsTest, TheSoloMarkShowsWhetherTheWholeFixtureIsInStandAloneMode)
{
    patchOf(QStringLiteral("Spot"), kSpot, 1, 2);
    DeskState &d = desk();
    Main &panel = Main::instance();
    // The action is found by its object name, so renaming it makes the lookup return null and the
    // assertion below stop the test.
    QAction *solo = panel.findChild<QAction *>(QStringLiteral("spotlightModeClick"));
    ASSERT_NE(solo, nullptr);
    pick(2);
    // Opening the pop-up is what brings the mark up to date, so it is called again after each
    // change to the channels.
    panel.fixtureCommands->editfixture_Click();
    EXPECT_FALSE(solo->isChecked());
    solo->trigger();
    for (int c = 5; c <= 8; ++c)
        EXPECT_TRUE(d.spotlightChannel[c]) << c;
    // Channel 4 is the last one of fixture 1 and shows that the command stays within the picked
    // fixture's channels 5 to 8.
    EXPECT_FALSE(d.spotlightChannel[4]);
    panel.fixtureCommands->editfixture_Click();
    EXPECT_TRUE(solo->isChecked());
    // One channel out of four is enough to take the mark away. The next trigger then puts all four
    // in instead of taking the other three out, and only the one after that clears them.
    d.spotlightChannel[7] = false;
    panel.fixtureCommands->editfixture_Click();
    EXPECT_FALSE(solo->isChecked());
    solo->trigger(); // not all of it: all of it goes in
    for (int c = 5; c <= 8; ++c)
        EXPECT_TRUE(d.spotlightChannel[c]) << c;
    solo->trigger();
    for (int c = 5; c <= 8; ++c)
        EXPECT_FALSE(d.spotlightChannel[c]) << c;
}

// ---- master shortcuts ----

class MasterShortcutTest : public FixtureCommandsTest {
protected:
    // The base set-up runs first, as the paths below come from the program folder. Both
    // environment variables must be redirected before a test moves a file to the trash.
    void SetUp() override
    {
        FixtureCommandsTest::SetUp();
        // A throw-away home and data folder, so the test never touches the real trash.
        ASSERT_TRUE(home.isValid());
        homeOverride = std::make_unique<EnvironmentOverride>("HOME", home.path());
        dataOverride
            = std::make_unique<EnvironmentOverride>("XDG_DATA_HOME", home.filePath(QStringLiteral("data")));
        trashFiles = home.filePath(QStringLiteral("data/Trash/files"));
        sequences = programPath(QStringLiteral("Sequences"));
        QDir().mkpath(sequences + QStringLiteral("/Show"));
        // A folder with the ending of a sequence file, so a check that looked only at the name
        // would wrongly accept it.
        QDir().mkpath(sequences + QStringLiteral("/Folder.QSQ"));
        touch(sequences + QStringLiteral("/Show/Chase.QSQ"));
        // This file lies beside the Sequences folder, where an entry with ".." in it would lead.
        touch(programPath(QStringLiteral("Outside.QSQ")));
    }
    // The base class is taken down while the redirected folders still apply. The overrides then go
    // in the reverse order of their creation, and the temporary folder is deleted last, with the
    // test object.
    void TearDown() override
    {
        FixtureCommandsTest::TearDown();
        dataOverride.reset();
        homeOverride.reset();
    }
    static void touch(const QString &path)
    {
        // The file is closed when f goes out of scope, so it is complete on disk when the helper
        // returns.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QTemporaryDir home;
    std::unique_ptr<EnvironmentOverride> homeOverride;
    std::unique_ptr<EnvironmentOverride> dataOverride;
    QString trashFiles;
    QString sequences;
};

TEST_F(MasterShortcutTest, OnlyARegularFileUnderSequencesIsEverOfferedForTheTrash)
{
    DeskState &d = desk();
    // Entries use backslashes as separators, so "Show\\..\\..\\Outside.QSQ" climbs from Show past
    // Sequences and ends in the program folder. Chase.QSQ must stay the last row: it is the one
    // file that is moved away, and the checks after the loop read the last message.
    const struct {
        const char *entry;
        bool offered;
    } cases[] = {
        {"", false},
        {"..\\Outside.QSQ", false},
        {"../Outside.QSQ", false},
        {"Show\\..\\..\\Outside.QSQ", false},
        {"/etc/passwd", false},
        {"C:\\Windows\\win.ini", false},
        {"Folder.QSQ", false},
        {"Show", false},
        {"Show\\Missing.QSQ", false},
        {"Show\\Chase.QSQ", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        const QString entry = QString::fromLatin1(c.entry);
        const QString offered = masterShortcuts::trashableSequenceFile(sequences, entry);
        EXPECT_EQ(!offered.isEmpty(), c.offered);
        // Through the panel's command on button 4 (entry 5), answering OK to any question.
        d.shortcutSequencePath[5] = entry;
        // The index counts from 0 and the entries from 1, so index 4 edits entry 5.
        editedShortcutIndex = 4;
        dialogs().clearRecord();
        // An answer is queued only where a question is expected. The message count below then
        // shows that the other entries are dropped without one.
        if (c.offered)
            dialogs().ok();
        Main::instance().removepath_Click();
        // The entry is emptied in every case, whether or not it named a file that could be
        // offered.
        EXPECT_TRUE(d.shortcutSequencePath[5].isEmpty());
        EXPECT_EQ(dialogs().messages().size(), c.offered ? 1u : 0u);
        EXPECT_TRUE(QFileInfo::exists(programPath(QStringLiteral("Outside.QSQ"))));
        EXPECT_TRUE(QFileInfo(sequences + QStringLiteral("/Folder.QSQ")).isDir());
        EXPECT_TRUE(QFileInfo(sequences + QStringLiteral("/Show")).isDir());
    }
    // The one file offered was named in the question and went to the trash.
    EXPECT_EQ(dialogs().messages().back(),
        masterShortcuts::deleteFileQuestion(QDir(sequences).filePath(QStringLiteral("Show/Chase.QSQ"))));
    EXPECT_TRUE(dialogs().messages().back().contains(QStringLiteral("Chase.QSQ")));
    // Gone from Sequences and present in the trash folder: the file was moved and not deleted
    // outright.
    EXPECT_FALSE(QFileInfo::exists(sequences + QStringLiteral("/Show/Chase.QSQ")));
    EXPECT_TRUE(QFileInfo::exists(trashFiles + QStringLiteral("/Chase.QSQ")));
}

TEST_F(MasterShortcutTest, CancelKeepsTheFileAndStillEmptiesTheEntry)
{
    DeskState &d = desk();
    d.shortcutSequencePath[6] = QStringLiteral("Show\\Chase.QSQ");
    editedShortcutIndex = 5;
    // Cancel refuses only the move to the trash. The shortcut entry, 6 for index 5, is emptied all
    // the same.
    dialogs().answer(DialogAnswer::Cancel);
    Main::instance().removepath_Click();
    EXPECT_TRUE(d.shortcutSequencePath[6].isEmpty());
    EXPECT_TRUE(QFileInfo::exists(sequences + QStringLiteral("/Show/Chase.QSQ")));
}

} // namespace
} // namespace quill::test

// The playback registry: creation and reservation of playbacks, lookup by number, loading
// a sequence into a playback, the queries and the output tick's engine pass.
#include "engine/frmPlayBackManager.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/DisplayRefresh.h"
#include "cuelist/PlaybackTransportPane.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackTransportOps.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/model/OutputClock.h"
#include "masters/Submaster.h"
#include "masters/frmTop.h"
#include "platform/VbColour.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "show/WindowRegistry.h"
#include "support/DeskFixture.h"
#include "support/Golden.h"
#include "support/PlaybackEntryState.h"
#include "support/SequenceSamples.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <functional>

namespace quill {
namespace {

// Playbacks are reached in two ways that must not be mixed up: by index, their place in the
// registry counted from 1, and by number, which the operator sees. The two agree only while
// playbacks are made in order, as the start-up does.
class PlaybackRegistryTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        // The tables are sized for one universe of 512 channels before a playback is made.
        tables::redimForMoreUniverses(desk(), 512);
    }
    frmPlayBackManager &manager() { return frmPlayBackManager::instance(); }
    // Takes the index, not the number, and makes the window if the playback has none yet. Cases
    // about missing windows therefore ask madeWindow(), which leaves things as they are. The
    // result is dereferenced unchecked, so the index must exist.
    frmPlayBackControl &at(int index) { return *manager().playbackWindow(index); }
    // The start-up's playbacks 1 to 8, hidden and empty.
    void createStartupPlaybacks()
    {
        for (int k = 1; k <= 8; ++k)
            manager().clkAddPlaybackControl(k, false, false, false);
    }
    void showAll()
    {
        // Goes by DocumentCount, so playbacks made beyond the first eight are shown too. As a side
        // effect each of them gets its window.
        for (int i = 1; i <= manager().DocumentCount; ++i)
            at(i).show();
    }
    // An empty sequence file: loading it names the playback's sequence and changes
    // nothing else, which is all these cases need of a load.
    QString sequenceFile(const QString &relative)
    {
        const QString path = programPath(relative);
        // The file has to exist for the load, and its being empty keeps steps out of the playback;
        // the name alone makes it busy.
        test::writeFile(path, QByteArray());
        return path;
    }
};

// One call of clkAddPlaybackControl() with the state before and after it. Tag carries the index as
// text and number the playback's own number, so a playback 12 made after eight others has Tag "9"
// and number 12.
struct CreationCase {
    const char *name;
    // Null leaves the registry empty, which the case of the first playback needs.
    std::function<void(frmPlayBackManager &)> before;
    // 0 asks for any playback, a positive number for that very one, and a negative number makes
    // nothing.
    int32_t forceNumber;
    bool fromMain, makeVisible, livePlayback;
    int32_t documentCount; // afterwards
    int32_t currentPlayback; // afterwards (the desk starts at 1; -1: set to 77 first, then unchanged)
    int index; // the window checked afterwards
    const char *tag;
    int32_t number;
    bool visible;
    const char *heading;
    bool live;
};

TEST_F(PlaybackRegistryTest, CreatesOrReservesPlaybacksByCase)
{
    const auto eightHidden = [](frmPlayBackManager &m) {
        for (int k = 1; k <= 8; ++k)
            m.clkAddPlaybackControl(k, false, false, false);
    };
    // Builds on the hidden set, then shows each window, so that no hidden playback is left to
    // reserve.
    const auto eightShown = [&](frmPlayBackManager &m) {
        eightHidden(m);
        for (int i = 1; i <= 8; ++i)
            m.playbackWindow(i)->show();
    };
    // The outcome hangs on three things: whether the number exists, whether a hidden playback is
    // left, and whether the call comes from the panel. With all shown, the panel's request makes
    // nothing while the same request from elsewhere makes index 9. A playback that exists keeps
    // its heading even when it is marked live.
    const std::vector<CreationCase> cases = {
        {"any playback: the first hidden one is shown, made current and cleared", eightHidden, 0, false, true,
            false, 8, 1, 1, "1", 1, true, "  Playback #: 1", false},
        {"any playback, from the panel, all shown: nothing is made", eightShown, 0, true, true, false, 8, -1,
            8, "8", 8, true, "  Playback #: 8", false},
        {"any playback, all shown: a new one at the next index", eightShown, 0, false, true, false, 9, 9, 9,
            "9", 9, true, "  Playback #: 9", false},
        {"any playback on an empty desk from the panel: the first is made", nullptr, 0, true, false, false, 1,
            -1, 1, "1", 1, false, "  Playback #: 1", false},
        {"any playback, not to be shown: a hidden one is left as it is", eightHidden, 0, false, false, true,
            8, -1, 1, "1", 1, false, "  Playback #: 1", false},
        {"any playback, live: the shown one is headed by its number", eightHidden, 0, false, true, true, 8, 1,
            1, "1", 1, true, "LIVE Playback:1", true},
        {"playback 12, live and shown, missing: made at the next index", eightHidden, 12, false, true, true,
            9, 12, 9, "9", 12, true, "LIVE Playback:12", true},
        {"playback 12, hidden, missing: made hidden", eightHidden, 12, true, false, false, 9, -1, 9, "9", 12,
            false, "  Playback #: 12", false},
        {"playback 3 exists: shown, marked live, heading and current playback kept", eightHidden, 3, false,
            true, true, 8, -1, 3, "3", 3, true, "  Playback #: 3", true},
        {"a negative number: nothing is made", eightHidden, -2, false, true, true, 8, -1, 8, "8", 8, false,
            "  Playback #: 8", false},
    };
    for (const CreationCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty registry; playbacks left by the case before would shift
        // the counts and indexes. The reset comes before the tables are sized and before the
        // manager is fetched.
        resetDesk();
        tables::redimForMoreUniverses(desk(), 512);
        auto &m = manager();
        if (c.before)
            c.before(m);
        // No case expects 77, so a current playback left alone can be told from one set to the
        // desk's usual 1.
        desk().currentPlayback = 77;
        m.clkAddPlaybackControl(c.forceNumber, c.fromMain, c.makeVisible, c.livePlayback);
        EXPECT_EQ(m.DocumentCount, c.documentCount);
        EXPECT_EQ(desk().currentPlayback, c.currentPlayback == -1 ? 77 : c.currentPlayback);
        // Slot 0 is unused, so an index is valid only below the size. Stopping here keeps a failed
        // creation from reaching past the end on the next line.
        ASSERT_LT(size_t(c.index), m.playbackWindows.size());
        frmPlayBackControl &w = *m.playbackWindow(c.index);
        EXPECT_EQ(w.Tag, QString::fromLatin1(c.tag));
        EXPECT_EQ(w.myPlaybackNumber, c.number);
        EXPECT_EQ(w.Visible(), c.visible);
        EXPECT_EQ(w.originalHeading, QString::fromLatin1(c.heading));
        EXPECT_EQ(w.iAmLivePlayback, c.live);
        if (c.live) {
            EXPECT_EQ(w.livePlaybackName, QStringLiteral("Use Presets to Create"));
        }
    }
}

// Steps alone do not make a playback busy: with neither a sequence file nor a run, playback 1 is
// still free. Reserving it drops the 4 steps, puts the priority 9 back to 5 and turns the blackout
// on.
TEST_F(PlaybackRegistryTest, ReservingAHiddenPlaybackClearsWhatItHeld)
{
    createStartupPlaybacks();
    at(1).cuelist().setStepCount(4);
    at(1).playbackPriority = 9;
    manager().clkAddPlaybackControl(0, false, true, false);
    EXPECT_TRUE(at(1).Visible());
    EXPECT_EQ(desk().currentPlayback, 1);
    EXPECT_TRUE(at(1).theSequenceFilename.isEmpty());
    EXPECT_EQ(manager().getMaxSteps(1), 0);
    EXPECT_EQ(manager().reportPlayBackPriority(1), 5);
    EXPECT_TRUE(manager().reportBlackoutStatus(1));
}

// The desk's buttons play on hidden playbacks: a new playback is never one that runs or
// holds a sequence file, hidden or not.
TEST_F(PlaybackRegistryTest, ReservingPassesOverHiddenPlaybacksThatRunOrHoldASequence)
{
    auto &m = manager();
    createStartupPlaybacks();
    const QString held = sequenceFile(QStringLiteral("Seq/Held.QSQ"));
    // Two kinds of busy are set up: playback 1 holds a file but stands still, playback 2 runs
    // without a file. Either is enough to be passed over.
    at(1).loadSeqenceIntoMemory(held, 0);
    at(2).cuelist().setStepCount(3);
    transport::toggleRun(at(2).entry());
    // Without a real run playback 2 would count as free and the case would prove nothing.
    ASSERT_TRUE(at(2).getTimerStatus());
    // Number 0 with the third argument true asks for any playback to be shown. The search passes 1
    // and 2 and stops at 3.
    m.clkAddPlaybackControl(0, false, true, false);
    EXPECT_EQ(desk().currentPlayback, 3) << "the first free hidden playback";
    EXPECT_TRUE(at(3).Visible());
    EXPECT_EQ(at(1).theSequenceFilename, held);
    EXPECT_FALSE(at(1).Visible());
    EXPECT_EQ(m.getMaxSteps(2), 3);
    EXPECT_TRUE(at(2).getTimerStatus());
    EXPECT_FALSE(at(2).Visible());

    // With every hidden playback busy a new one is made, shown and made current.
    for (int i = 4; i <= 8; ++i)
        at(i).loadSeqenceIntoMemory(sequenceFile(QStringLiteral("Seq/Busy%1.QSQ").arg(i)), 0);
    // Playback 3 is shown by now and the other seven hold a file or run, so nothing hidden is free
    // and index 9 is made.
    m.clkAddPlaybackControl(0, false, true, false);
    ASSERT_EQ(m.DocumentCount, 9);
    EXPECT_TRUE(at(9).Visible());
    EXPECT_EQ(desk().currentPlayback, 9);
    for (int i = 4; i <= 8; ++i)
        EXPECT_FALSE(at(i).theSequenceFilename.isEmpty()) << i;
}

// Numbers 20 and 7 sit at indexes 1 and 2. Since neither number equals its index, a lookup by the
// wrong one finds nothing or the wrong step count.
TEST_F(PlaybackRegistryTest, FindsPlaybacksByTheirNumberNotTheirIndex)
{
    auto &m = manager();
    m.clkAddPlaybackControl(20, false, false, false); // index 1
    m.clkAddPlaybackControl(7, false, false, false); // index 2
    at(1).cuelist().setStepCount(11);
    at(2).cuelist().setStepCount(3);

    EXPECT_EQ(m.getMaxSteps(20), 11);
    EXPECT_EQ(m.getMaxSteps(7), 3);
    EXPECT_EQ(m.getMaxSteps(1), 0) << "index 1 holds playback 20, not playback 1";
    // An odd start value shows whether the output argument was written: it stays -5 for a missing
    // playback and becomes 3 for playback 7.
    int32_t amount = -5;
    m.giveMeMaxStepsInDoc(2, amount);
    EXPECT_EQ(amount, -5) << "no playback 2: the amount stays";
    m.giveMeMaxStepsInDoc(7, amount);
    EXPECT_EQ(amount, 3);

    // The second argument is not the state to set. With false the call goes to playback 7 alone,
    // which runs afterwards; with true, below, the number is ignored and the first playback in the
    // registry is meant.
    m.setTimerStatus(7, false);
    EXPECT_TRUE(m.getChaserFlag(7));
    EXPECT_FALSE(m.getChaserFlag(20));
    EXPECT_FALSE(m.getChaserFlag(2));
    m.setTimerStatus(3, true); // any playback: the first in the registry
    EXPECT_TRUE(m.getChaserFlag(20));
    // With true the number 0 is ignored as well, but here each playback is toggled, not just the
    // first. Both were running, so both stop.
    m.setPause(0, true); // every playback toggles
    EXPECT_FALSE(m.getChaserFlag(20));
    EXPECT_FALSE(m.getChaserFlag(7));
}

// Two playbacks can carry the same number, and the manager's calls differ in how they treat that.
// Some stop at the first match, others go through all of them, and a query of the second kind
// returns the last answer.
TEST_F(PlaybackRegistryTest, FirstMatchAndEveryMatchOperationsOnASharedNumber)
{
    auto &m = manager();
    // Playback 2 forced first, then "any playback" numbers the new index 2 as well.
    m.clkAddPlaybackControl(2, false, false, false);
    m.clkAddPlaybackControl(0, false, false, false);
    ASSERT_EQ(m.DocumentCount, 1) << "the hidden playback 2 is reserved, not a new one made";
    m.clkAddPlaybackControl(0, false, true, false); // shows index 1
    // With index 1 shown there is nothing to reserve, and the new playback takes its index, 2, as
    // its number, which playback 2 already has.
    m.clkAddPlaybackControl(0, false, false, false); // none hidden: index 2, number 2
    ASSERT_EQ(m.DocumentCount, 2);
    ASSERT_EQ(at(2).myPlaybackNumber, 2);
    // The steps differ between the two windows, so each answer below names the playback it came
    // from.
    at(1).cuelist().setCurrentStep(4);
    at(2).cuelist().setCurrentStep(9);
    at(1).cuelist().setNextStep(5);
    at(2).cuelist().setNextStep(1);

    EXPECT_EQ(m.returnCurrentStep(2), 4) << "first";
    EXPECT_EQ(m.thecurrentStep(2), 9) << "every: the last one's";
    EXPECT_EQ(m.theNextStep(2), 1);
    // The override reaches both playbacks, while the fade-in status further down stops at the
    // first.
    m.setoverRideCrossFadeTimes(2, true);
    EXPECT_TRUE(at(1).engine().overRideCrossFadeTimes());
    EXPECT_TRUE(at(2).engine().overRideCrossFadeTimes());
    m.setFadeInStatus(2, true);
    EXPECT_TRUE(at(1).engine().fadeFromCurrentScene());
    EXPECT_FALSE(at(2).engine().fadeFromCurrentScene());
    // Set on the second window only, so a query that stopped at the first match would say no.
    at(2).showPlaybackShortcuts = true;
    EXPECT_TRUE(m.checkForShowPlaybackShortcuts(2)) << "one window answering yes is enough";
    EXPECT_FALSE(m.checkForShowPlaybackShortcuts(3));
}

// The times and the switch that makes them count are separate: nonzero times store both values and
// turn the override on, while two zeros turn it off and leave the stored 2 and 3 in place.
TEST_F(PlaybackRegistryTest, CrossFadeTimesOverride)
{
    auto &m = manager();
    createStartupPlaybacks();
    m.setfadeInStatusfadeTimes(2.0f, 3.0f, 4);
    float up = -1, down = -1;
    m.getfadeInStatusfadeTimes(up, down, 4);
    EXPECT_FLOAT_EQ(up, 2.0f);
    EXPECT_FLOAT_EQ(down, 3.0f);
    EXPECT_TRUE(at(4).engine().overRideCrossFadeTimes());
    m.setfadeInStatusfadeTimes(0.0f, 0.0f, 4);
    EXPECT_FALSE(at(4).engine().overRideCrossFadeTimes());
    m.getfadeInStatusfadeTimes(up, down, 4);
    EXPECT_FLOAT_EQ(up, 2.0f) << "the stored times stay";
    up = -1;
    // Playback 99 does not exist, so the output argument keeps its -1.
    m.getfadeInStatusfadeTimes(up, down, 99);
    EXPECT_FLOAT_EQ(up, -1.0f);
}

// The document number goes in as 0 for "any free playback" and comes back as the number chosen.
// Playback 20 is passed over because it holds a file, and the load goes to index 2, reported as 7.
TEST_F(PlaybackRegistryTest, LoadsIntoTheFirstFreePlaybackByItsNumber)
{
    auto &m = manager();
    m.clkAddPlaybackControl(20, false, false, false); // index 1, loaded
    m.clkAddPlaybackControl(7, false, false, false); // index 2, free
    const QString busy = sequenceFile(QStringLiteral("Seq/Busy.QSQ"));
    const QString chase = sequenceFile(QStringLiteral("Seq/Show/Chase.QSQ"));
    at(1).loadSeqenceIntoMemory(busy, 0);
    // The desk's label of playback 7 ends up in the caption, after the file name without folder
    // and ending.
    desk().playbackLabels[7] = QStringLiteral("Warm");

    int32_t doc = 0;
    const int32_t result = m.loadSequenceInDoc(doc, chase, true, false, 100);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(doc, 7);
    EXPECT_EQ(at(2).theSequenceFilename, chase);
    EXPECT_EQ(at(2).Caption(), QStringLiteral("Chase  ( Playback 7)'Warm'"));
    EXPECT_EQ(at(1).theSequenceFilename, busy);
    EXPECT_EQ(desk().currentPlayback, 7);
}

TEST_F(PlaybackRegistryTest, LoadTitles)
{
    struct Case {
        int32_t playback;
        const char *label;
        const char *title;
    };
    // Playbacks 1 to 8 have a desk label, which is quoted in the title even when it is empty; from
    // 9 on the quotes are left out altogether.
    const std::vector<Case> cases = {
        {1, "", "Intro  ( Playback 1)''"},
        {8, "Back", "Intro  ( Playback 8)'Back'"},
        {9, "", "Intro  ( Playback 9)"},
        {12, "", "Intro  ( Playback 12)"},
    };
    auto &m = manager();
    const QString intro = sequenceFile(QStringLiteral("Sequences/Intro.QSQ"));
    for (const Case &c : cases) {
        m.clkAddPlaybackControl(c.playback, false, false, false);
        // Labels are written for the first eight only, matching the two forms of the title.
        if (c.playback <= 8)
            desk().playbackLabels[c.playback] = QString::fromLatin1(c.label);
        int32_t doc = c.playback;
        m.loadSequenceInDoc(doc, intro, true, false, 0);
        // Looked up by number, because playback 8 is at index 2 here and playback 12 at index 4.
        EXPECT_EQ(m.playbackWithNumber(c.playback)->Caption(), QString::fromLatin1(c.title));
    }
}

// A number asked for by name is not replaced by another: eight free playbacks are at hand, yet
// none is loaded or made. The call hands 42 back unchanged, so the returned number alone does not
// tell that the load failed.
TEST_F(PlaybackRegistryTest, LoadingIntoAMissingPlaybackLoadsNothing)
{
    auto &m = manager();
    createStartupPlaybacks();
    int32_t doc = 42;
    EXPECT_EQ(m.loadSequenceInDoc(doc, QStringLiteral("C:\\A.QSQ"), true, false, 0), 42);
    EXPECT_EQ(doc, 42);
    EXPECT_EQ(m.DocumentCount, 8);
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(at(i).theSequenceFilename.isEmpty());
}

TEST_F(PlaybackRegistryTest, AllBusyMakesANewPlaybackToLoadInto)
{
    auto &m = manager();
    createStartupPlaybacks();
    // All must be shown as well as loaded; a busy hidden playback takes the retry that the next
    // case covers.
    showAll();
    for (int i = 1; i <= 8; ++i)
        at(i).loadSeqenceIntoMemory(sequenceFile(QStringLiteral("Busy%1.QSQ").arg(i)), 0);
    transport::toggleRun(at(3).entry());

    const QString newFile = sequenceFile(QStringLiteral("New.QSQ"));
    // 0 leaves the choice to the manager, which finds none free and adds index 9. The number comes
    // back both as the result and in doc.
    int32_t doc = 0;
    EXPECT_EQ(m.loadSequenceInDoc(doc, newFile, true, false, 0), 9);
    EXPECT_EQ(doc, 9);
    EXPECT_EQ(m.DocumentCount, 9);
    EXPECT_EQ(at(9).theSequenceFilename, newFile);
}

TEST_F(PlaybackRegistryTest, AHiddenBusyPlaybackLeadsToOneRetryOnANewShownPlayback)
{
    auto &m = manager();
    m.clkAddPlaybackControl(1, false, false, false);
    at(1).loadSeqenceIntoMemory(sequenceFile(QStringLiteral("Busy.QSQ")), 0); // hidden and busy

    const QString newFile = sequenceFile(QStringLiteral("New.QSQ"));
    int32_t doc = 0;
    EXPECT_EQ(m.loadSequenceInDoc(doc, newFile, true, false, 0), 2);
    EXPECT_EQ(doc, 2);
    ASSERT_EQ(m.DocumentCount, 2);
    EXPECT_TRUE(at(2).Visible());
    EXPECT_EQ(at(2).theSequenceFilename, newFile);
    // The retry succeeded, so the operator is not asked or told anything.
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PlaybackRegistryTest, TheRetryGivesUpOnceWithAMessage)
{
    auto &m = manager();
    // Index 1 is playback 2, hidden and busy: "any playback" reserves it and makes none.
    // Index 2 is playback 3, the number a retry would create, busy as well.
    m.clkAddPlaybackControl(2, false, false, false);
    m.clkAddPlaybackControl(3, false, false, false);
    at(1).loadSeqenceIntoMemory(sequenceFile(QStringLiteral("A.QSQ")), 0);
    at(2).loadSeqenceIntoMemory(sequenceFile(QStringLiteral("B.QSQ")), 0);
    // The answer to the message is queued before the load that brings it up.
    dialogs().ok();

    int32_t doc = 0;
    // A result of 0 together with an untouched doc reports that nothing was loaded; the registry
    // keeps its two playbacks.
    EXPECT_EQ(m.loadSequenceInDoc(doc, QStringLiteral("C:\\Seq\\New.QSQ"), true, false, 0), 0);
    EXPECT_EQ(doc, 0);
    EXPECT_EQ(m.DocumentCount, 2);
    // Comparing the whole list shows that there was one message and not one for each try. It names
    // the sequence by its file name alone.
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {
            QStringLiteral("error in loadSequenceInDoc: no free playback to load New into")});
}

TEST_F(PlaybackRegistryTest, MakingAMissingPlaybackForACommandHappensOnce)
{
    auto &m = manager();
    createStartupPlaybacks();
    // Gets the playback's record, not its window: number 12 is made at index 9 and stays hidden.
    const PlaybackSet::Entry *made = m.findOrCreatePlayback(12, true, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->number, 12);
    EXPECT_EQ(m.madeWindow(9), nullptr) << "hidden: no window made";
    // The same address comes back the second time, so a command repeated on a missing playback
    // does not add another with the same number.
    EXPECT_EQ(m.findOrCreatePlayback(12, true, false), made);
    EXPECT_EQ(m.DocumentCount, 9);

    // Two answers, one for each of the calls below that is refused with a message.
    dialogs().ok().ok();
    EXPECT_EQ(m.findOrCreatePlayback(0, true, false), nullptr);
    EXPECT_EQ(m.findOrCreatePlayback(-4, true, false), nullptr);
    EXPECT_EQ(m.DocumentCount, 9);
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {QStringLiteral("Playback 0 does not exist and could not be created"),
            QStringLiteral("Playback -4 does not exist and could not be created")}));
}

// The first shown playback is reported by its number and in registry order. When none is shown, or
// none exists, the answer is 1, so a caller cannot take 1 as proof that playback 1 is there.
TEST_F(PlaybackRegistryTest, QueriesOverShownPlaybacks)
{
    auto &m = manager();
    EXPECT_EQ(m.returnFirstPlayback(), 1) << "no playback at all";
    m.clkAddPlaybackControl(30, false, false, false);
    m.clkAddPlaybackControl(31, false, false, false);
    m.clkAddPlaybackControl(32, false, false, false);
    EXPECT_EQ(m.returnFirstPlayback(), 1) << "none shown";
    EXPECT_EQ(m.returnNumberOfPlaybacksActive(), 0);
    // showPlayback() takes the number: 31 is at index 2.
    m.showPlayback(31);
    m.showPlayback(32);
    EXPECT_EQ(m.returnFirstPlayback(), 31);
    EXPECT_EQ(m.returnNumberOfPlaybacksActive(), 2);
    m.hidePlayback(31);
    EXPECT_EQ(m.returnFirstPlayback(), 32);

    at(3).setWindowTitle(QStringLiteral("Finale"));
    EXPECT_EQ(m.returnDocNumberWithCaption(QStringLiteral("Finale")), 3) << "the index, not the number";
    // Captions are compared with regard to case. Without a match the answer is 1, the same as for
    // a match at index 1.
    EXPECT_EQ(m.returnDocNumberWithCaption(QStringLiteral("finale")), 1);
}

TEST_F(PlaybackRegistryTest, LiveAndLoadedFileQueries)
{
    auto &m = manager();
    createStartupPlaybacks();
    // The playbacks are given the full path with backslashes, while the queries below use the part
    // after the Sequences folder.
    const QString inSequences = programFolder() + QStringLiteral("\\Sequences\\Show\\Chase.QSQ");
    sequenceFile(QStringLiteral("Sequences/Show/Chase.QSQ"));
    at(2).loadSeqenceIntoMemory(inSequences, 0);
    at(5).loadSeqenceIntoMemory(inSequences, 0);
    // Both 2 and 5 hold the same file but only 5 runs, so the two queries must name different
    // playbacks.
    transport::toggleRun(at(5).entry());

    int32_t n = -1;
    EXPECT_TRUE(m.returnIfFilenameIsLoaded(QStringLiteral("Show\\Chase.QSQ"), n));
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(m.returnIfFilenameIsRunning(QStringLiteral("Show\\Chase.QSQ"), n));
    EXPECT_EQ(n, 5) << "only the playback that runs";
    n = -1;
    // The lower-case name does not match, and a failed query leaves n as it was.
    EXPECT_FALSE(m.returnIfFilenameIsLoaded(QStringLiteral("Show\\chase.QSQ"), n));
    EXPECT_EQ(n, -1);

    int32_t number = 0;
    EXPECT_EQ(m.getCurrentSequence(2, number), inSequences);
    EXPECT_EQ(number, 2);
    bool realFade = true;
    // The fade-out marks playback 2 to be cleared at its end. From then on it reports no sequence,
    // though the fade is still under way.
    transport::fadeOut(at(2).entry(), realFade, 0);
    ASSERT_TRUE(at(2).engine().stopAndClearAfterFadeOut());
    EXPECT_TRUE(m.getCurrentSequence(2, number).isEmpty()) << "fading out to clear counts as free";
    EXPECT_TRUE(m.returnFadeOutStatus(2));

    // Playback 6 exists, so it is shown and marked live rather than made. Playback 4 is altered
    // and has a name but stays hidden.
    m.clkAddPlaybackControl(6, false, true, true);
    at(4).alteredPlayback = true;
    at(4).livePlaybackName = QStringLiteral("Chase");
    // Three answers: "No" for a playback that is not live, the live name for one that is, and an
    // empty text for a number that does not exist.
    EXPECT_EQ(m.getPlaybackAlias(1), QStringLiteral("No"));
    EXPECT_EQ(m.getPlaybackAlias(6), QStringLiteral("Use Presets to Create"));
    EXPECT_EQ(m.getPlaybackAlias(40), QString());
    // The stale entry shows that the call empties the list before it fills it.
    std::vector<clsLivePlayback> live {{99, QStringLiteral("stale")}};
    m.returnLivePlaybacks(live);
    ASSERT_EQ(live.size(), 1u) << "playback 4 is altered but hidden";
    EXPECT_EQ(live[0].myPlaybackNumber, 6);
    EXPECT_EQ(live[0].myPlaybackName, QStringLiteral("Use Presets to Create"));
}

TEST_F(PlaybackRegistryTest, UnloadingEveryPlaybackStartsTheRegistryAgain)
{
    auto &m = manager();
    createStartupPlaybacks();
    // The guarded pointer turns null when the window is destroyed, which a plain pointer could not
    // show.
    QPointer<frmPlayBackControl> old = &at(3);
    m.reDimAllPlaybackControls();
    EXPECT_EQ(m.DocumentCount, 0);
    EXPECT_EQ(m.playbackWithNumber(3), nullptr);
    m.HiResTimer1_Timer(); // a tick with no playback
    // The windows are deleted by a posted event, and no event loop runs here to deliver it, so it
    // is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    // Counting starts again at index 1. The size is 2 because slot 0 is kept unused, and number 5
    // shows that number and index are independent again.
    m.clkAddPlaybackControl(5, false, false, false);
    EXPECT_EQ(m.DocumentCount, 1);
    EXPECT_EQ(m.playbackWindows.size(), 2u);
    EXPECT_EQ(at(1).Tag, QStringLiteral("1"));
    EXPECT_EQ(m.playbackWithNumber(5), &at(1));
}

// A playback's record and its window have separate lives. The record can be loaded, started and
// paused without a window; a tick that finds it running, or a call to show it, makes the window,
// which must then agree with the record.
TEST_F(PlaybackRegistryTest, APlaybackTheDeskMakesHasNoWindowUntilItIsShownOrRuns)
{
    auto &m = manager();
    createStartupPlaybacks();
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(m.madeWindow(i), nullptr) << "start-up playback " << i;
    EXPECT_EQ(m.returnNumberOfPlaybacksActive(), 0) << "a playback without a window is hidden";

    // A real one-step sequence is written here, since the playback has to run; the empty files of
    // the other cases hold no step.
    const QString lookFile = programPath(QStringLiteral("Sequences/Look.QSQ"));
    ASSERT_TRUE(writeSequenceFile(lookFile, test::oneStepLook(1, 200)));

    // Every playback shown and busy: a desk button's load makes a new one, which plays.
    showAll();
    // The file name is put straight into the record, which is enough to make the playback busy
    // without a load.
    for (int i = 1; i <= 8; ++i)
        m.playbackAt(i)->sequenceFile = sequenceFile(QStringLiteral("Busy%1.QSQ").arg(i));
    int32_t doc = 0;
    // The third argument decides the start: false here, and the playback runs after the load; true
    // for playback 10 below, which is loaded without starting.
    EXPECT_EQ(m.loadSequenceInDoc(doc, lookFile, false, true, 100), 9);
    EXPECT_EQ(m.madeWindow(9), nullptr) << "loaded and started, not shown yet";
    EXPECT_TRUE(m.getChaserFlag(9));

    // The next tick shows the running playback: its window is made then.
    m.HiResTimer1_Timer();
    ASSERT_NE(m.madeWindow(9), nullptr);
    EXPECT_TRUE(m.madeWindow(9)->Visible());

    // A load that does not start it, then Pause twice: playback 10 is held, not running,
    // and no tick shows it.
    doc = 0;
    EXPECT_EQ(m.loadSequenceInDoc(doc, lookFile, true, true, 100), 10);
    transport::pause(*m.playbackAt(10));
    transport::pause(*m.playbackAt(10));
    // Makes sure that playback 10 is there before its missing window is taken as a result.
    ASSERT_EQ(m.DocumentCount, 10);
    m.HiResTimer1_Timer();
    EXPECT_EQ(m.madeWindow(10), nullptr) << "held, never shown";

    // Shown at last, playback 10's window shows what its playback holds.
    m.showPlayback(10);
    for (const int i : {9, 10}) {
        SCOPED_TRACE(i);
        const PlaybackSet::Entry &p = *m.playbackAt(i);
        const frmPlayBackControl *w = m.madeWindow(i);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->Visible());
        EXPECT_EQ(w->myPlaybackNumber, p.number);
        EXPECT_EQ(w->Caption(), p.caption);
        EXPECT_TRUE(p.caption.contains(QStringLiteral("Look"))) << "the load named it";
        // Step 0 is shown as a bare 0, any other step with the count after it, such as 1:1 for the
        // single step of this look.
        const QString steps = p.cuelist.currentStep() == 0
            ? QStringLiteral("0")
            : QStringLiteral("%1:%2").arg(p.cuelist.currentStep()).arg(p.cuelist.stepCount());
        EXPECT_EQ(w->transport->lblStepNumber->text(), steps);
        EXPECT_EQ(backColor(w->transport->cmdBlackOut), rgbNumber(0, 0, 0)) << "lit by the load's blackout";
        EXPECT_EQ(
            backColor(w->transport->cmdPause), i == 10 ? rgbNumber(255, 0, 0) : rgbNumber(128, 128, 128));
    }
    EXPECT_EQ(m.returnNumberOfPlaybacksActive(), 10);

    // Playbacks without a window leave with the rest.
    m.reDimAllPlaybackControls();
    EXPECT_EQ(m.DocumentCount, 0);
    EXPECT_EQ(playbackSet().size(), 0u);
}

// A show load refreshes every playback's shortcut buttons while most playbacks have no
// window: the refresh is kept for the window, which loads the buttons as it is made, so the
// operator who shows a playback after the load sees the buttons of that playback's own
// sequences, read from the show as it is then. A playback the refresh passed over shows none.
TEST_F(PlaybackRegistryTest, ShortcutButtonsRefreshedBeforeAWindowExistsComeWithTheWindow)
{
    auto &m = manager();
    createStartupPlaybacks();
    // The show's name without its ending is the folder below Sequences in which its sequences are
    // written here.
    desk().showFileName = QStringLiteral("Gig.QCF");
    // Writes a sequence whose home is the given playback; that number decides which window gets
    // its button.
    const auto writeHomedOn = [this](const QString &name, int home) {
        SequenceFile f = test::oneStepLook(1, 200);
        f.homePlayback = QString::number(home);
        test::writeFile(programPath(QStringLiteral("Sequences/Gig/") + name), encodeSequence(f));
    };
    writeHomedOn(QStringLiteral("Intro.QSQ"), 2);
    writeHomedOn(QStringLiteral("Verse.QSQ"), 3);
    writeHomedOn(QStringLiteral("Chorus.QSQ"), 2);
    // Slot 0 holds no button, so the walk starts at 1. The captions are joined into one text,
    // which checks number, order and names at once; no buttons give an empty text.
    const auto buttons = [](const frmPlayBackControl &w) {
        QStringList captions;
        for (size_t i = 1; i < w.shortcutButtons.size(); ++i)
            captions << w.shortcutButtons[i]->text();
        return captions.join(u',').toStdString();
    };

    // The show load's refresh of all playbacks makes no window.
    m.refreshShortcuts(1, true);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(m.madeWindow(i), nullptr) << "the refresh made playback " << i << "'s window";
    // A sequence saved after the load and before the playback is shown is among its buttons.
    writeHomedOn(QStringLiteral("Bridge.QSQ"), 2);

    m.showPlayback(2);
    ASSERT_NE(m.madeWindow(2), nullptr);
    // Bridge was written last yet comes first: the buttons are in order of name, and they are read
    // when the window is made, not when the refresh was asked for.
    EXPECT_EQ(buttons(*m.madeWindow(2)), "Bridge,Chorus,Intro");
    m.showPlayback(3);
    ASSERT_NE(m.madeWindow(3), nullptr);
    EXPECT_EQ(buttons(*m.madeWindow(3)), "Verse");

    // Two playbacks made after the load, and a refresh of playback 9 alone: playback 10,
    // passed over, gets a window without buttons though one of its sequences is in the show;
    // playback 9 comes with its own.
    m.clkAddPlaybackControl(9, false, false, false);
    m.clkAddPlaybackControl(10, false, false, false);
    writeHomedOn(QStringLiteral("Outro.QSQ"), 9);
    writeHomedOn(QStringLiteral("Encore.QSQ"), 10);
    m.refreshShortcuts(9, false);
    // Playback 10 is shown before 9, so a kept refresh handed to whichever window is made first
    // would show up here.
    m.showPlayback(10);
    m.showPlayback(9);
    ASSERT_NE(m.madeWindow(9), nullptr);
    ASSERT_NE(m.madeWindow(10), nullptr);
    EXPECT_EQ(buttons(*m.madeWindow(9)), "Outro");
    EXPECT_EQ(buttons(*m.madeWindow(10)), "");

    // A window there already is refreshed at once.
    writeHomedOn(QStringLiteral("Coda.QSQ"), 3);
    m.refreshShortcuts(3, false);
    // The new button is there without another call to show the window, as it was already made.
    EXPECT_EQ(buttons(*m.madeWindow(3)), "Coda,Verse");
}

// The panel takes its numbers from the current playback's record. If it asked for the window
// instead, one would be made on the way, which the checks of madeWindow() would catch.
TEST_F(PlaybackRegistryTest, TheCurrentPlaybackShowsOnThePanelWithoutAWindowBeingMade)
{
    auto &m = manager();
    createStartupPlaybacks();
    SequenceFile look = test::oneStepLook(1, 200);
    // The single step is doubled, so that a step 2 exists and the label can read 2:2.
    look.steps.push_back(look.steps.front());
    const QString lookFile = programPath(QStringLiteral("Sequences/TwoLooks.QSQ"));
    ASSERT_TRUE(writeSequenceFile(lookFile, look));
    int32_t doc = 0;
    const int32_t n = m.loadSequenceInDoc(doc, lookFile, true, true, 100);
    ASSERT_GE(n, 1);
    ASSERT_EQ(m.madeWindow(n), nullptr) << "held, never shown";
    // Set by hand so that the panel surely follows the playback just loaded, which is still
    // without a window.
    desk().currentPlayback = n;

    // The panel's step, the step's times and its scene follow the playback, which stays
    // without a window.
    PlaybackSet::Entry &p = *m.playbackAt(n);
    // The step's own times, as an edit of the cuelist leaves them.
    p.cuelist.setFadeUpTime(2, 3.5F);
    p.cuelist.setFadeDownTime(2, 1.5F);
    // The step is changed through the transport, which passes step and times on to the panel. The
    // up and down times differ, so swapped boxes would be noticed.
    transport::setCurrentStep(p, 2);
    Main &panel = Main::instance();
    EXPECT_EQ(panel.stepNumber->text(), QStringLiteral("2:2"));
    EXPECT_EQ(panel.txtfadeTime[0]->text(), QStringLiteral("3.5"));
    EXPECT_EQ(panel.txtfadeTime[1]->text(), QStringLiteral("1.5"));
    EXPECT_EQ(m.madeWindow(n), nullptr) << "the panel showed the playback through a window";

    // Another playback's step leaves the panel to the current one.
    PlaybackSet::Entry &other = *m.playbackAt(n == 1 ? 2 : 1);
    // Moving another playback to step 0 would put a 0 on the panel if the current playback were
    // not checked.
    transport::setCurrentStep(other, 0);
    EXPECT_EQ(panel.stepNumber->text(), QStringLiteral("2:2"));

    // Once shown, its window's own step label agrees with the panel.
    m.showPlayback(n);
    ASSERT_NE(m.madeWindow(n), nullptr);
    transport::setCurrentStep(p, 1);
    EXPECT_EQ(panel.stepNumber->text(), QStringLiteral("1:2"));
    EXPECT_EQ(m.madeWindow(n)->transport->lblStepNumber->text(), QStringLiteral("1:2"));
}

TEST_F(PlaybackRegistryTest, ANewPlaybackIsSetUpAsItsRecordHasIt)
{
    // A stage with a look and a grand master down: the new playback's first scene and its
    // masters take what the desk holds as it is made.
    test::putNewPlaybackStageUp();
    // The grand master is lowered before the playback is made; afterwards would be too late for
    // the new record to take it over.
    frmPageSubmasters::instance().sldrGrandMaster->setValueTo(80);

    manager().clkAddPlaybackControl(12, false, false, false);
    // Index 1 holds playback 12. Fetching it makes the window whose fields are added to those of
    // the record.
    const frmPlayBackControl &w = at(1);
    QStringList state = test::describeEntry(w.entry());
    state << QStringLiteral("window.myPlaybackNumber=%1").arg(w.myPlaybackNumber)
          << QStringLiteral("window.isMainPlayback=%1").arg(w.isMainPlayback)
          << QStringLiteral("window.deskSlot=%1").arg(w.deskSlot) << QStringLiteral("window.Tag=") + w.Tag
          << QStringLiteral("window.originalHeading=") + w.originalHeading
          << QStringLiteral("window.visible=%1").arg(w.Visible());
    // The order of the lines is part of what is compared, so a field added above or moved changes
    // the expected text too.
    EXPECT_TRUE(test::matchesGolden(QStringLiteral("engine/new-playback.state"),
        (state.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()));
}

TEST_F(PlaybackRegistryTest, TheDeskResetDropsEveryPlayback)
{
    createStartupPlaybacks();
    // Only playback 2 gets a window here; the other seven exist as records alone and must go with
    // the reset as well.
    QPointer<frmPlayBackControl> w = &at(2);
    resetDesk();
    // Checked without sending deferred deletes first, so the window must be gone by the time
    // resetDesk() returns.
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(manager().DocumentCount, 0);
    EXPECT_EQ(playbackSet().size(), 0u) << "the playbacks that never had a window went too";
}

// The chores run once in 26 ticks. With one tick counted, 24 more bring the count to 25, and the
// next one runs the chores and sets it to 0.
TEST_F(PlaybackRegistryTest, TheTickShowsARunningHiddenPlaybackAndCountsChores)
{
    auto &m = manager();
    createStartupPlaybacks();
    transport::toggleRun(at(4).entry());
    m.HiResTimer1_Timer();
    EXPECT_TRUE(at(4).Visible());
    EXPECT_FALSE(at(3).Visible()) << "a stopped playback stays hidden";

    // The first tick counted one; the chores run on the 26th and the count starts again.
    // The top bar's clock is one of them: it reads the time only then.
    const QLabel &time = *frmTop::instance().lblDateTime;
    for (int i = 2; i <= 25; ++i)
        m.HiResTimer1_Timer();
    EXPECT_EQ(m.choreTickCount(), 25);
    EXPECT_TRUE(time.text().isEmpty());
    m.HiResTimer1_Timer();
    EXPECT_EQ(m.choreTickCount(), 0);
    EXPECT_TRUE(time.text().isEmpty()) << "the tick only compares the minute; the text comes after it";
    // The text is written by the display refresh and not by the tick, so both are needed, in this
    // order, before the label can be read.
    displayRefresh().refresh();
    EXPECT_EQ(time.text(), QStringLiteral("08:00 PM"));

    clock().set(QDateTime(QDate(2026, 1, 5), QTime(20, 7, 0)));
    // After these 25 ticks the count is 25 again and the chores have not run, so the label keeps
    // 08:00 although the clock already stands at 20:07.
    for (int i = 1; i <= 25; ++i)
        m.HiResTimer1_Timer();
    displayRefresh().refresh();
    EXPECT_EQ(time.text(), QStringLiteral("08:00 PM"));
    m.HiResTimer1_Timer();
    displayRefresh().refresh();
    EXPECT_EQ(time.text(), QStringLiteral("08:07 PM"));
}

TEST_F(PlaybackRegistryTest, TheOutputClockIsPrecise)
{
    // Qt's default timer type may stray by about 5 % of its interval, which an output tick would
    // pass on to its fades.
    EXPECT_EQ(manager().HiResTimer1.timerType(), Qt::PreciseTimer);
}

TEST_F(PlaybackRegistryTest, TheMainWindowsTimerIsTheOutputClocks)
{
    // The start-up and the settings window set the interval on HiResTimer1; it must reach
    // the timer that ticks.
    manager().HiResTimer1.setInterval(37);
    // The addresses are compared, since a copy with the same interval would pass the next check
    // but would not be the timer that ticks.
    EXPECT_EQ(&manager().HiResTimer1, &outputClock().timer());
    EXPECT_EQ(outputClock().timer().interval(), 37);
    manager().HiResTimer1.start();
    EXPECT_TRUE(outputClock().timer().isActive());
    // Stopped again so that no tick fires into whatever runs next.
    manager().HiResTimer1.stop();
}

TEST_F(PlaybackRegistryTest, EveryTickLetsTheDeskFinishTheRefreshItPutOff)
{
    auto &m = manager();
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    // Two fades ending within 800 ms: the second refresh of the page waits.
    buttonDesk.doneWithFade(false);
    buttonDesk.doneWithFade(false);
    ASSERT_TRUE(buttonDesk.refreshPending());
    // Taken after both fades have ended, so the refresh done for the first is already in the count
    // and the tick has exactly one to add.
    const int32_t refreshes = buttonDesk.pageRefreshCount();
    m.HiResTimer1_Timer();
    EXPECT_FALSE(buttonDesk.refreshPending());
    EXPECT_EQ(buttonDesk.pageRefreshCount(), refreshes + 1);
    m.HiResTimer1_Timer();
    EXPECT_EQ(buttonDesk.pageRefreshCount(), refreshes + 1) << "once only";
}

} // namespace
} // namespace quill

namespace quill {
namespace {

// Shares nothing with the registry fixture, so the case sizes the tables itself before it makes
// playbacks.
class SubmasterColumnsTest : public test::DeskFixture { };

TEST_F(SubmasterColumnsTest, EveryCreationTellsThePanelAboutTheNewestPlayback)
{
    tables::redimForMoreUniverses(desk(), 512);
    auto &manager = frmPlayBackManager::instance();
    manager.clkAddPlaybackControl(3, false, false, false);
    manager.clkAddPlaybackControl(12, false, false, false);
    // Playback 3 exists, so it is shown and no column may be added for it. A panel told of this
    // call as of a creation would list three.
    manager.clkAddPlaybackControl(3, false, true, false); // reserves, creates nothing
    const auto &columns = Submaster::instance().faderColumns();
    ASSERT_EQ(columns.size(), 2u) << "one column per playback, refreshed when asked again";
    // Columns follow the order of creation and carry the playback's number rather than its index:
    // the second one reads 12, not 2.
    EXPECT_EQ(columns[0].playbackNumber, 3);
    EXPECT_EQ(columns[1].playbackNumber, 12);
    EXPECT_EQ(columns[1].numberText, QStringLiteral("12"));
}

} // namespace
} // namespace quill

// Saving from the programming panel: the save-sequence command and the preset-event
// companion written beside a sequence, with its failures; the cuelist's save and load
// carrying a sequence's own events.
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "desk/sequenceProperties.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "palettes/model/PresetEventFile.h"
#include "programming/Main.h"
#include "programming/PanelRecorder.h"
#include "show/WindowRegistry.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

namespace quill::test {
namespace {

// Checks how preset events are written to and read from UQF files, and how such a file accompanies
// a QSQ sequence. Some tests put events into the panel's shared list, save them with
// saveAsFixtureData and parse the result with readBack; others go through the manager's save and
// the playback's load, which use the playback's own list. The playback and its steps must exist
// before a panel save, because the stored step numbers are limited by its step count. Answers to
// dialogs are queued before the call that shows them, and the recorded messages are read
// afterwards.
class MainSequenceSavingTest : public PlaybackFixture {
protected:
    // Builds a Color event for fixtures 1 and 2. The result is shared and can still be changed, as
    // the test with the overlong fixture list does.
    static std::shared_ptr<clsEvent> event(const QString &name, int32_t step)
    {
        auto e = std::make_shared<clsEvent>();
        e->eventType = QStringLiteral("Color");
        e->eventFixtureNumbers = QStringLiteral("1,2,");
        e->eventName = name;
        e->eventStepNumber = step;
        return e;
    }
    // Gives the panel a new list object. A playback's own events are held apart from it and are
    // not touched.
    static void panelEvents(std::initializer_list<std::shared_ptr<clsEvent>> events)
    {
        Main::instance().eventCollection = std::make_shared<EventCollection>(events);
    }
    // A file that cannot be parsed is recorded as a failure with the reader's error text, but the
    // test goes on with an empty collection. Callers therefore assert the size before they index
    // into the result.
    static EventCollection readBack(const QString &path)
    {
        QString error;
        std::optional<EventCollection> events = presetevents::readFile(path, &error);
        EXPECT_TRUE(events) << error.toStdString();
        return events ? *events : EventCollection {};
    }
    // The name may include a subfolder, and the helper serves for the QSQ files as well as for the
    // events.
    QString companion(const QString &name) const { return programPath(QStringLiteral("Sequences/") + name); }
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // mkpath also creates missing parents, so this one call provides both Sequences and Gig.
        QDir().mkpath(programPath(QStringLiteral("Sequences/Gig")));
    }
};

// A step beyond the end is stored as the last step: with eight steps, 3 and 8 stay, 12 becomes 8
// and 0 stays 0. With no steps, or no playback of that number, the limit is 0 and the four events
// are stored on step 0.
TEST_F(MainSequenceSavingTest, TheEventsAreStoredOnTheStepsOfTheCurrentPlayback)
{
    struct Case {
        const char *what;
        int32_t playbackSteps; // -1: no playback of that number
        std::vector<int32_t> stored;
    };
    const Case cases[] = {
        {"eight steps", 8, {3, 8, 8, 0}},
        {"no steps", 0, {0, 0, 0, 0}},
        {"no playback of that number", -1, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The desk is cleared for each case, because the last one depends on there being no
        // playback 1 left from the case before.
        resetDesk();
        useChannels(512);
        if (c.playbackSteps >= 0)
            makePlayback(1, c.playbackSteps);
        desk().currentPlayback = 1;
        dialogs().clearRecord();
        panelEvents({event("A", 3), event("B", 8), event("C", 12), event("D", 0)});
        const QString path = companion(QStringLiteral("Intro.UQF"));
        Main::instance().saveAsFixtureData(path);
        const EventCollection back = readBack(path);
        // The loop below indexes both lists by the same counter, so a wrong size has to end the
        // test here.
        ASSERT_EQ(back.size(), c.stored.size());
        for (size_t i = 0; i < back.size(); ++i)
            EXPECT_EQ(back[i]->eventStepNumber, c.stored[i]) << i;
        // Records have a fixed size, so the file length depends on the number of events and not on
        // their contents.
        EXPECT_EQ(readFile(path).size(), 4 * presetevents::kRecordSize);
        EXPECT_TRUE(dialogs().messages().empty());
    }
}

// Saving must neither empty the panel's list nor replace it, or a second save would write a
// different file.
TEST_F(MainSequenceSavingTest, TheEventsStayWithThePanelSoASecondSaveWritesThemAgain)
{
    makePlayback(1, 4);
    panelEvents({event("A", 1), event("B", 2)});
    const auto list = Main::instance().eventCollection;
    const QString first = companion(QStringLiteral("One.UQF"));
    const QString second = companion(QStringLiteral("Two.UQF"));
    Main::instance().saveAsFixtureData(first);
    // This compares pointers, so it asks for the same list object and not just equal contents.
    EXPECT_EQ(Main::instance().eventCollection, list);
    EXPECT_EQ(list->size(), 2u);
    Main::instance().saveAsFixtureData(second);
    EXPECT_EQ(readFile(second), readFile(first));
    EXPECT_EQ(readFile(second).size(), 2 * presetevents::kRecordSize);
}

TEST_F(MainSequenceSavingTest, AnEmptyListReplacesTheOldFileByAnEmptyOne)
{
    makePlayback(1, 4);
    const QString path = companion(QStringLiteral("Intro.UQF"));
    // One record's worth of filler makes a skipped write visible: the file must shrink to 0 bytes
    // and still exist.
    writeFile(path, QByteArray(presetevents::kRecordSize, 'x'));
    panelEvents({});
    Main::instance().saveAsFixtureData(path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(readFile(path).size(), 0);
}

TEST_F(MainSequenceSavingTest, AFailedWriteKeepsTheOldFileAndIsReported)
{
    makePlayback(1, 4);
    // A name of 255 bytes leaves no room for the temporary file the save goes through.
    const QString path = companion(QString(251, u'u') + QStringLiteral(".UQF"));
    // The name is 251 + 4 = 255 bytes long, which still fits for this direct write, so there is an
    // old file that the failing save could damage.
    writeFile(path, QByteArray("old events"));
    panelEvents({event("A", 1)});
    // The answer has to be waiting before the save, because the error message appears during the
    // call.
    dialogs().ok();
    Main::instance().saveAsFixtureData(path);
    EXPECT_EQ(readFile(path), QByteArray("old events"));
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("Error Saving File ")));
    // The message must say more than its fixed beginning.
    EXPECT_GT(dialogs().messages()[0].size(), QStringLiteral("Error Saving File ").size());

    // No file name at all is a failure too, and told as one.
    dialogs().clearRecord();
    dialogs().ok();
    Main::instance().saveAsFixtureData(QString());
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("Error Saving File ")));
}

TEST_F(MainSequenceSavingTest, AFixtureListTooLongForItsRecordIsStoredWholeNumbersOnlyAndTold)
{
    makePlayback(1, 4);
    QString fixtures;
    // 300 numbers of three digits, each with a comma, make 1200 characters, more than the record's
    // field can hold.
    for (int i = 100; i < 400; ++i)
        fixtures += QString::number(i) + QLatin1Char(',');
    auto wide = event("Wide", 1);
    wide->eventFixtureNumbers = fixtures;
    panelEvents({wide});
    dialogs().ok();
    const QString path = companion(QStringLiteral("Wide.UQF"));
    Main::instance().saveAsFixtureData(path);
    const EventCollection back = readBack(path);
    ASSERT_EQ(back.size(), 1u);
    const QString stored = back[0]->eventFixtureNumbers;
    EXPECT_TRUE(fixtures.startsWith(stored));
    // Ending on a comma shows that the cut falls between two numbers. A number cut in half would
    // name another fixture.
    EXPECT_TRUE(stored.endsWith(QLatin1Char(',')));
    EXPECT_EQ(stored.size(), 1020) << "the blank before the list and 255 numbers of three digits and a "
                                      "comma: the 256th no longer fits whole";
    ASSERT_EQ(dialogs().messages().size(), 1u);
    // The message names the event, so the user can tell whose list was shortened.
    EXPECT_TRUE(dialogs().messages()[0].contains(QStringLiteral("\"Wide\"")));
}

// Saving a playback without steps first records the live look as step 1, so channel 4 is stored
// with 150. A playback that has 3 steps keeps 3; the save adds none.
TEST_F(MainSequenceSavingTest, SaveSequenceRecordsAFirstSceneIntoAnEmptyPlaybackAndOpensTheSaveDialog)
{
    struct Case {
        const char *what;
        int32_t steps;
        int32_t stepsAfter;
    };
    const Case cases[] = {{"an empty playback", 0, 1}, {"a playback with steps", 3, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetDesk();
        useChannels(512);
        frmPlayBackControl &p = makePlayback(1, c.steps);
        own(p, 4, 4);
        desk().dmxLevels[4] = 150;
        desk().currentPlayback = 1;
        QCheckBox *box = Main::instance().chkUseFadetime;
        // The box is ticked beforehand, so that its being cleared by the command can be seen.
        box->setChecked(true);
        dialogs().clearRecord();

        Main::instance().cmdSaveChanges->click();
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(p.cuelist().stepCount(), c.stepsAfter);
        if (c.steps == 0) {
            EXPECT_EQ(p.cuelist().level(4, 1), 150);
        }
        // The save dialog names the button; nothing is asked before it.
        EXPECT_TRUE(dialogs().shown().empty());
        // Asking isLoaded before instance() is used makes sure that it was the command that opened
        // the dialog.
        ASSERT_TRUE(sequenceProperties::isLoaded());
        EXPECT_TRUE(sequenceProperties::instance().isVisible());
        EXPECT_EQ(sequenceProperties::instance().playback, 1);
    }
}

TEST_F(MainSequenceSavingTest, OnOneMonitorTheSaveLeavesTheDeskInItsMode)
{
    // Dual view needs a second monitor, which the offscreen platform never has: the save
    // then switches nothing, whatever quillmora.ini says.
    ASSERT_TRUE(IniFile::writeString(
        iniPath(), QStringLiteral("DualView"), QStringLiteral("Enabled"), QStringLiteral("True")));
    makePlayback(1, 1);
    desk().currentPlayback = 1;
    frmTop::instance().programingMode = false;
    Main::instance().recorder().SaveSeq_Click();
    EXPECT_FALSE(frmTop::instance().programingMode);
}

// A cuelist's save takes the events from the playback itself, not from the list the panel happens
// to be editing.
TEST_F(MainSequenceSavingTest, ACuelistSavesItsOwnEventsBesideItsFileAndReadsThemBackOnLoad)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    own(p, 1, 2);
    playbackentry::presets(p.entry()).myEventCollection->push_back(event("Mine", 2));
    // The panel last edited another playback's list: the save still writes the cuelist's own.
    panelEvents({event("Other", 1)});
    desk().currentPlayback = 1;
    const QString sequence = companion(QStringLiteral("Gig/Intro.QSQ"));
    // Queues the file name that the save dialog will return.
    dialogs().file(sequence);
    ASSERT_TRUE(frmPlayBackManager::instance().saveTheSequence(1, true));
    // The companion has the sequence's folder and base name, with UQF in place of QSQ.
    const QString events = companion(QStringLiteral("Gig/Intro.UQF"));
    ASSERT_TRUE(QFile::exists(events));
    EventCollection back = readBack(events);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->eventName, QStringLiteral("Mine"));

    // Loaded into another playback: its events come from the file, and the panel edits them.
    frmPlayBackControl &q = makePlayback(2, 0);
    q.loadSeqenceIntoMemory(sequence, 0);
    ASSERT_EQ(playbackentry::presetEvents(q.entry())->size(), 1u);
    EXPECT_EQ(playbackentry::presetEvents(q.entry())->front()->eventName, QStringLiteral("Mine"));
    EXPECT_EQ(playbackentry::presetEvents(q.entry())->front()->eventStepNumber, 2);
    // Pointer equality again: after the load the panel shares the playback's list, so edits in the
    // panel reach it without copying.
    EXPECT_EQ(Main::instance().eventCollection, playbackentry::presetEvents(q.entry()));
    EXPECT_TRUE(dialogs().messages().empty());
}

// The steps and the events come from two files, and a failure in the second must not cost the
// first: both steps load, the event list is empty and one message is shown.
TEST_F(MainSequenceSavingTest, ADamagedCompanionIsToldAndItsSequenceStillLoads)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    own(p, 1, 2);
    desk().currentPlayback = 1;
    const QString sequence = companion(QStringLiteral("Gig/Intro.QSQ"));
    dialogs().file(sequence);
    ASSERT_TRUE(frmPlayBackManager::instance().saveTheSequence(1, true));
    // The companion is spoiled after the save, so the sequence file beside it stays intact.
    writeFile(companion(QStringLiteral("Gig/Intro.UQF")), QByteArray(50, 'x'));
    const auto before = Main::instance().eventCollection;

    frmPlayBackControl &q = makePlayback(2, 0);
    dialogs().ok();
    q.loadSeqenceIntoMemory(sequence, 0);
    EXPECT_EQ(q.cuelist().stepCount(), 2);
    EXPECT_TRUE(playbackentry::presetEvents(q.entry())->empty());
    // After a failed read the panel keeps the list it had and does not switch to the empty one.
    EXPECT_EQ(Main::instance().eventCollection, before);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("Sequence Not Recognized ")));
}

} // namespace
} // namespace quill::test

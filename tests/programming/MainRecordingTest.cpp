// The programming panel's priority check and its recordings: the live recording of hand
// changes, Record Over, Record and Add, Save Multi and the Static Snapshot.
#include "core/DeskState.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "cuelist/model/PlaybackSet.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/frmMultiWizard.h"
#include "desk/sequenceProperties.h"
#include "engine/frmPlayBackManager.h"
#include "palettes/model/clsPalettePreset.h"
#include "platform/ButtonPlus.h"
#include "programming/Main.h"
#include "programming/PanelRecorder.h"
#include "programming/model/PanelRecording.h"
#include "show/WindowRegistry.h"
#include "support/PlaybackFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace quill::test {
namespace {

// Drives the panel the way an operator would and reads the outcome from the cuelists, the shared
// desk state and the button captions. A test typically sets output levels and channel owners,
// makes a playback current, triggers a recording and then compares the stored step. Ownership
// decides what is recorded: a level counts for a playback only on channels it owns. The panel, the
// playback manager and the desk state are shared objects, so the table-driven tests reset the desk
// for each row and then put back the channels, patch or palette category that row relies on.
class MainRecordingTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the patch and the palette category are laid on top
        // of it; TearDown undoes them in the reverse order.
        PlaybackFixture::SetUp();
        patchChannels(1, 20);
        setActivePaletteCategory(QStringLiteral("Color"));
    }
    void TearDown() override
    {
        setActivePaletteCategory(QString());
        PlaybackFixture::TearDown();
    }
    // A playback made by the fixture starts hidden, which matters to Save Multi since it counts
    // shown playbacks only; this helper makes one and shows it.
    frmPlayBackControl &shown(int32_t number, int32_t steps)
    {
        frmPlayBackControl &p = makePlayback(number, steps);
        frmPlayBackManager::instance().showPlayback(number);
        return p;
    }
    // Builds a preset event whose name joins type and step, so type Color at step 2 is named
    // Color2. The fixture list is comma-terminated text.
    static std::shared_ptr<clsEvent> event(const QString &type, int32_t step, const QString &fixtures = "1,")
    {
        auto e = std::make_shared<clsEvent>();
        e->eventType = type;
        e->eventStepNumber = step;
        e->eventFixtureNumbers = fixtures;
        e->eventName = type + QString::number(step);
        return e;
    }
    static QString saveCaption() { return Main::instance().cmdSaveChanges->text(); }
};

TEST_F(MainRecordingTest, PriorityMatrixDecidesBeforeTheCurrentPlaybackMovesToTheOwner)
{
    // One row describes the desk before the check and the two results expected from it. The grant
    // and the playback that ends up current are separate answers: a refused change can still move
    // the current playback.
    struct Case {
        const char *what;
        int32_t current;
        int32_t currentPriority; // 0: no window for the current playback
        bool currentHoldsSequence;
        int32_t owner; // 0 free; 9 a playback whose window is gone
        int32_t ownerPriority;
        bool granted;
        int32_t currentAfter;
    };
    // Two rules cover the rows. A change is granted when the channel is free or the owner's
    // priority is not above the current playback's, so 5 against 5 passes and 6 against 5 fails.
    // The current playback moves to the owner only when the channel has one and the current
    // playback holds a sequence.
    const Case cases[] = {
        {"a free channel, any current playback", 1, 5, true, 0, 0, true, 1},
        {"a free channel, a current playback without a window", 7, 0, false, 0, 0, true, 7},
        {"the current playback's own channel", 1, 1, true, 1, 1, true, 1},
        {"equal priority: the latest writer wins, the owner becomes current", 1, 5, true, 2, 5, true, 2},
        {"owner higher: refused, and still the owner becomes current", 1, 5, true, 2, 6, false, 2},
        {"owner lower: granted, the owner becomes current", 1, 6, true, 2, 5, true, 2},
        {"locked against locked", 1, 10, true, 2, 10, true, 2},
        {"an empty programming playback stays current, refused", 1, 5, false, 2, 6, false, 1},
        {"an empty programming playback stays current, granted", 1, 5, false, 2, 4, true, 1},
        {"the owner's window is gone: priority 0, granted", 1, 5, true, 9, 0, true, 9},
        {"a current playback without a window against an owner", 7, 0, false, 2, 5, false, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetDesk();
        useChannels(512);
        auto &manager = frmPlayBackManager::instance();
        frmPlayBackControl &one = makePlayback(1, 2);
        frmPlayBackControl &two = makePlayback(2, 2);
        // Playback 7 has no window to set up, so its rows rely on the manager reporting 0 for it.
        if (c.current == 1) {
            one.playbackPriority = c.currentPriority;
            // A non-empty file name is what makes the playback count as holding a sequence; the
            // file itself is not created here.
            one.theSequenceFilename = c.currentHoldsSequence ? programPath("Sequences/one.QSQ") : QString();
        }
        if (c.owner == 2)
            two.playbackPriority = c.ownerPriority;
        DeskState &d = desk();
        d.currentPlayback = c.current;
        d.channelOwnerPlayback[5] = static_cast<int16_t>(c.owner);
        // Confirms that the desk really matches the row before the check runs, including priority
        // 0 for a free channel and for a playback without a window. Otherwise a wrong setup could
        // pass as a correct decision.
        ASSERT_EQ(manager.reportPlayBackPriority(c.current), c.currentPriority);
        ASSERT_EQ(manager.reportPlayBackPriority(c.owner), c.ownerPriority);

        int32_t channel = 5;
        EXPECT_EQ(Main::instance().checkPriorities(channel), c.granted);
        EXPECT_EQ(d.currentPlayback, c.currentAfter);
        EXPECT_EQ(d.channelOwnerPlayback[5], c.owner) << "the check itself takes no channel";

        // The rule the panel applies, on its own.
        const auto decision = panelrecording::checkPriority(
            c.owner, c.ownerPriority, c.current, c.currentPriority, c.currentHoldsSequence);
        // The same inputs go straight to the rule, which has to agree with the panel on both
        // answers.
        EXPECT_EQ(decision.granted, c.granted);
        EXPECT_EQ(decision.currentPlayback, c.currentAfter);
    }
}

TEST_F(MainRecordingTest, AHandChangeOnAnotherPlaybacksChannelIsRecordedIntoThatPlaybacksScene)
{
    frmPlayBackControl &one = makePlayback(1, 2);
    frmPlayBackControl &two = makePlayback(2, 1);
    // Without a file name playback 1 would count as an empty programming playback and stay
    // current, and the change would then be recorded into it instead of playback 2.
    one.theSequenceFilename = programPath("Sequences/one.QSQ");
    two.cuelist().setCurrentStep(1);
    own(two, 8, 8);
    DeskState &d = desk();
    d.currentPlayback = 1;
    // A hand change to channel 8 as the channel fader makes it: check, then write with the
    // current playback as owner.
    int32_t channel = 8;
    // The check has to precede the write, because it moves the current playback from 1 to 2.
    ASSERT_TRUE(Main::instance().checkPriorities(channel));
    d.dmxLevels[8] = 77;
    // The owner is read after the check; a number remembered from before it would hand channel 8
    // to playback 1.
    d.channelOwnerPlayback[8] = static_cast<int16_t>(d.currentPlayback);
    Main::instance().autoRecord();
    EXPECT_EQ(d.channelOwnerPlayback[8], 2);
    EXPECT_EQ(two.cuelist().level(8, 1), 77);
    EXPECT_EQ(one.cuelist().level(8, 1), 0);
}

TEST_F(MainRecordingTest, LiveRecordingFoldsTheOutputIntoTheCurrentSceneUnlessAChaseRuns)
{
    struct Case {
        const char *what;
        int32_t steps;
        bool running;
        bool records;
    };
    // Recording is skipped only when both conditions meet: the playback runs and has more than one
    // step. A running single step is a still look, so it is recorded like a stopped cuelist.
    const Case cases[] = {
        {"a stopped cuelist of three steps", 3, false, true},
        {"a running one-step look", 1, true, true},
        {"a running chase of two steps", 2, true, false},
        {"a running chase of five steps", 5, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetDesk();
        useChannels(512);
        patchChannels(1, 20, QStringLiteral("gobo"), false, false);
        frmPlayBackControl &p = makePlayback(1, c.steps);
        p.cuelist().setCurrentStep(1);
        p.engine().run(c.running);
        // Channels 3 and 4 get an owner while channel 6 carries output without one, so its 99 must
        // stay out of the scene even when recording happens.
        own(p, 3, 4);
        DeskState &d = desk();
        d.currentPlayback = 1;
        d.dmxLevels[3] = 120;
        d.dmxLevels[4] = 33;
        d.dmxLevels[6] = 99; // nobody's channel
        // The flag and the caption start at the values a skipped recording should leave, so a
        // change in either can only come from the call below.
        d.sequenceCreated = false;
        Main::instance().cmdSaveChanges->setText(QStringLiteral("Save Sequence As Button"));
        // Typed as text, the fade time has to arrive in the step as the number 2.5, and has to
        // stay 0 when the recording is skipped.
        Main::instance().txtfadeTime[0]->setText(QStringLiteral("2.5"));

        Main::instance().autoRecord();
        EXPECT_EQ(d.sequenceCreated, c.records);
        EXPECT_EQ(p.cuelist().level(3, 1), c.records ? 120 : 0);
        EXPECT_EQ(p.cuelist().level(4, 1), c.records ? 33 : 0);
        EXPECT_EQ(p.cuelist().level(6, 1), 0);
        EXPECT_FLOAT_EQ(p.cuelist().storedFadeUpTime(1), c.records ? 2.5f : 0.0f) << "the panel's fade times";
        EXPECT_EQ(saveCaption(),
            c.records ? QStringLiteral("Save Changes as Button") : QStringLiteral("Save Sequence As Button"));
    }
}

TEST_F(MainRecordingTest, LiveRecordingReplacesTheActiveCategorysEventsOfItsStep)
{
    struct Case {
        const char *what;
        int32_t currentStep;
        bool recordPlusLast;
        int32_t clearedStep;
    };
    // Record-plus-last matters only at the end of the cuelist: at step 3 of 3 the events of step 4
    // are replaced, while at step 2 of 3 those of step 2 are, just as without it.
    const Case cases[] = {
        {"inside the cuelist", 2, false, 2},
        {"at the last step", 3, false, 3},
        {"at the last step with record-plus-last", 3, true, 4},
        {"record-plus-last before the last step", 2, true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetDesk();
        useChannels(512);
        setActivePaletteCategory(QStringLiteral("Color"));
        frmPlayBackControl &p = makePlayback(1, 3);
        p.cuelist().setCurrentStep(c.currentStep);
        p.recordPlusLast = c.recordPlusLast;
        desk().currentPlayback = 1;
        auto events = std::make_shared<EventCollection>();
        // Steps 1 to 4 each get one event of the active category and one of another, eight in all.
        // Step 4 is past the cuelist's end and serves the record-plus-last row.
        for (int32_t s = 1; s <= 4; ++s) {
            events->push_back(event(QStringLiteral("Color"), s));
            events->push_back(event(QStringLiteral(" Gobo "), s));
        }
        // The panel shares this collection with the test, so removals show up through the local
        // pointer.
        Main::instance().eventCollection = events;

        Main::instance().autoRecord();
        // Eight events less the one replaced leaves seven; the loop after it proves that the
        // missing one is the active category's event of the expected step.
        ASSERT_EQ(events->size(), 7u);
        for (const auto &e : *events)
            EXPECT_FALSE(e->eventType == QStringLiteral("Color") && e->eventStepNumber == c.clearedStep);
        EXPECT_EQ(panelrecording::stepOfReplacedEvents(c.currentStep, 3, c.recordPlusLast), c.clearedStep);
    }
}

TEST_F(MainRecordingTest, RecordOverCreatesAMissingPlaybackAndRecordsItsFirstScene)
{
    DeskState &d = desk();
    d.currentPlayback = 3;
    // The channel names playback 3 as owner before that playback has a window, so its level of 200
    // is ready to be picked up once the click creates it.
    d.channelOwnerPlayback[2] = 3;
    d.dmxLevels[2] = 200;
    Main &panel = Main::instance();
    EXPECT_EQ(panel.bt_store->toolTip(), QStringLiteral("Record Over current scene"));
    panel.bt_store->click();

    frmPlayBackControl *p = frmPlayBackManager::instance().playbackWithNumber(3);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Visible());
    EXPECT_EQ(p->cuelist().currentStep(), 1);
    EXPECT_EQ(p->cuelist().level(2, 1), 200);
    EXPECT_EQ(p->cuelist().sceneName(1), QStringLiteral("Scene 1"));
    EXPECT_TRUE(d.sequenceCreated);
    // Recording over a scene marks the sequence as created but leaves the show itself unmarked.
    EXPECT_FALSE(d.showChanged);
    EXPECT_EQ(saveCaption(), QStringLiteral("Save Changes As Button"));
}

// Store on a playback without steps, then a new look and Rec+: the stored look is the
// cuelist's first scene, the new look its second, and both are what a save writes.
TEST_F(MainRecordingTest, AStoreOnAnEmptyPlaybackIsItsFirstSceneAndRecPlusAddsTheSecond)
{
    DeskState &d = desk();
    d.currentPlayback = 1;
    frmPlayBackControl &p = makePlayback(1, 0);
    ASSERT_EQ(p.cuelist().stepCount(), 0);
    own(p, 5, 5);
    d.dmxLevels[5] = 255;
    Main &panel = Main::instance();
    // A simulated press and release is sent to the button here, so its mouse handling is exercised
    // too and not just its click signal.
    QTest::mouseClick(panel.bt_store, Qt::LeftButton);
    ASSERT_EQ(p.cuelist().stepCount(), 1) << "the stored look is a scene of the cuelist";
    EXPECT_EQ(p.cuelist().currentStep(), 1);
    EXPECT_EQ(p.cuelist().level(5, 1), 255);

    // The output changes after the store, so the first scene has to keep its own copy of 255 while
    // the second takes 128.
    d.dmxLevels[5] = 128;
    // The cuelist stands at step 1 of 1, its last, so this adds a step instead of writing into an
    // existing one.
    QTest::mouseClick(panel.cmdRecordAndAddScene, Qt::LeftButton);
    ASSERT_EQ(p.cuelist().stepCount(), 2);
    EXPECT_EQ(p.cuelist().currentStep(), 2);
    EXPECT_EQ(p.cuelist().level(5, 1), 255) << "Rec+ left the stored look as it was";
    EXPECT_EQ(p.cuelist().level(5, 2), 128);
    const SequenceFile saved
        = PlaybackSet::sequenceFileOf(p.entry(), 0, QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_EQ(saved.steps.size(), 2u);
    // The saved levels are counted from zero, so channel 5 is byte 4. The cast is needed because a
    // plain char may be signed, and 255 would then read as -1.
    EXPECT_EQ(static_cast<unsigned char>(saved.steps[0].levels[4]), 255);
    EXPECT_EQ(static_cast<unsigned char>(saved.steps[1].levels[4]), 128);
}

TEST_F(MainRecordingTest, RecordAndAddAppendsOnlyAtTheLastStep)
{
    struct Case {
        const char *what;
        int32_t currentStep;
        int32_t stepsAfter;
        int32_t recordedStep;
    };
    // Position decides between moving on and growing: from step 1 of 3 the look goes into step 2
    // and the count stays 3, from step 3 of 3 it goes into a new step 4.
    const Case cases[] = {
        {"before the last step: into the next one", 1, 3, 2},
        {"at the last step: a new step", 3, 4, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetDesk();
        useChannels(512);
        frmPlayBackControl &p = makePlayback(1, 3);
        p.cuelist().setCurrentStep(c.currentStep);
        own(p, 7, 7);
        DeskState &d = desk();
        d.currentPlayback = 1;
        d.dmxLevels[7] = 61;
        Main &panel = Main::instance();
        // Preset so the last check can tell that this button leaves the save caption alone, unlike
        // Record Over, which rewrites it.
        panel.cmdSaveChanges->setText(QStringLiteral("Save Sequence As Button"));
        EXPECT_EQ(panel.cmdRecordAndAddScene->toolTip(), QStringLiteral("Record scene and add new scene"));

        panel.cmdRecordAndAddScene->click();
        EXPECT_EQ(p.cuelist().stepCount(), c.stepsAfter);
        EXPECT_EQ(p.cuelist().currentStep(), c.recordedStep);
        EXPECT_EQ(p.cuelist().level(7, c.recordedStep), 61);
        EXPECT_TRUE(d.sequenceCreated);
        EXPECT_EQ(saveCaption(), QStringLiteral("Save Sequence As Button")) << "left as it was";
    }
}

TEST_F(MainRecordingTest, SaveMultiNeedsTwoShownPlaybacks)
{
    Main &panel = Main::instance();
    EXPECT_EQ(panel.recorder().cmdSaveMulti->text(), QStringLiteral("Save Multi"));
    shown(1, 1);
    makePlayback(2, 1); // hidden
    // The answer is prepared before the click because the message box opens while the click is
    // being handled.
    dialogs().ok();
    panel.recorder().cmdSaveMulti->click();
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral("More Than 1 Playback must be active to Save Multi button")});
    EXPECT_EQ(dialogs().shown().back().title, kProgramTitle);
    EXPECT_FALSE(frmMultiWizard::instance().isVisible());

    // Two shown, neither running: the wizard opens in its all-playbacks mode.
    frmPlayBackManager::instance().showPlayback(2);
    // Drops the earlier message from the record, so the emptiness check speaks for the second
    // click alone.
    dialogs().clearRecord();
    panel.recorder().cmdSaveMulti->click();
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_TRUE(frmMultiWizard::instance().isVisible());
    EXPECT_EQ(frmMultiWizard::instance().wizardMode, QStringLiteral("multiPlaybackMode"));
}

TEST_F(MainRecordingTest, TheSnapshotTakesEveryOwnedChannelAndEventIntoANewPlaybackAndOffersTheSave)
{
    auto &manager = frmPlayBackManager::instance();
    frmPlayBackControl &one = shown(1, 2);
    frmPlayBackControl &two = shown(2, 1);
    own(one, 1, 3);
    own(two, 10, 10);
    // Playback 1 is set running so the test can show at the end that losing its channels does not
    // stop it.
    one.engine().resume();
    DeskState &d = desk();
    // Levels of 10, 20, 30 and 100 differ per channel, so a value recorded on the wrong channel
    // would be noticed.
    for (int32_t c : {1, 2, 3, 10})
        d.dmxLevels[c] = 10 * c;
    d.dmxLevels[15] = 90; // output nobody owns
    // The two events differ in playback, category and step, so finding both in the snapshot shows
    // that it gathers them regardless of the active category or the current playback.
    playbackentry::presets(one.entry())
        .myEventCollection->push_back(event(QStringLiteral("Color"), 2, "1,2,"));
    playbackentry::presets(two.entry()).myEventCollection->push_back(event(QStringLiteral("Gobo"), 1, "4,"));
    d.currentPlayback = 1;

    Main &panel = Main::instance();
    EXPECT_EQ(panel.recorder().cmdBPM->text(), QStringLiteral("Static Snapshot"));
    EXPECT_EQ(panel.recorder().cmdBPM->toolTip(),
        QStringLiteral("Satic Snap Shot of current scene. Will Save to Button."));
    // Press and release are called separately: the press takes the snapshot and offers the save,
    // and the release further down returns the button to its resting colour.
    panel.recorder().cmdBPM_MouseDown();
    // Playbacks 1 and 2 exist, so the snapshot becomes number 3 and also the current playback.
    // Stopping here on failure keeps the later lookups meaningful.
    ASSERT_EQ(manager.DocumentCount, 3);
    EXPECT_EQ(d.currentPlayback, 3);
    frmPlayBackControl *snap = manager.playbackWithNumber(3);
    ASSERT_NE(snap, nullptr);
    for (int32_t c : {1, 2, 3, 10})
        EXPECT_EQ(d.channelOwnerPlayback[c], 3) << c;
    EXPECT_EQ(d.channelOwnerPlayback[15], 0);
    EXPECT_EQ(snap->cuelist().stepCount(), 1);
    for (int32_t c : {1, 2, 3, 10})
        EXPECT_EQ(snap->cuelist().level(c, 1), 10 * c) << c;
    EXPECT_EQ(playbackentry::presetEvents(snap->entry())->size(), 2u);
    EXPECT_EQ(one.engine().timerStatus(), -1) << "the playbacks it took from keep running";
    // The save dialog is offered for the snapshot's playback.
    EXPECT_TRUE(dialogs().shown().empty());
    // The save is offered through the properties window rather than a message box, which is why
    // the dialog record stays empty while this window must be loaded, visible and set to playback
    // 3.
    ASSERT_TRUE(sequenceProperties::isLoaded());
    EXPECT_TRUE(sequenceProperties::instance().isVisible());
    EXPECT_EQ(sequenceProperties::instance().playback, 3);

    panel.recorder().cmdBPM_MouseUp();
    EXPECT_EQ(panel.recorder().cmdBPM->themeColor(), 0x404040);
}

TEST_F(MainRecordingTest, ASnapshotOfNothingRecordsAnEmptyStep)
{
    // Taken with the right mouse button on the button itself.
    Main &panel = Main::instance();
    // The panel is shown first because the mouse event is aimed at the button on screen.
    panel.show();
    QTest::mouseClick(panel.recorder().cmdBPM, Qt::RightButton);
    EXPECT_EQ(panel.recorder().cmdBPM->themeColor(), 0x404040) << "the release";
    // The snapshot makes its own playback current, so the number is taken from the desk instead of
    // being assumed.
    frmPlayBackControl *snap = frmPlayBackManager::instance().playbackWithNumber(desk().currentPlayback);
    ASSERT_NE(snap, nullptr);
    // With no channel owned there is nothing to copy, yet the snapshot still gets its single step,
    // and the loop confirms that it claims no channel.
    EXPECT_EQ(snap->cuelist().stepCount(), 1);
    for (int32_t c = 1; c <= desk().channelCount; ++c)
        ASSERT_EQ(desk().channelOwnerPlayback[c], 0) << c;
}

TEST_F(MainRecordingTest, TheWingsWheelsBelongToThePanelOnlyInFadeTimeMode)
{
    Main &panel = Main::instance();
    // The flag is off to begin with, so the wheels are not the panel's; switching it on is enough
    // to change the answer, with no playback or channel involved.
    EXPECT_FALSE(panel.mainHasPanTiltWheels());
    panel.wingFadeTimeAdjust = true;
    EXPECT_TRUE(panel.mainHasPanTiltWheels());
}

} // namespace
} // namespace quill::test

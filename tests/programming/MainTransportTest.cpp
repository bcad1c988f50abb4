// The programming panel's transport and playback selection: stop with and without the
// lock, the lock itself, the blackouts, the playback buttons (NEW, Clear, CLEAR ALL), the
// playback selector and the scene list, the pressed look, the panel's refusals while a
// locked playback is current, and the fixtures of the current playback on the layout.
#include "core/DeskState.h"
#include "core/DisplayRefresh.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/frmSequenceShortcuts.h"
#include "effects/SoundToLight.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"
#include "programming/Main.h"
#include "programming/PanelDeskKeys.h"
#include "programming/PanelFixtureLayout.h"
#include "programming/PanelTransport.h"
#include "scheduler/Scheduler.h"
#include "show/UserModes.h"
#include "show/WindowRegistry.h"
#include "support/PlaybackFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <vector>

namespace quill::test {
namespace {

// Checks the panel's transport and playback handlers, mostly by calling them directly, as the
// buttons and wing notes do. A test prepares playbacks, writes the current number to the desk
// state and calls a handler; the outcome is read from timers, cuelist steps, priorities and the
// look of the buttons. The desk, the manager, the scheduler and the panel are shared objects
// reached through global accessors, so a state set through one is seen by the others. Priority 10
// means locked and 5 unlocked, which decides what Stop, Clear All and the guarded commands may
// touch.
constexpr int32_t kRed = 0xFF;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0;
// Colour numbers carry red in the lowest byte and blue in the highest, so 0xFF is red and 0xFF0000
// is blue. This grey has three equal bytes and reads the same either way.
constexpr int32_t kNormal = 0x404040;

class MainTransportTest : public PlaybackFixture {
protected:
    Main &panel() { return Main::instance(); }
    frmPlayBackManager &manager() { return frmPlayBackManager::instance(); }
    // A shown playback with steps, running or not, at a priority.
    frmPlayBackControl &playback(int32_t number, int32_t steps, bool running, int32_t priority = 5)
    {
        // The window is shown because commands such as the grand blackout and the playback
        // selector pass over hidden playbacks. blackoutReleased set to true means lit.
        frmPlayBackControl &p = makePlayback(number, steps);
        p.show();
        p.engine().run(running);
        p.playbackPriority = priority;
        p.blackoutReleased = true;
        return p;
    }
    void press(Qt::MouseButton button = Qt::LeftButton)
    {
        // A full press is down and then up. The mouse button goes to the down handler alone, which
        // is where the left and right buttons are told apart.
        panel().transport().BT_OFf_MouseDown(button, 0, 0, 0);
        panel().transport().BT_OFf_MouseUp();
    }
    // The order in which the playbacks were stopped, read from the scheduler's recording.
    static size_t stopsRecorded()
    {
        // Returns how many stops were recorded; their order is not examined. A test turns on the
        // scheduler's record mode first, so that stopping a playback leaves a row to count.
        size_t n = 0;
        for (const schedule::ScheduleRow &row : Scheduler::instance().schedule().rows())
            n += row[schedule::kColEventType] == QLatin1String("Stop Playback") ? 1 : 0;
        return n;
    }
};

// ---- stop ----

TEST_F(MainTransportTest, StopOnAnUnlockedCurrentPlaybackStopsOnlyThatOne)
{
    frmPlayBackControl &one = playback(1, 3, true);
    frmPlayBackControl &two = playback(2, 3, true);
    // Both playbacks run at priority 5, and the lock button is not latched, so Stop has to keep to
    // the current number.
    desk().currentPlayback = 2;
    press();
    EXPECT_FALSE(two.getTimerStatus());
    EXPECT_TRUE(one.getTimerStatus()) << "another playback keeps running";
}

TEST_F(MainTransportTest, StopLeavesALockedCurrentPlaybackRunningAndStopsEveryOtherRunningOne)
{
    // With a locked playback current, Stop turns into a stop for the others. Playbacks 1 and 4 run
    // at priority 5 and stop, 2 and 12 are at priority 10 and keep running, and 3 was idle, which
    // leaves two recorded stops.
    frmPlayBackControl &one = playback(1, 3, true);
    frmPlayBackControl &two = playback(2, 3, true, 10);
    frmPlayBackControl &three = playback(3, 3, false);
    frmPlayBackControl &four = playback(4, 3, true);
    frmPlayBackControl &other = playback(12, 2, true, 10); // another lock elsewhere
    desk().currentPlayback = 2;
    Scheduler::instance().setRecordMode(true);

    press();
    EXPECT_TRUE(two.getTimerStatus()) << "the locked playback keeps running";
    EXPECT_TRUE(other.getTimerStatus()) << "every priority-10 playback does";
    EXPECT_FALSE(one.getTimerStatus());
    EXPECT_FALSE(four.getTimerStatus());
    EXPECT_EQ(stopsRecorded(), 2u) << "a playback that was not running is not stopped again";
    Q_UNUSED(three);

    // The stop-everything branch is the command's own: it does not depend on the
    // (disabled) button or on the latch having been refreshed.
    panel().cmdAllPlaybacks->setChecked(false);
    // Playback 1 was stopped by the first press, so it has to run again for the second press to
    // show an effect.
    one.engine().resume();
    // The handler is called directly, so a disabled button does not keep the command from running.
    panel().BT_OFf->setEnabled(false);
    press();
    EXPECT_FALSE(one.getTimerStatus());
    EXPECT_TRUE(two.getTimerStatus());
}

TEST_F(MainTransportTest, StopWithTheLockLatchedStopsEveryRunningPlaybackBelowTen)
{
    frmPlayBackControl &one = playback(1, 3, true);
    frmPlayBackControl &two = playback(2, 3, true);
    desk().currentPlayback = 1;
    // Qt ignores setChecked on a button that is not checkable, so this has to come first.
    panel().cmdAllPlaybacks->setCheckable(true);
    panel().cmdAllPlaybacks->setChecked(true);
    // Both playbacks are at priority 5, so it is the latch that makes this press reach playback 2
    // as well as the current one.
    press();
    EXPECT_FALSE(one.getTimerStatus());
    EXPECT_FALSE(two.getTimerStatus());
}

TEST_F(MainTransportTest, StopWithTheLeftButtonStopsARunningScheduleAndPlaybacksOneToEight)
{
    // Playback 9 is current and lies outside the scheduler's range of 1 to 8, while 5 lies inside
    // it. That separates the two ways of being stopped: 9 as the current playback, 5 by the
    // scheduler.
    frmPlayBackControl &five = playback(5, 3, true);
    frmPlayBackControl &nine = playback(9, 3, true);
    desk().currentPlayback = 9;
    Scheduler &scheduler = Scheduler::instance();
    scheduler.relativetimego = true;
    scheduler.scheduleRunning = true;

    press(Qt::RightButton);
    EXPECT_TRUE(scheduler.scheduleRunning) << "only the left button reaches the scheduler";
    // Playback 5 is not current, so while the scheduler is left alone nothing stops it.
    EXPECT_TRUE(five.getTimerStatus());

    press();
    EXPECT_FALSE(nine.getTimerStatus()) << "the current playback stops";
    EXPECT_FALSE(scheduler.scheduleRunning);
    EXPECT_FALSE(scheduler.relativetimego);
    EXPECT_EQ(scheduler.lblStatus->text(), QStringLiteral("All Events Stopped"));
    EXPECT_FALSE(five.getTimerStatus()) << "the scheduler's stop reaches playbacks 1 to 8";
}

TEST_F(MainTransportTest, PauseBookkeepingNamesTheStateOnTheStopButton)
{
    frmPlayBackControl &p = playback(4, 2, true);
    desk().currentPlayback = 4;
    // The text follows the playback's state at the call: a running one gives "Sequence Paused",
    // and one that has been halted gives "Sequence Resumed".
    panel().stopchase(2, false);
    EXPECT_EQ(panel().BT_OFf->toolTip(), QStringLiteral("Sequence Paused"));
    p.engine().pause();
    panel().stopchase(2, false);
    EXPECT_EQ(panel().BT_OFf->toolTip(), QStringLiteral("Sequence Resumed"));
}

// ---- play and pause ----

TEST_F(MainTransportTest, PlayStartsTheCurrentPlaybackAsAutoTriggerAndGivesTheShapeGeneratorItsSteps)
{
    frmPlayBackControl &p = playback(3, 7, false);
    // Starting from another trigger type makes the change to 1 visible.
    p.setTriggerType(0);
    desk().currentPlayback = 3;
    // Pressing down just changes the look of the button; the playback starts on release. That is
    // why other tests can start it with the up handler alone.
    panel().transport().BTON_MouseDown();
    EXPECT_EQ(backColor(panel().BTON), kWhite) << "pressed";
    panel().transport().BTON_MouseUp();
    EXPECT_TRUE(p.getTimerStatus());
    EXPECT_EQ(PlaybackSet::triggerType(p.entry()), 1) << "Auto Trigger";
    // The shape generator receives the whole cuelist as its range, here steps 1 to 7.
    EXPECT_EQ(ShapeGeneratorWin::instance().stepStart, 1);
    EXPECT_EQ(ShapeGeneratorWin::instance().stepEnd, 7);
    EXPECT_EQ(ShapeGeneratorWin::instance().toChText->text(), QStringLiteral("7"));
    EXPECT_EQ(panel().stepNumber->palette().color(QPalette::WindowText), QColor(0, 192, 0));
    EXPECT_NE(backColor(panel().BTON), kWhite) << "the pressed look ends";
}

TEST_F(MainTransportTest, PauseTogglesOnlyTheCurrentPlayback)
{
    frmPlayBackControl &one = playback(1, 2, true);
    frmPlayBackControl &two = playback(2, 2, true);
    desk().currentPlayback = 2;
    // The first click halts playback 2 and the second sets it going again; playback 1 runs on
    // because it is not current.
    panel().transport().cmdPause_Click();
    EXPECT_FALSE(two.getTimerStatus());
    EXPECT_TRUE(one.getTimerStatus());
    panel().transport().cmdPause_Click();
    EXPECT_TRUE(two.getTimerStatus());
}

// ---- the lock and the refusals it brings ----

TEST_F(MainTransportTest, LockSetsPriorityTenAndUnlockFiveWithTheirColoursAndName)
{
    frmPlayBackControl &p = playback(3, 2, false);
    desk().currentPlayback = 3;
    // The same handler locks and unlocks: priority 5 becomes 10 here and returns to 5 on the
    // second call. The latch, the colour and the text of the button must follow, and the Play
    // button is disabled in between.
    panel().transport().cmdAllPlaybacks_Click();
    EXPECT_EQ(p.playbackPriority, 10);
    EXPECT_TRUE(panel().cmdAllPlaybacks->isChecked());
    EXPECT_EQ(backColor(panel().cmdAllPlaybacks), kRed);
    EXPECT_FALSE(panel().BTON->isEnabled()) << "the playback's refresh locks the panel";
    EXPECT_EQ(panel().printedText, QStringLiteral("LOCKED"));

    panel().transport().cmdAllPlaybacks_Click();
    EXPECT_EQ(p.playbackPriority, 5);
    EXPECT_FALSE(panel().cmdAllPlaybacks->isChecked());
    EXPECT_EQ(backColor(panel().cmdAllPlaybacks), kNormal);
    // With no sequence file loaded, the unlocked button falls back to the programmer name with the
    // playback's number.
    EXPECT_EQ(panel().cmdAllPlaybacks->text(), QStringLiteral("Programmer - 3"));
    EXPECT_TRUE(panel().BTON->isEnabled());
}

// Wing notes reach the handlers without passing through a button, so a disabled button alone would
// not protect a locked playback. The handlers have to refuse by themselves.
TEST_F(MainTransportTest, CommandsOfALockedCurrentPlaybackAreRefusedAlsoWhenCalledDirectly)
{
    frmPlayBackControl &p = playback(2, 4, false, 10);
    p.cuelist().setCurrentStep(1);
    // Auto GO toggles this flag, so a command that got through would turn it to true.
    p.cuelist().setWaitForGo(1, false);
    p.cuelist().setSceneName(3, QStringLiteral("Three"));
    desk().currentPlayback = 2;
    Main &m = panel();
    m.cmdAutoFollow->setThemeColor(kRed);

    m.transport().BTON_MouseUp(); // wing note 34, the Play key
    EXPECT_FALSE(p.getTimerStatus()) << "play";
    m.transport().cmdPause_Click(); // wing note 35
    EXPECT_FALSE(p.getTimerStatus()) << "pause";
    // A marker for the clear command: its fade-out would move the next step to one past the end,
    // which is 5 for these 4 steps.
    p.cuelist().setNextStep(2);
    m.transport().cmdCreateNew_Click(1); // wing note 44
    EXPECT_EQ(p.cuelist().nextStep(), 2) << "Clear Current PB: no fade-out";
    m.transport().cmdAutoFollow_MouseUp(); // wing note 45
    EXPECT_FALSE(p.cuelist().waitForGo(1)) << "Auto GO";
    m.transport().StepFoward_Click(); // wing note 38
    EXPECT_EQ(p.cuelist().currentStep(), 1) << "step forward";
    m.transport().cmdSceneList_ItemPicked(3);
    EXPECT_EQ(p.cuelist().currentStep(), 1) << "scene list";
    // panelCommandAllowed decides by the control that belongs to a command. Recording is refused,
    // but the lock button has to stay allowed, or a locked playback could not be unlocked from the
    // panel.
    EXPECT_FALSE(m.transport().panelCommandAllowed(m.bt_store));
    EXPECT_FALSE(m.transport().panelCommandAllowed(m.cmdRecordAndAddScene));
    EXPECT_TRUE(m.transport().panelCommandAllowed(m.cmdCreateNew[0])) << "NEW Playback stays available";
    EXPECT_TRUE(m.transport().panelCommandAllowed(m.cmdAllPlaybacks)) << "the unlock stays available";

    // The same call that was refused at the start now acts, so the priority made the difference
    // and not the setup.
    p.playbackPriority = 5;
    m.transport().BTON_MouseUp();
    EXPECT_TRUE(p.getTimerStatus()) << "unlocked, play acts";
}

TEST_F(MainTransportTest, UserModesRefuseTheGuardedCommandsButKeepPlaybackAvailable)
{
    frmPlayBackControl &p = playback(1, 2, false);
    desk().currentPlayback = 1;
    Main &m = panel();
    // The playback is at priority 5 here, so a refusal can come from the user mode alone.
    userModes::applyMode(userModes::kUserOnly, false);
    EXPECT_FALSE(m.transport().panelCommandAllowed(m.cmdSaveChanges)) << "saving is guarded";
    EXPECT_TRUE(m.transport().panelCommandAllowed(m.BTON));
    m.transport().BTON_MouseUp();
    EXPECT_TRUE(p.getTimerStatus()) << "playing stays available";
    // The down handler is enough to stop a playback; the release is not needed for it.
    m.transport().BT_OFf_MouseDown(Qt::LeftButton, 0, 0, 0);
    EXPECT_FALSE(p.getTimerStatus()) << "and so does stopping";
    // Returns to the mode that permits saving, which also shows that the refusal can be undone.
    userModes::applyMode(userModes::kProgrammerUser, false);
    EXPECT_TRUE(m.transport().panelCommandAllowed(m.cmdSaveChanges));
}

// ---- blackouts and Auto GO ----

TEST_F(MainTransportTest, BlackoutOfTheCurrentPlaybackTogglesItsLitFlagAndTheButton)
{
    frmPlayBackControl &p = playback(2, 2, false);
    desk().currentPlayback = 2;
    panel().transport().cmdBlackout_MouseUp();
    // The sense is inverted: false reports a playback that is blacked out, and true one that is
    // lit. The button shows the opposite, checked and black while the blackout is on.
    EXPECT_FALSE(manager().reportBlackoutStatus(2)) << "blacked out";
    EXPECT_TRUE(panel().cmdBlackOut->isChecked());
    EXPECT_EQ(panel().cmdBlackOut->themeColor(), kBlack);
    panel().transport().cmdBlackout_MouseUp();
    EXPECT_TRUE(p.blackoutReleased) << "lit again";
    EXPECT_FALSE(panel().cmdBlackOut->isChecked());
    EXPECT_EQ(panel().cmdBlackOut->themeColor(), kWhite);
}

TEST_F(MainTransportTest, GrandBlackoutReachesEveryShownPlaybackAndLeavesHiddenOnesAlone)
{
    frmPlayBackControl &one = playback(1, 2, false);
    frmPlayBackControl &two = playback(2, 2, false);
    frmPlayBackControl &three = playback(3, 2, false);
    // Hidden before the first click, so its flag must still be true when playbacks 1 and 3 have
    // gone dark.
    two.hide();
    Main &m = panel();
    m.transport().lblBlackout_Click();
    EXPECT_TRUE(m.returnGrandBlackoutState());
    EXPECT_TRUE(m.transport().lblBlackout->autoFillBackground()) << "opaque";
    EXPECT_FALSE(one.blackoutReleased);
    EXPECT_FALSE(three.blackoutReleased);
    EXPECT_TRUE(two.blackoutReleased) << "a hidden playback other than 1 is left alone";
    // The second click lifts the blackout and lights the playbacks that the first one darkened.
    m.transport().lblBlackout_Click();
    EXPECT_FALSE(m.returnGrandBlackoutState());
    EXPECT_TRUE(one.blackoutReleased);
    EXPECT_TRUE(three.blackoutReleased);
}

// The labels take their hover and clicks, and the scene-name box its focus, through filters
// that call into the panel. QWidget's destructor hides the controls and takes the focus
// away after the panel's own part of the object is gone, so none of that may reach the
// panel then (the sanitizer build aborts on a read). The panel goes as a window of its own
// and hosted in the main window's workspace, as the start-up road shows it.
TEST_F(MainTransportTest, ThePanelGoesWithItsLabelsAndSceneNameBoxInUse)
{
    // The two rounds take different teardown paths: once the panel is a top-level window, once it
    // sits inside the main window's workspace.
    for (const bool hosted : {false, true}) {
        SCOPED_TRACE(hosted ? "hosted" : "own window");
        // The main window comes first, as in the desk: the panel goes before it.
        frmPlayBackManager &host = manager();
        Main &m = panel();
        QWidget *window = &m;
        if (hosted) {
            window = &host;
            host.show();
            host.workspace()->addSubWindow(&m);
        }
        m.show();
        ASSERT_TRUE(m.transport().lblBlackout->isVisible());
        const QPoint at = m.transport().lblBlackout->rect().center();
        // The hover colour is set in an event filter, so a move event sent straight to the label
        // is enough and the real pointer is not needed.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(m.transport().lblBlackout->mapToGlobal(at)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m.transport().lblBlackout, &move);
        EXPECT_EQ(toColourNumber(m.transport().lblBlackout->palette().color(QPalette::WindowText)), 0xFF0000)
            << "blue under the mouse";
        // The state is remembered instead of assumed, because the check is relative: the click
        // flips it once, and a second flip during teardown would bring back this value.
        const bool blackout = m.returnGrandBlackoutState();
        QTest::mouseClick(m.transport().lblBlackout, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_NE(m.returnGrandBlackoutState(), blackout) << "the click reaches the panel";
        // A widget can hold the keyboard focus only in an active window, so the window that
        // contains the panel is activated first.
        QApplication::setActiveWindow(window);
        m.txtSequenceDetails->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(m.txtSequenceDetails->hasFocus());
        // The focus must have reached the panel through its filter, or the teardown would not test
        // losing it.
        ASSERT_TRUE(m.keys().textEditActive);

        // The reference m is invalid once the windows are dropped. The QPointer turns null by
        // itself when the panel is deleted, and the blackout flag is read from the desk state,
        // which outlives the panel.
        QPointer<Main> shown(&m);
        dropAllWindows();
        EXPECT_TRUE(shown.isNull());
        EXPECT_NE(desk().grandBlackout, blackout) << "the teardown clicked nothing";
    }
}

TEST_F(MainTransportTest, AutoGoPressedTwiceRestoresTheStepAndTheButton)
{
    frmPlayBackControl &p = playback(1, 2, false);
    p.cuelist().setCurrentStep(1);
    p.cuelist().setWaitForGo(1, true);
    desk().currentPlayback = 1;
    Main &m = panel();
    // Black is the colour that goes with a step waiting for GO, so the button and the step start
    // out in agreement. One press gives false and red, the next true and black again.
    m.cmdAutoFollow->setThemeColor(kBlack);
    m.transport().cmdAutoFollow_MouseUp();
    EXPECT_FALSE(p.cuelist().waitForGo(1));
    EXPECT_EQ(m.cmdAutoFollow->themeColor(), kRed);
    m.transport().cmdAutoFollow_MouseUp();
    EXPECT_TRUE(p.cuelist().waitForGo(1));
    EXPECT_EQ(m.cmdAutoFollow->themeColor(), kBlack);
}

TEST_F(MainTransportTest, FadeSwitchesReachTheCurrentPlayback)
{
    frmPlayBackControl &p = playback(1, 2, false);
    desk().currentPlayback = 1;
    Main &m = panel();
    EXPECT_TRUE(m.chkFade->isChecked()) << "ticked at start";
    // The handler reads the box, so the tick has to be changed before it is called.
    m.chkFade->setChecked(false);
    m.transport().chkFade_Click();
    EXPECT_FALSE(p.engine().useMotionfade());
    m.chkUseFadetime->setChecked(true);
    m.transport().chkUseFadetime_Click();
    // The box and the playback's flag have opposite senses: a ticked box means that the sequence's
    // own fade times are not used.
    EXPECT_FALSE(p.getUseSequenceFadetime()) << "the override ignores the sequence's times";
}

// ---- playback buttons ----

TEST_F(MainTransportTest, NewPlaybackWithEveryWindowShownMakesTheNextOneCurrent)
{
    // With both windows shown there is none to reuse, so NEW creates number 3 and the count rises
    // from 2 to 3.
    playback(1, 2, false);
    playback(2, 2, false);
    Main &m = panel();
    m.transport().cmdCreateNew_Click(0);
    EXPECT_EQ(manager().DocumentCount, 3);
    EXPECT_EQ(desk().currentPlayback, 3);
    ASSERT_NE(manager().playbackWithNumber(3), nullptr);
    EXPECT_TRUE(manager().playbackWithNumber(3)->Visible());
    EXPECT_EQ(m.cmdAllPlaybacks->text(), QStringLiteral("New Sequence"));

    // A hidden window is taken first, emptied.
    frmPlayBackControl &two = *manager().playbackWithNumber(2);
    // Hiding playback 2 makes it free for reuse: the count stays at 3, and its former 2 steps are
    // gone when it comes back.
    two.hide();
    m.transport().cmdCreateNew_Click(0);
    EXPECT_EQ(manager().DocumentCount, 3);
    EXPECT_EQ(desk().currentPlayback, 2);
    EXPECT_TRUE(two.Visible());
    EXPECT_EQ(two.cuelist().stepCount(), 0);
}

TEST_F(MainTransportTest, ClearCurrentPlaybackFadesItOut)
{
    frmPlayBackControl &p = playback(2, 2, true);
    desk().currentPlayback = 2;
    // Starting at 1 makes the jump visible: with 2 steps the clear sets the next step to 3, one
    // past the last.
    p.cuelist().setNextStep(1);
    panel().transport().cmdCreateNew_Click(1);
    EXPECT_EQ(p.cuelist().nextStep(), 3) << "the fade-out runs towards the end of the cuelist";
    EXPECT_EQ(panel().cmdAllPlaybacks->text(), QStringLiteral("Programmer - 2"));
}

// Clear All empties and hides the playbacks at priority 5 and resets the panel's shared state, but
// a playback at priority 10 keeps its steps, its names and its running timer.
TEST_F(MainTransportTest, ClearAllKeepsLockedPlaybacksAndTheirSceneNames)
{
    frmPlayBackControl &one = playback(1, 2, true);
    frmPlayBackControl &two = playback(2, 3, true, 10);
    frmPlayBackControl &three = playback(3, 2, true);
    two.cuelist().setCurrentStep(2);
    two.cuelist().setSceneName(2, QStringLiteral("Finale"));
    desk().currentPlayback = 2;
    Main &m = panel();
    // Puts the name of the locked playback's current scene into the box, so that emptying the box
    // could wrongly blank that scene's name.
    m.updateSequenceDetails(QStringLiteral("Finale"));
    // A pressed shortcut and a running beat are set up here, so that their being cleared can be
    // told from their never having been there.
    frmSequenceShortcuts::instance().pressedButtons.push_back({QStringLiteral("Gig\\A.QSQ"), 1});
    BeatDetect::instance().startEmulator();
    // Keeping this pointer lets the check below tell a new empty list from the old one.
    const auto eventsBefore = m.eventCollection;
    m.cmdAllPlaybacks->setCheckable(true);
    m.cmdAllPlaybacks->setChecked(true);

    m.transport().cmdCreateNew_Click(2);
    EXPECT_FALSE(one.Visible());
    EXPECT_EQ(one.cuelist().stepCount(), 0);
    EXPECT_FALSE(three.Visible());
    EXPECT_TRUE(two.Visible()) << "the locked playback stays loaded and shown";
    EXPECT_TRUE(two.getTimerStatus());
    EXPECT_EQ(two.cuelist().stepCount(), 3);
    // Playbacks 1 and 3 are hidden by now, so 2 is the lowest number still shown.
    EXPECT_EQ(desk().currentPlayback, 2) << "the first shown playback becomes current";
    EXPECT_TRUE(m.txtSequenceDetails->text().isEmpty());
    EXPECT_EQ(two.cuelist().sceneName(2), QStringLiteral("Finale")) << "emptying the box names no scene";
    EXPECT_EQ(m.cmdAllPlaybacks->text(), QStringLiteral("Empty Playback"));
    EXPECT_FALSE(m.cmdAllPlaybacks->isChecked());
    EXPECT_EQ(backColor(m.cmdAllPlaybacks), kNormal);
    EXPECT_TRUE(frmSequenceShortcuts::instance().pressedButtons.empty());
    EXPECT_FALSE(BeatDetect::instance().beatsComing()) << "Stop Beat";
    EXPECT_NE(m.eventCollection, eventsBefore);
    ASSERT_NE(m.eventCollection, nullptr);
    EXPECT_TRUE(m.eventCollection->empty());

    // The operator's own typing still names the scene.
    m.txtSequenceDetails->setText(QStringLiteral("Encore"));
    // Qt does not emit textEdited for setText, so the signal is sent by hand to stand for typing.
    // Scene names hang on this signal, which is why Clear All can empty the box without renaming a
    // scene.
    emit m.txtSequenceDetails->textEdited(QStringLiteral("Encore"));
    EXPECT_EQ(two.cuelist().sceneName(2), QStringLiteral("Encore"));
}

TEST_F(MainTransportTest, ClearAllWithNothingShownMakesPlaybackOneCurrent)
{
    // The one playback is unlocked, so after the clear nothing is shown. The current number then
    // falls back to 1, although no playback 1 was made here.
    playback(4, 2, true);
    desk().currentPlayback = 4;
    panel().transport().cmdCreateNew_Click(2);
    EXPECT_EQ(desk().currentPlayback, 1);
    panel().transport().cmdCreateNew_Click(7); // any other index does nothing
    EXPECT_EQ(desk().currentPlayback, 1);
}

// ---- the playback selector and the scene list ----

TEST_F(MainTransportTest, SelectorListsEachShownCaptionOnceAndChoosesByCaption)
{
    frmPlayBackControl &one = playback(1, 2, false);
    frmPlayBackControl &two = playback(2, 2, false);
    frmPlayBackControl &three = playback(3, 2, false);
    frmPlayBackControl &four = playback(4, 2, false);
    one.setWindowTitle(QStringLiteral("Intro"));
    two.setWindowTitle(QStringLiteral("Same"));
    three.setWindowTitle(QStringLiteral("Same"));
    four.setWindowTitle(QStringLiteral("Hidden"));
    four.hide();
    Main &m = panel();

    m.transport().cmdOveride_Dropdown();
    // The two lists differ on purpose: loadedPlaybacks has a row for each of the three shown
    // windows, while the selector merges equal captions and has two entries. The hidden playback
    // is in neither.
    ASSERT_EQ(m.transport().loadedPlaybacks.size(), 3u);
    EXPECT_EQ(m.transport().loadedPlaybacks[2].key, QStringLiteral("3"));
    EXPECT_EQ(m.transport().loadedPlaybacks[2].caption, QStringLiteral("Same"));
    ASSERT_EQ(m.transport().cmdOveride->itemCount(), 2);
    EXPECT_EQ(m.transport().cmdOveride->itemKey(1), QStringLiteral("Intro"));
    EXPECT_EQ(m.transport().cmdOveride->itemText(2), QStringLiteral("Same"));
    m.transport().cmdOveride_Dropdown();
    EXPECT_EQ(m.transport().cmdOveride->itemCount(), 2) << "the drop-down starts the list again";

    // An entry stands for a caption, not for a number, so "Same" leads to the first window that
    // bears it, playback 2 and not 3.
    m.transport().cmdOveride->pickItem(2);
    EXPECT_EQ(desk().currentPlayback, 2) << "the first window of that caption";
    // The captions change after the list was filled. The choice is looked up when it is made,
    // finds no window called "Same" and falls back to playback 1.
    two.setWindowTitle(QStringLiteral("Renamed"));
    three.setWindowTitle(QStringLiteral("Renamed"));
    m.transport().cmdOveride->pickItem(2);
    EXPECT_EQ(desk().currentPlayback, 1) << "no window has the caption any more";
}

TEST_F(MainTransportTest, SceneListIsKeyedByStepSoEverySceneAppears)
{
    frmPlayBackControl &p = playback(1, 12, false);
    desk().currentPlayback = 1;
    for (int s = 1; s <= 12; ++s)
        p.cuelist().setSceneName(s, QStringLiteral("Look"));
    // These two names would clash if a key were made of name and step: "A1" with 1 and "A" with 11
    // both give "A11". Keys made of the step alone stay distinct. The blanks around the name also
    // show that the list trims it.
    p.cuelist().setSceneName(1, QStringLiteral("  A1  "));
    p.cuelist().setSceneName(11, QStringLiteral("A"));
    Main &m = panel();
    m.transport().cmdSceneList_Dropdown();
    ASSERT_EQ(m.cmdSceneList->itemCount(), 12) << "no entry is lost to a repeated key";
    EXPECT_EQ(m.cmdSceneList->itemText(1), QStringLiteral("A1"));
    EXPECT_EQ(m.cmdSceneList->itemText(11), QStringLiteral("A"));
    EXPECT_EQ(m.cmdSceneList->itemText(5), QStringLiteral("Look"));
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(m.cmdSceneList->itemKey(k), QString::number(k));
    EXPECT_TRUE(dialogs().shown().empty()) << "no error";

    // The empty playback lists nothing.
    desk().currentPlayback = 5;
    // No playback 5 exists, so filling the list again has to clear the twelve old entries.
    m.transport().cmdSceneList_Dropdown();
    EXPECT_EQ(m.cmdSceneList->itemCount(), 0);
}

TEST_F(MainTransportTest, ChoosingASceneCrossFadesToItAsPlayTrigger)
{
    frmPlayBackControl &p = playback(1, 5, false);
    p.setTriggerType(1);
    desk().currentPlayback = 1;
    Main &m = panel();
    // The list must be filled first, because pickItem chooses from the entries present.
    m.transport().cmdSceneList_Dropdown();
    m.cmdSceneList->pickItem(4);
    // The type was 1 before the pick; choosing a scene sets it to 3 as well as starting the fade.
    EXPECT_EQ(PlaybackSet::triggerType(p.entry()), 3) << "Play Trigger";
    EXPECT_EQ(p.cuelist().nextStep(), 4) << "the cross-fade runs to the chosen step";
    EXPECT_TRUE(p.getTimerStatus());
}

// ---- pressed look ----

TEST_F(MainTransportTest, PressedLookKeepsOneColourForAllButtons)
{
    Main &m = panel();
    // Two buttons with different colours show that there is one stored colour for both. Pressing
    // the second overwrites what was kept for the first, so (1, 2, 3) is lost and both buttons
    // return to red.
    setBackColor(m.cmdCreateNew[0], rgbNumber(1, 2, 3));
    m.cmdAutoFollow->setThemeColor(kRed);
    m.changeButtonColor(m.cmdCreateNew[0]);
    EXPECT_EQ(backColor(m.cmdCreateNew[0]), kWhite);
    m.changeButtonColor(m.cmdAutoFollow);
    EXPECT_EQ(m.cmdAutoFollow->themeColor(), kWhite);
    m.changeButtonColorBack(m.cmdCreateNew[0]);
    m.changeButtonColorBack(m.cmdAutoFollow);
    EXPECT_EQ(backColor(m.cmdCreateNew[0]), kRed) << "both take the second button's colour";
    EXPECT_EQ(m.cmdAutoFollow->themeColor(), kRed);
    // A null button must be accepted without a crash.
    m.changeButtonColor(nullptr); // ignored
}

// ---- the display name, the current playback's fixtures, loaded windows ----

TEST_F(MainTransportTest, DisplayNameShowsNumberAndSequenceOrProgrammer)
{
    frmPlayBackControl &p = playback(3, 2, false);
    desk().currentPlayback = 3;
    // The name has three stages: without a file it is the programmer name, with a file the number
    // and the file's base name, and for an altered playback its live name, which takes the place
    // of both.
    EXPECT_EQ(panel().returnSequenceNameForCurrentChaser(), QStringLiteral("Programmer - 3"));
    p.theSequenceFilename = programPath(QStringLiteral("Sequences/Gig/Intro.QSQ"));
    EXPECT_EQ(panel().returnSequenceNameForCurrentChaser(), QStringLiteral("3 - Intro"));
    p.alteredPlayback = true;
    p.livePlaybackName = QStringLiteral("Fader : dimmer");
    EXPECT_EQ(panel().returnSequenceNameForCurrentChaser(), QStringLiteral("Fader : dimmer"));
}

TEST_F(MainTransportTest, TheOutputTickNamesANewCurrentPlaybackOnTheLockButton)
{
    playback(2, 2, false);
    desk().currentPlayback = 1;
    // The first tick takes note of playback 1 as current, so that the second one sees a change to
    // 2.
    manager().HiResTimer1_Timer();
    desk().currentPlayback = 2;
    manager().HiResTimer1_Timer();
    // The button's text is due with a display refresh, so one is run here instead of waiting for
    // it.
    displayRefresh().refresh();
    EXPECT_EQ(panel().cmdAllPlaybacks->text(), QStringLiteral("Programmer - 2"));
}

TEST_F(MainTransportTest, TheCurrentPlaybacksFixturesAreSelectedAndTheirViewShown)
{
    DeskState &d = desk();
    d.fixtureCount = 3;
    fixture &layout = fixture::instance();
    // The icons have to exist before Flable is used for these numbers.
    for (int f = 1; f <= 3; ++f)
        layout.ensureIcon(f);
    layout.Flable[1].isSelected(true); // selected before, not owned
    // Playback 4 owns channels 10, 20 and 30, which lead to fixture 2, fixture 3 and none. Fixture
    // 1 belongs to no owned channel, so its selection must go.
    d.channelFixtureNumber[10] = 2;
    d.channelFixtureNumber[20] = 3;
    d.channelOwnerPlayback[10] = 4;
    d.channelOwnerPlayback[20] = 4;
    d.channelOwnerPlayback[30] = 4; // no fixture
    // Channel 20 is the highest owned channel that has a fixture, so fixture 3 decides the view.
    // Slot 1 bears the same name, and so view button 1 is the one that changes colour.
    d.fixtureView[3] = QStringLiteral("Stage");
    d.fixtureSlotName[1] = QStringLiteral("Stage");
    d.currentPlayback = 4;
    // What the layout's own clearing click also clears: the list rows and the group marks.
    FixtureList &list = FixtureList::instance();
    list.reloadWindow();
    list.setRowSelected(0, true);
    // The group entry must be created before it can be marked.
    panel().fixtureLayout->createGroupMenuItem(1, QStringLiteral("Front"));
    panel().checkGroupSelected(1);

    panel().selectCurrentChaserActiveFixtures();
    EXPECT_FALSE(list.rowSelected(0));
    EXPECT_FALSE(panel().selectgroup[1]->isChecked());
    EXPECT_EQ(frmTop::instance().viewButtonColour(1), frmTop::kShownViewColour) << "the view switched";
    EXPECT_FALSE(layout.Flable[1].isSelected());
    EXPECT_TRUE(layout.Flable[2].isSelected());
    EXPECT_TRUE(layout.Flable[3].isSelected());
    // 255 is red, the mark of a selected fixture, and 16777215 is 0xFFFFFF, white.
    EXPECT_EQ(layout.Flable[3].nameBackColour(), 255u);
    EXPECT_EQ(layout.Flable[1].nameBackColour(), 16777215u) << "the layout's text back colour";
    EXPECT_EQ(layout.currentFixtureLayer, QStringLiteral("Stage"))
        << "the view of the highest channel's fixture";
}

TEST_F(MainTransportTest, LoadedWindowsAreFoundByTheirExactName)
{
    Main &m = panel();
    // The name must match in case as well, and it must belong to a window: a button of the panel
    // is not found by its object name.
    EXPECT_TRUE(m.transport().checkIfForIsLoaded(QStringLiteral("Main")));
    EXPECT_FALSE(m.transport().checkIfForIsLoaded(QStringLiteral("main")));
    EXPECT_FALSE(m.transport().checkIfForIsLoaded(QStringLiteral("BT_OFf"))) << "a control is no window";

    // Created without a parent and not deleted here, because activating the panel is what disposes
    // of the splash window.
    auto *splash = new QWidget;
    splash->setObjectName(QStringLiteral("frmSplash"));
    splash->show();
    EXPECT_TRUE(m.transport().checkIfForIsLoaded(QStringLiteral("frmSplash")));
    QPointer<QWidget> watch(splash);
    m.transport().Form_Activate();
    EXPECT_FALSE(splash->isVisible());
    // No event loop is running in the test, so the pending deletion is carried out explicitly;
    // until then the window is merely hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull()) << "the splash is unloaded";
}

TEST_F(MainTransportTest, TheCommandButtonAndTheStepButtonsReachTheCurrentPlayback)
{
    frmPlayBackControl &p = playback(1, 3, false);
    p.cuelist().setCurrentStep(1);
    desk().currentPlayback = 1;
    // With 3 steps the move from 1 to 2 and back stays inside the cuelist, so wrapping at the ends
    // plays no part.
    panel().transport().StepFoward_Click();
    EXPECT_EQ(p.cuelist().currentStep(), 2);
    panel().transport().StepPrevious_Click();
    EXPECT_EQ(p.cuelist().currentStep(), 1);
}

} // namespace
} // namespace quill::test

// The "Audio Trigger" window driven through its controls, on the fake sound input and the
// test clock: loading its settings, the device box, Start and Stop, a device that fails or
// does not open, the tap button, the tempo slider, the skip buttons, the settings menu
// and its saves, the close that stops the capture and keeps every setting. A screenshot.
#include "effects/audio/BeatDetect.h"
#include "core/IniFile.h"
#include "desk/DeskAutoPilotPane.h"
#include "desk/DeskBottomTools.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/model/Twips.h"
#include "show/StartupRoad.h"
#include "support/AudioSignals.h"
#include "support/PlaybackFixture.h"
#include "support/WindowChecks.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTest>

namespace quill::test {
namespace {

// The tests run the real window against the fake sound input and the test clock. The window is
// made by the first BeatDetect::instance() and reads its settings and the device list then, so a
// test must store keys or empty the device list before that call. Time moves only when a test
// advances the clock, and the timer handlers are called by hand, which makes the beat counts
// exact.
class BeatDetectTest : public PlaybackFixture {
protected:
    QString stored(const char *key) const
    {
        return IniFile::readString(
            iniPath(), QStringLiteral("Audio Trigger"), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    void store(const char *key, const char *value) const
    {
        IniFile::writeString(
            iniPath(), QStringLiteral("Audio Trigger"), QString::fromLatin1(key), QString::fromLatin1(value));
    }
    // The desk's status line is the main window's title.
    static QString statusLine() { return frmPlayBackManager::instance().windowTitle(); }
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Polls as Timer1 does, for ms of the test clock.
    void listen(BeatDetect &b, int64_t ms)
    {
        // The interval is read anew on each turn, because a menu choice can change it. Time moves
        // before the poll, and the last step may overshoot: 2000 ms at 15 ms are 134 polls, 2010
        // ms in all. The handler is called whether or not the timer is active.
        for (int64_t t = 0; t < ms; t += b.Timer1.interval()) {
            clock().advanceMs(b.Timer1.interval());
            b.Timer1_Timer();
        }
    }
};

TEST_F(BeatDetectTest, ANewDeskLoadsTheDefaultsAndListsTheDevices)
{
    BeatDetect &b = BeatDetect::instance();
    EXPECT_EQ(b.windowTitle(), QStringLiteral("Audio Trigger"));
    EXPECT_EQ(b.Timer1.interval(), 15) << "High";
    // The items follow the order of the response index: 0 is Low with 30 ms and 2 is High with 15
    // ms.
    EXPECT_TRUE(b.responseItems[2]->isChecked());
    EXPECT_TRUE(b.triggerTypeItems[0]->isChecked());
    EXPECT_FALSE(b.triggerTypeItems[0]->isVisible()) << "Step Per Trigger stays hidden";
    EXPECT_TRUE(b.manualAdjust->isChecked());
    EXPECT_TRUE(b.styleItems[0]->isChecked());
    EXPECT_EQ(b.rangeSlider->Value(), 8);
    EXPECT_EQ(b.Slider2->Value(), 6);
    EXPECT_EQ(b.Slider1->Value(), 2500);
    EXPECT_EQ(b.Sensitivity->Value(), 200);
    EXPECT_EQ(b.DevicesBox->text(), QStringLiteral("Sound Device"));
    EXPECT_EQ(b.DevicesBox->itemCount(), 2);
    // The box counts its entries from 1, so with two devices the last one is item 2.
    EXPECT_EQ(b.DevicesBox->itemText(2), QStringLiteral("Fake Line In"));
    EXPECT_EQ(b.StartButton->text(), QStringLiteral("Start Audio In"));
    EXPECT_EQ(b.StartButton->themeColor(), BeatDetect::kStopped);
    EXPECT_EQ(b.cmdBPM->text(), QStringLiteral("120 BPM"));
    // Skipping works on detected beats, so these buttons are enabled only while the window
    // listens.
    for (ButtonPlus *s : b.cmdSkip)
        EXPECT_FALSE(s->isEnabled());
    // The label shows the threshold slider divided by 100: 2500 reads 25.00.
    EXPECT_EQ(b.Label1[4]->text(), QStringLiteral("25.00"));
    // The upper end of the band at ten hertz a slot: frequency 6 plus range 8 is slot 14, so 140
    // Hz.
    EXPECT_EQ(b.rangeLabel->text(), QStringLiteral("--- 140 Hz"));

    b.showWindow();
    frameOf(&b)->resize(480, 230);
    const WindowCheckReport report = checkControlsReachable(&b);
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
    saveWindowShot(&b, QStringLiteral("BeatDetect"));
}

TEST_F(BeatDetectTest, StoredSettingsAndTheSavedDeviceComeBack)
{
    // Stored before the window is made; keys written after instance() would come too late for its
    // load.
    store("Response", "xtremeTimer");
    store("Trigger Type", "bpmAdjust");
    store("Threshold", "True");
    store("Music Style", "hStyle");
    // The spaces around the name must not keep it from matching the device in the list.
    store("SoundCard", " Fake Line In ");
    store("Frequency", "8");
    BeatDetect &b = BeatDetect::instance();
    EXPECT_EQ(b.Timer1.interval(), 3);
    EXPECT_TRUE(b.triggerTypeItems[1]->isChecked());
    EXPECT_TRUE(b.autoAdjust->isChecked());
    EXPECT_TRUE(b.styleItems[3]->isChecked());
    EXPECT_EQ(b.DevicesBox->text(), QStringLiteral("Fake Line In"));
    // Checked on the engine and not on the slider: a loaded value has to reach the detector as
    // well as the controls.
    EXPECT_EQ(b.runner().engine().frequency(), 8);
    EXPECT_EQ(b.runner().engine().triggerType(), BeatDetectEngine::TriggerType::BpmAdjust);
}

TEST_F(BeatDetectTest, StartListensToThePickedDeviceAndAFailureStopsItVisibly)
{
    BeatDetect &b = BeatDetect::instance();
    b.show();
    // The device box: its list, then the second device.
    b.DevicesBox->pickItem(2);
    EXPECT_EQ(b.DevicesBox->text(), QStringLiteral("Fake Line In"));
    // Picking a device saves it at once, before Start is pressed.
    EXPECT_EQ(stored("SoundCard"), QStringLiteral("Fake Line In"));

    // The scheduler takes each beat first, the desk's auto-pilot after it.
    QStringList order;
    // The hook notes the text of the desk's beat counter at the moment it is called. If the desk
    // counted first, the first entry would already carry a number.
    b.deskLink().schedulerBeat = [&] {
        order << QStringLiteral("scheduler ")
                + frmSequenceShortcuts::instance().frmAutoPilot->cmdBeats->text();
    };
    fakeAudio().feed(clickTrack(128, 3));
    click(b.StartButton);
    // The sound input numbers its devices from 0, so item 2 of the box opens device 1. The message
    // for a failed open, further down, shows this same index.
    EXPECT_EQ(fakeAudio().opened, (std::vector<int> {1}));
    EXPECT_TRUE(b.Timer1.isActive());
    // Only one source of beats runs at a time: Timer1 polls the device while HiTime1, which ticks
    // the emulator, stands still.
    EXPECT_FALSE(b.HiTime1.isActive());
    EXPECT_EQ(b.StartButton->text(), QStringLiteral("Stop Audio In"));
    EXPECT_EQ(b.StartButton->themeColor(), BeatDetect::kRunning);
    // The device cannot be changed under a running capture; the box is enabled again once it
    // stops.
    EXPECT_FALSE(b.DevicesBox->isEnabled());
    for (ButtonPlus *s : b.cmdSkip)
        EXPECT_TRUE(s->isEnabled());

    listen(b, 2000);
    EXPECT_GT(b.volBar->value(), 0);
    // At 128 a minute the clicks are 468.75 ms apart, so they fall at about 0, 469, 938, 1406 and
    // 1875 ms: five within the two seconds, each beyond the 400 ms lockout.
    EXPECT_EQ(frmSequenceShortcuts::instance().frmAutoPilot->cmdBeats->text(), QStringLiteral("Beats:5"))
        << "the clicks of two seconds at 128";
    // An ASSERT, because first() on an empty list is not allowed.
    ASSERT_EQ(order.size(), 5);
    EXPECT_EQ(order.first(), QStringLiteral("scheduler Beats")) << "before the desk counted it";
    saveWindowShot(&b, QStringLiteral("BeatDetect-listening"));

    // The device breaks off: the capture stops where the operator sees it.
    fakeAudio().fail(QStringLiteral("device unplugged"));
    // One poll at the 15 ms interval: the failure is noticed in the next Timer1_Timer and needs no
    // further signal.
    listen(b, 15);
    EXPECT_FALSE(b.Timer1.isActive());
    EXPECT_EQ(b.StartButton->text(), QStringLiteral("Start Audio In"));
    EXPECT_TRUE(b.DevicesBox->isEnabled());
    EXPECT_TRUE(b.beatsComing()) << "the emulator carries the beats on";
    EXPECT_TRUE(statusLine().contains(QStringLiteral("device unplugged"))) << statusLine().toStdString();

    // A device that does not open: the message, and the stopped look.
    fakeAudio().refuseOpen = true;
    // The answer is laid ready before the click, because the message comes up while the click is
    // still being handled.
    dialogs().ok();
    click(b.StartButton);
    EXPECT_EQ(dialogs().messages().back(),
        QStringLiteral("Wave input device didn't open. Souncard may be busy with another apllication.  "
                       " Index: 1 Device Name: Fake Line In"));
    EXPECT_FALSE(b.Timer1.isActive());
    EXPECT_EQ(b.StartButton->text(), QStringLiteral("Start Audio In"));
}

TEST_F(BeatDetectTest, TheTapTheTempoSliderTheSkipButtonsAndStopBeat)
{
    BeatDetect &b = BeatDetect::instance();
    b.show();
    fakeAudio().feed(clickTrack(128, 1));
    click(b.StartButton);
    // Makes sure there is a capture to stop; otherwise the checks after the tap would pass without
    // it.
    ASSERT_TRUE(b.listening());
    // A tap stops listening and the emulator takes over.
    click(b.cmdBPM);
    EXPECT_FALSE(b.listening());
    EXPECT_EQ(b.StartButton->text(), QStringLiteral("Start Audio In"));
    EXPECT_TRUE(b.beatsComing());
    // The gap between the two taps is the tempo measured: 60000 / 500 = 120.
    clock().advanceMs(500);
    click(b.cmdBPM);
    EXPECT_EQ(b.cmdBPM->text(), QStringLiteral("120 BPM"));
    // The desk's own tap button has to follow the window's caption.
    EXPECT_EQ(
        frmSequenceShortcuts::instance().deskLayout->bottomTools->cmdTap->text(), QStringLiteral("120 BPM"));

    // The tempo slider: its value on the tap button, the emulator at it.
    b.hsldrTempo->scrollTo(100);
    EXPECT_EQ(b.cmdBPM->text(), QStringLiteral("100 BPM"));
    EXPECT_EQ(b.getBpm(), 100.0f);
    // 1000 ticks of 60 ms are one minute. At 100 BPM a beat is due every 600 ms, so every tenth
    // tick fires and the count comes to 100.
    for (int i = 0; i < 1000; ++i) {
        clock().advanceMs(BeatClock::kTickMs);
        b.HiTime1_Timer();
    }
    EXPECT_EQ(frmSequenceShortcuts::instance().frmAutoPilot->cmdBeats->text(), QStringLiteral("Beats:100"))
        << "a minute of emulated beats at 100";

    // Skip 2 (the second button): red, the others grey; sixteen detections a beat.
    click(b.StartButton);
    // The tap above stopped the capture, so it had to be started again first: a disabled skip
    // button takes no click.
    click(b.cmdSkip[1]);
    EXPECT_EQ(b.cmdSkip[1]->themeColor(), BeatDetect::kStopped);
    EXPECT_EQ(b.cmdSkip[0]->themeColor(), BeatDetect::kSkipIdle);
    EXPECT_EQ(b.Combo1->currentText(), QStringLiteral("2"));
    EXPECT_EQ(b.runner().engine().skipBeats(), 16);

    // "Stop Beat": the emulator off.
    click(b.cmdBPM);
    // "Stop Beat" acts on the emulator, and the tap is what hands the beats over to it. Without
    // this check the expectations below could hold with nothing to stop.
    ASSERT_TRUE(b.beatsComing());
    click(b.ButtonPlus1);
    EXPECT_FALSE(b.beatsComing());
    // The timer itself must be stopped, not just the beats withheld.
    EXPECT_FALSE(b.HiTime1.isActive());
}

TEST_F(BeatDetectTest, TheSettingsMenuChangesTheDetectorAndSomeItemsSaveAtOnce)
{
    BeatDetect &b = BeatDetect::instance();
    b.show();
    // "Settings" pops the menu up.
    click(b.cmdPreferences);
    EXPECT_TRUE(b.clkMenu->isVisible());
    // Closed again before the items are used: trigger() works on the action itself and needs no
    // open menu.
    b.clkMenu->close();

    b.responseItems[0]->trigger(); // "Low"
    EXPECT_EQ(b.Timer1.interval(), 30);
    // This choice changes the interval at once but stays unsaved until another item saves all four
    // menu settings.
    EXPECT_EQ(stored("Response"), QStringLiteral("<none>")) << "saved with the next save";
    b.styleItems[2]->trigger(); // "Rap"
    // Rap is entry 2 of the style table, whose frequency is 4 and whose skip is "2". Both go into
    // the controls.
    EXPECT_EQ(b.Slider2->Value(), 4);
    EXPECT_EQ(b.Combo1->currentText(), QStringLiteral("2"));
    // The box shows the style's skip, while the engine keeps its own 0.
    EXPECT_EQ(b.runner().engine().skipBeats(), 0) << "only the skip buttons change the skip";
    EXPECT_EQ(b.Label1[5]->text(), QStringLiteral("40 Hz"));
    EXPECT_EQ(stored("Music Style"), QStringLiteral("<none>"));
    // This save also carries the "Low" chosen earlier, but it leaves out the numbers, so Range is
    // still not in the file.
    b.styleItems[6]->trigger(); // "Country" saves the four menu settings
    EXPECT_EQ(stored("Music Style"), QStringLiteral("cStyle"));
    EXPECT_EQ(stored("Response"), QStringLiteral("lowTimer"));
    EXPECT_EQ(stored("Range"), QStringLiteral("<none>"));
    b.autoAdjust->trigger();
    EXPECT_TRUE(b.runner().engine().autoThreshold());
    EXPECT_EQ(stored("Threshold"), QStringLiteral("True"));
    // The two threshold items exclude each other, so choosing one must clear the other.
    EXPECT_FALSE(b.manualAdjust->isChecked());
    b.triggerTypeItems[2]->trigger();
    EXPECT_EQ(b.runner().engine().triggerType(), BeatDetectEngine::TriggerType::BpmWithAveraging);
    // The stored word differs from the name of the engine's type. The file keeps
    // "bpmWithEmulation", and changing that text would orphan settings already saved.
    EXPECT_EQ(stored("Trigger Type"), QStringLiteral("bpmWithEmulation"));
}

TEST_F(BeatDetectTest, ClosingWhileListeningStopsTheCaptureAndSavesEverySetting)
{
    BeatDetect &b = BeatDetect::instance();
    click(b.StartButton);
    ASSERT_TRUE(b.listening());
    b.Sensitivity->scrollTo(640);
    // Called directly, as closing the window would do. It has to end the capture as well as save.
    b.Form_Unload();
    EXPECT_FALSE(b.listening());
    EXPECT_EQ(fakeAudio().state(), AudioInput::State::Closed);
    EXPECT_EQ(stored("Sensitivity"), QStringLiteral("640"));
    EXPECT_EQ(stored("SoundCard"), QStringLiteral("Sound Device")) << "no device was chosen";
    EXPECT_EQ(stored("ThresholdNum"), QStringLiteral("2500"));
    // Never touched in this test: the full save on closing writes the defaults too, and not only
    // what was changed.
    EXPECT_EQ(stored("Response"), QStringLiteral("highTimer"));
}

TEST_F(BeatDetectTest, ADeskWithoutASoundDeviceSaysSoAndRunsOn)
{
    // Emptied before the window is made, because the first instance() is what looks for the
    // devices and puts the remark in the status line.
    fakeAudio().devices.clear();
    BeatDetect &b = BeatDetect::instance();
    EXPECT_TRUE(statusLine().contains(QStringLiteral("no sound input device"))) << statusLine().toStdString();
    // Start with nothing to open must leave the button in its stopped look.
    click(b.StartButton);
    EXPECT_FALSE(b.listening());
    EXPECT_EQ(b.StartButton->text(), QStringLiteral("Start Audio In"));
    click(b.cmdBPM);
    EXPECT_TRUE(b.beatsComing()) << "the taps and the emulator still give beats";
}

TEST_F(BeatDetectTest, TheTapButtonHeldDownIsDarkBlueWithoutBeatsAndLetGoTheEmulatorRunsAgain)
{
    BeatDetect &b = BeatDetect::instance();
    b.show();
    // One tap is enough to start the emulator, so there are beats for the held button to hold
    // back.
    click(b.cmdBPM);
    ASSERT_TRUE(b.beatsComing());
    const QString tempo = b.cmdBPM->text();

    // Press and release are sent apart, because a click would leave no moment to look at the held
    // state.
    QTest::mousePress(b.cmdBPM, Qt::LeftButton, {}, b.cmdBPM->rect().center());
    EXPECT_EQ(b.cmdBPM->themeColor(), BeatDetect::kLampPressed);
    EXPECT_FALSE(b.beatsComing()) << "no emulated beat while the button is held";
    // Held for two seconds: not one beat reaches the desk.
    const QString beats = frmSequenceShortcuts::instance().frmAutoPilot->cmdBeats->text();
    // 40 ticks of 60 ms are 2400 ms. At 120 BPM four beats would fall due in that time, at 500,
    // 1000, 1500 and 2000 ms, so an unchanged counter means they were really held back.
    for (int i = 0; i < 40; ++i) {
        clock().advanceMs(BeatClock::kTickMs);
        // A stopped timer would not fire, so its handler is not called either.
        if (b.HiTime1.isActive())
            b.HiTime1_Timer();
    }
    EXPECT_EQ(frmSequenceShortcuts::instance().frmAutoPilot->cmdBeats->text(), beats);

    // Let go outside the button: no tap, the lamp out and the emulator on again.
    QTest::mouseRelease(b.cmdBPM, Qt::LeftButton, {}, QPoint(-20, -20));
    // The release puts the lamp out even though it is no tap, or the button would stay dark blue.
    EXPECT_EQ(b.cmdBPM->themeColor(), 0);
    EXPECT_TRUE(b.beatsComing());
    EXPECT_EQ(b.cmdBPM->text(), tempo) << "a release away from the button is no tap";

    // Pressed and let go on it: the release, then the tap, which lights the lamp.
    clock().advanceMs(500);
    click(b.cmdBPM);
    // The order shows here: the release puts the lamp out and the tap after it lights it. The
    // other way round the button would end up unlit.
    EXPECT_EQ(b.cmdBPM->themeColor(), BeatDetect::kLampLit);
    EXPECT_TRUE(b.beatsComing());
}

TEST_F(BeatDetectTest, TheStartUpSaysSoWhenTheComputerHasNoSoundInputBeforeTheWindowIsMade)
{
    fakeAudio().devices.clear();
    // The check is taken from the start-up road and called without BeatDetect::instance(), which
    // would make the very window that must not exist yet.
    const StartupRoad::Neighbours n = StartupRoad::deskNeighbours();
    ASSERT_TRUE(n.checkSoundInput) << "the start-up road looks for the sound input";
    n.checkSoundInput();
    EXPECT_TRUE(statusLine().contains(QStringLiteral("no sound input device"))) << statusLine().toStdString();
    EXPECT_FALSE(BeatDetect::isLoaded()) << "the Audio Trigger is made on first use only";

    // With a device the start-up says nothing of the sound input.
    fakeAudio().devices = QStringList {QStringLiteral("Fake Line In")};
    // The remark of the first check is cleared by hand, so that the status line shows what the
    // second check does by itself.
    frmPlayBackManager::instance().setStatusRemark(QStringLiteral("Audio"), QString());
    n.checkSoundInput();
    EXPECT_FALSE(statusLine().contains(QStringLiteral("no sound input device")));
}

TEST_F(BeatDetectTest, ItsPlaceIsKeptInThePerUserStoreUnlessItWasPutOutOfSight)
{
    BeatDetect &b = BeatDetect::instance();
    b.showWindow();
    // The place belongs to the outer frame if the window sits in one; moving the inner window
    // would only shift it inside that frame.
    QWidget *frame = b.parentWidget() ? b.parentWidget() : &b;
    frame->move(twips::toPixelsRounded(1500), twips::toPixelsRounded(3000));
    b.Form_Unload();
    const QString kept = settings().value(QStringLiteral("Startup"), QStringLiteral("BeatDetect"));
    ASSERT_FALSE(kept.isEmpty());
    // The place is kept in twips, so the way to pixels and back has to return the same numbers.
    // Only the position is compared; what follows the second comma is left open.
    EXPECT_TRUE(kept.startsWith(QStringLiteral("1500,3000,"))) << kept.toStdString();

    // Put out of sight at 45,000 twips, the place is not kept.
    frame->move(twips::toPixelsRounded(45000), twips::toPixelsRounded(45000));
    // The window object is still there after the first unload, so it can be unloaded a second time
    // from its new place.
    b.Form_Unload();
    // An unusable place neither overwrites nor erases the entry: the last good one stays.
    EXPECT_EQ(settings().value(QStringLiteral("Startup"), QStringLiteral("BeatDetect")), kept);
}

} // namespace
} // namespace quill::test

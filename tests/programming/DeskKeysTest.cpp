// The programming panel's desk keys and its share of the control wing's notes: which key
// or note presses which control, on its key-down or key-up, press or release; the wing's
// lights sent back on the MIDI output; and the refusals of the lock and the user modes,
// which a key or a note meets as the button does.
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/DeskBottomTools.h"
#include "desk/DeskKeyDispatch.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/sequenceProperties.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/PatchFixtures.h"
#include "masters/fogController.h"
#include "masters/frmFogControl.h"
#include "masters/frmStrobe.h"
#include "masters/frmTop.h"
#include "palettes/frmAddPreset.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/model/MidiDevices.h"
#include "programming/Main.h"
#include "programming/PanelDeskKeys.h"
#include "show/UserModes.h"
#include "show/WindowRegistry.h"
#include "support/FakeMidiDevices.h"
#include "support/PatchHelpers.h"
#include "support/PlaybackFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <functional>
#include <vector>

namespace quill::test {
namespace {

using Bytes = std::vector<std::array<uint8_t, 3>>;

// Modifier bits of the shift argument the desk keys take. They combine by OR, so Ctrl+Shift is 3;
// the key table writes Alt as a bare 4.
constexpr int16_t kShift = 1;
constexpr int16_t kCtrl = 2;

// Notes reach the panel by two roads. wing() sends a message through the fake device's input, so
// the MIDI engine, its echo and the lights take part; note() calls the panel's receiver directly
// and returns whether the panel took the note. Tests of lights need the first, tests of the
// returned answer the second.
class DeskKeysTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // The fake device has to be in place before the top bar's initMidi() runs, since that call
        // opens the ports whose messages sentBack() reads.
        midi_ = installFakeMidiDevice(frmTop::kControlWing);
        openPanelAndWing();
        // A fatal failure in SetUp keeps the test body from running. Without this flag the panel
        // refuses the wing's notes, and the tests that expect a refusal would pass for the wrong
        // reason.
        ASSERT_TRUE(frmTop::instance().QuillmoraControlWing);
    }
    // The panel (which installs its desk keys) and the top bar with the wing's ports open,
    // in Programming Mode.
    static void openPanelAndWing()
    {
        // A user mode applied by one test or table row must not carry over, because it disables
        // buttons and with them the keys.
        userModes::resetState();
        Main::instance();
        frmTop &top = frmTop::instance();
        top.initMidi();
        // Set directly and not by the button, so no switch of mode happens during set-up. Some
        // programming notes switch the mode themselves when this is false.
        top.programingMode = true;
    }
    // The next case of a table on a desk started over.
    void startOver()
    {
        // The same fake device stays installed, so midi_ remains valid, but the desk, its channels
        // and the windows are made anew. References to playbacks from the previous row must not be
        // used after this.
        resetDesk();
        useChannels(512);
        setTickInterval(50);
        openPanelAndWing();
    }
    void TearDown() override
    {
        // The fake device is removed last, so the base class still tears the desk down with a MIDI
        // device installed.
        userModes::resetState();
        PlaybackFixture::TearDown();
        installMidiDevices(nullptr);
    }
    static Main &panel() { return Main::instance(); }
    // A shown playback of steps steps, running or not.
    frmPlayBackControl &playback(int32_t number, int32_t steps, bool running, int32_t priority = 5)
    {
        frmPlayBackControl &p = makePlayback(number, steps);
        p.show();
        p.engine().run(running);
        // At priority 10 a playback counts as locked and refuses its buttons; the default of 5
        // leaves it open to them.
        p.playbackPriority = priority;
        p.blackoutReleased = true;
        return p;
    }
    // A note of the wing as it arrives on its input: Note On, velocity 0 for a release.
    void wing(uint8_t note, uint8_t velocity, uint8_t status = 0x90)
    {
        // The status byte holds the message kind in its high half and the channel, counted from 0,
        // in its low half: 0x90 is Note On for channel 1 and 0x91 the same for channel 2.
        midi_->send(frmTop::kControlWing, status, note, velocity);
    }
    // The receiver takes its numbers as text. QString::number never pads, so a padded note such as
    // 042 has to be passed to the receiver directly.
    bool note(int n, int velocity, const char *channel = "1")
    {
        return panel().recieveMidiNote(
            QString::number(n), QString::fromLatin1(channel), QString::number(velocity));
    }
    // This is the live list of the open output port, not a copy. It grows with every message, so a
    // test clears it just before the action it measures.
    Bytes &sentBack() { return midi_->openOutputPort->messages; }
    static QPushButton *strobeAll() { return frmStrobe::instance().StrobeButton[1]; }

    // Set in SetUp and not deleted here; installing a null device in TearDown ends its use.
    FakeMidiDevices *midi_ = nullptr;
};

// ---------------------------------------------------------------- keys

TEST_F(DeskKeysTest, EachDeskKeyActsOnItsKeyDownOrItsKeyUp)
{
    // One row is a whole key stroke: the key-downs, a check, the key-up, a second check. Splitting
    // the checks shows on which half the key acts. The codes are Windows virtual-key codes, not
    // Qt::Key values.
    struct Case {
        const char *name;
        int16_t code;
        int16_t shift;
        int downs; // key-downs before the key-up (a held key repeats them)
        std::function<void()> afterDown;
        std::function<void()> afterUp;
        QString notice; // said once, on the key-down or the key-up
    };
    // Each row makes a new playback, so the checks capture this pointer by reference and see the
    // one of the running row. Captured by value it would still be null.
    frmPlayBackControl *p = nullptr;
    // For keys that must do nothing: it rules out CLEAR ALL, a pause, the blackout and the strobe
    // together. It relies on the playback having been started running.
    const auto untouched = [&] {
        EXPECT_TRUE(p->Visible());
        EXPECT_TRUE(p->getTimerStatus());
        EXPECT_FALSE(panel().returnGrandBlackoutState());
        EXPECT_FALSE(strobeAll()->isDown());
    };
    const auto fogButton
        = [] { return frmFogControl::instance().fogController1->timing().fogButtonColour(); };
    const Case cases[] = {
        {"Space held", 32, 0, 3,
            [&] {
                // Three key-downs have arrived by now. The button is still down, so the repeats do
                // not toggle it.
                EXPECT_TRUE(strobeAll()->isDown());
                EXPECT_TRUE(panel().keys().spaceKeyDown());
            },
            [&] {
                EXPECT_FALSE(strobeAll()->isDown());
                EXPECT_FALSE(panel().keys().spaceKeyDown());
            },
            {}},
        {"Shift+Space: no strobe, its key-up releases all the same", 32, kShift, 1,
            [&] {
                // The key-down must not press the button. It is then set down by hand, as
                // otherwise the check after the key-up would hold even if the key-up did nothing.
                EXPECT_FALSE(strobeAll()->isDown());
                strobeAll()->setDown(true); // pressed by some other road
            },
            [&] { EXPECT_FALSE(strobeAll()->isDown()); }, {}},
        {"Delete: the top bar's blackout", 46, 0, 1,
            [&] {
                EXPECT_TRUE(frmTop::instance().blackOutShown());
                EXPECT_TRUE(panel().returnGrandBlackoutState());
            },
            [&] { EXPECT_TRUE(panel().returnGrandBlackoutState()) << "the key-up does not toggle it back"; },
            {}},
        {"Pause: every playback pauses", 19, 0, 1, [&] { EXPECT_FALSE(p->getTimerStatus()); },
            [&] { EXPECT_FALSE(p->getTimerStatus()); }, {}},
        {"End: the BPM tap, which starts the beat emulator", 35, 0, 1,
            [&] {
                // The tap must leave the running playback, the blackout and the strobe alone. A
                // single tap gives no interval to measure, yet the beat is already running and the
                // button shows a tempo.
                untouched();
                EXPECT_TRUE(BeatDetect::instance().beatsComing());
                EXPECT_EQ(frmSequenceShortcuts::instance().deskLayout->bottomTools->cmdTap->text(),
                    QStringLiteral("120 BPM"));
            },
            untouched, {}},
        {"Insert held: the fog button of the fog panel, pressed until the key goes up", 45, 0, 3,
            [&] { EXPECT_EQ(fogButton(), FogTimer::kRed); },
            [&] { EXPECT_EQ(fogButton(), FogTimer::kOrange); }, {}},
        {"Ctrl+Delete", 46, kCtrl, 1, untouched, untouched, {}},
        {"Alt+Pause", 19, 4, 1, untouched, untouched, {}},
        {"Escape alone", 27, 0, 1, untouched, untouched, {}},
        {"Shift+Escape: CLEAR ALL on the key-up", 27, kShift, 1, untouched,
            [&] {
                EXPECT_FALSE(p->Visible()) << "the playback is cleared and hidden";
                EXPECT_EQ(panel().cmdAllPlaybacks->text(), QStringLiteral("Empty Playback"));
            },
            {}},
        {"Ctrl+Shift+Escape", 27, kShift | kCtrl, 1, untouched, untouched, {}},
        {"F5", 0x74, 0, 1, untouched, untouched, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        p = &playback(1, 2, true);
        desk().currentPlayback = 1;
        // Cleared after the set-up, so that the comparison at the end of the row sees only
        // messages caused by the key.
        dialogs().clearRecord();
        // The answer to an expected notice has to be scripted before the key is sent. A row with
        // an empty notice scripts none, and the last comparison then demands that no message was
        // shown at all.
        if (!c.notice.isEmpty())
            dialogs().ok();
        for (int i = 0; i < c.downs; ++i)
            deskKeys::Form_KeyDown(c.code, c.shift);
        c.afterDown();
        deskKeys::Form_KeyUp(c.code, c.shift);
        c.afterUp();
        EXPECT_EQ(
            dialogs().messages(), c.notice.isEmpty() ? std::vector<QString> {} : std::vector {c.notice});
    }
}

TEST_F(DeskKeysTest, WhileTheSceneNameIsEditedTheKeyDownsDoNothing)
{
    // Running from the start, so that a Pause key that got through would show in its timer.
    frmPlayBackControl &p = playback(1, 2, true);
    desk().currentPlayback = 1;
    Main &m = panel();
    m.show();
    QApplication::setActiveWindow(&m);
    // The operator's click into the box, then a key from another window (the fixture list
    // passes every key to the desk keys).
    m.txtSequenceDetails->setFocus(Qt::MouseFocusReason);
    // Everything after this rests on the box having really taken the focus, which needs the panel
    // shown and active. If it had not, the refusals below would be tested in the wrong state.
    ASSERT_TRUE(m.keys().textEditActive);
    deskKeys::panelKeyDown(19, 0);
    deskKeys::panelKeyDown(32, 0);
    EXPECT_TRUE(p.getTimerStatus());
    EXPECT_FALSE(strobeAll()->isDown());
    deskKeys::panelKeyUp(32, 0);

    // Another control of the panel takes the focus: the keys act again.
    m.BTON->setFocus(Qt::TabFocusReason);
    // The flag follows the focus, so moving to another control is enough to free the keys; the
    // text need not be confirmed first.
    EXPECT_FALSE(m.keys().textEditActive);
    deskKeys::panelKeyDown(19, 0);
    EXPECT_FALSE(p.getTimerStatus());
}

TEST_F(DeskKeysTest, AHeldKeyReachesTheDeskWithItsRepeatedKeyDownsAndOneKeyUp)
{
    Main &m = panel();
    m.show();
    m.BTON->setFocus();
    int downs = 0;
    int ups = 0;
    // The two counters stand in for the desk's fallback handlers and count each call, whatever the
    // code or modifiers.
    deskKeys::setFallback([&](int16_t, int16_t) { ++downs; }, [&](int16_t, int16_t) { ++ups; });
    // What the window system sends for a held Space: a press, then repeats as release and
    // press pairs marked as repeats, then the real release.
    const auto send = [&](QEvent::Type type, bool repeat) {
        QKeyEvent e(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), repeat);
        QCoreApplication::sendEvent(m.BTON, &e);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 3; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
    // One real press and three repeated presses make 4 key-downs. The three repeated releases are
    // dropped, so only the real one counts as a key-up.
    EXPECT_EQ(downs, 4);
    EXPECT_EQ(ups, 1);
    // The handlers capture this test's local counters by reference, so they must be taken out
    // before the function returns.
    deskKeys::setFallback({}, {});
}

// ---------------------------------------------------------------- wing notes

TEST_F(DeskKeysTest, EachWingNotePressesItsControlAndSaysWhetherItTookTheNote)
{
    // The returned answer and the effect are separate things. Pressing 45 is taken although
    // nothing changes yet, while releasing 45 toggles Auto GO and pressing 47 sets the shift, and
    // both of these return false.
    struct Case {
        const char *name;
        int note;
        int velocity;
        bool consumed;
        std::function<void(frmPlayBackControl &)> check;
    };
    const auto nothing = [](frmPlayBackControl &) {};
    // Every row starts from a stopped playback of three steps, standing on step 1, which waits for
    // GO. The expected values follow from that: 38 goes from step 1 to 2, 41 leaves 2 of the 3
    // steps, and 35 on this stopped playback leaves it running.
    const Case cases[] = {
        {"34 pressed: Play shows pressed", 34, 127, true,
            [](frmPlayBackControl &p) { EXPECT_FALSE(p.getTimerStatus()) << "Play acts on its release"; }},
        {"35 pressed: the current playback pauses", 35, 127, true,
            [](frmPlayBackControl &p) { EXPECT_TRUE(p.getTimerStatus()); }},
        {"36 pressed: Stop", 36, 127, true, [](frmPlayBackControl &p) { EXPECT_FALSE(p.getTimerStatus()); }},
        {"38 pressed: next step", 38, 127, true,
            [](frmPlayBackControl &p) { EXPECT_EQ(p.cuelist().currentStep(), 2); }},
        {"38 released", 38, 0, false, [](frmPlayBackControl &p) { EXPECT_EQ(p.cuelist().currentStep(), 1); }},
        {"41 pressed: Remove Scene", 41, 127, true,
            [](frmPlayBackControl &p) { EXPECT_EQ(p.cuelist().stepCount(), 2); }},
        {"42 pressed: record and add a scene", 42, 127, true,
            [](frmPlayBackControl &p) {
                // Recording on step 1 of 3 moves on to step 2, which already exists, so the count
                // stays at 3.
                EXPECT_EQ(p.cuelist().currentStep(), 2);
                EXPECT_EQ(p.cuelist().stepCount(), 3);
            }},
        {"43 pressed: NEW Playback", 43, 127, true,
            [](frmPlayBackControl &) {
                EXPECT_EQ(panel().cmdAllPlaybacks->text(), QStringLiteral("New Sequence"));
            }},
        {"40 pressed: CLEAR ALL", 40, 127, true, [](frmPlayBackControl &p) { EXPECT_FALSE(p.Visible()); }},
        {"45 pressed: nothing yet", 45, 127, true,
            [](frmPlayBackControl &p) { EXPECT_TRUE(p.cuelist().waitForGo(1)); }},
        {"45 released: Auto GO", 45, 0, false,
            [](frmPlayBackControl &p) { EXPECT_FALSE(p.cuelist().waitForGo(1)); }},
        {"46", 46, 127, false, nothing},
        {"47 pressed: the wing's shift", 47, 127, false,
            [](frmPlayBackControl &) { EXPECT_TRUE(panel().keys().wingShiftHeld()); }},
        {"91 while the wheels are the palette's", 91, 127, false,
            [](frmPlayBackControl &) { EXPECT_EQ(panel().sldrFadetime->Value(), 1000); }},
        {"93 pressed: previous selected fixture", 93, 127, true, nothing},
        {"96 released", 96, 0, false, nothing},
        {"117 pressed", 117, 127, true, nothing},
        {"118 pressed", 118, 127, true, nothing},
        {"114 pressed on the first playback", 114, 127, false,
            [](frmPlayBackControl &) { EXPECT_EQ(desk().currentPlayback, 1); }},
        {"116 released", 116, 0, false, [](frmPlayBackControl &) { EXPECT_EQ(desk().currentPlayback, 1); }},
        {"115 pressed", 115, 127, false,
            [](frmPlayBackControl &) { EXPECT_FALSE(panel().wingFadeTimeAdjust); }},
        {"115 released: the wheels become the fade time's", 115, 0, true,
            [](frmPlayBackControl &) { EXPECT_TRUE(panel().wingFadeTimeAdjust); }},
        {"33", 33, 127, false, nothing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        frmPlayBackControl &p = playback(1, 3, false);
        p.cuelist().setCurrentStep(1);
        // Auto GO is the opposite of waiting, so the step has to wait at first for the release of
        // 45 to have something to change.
        p.cuelist().setWaitForGo(1, true);
        desk().currentPlayback = 1;
        EXPECT_EQ(note(c.note, c.velocity), c.consumed);
        c.check(p);
    }
}

TEST_F(DeskKeysTest, WhileAPresetIsNamedFromTheCurrentLookKey42CreatesItInsteadOfRecordingAScene)
{
    frmPlayBackControl &p = playback(1, 2, false);
    // A fixture with a colour channel, which the colour family ticks: a preset of nothing
    // is never saved.
    patchFixturesOf(dialogs(), QStringLiteral("Spot"), {"dimmer", "color"}, 1, 1, patch::deskPatchHooks());
    frmAddPreset &dialog = frmAddPreset::instance();
    dialog.openAddPreset(QStringLiteral("Color"), false, QStringLiteral("color"), 4);
    // Key 42 means something else only while this dialog is open, so a dialog that failed to open
    // would turn the test into one of recording.
    ASSERT_TRUE(dialog.isVisible());
    dialog.txtPresetName->setText(QStringLiteral("Wing Look"));

    EXPECT_TRUE(note(42, 127));
    EXPECT_EQ(p.cuelist().stepCount(), 2) << "no scene was recorded";
    EXPECT_FALSE(dialog.isVisible()) << "the preset was created and the dialog closed";
    bool written = false;
    // The search goes through the subfolders, so the test does not depend on which one the preset
    // is filed in.
    for (QDirIterator it(programPath(QStringLiteral("Palettes")), {QStringLiteral("Wing Look.USF")},
             QDir::Files, QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        written = true;
    EXPECT_TRUE(written) << "the preset file was written";
}

TEST_F(DeskKeysTest, OnlyChannelOneOfAWingInUseReachesThePanel)
{
    frmPlayBackControl &p = playback(1, 3, false);
    desk().currentPlayback = 1;
    EXPECT_FALSE(note(36, 127, "2"));
    EXPECT_FALSE(note(42, 127, "-15")) << "a Note Off message";
    EXPECT_EQ(p.cuelist().stepCount(), 3);
    // The note is matched as text: 042 is not taken for 42, though both are the same number.
    EXPECT_FALSE(panel().recieveMidiNote(QStringLiteral("042"), QStringLiteral("1"), QStringLiteral("127")));
    EXPECT_EQ(p.cuelist().stepCount(), 3);

    // With the wing marked as not in use, even the note and channel that otherwise record a scene
    // are refused.
    frmTop::instance().QuillmoraControlWing = false;
    EXPECT_FALSE(note(42, 127));
    EXPECT_EQ(p.cuelist().stepCount(), 3);
}

TEST_F(DeskKeysTest, PlayActsOnTheReleaseOfItsWingKeyThatCameThroughTheMidiInput)
{
    frmPlayBackControl &p = playback(1, 3, false);
    desk().currentPlayback = 1;
    // The press alone must not start the playback. Velocity 0 on the same Note On status is what
    // counts as the release.
    wing(34, 100);
    EXPECT_FALSE(p.getTimerStatus());
    wing(34, 0);
    EXPECT_TRUE(p.getTimerStatus());
    // The same key on channel 2 is another control's.
    p.engine().pause();
    wing(34, 100, 0x91);
    wing(34, 0, 0x91);
    EXPECT_FALSE(p.getTimerStatus());
}

TEST_F(DeskKeysTest, ReleasingKey115SwitchesTheWheelModeAndItsLightWithTheWheelLightsDark)
{
    Bytes darkWheels;
    // These are Note Off messages on channel 2, whereas the key itself arrives on channel 1. The
    // lists are compared whole, so the order of the notes matters, and the light of 115 has to
    // come after all of them.
    for (uint8_t n : {90, 93, 96, 52, 57, 62, 67, 72, 77, 82, 87})
        darkWheels.push_back({0x81, n, 0});
    sentBack().clear();
    wing(115, 127);
    EXPECT_TRUE(sentBack().empty()) << "the press does nothing";
    wing(115, 0);
    Bytes lit = darkWheels;
    lit.push_back({0x91, 115, 64});
    // There is no echo of the key in this list, because 115 lies outside the range of notes the
    // engine echoes.
    EXPECT_EQ(sentBack(), lit);
    EXPECT_TRUE(panel().wingFadeTimeAdjust);

    sentBack().clear();
    // A release without a press before it still toggles, so the mode depends on releases alone.
    wing(115, 0);
    Bytes dark = darkWheels;
    dark.push_back({0x81, 115, 0});
    EXPECT_EQ(sentBack(), dark);
    EXPECT_FALSE(panel().wingFadeTimeAdjust);
}

TEST_F(DeskKeysTest, ReleasingKey45TogglesAutoGoAndItsLight)
{
    frmPlayBackControl &p = playback(1, 2, false);
    p.cuelist().setCurrentStep(1);
    p.cuelist().setWaitForGo(1, true);
    desk().currentPlayback = 1;
    sentBack().clear();
    // The MIDI engine echoes every wing key of notes 33..95 back after the receivers, so
    // the key's own press and release follow the panel's light.
    wing(45, 127);
    EXPECT_EQ(sentBack(), (Bytes {{0x90, 45, 127}})) << "the press changes nothing but is echoed";
    wing(45, 0);
    EXPECT_FALSE(p.cuelist().waitForGo(1));
    // The list was not cleared since the press, so it holds three messages: the echoed press, the
    // panel's light turned on, and the echoed release. The light is on while the step does not
    // wait for GO.
    EXPECT_EQ(sentBack(), (Bytes {{0x90, 45, 127}, {0x90, 45, 64}, {0x90, 45, 0}}));
    sentBack().clear();
    wing(45, 127);
    wing(45, 0);
    EXPECT_TRUE(p.cuelist().waitForGo(1));
    // Now the step waits again, so the panel sends Note Off, 0x80, for the light between the two
    // echoes.
    EXPECT_EQ(sentBack(), (Bytes {{0x90, 45, 127}, {0x80, 45, 64}, {0x90, 45, 0}}));
}

TEST_F(DeskKeysTest, TheFadeWheelMovesThePanelsFaderAndWithTheWingsShiftEveryPlayback)
{
    frmPlayBackControl &one = playback(1, 2, false);
    frmPlayBackControl &two = playback(2, 2, false);
    desk().currentPlayback = 1;
    Main &m = panel();
    m.wingFadeTimeAdjust = true;
    const int32_t twoBefore = two.transport->vsliderFadeTime->Value();

    // The fader starts at 1000 and one turn is worth 10. Note 91 gives 1010; the two messages of
    // note 92 that follow, a release and a press, each take 10 off and give 990.
    EXPECT_TRUE(note(91, 127));
    EXPECT_EQ(m.sldrFadetime->Value(), 1010);
    EXPECT_EQ(one.transport->vsliderFadeTime->Value(), 1010) << "the current playback's fader takes it";
    EXPECT_EQ(two.transport->vsliderFadeTime->Value(), twoBefore);
    EXPECT_FALSE(m.mouseDownOnFade) << "each turn is a whole drag";
    EXPECT_TRUE(note(92, 0)) << "a release turns the wheel too";
    EXPECT_TRUE(note(92, 127));
    EXPECT_EQ(m.sldrFadetime->Value(), 990);

    EXPECT_FALSE(note(47, 127));
    // The panel's fader goes from 990 back to 1000, and with the shift held both playbacks end at
    // 1000.
    EXPECT_TRUE(note(91, 127));
    EXPECT_EQ(one.transport->vsliderFadeTime->Value(), 1000);
    EXPECT_EQ(two.transport->vsliderFadeTime->Value(), 1000) << "with the shift held, every playback";
    EXPECT_FALSE(note(47, 0));
    EXPECT_TRUE(note(91, 127));
    // Once the shift is let go, the next turn passes the second playback by, so it keeps the 1000
    // it was given.
    EXPECT_EQ(two.transport->vsliderFadeTime->Value(), 1000);
}

// A desk with no fixtures and no channels yet (its per-fixture tables never sized) makes
// new playbacks by the panel's button and by the wing's note, and they run.
TEST_F(DeskKeysTest, ADeskWithoutFixturesMakesANewPlaybackByTheButtonAndByTheWingNote)
{
    // Unlike startOver(), this gives the desk no channels after the reset, and that is the state
    // under test.
    resetDesk();
    openPanelAndWing();
    ASSERT_EQ(desk().fixtureCount, 0);
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    const int32_t before = manager.DocumentCount;
    Main &m = panel();
    // The panel is shown because a real mouse click is sent to its button below.
    m.show();
    QTest::mouseClick(m.cmdCreateNew[0], Qt::LeftButton, Qt::NoModifier, m.cmdCreateNew[0]->rect().center());
    ASSERT_EQ(manager.DocumentCount, before + 1) << "the panel's NEW Playback";
    const int32_t byButton = desk().currentPlayback;
    wing(43, 127);
    wing(43, 0);
    ASSERT_EQ(manager.DocumentCount, before + 2) << "the wing's note 43";
    const int32_t byNote = desk().currentPlayback;
    EXPECT_NE(byNote, byButton);
    for (const int32_t number : {byButton, byNote}) {
        frmPlayBackControl *p = manager.playbackWithNumber(number);
        ASSERT_NE(p, nullptr) << number;
        EXPECT_TRUE(p->Visible());
        // Making the playback is not enough: three ticks also run the engine over the tables that
        // were never sized.
        p->engine().resume();
        tick(*p, 3);
    }
}

TEST_F(DeskKeysTest, TheWingsPlaybackKeysStepTheCurrentPlaybackWithinThePlaybackWindows)
{
    playback(1, 2, false);
    playback(2, 2, false);
    desk().currentPlayback = 1;
    // The answer tells whether the current playback changed: stepping back from the first one is
    // refused and leaves the number as it was.
    EXPECT_FALSE(note(114, 127));
    EXPECT_TRUE(note(116, 127));
    EXPECT_EQ(desk().currentPlayback, 2);
    EXPECT_FALSE(note(116, 127)) << "the last playback window";
    EXPECT_EQ(desk().currentPlayback, 2);
    EXPECT_FALSE(note(114, 0)) << "a release";
    EXPECT_TRUE(note(114, 127));
    EXPECT_EQ(desk().currentPlayback, 1);
}

TEST_F(DeskKeysTest, OutsideProgrammingModeTheProgrammingKeysSwitchToItFirstByItsButton)
{
    frmPlayBackControl &p = playback(1, 3, false);
    desk().currentPlayback = 1;
    frmTop &top = frmTop::instance();
    struct Case {
        int note;
        int velocity;
        bool switches;
    };
    // The half of the stroke matters as well as the note: 16 switches the mode on its release and
    // 45 on its press, while the release of 40 does not.
    const Case cases[] = {{39, 127, false}, {40, 0, false}, {46, 127, false}, {16, 0, true}, {45, 127, true},
        {47, 127, false}, {15, 127, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.note);
        // Switched off again for each row, since a note that switches leaves it on. The rows share
        // one desk and are not started over.
        top.programingMode = false;
        note(c.note, c.velocity);
        EXPECT_EQ(top.programingMode, c.switches);
    }
    // In "Playback Only" the button is disabled, and so is the switch by a key; the key
    // still plays, as playing stays available.
    userModes::applyMode(userModes::kPlaybackOnly, false);
    // If the button were enabled here, the mode staying off would say nothing about the disabled
    // button holding the key back.
    ASSERT_FALSE(top.cmdProgramingMode->isEnabled());
    top.programingMode = false;
    note(34, 127);
    note(34, 0);
    EXPECT_FALSE(top.programingMode);
    EXPECT_TRUE(p.getTimerStatus());
}

// ---------------------------------------------------------------- refusals

TEST_F(DeskKeysTest, ALockedCurrentPlaybackRefusesTheWingKeysItsButtonsRefuse)
{
    frmPlayBackControl &p = playback(1, 3, false, 10);
    p.cuelist().setCurrentStep(1);
    desk().currentPlayback = 1;
    // Some keys act on the press, as 38 does, and others on the release, as 34 does. Sending both
    // halves shows that neither gets past the lock.
    const auto both = [this](int n) {
        note(n, 127);
        note(n, 0);
    };
    both(34);
    EXPECT_FALSE(p.getTimerStatus()) << "Play";
    both(38);
    EXPECT_EQ(p.cuelist().currentStep(), 1) << "next step";
    both(42);
    // The step is checked and not the count: from step 1 of 3 a recording that went through would
    // move to step 2 and leave the count at 3.
    EXPECT_EQ(p.cuelist().currentStep(), 1) << "record and add";
    both(41);
    EXPECT_EQ(p.cuelist().stepCount(), 3) << "Remove Scene";
    both(39); // no save dialog: the scripted service fails on one
    EXPECT_EQ(p.cuelist().stepCount(), 3) << "save";
    both(40);
    EXPECT_TRUE(p.Visible()) << "CLEAR ALL leaves a locked playback";
    deskKeys::Form_KeyDown(27, kShift);
    deskKeys::Form_KeyUp(27, kShift);
    EXPECT_TRUE(p.Visible()) << "and so does Shift+Escape";

    // The counter-check: only the priority changes, so the refusals above came from the lock and
    // not from a key that never worked.
    p.playbackPriority = 5;
    both(34);
    EXPECT_TRUE(p.getTimerStatus()) << "unlocked, the key plays";
}

TEST_F(DeskKeysTest, TheSaveKeyIsRefusedWhereTheUserModeRefusesSaving)
{
    // The playback has no steps, so a scene recorded on the way to saving would show as a count of
    // 1.
    frmPlayBackControl &p = playback(1, 0, false);
    desk().currentPlayback = 1;
    for (const QString &mode : {userModes::kUserOnly, userModes::kPlaybackOnly}) {
        SCOPED_TRACE(mode.toStdString());
        userModes::applyMode(mode, false);
        // A refused key still counts as taken, so the answer cannot tell a refusal from a save;
        // the step count does.
        EXPECT_TRUE(note(39, 127));
        EXPECT_EQ(p.cuelist().stepCount(), 0) << "no first scene recorded, no save dialog";
    }
    userModes::applyMode(userModes::kProgrammerUser, false);
    EXPECT_TRUE(note(39, 127));
    // Checked before instance() is used, so the test stops here if the key did not load the
    // dialog.
    ASSERT_TRUE(sequenceProperties::isLoaded());
    EXPECT_TRUE(sequenceProperties::instance().isVisible()) << "the save dialog opens";
    EXPECT_EQ(p.cuelist().stepCount(), 1) << "a first scene for the save";
}

} // namespace
} // namespace quill::test

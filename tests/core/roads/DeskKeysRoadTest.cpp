// The desk keys, the control wing and the locate function as the operator reaches them in
// the running desk: keys pressed on the focused layout, fixture list and panel; wing keys
// arriving on the MIDI input; "Locate Fixture" clicked on the fixture list and fixtures
// clicked on the layout while the playbacks run their chases.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "masters/frmStrobe.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/model/MidiDevices.h"
#include "programming/Main.h"
#include "support/FakeMidiDevices.h"
#include "support/PlaybackStart.h"

#include <QApplication>
#include <QListView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace quill::test {
namespace {

class DeskKeysRoadTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        midi_ = installFakeMidiDevice(frmTop::kControlWing);
        openDesk();
        frmTop::instance().initMidi();
        // Two washes: dimmer, pan, tilt, red, green, blue at channels 1-6 and 7-12.
        patchWashes(1, 2);
        // Programming Mode puts the list away; Tools brings it back.
        showFixtureListFromTools();
    }
    void TearDown() override
    {
        DeskRoadFixture::TearDown();
        installMidiDevices(nullptr);
    }
    // Playback number running a chase over channels first..last: every level between 0
    // and 200, one second a fade, so that every tick moves every channel it writes.
    frmPlayBackControl &chase(int32_t number, int32_t first, int32_t last)
    {
        frmPlayBackControl &p = makePlayback(number, 2);
        own(p, first, last);
        for (int32_t c = first; c <= last; ++c) {
            // Every channel fades, whatever its role.
            desk().channelFade[c] = true;
            p.cuelist().setLevel(c, 1, 0);
            p.cuelist().setLevel(c, 2, 200);
            p.engine().takeLevel(c, 0.0f);
        }
        setFadeTimes(p, 1.0f, 1.0f);
        startFrom(p, 1, 2);
        return p;
    }
    static int32_t level(int32_t c) { return desk().dmxLevels[c]; }
    static QPoint iconCentre(int n)
    {
        return fixture::pixelRect(fixture::instance().Flable[static_cast<size_t>(n)]).center();
    }
    static QPushButton *strobeAll() { return frmStrobe::instance().StrobeButton[1]; }

    FakeMidiDevices *midi_ = nullptr;
};

TEST_F(DeskKeysRoadTest, TheDeskKeysActFromTheFocusedLayoutFixtureListAndPanel)
{
    frmPlayBackControl &p = chase(1, 1, 6);
    desk().currentPlayback = 1;
    fixture &layoutWindow = fixture::instance();
    clickAt(&layoutWindow, QPoint(layoutWindow.width() - 5, layoutWindow.height() - 5));
    ASSERT_TRUE(layoutWindow.hasFocus());

    // Space held on the layout: "Strobe All" pressed until the key goes up.
    dialogs().clearRecord();
    QTest::keyPress(&layoutWindow, Qt::Key_Space);
    EXPECT_TRUE(strobeAll()->isDown());
    QTest::keyRelease(&layoutWindow, Qt::Key_Space);
    EXPECT_FALSE(strobeAll()->isDown());
    EXPECT_TRUE(dialogs().messages().empty());

    // Delete: the top bar's blackout, on and off again.
    QTest::keyClick(&layoutWindow, Qt::Key_Delete);
    EXPECT_TRUE(frmTop::instance().blackOutShown());
    EXPECT_TRUE(Main::instance().returnGrandBlackoutState());
    QTest::keyClick(&layoutWindow, Qt::Key_Delete);
    EXPECT_FALSE(Main::instance().returnGrandBlackoutState());

    // Pause on the fixture list: every playback pauses, and resumes with the next Pause.
    FixtureList &list = FixtureList::instance();
    clickAt(list.List1, list.List1->rect().center());
    ASSERT_TRUE(list.hasFocus());
    QTest::keyClick(&list, Qt::Key_Pause);
    EXPECT_FALSE(p.getTimerStatus());
    QTest::keyClick(&list, Qt::Key_Pause);
    EXPECT_TRUE(p.getTimerStatus());

    // Shift+Escape on the panel: CLEAR ALL when the key is let go.
    Main &panel = Main::instance();
    panel.sldrDimmer->setFocus(Qt::TabFocusReason);
    QTest::keyPress(panel.sldrDimmer, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(desk().channelOwnerPlayback[1], 1);
    QTest::keyRelease(panel.sldrDimmer, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(desk().channelOwnerPlayback[1], 0) << "the playback let its channels go";
    EXPECT_EQ(panel.cmdAllPlaybacks->text(), QStringLiteral("Empty Playback"));
}

TEST_F(DeskKeysRoadTest, TheWingsViewKeysStepThroughTheTopBarsViews)
{
    frmTop &top = frmTop::instance();
    // Two more views, from the view menu of the row: View 3 is shown.
    for (size_t i = 0; i < 2; ++i) {
        QPushButton *b = top.cmdLayers[i];
        clickAt(b, b->rect().center(), Qt::RightButton);
        QAction *add = nullptr;
        for (QAction *a : top.ClkLayerMenu->actions())
            if (a->text() == QStringLiteral("Add View"))
                add = a;
        ASSERT_NE(add, nullptr);
        chooseInOpenMenu(top.ClkLayerMenu, add);
        QApplication::processEvents();
    }
    ASSERT_TRUE(top.cmdLayers[2]->isVisible());
    ASSERT_EQ(top.currentViewIndex(), 2);

    // Key 112 steps to the next view when it is let go, past the last to the first.
    midi_->send(frmTop::kControlWing, 0x90, 112, 127);
    EXPECT_EQ(top.currentViewIndex(), 2) << "the press alone does not step";
    midi_->send(frmTop::kControlWing, 0x90, 112, 0);
    EXPECT_EQ(top.currentViewIndex(), 0);
    // Key 105 steps back, before the first to the last.
    midi_->send(frmTop::kControlWing, 0x90, 105, 127);
    midi_->send(frmTop::kControlWing, 0x90, 105, 0);
    EXPECT_EQ(top.currentViewIndex(), 2);
    // Keys 106 to 111 choose a view by its place: 107 is the second.
    midi_->send(frmTop::kControlWing, 0x90, 107, 127);
    midi_->send(frmTop::kControlWing, 0x90, 107, 0);
    EXPECT_EQ(top.currentViewIndex(), 1);
    EXPECT_EQ(fixture::instance().currentFixtureLayer, top.cmdLayers[1]->text());
    // A view key on another MIDI channel is none of the wing's.
    midi_->send(frmTop::kControlWing, 0x91, 106, 0);
    EXPECT_EQ(top.currentViewIndex(), 1);
}

TEST_F(DeskKeysRoadTest, TheWingsKeysArriveOnTheMidiInputAndLightTheWing)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    desk().currentPlayback = 1;
    ASSERT_TRUE(frmTop::instance().QuillmoraControlWing);
    midi_->send(frmTop::kControlWing, 0x90, 34, 127);
    midi_->send(frmTop::kControlWing, 0x90, 34, 0);
    EXPECT_TRUE(p.getTimerStatus()) << "Play";

    // The wheels become the fade time's, lit on key 115; a turn moves the panel's fader.
    midi_->openOutputPort->messages.clear();
    midi_->send(frmTop::kControlWing, 0x90, 115, 0);
    ASSERT_FALSE(midi_->openOutputPort->messages.empty());
    EXPECT_EQ(midi_->openOutputPort->messages.back(), (std::array<uint8_t, 3> {0x91, 115, 64}));
    const int32_t before = Main::instance().sldrFadetime->Value();
    midi_->send(frmTop::kControlWing, 0x90, 91, 1);
    EXPECT_EQ(Main::instance().sldrFadetime->Value(), before + 10);
    EXPECT_EQ(p.transport->vsliderFadeTime->Value(), before + 10);
}

TEST_F(DeskKeysRoadTest, LocateHoldsThePickedFixtureAgainstTheChasesAndGivesItBack)
{
    frmPlayBackControl &one = chase(1, 1, 6);
    frmPlayBackControl &two = chase(2, 7, 12);
    const auto run = [&](int ticks) {
        for (int i = 0; i < ticks; ++i) {
            playbackSet().tick(one.entry());
            playbackSet().tick(two.entry());
        }
    };
    run(3);
    FixtureList &list = FixtureList::instance();
    fixture &layoutWindow = fixture::instance();

    click(list.cmdLocateFixture);
    ASSERT_TRUE(list.findFixtureMode);
    EXPECT_EQ(list.cmdLocateFixture->text(), QStringLiteral("Select one Fixture Above"));
    saveWindowShot(frameOf(&list), roadShotName(QStringLiteral("FixtureListLocate")));

    // Wash 1 picked on the layout: dimmer full, pan and tilt centred, held against its chase.
    const std::vector<int32_t> before {level(1), level(2), level(3)};
    clickAt(&layoutWindow, iconCentre(1));
    EXPECT_EQ(level(1), 255);
    EXPECT_EQ(level(2), 128);
    EXPECT_EQ(level(3), 128);
    const int32_t red = level(4);
    const int32_t other = level(7);
    run(5);
    EXPECT_EQ(level(1), 255);
    EXPECT_EQ(level(2), 128);
    EXPECT_EQ(level(3), 128);
    EXPECT_NE(level(4), red) << "the channels locate leaves alone go on fading";
    EXPECT_NE(level(7), other) << "and so does the other playback";

    // Wash 2 picked: wash 1 gets back what it had, and its chase takes it again.
    clickAt(&layoutWindow, iconCentre(2));
    EXPECT_EQ((std::vector<int32_t> {level(1), level(2), level(3)}), before);
    EXPECT_FALSE(desk().loneChannel[1]);
    EXPECT_EQ(level(7), 255);
    EXPECT_EQ(level(8), 128);
    run(5);
    EXPECT_NE(level(1), before[0]);
    EXPECT_EQ(level(7), 255) << "held against the second playback's fade";
    EXPECT_EQ(level(8), 128);

    // Locate off: wash 2 is given back and fades with its chase again.
    click(list.cmdLocateFixture);
    EXPECT_FALSE(list.findFixtureMode);
    EXPECT_EQ(list.cmdLocateFixture->text(), QStringLiteral("Locate Fixture"));
    EXPECT_FALSE(desk().loneChannel[7]);
    const int32_t given = level(7);
    run(5);
    EXPECT_NE(level(7), given);
}

} // namespace
} // namespace quill::test

// Turning the selected fixtures on (the control palette's "Initialize All Selected
// Fixtures" and "Release Fixture to Init") with the desk's real priority check and
// playbacks: the range names of the profile, their fallbacks, and a refusal by priority.
// And the channel properties window opened from a palette fader's channel label: its
// boxes, the invert flag at the fake interface, and the show marked changed on opening.
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/model/ClsFixture.h"
#include "layout/Wheel.h"
#include "layout/fixture.h"
#include "palettes/PaletteFadersPage.h"
#include "palettes/PaletteMotion.h"
#include "palettes/frmPalettes.h"
#include "programming/Main.h"
#include "programming/PROPTYPE.h"
#include "support/PatchHelpers.h"
#include "support/PlaybackFixture.h"
#include "support/WindowChecks.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace quill::test {
namespace {

// The profile's k-th channel keeps its ranges in slot k + 1.
struct Range {
    int channel; // 1-based position in the profile
    int index; // 1..50
    const char *name;
    int16_t from;
    int16_t too;
};

class TurnOnLightsTest : public OutputFixture {
protected:
    // Two heads from channel 1 and 6: shutter, dimmer, pan, tilt, control.
    void patchHeads(const std::vector<Range> &ranges)
    {
        patchFixturesOf(dialogs(), QStringLiteral("Head"), {"shutter", "dimmer", "pan", "tilt", "control"}, 1,
            2, patch::deskPatchHooks());
        DeskState &d = desk();
        ClsFixture &p = d.profile(d.fixtureProfileSlot[1]);
        for (const Range &r : ranges) {
            p.setProperties(r.index, r.channel + 1, QLatin1String(r.name));
            p.setFrom(r.index, r.channel + 1, r.from);
            p.setToo(r.index, r.channel + 1, r.too);
        }
        ASSERT_EQ(d.fixtureShutterChannel[1], 1);
        ASSERT_EQ(d.fixtureDimmerChannel[1], 2);
        ASSERT_EQ(d.fixturePanChannel[1], 3);
        ASSERT_EQ(d.fixtureTiltChannel[1], 4);
        makePlayback(1, 0);
        d.currentPlayback = 1;
    }
    static void select(std::initializer_list<int> fixtures)
    {
        for (int f : fixtures)
            fixture::instance().Flable[size_t(f)].isSelected(true);
    }
    static std::vector<int> levels(int first, int last)
    {
        std::vector<int> v;
        for (int c = first; c <= last; ++c)
            v.push_back(desk().dmxLevels[c]);
        return v;
    }
};

TEST_F(TurnOnLightsTest, RangeNamesAndTheirFallbacksGiveTheLevels)
{
    struct Case {
        const char *what;
        std::vector<Range> ranges;
        std::vector<int> expected; // shutter, dimmer, pan, tilt, control
    };
    const std::vector<Case> cases = {
        {"no ranges: open and full at 255, centred", {}, {255, 255, 128, 128, 0}},
        {"the ranges' highest values", {{1, 1, "Open Shutter", 200, 230}, {2, 1, "full on", 240, 250}},
            {230, 250, 128, 128, 0}},
        {"Open after Open Shutter", {{1, 1, "Closed", 0, 7}, {1, 2, "Open", 8, 15}}, {15, 255, 128, 128, 0}},
        {"100% without full on is not looked at", {{2, 1, "100%", 200, 210}}, {255, 255, 128, 128, 0}},
        {"Init and ALLON in any case, the last wins", {{5, 1, "Init", 10, 19}, {5, 2, "ALLON", 20, 29}},
            {255, 255, 128, 128, 20}},
        {"a range past 36 is never an initial value", {{5, 1, "init", 10, 19}, {5, 37, "allon", 99, 99}},
            {255, 255, 128, 128, 10}},
    };
    patchHeads({});
    DeskState &d = desk();
    ClsFixture &profile = d.profile(d.fixtureProfileSlot[1]);
    dialogs().clearRecord();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh start for each case: no ranges, every level and owner back to none.
        for (int slot = 1; slot <= 6; ++slot)
            for (int r = 1; r <= 50; ++r)
                profile.setProperties(r, slot, QString());
        for (const Range &r : c.ranges) {
            profile.setProperties(r.index, r.channel + 1, QLatin1String(r.name));
            profile.setFrom(r.index, r.channel + 1, r.from);
            profile.setToo(r.index, r.channel + 1, r.too);
        }
        for (int ch = 1; ch <= 10; ++ch) {
            d.dmxLevels[ch] = 0;
            d.channelOwnerPlayback[ch] = 0;
        }
        select({1});
        palettemotion::turnOnLights(desk(), palettemotion::deskMotion(), false);
        EXPECT_EQ(levels(1, 5), c.expected);
        EXPECT_EQ(levels(6, 10), std::vector<int>(5, 0)) << "fixture 2 is not selected";
        for (int ch = 1; ch <= 4; ++ch)
            EXPECT_EQ(desk().channelOwnerPlayback[ch], 1) << ch;
        EXPECT_TRUE(dialogs().messages().empty());
    }
}

TEST_F(TurnOnLightsTest, AHigherPriorityPlaybackKeepsItsChannelsAndForcedCentringIsRecorded)
{
    patchHeads({{5, 1, "init", 60, 70}});
    DeskState &d = desk();
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    // Playback 2 at priority 8 holds fixture 2's dimmer and control channel.
    makePlayback(2, 0);
    manager.setPlaybackPriority(2, 8, false);
    for (int ch : {7, 10}) {
        d.channelOwnerPlayback[ch] = 2;
        d.dmxLevels[ch] = 40;
    }
    // Playback 1 running a scene, for the centring to be recorded into.
    frmPlayBackControl &p = makePlayback(1, 1);
    d.currentPlayback = 1;
    p.transport->cmdGo->click();
    // Nothing selected: nothing changes.
    palettemotion::turnOnLights(d, palettemotion::deskMotion(), true);
    EXPECT_EQ(levels(1, 10), std::vector<int>({0, 0, 0, 0, 0, 0, 40, 0, 0, 40}));

    select({1, 2});
    palettemotion::turnOnLights(d, palettemotion::deskMotion(), true);
    EXPECT_EQ(levels(1, 5), std::vector<int>({255, 255, 128, 128, 60}));
    EXPECT_EQ(levels(6, 10), std::vector<int>({255, 40, 128, 128, 40})) << "the priority-8 channels refused";
    EXPECT_EQ(d.channelOwnerPlayback[7], 2);
    EXPECT_EQ(d.channelOwnerPlayback[10], 2);
    EXPECT_EQ(d.currentPlayback, 1) << "playback 1 holds no sequence file: it stays current";
    const int32_t step = 1;
    EXPECT_EQ(p.cuelist().level(3, step), 128) << "forced centring goes into the step";
    EXPECT_EQ(p.cuelist().level(9, step), 128);
    EXPECT_EQ(p.cuelist().level(2, step), 255);
    // The levels reach the interface as they are.
    const std::vector<int> frame = tickAndRead(10);
    ASSERT_EQ(frame.size(), 10u);
    EXPECT_EQ(frame[1], 255);
    EXPECT_EQ(frame[6], 40);
}

// ---------------------------------------------------------------- channel properties

class ChannelPropertiesTest : public OutputFixture {
protected:
    void TearDown() override
    {
        PROPTYPE::instance().close();
        OutputFixture::TearDown();
    }
    // The palette's faders page for the selected par, as the operator opens it.
    static Wheel &paletteFader(int k)
    {
        frmPalettes &palette = frmPalettes::instance();
        palette.show();
        palette.cmdUser_Click();
        return *palette.fadersPage->fader(k);
    }
};

TEST_F(ChannelPropertiesTest, TheFadersChannelLabelOpensItsFlagsAndInvertReachesTheInterface)
{
    patchFixturesOf(
        dialogs(), QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 1, 2, patch::deskPatchHooks());
    DeskState &d = desk();
    fixture::instance().Flable[2].isSelected(true);
    Wheel &red = paletteFader(2);
    const int32_t channel = red.myChannelNumber;
    ASSERT_GE(channel, 5);
    d.channelFade[channel] = true;
    d.channelInvert[channel] = false;
    d.channelFadeOut[channel] = true;
    d.showChanged = false;

    ASSERT_TRUE(red.lblChannel->isVisible());
    QTest::mouseClick(red.lblChannel, Qt::LeftButton, {}, red.lblChannel->rect().center());
    PROPTYPE &w = PROPTYPE::instance();
    ASSERT_TRUE(w.isVisible()) << "the channel label opens the channel's properties";
    EXPECT_EQ(w.windowTitle(), QString::number(channel));
    EXPECT_TRUE(w.fade->isChecked());
    EXPECT_FALSE(w.INVALL->isChecked());
    EXPECT_TRUE(w.chkIsFadeOutChannel->isChecked());
    EXPECT_FALSE(w.chkIsFadeOutChannel->isEnabled()) << "it can only be read here";
    EXPECT_TRUE(d.showChanged) << "opening the window counts as a change";
    EXPECT_EQ(w.fade->text(), QStringLiteral("Fade Channel"));
    EXPECT_EQ(w.INVALL->text(), QStringLiteral("Invert Channel Output"));
    EXPECT_EQ(w.chkIsFadeOutChannel->text(), QStringLiteral("Fade Out Channel"));
    EXPECT_EQ(w.size(), QSize(285, 104));
    const WindowCheckReport reach = checkControlsReachable(&w);
    EXPECT_TRUE(reach.problems.isEmpty()) << reach.problems.join(QLatin1Char('\n')).toStdString();
    saveWindowShot(&w, QStringLiteral("channel-properties"));

    // Invert ticks for this channel only; the next frame sends 255 minus its level.
    d.dmxLevels[channel] = 55;
    d.dmxLevels[channel + 1] = 66;
    QTest::mouseClick(w.INVALL, Qt::LeftButton, {}, QPoint(8, w.INVALL->height() / 2));
    EXPECT_TRUE(d.channelInvert[channel]);
    EXPECT_FALSE(d.channelInvert[channel + 1]);
    const std::vector<int> frame = tickAndRead(channel + 1);
    ASSERT_EQ(frame.size(), size_t(channel + 1));
    EXPECT_EQ(frame[size_t(channel - 1)], 200);
    EXPECT_EQ(frame[size_t(channel)], 66);
    QTest::mouseClick(w.fade, Qt::LeftButton, {}, QPoint(8, w.fade->height() / 2));
    EXPECT_FALSE(d.channelFade[channel]);

    // Another fader's label while it is open: the window follows that channel, and
    // refilling an open window changes nothing of the show.
    d.showChanged = false;
    Wheel &green = paletteFader(3);
    d.channelFade[green.myChannelNumber] = true;
    QTest::mouseClick(green.lblChannel, Qt::LeftButton, {}, green.lblChannel->rect().center());
    EXPECT_EQ(w.windowTitle(), QString::number(green.myChannelNumber));
    EXPECT_TRUE(w.fade->isChecked());
    EXPECT_FALSE(w.INVALL->isChecked());
    EXPECT_FALSE(d.showChanged);

    QTest::mouseClick(w.cmdClose, Qt::LeftButton, {}, w.cmdClose->rect().center());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.channel(), green.myChannelNumber) << "the channel outlives closing";
}

} // namespace
} // namespace quill::test

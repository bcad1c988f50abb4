// The control palette's Faders page and its handling of the faders: the fader set per
// fixture type, a change carried to the same-named channel of the other selected fixtures
// behind the priority check, the property picker, the live display after the tick, the
// wheel, and the release and lamp buttons; the Joystick tab with the XY pad page; the init
// buttons and live mode.
#include "palettes/frmPalettes.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/PatchFixtures.h"
#include "layout/Wheel.h"
#include "layout/fixture.h"
#include "layout/frmProperties.h"
#include "palettes/JoystickPage.h"
#include "palettes/PaletteFadersPage.h"
#include "palettes/model/clsPalettePreset.h"
#include "platform/ButtonPlus.h"
#include "platform/model/Twips.h"
#include "support/PatchHelpers.h"
#include "support/PlaybackFixture.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace quill::test {
namespace {

// Value range r of the profile's channel slot (channel position + 1).
void setRange(ClsFixture &profile, int r, int slot, const QString &name, int16_t from, int16_t too)
{
    // Name, lower and upper bound are stored under the same range and slot pair. For a profile of
    // dimmer and shutter the shutter is the second channel, so its slot is 3.
    profile.setProperties(r, slot, name);
    profile.setFrom(r, slot, from);
    profile.setToo(r, slot, too);
}

// Runs the palette against a desk with one stopped, single-step playback, which is the current one
// and so becomes the owner of changes made by hand. Tests patch first, then select, then open the
// Faders page, because the faders are built from the selection found at that moment.
class PaletteFadersTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        makePlayback(1, 1);
        desk().currentPlayback = 1;
    }
    // count fixtures of a profile from channel start.
    void patch(const QString &profile, const QStringList &attributes, int start, int count)
    {
        // Fixtures are laid out back to back, so three four-channel fixtures from channel 1 take
        // 1-12. Fixture numbers run on from the previous patch.
        patchFixturesOf(dialogs(), profile, attributes, start, count, patch::deskPatchHooks());
    }
    static void select(std::initializer_list<int> fixtures)
    {
        // Sets the selection flags directly and leaves other fixtures as they were, so a test that
        // narrows the selection clears flags itself. The open palette is not refreshed here; that
        // takes a call to refreshButtons.
        fixture &layout = fixture::instance();
        for (int f : fixtures)
            layout.Flable[static_cast<size_t>(f)].isSelected(true);
    }
    static frmPalettes &openFaders()
    {
        // A real click on the tab goes through the palette's own page change, which marks the tab
        // active and builds the faders for the current selection.
        frmPalettes &p = frmPalettes::instance();
        p.show();
        QTest::mouseClick(p.cmdUser, Qt::LeftButton, Qt::NoModifier, p.cmdUser->rect().center());
        return p;
    }
    // Playback 2 at priority 10 holds channel c at level.
    void lockChannel(int32_t c, int32_t level)
    {
        // Playback 2 is made on the first call and reused afterwards, so one test can lock several
        // channels in turn.
        if (!frmPlayBackManager::instance().playbackWithNumber(2))
            makePlayback(2, 1);
        own(*frmPlayBackManager::instance().playbackWithNumber(2), c, c);
        frmPlayBackManager::instance().setPlaybackPriority(2, 10, false);
        // The level goes straight into the output, past the priority check, to give the tests a
        // value that a refused change must leave standing.
        desk().dmxLevels[c] = level;
    }
    static void click(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
};

// The four-channel Pars start at 1, 5 and 9 and the three-channel Spots at 13 and 16. Selecting 5,
// 2, 4 in that order shows that the lowest number stands for its type, not the first one picked:
// fixture 2 for the Pars and 4 for the Spots.
TEST_F(PaletteFadersTest, OneFaderSetPerTypeStandsForItsLowestSelectedFixture)
{
    patch(QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 1, 3); // fixtures 1-3, channels 1-12
    patch(QStringLiteral("Spot"), {"pan", "tilt", "dimmer"}, 13, 2); // fixtures 4-5, channels 13-18
    desk().dmxLevels[16] = 77;
    select({5, 2, 4});
    frmPalettes &p = openFaders();
    // Four Par channels and three Spot channels make seven faders, although three fixtures are
    // selected.
    ASSERT_EQ(p.fadersPage->faderCount(), 7);
    const int32_t fixtures[] = {2, 2, 2, 2, 4, 4, 4};
    const int32_t channels[] = {5, 6, 7, 8, 13, 14, 15};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(p.fadersPage->fader(k)->myFixtureNumber, fixtures[k - 1]) << "fader " << k;
        EXPECT_EQ(p.fadersPage->fader(k)->myChannelNumber, channels[k - 1]) << "fader " << k;
        // The position within the profile starts again with each set: fader 5 is the Spot's
        // channel 1, while its desk channel is 13.
        EXPECT_EQ(p.fadersPage->fader(k)->myChannelNumberLightClass, k <= 4 ? k : k - 4);
        EXPECT_TRUE(p.fadersPage->fader(k)->isVisible());
    }
    EXPECT_EQ(p.fadersPage->fader(5)->channelName, QStringLiteral("pan"));
    EXPECT_EQ(
        p.fadersPage->faderPlaceTwips(1), QPoint(frmPalettes::kFaderLeftTwips, frmPalettes::kFaderTopTwips));
    // Faders stand side by side without a gap, so the second lies exactly one fader width to the
    // right.
    EXPECT_EQ(p.fadersPage->faderPlaceTwips(2),
        QPoint(frmPalettes::kFaderLeftTwips + Wheel::kWidthTwips, frmPalettes::kFaderTopTwips));

    // The selection changes to fixture 3 alone: the faders move to its channels.
    fixture::instance().Flable[2].isSelected(false);
    fixture::instance().Flable[4].isSelected(false);
    fixture::instance().Flable[5].isSelected(false);
    select({3});
    // The flags were changed behind the palette's back, so it has to be asked to rebuild. Fixture
    // 3 starts at 1 + 2 * 4 = 9, which the first fader must now show.
    p.refreshButtons();
    ASSERT_EQ(p.fadersPage->faderCount(), 4);
    EXPECT_EQ(p.fadersPage->fader(1)->myChannelNumber, 9);
    EXPECT_EQ(p.release->themeColor(), 0x400000);

    // Nothing selected: no fader, the release buttons back to grey.
    fixture::instance().Flable[3].isSelected(false);
    p.refreshButtons();
    EXPECT_EQ(p.fadersPage->faderCount(), 0);
    EXPECT_EQ(p.release->themeColor(), 0x404040);
}

TEST_F(PaletteFadersTest, AChangeReachesTheSameNamedChannelOfTheOthersWhereThePriorityCheckAllows)
{
    patch(QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 1, 3);
    patch(QStringLiteral("Spot"), {"pan", "tilt", "red", "red"}, 13, 1); // fixture 4
    lockChannel(9, 40); // fixture 3's dimmer
    select({1, 2, 3, 4});
    frmPalettes &p = openFaders();
    // Four faders for the Par and four for the Spot; the Spot's two red channels each get a fader
    // of their own.
    ASSERT_EQ(p.fadersPage->faderCount(), 8);

    // Fader 1 is fixture 1's dimmer. The Spot has no dimmer, so this change can reach just the two
    // other Pars.
    click(p.fadersPage->fader(1)->LBL255);
    DeskState &d = desk();
    EXPECT_EQ(d.dmxLevels[1], 255);
    EXPECT_EQ(d.dmxLevels[5], 255) << "fixture 2 follows";
    EXPECT_EQ(d.channelOwnerPlayback[5], 1);
    EXPECT_EQ(d.dmxLevels[9], 40) << "fixture 3's dimmer belongs to a higher playback";
    EXPECT_EQ(d.channelOwnerPlayback[9], 2);

    // Red: a fixture of another type with two red channels follows with its first.
    dialogs().text(QStringLiteral("120"));
    // Clicking the value asks for a number, so the answer has to be queued before the click. Red
    // lies on 2, 6 and 10 in the Pars and on 15 and 16 in the Spot, where 16 must stay at 0.
    click(p.fadersPage->fader(2)->lblValue);
    EXPECT_EQ(d.dmxLevels[2], 120);
    EXPECT_EQ(d.dmxLevels[6], 120);
    EXPECT_EQ(d.dmxLevels[10], 120);
    EXPECT_EQ(d.dmxLevels[15], 120);
    EXPECT_EQ(d.dmxLevels[16], 0);
    // The stopped playback took the change into its step.
    frmPlayBackControl &p1 = *frmPlayBackManager::instance().playbackWithNumber(1);
    // Channel 6 is fixture 2's red, so the step records the carried change as well as that of the
    // fader's own channel.
    EXPECT_EQ(p1.cuelist().level(6, p1.cuelist().currentStep()), 120);
}

// Jogging changes the level from a timer while the button is held, a different path from a click
// on the fader. It must still be refused on a channel that a higher playback holds.
TEST_F(PaletteFadersTest, AJogOnAStoppedPlaybackAsksThePriorityCheckLikeAnyHandChange)
{
    patch(QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 1, 2);
    lockChannel(1, 40);
    select({1, 2});
    frmPalettes &p = openFaders();
    Wheel &dimmer = *p.fadersPage->fader(1);
    // The fader opens at the live level, so 40 is also the value it has to return to once the jog
    // has been refused.
    ASSERT_EQ(dimmer.myValue(), 40);
    ASSERT_FALSE(frmPlayBackManager::instance().getChaserFlag(1));
    dimmer.frmFader_MouseDown(100);
    // The test clock is moved on by hand and the timer handler called directly, so the jog covers
    // half a second in five steps without depending on real time.
    for (int i = 0; i < 5; ++i) {
        clock().advanceMs(100);
        dimmer.tmrScroll_Timer();
    }
    dimmer.frmFader_MouseUp();
    EXPECT_EQ(desk().dmxLevels[1], 40) << "the held channel kept its level";
    EXPECT_EQ(desk().channelOwnerPlayback[1], 2);
    // The display comes back to the live level after the next tick.
    p.updateDMXValueDisplay(false);
    // With false the new values reach the faders through the event loop, so the events must run
    // before the fader is read.
    QApplication::processEvents();
    EXPECT_EQ(dimmer.myValue(), 40);
}

TEST_F(PaletteFadersTest, TheDisplayFollowsTheOutputAfterTheTickAndLeavesTheFaderBeingPicked)
{
    patch(QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 1, 1);
    select({1});
    frmPalettes &p = openFaders();
    desk().dmxLevels[1] = 90;
    desk().dmxLevels[2] = 60;
    // No playback 3 exists here; the number under the fader comes from the channel's owner entry
    // alone.
    desk().channelOwnerPlayback[1] = 3;
    // Names fader 2 as the one whose property picker is open. Its display must hold still
    // meanwhile, while fader 1 goes on following the output.
    p.refreshTimerActive = 2;
    // The output tick.
    frmPlayBackManager::instance().HiResTimer1_Timer();
    EXPECT_EQ(p.fadersPage->fader(1)->myValue(), 0) << "the tick itself only notes the change";
    QApplication::processEvents();
    // The work is split in two: the tick notes that levels changed and the event loop updates the
    // faders later, which keeps window drawing out of the output timer.
    EXPECT_EQ(p.fadersPage->fader(1)->myValue(), 90);
    EXPECT_EQ(p.fadersPage->fader(1)->lblValue->text(), QStringLiteral("90"));
    EXPECT_EQ(p.fadersPage->fader(1)->lblPlaybackNumber[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(p.fadersPage->fader(2)->myValue(), 0) << "the picker's fader is left alone";
    p.refreshTimerActive = 0;
    // Zero means that no picker is open, so fader 2 catches up to 60. Passing true sets the values
    // within the call, so no events need to run first.
    p.updateDMXValueDisplay(true);
    EXPECT_EQ(p.fadersPage->fader(2)->myValue(), 60) << "the first display sets every fader at once";

    // Off another page the display does nothing.
    p.cmdUser->setThemeColor(frmPalettes::kTabColour);
    desk().dmxLevels[1] = 10;
    p.updateDMXValueDisplay(false);
    QApplication::processEvents();
    EXPECT_EQ(p.fadersPage->fader(1)->myValue(), 90);
}

TEST_F(PaletteFadersTest, TheFaderNamesTheNamedRangeOfItsLevelPastAnUnusedOne)
{
    patch(QStringLiteral("Par"), {"dimmer", "shutter"}, 1, 1);
    ClsFixture &profile = desk().profile(desk().fixtureProfileSlot[1]);
    // Shutter is the second channel, hence slot 3. Ranges 1 and 3 are filled and 2 is skipped, so
    // a search that stopped at the first empty range would never find "strobe".
    setRange(profile, 1, 3, QStringLiteral("closed"), 0, 63);
    // Range 2 is left unused (no name, 0..0).
    setRange(profile, 3, 3, QStringLiteral("strobe"), 128, 255);
    select({1});
    frmPalettes &p = openFaders();
    Wheel &shutter = *p.fadersPage->fader(2);
    ASSERT_EQ(shutter.channelName, QStringLiteral("shutter"));
    const struct {
        int16_t level;
        const char *label;
    } cases[] = {{200, "strobe"}, {0, "closed"}, {100, "closed"} /* no range: unchanged */, {128, "strobe"}};
    // The order of the cases matters. Level 100 lies in neither range and keeps the label of the
    // case before it, "closed" from level 0. Level 128 then shows that the lower bound belongs to
    // its range.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        desk().dmxLevels[2] = c.level;
        p.updateDMXValueDisplay(true);
        QApplication::processEvents();
        ASSERT_EQ(shutter.myValue(), c.level);
        EXPECT_EQ(shutter.lblChannel->text(), QLatin1String(c.label));
    }
}

// Follows one picker through a partly refused choice, the cell that opens the FX tool, and a
// choice refused on the fader's own channel. The last two differ in effect: a refusal on another
// fixture skips just that fixture, while one on the fader's own channel stops the whole change.
TEST_F(PaletteFadersTest, ThePropertyPickerAppliesARangeToEverySelectedFixtureBehindThePriorityCheck)
{
    patch(QStringLiteral("Par"), {"dimmer", "shutter"}, 1, 3); // shutters on 2, 4 and 6
    ClsFixture &profile = desk().profile(desk().fixtureProfileSlot[1]);
    const struct {
        const char *name;
        int16_t from, too;
    } ranges[] = {{"closed", 0, 63}, {"open", 64, 127}, {"strobe", 128, 255}};
    for (int r = 0; r < 3; ++r) {
        // Ranges count from 1 in the profile, while the table here counts from 0.
        profile.setProperties(r + 1, 3, QLatin1String(ranges[r].name));
        profile.setFrom(r + 1, 3, ranges[r].from);
        profile.setToo(r + 1, 3, ranges[r].too);
    }
    lockChannel(6, 200);
    select({1, 2, 3});
    frmPalettes &p = openFaders();
    Wheel &shutter = *p.fadersPage->fader(2);
    ASSERT_EQ(shutter.channelName, QStringLiteral("shutter"));
    click(shutter.ButtonPlus1);
    frmProperties *picker = frmProperties::loaded();
    ASSERT_NE(picker, nullptr);
    // Three named ranges and the FX cell make four. Cells are numbered from 1, so index 4 is the
    // last one.
    ASSERT_EQ(picker->cellCount(), 4);
    EXPECT_EQ(picker->cells()[4].tag, frmProperties::kFxCreator);
    // The tag carries the range's bounds as text, and picking the cell sends its lower bound:
    // "64,127" gives level 64.
    EXPECT_EQ(picker->cells()[2].tag, QStringLiteral("64,127"));
    click(picker->cells()[2].label);

    EXPECT_EQ(frmProperties::loaded(), nullptr);
    EXPECT_EQ(shutter.myValue(), 64);
    // Picking a range also narrows the fader's travel to it, so later moves stay between 64 and
    // 127.
    EXPECT_EQ(shutter.minValue, 64);
    EXPECT_EQ(shutter.maxValue, 127);
    EXPECT_EQ(desk().dmxLevels[2], 64);
    EXPECT_EQ(desk().dmxLevels[4], 64);
    EXPECT_EQ(desk().dmxLevels[6], 200) << "the higher playback's shutter stays";
    // Back to zero, the fader takes part in the live display again, and that lets its label follow
    // the new level.
    EXPECT_EQ(p.refreshTimerActive, 0);
    EXPECT_EQ(shutter.lblChannel->text(), QStringLiteral("open")) << "the fader names the range it is in";

    // The last cell opens the FX tool on the fader's channel type.
    click(shutter.ButtonPlus1);
    // The earlier picker is gone after its choice, so the old pointer must not be used again; each
    // opening fetches the new one.
    picker = frmProperties::loaded();
    ASSERT_NE(picker, nullptr);
    click(picker->cells()[4].label);
    EXPECT_TRUE(ShapeGeneratorWin::instance().isVisible());
    EXPECT_EQ(ShapeGeneratorWin::instance().fxChannelName, QStringLiteral("shutter"));
    // The FX tool is a shared window, so it is put away again before the test goes on.
    ShapeGeneratorWin::instance().hide();

    // The fader's own channel refused: nothing is written and the picker still closes.
    lockChannel(2, 10);
    click(shutter.ButtonPlus1);
    picker = frmProperties::loaded();
    ASSERT_NE(picker, nullptr);
    click(picker->cells()[3].label);
    EXPECT_EQ(frmProperties::loaded(), nullptr);
    EXPECT_EQ(desk().dmxLevels[2], 10);
    // Range 3 would have sent 128. Fixture 2's channel was free to take it, yet it stays at 64
    // because the fader's own channel was refused first.
    EXPECT_EQ(desk().dmxLevels[4], 64);
}

TEST_F(PaletteFadersTest, TheWheelStepsTheLastTouchedFaderAndOtherwiseOnlyNamesTheTurn)
{
    patch(QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 1, 2);
    select({1, 2});
    frmPalettes &p = openFaders();
    // 120 is one wheel notch in Qt's units, and its sign gives the direction.
    int32_t keys = 0, up = 120, down = -120, x = 0, y = 0;
    p.mouseWheel(keys, up, x, y);
    EXPECT_EQ(desk().dmxLevels[1], 0) << "no fader was touched yet";
    // Passing the pointer over fader 2 makes it the wheel's target. Without that the turn above
    // had nothing to act on.
    p.fadersPage->Wheel1_FaderMouseMove(2);
    p.mouseWheel(keys, up, x, y);
    p.mouseWheel(keys, up, x, y);
    p.mouseWheel(keys, down, x, y);
    // Two notches up and one down leave 0 + 1 + 1 - 1 = 1, one level per notch. Channel 6, the
    // other fixture's red, follows as with any change on the fader.
    EXPECT_EQ(desk().dmxLevels[2], 1);
    EXPECT_EQ(desk().dmxLevels[6], 1);

    fixture::instance().Flable[1].isSelected(false);
    fixture::instance().Flable[2].isSelected(false);
    // With nothing selected the rebuild removes the faders, so the earlier target no longer counts
    // and the turn just shows up in the window title.
    p.refreshButtons();
    p.mouseWheel(keys, down, x, y);
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Form Scroll Down"));
}

// Each Spot takes four channels, so fixture 1 has 1-4 and fixture 2 has 5-8. Every channel starts
// at 99, owned and flagged alike, so whatever differs afterwards is the work of the release.
TEST_F(PaletteFadersTest, ReleaseCentresPanAndTiltAndFreesTheSelectedFixturesOnly)
{
    patch(QStringLiteral("Spot"), {"pan", "panfine", "tilt", "dimmer"}, 1, 2);
    DeskState &d = desk();
    for (int c = 1; c <= 8; ++c) {
        d.dmxLevels[c] = 99;
        d.channelOwnerPlayback[c] = 1;
        d.loneChannel[c] = true;
    }
    d.spotlightChannel[4] = true;
    select({1});
    frmPalettes &p = openFaders();
    click(p.release);
    // Pan and tilt go to 128 and the fine channel to 0, which together make the middle of a 16-bit
    // pan: 128 * 256 + 0 = 32768 of 65536 steps.
    const int levels[] = {128, 0, 128, 99, 99, 99, 99, 99};
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(d.dmxLevels[c], levels[c - 1]) << "channel " << c;
        // Channel 4, the dimmer marked above as a spotlight channel, keeps its level, owner and
        // flag. So does the whole of fixture 2, which is not selected.
        const bool released = c <= 3;
        EXPECT_EQ(d.channelOwnerPlayback[c], released ? 0 : 1) << "channel " << c;
        EXPECT_EQ(d.loneChannel[c], !released) << "channel " << c;
    }
    EXPECT_EQ(d.currentPlayback, 1);
}

TEST_F(PaletteFadersTest, LampOnAndOffSendTheirRangesToFreeChannels)
{
    patch(QStringLiteral("Spot"), {"dimmer", "control"}, 1, 2); // control on 2 and 4
    ClsFixture &profile = desk().profile(desk().fixtureProfileSlot[1]);
    // The two names are spelled with different capitals on purpose, and both must be found by
    // their buttons.
    setRange(profile, 1, 3, QStringLiteral("Lamp On"), 230, 239);
    setRange(profile, 2, 3, QStringLiteral("lamp off"), 240, 249);
    profile.setProperties(40, 3, QStringLiteral("lamp on"));
    // A second "lamp on" far down the list starts at 5. If the search reached it and took it,
    // channel 2 would show 5 and not 230.
    profile.setFrom(40, 3, 5);
    lockChannel(4, 0);
    // The lamp buttons go by the channel's owner, so fixture 2's control channel is given to
    // playback 2 outright.
    desk().channelOwnerPlayback[4] = 2;
    select({1, 2});
    frmPalettes &p = openFaders();
    click(p.LampOn);
    EXPECT_EQ(desk().dmxLevels[2], 230) << "range 40 is never looked at";
    EXPECT_EQ(desk().channelOwnerPlayback[2], 1);
    EXPECT_EQ(desk().dmxLevels[4], 0) << "another playback's channel is left alone";

    // Switching lamps off asks first, and the answer has to be queued before the click. After No
    // the level stays at 230; after Yes it becomes 240, the lower bound of the "lamp off" range.
    dialogs().answer(DialogAnswer::No);
    click(p.LampOff);
    EXPECT_EQ(desk().dmxLevels[2], 230);
    dialogs().answer(DialogAnswer::Yes);
    click(p.LampOff);
    EXPECT_EQ(desk().dmxLevels[2], 240);
}

TEST_F(PaletteFadersTest, TheTabsAndTheBottomRowFollowTheWindowsWidth)
{
    frmPalettes &p = frmPalettes::instance();
    p.show();
    p.resize(twips::toPixelsRounded(12000), 500);
    // The left edges in twips for a window 12000 twips wide. Both rows of eight tabs share these
    // columns, so tab i and tab i + 8 stand one above the other.
    const int lefts[] = {195, 1630, 3035, 4440, 5860, 7280, 8700, 10120};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(p.tabs()[size_t(i)]->x(), twips::toPixelsRounded(lefts[i])) << "tab " << i;
        EXPECT_EQ(p.tabs()[size_t(i + 8)]->x(), twips::toPixelsRounded(lefts[i])) << "tab " << i + 8;
    }
    // The Init button takes the width divided by 2.5, here 4800 twips, and the release button
    // begins 30 twips after that, at 4830.
    EXPECT_EQ(p.Init->width(), twips::toPixelsRounded(12000 / 2.5));
    EXPECT_EQ(p.release->x(), twips::toPixelsRounded(30 + 4800));
    // Each edge is rounded to pixels separately, so the last button has to take up the remainder
    // for the row to end flush.
    EXPECT_EQ(p.LampOff->x() + p.LampOff->width(), p.width()) << "the row ends at the window's edge";
    EXPECT_EQ(p.Init->y() + p.Init->height(), p.height());
    EXPECT_EQ(p.cmdMisc3->text(), QStringLiteral("Misc 3"));
}

// Counts the tabs in the active colour. A count of 1 together with a check on the expected tab
// proves that the previous tab was put back.
int redTabs(const frmPalettes &p)
{
    int red = 0;
    for (ButtonPlus *tab : p.tabs())
        red += tab->themeColor() == frmPalettes::kActiveTab ? 1 : 0;
    return red;
}

TEST_F(PaletteFadersTest, TheJoystickTabShowsTheXyPadPageForTheSelectionAsTheOnlyRedTab)
{
    patch(QStringLiteral("Spot"), {"pan", "tilt", "dimmer"}, 1, 3);
    select({1, 3});
    frmPalettes &p = openFaders();
    // Two fixtures of one type give a single set of three faders. Having them on screen first lets
    // the test see that the Joystick tab clears them.
    ASSERT_EQ(p.fadersPage->faderCount(), 3);
    JoystickPage *page = p.joystickPage();
    // The pad page already exists, hidden, before its tab is first opened, so the pointer taken
    // here serves for the rest of the test.
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isVisible());

    click(p.cmdMisc1);
    EXPECT_EQ(redTabs(p), 1);
    EXPECT_EQ(p.cmdMisc1->themeColor(), frmPalettes::kActiveTab);
    EXPECT_EQ(p.getpaletteCurrentlyActive(), QStringLiteral("Joystick Shape"));
    EXPECT_EQ(activePaletteCategory(), QStringLiteral("Joystick Shape"));
    EXPECT_EQ(p.fadersPage->faderCount(), 0);
    ASSERT_TRUE(page->isVisible());
    // The page fills the area, and is never smaller than what holds all of its controls:
    // a palette this small scrolls it.
    const auto fillsTheArea = [&p, page] {
        // Resizes and scroll bars settle through the event loop, so the sizes are read after it
        // has run.
        QApplication::processEvents();
        const QSize least = page->minimumPageSize();
        const QSize view = p.pageArea->viewport()->size();
        // In each direction the page takes the larger of its minimum and the visible area. It
        // therefore grows with the palette but never shrinks below its controls.
        return page->pos() == QPoint(0, 0) && page->width() == std::max(least.width(), view.width())
            && page->height() == std::max(least.height(), view.height());
    };
    EXPECT_TRUE(fillsTheArea()) << "the page does not fill the area";
    EXPECT_EQ(
        p.pageArea->horizontalScrollBar()->isVisible(), page->width() > p.pageArea->viewport()->width());
    // Two heads give a size of 3 because the markers count from 1 and entry 0 belongs to no head.
    ASSERT_EQ(page->pctPosition.size(), 3u);
    EXPECT_EQ(page->pctPosition[1].fixture, 1);
    EXPECT_EQ(page->pctPosition[2].fixture, 3);

    // The selection grows: the palette's refresh makes a marker for the new head.
    select({2});
    p.refreshButtons();
    ASSERT_EQ(page->pctPosition.size(), 4u);
    // Markers stand in order of fixture number, not of selection: fixture 2 was added last but
    // takes entry 2, ahead of fixture 3.
    EXPECT_EQ(page->pctPosition[2].fixture, 2);
    EXPECT_EQ(p.fadersPage->faderCount(), 0) << "the refresh builds no faders on the pad's page";

    // The Matrix tab takes the page area from the pad's page, and gives it back.
    dialogs().clearRecord();
    click(p.cmdMisc2);
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(redTabs(p), 1);
    EXPECT_EQ(p.cmdMisc2->themeColor(), frmPalettes::kActiveTab);
    click(p.cmdMisc1);
    EXPECT_TRUE(page->isVisible());

    // The palette grows taller: the page follows, so none of it is cut off.
    p.resize(p.width(), p.height() + 60);
    EXPECT_TRUE(fillsTheArea());

    click(p.cmdUser);
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(redTabs(p), 1);
    EXPECT_EQ(p.cmdUser->themeColor(), frmPalettes::kActiveTab);
    // Leaving the pad page rebuilds the faders from the current selection: one type with three
    // channels, however many heads are selected.
    EXPECT_EQ(p.fadersPage->faderCount(), 3);
}

TEST_F(PaletteFadersTest, InitAndReleaseToInitLightTheSelectedHeadsWhiteWhileHeld)
{
    patch(QStringLiteral("Spot"), {"pan", "tilt", "dimmer"}, 1, 2); // dimmers on 3 and 6
    DeskState &d = desk();
    d.dmxLevels[1] = 10;
    // Pan and tilt start out owned while the dimmer is free. This is what separates the two
    // buttons: Init leaves owned channels alone, and the other button frees them first.
    d.channelOwnerPlayback[1] = 1;
    d.channelOwnerPlayback[2] = 1;
    select({1});
    frmPalettes &p = openFaders();
    // Init has to come first, since the second button gives pan a new level and the check that an
    // owned pan keeps 10 would no longer hold.
    for (ButtonPlus *b : {p.Init, p.btnReleaseToInit}) {
        SCOPED_TRACE(b->text().toStdString());
        const int32_t before = b->themeColor();
        // Press and release are sent separately because the white lasts just as long as the button
        // is held; a full click would be over before the colour could be read.
        QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        EXPECT_EQ(b->themeColor(), 0xFFFFFF);
        QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        EXPECT_EQ(b->themeColor(), before);
        if (b == p.Init) {
            EXPECT_EQ(d.dmxLevels[3], 255) << "dimmer full";
            EXPECT_EQ(d.dmxLevels[1], 10) << "an owned pan is not centred";
        } else {
            EXPECT_EQ(d.dmxLevels[1], 128) << "the release centres pan";
            // The dimmer was already at 255 from the first round, so this shows that releasing and
            // setting again does not leave it dark.
            EXPECT_EQ(d.dmxLevels[3], 255);
        }
        EXPECT_EQ(d.dmxLevels[6], 0) << "fixture 2 is not selected";
    }
    // The release clears the owner and the init that follows claims the channel again, so it ends
    // at 1 and not at 0.
    EXPECT_EQ(d.channelOwnerPlayback[1], 1) << "the forced centre belongs to the current playback";
}

TEST_F(PaletteFadersTest, InLiveModeTheInitGoesToALivePlaybackNamedAfterIt)
{
    patch(QStringLiteral("Spot"), {"pan", "tilt", "dimmer"}, 1, 1);
    select({1});
    frmPalettes &p = openFaders();
    auto &manager = frmPlayBackManager::instance();
    // The first click runs with live mode off as the comparison: the init must then stay in
    // playback 1 without turning it into a live one.
    click(p.Init);
    EXPECT_FALSE(manager.playbackWithNumber(1)->iAmLivePlayback) << "live mode is off";
    bool live = true;
    p.setLiveMode(live);
    click(p.Init);
    // In live mode the init changes the current playback, so its number is read after the click
    // and not assumed.
    const int32_t current = desk().currentPlayback;
    frmPlayBackControl *livePlayback = manager.playbackWithNumber(current);
    ASSERT_NE(livePlayback, nullptr);
    EXPECT_TRUE(livePlayback->iAmLivePlayback);
    EXPECT_EQ(livePlayback->livePlaybackName, QStringLiteral("Init"));
    // Channel 3 is the dimmer. It passes from the current playback to the live one, which shows
    // that the levels went there and not just the name.
    EXPECT_EQ(desk().channelOwnerPlayback[3], current);
    live = false;
    // The palette is one shared instance, so live mode is switched off again and not left on at
    // the end of the test.
    p.setLiveMode(live);
}

} // namespace
} // namespace quill::test

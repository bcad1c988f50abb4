#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/model/OutputClock.h"
#include "layout/LayoutCanvas.h"
#include "layout/fixture.h"
#include "support/DeskFixture.h"
#include "support/PlaybackFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <functional>

namespace quill::test {
namespace {

const QString kFailureText = QStringLiteral(
    "Error in Fixture Timer, We are trying to resolve the issue press retry to continue or cancel: ");

// Windows colours are &HBBGGRR.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;

// Profile building and patching for the mirror. Profiles are table profiles: channel c's
// name sits in slot c, its value ranges in slot c + 1.
struct MirrorRig {
    static ClsFixture &profile(int slot, const QStringList &names)
    {
        DeskState &d = desk();
        if (d.profileSlotCount() < slot)
            d.setProfileSlotCount(slot);
        ClsFixture &p = d.profile(slot);
        p.ChannelsUsed = static_cast<int16_t>(names.size());
        for (int c = 1; c <= names.size(); ++c)
            p.setChannel_prop(c, names[c - 1]);
        return p;
    }
    static void range(ClsFixture &p, int channel, int r, const QString &name, int from, int too)
    {
        p.setProperties(r, channel + 1, name);
        p.setFrom(r, channel + 1, static_cast<int16_t>(from));
        p.setToo(r, channel + 1, static_cast<int16_t>(too));
    }
    // Slot 1: dimmer, shutter, color, gobo, pan, with overlapping colour and gobo ranges.
    static ClsFixture &spotProfile()
    {
        ClsFixture &p = profile(1, {"dimmer", "shutter", " color ", "gobo", "pan"});
        range(p, 3, 1, "255", 0, 99);
        range(p, 3, 2, "65280", 50, 149);
        range(p, 3, 3, "Open", 150, 200); // no colour number
        range(p, 3, 4, "16711680", 150, 255);
        range(p, 4, 1, "g1.png", 0, 199);
        range(p, 4, 2, "g2.png", 100, 255);
        range(p, 5, 1, "Left", 0, 127);
        return p;
    }
    // Slot 2: an RGB colour mixer; red is its second channel.
    static ClsFixture &rgbProfile()
    {
        ClsFixture &p = profile(2, {"dimmer", "red", "green", "blue"});
        p.set_rgbFixture(true);
        return p;
    }
    static FixtureIcon &patch(int f, int start, int slot, int shutter = 0)
    {
        DeskState &d = desk();
        d.fixtureCount = static_cast<int16_t>(std::max<int>(d.fixtureCount, f));
        d.fixtureStartChannel[f] = static_cast<int16_t>(start);
        d.fixtureProfileSlot[f] = static_cast<int16_t>(slot);
        d.fixtureShutterChannel[f] = shutter;
        return fixture::instance().ensureIcon(f);
    }
    static FixtureIcon &icon(int f) { return fixture::instance().Flable[static_cast<size_t>(f)]; }
    static void level(int c, int v) { desk().dmxLevels[c] = v; }
    // The channel counts as moved at the next tick whatever its level.
    static void forget(int c) { desk().layoutDrawnLevels[c] = -1; }
    static void tick() { fixture::instance().Simulation_timer_Timer(); }
    // The mirror shows its failure box after the tick, from the event loop.
    static void afterTicks() { QCoreApplication::sendPostedEvents(&fixture::instance(), QEvent::MetaCall); }
    static uint64_t paints(int fixtures)
    {
        uint64_t n = 0;
        for (int f = 1; f <= fixtures; ++f)
            n += icon(f).paintRequests;
        return n;
    }
};

class LiveLevelMirrorTest : public DeskFixture, public MirrorRig {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        tables::redimForMoreUniverses(desk(), 512);
        for (const char *name : {"g1.png", "g2.png", "255"}) {
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::gray);
            ASSERT_TRUE(picture.save(programPath(QStringLiteral("images/") + name), "PNG"));
        }
    }
};

TEST_F(LiveLevelMirrorTest, UnchangedLevelsMakeNoDrawingCalls)
{
    spotProfile();
    rgbProfile();
    patch(1, 1, 1, 2);
    patch(2, 11, 2);
    desk().colorMixChannel[2] = true;
    desk().channelColorText[12] = QStringLiteral("255");
    for (const auto &[c, v] : {std::pair {1, 128}, {2, 255}, {3, 120}, {4, 150}, {11, 200}})
        level(c, v);
    tick();
    EXPECT_EQ(icon(1).intensityCaption(), "50%");
    EXPECT_EQ(icon(1).fillColour(), kGreen);
    EXPECT_EQ(icon(2).fillColour(), kRed);
    EXPECT_TRUE(desk().layoutDrawnLevels == desk().dmxLevels);

    const uint64_t drawn = paints(2);
    tick();
    tick();
    EXPECT_EQ(paints(2), drawn) << "neither the unchanged channels nor the unchanged mixer colour";
    // A moved channel that changes nothing shown (pan) draws nothing either.
    level(5, 90);
    tick();
    EXPECT_EQ(paints(2), drawn);
    EXPECT_EQ(desk().layoutDrawnLevels[5], 90);
}

TEST_F(LiveLevelMirrorTest, OneTickShowsAChangedFixtureInOneRepaintAndAnUnchangedRigInNone)
{
    spotProfile();
    fixture &window = fixture::instance();
    // Two shown icons apart from each other; only the first one's channels move.
    patch(1, 1, 1, 2);
    patch(2, 21, 1, 22);
    FixtureIcon &moving = icon(1);
    FixtureIcon &still = icon(2);
    for (FixtureIcon *i : {&moving, &still})
        i->Visible = true;
    moving.Left = 0;
    still.Left = 30000;
    level(22, 255);
    tick();
    const uint64_t repaints = window.picture().repaintRequests();
    const uint64_t stillPaints = still.paintRequests;

    for (const auto &[c, v] : {std::pair {1, 255}, {2, 255}, {3, 120}, {4, 230}})
        level(c, v);
    tick();
    EXPECT_EQ(moving.intensityCaption(), "100%");
    EXPECT_EQ(moving.fillColour(), kGreen);
    EXPECT_TRUE(moving.goboPath().endsWith(QStringLiteral("/images/g2.png")));
    EXPECT_TRUE(moving.shutterOpen());
    EXPECT_TRUE(moving.child(FixtureIcon::imgGobo).Visible);
    EXPECT_EQ(window.picture().repaintRequests(), repaints + 1) << "four changes of the icon, one repaint";
    EXPECT_TRUE(window.picture().lastRepaint().contains(fixture::pixelRect(moving)));
    EXPECT_FALSE(window.picture().lastRepaint().intersects(fixture::pixelRect(still)));
    EXPECT_EQ(still.paintRequests, stillPaints);

    // The shutter closes: one more repaint, and the gobo goes.
    level(2, 0);
    tick();
    EXPECT_FALSE(moving.shutterOpen());
    EXPECT_FALSE(moving.child(FixtureIcon::imgGobo).Visible);
    EXPECT_EQ(window.picture().repaintRequests(), repaints + 2);

    const uint64_t paintsBefore = paints(2);
    tick();
    tick();
    EXPECT_EQ(window.picture().repaintRequests(), repaints + 2) << "nothing changed, nothing repainted";
    EXPECT_EQ(paints(2), paintsBefore);
}

TEST_F(LiveLevelMirrorTest, TheTimerLeavesAHiddenOrMinimisedLayoutAlone)
{
    fixture &window = fixture::instance();
    window.hide();
    EXPECT_FALSE(window.mirrorShows());
    window.show();
    EXPECT_TRUE(window.mirrorShows());
    window.showMinimized();
    EXPECT_FALSE(window.mirrorShows());
    window.hide();
}

TEST_F(LiveLevelMirrorTest, TheMirrorSleepsWhileNothingMovesAndTheOutputTickWakesIt)
{
    spotProfile();
    patch(1, 1, 1, 2);
    icon(1).Visible = true;
    fixture &window = fixture::instance();
    window.show();
    window.Simulation_timer.start();
    level(1, 255);
    window.mirrorTimerFired();
    EXPECT_EQ(icon(1).intensityCaption(), "100%");
    EXPECT_TRUE(window.Simulation_timer.ticker().isActive()) << "a level moved: it ticks on";

    window.mirrorTimerFired();
    EXPECT_TRUE(window.Simulation_timer.asleep()) << "nothing moved: no more wake-ups";
    EXPECT_TRUE(window.Simulation_timer.isActive()) << "but it stays switched on";
    outputClock().tick();
    EXPECT_TRUE(window.Simulation_timer.asleep()) << "an output tick without a move leaves it asleep";
    level(1, 255);
    outputClock().tick();
    EXPECT_TRUE(window.Simulation_timer.asleep()) << "a level written again as it stood is no move";

    level(1, 128);
    outputClock().tick();
    EXPECT_TRUE(window.Simulation_timer.ticker().isActive());
    window.mirrorTimerFired();
    EXPECT_EQ(icon(1).intensityCaption(), "50%");

    // Switched off, a move does not wake it; hidden, it sleeps and a move does not wake it.
    window.Simulation_timer.stop();
    level(1, 0);
    window.wakeMirrorIfMoved();
    EXPECT_FALSE(window.Simulation_timer.ticker().isActive());
    window.Simulation_timer.start();
    window.hide();
    window.mirrorTimerFired();
    EXPECT_TRUE(window.Simulation_timer.asleep());
    window.wakeMirrorIfMoved();
    EXPECT_TRUE(window.Simulation_timer.asleep());
    EXPECT_EQ(icon(1).intensityCaption(), "50%");
    // Shown again, it catches up at once and the next move wakes it.
    window.show();
    EXPECT_EQ(icon(1).intensityCaption(), "0%");
    level(1, 255);
    window.wakeMirrorIfMoved();
    EXPECT_TRUE(window.Simulation_timer.ticker().isActive());

    // A held mouse keeps it ticking: the drag counts its ticks.
    window.mirrorTimerFired();
    window.Form_MouseDown(1, 0, 0, 0);
    EXPECT_TRUE(window.Simulation_timer.ticker().isActive());
    const int32_t held = window.holdTicks;
    window.mirrorTimerFired();
    window.mirrorTimerFired();
    EXPECT_EQ(window.holdTicks, held + 2);
    EXPECT_TRUE(window.Simulation_timer.ticker().isActive());
    window.Form_MouseUp(1, 0, 0, 0);
    window.hide();
}

TEST_F(LiveLevelMirrorTest, ColourTakesTheFirstMatchingRangeAndRespectsTheShutter)
{
    spotProfile();
    patch(1, 1, 1, 2);
    patch(2, 21, 1); // the same profile without a shutter channel
    struct Case {
        const char *what;
        int fixture;
        int colourLevel;
        int shutterLevel;
        uint32_t expectedFill;
        bool expectedOpen;
    };
    const Case cases[] = {
        {"one range", 1, 20, 255, kRed, true},
        {"two ranges: the first wins", 1, 70, 255, kRed, true},
        {"the second range alone", 1, 120, 255, kGreen, true},
        {"a range named by no number matches first and colours nothing", 1, 170, 255, kWhite, true},
        {"only the last range holds it", 1, 230, 255, kBlue, true},
        {"closed shutter: no colour, closed again", 1, 20, 0, kWhite, false},
        {"no shutter channel: colour and open", 2, 120, 0, kGreen, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int start = desk().fixtureStartChannel[c.fixture];
        icon(c.fixture).changeColor(kWhite);
        level(2, c.shutterLevel);
        level(start + 2, c.colourLevel);
        forget(start + 2);
        tick();
        EXPECT_EQ(icon(c.fixture).fillColour(), c.expectedFill);
        EXPECT_EQ(icon(c.fixture).shutterOpen(), c.expectedOpen);
        EXPECT_EQ(fixture::instance().shutterShown[static_cast<size_t>(c.fixture)], c.expectedOpen);
    }
}

TEST_F(LiveLevelMirrorTest, AProfileChangedBetweenTicksIsShownAsItIsNow)
{
    patch(1, 1, 1, 2);
    level(2, 255);
    struct Case {
        const char *what;
        std::function<void(ClsFixture &)> change;
        int channel; // of the fixture, 1-based
        int value;
        uint32_t expectedFill;
    };
    const Case cases[] = {
        {"a range renamed", [](ClsFixture &p) { p.setProperties(1, 4, QStringLiteral("65280")); }, 3, 20,
            kGreen},
        {"a range's bounds moved", [](ClsFixture &p) { p.setToo(1, 4, 9); }, 3, 60, kGreen},
        {"the first range's name cleared ends the walk there",
            [](ClsFixture &p) { p.setProperties(1, 4, QString()); }, 3, 20, kWhite},
        {"the channel renamed to one that shows no colour",
            [](ClsFixture &p) { p.setChannel_prop(3, QStringLiteral("speed")); }, 3, 20, kWhite},
        {"a first range given to the dimmer colours the icon",
            [](ClsFixture &p) { range(p, 1, 1, QStringLiteral("255"), 0, 255); }, 1, 20, kRed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ClsFixture &p = spotProfile();
        // The profile as it was is read once before the change.
        level(c.channel, c.value);
        forget(c.channel);
        tick();
        c.change(p);
        icon(1).changeColor(kWhite);
        forget(c.channel);
        tick();
        EXPECT_EQ(icon(1).fillColour(), c.expectedFill);
    }
}

TEST_F(LiveLevelMirrorTest, ARepatchOrAProfileEditMakesTheFixturesPlanAgainAndAnUnchangedPatchNone)
{
    struct Look {
        QString intensity;
        uint32_t fill;
        const char *gobo; // the picture's file name, "" for none loaded
        bool open;
    };
    struct Case {
        const char *what;
        std::function<void()> change;
        std::vector<std::pair<int, int>> levels; // set after the change
        Look expected;
    };
    // Fixture 1 starts as the spot at channel 1 with its shutter on channel 2, open.
    const Case cases[] = {
        {"moved to start channel 21: it follows the new channels",
            [] {
                desk().fixtureStartChannel[1] = 21;
                desk().fixtureShutterChannel[1] = 22;
            },
            {{21, 255}, {22, 255}, {23, 120}, {24, 230}, {1, 0}, {3, 20}}, {"100%", kGreen, "", true}},
        {"its shutter channel moved onto a closed channel", [] { desk().fixtureShutterChannel[1] = 7; },
            {{1, 128}, {7, 0}, {3, 20}}, {"50%", kWhite, "", false}},
        {"its shutter channel taken away: open", [] { desk().fixtureShutterChannel[1] = 0; },
            {{2, 0}, {1, 64}, {3, 120}}, {"25%", kGreen, "", true}},
        {"the profile's channel count grown to reach the gobo", [] { desk().profile(1).ChannelsUsed = 4; },
            {{1, 255}, {4, 50}}, {"100%", kWhite, "g1.png", true}},
        {"re-patched onto the RGB mixer: the mixed colour shows",
            [] {
                desk().fixtureProfileSlot[1] = 2;
                desk().fixtureShutterChannel[1] = 0;
                desk().colorMixChannel[1] = true;
                desk().channelColorText[2] = QStringLiteral("16711680");
            },
            {{1, 255}}, {"100%", kBlue, "", true}},
        {"made a matrix cell: no icon work",
            [] { desk().fixtureMatrixFlag[1] = QStringLiteral("YesMatrix"); }, {{1, 255}, {3, 120}},
            {"4%", kWhite, "", true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startDeskOver();
        tables::redimForMoreUniverses(desk(), 512);
        fixture &window = fixture::instance();
        ClsFixture &spot = spotProfile();
        spot.ChannelsUsed = 3; // dimmer, shutter, color: the gobo lies beyond
        rgbProfile();
        patch(1, 1, 1, 2);
        level(2, 255);
        tick();
        tick();
        const uint64_t made = window.mirrorPlan.plansMade();
        level(1, 10);
        tick();
        EXPECT_EQ(window.mirrorPlan.plansMade(), made) << "nothing of the patch changed";

        c.change();
        for (const auto &[channel, value] : c.levels)
            level(channel, value);
        tick();
        EXPECT_EQ(window.mirrorPlan.plansMade(), made + 1);
        const FixtureIcon &i = icon(1);
        EXPECT_EQ(i.intensityCaption(), c.expected.intensity);
        EXPECT_EQ(i.shutterOpen(), c.expected.open);
        EXPECT_EQ(i.fillColour(), c.expected.fill);
        if (*c.expected.gobo)
            EXPECT_TRUE(i.goboPath().endsWith(QStringLiteral("/images/") + QLatin1String(c.expected.gobo)))
                << i.goboPath().toStdString();
        else
            EXPECT_TRUE(i.goboPath().isEmpty()) << i.goboPath().toStdString();
    }
}

TEST_F(LiveLevelMirrorTest, GoboTakesTheLastMatchingRange)
{
    spotProfile();
    patch(1, 1, 1, 2);
    level(2, 255);
    const std::pair<int, const char *> cases[] = {{50, "g1.png"}, {150, "g2.png"}, {230, "g2.png"}};
    for (const auto &[gobo, file] : cases) {
        level(4, gobo);
        tick();
        EXPECT_TRUE(icon(1).goboPath().endsWith(QStringLiteral("/images/") + file)) << gobo;
        EXPECT_TRUE(icon(1).child(FixtureIcon::imgGobo).Visible) << gobo;
    }
    // The shutter closes: the gobo picture goes, the colour patch stays.
    level(2, 0);
    tick();
    EXPECT_FALSE(icon(1).child(FixtureIcon::imgGobo).Visible);
    EXPECT_TRUE(icon(1).child(FixtureIcon::lblColor).Visible);

    // Without a shutter channel a gobo also colours the patch when its file name is a
    // colour number.
    ClsFixture &numbered = profile(3, {"gobo"});
    range(numbered, 1, 1, "255", 0, 255);
    patch(2, 30, 3);
    icon(2).changeColor(kWhite);
    level(30, 10);
    tick();
    EXPECT_TRUE(icon(2).goboPath().endsWith(QStringLiteral("/images/255")));
    EXPECT_EQ(icon(2).fillColour(), kRed);
}

TEST_F(LiveLevelMirrorTest, ShutterClosedAtZeroAndOpenWithoutAShutterChannel)
{
    spotProfile();
    patch(1, 1, 1, 2);
    patch(2, 21, 1);
    level(1, 10);
    level(21, 10);
    level(2, 0);
    tick();
    EXPECT_FALSE(icon(1).shutterOpen());
    EXPECT_TRUE(icon(2).shutterOpen());
    level(2, 1);
    tick();
    EXPECT_TRUE(icon(1).shutterOpen()) << "the shutter channel is a channel of the fixture that moved";
    level(2, 0);
    level(21, 0);
    tick();
    EXPECT_FALSE(icon(1).shutterOpen());
    EXPECT_TRUE(icon(2).shutterOpen());
}

TEST_F(LiveLevelMirrorTest, DimmerShowsItsPercentage)
{
    profile(1, {" dimmer ", "intensity"});
    patch(1, 1, 1);
    for (const auto &[value, caption] : {std::pair {255, "100%"}, {128, "50%"}, {0, "0%"}}) {
        level(1, value);
        tick();
        EXPECT_EQ(icon(1).intensityCaption(), caption);
    }
    // Only a channel named "dimmer" shows a percentage.
    level(2, 255);
    tick();
    EXPECT_EQ(icon(1).intensityCaption(), "0%");
}

TEST_F(LiveLevelMirrorTest, MatrixCellsAreDrawnOnTheShownLayerOnlyAndOnEveryTick)
{
    rgbProfile();
    fixture &window = fixture::instance();
    window.pctMatrix.Width = 900; // three cells of 255 twips with their 45-twip gaps
    window.pctMatrix.Height = 900;
    window.matrixCellWidth = 255;
    window.matrixCellHeight = 255;
    window.currentFixtureLayer = QStringLiteral("Wall");
    DeskState &d = desk();
    const struct {
        int fixture, start;
        const char *layer;
        int x, y;
        const char *colour;
    } cells[] = {
        {1, 101, "Wall", 1, 1, "255"}, {2, 111, "Floor", 2, 1, "65280"}, {3, 121, "Wall", 3, 2, "16711680"}};
    for (const auto &c : cells) {
        patch(c.fixture, c.start, 2);
        d.fixtureMatrixFlag[c.fixture] = QStringLiteral("YesMatrix");
        d.fixtureLayer[c.fixture] = QString::fromLatin1(c.layer);
        d.fixtureMatrixX[c.fixture] = c.x;
        d.fixtureMatrixY[c.fixture] = c.y;
        d.channelColorText[c.start + 1] = QString::fromLatin1(c.colour); // red is channel 2
    }
    // The pixel inside cell (column, row), both counted from 1; cells are 20 pixels apart.
    auto pixel
        = [&](int x, int y) { return window.pctMatrix.image.pixel((x - 1) * 20 + 5, (y - 1) * 20 + 5); };
    tick();
    EXPECT_EQ(pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(pixel(3, 2), qRgb(0, 0, 255));
    EXPECT_EQ(pixel(2, 1), qRgb(0x40, 0x40, 0x40)) << "a cell of another matrix";
    // No level moved, yet the cells are painted again.
    window.pctMatrix.image.fill(Qt::black);
    tick();
    EXPECT_EQ(pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(pixel(2, 1), qRgb(0, 0, 0));
}

TEST_F(LiveLevelMirrorTest, FixtureWithoutSlotOrStartIsSkippedAndTheTickGoesOn)
{
    spotProfile();
    patch(1, 1, 0); // no profile slot
    patch(2, 0, 1); // no start channel
    patch(3, 41, 1);
    fixture &window = fixture::instance();
    window.mouseHeld = true;
    window.holdTicks = 0;
    level(1, 255);
    level(41, 255);
    tick();
    tick();
    afterTicks();
    EXPECT_EQ(icon(3).intensityCaption(), "100%");
    EXPECT_EQ(icon(1).intensityCaption(), "0");
    EXPECT_TRUE(desk().layoutDrawnLevels == desk().dmxLevels);
    EXPECT_EQ(window.holdTicks, 2);
    EXPECT_TRUE(dialogs().shown().empty());
    window.mouseHeld = false;
    tick();
    EXPECT_EQ(window.holdTicks, 2);
}

TEST_F(LiveLevelMirrorTest, AFailureIsReportedOnceWhileTheMirrorKeepsRunning)
{
    rgbProfile();
    spotProfile();
    patch(1, 11, 2);
    desk().colorMixChannel[1] = true;
    desk().channelColorText[12] = QStringLiteral("abc");
    patch(2, 1, 1, 2);
    level(2, 255);
    fixture &window = fixture::instance();
    window.Simulation_timer.start();

    for (int v = 1; v <= 3; ++v) {
        level(1, v * 50);
        tick();
        EXPECT_TRUE(dialogs().shown().empty()) << "never a box from inside the tick";
        EXPECT_EQ(icon(2).intensityCaption(), QStringLiteral("%1%").arg(qRound(v * 50 / 2.55)))
            << "the fixture after the failing one is still drawn";
    }
    dialogs().answer(DialogAnswer::Retry);
    afterTicks();
    tick();
    afterTicks();
    const QString text = kFailureText + QStringLiteral("Type mismatch (colour text \"abc\" of channel 12)");
    ASSERT_EQ(dialogs().messages(), std::vector<QString> {text});
    EXPECT_EQ(dialogs().shown().front().buttons, MsgButtons::RetryCancel);
    EXPECT_TRUE(window.Simulation_timer.isActive());

    // Once a tick runs clean the failure is over; when it comes back it is reported again,
    // and Cancel switches the mirror off.
    desk().channelColorText[12] = QStringLiteral("65280");
    tick();
    EXPECT_EQ(icon(1).fillColour(), kGreen);
    desk().channelColorText[12] = QStringLiteral("#00ff00");
    tick();
    dialogs().answer(DialogAnswer::Cancel);
    afterTicks();
    EXPECT_EQ(dialogs().messages().size(), 2u);
    EXPECT_FALSE(window.Simulation_timer.isActive());
}

TEST_F(LiveLevelMirrorTest, FailuresAfterTheFirstNamedRangeOfTheTickAreLeftOut)
{
    spotProfile();
    rgbProfile();
    patch(1, 1, 1);
    patch(2, 11, 2);
    desk().colorMixChannel[2] = true;
    desk().channelColorText[12] = QStringLiteral("abc");
    patch(3, 510, 1); // its gobo and pan would lie past the last channel
    patch(4, 21, 1);
    level(3, 120); // fixture 1's colour: its named ranges come first in the tick
    level(21, 255);
    level(510, 128);
    tick();
    afterTicks();
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(icon(3).intensityCaption(), "50%") << "what lies inside the tables is drawn";
    EXPECT_EQ(icon(4).intensityCaption(), "100%");

    // Without a named range before it, the fixture that runs past the end is reported.
    level(510, 0);
    desk().channelColorText[12] = QStringLiteral("0");
    dialogs().answer(DialogAnswer::Retry);
    tick();
    afterTicks();
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {kFailureText + QStringLiteral("Subscript out of range (channel 513)")});
    EXPECT_EQ(icon(3).intensityCaption(), "0%");
}

// The colour a playback mixes is the colour the layout shows: both ends use the role
// channel's own number.
// What the layout shows, drawn the plain way: the window's grey, then every shown icon in
// full, in order, each part over those before it: fill, frame, picture, colour patch with
// the gobo (the patch's colour ANDed over both), caption, name label.
QImage drawnInFull(const fixture &window)
{
    using namespace layout;
    QImage picture(window.size(), QImage::Format_RGB32);
    picture.fill(QColor(0x40, 0x40, 0x40));
    QPainter p(&picture);
    const auto font = [](const IconChild &c) {
        QFont f;
        f.setPointSizeF(c.FontSize > 0 ? c.FontSize : 8.0);
        return f;
    };
    for (size_t i = 1; i < window.Flable.size(); ++i) {
        const FixtureIcon &icon = window.Flable[i];
        if (!icon.Visible || icon.pixelMode())
            continue;
        p.save();
        p.translate(iconOrigin(icon));
        p.fillRect(QRect(QPoint(0, 0), iconWholeRect(icon).size()), vbColour(icon.controlBackColour()));
        if (const IconChild frame = icon.child(FixtureIcon::Shape1); frame.Visible) {
            QPen pen(vbColour(icon.frameColour()), 3);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.drawRect(childRect(frame).adjusted(1, 1, -1, -1));
        }
        if (const IconChild c = icon.child(FixtureIcon::imgFixtureIcon); c.Visible) {
            p.drawImage(childRect(c),
                icon.fixturePicture().isNull() ? defaultFixturePicture() : icon.fixturePicture());
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(childRect(c).adjusted(0, 0, -1, -1));
        }
        if (const IconChild patch = icon.child(FixtureIcon::lblColor); patch.Visible) {
            p.fillRect(childRect(patch), Qt::white);
            const IconChild gobo = icon.child(FixtureIcon::imgGobo);
            if (gobo.Visible && icon.hasGoboPicture())
                p.drawImage(
                    childRect(gobo), icon.goboPicture().isNull() ? defaultGoboPicture() : icon.goboPicture());
            p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            p.fillRect(childRect(patch), vbColour(icon.fillColour()));
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        if (const IconChild c = icon.child(FixtureIcon::lblIntensity); c.Visible) {
            p.setFont(font(c));
            p.setPen(vbColour(0xFFFF00));
            p.drawText(childRect(c), Qt::AlignCenter, icon.intensityCaption());
        }
        if (const IconChild c = icon.child(FixtureIcon::lblFixtureName); c.Visible) {
            p.fillRect(childRect(c), vbColour(icon.nameBackColour()));
            p.setFont(font(c));
            p.setPen(window.palette().color(QPalette::WindowText));
            p.drawText(childRect(c), Qt::AlignCenter | Qt::TextSingleLine, icon.myFixtureName);
        }
        p.restore();
    }
    return picture;
}

QImage shown(fixture &window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels differ; the two pictures go to the build folder when any does.
int differingPixels(const QImage &seen, const QImage &expected, const QString &name)
{
    if (seen.size() != expected.size())
        return -1;
    int n = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            n += seen.pixel(x, y) != expected.pixel(x, y);
    if (n > 0) {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        seen.save(folder + QStringLiteral("/%1-seen.png").arg(name));
        expected.save(folder + QStringLiteral("/%1-expected.png").arg(name));
    }
    return n;
}

// The layout shown, with the mirror's drawing as the operator sees it.
class MirrorDrawingTest : public LiveLevelMirrorTest {
protected:
    void SetUp() override
    {
        LiveLevelMirrorTest::SetUp();
        // A gobo with a pattern that shows how it is stretched onto the patch.
        QImage gobo(7, 5, QImage::Format_ARGB32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                gobo.setPixelColor(x, y, (x + y) % 2 ? QColor(255, 255, 255) : QColor(0, 0, 0, x * 30));
        ASSERT_TRUE(gobo.save(programPath(QStringLiteral("images/g2.png")), "PNG"));
        fixture &w = fixture::instance();
        w.resize(900, 500);
        w.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        LayoutCanvas::clock = &LayoutCanvas::steadyNow;
        fixture::instance().hide();
        LiveLevelMirrorTest::TearDown();
    }
    // Fixture f placed at (x, y) pixels, shown, named.
    static FixtureIcon &place(int f, int start, int slot, int shutter, int x, int y)
    {
        FixtureIcon &i = patch(f, start, slot, shutter);
        i.Left = x * 15;
        i.Top = y * 15;
        i.Visible = true;
        i.setFixtureName(QStringLiteral("Fixture %1").arg(f));
        i.setBackcolor(0xFFFFFF);
        return i;
    }
};

TEST_F(MirrorDrawingTest, APassShowsTheIntensityColourGoboAndShutterOfTheFullDrawing)
{
    spotProfile();
    rgbProfile();
    fixture &window = fixture::instance();
    // Spots with a shutter (open, closed), one without; a colour mixer; a selected and a
    // highlighted icon; a larger one and one that lies over part of it.
    place(1, 1, 1, 2, 0, 0);
    place(2, 11, 1, 12, 100, 0);
    place(3, 21, 1, 0, 200, 0);
    place(4, 31, 2, 0, 300, 0);
    desk().colorMixChannel[4] = true;
    desk().channelColorText[32] = QStringLiteral("16744448");
    place(5, 41, 1, 42, 400, 0).setBackcolor(255);
    place(6, 51, 1, 52, 500, 0).setHighlightMode(true);
    place(7, 61, 1, 62, 0, 100).changesize(1.4, 1.4);
    place(8, 71, 1, 72, 60, 130);
    const QImage before = shown(window);
    EXPECT_EQ(differingPixels(before, drawnInFull(window), QStringLiteral("mirror-before")), 0);

    // Dimmer, shutter, colour, gobo: every kind of change, then a second round of others.
    const std::vector<std::vector<std::pair<int, int>>> rounds = {
        {{1, 128}, {2, 255}, {3, 70}, {4, 230}, {11, 255}, {12, 0}, {13, 20}, {21, 64}, {24, 150}, {31, 200},
            {41, 255}, {42, 255}, {44, 120}, {51, 1}, {52, 255}, {61, 255}, {62, 255}, {64, 230}, {71, 99},
            {72, 255}, {74, 150}},
        {{1, 255}, {2, 0}, {12, 255}, {14, 230}, {23, 120}, {33, 7}, {42, 0}, {61, 3}, {62, 0}, {71, 0}},
    };
    int round = 0;
    for (const auto &levels : rounds) {
        SCOPED_TRACE(round);
        for (const auto &[c, v] : levels)
            level(c, v);
        desk().channelColorText[32] = round == 0 ? QStringLiteral("16744448") : QStringLiteral("65535");
        const uint64_t rebuilds = window.picture().canvas().counts().rebuilds;
        tick();
        const QImage after = shown(window);
        EXPECT_EQ(window.picture().canvas().counts().rebuilds, rebuilds)
            << "only the changed parts were drawn";
        EXPECT_NE(after, before);
        EXPECT_EQ(
            differingPixels(after, drawnInFull(window), QStringLiteral("mirror-after-%1").arg(round)), 0);
        ++round;
    }
    EXPECT_EQ(icon(1).intensityCaption(), "100%");
    EXPECT_FALSE(icon(1).shutterOpen());
    EXPECT_TRUE(icon(2).child(FixtureIcon::imgGobo).Visible);
}

TEST_F(MirrorDrawingTest, AChangeOthersCoverIsNotDrawn)
{
    spotProfile();
    fixture &window = fixture::instance();
    struct Case {
        const char *what;
        QPoint over; // where the second icon lies, from the first one's corner
        bool drawn;
    };
    const Case cases[] = {
        {"covered whole", {0, 0}, false},
        {"patch and caption covered, the name shows", {30, -20}, false},
        {"beside it", {90, 0}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        place(1, 1, 1, 0, 100, 100);
        place(2, 11, 1, 0, 100 + c.over.x(), 100 + c.over.y());
        level(1, 10);
        tick();
        shown(window);
        const LayoutCanvas::Counts counts = window.picture().canvas().counts();
        level(1, 200);
        tick();
        EXPECT_EQ(icon(1).intensityCaption(), "78%");
        const QImage after = shown(window);
        EXPECT_EQ(window.picture().canvas().counts().iconsDrawn, counts.iconsDrawn + (c.drawn ? 1 : 0));
        EXPECT_EQ(window.picture().canvas().counts().hiddenSkipped, counts.hiddenSkipped + (c.drawn ? 0 : 1));
        EXPECT_EQ(differingPixels(after, drawnInFull(window), QStringLiteral("covered")), 0);
        level(1, 0);
    }
}

TEST_F(MirrorDrawingTest, AnIconMovedOrUncoveredWithoutARepaintOfItsOwnShowsItsLevelsWhereItIsNow)
{
    spotProfile();
    fixture &window = fixture::instance();
    // Places are written straight into the icons, as a drag does, between two passes of
    // a mirror whose levels move: the next picture shows every icon where it is now, with
    // its latest levels, also the one whose changes were left out while it was covered.
    struct Case {
        const char *what;
        QPoint moveTwips; // the second icon's move
    };
    const Case cases[] = {
        {"the top icon moved off the stack", {90 * 15, 0}},
        {"moved a pixel", {15, 0}},
        {"moved a twip, the same pixel", {1, 0}},
        {"moved up a pixel", {0, -15}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        place(1, 1, 1, 0, 100, 100);
        place(2, 11, 1, 0, 100, 100);
        level(1, 10);
        level(11, 40);
        tick();
        shown(window);
        const uint64_t skipped = window.picture().canvas().counts().hiddenSkipped;
        level(1, 200);
        tick();
        EXPECT_EQ(window.picture().canvas().counts().hiddenSkipped, skipped + 1) << "the covered change";
        EXPECT_EQ(window.picture().canvas().waitingCount(), 0u) << "nothing of it waits";
        icon(2).Left += c.moveTwips.x();
        icon(2).Top += c.moveTwips.y();
        level(11, 90);
        tick();
        EXPECT_EQ(icon(1).intensityCaption(), "78%");
        EXPECT_EQ(icon(2).intensityCaption(), "35%");
        EXPECT_EQ(differingPixels(shown(window), drawnInFull(window), QStringLiteral("moved")), 0);
        level(1, 0);
        level(11, 0);
    }
}

TEST_F(MirrorDrawingTest, APassOutOfTimeLeavesTheRestToTheNextAndEndsWithTheSamePicture)
{
    profile(1, {"dimmer"});
    fixture &window = fixture::instance();
    constexpr int kIcons = 60;
    ASSERT_GE(window.width(), 6 * 88);
    ASSERT_GE(window.height(), 9 * 44 + 66);
    // Six to a row, each row over the lower half of the one before: their patches show.
    for (int f = 1; f <= kIcons; ++f)
        place(f, f, 1, 0, ((f - 1) % 6) * 88, ((f - 1) / 6) * 44);
    tick();
    shown(window);
    // Every look at the clock finds half the output interval gone: a pass draws the least
    // it always draws and a few more.
    static int64_t now = 0;
    now = 1'000'000'000;
    LayoutCanvas::clock = [] { return now += 25'000'000; };
    for (int f = 1; f <= kIcons; ++f)
        level(f, 255);
    window.Simulation_timer.start();
    window.mirrorTimerFired();
    const size_t left = window.picture().canvas().waitingCount();
    EXPECT_GT(left, 0u) << "the pass ran out of time";
    EXPECT_LE(left, size_t(kIcons - LayoutCanvas::kLeastIconsAPass));
    const QImage partly = shown(window);
    const QImage full = drawnInFull(window);
    EXPECT_GT(differingPixels(partly, full, QStringLiteral("budget-partly")), 0);
    // The changes are drawn in the order they came: the first icon shows its new caption,
    // the last one its old.
    const QPoint firstCaption(65, 35);
    const QPoint lastCaption(5 * 88 + 65, 9 * 44 + 35);
    EXPECT_EQ(partly.copy(QRect(firstCaption, QSize(15, 8))), full.copy(QRect(firstCaption, QSize(15, 8))));
    EXPECT_NE(partly.copy(QRect(lastCaption, QSize(15, 8))), full.copy(QRect(lastCaption, QSize(15, 8))));

    // Nothing moves any more, but what is left keeps the mirror awake until it is drawn.
    size_t passes = 1;
    while (window.picture().canvas().waitingCount() > 0 && passes < 10) {
        EXPECT_TRUE(window.Simulation_timer.ticker().isActive()) << passes;
        window.mirrorTimerFired();
        ++passes;
    }
    EXPECT_GT(passes, 2u) << "the rest took more than one further pass";
    EXPECT_EQ(window.picture().canvas().waitingCount(), 0u);
    EXPECT_EQ(differingPixels(shown(window), drawnInFull(window), QStringLiteral("budget-done")), 0);
    EXPECT_TRUE(window.Simulation_timer.asleep()) << "nothing moved and nothing waits";
    window.Simulation_timer.stop();
}

class MirrorAndPlaybackTest : public PlaybackFixture, public MirrorRig { };

TEST_F(MirrorAndPlaybackTest, TheMixedColourOfAPlaybackShowsOnTheIcon)
{
    rgbProfile();
    patch(1, 101, 2);
    desk().colorMixChannel[1] = true;
    auto &p = makePlayback(1, 1);
    own(p, 101, 104);
    level(102, 0);
    level(103, 255);
    level(104, 255);
    p.updateColorMixers();
    EXPECT_EQ(desk().channelColorText[102], QStringLiteral("16776960"));
    EXPECT_EQ(desk().channelColorText[101], QString());
    MirrorRig::tick();
    EXPECT_EQ(icon(1).fillColour(), 0xFFFF00u);
}

} // namespace
} // namespace quill::test

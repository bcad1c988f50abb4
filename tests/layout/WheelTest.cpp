// The channel fader on its own: its direct operations, its jog under the test clock, its
// limits, the priority check in front of every write, and the range display.
#include "layout/Wheel.h"
#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "layout/modMouseWheel.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"
#include "support/PlaybackFixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <functional>

namespace quill::test {
namespace {

// Calls the handlers of one Wheel, set to channel 1 with playback 1 as the current one, and looks
// at what they leave behind: the value shown, the level in desk().dmxLevels and the owning
// playback. SetUp and TearDown build and drop the fader around each test, and start() puts those
// three into a known state. Time is moved by hand: a test advances the clock and then calls
// tmrScroll_Timer itself, so no event loop has to run. The name tests make wheels of their own,
// and the last test sends wheel events through modMouseWheel without using the fader.
class WheelTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        patchChannels(1, 4);
        makePlayback(1, 1);
        desk().currentPlayback = 1;
        fader = std::make_unique<Wheel>();
        fader->myChannelNumber = 1;
        fader->changeChannelName(QStringLiteral("dimmer"));
        // The lambdas capture this and have no context object, so the connections last as long as
        // the fader that sends the signals.
        QObject::connect(fader.get(), &Wheel::ChangeStart, [this] { ++starts; });
        QObject::connect(fader.get(), &Wheel::ChangeEnd, [this] { ++ends; });
        QObject::connect(fader.get(), &Wheel::ValueChanged, [this] { ++changes; });
    }
    void TearDown() override
    {
        // The fader goes first, and its connections to the counters with it, while the desk of the
        // base fixture is still set up.
        fader.reset();
        PlaybackFixture::TearDown();
    }
    // Playback 2 at priority 10 holds channel c at level.
    void lockChannel(int32_t c, int32_t level)
    {
        frmPlayBackControl &p2 = makePlayback(2, 1);
        own(p2, c, c);
        frmPlayBackManager::instance().setPlaybackPriority(2, 10, false);
        // Written straight into the desk, past the priority check that a write through the fader
        // has to pass.
        desk().dmxLevels[c] = level;
    }
    void start(int32_t value, int32_t level, int16_t owner)
    {
        // The order matters: the level and the owner are set after the value, so they stand
        // whatever setMyValue did to them, and the counters are cleared last, so signals sent
        // while preparing are not counted.
        fader->setMyValue(value);
        desk().dmxLevels[1] = level;
        desk().channelOwnerPlayback[1] = owner;
        starts = ends = changes = 0;
    }

    std::unique_ptr<Wheel> fader;
    int starts = 0;
    int ends = 0;
    int changes = 0;
};

// Each case starts from value 100, level 100 and owner 1, so a field that an operation leaves
// alone shows up as 100 or 1. Off with the right button also gives the channel up, owner 0, while
// releaseValue drops the level and the owner but keeps 100 on the display.
TEST_F(WheelTest, TheDirectOperationsWriteTheChannelAndItsOwnerAsEachPromises)
{
    struct Case {
        const char *name;
        std::function<void()> act;
        int32_t value, level, owner;
    };
    const Case cases[] = {
        {"Full", [this] { fader->LBL255_Click(); }, 255, 255, 1},
        {"Off", [this] { fader->LBL0_MouseDown(Qt::LeftButton); }, 0, 0, 1},
        {"Off, right button", [this] { fader->LBL0_MouseDown(Qt::RightButton); }, 0, 0, 0},
        {"direct value",
            [this] {
                dialogs().text(QStringLiteral("42"));
                fader->lblValue_Click();
            },
            42, 42, 1},
        {"direct value rounded half to even",
            [this] {
                // Rounding half up would give 43; half to even gives 42.
                dialogs().text(QStringLiteral("42.5"));
                fader->lblValue_Click();
            },
            42, 42, 1},
        {"updateValue", [this] { fader->updateValue(77); }, 77, 77, 1},
        {"releaseValue", [this] { fader->releaseValue(); }, 100, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start(100, 100, 1);
        c.act();
        EXPECT_EQ(fader->myValue(), c.value);
        EXPECT_EQ(fader->lblValue->text(), QString::number(c.value));
        EXPECT_EQ(desk().dmxLevels[1], c.level);
        EXPECT_EQ(desk().channelOwnerPlayback[1], c.owner);
        // The label still reads 1 in the two cases that leave the channel with owner 0.
        EXPECT_EQ(fader->lblPlaybackNumber[0]->text(), QStringLiteral("1"));
        // One pair of ChangeStart and ChangeEnd per operation, counted from the reset in start().
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(ends, 1);
    }
    // The percentage: 128 shows 50%.
    fader->setMyValue(128);
    // 128 of 255 is 50.2 percent, shown without the fraction.
    EXPECT_EQ(fader->lblPercentage->text(), QStringLiteral("50%"));
}

TEST_F(WheelTest, ADirectValueOutsideTheRangeOrNoNumberChangesNothing)
{
    for (const char *typed : {"256", "-1", "abc", ""}) {
        SCOPED_TRACE(typed);
        start(100, 100, 1);
        dialogs().text(QLatin1String(typed));
        fader->lblValue_Click();
        EXPECT_EQ(fader->myValue(), 100);
        EXPECT_EQ(desk().dmxLevels[1], 100);
        // No ChangeStart at all: the input is turned down before a change is announced, not undone
        // afterwards.
        EXPECT_EQ(starts, 0);
    }
    dialogs().cancelInput();
    fader->lblValue_Click();
    EXPECT_EQ(desk().dmxLevels[1], 100);
    // Neither the four refused texts nor the cancelled input brought up a message.
    EXPECT_TRUE(dialogs().messages().empty());

    // This number is beyond a 32-bit integer, whose largest value is 2147483647. Unlike 256 it
    // does bring up a message, so an OK is queued to answer it.
    dialogs().text(QStringLiteral("99999999999")).ok();
    fader->lblValue_Click();
    EXPECT_EQ(
        dialogs().messages(), std::vector<QString> {QStringLiteral("Please Enter a Value from 0 to 255 6")});
    EXPECT_EQ(desk().dmxLevels[1], 100);
}

TEST_F(WheelTest, ARefusedPriorityCheckWritesNothing)
{
    lockChannel(1, 40);
    // The display starts at the locked level, so a Full that got through only in part would show
    // as 255 here or in the level.
    fader->setMyValue(40);
    fader->LBL255_Click();
    EXPECT_EQ(fader->myValue(), 40) << "Full was refused as a whole";
    EXPECT_EQ(desk().dmxLevels[1], 40);

    // A jog step moves the display but leaves the level and the owner.
    fader->moveLines(-5);
    EXPECT_EQ(fader->myValue(), 41);
    EXPECT_EQ(desk().dmxLevels[1], 40);
    EXPECT_EQ(desk().channelOwnerPlayback[1], 2);
}

TEST_F(WheelTest, TheJogSpeedsUpTheLongerItIsHeld)
{
    start(0, 0, 0);
    // Pressed on the upper half: raises.
    fader->frmFader_MouseDown(100);
    EXPECT_TRUE(fader->mouseDownFlag);
    EXPECT_TRUE(fader->tmrScroll.isActive());
    EXPECT_EQ(fader->tmrScroll.interval(), 1) << "a new fader's first tick comes after 1 ms";
    struct Tick {
        int64_t atMs;
        int interval;
        int32_t value;
    };
    // The interval follows the time since the press: 100 ms up to and including 1000, 50 ms up to
    // and including 2000, then 1 ms. The pairs 1000/1001 and 2000/2001 pin both edges. The value
    // rises by one per tick however long the gap was, so only the interval makes the jog faster.
    const Tick ticks[] = {{1, 100, 1}, {200, 100, 2}, {499, 100, 3}, {700, 100, 4}, {1000, 100, 5},
        {1001, 50, 6}, {2000, 50, 7}, {2001, 1, 8}, {3500, 1, 9}};
    int64_t now = 0;
    for (const Tick &t : ticks) {
        SCOPED_TRACE(t.atMs);
        // atMs counts from the press, so the clock moves on by the difference, such as 199 ms from
        // the first tick to the second.
        clock().advanceMs(t.atMs - now);
        now = t.atMs;
        fader->tmrScroll_Timer();
        EXPECT_EQ(fader->tmrScroll.interval(), t.interval);
        EXPECT_EQ(fader->myValue(), t.value);
        EXPECT_EQ(desk().dmxLevels[1], t.value);
    }
    fader->frmFader_MouseUp();
    EXPECT_FALSE(fader->tmrScroll.isActive());
    EXPECT_FALSE(fader->mouseDownFlag);
    EXPECT_EQ(fader->tmrScroll.interval(), 1) << "the interval stays for the next press";
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);

    // Held on the lower half at 0: nothing moves and nothing is written.
    desk().dmxLevels[1] = 0;
    fader->setMyValue(0);
    fader->frmFader_MouseDown(Wheel::kJogHeightTwips - 100);
    // 5 is the lowering step, the same sign that moveLines takes.
    EXPECT_EQ(fader->scrollStep(), 5);
    fader->tmrScroll_Timer();
    EXPECT_EQ(fader->myValue(), 0);
    fader->frmFader_MouseUp();

    // Dragged across the middle line with the left button: the direction turns.
    start(10, 10, 1);
    fader->frmFader_MouseDown(100);
    fader->frmFader_MouseMove(Qt::LeftButton, 0, Wheel::kJogHeightTwips - 100);
    fader->tmrScroll_Timer();
    // 9 and not 11: the tick uses the direction of the latest move, not that of the press.
    EXPECT_EQ(fader->myValue(), 9);
    fader->frmFader_MouseUp();
}

// The pointer held on the jog area and moved about on the same half, as a hand does: the
// repeat ticks go on at the pace of the press; only crossing the middle line starts over.
TEST_F(WheelTest, AMovingDragOnTheJogAreaKeepsTheRepeatGoingAtThePressPace)
{
    start(10, 10, 1);
    QWidget *jog = fader->frmFader;
    // Builds the events as Qt does: a move names no button of its own and reports the held one
    // only in the buttons state. sendEvent delivers at once, so no timer event comes in between.
    const auto send = [jog](QEvent::Type type, int y, Qt::MouseButtons held) {
        const QPointF at(jog->width() / 2.0, y);
        QMouseEvent e(type, at, jog->mapToGlobal(at),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(jog, &e);
    };
    const int upper = jog->height() / 4;
    send(QEvent::MouseButtonPress, upper, Qt::LeftButton);
    ASSERT_TRUE(fader->tmrScroll.isActive());
    // Starting a QTimer again registers another timer, so an unchanged id means that the countdown
    // was not interrupted.
    const int timer = fader->tmrScroll.timerId();
    for (int move = 1; move <= 5; ++move) {
        clock().advanceMs(300);
        send(QEvent::MouseMove, upper + move, Qt::LeftButton);
        EXPECT_EQ(fader->tmrScroll.timerId(), timer) << "move " << move << " put the next tick off";
    }
    // 1.5 s after the press: the pace of the second second.
    fader->tmrScroll_Timer();
    // Five moves of 300 ms make 1500 ms. Had a move restarted the time of the press, the interval
    // would be 100. The value is 11 after one tick, so the moves themselves did not step.
    EXPECT_EQ(fader->tmrScroll.interval(), 50);
    EXPECT_EQ(fader->myValue(), 11);

    // Across the middle line: lowering, at the first second's pace again.
    send(QEvent::MouseMove, jog->height() - 5, Qt::LeftButton);
    EXPECT_EQ(fader->scrollStep(), 5);
    fader->tmrScroll_Timer();
    // The clock has not moved since the crossing, so the held time is 0 and the pace is back to
    // 100; counted from the press it would still be 50.
    EXPECT_EQ(fader->tmrScroll.interval(), 100);
    EXPECT_EQ(fader->myValue(), 10);
    send(QEvent::MouseButtonRelease, jog->height() - 5, Qt::NoButton);
    EXPECT_FALSE(fader->tmrScroll.isActive());
    EXPECT_EQ(desk().dmxLevels[1], 10);
}

TEST_F(WheelTest, LimitsFromARangeHoldTheJogUntilFullOrOffResetsThem)
{
    start(150, 150, 1);
    fader->updateMinMax(100, 200);
    // More steps than the range allows: 60 down from 150 would reach 90, and 120 up from 100 would
    // reach 220.
    for (int i = 0; i < 60; ++i)
        fader->moveLines(5);
    EXPECT_EQ(fader->myValue(), 100);
    for (int i = 0; i < 120; ++i)
        fader->moveLines(-5);
    EXPECT_EQ(fader->myValue(), 200);
    EXPECT_EQ(fader->lblChannel->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    fader->LBL255_Click();
    EXPECT_EQ(fader->myValue(), 255);
    EXPECT_EQ(fader->minValue, 0);
    EXPECT_EQ(fader->maxValue, 255);
    EXPECT_EQ(fader->lblChannel->palette().color(QPalette::WindowText), QColor(Qt::white));

    // Below the lower limit the jog still goes down, to 0.
    fader->updateMinMax(100, 200);
    fader->setMyValue(50);
    fader->moveLines(5);
    // The value is not pulled up to the limit of 100 either; it goes on from where it is.
    EXPECT_EQ(fader->myValue(), 49);

    struct Limits {
        int32_t min, max;
        bool taken;
    };
    // Both limits have to lie within 0 to 255, and a refused pair changes neither. Their order is
    // not checked, so 200..100 is taken.
    for (const Limits &l : {Limits {10, 300, false}, Limits {-1, 100, false}, Limits {200, 100, true}}) {
        fader->minValue = 0;
        fader->maxValue = 255;
        fader->updateMinMax(l.min, l.max);
        EXPECT_EQ(fader->minValue == l.min && fader->maxValue == l.max, l.taken) << l.min << ".." << l.max;
    }
}

TEST_F(WheelTest, RangeTextsAndChannelNamesAreRead)
{
    struct Text {
        const char *text;
        int kind;
    };
    // The letter case of the ending does not matter, but a blank after it or a missing dot makes
    // the text kind 2. Kind 3 covers plain numbers as well as a name with a number at its end.
    for (const Text &t : {Text {"", 0}, Text {"16711680", 3}, Text {"Speed 1000", 3}, Text {"gobo.BMP", 1},
             Text {"star.ico", 1}, Text {"star.ico ", 2}, Text {"open", 2}, Text {"255", 3}, Text {"bmp", 2}})
        EXPECT_EQ(Wheel::classifyRangeText(QLatin1String(t.text)), t.kind) << t.text;

    // 16711680 is 255 times 65536, so blue sits in the highest of the three colour bytes.
    fader->updateProperty(QStringLiteral("16711680"));
    EXPECT_EQ(fader->lblChannel->palette().color(QPalette::Window), fromColourNumber(16711680))
        << "a blue swatch";
    fader->updateProperty(QStringLiteral("Speed 1000"));
    EXPECT_EQ(fader->lblChannel->text(), QStringLiteral("Speed 1000"));
    fader->updateProperty(QStringLiteral("missing.bmp"));
    // The fader is never shown, so isVisible would be false regardless; isVisibleTo tells whether
    // the label itself is hidden.
    EXPECT_TRUE(fader->lblChannel->isVisibleTo(fader.get())) << "no such picture: the name shows";

    struct Name {
        const char *name;
        bool colourMix;
    };
    for (const Name &n : {Name {"greenish", true}, Name {"Green", false}, Name {"red", true},
             Name {"Red", false}, Name {"cyan", true}, Name {"magenta", true}, Name {"yellow", true},
             Name {"blue2", true}, Name {"dimmer", false}}) {
        // A new wheel for each name, because the flag stays once set: after "greenish" a shared
        // one would report "Green" as a colour too. The match is for lower case, and more text may
        // follow the colour.
        Wheel w;
        w.changeChannelName(QLatin1String(n.name));
        EXPECT_EQ(w.colorMixChannel, n.colourMix) << n.name;
        EXPECT_EQ(w.ButtonPlus1->text(), QLatin1String(n.name));
    }
    Wheel once;
    once.changeChannelName(QStringLiteral("green"));
    once.changeChannelName(QStringLiteral("dimmer"));
    EXPECT_TRUE(once.colorMixChannel) << "a flag once set stays";
}

// A channel name wider than the property button goes over two lines, each shortened in
// its middle where it still would not fit; the whole name is the button's tool tip.
TEST_F(WheelTest, ALongChannelNameShowsOnThePropertyButtonWithBothItsEnds)
{
    struct Case {
        const char *name;
        QStringList starts; // what each line shown starts with
        QStringList ends;
    };
    // The break comes at the blank. A single long word has none and stays on one line, shortened
    // in its middle.
    const Case cases[] = {
        {"dimmer", {"dimmer"}, {"dimmer"}},
        {"gobo rotation", {"gobo", "ro"}, {"gobo", "on"}},
        {"colourwheelindexing", {"co"}, {"ng"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Wheel w;
        w.changeChannelName(QLatin1String(c.name));
        const QStringList lines = w.ButtonPlus1->text().split(QLatin1Char('\n'));
        // Stops the test here on a wrong number of lines, since the loop uses the same index for
        // starts and ends.
        ASSERT_EQ(lines.size(), c.starts.size()) << w.ButtonPlus1->text().toStdString();
        const QFontMetrics metrics(w.ButtonPlus1->font());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_LE(metrics.horizontalAdvance(lines[i]), w.ButtonPlus1->width() - 4)
                << lines[i].toStdString();
            EXPECT_TRUE(lines[i].startsWith(c.starts[i])) << lines[i].toStdString();
            EXPECT_TRUE(lines[i].endsWith(c.ends[i])) << lines[i].toStdString();
        }
        EXPECT_EQ(w.ButtonPlus1->toolTip(), QLatin1String(c.name));
    }
}

TEST_F(WheelTest, TheWheelHookHandsTurnsOverTheWindowToItsOperation)
{
    QWidget window;
    window.resize(200, 100);
    auto *child = new QWidget(&window);
    child->setGeometry(10, 10, 50, 50);
    window.show();
    std::vector<int32_t> turns;
    modMouseWheel::hookWindow(&window, [&turns](int32_t &keys, int32_t &rotation, int32_t &, int32_t &) {
        turns.push_back(rotation);
        turns.push_back(keys);
    });
    EXPECT_TRUE(modMouseWheel::isHooked(&window));
    const QPoint inside(20, 20);
    // Sent to the child, not to the window: the hook also hears turns over the widgets inside it.
    QWheelEvent turn(QPointF(inside), QPointF(child->mapToGlobal(inside)), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(child, &turn);
    // Rotation first, then keys, in the order they were pushed; Shift arrives as 4.
    EXPECT_EQ(turns, (std::vector<int32_t> {-120, 4}));

    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    // The window is 200 by 100, so its own last pixel is at 199, 99; the test for the pointer
    // counts one more on each side, and 201 is the first column outside.
    EXPECT_TRUE(modMouseWheel::isPointInWindow(&window, origin.x() + 200, origin.y() + 100)) << "edges count";
    EXPECT_FALSE(modMouseWheel::isPointInWindow(&window, origin.x() + 201, origin.y()));
    EXPECT_FALSE(modMouseWheel::isPointInWindow(&window, origin.x() - 1, origin.y()));

    // The operation holds turns by reference, and turns is destroyed before window when the test
    // ends.
    modMouseWheel::unhookWindow(&window);
    EXPECT_FALSE(modMouseWheel::isHooked(&window));
    QWheelEvent again(QPointF(inside), QPointF(child->mapToGlobal(inside)), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(child, &again);
    // One turn adds two entries, so a second one heard would make four.
    EXPECT_EQ(turns.size(), 2u) << "unhooked, the window's operation hears nothing";
}

} // namespace
} // namespace quill::test

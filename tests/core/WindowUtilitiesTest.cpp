/*
 * Drives the window helpers on real widgets: keeping a window on top, scrolling its contents,
 * scaling tagged controls, recording a task bar request and pumping events. Widgets are placed in
 * pixels, while scroll bar values and measured content are in twips, 15 to the pixel, so many
 * expected numbers are one converted to the other. The scrollers share one program-wide hook,
 * which the fixture clears before and after each test.
 */
#include "core/newDoEvents.h"
#include "show/Formontop.h"
#include "show/clsScrolling.h"
#include "show/clsSizeFormControls.h"
#include "show/model/clsHideBar.h"
#include "support/DeskFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

using namespace quill;

namespace {

class WindowUtilitiesTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        hookModule::unhookWindow();
    }
    void TearDown() override
    {
        // Unhooks before the base class tears down, so no hook outlives the test that set it.
        hookModule::unhookWindow();
        DeskFixture::TearDown();
    }
};

// The parent owns the new widget. The tag goes into the dynamic property "Tag", which the
// scrolling and sizing helpers read to choose their controls.
template<class W> W *place(QWidget *parent, const QRect &geometry, const char *tag = nullptr)
{
    auto *w = new W(parent);
    w->setGeometry(geometry);
    if (tag)
        w->setProperty("Tag", QString::fromUtf8(tag));
    return w;
}

// A window with its two scroll bars, as the scrolled windows are laid out.
struct ScrolledWindow {
    QWidget window;
    QScrollBar *vBar = new QScrollBar(Qt::Vertical, &window);
    QScrollBar *hBar = new QScrollBar(Qt::Horizontal, &window);
    // Declared last and so destroyed first, while the window and the bars it owns still exist.
    clsScrolling scroller;

    explicit ScrolledWindow(const QSize &size)
    {
        window.resize(size);
        vBar->setGeometry(size.width() - 16, 0, 16, size.height() - 16);
        hBar->setGeometry(0, size.height() - 16, size.width() - 16, 16);
    }
};

} // namespace

TEST_F(WindowUtilitiesTest, TopmostIsSwitchedWithoutMovingTheWindow)
{
    QWidget window;
    window.setGeometry(40, 50, 300, 200);
    window.show();
    QWidget child(&window);

    Formontop::setFormOnTop(&window, Formontop::kTopmost);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a widget whose flags are changed with setWindowFlags, so visibility and place are
    // checked along with the flag.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), QRect(40, 50, 300, 200));

    Formontop::setFormOnTop(&window, 0); // no such mode: nothing changes
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    Formontop::setFormOnTop(&window, Formontop::kNotTopmost);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());

    // The topmost hint must not turn a child into a window of its own, and a null window must be
    // tolerated.
    Formontop::setFormOnTop(&child, Formontop::kTopmost);
    EXPECT_FALSE(child.isWindow());
    Formontop::setFormOnTop(nullptr, Formontop::kTopmost);
}

TEST_F(WindowUtilitiesTest, ContentIsMeasuredWithTheMarginInTheRunningMaximum)
{
    ScrolledWindow w({300, 200});
    place<QLabel>(&w.window, {10, 20, 100, 30}); // reaches 1650 x 750 twips
    place<QLabel>(&w.window, {0, 200, 50, 50}); // 3750 twips down: inside the margin of the first
    place<QPushButton>(&w.window, {400, 10, 20, 20}); // 6300 twips across: past the margin
    place<QLabel>(&w.window, {0, 2000, 10, 10})->hide(); // hidden: not content

    w.scroller.initializeMe(&w.window, w.vBar, w.hBar, false, 0);
    // The margin of 4000 - 25 is added as each control raises the maximum, not once at the end.
    // The first label gives 750 + 3975 = 4725, and the second, at 3750, stays below that. With the
    // margin added last the height would be 3750 + 3975 = 7725. Across, the first label gives
    // 5625, which the button's 6300 exceeds, so the width becomes 10275.
    EXPECT_EQ(w.scroller.contentHeight(), 750 + 4000 - 25);
    EXPECT_EQ(w.scroller.contentWidth(), 6300 + 4000 - 25);
    EXPECT_FALSE(hookModule::isHooked());
}

TEST_F(WindowUtilitiesTest, TheProgramHasOneHookAndAnyScrollerRemovesIt)
{
    ScrolledWindow first({200, 200});
    ScrolledWindow second({200, 200});
    {
        // Lives in an inner scope so that its destructor runs while both windows are still there.
        clsScrolling secondScroller;
        first.scroller.initializeMe(&first.window, first.vBar, first.hBar, true, 0);
        secondScroller.initializeMe(&second.window, second.vBar, second.hBar, true, 0);
        // The second request found the hook taken and left it with the first window.
        EXPECT_EQ(hookModule::hookedWindow(), &first.window);

        // The answer to the warning is queued before the call that shows it.
        dialogs().ok();
        hookModule::hookWindow();
        EXPECT_EQ(dialogs().messages(),
            std::vector<QString> {
                "Don't hook it twice without unhooking, or you will be unable to unhook it."});
        EXPECT_EQ(hookModule::hookedWindow(), &first.window);
    } // the second window's scroller ends
    // The scroller that ended had not obtained the hook for its own window, yet its end removed
    // the first window's.
    EXPECT_FALSE(hookModule::isHooked());

    second.scroller.initializeMe(&second.window, second.vBar, second.hBar, true, 0);
    EXPECT_EQ(hookModule::hookedWindow(), &second.window);
    first.scroller.unhookTheMoFo();
    EXPECT_EQ(hookModule::hookedWindow(), nullptr);
}

TEST_F(WindowUtilitiesTest, TheVerticalBarShowsWhileTheContentIsTaller)
{
    struct Case {
        int windowHeight; // pixels
        bool visible;
    };
    // A label reaching 100 px (1500 twips) down makes 5475 twips of content: 365 px.
    for (const Case &c : {Case {200, true}, Case {365, true}, Case {366, false}, Case {600, false}}) {
        SCOPED_TRACE(c.windowHeight);
        ScrolledWindow w({300, c.windowHeight});
        place<QLabel>(&w.window, {0, 80, 50, 20});
        w.scroller.initializeMe(&w.window, w.vBar, w.hBar, false, 0);
        w.scroller.formResize(&w.window, w.vBar, w.hBar);
        // The window is not shown in this test, so isVisible would be false for either outcome;
        // isVisibleTo asks whether the bar would show with its window.
        EXPECT_EQ(w.vBar->isVisibleTo(&w.window), c.visible);
        EXPECT_EQ(w.vBar->x(), 300 - 16);
        EXPECT_EQ(w.vBar->minimum(), 0);
        // At 365 px the range is 5475 - 5475 = 0 and the bar still shows. At 366 px the difference
        // is -15, so the bar hides and its maximum is held at 0.
        EXPECT_EQ(w.vBar->maximum(), std::max(0, 5475 - c.windowHeight * 15));
        EXPECT_EQ(w.vBar->value(), 0);
    }
}

TEST_F(WindowUtilitiesTest, TheBarsRangesFollowTheWindowsSize)
{
    ScrolledWindow w({300, 200});
    place<QLabel>(&w.window, {0, 0, 500, 100}); // 11475 x 5475 twips of content
    w.scroller.initializeMe(&w.window, w.vBar, w.hBar, false, 0);
    w.scroller.formResize(&w.window, w.vBar, w.hBar);

    EXPECT_TRUE(w.hBar->isEnabled());
    EXPECT_EQ(w.hBar->width(), 300 - 16);
    EXPECT_EQ(w.hBar->maximum(), 11475 - 4500);
    EXPECT_EQ(w.hBar->singleStep(), 150);
    EXPECT_EQ(w.hBar->pageStep(), (300 - 16) * 15);
    // 2510 twips are 167.3 pixels, and the fraction is dropped.
    EXPECT_EQ(w.vBar->height(), 167); // 3000 - 240 - 250 twips
    EXPECT_EQ(w.vBar->maximum(), 5475 - 3000);
    EXPECT_EQ(w.vBar->pageStep(), 3000 - 240);

    // Wider than the content: the horizontal bar cannot scroll.
    w.window.resize(800, 200);
    // 800 pixels are 12000 twips, more than the 11475 of content.
    w.scroller.formResize(&w.window, w.vBar, w.hBar);
    EXPECT_FALSE(w.hBar->isEnabled());
    EXPECT_EQ(w.hBar->width(), 800 - 16);
}

TEST_F(WindowUtilitiesTest, ScrollingMovesTheScrolledKindsButNotNomove)
{
    ScrolledWindow w({300, 200});
    QLabel *label = place<QLabel>(&w.window, {10, 100, 50, 20});
    QLabel *fixed = place<QLabel>(&w.window, {10, 10, 50, 20}, "nomove");
    QPushButton *button = place<QPushButton>(&w.window, {70, 100, 50, 20});
    QLineEdit *box = place<QLineEdit>(&w.window, {130, 100, 50, 20});
    QComboBox *combo = place<QComboBox>(&w.window, {190, 100, 50, 20});
    // A scroll bar clamps its value to its range, and Qt's default maximum of 99 would cut the 150
    // set below.
    w.vBar->setRange(0, 10000);
    w.hBar->setRange(0, 10000);

    w.vBar->setValue(150); // 10 px
    w.hBar->setValue(75); // 5 px
    w.scroller.pScrollForm(&w.window, w.vBar, w.hBar);
    EXPECT_EQ(label->pos(), QPoint(5, 90));
    EXPECT_EQ(button->pos(), QPoint(65, 90));
    EXPECT_EQ(box->pos(), QPoint(125, 90));
    EXPECT_EQ(fixed->pos(), QPoint(10, 10));
    EXPECT_EQ(combo->pos(), QPoint(190, 100));
    EXPECT_EQ(w.vBar->x(), 300 - 16);

    // Back up in steps smaller than a pixel: the steps add up to the distance scrolled.
    for (int v = 150; v >= 0; v -= 7) {
        w.vBar->setValue(v);
        w.scroller.pScrollForm(&w.window, w.vBar, w.hBar);
    }
    w.vBar->setValue(0);
    w.hBar->setValue(0);
    w.scroller.pScrollForm(&w.window, w.vBar, w.hBar);
    EXPECT_EQ(label->pos(), QPoint(10, 100));
}

TEST_F(WindowUtilitiesTest, SpecialScrollingMovesOnlyShortcutsOfAnyKind)
{
    ScrolledWindow w({300, 200});
    QLabel *label = place<QLabel>(&w.window, {10, 100, 50, 20});
    QComboBox *shortcut = place<QComboBox>(&w.window, {70, 100, 50, 20}, "Shortcut");
    w.vBar->setRange(0, 10000);

    w.vBar->setValue(300);
    w.scroller.pScrollFormSpecial(&w.window, w.vBar, w.hBar);
    // 300 twips are 20 pixels. The tag decides here, so a combo box moves although the plain
    // scroll leaves that kind alone.
    EXPECT_EQ(shortcut->pos(), QPoint(70, 80));
    EXPECT_EQ(label->pos(), QPoint(10, 100));

    // The two share the last values: the plain scroll sees no change left to apply.
    w.scroller.pScrollForm(&w.window, w.vBar, w.hBar);
    EXPECT_EQ(label->pos(), QPoint(10, 100));
}

TEST_F(WindowUtilitiesTest, SizedControlsScaleAndFontsNeverShrinkBelowDesign)
{
    QWidget form;
    form.resize(400, 300);
    QLabel *label = place<QLabel>(&form, {20, 30, 100, 40}, "Size");
    QFont font = label->font();
    font.setPointSize(10);
    label->setFont(font);
    QComboBox *combo = place<QComboBox>(&form, {20, 100, 100, 24}, "Size");
    QPushButton *untagged = place<QPushButton>(&form, {200, 200, 60, 30});

    clsSizeFormControls sizer;
    sizer.ResizeControls(&form); // nothing recorded yet: left alone
    EXPECT_EQ(label->geometry(), QRect(20, 30, 100, 40));

    // Records the design size and places that later resizing is measured against, so the font must
    // be set before this call.
    sizer.GetLocation(&form);
    form.resize(800, 600);
    sizer.ResizeControls(&form);
    EXPECT_EQ(label->geometry(), QRect(40, 60, 200, 80));
    EXPECT_EQ(label->font().pointSize(), 20);
    // A combo box takes the new place and width but keeps its height of 24, unlike the label.
    EXPECT_EQ(combo->geometry(), QRect(40, 200, 200, 24));
    EXPECT_EQ(untagged->geometry(), QRect(200, 200, 60, 30));
    EXPECT_EQ(sizer.SetFontSize(), 16);

    // Below the design size the geometry follows and the fonts return to their design size.
    form.resize(200, 150);
    sizer.ResizeControls(&form);
    EXPECT_EQ(label->geometry(), QRect(10, 15, 50, 20));
    EXPECT_EQ(label->font().pointSize(), 10);
    EXPECT_EQ(sizer.SetFontSizeNew(10), 0);
}

TEST_F(WindowUtilitiesTest, FontSizesScaleWithTheHeightRoundedDown)
{
    QWidget form;
    form.resize(100, 100);
    clsSizeFormControls sizer;
    sizer.GetLocation(&form);
    struct Case {
        int height;
        float size;
        int16_t expected;
    };
    // The width stays at 100, so the height alone sets the factor: 8.9 x 1.5 = 13.35 gives 13. One
    // pixel below the design height the answer is 0, not a smaller size.
    for (const Case &c : {Case {100, 9.5f, 9}, Case {150, 10, 15}, Case {150, 8.9f, 13}, Case {99, 10, 0}}) {
        SCOPED_TRACE(c.height);
        form.resize(100, c.height);
        // SetFontSizeNew is not given the form, so the new height has to reach the sizer through
        // this call first.
        sizer.ResizeControls(&form);
        EXPECT_EQ(sizer.SetFontSizeNew(c.size), c.expected);
    }
}

TEST_F(WindowUtilitiesTest, TheTaskBarRequestIsOnlyRecorded)
{
    clsHideBar bar;
    EXPECT_FALSE(bar.lastRequest().has_value());
    bar.ShowTaskbar(false);
    // An empty optional does not equal false, so this also proves that a request was recorded.
    EXPECT_EQ(bar.lastRequest(), false);
}

TEST_F(WindowUtilitiesTest, ThePumpDoesNotRunInsideItself)
{
    bool sawPumping = false;
    // Starts as true so that the test fails if the first call never runs.
    bool secondRanInsideFirst = true;
    bool secondRan = false;
    QObject context;
    // Calls queued to one object run in the order posted, so the second is still waiting when the
    // first enters the pump again. Had the inner pump delivered it, secondRan would already be
    // true when it is copied.
    QMetaObject::invokeMethod(
        &context,
        [&] {
            sawPumping = newDoEvents::isPumping();
            newDoEvents::doEventsIfPending(); // must return at once
            secondRanInsideFirst = secondRan;
        },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        &context, [&] { secondRan = true; }, Qt::QueuedConnection);

    newDoEvents::doEventsIfPending();
    EXPECT_TRUE(sawPumping);
    EXPECT_FALSE(secondRanInsideFirst);
    EXPECT_TRUE(secondRan);
    EXPECT_FALSE(newDoEvents::isPumping());
}

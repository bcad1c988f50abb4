#include "show/clsScrolling.h"

#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"

#include <QAbstractButton>
#include <QDial>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <algorithm>

namespace quill {
namespace {

// Room left past the furthest control, part of the running maximum.
constexpr int kContentMargin = 4000;
constexpr int kSmallChange = twips::fromPixels(10);
// The vertical bar stops short of the horizontal one by this much when it can scroll.
constexpr int kVerticalBarInset = 250;

// A window's controls are its direct children; controls inside a container move with it.
QList<QWidget *> controlsOf(QWidget *window)
{
    return window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

QString tagOf(const QWidget *control)
{
    return control->property("Tag").toString();
}

// Labels (pictures included), plain frames drawn as shapes, text boxes, dials standing in
// for the wheel control, and the buttons the palette's scrolled area is made of.
bool isScrolledKind(const QWidget *c)
{
    return qobject_cast<const QLabel *>(c) || qobject_cast<const QLineEdit *>(c)
        || qobject_cast<const QTextEdit *>(c) || qobject_cast<const QPlainTextEdit *>(c)
        || qobject_cast<const QDial *>(c) || qobject_cast<const QAbstractButton *>(c)
        || c->metaObject() == &QFrame::staticMetaObject;
}

struct HookState {
    bool installed = false;
    QPointer<QWidget> window;
};

HookState &hookState()
{
    static HookState state;
    return state;
}

} // namespace

namespace hookModule {

void hookWindow()
{
    HookState &h = hookState();
    if (h.installed) {
        showMessage(
            QStringLiteral("Don't hook it twice without unhooking, or you will be unable to unhook it."));
        return;
    }
    if (h.window)
        h.installed = true;
}

void unhookWindow()
{
    hookState().installed = false;
}

bool isHooked()
{
    return hookState().installed;
}

QWidget *hookedWindow()
{
    const HookState &h = hookState();
    return h.installed ? h.window.data() : nullptr;
}

} // namespace hookModule

clsScrolling::~clsScrolling()
{
    hookModule::unhookWindow();
}

void clsScrolling::initializeMe(
    QWidget *window, QScrollBar *vScroll, QScrollBar *hScroll, bool firstTime, float /*bottomAllowance*/)
{
    if (!window)
        return;
    int bottom = 0;
    int right = 0;
    for (QWidget *c : controlsOf(window)) {
        // The bars are not content: counting them would make every window scroll.
        if (c == vScroll || c == hScroll || !c->isVisibleTo(window))
            continue;
        const QRect g = c->geometry();
        if (twips::fromPixels(g.y() + g.height()) > bottom)
            bottom = twips::fromPixels(g.y() + g.height()) + kContentMargin;
        if (twips::fromPixels(g.x() + g.width()) > right)
            right = twips::fromPixels(g.x() + g.width()) + kContentMargin;
    }
    contentHeight_ = bottom - 25;
    contentWidth_ = right - 25;

    if (firstTime && !hookModule::isHooked()) {
        hookState().window = window;
        hookModule::hookWindow();
    }
}

void clsScrolling::formResize(QWidget *window, QScrollBar *vScroll, QScrollBar *hScroll)
{
    if (!window || !vScroll || !hScroll)
        return;
    const int width = twips::fromPixels(window->width());
    const int height = twips::fromPixels(window->height());
    const QRect inner = window->contentsRect();
    const int innerWidth = twips::fromPixels(inner.width());
    const int innerHeight = twips::fromPixels(inner.height());
    const int vBarWidth = twips::fromPixels(vScroll->width());
    const int hBarHeight = twips::fromPixels(hScroll->height());

    vScroll->move(twips::toPixelsRounded(width - vBarWidth), vScroll->y());
    vScroll->setVisible(height <= contentHeight_);
    if (innerHeight <= hBarHeight || width <= vBarWidth)
        return;

    // Ranges never end below 0: a window larger than its content keeps its bars at 0
    // instead of pulling them (and the controls they move) to a negative value.
    const bool hEnabled = contentWidth_ >= width;
    hScroll->setEnabled(hEnabled);
    hScroll->resize(twips::toPixelsRounded(innerWidth - vBarWidth), hScroll->height());
    if (hEnabled) {
        hScroll->setRange(0, std::max(0, contentWidth_ - width));
        hScroll->setSingleStep(kSmallChange);
        hScroll->setPageStep(innerWidth - vBarWidth);
    }

    if (vScroll->isEnabled()) {
        vScroll->resize(vScroll->width(),
            twips::toPixelsRounded(std::max(0, innerHeight - hBarHeight - kVerticalBarInset)));
        vScroll->setRange(0, std::max(0, contentHeight_ - height));
        vScroll->setSingleStep(kSmallChange);
        vScroll->setPageStep(innerHeight - hBarHeight);
    } else {
        vScroll->resize(
            vScroll->width(), twips::toPixelsRounded(innerHeight - hBarHeight + kVerticalBarInset));
    }
}

template<class Moves>
void clsScrolling::scroll(QWidget *window, QScrollBar *vScroll, QScrollBar *hScroll, Moves moves)
{
    if (!window)
        return;
    const int vertical = vScroll ? vScroll->value() : lastVertical_;
    const int horizontal = hScroll ? hScroll->value() : lastHorizontal_;
    // Differences of whole pixels of the two values, so that many small steps add up to
    // exactly the distance scrolled.
    const int dy = twips::toPixelsRounded(lastVertical_) - twips::toPixelsRounded(vertical);
    const int dx = twips::toPixelsRounded(lastHorizontal_) - twips::toPixelsRounded(horizontal);
    if (dx != 0 || dy != 0) {
        for (QWidget *c : controlsOf(window)) {
            if (c != vScroll && c != hScroll && moves(c))
                c->move(c->x() + dx, c->y() + dy);
        }
    }
    lastVertical_ = vertical;
    lastHorizontal_ = horizontal;
}

void clsScrolling::pScrollForm(QWidget *window, QScrollBar *vScroll, QScrollBar *hScroll)
{
    scroll(window, vScroll, hScroll,
        [](const QWidget *c) { return isScrolledKind(c) && tagOf(c) != QLatin1String("nomove"); });
}

void clsScrolling::pScrollFormSpecial(QWidget *window, QScrollBar *vScroll, QScrollBar *hScroll)
{
    scroll(window, vScroll, hScroll, [](const QWidget *c) { return tagOf(c) == QLatin1String("Shortcut"); });
}

void clsScrolling::unhookTheMoFo()
{
    hookModule::unhookWindow();
}

} // namespace quill

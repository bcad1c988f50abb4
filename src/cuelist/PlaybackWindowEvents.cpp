#include "cuelist/PlaybackWindowEvents.h"

#include "cuelist/PlaybackGridPane.h"
#include "cuelist/PlaybackMenusPane.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackWindowPlace.h"
#include "desk/DeskKeyDispatch.h"
#include "desk/model/NewButtonPlace.h"
#include "layout/fixture.h"
#include "masters/Submaster.h"
#include "platform/model/Twips.h"
#include "show/clsScrolling.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <iterator>
#include <utility>

namespace quill {

namespace {

// The right-hand side in twips: the cuelist grid over the shortcut frame, both as wide as
// the window leaves right of the frame's left edge less 100 twips, the frame two rows of
// shortcut buttons high and the grid taking the rest.
constexpr int kFrameLeft = 3885;
constexpr int kRightMargin = 100;
constexpr int kGridLeft = 3900;
constexpr int kGridTop = 100;
constexpr int kGap = 45;
constexpr int kBottomMargin = 75;
constexpr int kFrameHeight = 1890;
constexpr int kSmallestGrid = 600;
constexpr int kVScrollInset = 100;

int px(int twipsValue)
{
    return twips::toPixelsRounded(std::max(0, twipsValue));
}

// The window's colours say which playback is active (orange) and which are not (dark
// grey), and the blackout button turns black or white: captions and cell texts follow in
// black or white, whichever stays readable on the colour of the moment.
void keepTextReadable(QWidget *w)
{
    QPalette pal = w->palette();
    bool changed = false;
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[]
        = {{QPalette::Button, QPalette::ButtonText}, {QPalette::Base, QPalette::Text}};
    for (const auto &[back, text] : pairs) {
        const QColor wanted = pal.color(back).lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
        if (pal.color(text) != wanted) {
            pal.setColor(text, wanted);
            changed = true;
        }
    }
    if (changed)
        w->setPalette(pal);
}

} // namespace

PlaybackWindowEvents::PlaybackWindowEvents(frmPlayBackControl &window)
    : QObject(&window)
    , w_(window)
{
    setObjectName(QStringLiteral("PlaybackWindowEvents"));
}

void PlaybackWindowEvents::Form_Click(const QPoint &globalPos)
{
    w_.menus->clkMenu->popup(globalPos);
}

void PlaybackWindowEvents::Form_GotFocus()
{
    Submaster::instance().showActivePlayback(w_.myPlaybackNumber);
}

void PlaybackWindowEvents::Form_KeyDown(int16_t keyCode, int16_t shift)
{
    deskKeys::Form_KeyDown(keyCode, shift);
}

void PlaybackWindowEvents::Form_KeyUp(int16_t keyCode, int16_t shift)
{
    deskKeys::Form_KeyUp(keyCode, shift);
}

void PlaybackWindowEvents::Form_Resize()
{
    // A window made smaller than its controls only shrinks the grid and the frame to
    // nothing; no size is refused and nothing is reported.
    if (!w_.msfgSequenceDetail)
        return; // sized before its controls exist
    // The controls stand inside the frame and title bar.
    const QSize client = w_.contentsRect().size();
    const int width = twips::fromPixels(client.width());
    placeGridAndFrame(width - kFrameLeft - kRightMargin, twips::fromPixels(client.height()));
}

void PlaybackWindowEvents::placeGridAndFrame(int rightWidth, int height)
{
    const int frameTop = std::max(kGridTop + kSmallestGrid + kGap, height - kBottomMargin - kFrameHeight);
    const int gridHeight = frameTop - kGap - kGridTop;
    w_.grid->place(kGridLeft, kGridTop, rightWidth - (kGridLeft - kFrameLeft), gridHeight);
    w_.frmShorstcuts->placeFrame(
        QRect(px(kFrameLeft), px(frameTop), px(rightWidth), px(kFrameHeight)), kFrameHeight - kVScrollInset);
}

void PlaybackWindowEvents::watchForDeskEvents(QWidget *w)
{
    w->installEventFilter(this);
    for (QWidget *child : w->findChildren<QWidget *>())
        child->installEventFilter(this);
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        keepTextReadable(b);
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        keepTextReadable(b);
    // The menus are windows of their own: their keys are the menus'.
    for (QMenu *menu : w_.findChildren<QMenu *>())
        menu->removeEventFilter(this);
}

bool PlaybackWindowEvents::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        // Controls made later (the shortcut buttons) preview keys like the rest.
        auto *added = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
        if (added && !qobject_cast<QMenu *>(added))
            watchForDeskEvents(added);
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // The window sees each key before its controls do, once: a key the focused control
        // leaves travels on to its parents, which are watched as well.
        if (watched != QApplication::focusWidget())
            break;
        auto *key = static_cast<QKeyEvent *>(event);
        const int16_t code = deskKeys::virtualKeyCode(*key);
        const int16_t shift = deskKeys::shiftBits(*key);
        // Taken before the box's Enter hides it and hands the focus (and the keys) back.
        const bool preview = w_.KeyPreview;
        if (watched == w_.txtSceneName && event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
            w_.grid->txtSceneName_KeyUp(code);
        if (!preview)
            break;
        if (event->type() == QEvent::KeyPress)
            Form_KeyDown(code, shift);
        else if (!key->isAutoRepeat())
            Form_KeyUp(code, shift);
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == w_.msfgSequenceDetail->viewport())
            w_.grid->msfgSequenceDetail_MouseDown();
        else if (watched == w_.cmbBeatSync && mouse->button() == Qt::RightButton)
            w_.transport->cmbBeatSync_MouseDown(2);
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == w_.cmbBeatSync && mouse->button() == Qt::RightButton) {
            w_.transport->cmbBeatSync_MouseUp(2);
        } else if (watched == w_.widget() && !w_.widget()->childAt(mouse->position().toPoint())) {
            // Only the background itself: a release over a control the control left
            // unhandled travels here too. The strip and the captions take no clicks.
            if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)
                Form_Click(mouse->globalPosition().toPoint());
        }
        break;
    }
    case QEvent::PaletteChange:
        if (auto *w = qobject_cast<QWidget *>(watched);
            w && (w->inherits("QAbstractButton") || w == w_.msfgSequenceDetail))
            keepTextReadable(w);
        break;
    case QEvent::FocusIn:
        if (watched == w_.txtSceneName)
            w_.grid->txtSceneName_GotFocus();
        break;
    case QEvent::FocusOut:
        if (watched == w_.txtSceneName)
            w_.grid->txtSceneName_LostFocus();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PlaybackWindowEvents::keepDesignPlace()
{
    designPlace_ = w_.pos();
}

void PlaybackWindowEvents::shown()
{
    if (!placed_)
        takeFirstPlace();
}

void PlaybackWindowEvents::placeBesideThePanel()
{
    if (!w_.isVisible())
        return;
    if (!placed_)
        takeFirstPlace();
    // Programming Mode shows the fixture layout over the workspace's windows; a playback
    // window standing over the layout's lower part would be out of reach beneath it.
    w_.raise();
}

namespace {

// Where the layout's shown icons stand in `in`, each cut to the part of the layout in sight.
std::vector<QRect> shownIcons(const fixture &layout, const QWidget *in)
{
    std::vector<QRect> icons;
    const QPoint origin = layout.mapTo(in, QPoint(0, 0));
    for (int32_t n = 1; n <= layout.lastIconNumber(); ++n) {
        const FixtureIcon &icon = layout.Flable[size_t(n)];
        if (!icon.Visible || icon.matrixForm)
            continue;
        const QRect seen = fixture::pixelRect(icon) & layout.rect();
        if (!seen.isEmpty())
            icons.push_back(seen.translated(origin));
    }
    // A matrix view's cells are picked on its picture.
    if (const fixture::MatrixPicture &m = layout.pctMatrix; m.Visible) {
        const QRect seen = QRect(twips::toPixelsRounded(m.Left), twips::toPixelsRounded(m.Top),
                               twips::toPixelsRounded(m.Width), twips::toPixelsRounded(m.Height))
            & layout.rect();
        if (!seen.isEmpty())
            icons.push_back(seen.translated(origin));
    }
    return icons;
}

} // namespace

void PlaybackWindowEvents::takeFirstPlace()
{
    QMdiArea *area = w_.mdiArea();
    if (!area)
        return;
    // The frame and title bar go round the controls' design area.
    const QSize design(twips::toPixelsTruncated(11535), twips::toPixelsTruncated(5010));
    const QMargins frame = w_.contentsMargins();
    if (w_.widget() && w_.widget()->size() != design)
        w_.resize(design.grownBy(frame));
    // The workspace put the window, hidden and smaller, where it overlapped the fewest others:
    // after a show's load over a full workspace that is its lower right corner, where the
    // grown window would stand past the foot of the workspace, over the group submasters and
    // off the screen. It is brought whole onto the workspace as a stored button is onto the
    // desk, and that place stays the workspace's, not one given to the window.
    if (w_.pos() == designPlace_) {
        const QRect room = area->viewport()->rect();
        const QPointF whole
            = deskPages::placeOnDesk(QPointF(w_.pos()), QSizeF(room.size()), QSizeF(w_.frameSize()));
        w_.move(whole.toPoint());
        designPlace_ = w_.pos();
    }
    // A place given before the first show (a workspace file's), or a drag since, is the
    // operator's.
    if (w_.pos() != designPlace_) {
        placed_ = true;
        return;
    }
    // The workspace lays a window shown for the first time over the others, in Programming
    // Mode over the control palette. Taken instead: the room under the programming panel,
    // else a column at the workspace's right edge above the panel (over the fixture
    // layout, clear of the palette and the panel), where each further window stands a
    // window's head lower than the one before.
    const QRect room = area->viewport()->rect();
    QList<QRect> keepClear;
    std::vector<QRect> playbacks;
    std::vector<QRect> icons;
    QRect panel;
    QRect palette;
    // Playback Mode lays the button desk across the workspace from its left edge, a little
    // narrower than the screen: a window flush with the workspace's right edge would show
    // a strip of itself beside the desk there. The right edge taken is the desk's.
    int right = room.right();
    for (QMdiSubWindow *other : area->subWindowList()) {
        const QRect g = other->geometry();
        if (other->widget() && other->widget()->objectName() == QLatin1String("frmSequenceShortcuts")
            && g.left() <= room.left() && g.right() < right && g.width() * 10 >= room.width() * 9)
            right = g.right();
        if (other == &w_ || !other->isVisible() || !other->widget())
            continue;
        if (const auto *layout = qobject_cast<const fixture *>(other->widget()))
            icons = shownIcons(*layout, area->viewport());
        // A window still waiting for its place (shown in Playback Mode, placed after this one
        // now that Programming Mode shows the panel) stands where it will not stay.
        if (auto *playback = qobject_cast<frmPlayBackControl *>(other);
            playback && playback->events && playback->events->hasItsPlace())
            playbacks.push_back(g);
        const QString name = other->widget()->objectName();
        if (name == QLatin1String("Main"))
            panel = other->geometry();
        if (name == QLatin1String("frmPalettes"))
            palette = other->geometry();
        if (name == QLatin1String("Main") || name == QLatin1String("frmPalettes"))
            keepClear << other->geometry();
    }
    // Shown while the panel is not (a desk button played on it in Playback Mode): placed once
    // Programming Mode shows the panel and the palette it must keep clear of. Till then it
    // stands under the button desk from the workspace's top left: where the workspace put it
    // after a show's load over its full width (its lower right) a strip of it would show
    // beside the desk, below the group submasters.
    if (panel.isNull()) {
        w_.move(room.topLeft());
        designPlace_ = w_.pos();
        return;
    }
    placed_ = true;
    const QSize outer = w_.frameSize();
    const auto clearOf = [](const QRect &c, const auto &windows) {
        return std::none_of(
            windows.cbegin(), windows.cend(), [&c](const QRect &r) { return r.intersects(c); });
    };
    const QRect underPanel(QPoint(room.left(), panel.bottom() + 1), outer);
    if (room.contains(underPanel) && clearOf(underPanel, keepClear) && clearOf(underPanel, playbacks)) {
        w_.move(underPanel.topLeft());
        return;
    }
    // The column's top place: at the right edge, as wide as the window; on a screen too
    // narrow for the window beside the palette (1280 pixels), as wide as the room right of
    // the palette leaves, the scene grid narrowing with the window and scrolling its
    // columns. Narrower than the controls' column and the grid's first columns, the window
    // keeps its size over the palette's right-hand part.
    QRect first(QPoint(right + 1 - outer.width(), room.top()), outer);
    constexpr int kNarrowestTwips = 8500;
    const int beside = right - palette.right();
    const int narrowest = twips::toPixelsRounded(kNarrowestTwips) + frame.left() + frame.right();
    if (!palette.isNull() && first.intersects(palette) && beside >= narrowest)
        first = QRect(QPoint(palette.right() + 1, room.top()), QSize(beside, outer.height()));
    // Each window keeps its title bar and its transport row (GO, Pause, Back, Forward) in
    // sight above the window shown after it.
    QWidget *go = w_.transport->cmdGo;
    const int head = go->mapTo(&w_, QPoint(0, go->height())).y() + frame.left();
    const int lowestTop = std::min(panel.top(), room.bottom() + 1) - first.height();
    // The operator picks the heads for the next look on the layout the column stands over.
    constexpr int kGapBelowIcons = 6;
    first = playbackPlaces::firstPlaceBelowIcons(first, lowestTop, icons, kGapBelowIcons);
    const QRect place = playbackPlaces::cascadePlace(first, lowestTop, playbacks, head, frame.top());
    // A workspace smaller than the window has no place for it beside the panel: it stays
    // where it was brought whole above.
    if (!room.contains(place))
        return;
    if (place.size() != outer)
        w_.setGeometry(place);
    else
        w_.move(place.topLeft());
}

} // namespace quill

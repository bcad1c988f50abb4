#include "cuelist/frmPlayBackControl.h"

#include "cuelist/PlaybackGridPane.h"

#include "desk/DeskKeyDispatch.h"
#include "effects/SoundToLight.h"
#include "masters/Submaster.h"
#include "platform/model/Twips.h"
#include "show/clsScrolling.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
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

void frmPlayBackControl::Form_Load()
{
    // Room for 10 steps; a window whose cuelist is empty records the output as its first
    // scene while its tables are sized.
    int32_t steps = 10;
    reDimForStepCount(0, steps);
    engine_.changeOption(&PlaybackOptions::autoAdvance, true);
    setUseSequenceFadetime(true);
    engine_.changeOption(&PlaybackOptions::useMotionfade, true);
    cmdClear_Click();
    setPriority(5);
    shortcutScroller().initializeMe(frmShorstcuts, VScroll1, HScroll1, true, 0);
    move(x(), 0);
}

void frmPlayBackControl::stopActiveSoundToMatrix()
{
    soundToMatrix().setActive(false);
}

std::shared_ptr<EventCollection> frmPlayBackControl::returnCollection()
{
    return palettePreset().myEventCollection;
}

// ---- window events ----

void frmPlayBackControl::Form_Click(const QPoint &globalPos)
{
    clkMenu->popup(globalPos);
}

void frmPlayBackControl::Form_GotFocus()
{
    Submaster::instance().showActivePlayback(myPlaybackNumber);
}

void frmPlayBackControl::Form_KeyDown(int16_t keyCode, int16_t shift)
{
    deskKeys::Form_KeyDown(keyCode, shift);
}

void frmPlayBackControl::Form_KeyUp(int16_t keyCode, int16_t shift)
{
    deskKeys::Form_KeyUp(keyCode, shift);
}

void frmPlayBackControl::Form_Resize()
{
    // A window made smaller than its controls only shrinks the grid and the frame to
    // nothing; no size is refused and nothing is reported.
    if (!msfgSequenceDetail)
        return; // sized before its controls exist
    // The controls stand inside the frame and title bar.
    const QSize client = contentsRect().size();
    const int width = twips::fromPixels(client.width());
    placeGridAndFrame(width - kFrameLeft - kRightMargin, twips::fromPixels(client.height()));
}

void frmPlayBackControl::placeGridAndFrame(int rightWidth, int height)
{
    const int frameTop = std::max(kGridTop + kSmallestGrid + kGap, height - kBottomMargin - kFrameHeight);
    const int gridHeight = frameTop - kGap - kGridTop;
    grid->place(kGridLeft, kGridTop, rightWidth - (kGridLeft - kFrameLeft), gridHeight);
    frmShorstcuts->setGeometry(px(kFrameLeft), px(frameTop), px(rightWidth), px(kFrameHeight));
    shortcutScroller().initializeMe(frmShorstcuts, VScroll1, HScroll1, false, 0);
    const int frameWidth = twips::fromPixels(frmShorstcuts->width());
    const int barWidth = twips::fromPixels(VScroll1->sizeHint().width());
    VScroll1->setGeometry(px(frameWidth - barWidth), 0, px(barWidth), px(kFrameHeight - kVScrollInset));
    HScroll1->move(0, frmShorstcuts->height());
}

void frmPlayBackControl::HScroll1_Change()
{
    shortcutScroller().pScrollFormSpecial(frmShorstcuts, VScroll1, HScroll1);
}

void frmPlayBackControl::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    Form_Resize();
}

void frmPlayBackControl::focusInEvent(QFocusEvent *event)
{
    QMdiSubWindow::focusInEvent(event);
    Form_GotFocus();
}

void frmPlayBackControl::watchForDeskEvents(QWidget *w)
{
    w->installEventFilter(this);
    for (QWidget *child : w->findChildren<QWidget *>())
        child->installEventFilter(this);
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        keepTextReadable(b);
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        keepTextReadable(b);
    // The menus are windows of their own: their keys are the menus'.
    for (QMenu *menu : findChildren<QMenu *>())
        menu->removeEventFilter(this);
}

bool frmPlayBackControl::eventFilter(QObject *watched, QEvent *event)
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
        const bool preview = KeyPreview;
        if (watched == txtSceneName && event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
            grid->txtSceneName_KeyUp(code);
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
        if (watched == msfgSequenceDetail->viewport())
            grid->msfgSequenceDetail_MouseDown();
        else if (watched == cmbBeatSync && mouse->button() == Qt::RightButton)
            cmbBeatSync_MouseDown(2);
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == cmbBeatSync && mouse->button() == Qt::RightButton) {
            cmbBeatSync_MouseUp(2);
        } else if (watched == widget() && !widget()->childAt(mouse->position().toPoint())) {
            // Only the background itself: a release over a control the control left
            // unhandled travels here too. The strip and the captions take no clicks.
            if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)
                Form_Click(mouse->globalPosition().toPoint());
        }
        break;
    }
    case QEvent::PaletteChange:
        if (auto *w = qobject_cast<QWidget *>(watched);
            w && (w->inherits("QAbstractButton") || w == msfgSequenceDetail))
            keepTextReadable(w);
        break;
    case QEvent::FocusIn:
        if (watched == txtSceneName)
            grid->txtSceneName_GotFocus();
        break;
    case QEvent::FocusOut:
        if (watched == txtSceneName)
            grid->txtSceneName_LostFocus();
        break;
    default:
        break;
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

} // namespace quill

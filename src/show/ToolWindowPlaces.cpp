#include "show/ToolWindowPlaces.h"

#include "engine/frmPlayBackManager.h"
#include "platform/TopLevelPlacement.h"
#include "platform/model/WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <algorithm>

namespace quill {
namespace {

// The desk's windows as they stand on the screen (frames, global pixels); none when the
// desk does not show them.
struct DeskOnScreen {
    QRect workspace;
    QRect palette;
    QRect panel;
    QRect buttonDesk;
    QRect submasters;
    // The right edge of what the group submasters show (their strips stand from the left).
    int submastersInUseRight = 0;
};

DeskOnScreen deskOnScreen()
{
    DeskOnScreen d;
    frmPlayBackManager *manager = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<frmPlayBackManager *>(w); m && m->isVisible())
            manager = m;
    if (!manager || !manager->workspace())
        return d;
    const QWidget *area = manager->workspace()->viewport();
    d.workspace = QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
    for (const QMdiSubWindow *frame : manager->workspace()->subWindowList()) {
        if (!frame->isVisible() || !frame->widget())
            continue;
        const QRect onScreen(area->mapToGlobal(frame->pos()), frame->size());
        const QString name = frame->widget()->objectName();
        if (name == QLatin1String("frmPalettes"))
            d.palette = onScreen;
        else if (name == QLatin1String("Main"))
            d.panel = onScreen;
        else if (name == QLatin1String("frmSequenceShortcuts"))
            d.buttonDesk = onScreen;
        else if (name == QLatin1String("frmPageSubmasters")) {
            d.submasters = onScreen;
            d.submastersInUseRight = onScreen.left();
            const QWidget *strips = frame->widget();
            for (const QObject *o : strips->children()) {
                const auto *control = qobject_cast<const QWidget *>(o);
                if (control && control->isVisible() && !control->isWindow())
                    d.submastersInUseRight = std::max(
                        d.submastersInUseRight, strips->mapToGlobal(control->geometry().topRight()).x());
            }
        }
    }
    return d;
}

// The room of the workspace above the panel (all of it without a panel in sight).
QRect aboveThePanel(const DeskOnScreen &d)
{
    QRect room = d.workspace;
    if (!d.panel.isNull() && d.panel.top() > room.top())
        room.setBottom(d.panel.top() - 1);
    return room;
}

// The window's inside for a frame at `outer`, then the rule every top-level window is shown
// by: its whole frame on the screen, no smaller than its minimum. A window whose least
// height follows its width (the 3-D view's editor folds when narrow) takes the least
// height of the width it gets, not of the width it had.
void setFrame(QWidget &window, const QRect &outer)
{
    const QMargins frame = frameMarginsFor(window);
    const QRect inside = outer.marginsRemoved(frame);
    if (const int least = window.heightForWidth(inside.width()); least >= 0)
        window.setMinimumHeight(least);
    window.setGeometry(placeInsideWorkArea(inside, workAreaFor(outer), frame, window.minimumSize()));
}

// A frame of the window's own size standing on the room's bottom right corner.
QRect atBottomRight(const QWidget &window, const QRect &room)
{
    const QMargins frame = frameMarginsFor(window);
    const QSize outer = window.size().grownBy(frame);
    return {QPoint(room.right() + 1 - outer.width(), room.bottom() + 1 - outer.height()), outer};
}

// The window manager's frame is only known once it framed the window: until then the place
// is taken with the frame of another window, which a maximised main window may show
// without its borders. Once the frame is there the place is taken again, so that the frame
// ends where the room does; then the filter goes.
class PlaceAgainOnceFramed : public QObject {
public:
    PlaceAgainOnceFramed(QWidget &window, void (*place)(QWidget &))
        : QObject(&window)
        , window_(window)
        , place_(place)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) {
            deleteLater();
        } else if (window_.isVisible() && window_.frameGeometry() != window_.geometry()) {
            window_.removeEventFilter(this);
            deleteLater();
            place_(window_);
        }
        return false;
    }

private:
    QWidget &window_;
    void (*place_)(QWidget &);
};

QRect besideThePalette(QRect aboveThePanel, const DeskOnScreen &d)
{
    aboveThePanel.setLeft(d.palette.right() + 1);
    aboveThePanel.setTop(d.palette.top());
    return aboveThePanel;
}

// Playback Mode: the button desk is the working surface, so the view takes the room the
// desk leaves below it, down to the workspace's bottom, at its right edge, beside the group
// submasters' strips (laid out from the left) as far as the view's smallest width lets it.
QRect belowTheButtonDesk(const QWidget &window, const DeskOnScreen &d)
{
    QRect room = d.workspace;
    room.setTop(d.buttonDesk.bottom() + 1);
    const QMargins frame = frameMarginsFor(window);
    const int narrowest = window.minimumWidth() + frame.left() + frame.right();
    const int besideTheStrips = d.submasters.isNull() ? room.left() : d.submastersInUseRight + 1;
    room.setLeft(std::max(room.left(), std::min(besideTheStrips, room.right() + 1 - narrowest)));
    return room;
}

void placeBeside(QWidget &window);
void placeOnThePanel(QWidget &window);

} // namespace

void placeBesideThePalette(QWidget &window)
{
    placeBeside(window);
    new PlaceAgainOnceFramed(window, &placeBeside);
}

bool placeOnThePanelAtTheRight(QWidget &window)
{
    if (deskOnScreen().workspace.isNull())
        return false;
    placeOnThePanel(window);
    new PlaceAgainOnceFramed(window, &placeOnThePanel);
    return true;
}

namespace {

void placeBeside(QWidget &window)
{
    const DeskOnScreen d = deskOnScreen();
    if (d.workspace.isNull())
        return;
    QRect room = aboveThePanel(d);
    if (d.palette.isNull() && !d.buttonDesk.isNull()) {
        setFrame(window, belowTheButtonDesk(window, d));
        return;
    }
    if (d.palette.isNull()) {
        const QRect outer = atBottomRight(window, room);
        setFrame(window, QRect(QPoint(outer.left(), room.top()), outer.size()));
        return;
    }
    setFrame(window, besideThePalette(room, d));
}

void placeOnThePanel(QWidget &window)
{
    const DeskOnScreen d = deskOnScreen();
    if (!d.workspace.isNull())
        setFrame(window, atBottomRight(window, aboveThePanel(d)));
}

} // namespace

QSize roomBesideThePalette(const QWidget &window)
{
    const DeskOnScreen d = deskOnScreen();
    if (d.workspace.isNull() || d.palette.isNull())
        return {};
    return besideThePalette(aboveThePanel(d), d).marginsRemoved(frameMarginsFor(window)).size();
}

bool stepLeftOf(QWidget &window, const QRect &area)
{
    const DeskOnScreen d = deskOnScreen();
    const QRect outer = window.geometry().marginsAdded(frameMarginsFor(window));
    if (d.workspace.isNull() || !outer.intersects(area))
        return false;
    constexpr int kGap = 8; // pixels between the frame and the area
    const int left = std::max(d.workspace.left(), area.left() - kGap - outer.width());
    if (left >= outer.left())
        return false;
    setFrame(window, outer.translated(left - outer.left(), 0));
    return true;
}

bool overThePaletteOrThePanel(const QWidget &window)
{
    const DeskOnScreen d = deskOnScreen();
    const QRect frame = window.geometry().marginsAdded(frameMarginsFor(window));
    return frame.intersects(d.palette) || frame.intersects(d.panel);
}

bool overTheDesksWorkingWindows(const QWidget &window)
{
    const DeskOnScreen d = deskOnScreen();
    const QRect frame = window.geometry().marginsAdded(frameMarginsFor(window));
    return frame.intersects(d.palette) || frame.intersects(d.panel) || frame.intersects(d.buttonDesk);
}

} // namespace quill

#include "layout/frmFixtureList.h"

#include "desk/DeskKeyDispatch.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "layout/fixture.h"
#include "layout/model/FixtureRows.h"
#include "platform/ButtonPlus.h"
#include "platform/DeskMonitors.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

int pixels(double place)
{
    return twips::toPixelsRounded(place);
}

// The frame a window shows in: its child window in the main window's area, or itself.
QWidget *frameOf(QWidget *w)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        return sub;
    return w;
}
const QWidget *frameOf(const QWidget *w)
{
    return frameOf(const_cast<QWidget *>(w));
}

QSizeF screenTwips()
{
    return QSizeF(primaryMonitorTwips());
}

// Raises a window whenever the one it stands on comes to the front.
class StayAbove : public QObject {
public:
    StayAbove(QWidget *above, QObject *parent)
        : QObject(parent)
        , above_(above)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ZOrderChange && above_ && above_->isVisible())
            above_->raise();
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> above_;
};

// Draws a row selected when the rows say so: the selection is kept with the rows, not in
// the view's selection model, and is drawn with the list's own selected look.
class RowSelectionDelegate : public QStyledItemDelegate {
public:
    RowSelectionDelegate(const layout::FixtureRowsModel &rows, QObject *parent)
        : QStyledItemDelegate(parent)
        , rows_(rows)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state.setFlag(QStyle::State_Selected, rows_.isSelected(index.row()));
    }

private:
    const layout::FixtureRowsModel &rows_;
};

} // namespace

FixtureList &FixtureList::instance()
{
    return singletonWindow<FixtureList>();
}

FixtureList::FixtureList()
{
    setObjectName(QStringLiteral("FixtureList"));
    setWindowTitle(QStringLiteral("Fixture List"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    // The window takes the keys itself (its list is disabled, its button takes no focus).
    setFocusPolicy(Qt::StrongFocus);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(0x10, 0x10, 0x10));
    setPalette(back);

    rows_ = new layout::FixtureRowsModel(this);
    List1 = new QListView(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setModel(rows_);
    List1->setItemDelegate(new RowSelectionDelegate(*rows_, List1));
    connect(rows_, &layout::FixtureRowsModel::rowSelectionChanged, List1,
        [this](int row) { List1->update(rows_->index(row)); });
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Disabled: a press over the list reaches the window, and only the desk selects rows.
    List1->setEnabled(false);
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPointSizeF(8.25);
    List1->setFont(listFont);
    List1->setStyleSheet(QStringLiteral("QListView { background: #404040; color: #C0C0C0; }"
                                        "QListView::item:selected { background: #3060C0; color: white; }"));

    cmdLocateFixture = new ButtonPlus(QStringLiteral("Locate Fixture"), this);
    cmdLocateFixture->setObjectName(QStringLiteral("cmdLocateFixture"));
    // A plain push button: it carries no list to drop down.
    cmdLocateFixture->setMenu(nullptr);
    // Keys go to the window (which passes them to the desk keys), never to the button.
    cmdLocateFixture->setFocusPolicy(Qt::NoFocus);
    QFont bold(QStringLiteral("Arial"), 9);
    bold.setBold(true);
    cmdLocateFixture->setFont(bold);
    cmdLocateFixture->setThemeColor(kLocateOff);
    connect(cmdLocateFixture, &QPushButton::pressed, this, [this] {
        // Straight from the event loop: nothing may escape into it.
        try {
            cmdLocateFixture_MouseDown();
        } catch (const std::exception &e) {
            showMessage(QStringLiteral("Locate Fixture:") + describeError(e));
        }
    });

    Form_Load();
}

FixtureList::~FixtureList() = default;

void FixtureList::hostInMainWindow()
{
    if (parentWidget())
        return;
    // A frameless child window like the layout it stands under: no title bar to collapse to.
    QMdiSubWindow *sub = frmPlayBackManager::instance().workspace()->addSubWindow(
        this, Qt::FramelessWindowHint | Qt::SubWindow);
    sub->setObjectName(objectName());
    // It stands in the layout's area: a click on the layout, which brings the layout to the
    // front, would otherwise hide the list the operator works with beside it.
    QWidget *layoutFrame = frameOf(&fixture::instance());
    if (layoutFrame == &fixture::instance())
        return;
    layoutFrame->installEventFilter(new StayAbove(sub, layoutFrame));
    // The layout's activation also lifts the shown playback windows over it, after the
    // activation is over; a pick on the layout must not bury the list under them. Queued
    // from here, after the main window's own handler: it runs after their lift.
    QMdiArea *area = sub->mdiArea();
    connect(area, &QMdiArea::subWindowActivated, sub, [sub, layoutFrame](QMdiSubWindow *active) {
        if (active != layoutFrame || !sub->isVisible())
            return;
        QMetaObject::invokeMethod(
            sub,
            [sub] {
                if (sub->isVisible())
                    sub->raise();
            },
            Qt::QueuedConnection);
    });
}

void FixtureList::Form_Load()
{
    const fixture &layoutWindow = fixture::instance();
    const QWidget *layoutFrame = frameOf(&layoutWindow);
    // Below the layout and in the same place: the main window's area once the layout is there.
    if (layoutFrame != &layoutWindow)
        hostInMainWindow();
    const QSizeF screen = screenTwips();
    const double width = screen.width() / 4 - 60;
    const double height = 0.12 * screen.height();
    // On the layout's lower edge, inside its area: right below the layout the programming
    // panel starts, whose fade controls at its right end the list would cover.
    const QRectF layoutArea(twips::fromPixels(layoutFrame->x()), twips::fromPixels(layoutFrame->y()),
        twips::fromPixels(layoutFrame->width()), twips::fromPixels(layoutFrame->height()));
    const double left = std::max(layoutArea.left(),
        std::min(layoutArea.left() + layoutWindow.widthTwips() / 2, layoutArea.right() - width));
    const double top = std::max(layoutArea.top(), layoutArea.bottom() - height - 0.005 * screen.height());
    frameOf(this)->setGeometry(pixels(left), pixels(top), pixels(width), pixels(height));
    // The window's own resize rule runs first; the list then takes its height from the
    // screen, and the button sits below it.
    List1->move(pixels(100), pixels(100));
    layoutControls();
    List1->resize(List1->width(), pixels(0.11 * screen.height()));
    cmdLocateFixture->move(List1->x(), List1->y() + List1->height() + pixels(60));

    findFixtureMode = false;
    cmdLocateFixture->setThemeColor(kLocateOff);
    cmdLocateFixture->setText(QStringLiteral("Locate Fixture"));

    showFixtureRows();
}

void FixtureList::showFixtureRows()
{
    // The view asks the rows for a fixture's name as it draws it; nothing is copied here.
    rows_->rebuild();
}

void FixtureList::Form_Unload()
{
    QWidget *frame = frameOf(this);
    const bool parked
        = twips::fromPixels(frame->y()) == kParkedTwips && twips::fromPixels(frame->x()) == kParkedTwips;
    if (!parked)
        miscGlobalFunctions::saveRestoreFormPosition(frame, QStringLiteral("SET"));
}

void FixtureList::reloadWindow()
{
    Form_Unload();
    Form_Load();
}

int FixtureList::rowCount() const
{
    return rows_->rowCount();
}

QString FixtureList::rowText(int row) const
{
    return rows_->text(row);
}

bool FixtureList::rowSelected(int row) const
{
    return rows_->isSelected(row);
}

void FixtureList::setRowSelected(int row, bool on)
{
    if (row < 0 || row >= rows_->rowCount())
        return;
    rows_->setSelected(row, on);
    // The row the layout selected last is the one "Locate Fixture" acts on.
    if (on)
        List1->selectionModel()->setCurrentIndex(rows_->index(row), QItemSelectionModel::NoUpdate);
}

int FixtureList::selectedRowCount() const
{
    return rows_->selectedCount();
}

int FixtureList::currentRow() const
{
    return List1->currentIndex().row();
}

void FixtureList::setRowText(int row, const QString &text)
{
    rows_->setText(row, text);
}

void FixtureList::cmdLocateFixture_MouseDown()
{
    const int row = currentRow();
    if (cmdLocateFixture->themeColor() == kLocateOff) {
        cmdLocateFixture->setThemeColor(kLocateOn);
        cmdLocateFixture->setText(QStringLiteral("Select one Fixture Above"));
        findFixtureMode = true;
        if (row >= 0)
            Main::instance().highLightFixture(row + 1, false);
    } else {
        cmdLocateFixture->setThemeColor(kLocateOff);
        cmdLocateFixture->setText(QStringLiteral("Locate Fixture"));
        findFixtureMode = false;
        if (row >= 0)
            Main::instance().highLightFixture(row + 1, true);
    }
}

void FixtureList::Form_MouseDown(int button, int /*shift*/, float x, float y)
{
    if (button == 2)
        layout::openGroupsMenu(mapToGlobal(QPoint(pixels(x), pixels(y))));
}

void FixtureList::Form_KeyDown(int keyCode, int shift)
{
    // Main.Keyshortcuts: the panel's desk keys, which install themselves there.
    Main::instance();
    deskKeys::panelKeyDown(static_cast<int16_t>(keyCode), static_cast<int16_t>(shift));
}

void FixtureList::Form_KeyUp(int keyCode, int shift)
{
    Main::instance();
    deskKeys::panelKeyUp(static_cast<int16_t>(keyCode), static_cast<int16_t>(shift));
}

void FixtureList::layoutControls()
{
    const double w = twips::fromPixels(width());
    const double h = twips::fromPixels(height());
    if (h > 1000 && w > 600) {
        const double listWidth = w - 200;
        List1->resize(pixels(listWidth), pixels(h - 200 - twips::fromPixels(cmdLocateFixture->height())));
        cmdLocateFixture->resize(List1->width(), cmdLocateFixture->height());
    }
    cmdLocateFixture->move(List1->x(), List1->y() + List1->height() + pixels(60));
}

void FixtureList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void FixtureList::mousePressEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    Form_MouseDown(deskKeys::mouseButtons(event->button()), deskKeys::shiftBits(event->modifiers()),
        static_cast<float>(twips::fromPixels(p.x())), static_cast<float>(twips::fromPixels(p.y())));
}

void FixtureList::keyPressEvent(QKeyEvent *event)
{
    Form_KeyDown(deskKeys::virtualKeyCode(event->key()), deskKeys::shiftBits(event->modifiers()));
    event->accept();
}

void FixtureList::keyReleaseEvent(QKeyEvent *event)
{
    // A held key repeats its press, not its release.
    if (!event->isAutoRepeat())
        Form_KeyUp(deskKeys::virtualKeyCode(event->key()), deskKeys::shiftBits(event->modifiers()));
    event->accept();
}

void FixtureList::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

} // namespace quill

/*
 * Looks over a window's controls and menus as an operator would meet them, and collects what was
 * looked at and what is wrong in a report instead of failing a test itself. The control check
 * filters the window's descendants down to standalone visible controls, then tests their geometry
 * and what lies at their centre. The menu check walks submenus recursively and judges an action by
 * counting the receivers of its signals, without triggering it. Two helpers stand beside these
 * checks: one saves a picture of a window, the other opens a submenu.
 */
#include "support/WindowChecks.h"

#include <QTest>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

namespace quill::test {
namespace {

bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QAbstractSlider *>(w)
        || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractItemView *>(w)
        || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}

// The part of a compound control (the editor of a spin box, the scroll bars and headers of
// a grid, the arrows of a scroll bar) is checked as that control.
bool isPartOfCompound(const QWidget *w, const QWidget *window)
{
    // The walk stops below the window, so the window's own type and name do not matter.
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QTextEdit *>(p)
            || qobject_cast<const QPlainTextEdit *>(p))
            return true;
        // A scroll area's view holds controls of their own, not parts of the scroll area.
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
            area && area->viewport() == p)
            continue;
        // Qt gives its internal helper widgets names with this prefix. A scroll area's viewport
        // has such a name too, so the viewport test above must come first, or the controls inside
        // a scroll area would be skipped as parts.
        if (p->objectName().startsWith(QLatin1String("qt_")))
            return true;
    }
    return false;
}

// A control inside a scroll area's view is reached by scrolling; only what the view shows
// now can be clicked.
const QWidget *scrollViewport(const QWidget *w, const QWidget *window)
{
    // Going up from the control finds the innermost viewport first, which is the one returned when
    // scroll areas are nested.
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
            area && area->viewport() == p)
            return p;
    }
    return nullptr;
}

QString describe(const QWidget *w, const QRect &r)
{
    QString name = w->objectName();
    if (name.isEmpty()) {
        if (auto *b = qobject_cast<const QAbstractButton *>(w))
            name = QLatin1Char('"') + b->text() + QLatin1Char('"');
    }
    return QStringLiteral("%1 (%2) at %3,%4 %5x%6")
        .arg(name, QString::fromLatin1(w->metaObject()->className()))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

int receiverCount(const QObject *object, const char *signal)
{
    // QObject::receivers is protected; naming it through a class of our own is the one
    // legal road to it from outside.
    struct Peek : QObject {
        using QObject::receivers;
    };
    // The using declaration only opens access: the member still belongs to QObject, so the pointer
    // can be applied to an object that is not a Peek.
    int (QObject::*count)(const char *) const = &Peek::receivers;
    return (object->*count)(signal);
}

void checkMenu(const QMenu *menu, const QString &path, WindowCheckReport &report, QList<const QMenu *> &seen)
{
    // The list is shared by the whole walk, so a menu reached twice is reported under its first
    // path only, and menus that lead back to each other do not recurse for ever.
    if (!menu || seen.contains(menu))
        return;
    seen.append(menu);
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString name = path + QLatin1String(" > ") + action->text();
        // An action that opens a submenu is not judged itself; the actions inside it are.
        if (action->menu()) {
            checkMenu(action->menu(), name, report, seen);
            continue;
        }
        report.checked.append(name);
        if (!actionIsConnected(action) && receiverCount(menu, SIGNAL(triggered(QAction *))) == 0)
            report.problems.append(name + QLatin1String(": chosen, it does nothing"));
    }
}

} // namespace

bool actionIsConnected(const QAction *action)
{
    // Every menu, menu bar and tool button that shows the action listens to its triggered
    // signal for its own bookkeeping; only receivers beyond those are the desk's.
    int shownBy = 0;
    // An action shown in one menu and as the default action of one tool button gives 2, so its
    // triggered signal needs at least 3 receivers to count as handled. A tool button that has the
    // action without it being its default is not counted.
    for (const QObject *o : action->associatedObjects()) {
        if (qobject_cast<const QMenu *>(o) || qobject_cast<const QMenuBar *>(o))
            ++shownBy;
        else if (auto *button = qobject_cast<const QToolButton *>(o);
                 button && button->defaultAction() == action)
            ++shownBy;
    }
    if (receiverCount(action, SIGNAL(triggered(bool))) > shownBy
        || receiverCount(action, SIGNAL(toggled(bool))) > 0)
        return true;
    if (const QActionGroup *group = action->actionGroup())
        return receiverCount(group, SIGNAL(triggered(QAction *))) > 0;
    return false;
}

WindowCheckReport checkControlsReachable(QWidget *window)
{
    WindowCheckReport report;
    const QRect windowRect = window->rect();
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        // isVisibleTo asks whether the control would show if the window did, so controls are
        // checked even while the window itself is hidden.
        if (!isControl(w) || !w->isVisibleTo(window) || isPartOfCompound(w, window))
            continue;
        // Places are mapped to the window's coordinates, whatever the depth of nesting, so that
        // they can be compared with the window's rectangle and passed to childAt.
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        report.checked.append(describe(w, r));
        // Either side below 4 pixels is enough: a control of 3x20 is reported. It goes no further,
        // so a control adds at most one problem to the report.
        if (r.width() < 4 || r.height() < 4) {
            report.problems.append(describe(w, r) + QLatin1String(": has no size"));
            continue;
        }
        if (const QWidget *view = scrollViewport(w, window)) {
            const QRect viewRect(view->mapTo(window, QPoint(0, 0)), view->size());
            // Only the centre has to be in view. A control half scrolled out whose centre still
            // shows goes on to the click test, but it is spared the window and parent bounds,
            // which scrolling makes it cross.
            if (!viewRect.contains(r.center()))
                continue; // scrolled out of view
        } else {
            if (!windowRect.contains(r)) {
                report.problems.append(describe(w, r) + QLatin1String(": outside the window"));
                continue;
            }
            const QWidget *parent = w->parentWidget();
            // The position is relative to the parent, so it is held against the parent's own
            // rectangle. A parent that is the window was covered by the test above.
            if (parent != window && !parent->rect().contains(QRect(w->pos(), w->size()))) {
                report.problems.append(describe(w, r) + QLatin1String(": cut off by ")
                    + describe(parent, QRect(parent->mapTo(window, QPoint(0, 0)), parent->size())));
                continue;
            }
        }
        // childAt gives the deepest child at the point, so a hit on an inner widget, such as the
        // viewport of a list, still counts as the control. It gives null where no child lies
        // there, which is reported as "nothing".
        QWidget *hit = window->childAt(r.center());
        if (hit != w && !w->isAncestorOf(hit))
            report.problems.append(describe(w, r) + QLatin1String(": covered by ")
                + (hit ? describe(hit, QRect(hit->mapTo(window, QPoint(0, 0)), hit->size()))
                       : QStringLiteral("nothing")));
    }
    return report;
}

WindowCheckReport checkMenuActionsConnected(const QList<QMenu *> &menus)
{
    WindowCheckReport report;
    QList<const QMenu *> seen;
    // One seen list serves the whole call, so a menu listed here that is also a submenu of an
    // earlier one is not checked again. A null entry is skipped.
    for (const QMenu *menu : menus)
        checkMenu(menu, menu ? menu->title() : QString(), report, seen);
    return report;
}

QString saveWindowShot(QWidget *window, const QString &name)
{
    const QString folder = QStringLiteral(QUILL_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QLatin1String(".png");
    // grab paints the widget and its children into a pixmap, so other windows lying over it do not
    // show. A later picture of the same name replaces the earlier one.
    window->grab().save(path);
    return path;
}

QMenu *openSubMenu(QMenu *menu, QMenu *sub)
{
    // The item's place is looked up in menu, so sub must be one of its direct submenus.
    QTest::mouseMove(menu, menu->actionGeometry(sub->menuAction()).center());
    // The Right key acts on the highlighted item, so the highlight has to be set before the key is
    // sent.
    menu->setActiveAction(sub->menuAction());
    if (!sub->isVisible())
        QTest::keyClick(menu, Qt::Key_Right);
    return sub;
}

} // namespace quill::test

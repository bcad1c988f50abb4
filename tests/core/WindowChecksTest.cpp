/*
 * Gives the window checks small windows and menus with known faults, and requires each fault to be
 * reported while working controls pass. A report carries two lists, what was looked at and what
 * was wrong with it, and the tests compare both, so a check that skips an entry fails as surely as
 * one that misses a fault. The last part follows a menu action through to its message, answered by
 * a scripted dialog service.
 */
#include "support/WindowChecks.h"

#include "core/Notices.h"
#include "support/ScriptedDialogService.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace quill::test;

namespace {

// Matches at the start of a problem's text, so no object name used below may begin with another
// one.
bool mentions(const QStringList &problems, const QString &name)
{
    for (const QString &p : problems)
        if (p.startsWith(name))
            return true;
    return false;
}

} // namespace

// The checks every window's reachability test relies on must find what an operator would
// trip over, and pass what works.
TEST(WindowChecks, FindsControlsCoveredOutsideOrWithoutSize)
{
    QWidget window;
    window.resize(400, 300);
    auto *fine = new QPushButton(QStringLiteral("Fine"), &window);
    fine->setObjectName(QStringLiteral("fine"));
    fine->setGeometry(10, 10, 80, 30);
    auto *covered = new QPushButton(QStringLiteral("Covered"), &window);
    covered->setObjectName(QStringLiteral("covered"));
    covered->setGeometry(10, 60, 80, 30);
    auto *lid = new QLabel(&window);
    lid->setGeometry(0, 50, 200, 60); // created later, so above the button
    auto *outside = new QPushButton(QStringLiteral("Outside"), &window);
    outside->setObjectName(QStringLiteral("outside"));
    // Covers x 380 to 460 and y 280 to 310 of a 400 by 300 window, so a corner of 20 by 20 pixels
    // lies inside.
    outside->setGeometry(380, 280, 80, 30);
    auto *flat = new QPushButton(&window);
    flat->setObjectName(QStringLiteral("flat"));
    flat->setGeometry(200, 200, 0, 0);
    window.show();

    const WindowCheckReport report = checkControlsReachable(&window);
    // The four buttons count; the covering label does not.
    EXPECT_EQ(report.checked.size(), 4) << report.checked.join('\n').toStdString();
    EXPECT_FALSE(mentions(report.problems, QStringLiteral("fine")));
    EXPECT_TRUE(mentions(report.problems, QStringLiteral("covered")));
    EXPECT_TRUE(mentions(report.problems, QStringLiteral("outside")));
    EXPECT_TRUE(mentions(report.problems, QStringLiteral("flat")));
    EXPECT_FALSE(saveWindowShot(&window, QStringLiteral("WindowChecks")).isEmpty());
}

TEST(WindowChecks, FindsMenuActionsThatDoNothing)
{
    QMenu menu(QStringLiteral("File"));
    QAction *wired = menu.addAction(QStringLiteral("Wired"));
    QObject::connect(wired, &QAction::triggered, [] {});
    menu.addAction(QStringLiteral("Dead"));
    QMenu *sub = menu.addMenu(QStringLiteral("More"));
    sub->addAction(QStringLiteral("Deep dead"));
    QAction *later = menu.addAction(QStringLiteral("Later"));
    QObject::connect(later, &QAction::triggered,
        [] { quill::notices::notBuiltYet(QStringLiteral("Later"), QStringLiteral("The later part")); });

    const WindowCheckReport report = checkMenuActionsConnected({&menu});
    // Five actions exist with the submenu's own, but that one just opens the submenu and is not
    // counted.
    EXPECT_EQ(report.checked.size(), 4);
    ASSERT_EQ(report.problems.size(), 2) << report.problems.join('\n').toStdString();
    EXPECT_TRUE(report.problems[0].contains(QStringLiteral("Dead")));
    EXPECT_TRUE(report.problems[1].contains(QStringLiteral("More > Deep dead")));

    auto owned = std::make_unique<ScriptedDialogService>();
    // The reference is taken before the move: the pointer changes hands, the object stays where it
    // is.
    ScriptedDialogService &dialogs = *owned;
    dialogs.ok();
    quill::installDialogService(std::move(owned));
    later->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages().front(), QStringLiteral("\"Later\": The later part is not built yet."));
}

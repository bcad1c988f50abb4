#pragma once

// The desk as the program brings it up (the main window's opening, then the start-up road
// with the desk's own neighbours), and the few moves an operator makes on it: a click on a
// control where it stands, a choice from a pop-up menu.
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/model/Twips.h"
#include "show/StartupRoad.h"
#include "show/UserModes.h"
#include "support/DeskFixture.h"
#include "support/FakeArtNetOutput.h"
#include "support/WindowChecks.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace quill::test {

class TopBarDesk : public DeskFixture {
protected:
    void TearDown() override
    {
        StartupRoad::releaseInstanceLock();
        userModes::resetState();
        DeskFixture::TearDown();
    }

    // The program's own opening of the desk on an empty program folder: no start-up show
    // (the operator cancels the choice) and no MIDI device attached.
    void bringUpDesk()
    {
        frmPlayBackManager::instance().Form_Load();
        StartupRoad road;
        dialogs().cancelFile().ok();
        ASSERT_EQ(road.run(), StartupRoad::Outcome::Running);
        ASSERT_EQ(road.runHardwareSteps(), StartupRoad::Outcome::Running);
        // Nothing the road held back: no MIDI device is attached, and none is asked for.
        EXPECT_EQ(dialogs().messages(),
            std::vector<QString> {QStringLiteral("Error loading Configuration File Cancel was selected.")});
        dialogs().clearRecord();
        settle();
    }

    // Lets the window system's moves and resizes arrive.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }

    static QSize screenPixels() { return QGuiApplication::primaryScreen()->geometry().size(); }
    static QString screenName()
    {
        return QStringLiteral("%1x%2").arg(screenPixels().width()).arg(screenPixels().height());
    }
    // The primary screen in twips.
    static int screenWidthTwips() { return twips::fromPixels(screenPixels().width()); }
    static int screenHeightTwips() { return twips::fromPixels(screenPixels().height()); }

    static void click(QAbstractButton *button)
    {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is not on the screen";
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString() << " is disabled";
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        settle();
    }

    // The item of an open pop-up menu, clicked where the menu shows it.
    static void chooseFrom(QMenu *menu, const QString &text)
    {
        ASSERT_TRUE(menu);
        ASSERT_TRUE(menu->isVisible()) << menu->title().toStdString() << " did not open";
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == text)
                chosen = a;
        ASSERT_TRUE(chosen) << text.toStdString() << " is not in " << menu->title().toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
        settle();
    }

    // A button whose menu opens modally (a drop-down push button): the item is chosen from
    // inside the menu's own loop.
    static void chooseFromButtonMenu(QAbstractButton *button, const QString &text)
    {
        bool chosen = false;
        int tries = 0;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu) {
                if (++tries > 200)
                    poll.stop();
                return;
            }
            poll.stop();
            for (QAction *a : menu->actions()) {
                if (a->text() == text) {
                    chosen = true;
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
        });
        poll.start();
        click(button);
        poll.stop();
        EXPECT_TRUE(chosen) << text.toStdString() << " was not offered";
    }

    static QWidget *frameOf(QWidget *w) { return test::frameOf(w); }
    static bool onScreen(QWidget *w) { return frameOf(w)->isVisible() && w->isVisible(); }
    // A hosted window's place in twips, measured from the main window's inside as the
    // Parts measure it (the top bar's band included).
    static QRect twipsPlace(QWidget *w)
    {
        frmPlayBackManager &m = frmPlayBackManager::instance();
        const QRect frame = frameOf(w)->geometry();
        const QPoint origin = m.workspace()->viewport()->mapTo(&m, QPoint(0, 0));
        const QRect r = frame.translated(origin);
        return {twips::fromPixels(r.x()), twips::fromPixels(r.y()), twips::fromPixels(r.width()),
            twips::fromPixels(r.height())};
    }
};

// A twips measure as the desk shows it: to the nearest pixel.
inline int px(double t)
{
    return twips::toPixelsRounded(t);
}

} // namespace quill::test

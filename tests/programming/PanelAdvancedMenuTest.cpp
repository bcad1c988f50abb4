// The Advanced menu: its layout, the list of loaded playbacks it refreshes when it opens,
// and the scheduler it places below the button desk.
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "scheduler/Scheduler.h"
#include "support/PlaybackFixture.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>

namespace quill::test {
namespace {

class PanelAdvancedMenuTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        selector_ = new ButtonPlus(QStringLiteral("Playbacks"), &Main::instance());
        menus().playbackSelector = selector_;
    }
    static Main::PanelMenus &menus() { return Main::instance().menus(); }
    void showTitled(int32_t number, const QString &title)
    {
        frmPlayBackControl &p = makePlayback(number, 1);
        frmPlayBackManager::instance().showPlayback(number);
        p.setWindowTitle(title);
    }
    QStringList selectorKeys() const
    {
        QStringList keys;
        for (int i = 1; i <= selector_->itemCount(); ++i)
            keys << selector_->itemKey(i);
        return keys;
    }
    static QStringList itemCaptions()
    {
        QStringList captions;
        for (size_t i = 1; i < menus().clkShowthePlayback.size(); ++i)
            captions << menus().clkShowthePlayback[i]->text();
        return captions;
    }
    static void open() { emit menus().Prefrences->aboutToShow(); }

    ButtonPlus *selector_ = nullptr;
};

TEST_F(PanelAdvancedMenuTest, TheMenuShowsItsCommandsInTheirSubMenus)
{
    const auto captions = [](const QMenu *menu) {
        QStringList list;
        for (const QAction *a : menu->actions())
            if (a->isVisible())
                list << a->text();
        return list;
    };
    EXPECT_EQ(menus().Prefrences->title(), QStringLiteral("Advanced"));
    EXPECT_EQ(captions(menus().Prefrences),
        (QStringList {"Dmx View", "RGB and Matrix", "Advanced Tools", "Live Masters", "Help"}));
    EXPECT_FALSE(menus().clkshowPlaybacks->menuAction()->isVisible());
    EXPECT_EQ(captions(menus().clkDMXView),
        (QStringList {"Dmx Output Window", "DMX Channel Configuration", "Patch List", "Fixture List"}));
    EXPECT_EQ(captions(menus().clkRGBMatrix), (QStringList {"L.E.D. / RGB Editor", "Vesko Matrix "}));
    EXPECT_EQ(
        captions(menus().clkAdvancedTools), (QStringList {"Advanced FX Tool", "TimeLine Button Scheduler"}));
    EXPECT_EQ(captions(menus().clkLiveMasters),
        (QStringList {"Master Dimmer", "Playback Submasters", "Fog Controller", "Audio Trigger"}));
}

TEST_F(PanelAdvancedMenuTest, OpeningTheMenuListsTheShownPlaybacksOnceInTheSelector)
{
    // Nothing shown: nothing listed.
    makePlayback(1, 1);
    open();
    EXPECT_TRUE(itemCaptions().isEmpty());
    EXPECT_TRUE(selectorKeys().isEmpty());

    // Two shown windows of one caption: two menu items, one selector entry.
    showTitled(2, QStringLiteral("Intro"));
    showTitled(3, QStringLiteral("Intro"));
    showTitled(4, QStringLiteral("Finale"));
    open();
    EXPECT_EQ(itemCaptions(), (QStringList {"Intro", "Intro", "Finale"}));
    EXPECT_EQ(selectorKeys(), (QStringList {"Intro", "Finale"}));
    EXPECT_EQ(selector_->itemText(2), QStringLiteral("Finale"));

    // Opened again: nothing is added.
    open();
    EXPECT_EQ(selectorKeys(), (QStringList {"Intro", "Finale"}));

    // A playback hidden since: the selector keeps its caption until it is cleared, and the
    // items of the longer list stay with their old captions.
    frmPlayBackManager::instance().hidePlayback(4);
    frmPlayBackManager::instance().playbackWithNumber(3)->setWindowTitle(QStringLiteral("Verse"));
    open();
    EXPECT_EQ(itemCaptions(), (QStringList {"Intro", "Verse", "Finale"}));
    EXPECT_EQ(selectorKeys(), (QStringList {"Intro", "Finale", "Verse"}));
    selector_->clearList();
    open();
    EXPECT_EQ(selectorKeys(), (QStringList {"Intro", "Verse"}));
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(PanelAdvancedMenuTest, TheSchedulerGoesBelowTheDeskAcrossTheScreen)
{
    const auto r = Main::PanelMenus::schedulerPlacement(3000, 4500, 600, 12000, 9000);
    EXPECT_EQ(r.top, 7500);
    EXPECT_EQ(r.left, 600);
    EXPECT_EQ(r.width, 11900);
    EXPECT_EQ(r.height, 2070);

    frmSequenceShortcuts &deskWindow = frmSequenceShortcuts::instance();
    deskWindow.setGeometry(0, 40, 400, 300);
    Main::instance().move(20, 0);
    fixture::instance().show();
    menus().schedulerclick->trigger();

    Scheduler &scheduler = Scheduler::instance();
    EXPECT_TRUE(scheduler.isVisible());
    EXPECT_TRUE(scheduler.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Right below the desk as the screen shows it, or higher where the desk's monitor ends
    // sooner (the panel fills this small screen, so the scheduler cannot stand clear of it).
    const QWidget *deskFrame
        = qobject_cast<QMdiSubWindow *>(deskWindow.parentWidget()) ? deskWindow.parentWidget() : &deskWindow;
    EXPECT_LE(scheduler.y(), deskFrame->mapToGlobal(QPoint(0, 0)).y() + deskFrame->height());
    EXPECT_GE(scheduler.y(), deskWindow.y() + deskWindow.frameGeometry().height());
    // At the panel's left edge as wide as the screen it would stand past the screen's right
    // edge: its whole frame is moved inside the work area.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(work.contains(scheduler.frameGeometry()));
    // It reaches the work area's right edge, unless it ends short of the desk's "New Button
    // Area" so as not to hide the button a save puts there.
    const QRect corner(deskWindow.deskLayout->lblNewButton->mapToGlobal(QPoint(0, 0)),
        deskWindow.deskLayout->lblNewButton->size());
    const QPoint origin
        = scheduler.parentWidget() ? scheduler.parentWidget()->mapToGlobal(QPoint(0, 0)) : QPoint();
    const QRect placed = scheduler.frameGeometry().translated(origin);
    EXPECT_TRUE(scheduler.frameGeometry().right() == work.right() || placed.right() < corner.left());
    EXPECT_FALSE(placed.intersects(corner));
    EXPECT_FALSE(fixture::instance().isVisible()) << "the desk is in Playback Mode";
    EXPECT_FALSE(frmTop::instance().programingMode);
}

} // namespace
} // namespace quill::test

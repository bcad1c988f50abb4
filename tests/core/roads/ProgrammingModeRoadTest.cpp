// Programming Mode as a new operator meets it: pars patched from the library, a look set
// on the control palette, three scenes recorded with the panel's Rec+, named in the
// panel's box and saved; the playback window that takes them stays where it was, keeps
// its frame and shows its scenes in its grid.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "cuelist/frmKeyPad.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "layout/Wheel.h"
#include "masters/frmTop.h"
#include "palettes/PaletteFadersPage.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "programming/Main.h"

#include <QPushButton>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

namespace quill::test {
namespace {

class ProgrammingModeRoadTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        RoadRig::installShipped({"Quillmora RGB Par.FIX"});
        openDesk();
    }
    static frmPalettes &palette() { return frmPalettes::instance(); }
    static frmPlayBackControl &playback(int n)
    {
        return *frmPlayBackManager::instance().playbackWithNumber(n);
    }
};

TEST_F(ProgrammingModeRoadTest, ThreeScenesRecordedWithRecPlusShowInThePlaybackWindowWhereItStood)
{
    rig().patchThroughLibrary(QStringLiteral("Quillmora RGB Par"), 1, 2);
    rig().connectOutputs();
    RoadRig::selectOnLayout({1, 2});
    frmPalettes &pal = palette();
    click(pal.cmdUser);
    ASSERT_EQ(pal.fadersPage->faderCount(), 5);
    frmPlayBackControl &p = playback(1);
    Main &panel = Main::instance();
    const QRect paletteFrame = frameOf(&pal)->geometry();
    const QRect panelFrame = frameOf(&panel)->geometry();
    const char *const names[] = {"Warm", "Deep red", "Out"};
    QRect first;
    for (int scene = 1; scene <= 3; ++scene) {
        SCOPED_TRACE(scene);
        dialogs().text(QString::number(80 * scene));
        click(pal.fadersPage->fader(1)->lblValue);
        // The name is typed before the scene is recorded.
        click(panel.txtSequenceDetails);
        panel.txtSequenceDetails->selectAll();
        QTest::keyClicks(panel.txtSequenceDetails, QLatin1String(names[scene - 1]));
        click(panel.cmdRecordAndAddScene);
        QApplication::processEvents();
        ASSERT_TRUE(p.isVisible());
        if (scene == 1)
            first = p.geometry();
        EXPECT_EQ(p.geometry(), first) << "the playback window moved";
        // At 1280 pixels the two do not fit side by side: the palette's left half, with
        // its first tabs and faders, stays clear.
        const QRect paletteLeft(
            paletteFrame.topLeft(), QSize(paletteFrame.width() / 2, paletteFrame.height()));
        EXPECT_FALSE(p.geometry().intersects(roadScreenSize().width() >= 1920 ? paletteFrame : paletteLeft))
            << "over the control palette";
        EXPECT_FALSE(p.geometry().intersects(panelFrame)) << "over the programming panel";
        EXPECT_TRUE(frmPlayBackManager::instance().workspace()->viewport()->rect().contains(p.geometry()));
        EXPECT_FALSE(p.windowFlags() & Qt::FramelessWindowHint) << "the window has no frame";
        EXPECT_GT(p.geometry().height(), p.widget()->height()) << "no title bar";
        ASSERT_EQ(p.cuelist().stepCount(), scene);
        EXPECT_EQ(p.msfgSequenceDetail->rowCount(), scene + 1) << "the grid does not show the scene";
    }
    for (int scene = 1; scene <= 3; ++scene) {
        SCOPED_TRACE(scene);
        EXPECT_EQ(p.cuelist().level(1, scene), 80 * scene);
        EXPECT_EQ(p.cuelist().level(6, scene), 80 * scene) << "the dimmer of the second par";
        EXPECT_EQ(p.cuelist().sceneName(scene).trimmed(), QLatin1String(names[scene - 1]));
        QTableWidgetItem *cell = p.msfgSequenceDetail->item(scene, 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text().trimmed(),
            QStringLiteral("[%1] %2").arg(scene).arg(QLatin1String(names[scene - 1])));
        EXPECT_FALSE(p.msfgSequenceDetail->visualItemRect(cell).isEmpty()) << "the cell is not shown";
    }
    expectReachable(&p, QStringLiteral("frmPlayBackControl"));
    saveWindowShot(&p, roadShotName(QStringLiteral("frmPlayBackControl-threeScenes")));
    saveWindowShot(
        &frmPlayBackManager::instance(), roadShotName(QStringLiteral("ProgrammingMode-threeScenes")));

    // Played: the chase runs through its scenes out of both outputs, both pars alike.
    click(panel.BTON);
    RoadRig::runOutput(200);
    const std::vector<int> usb = rig().usbLevels({1, 6});
    ASSERT_EQ(usb.size(), 2u);
    EXPECT_GE(usb[0], 80) << "the USB-DMX interface";
    EXPECT_LE(usb[0], 240) << "the USB-DMX interface";
    EXPECT_EQ(usb[1], usb[0]);
    EXPECT_EQ(rig().artNetLevels({1, 6}), usb) << "Art-Net";
}

// The dimmer's jog area held with the left button while the hand moves on its upper half:
// the level keeps rising at the press's pace, out of both outputs; across the middle line
// it falls.
TEST_F(ProgrammingModeRoadTest, AMovingDragOnAFadersJogKeepsTheLevelMoving)
{
    rig().patchThroughLibrary(QStringLiteral("Quillmora RGB Par"), 1, 1);
    rig().connectOutputs();
    RoadRig::selectOnLayout({1});
    frmPalettes &pal = palette();
    click(pal.cmdUser);
    ASSERT_EQ(pal.fadersPage->faderCount(), 5);
    Wheel &dimmer = *pal.fadersPage->fader(1);
    QWidget *jog = dimmer.frmFader;
    ASSERT_TRUE(jog->isVisible());
    const int upper = jog->height() / 4;
    const QPoint start(jog->width() / 2, upper);
    QTest::mousePress(jog, Qt::LeftButton, Qt::NoModifier, start);
    ASSERT_TRUE(dimmer.tmrScroll.isActive());
    const int timer = dimmer.tmrScroll.timerId();
    for (int move = 1; move <= 5; ++move) {
        clock().advanceMs(300);
        QMouseEvent drag(QEvent::MouseMove, QPointF(start + QPoint(0, move)),
            QPointF(jog->mapToGlobal(start + QPoint(0, move))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(jog, &drag);
        EXPECT_EQ(dimmer.tmrScroll.timerId(), timer) << "move " << move << " put the next tick off";
    }
    dimmer.tmrScroll_Timer();
    EXPECT_EQ(dimmer.tmrScroll.interval(), 50) << "the pace of the second second";
    const int raised = dimmer.myValue();
    EXPECT_GT(raised, 0);
    RoadRig::runOutput(2);
    EXPECT_EQ(rig().usbLevels({1}), std::vector<int> {raised});
    EXPECT_EQ(rig().artNetLevels({1}), std::vector<int> {raised});

    const QPoint lower(jog->width() / 2, jog->height() - 3);
    QMouseEvent across(QEvent::MouseMove, QPointF(lower), QPointF(jog->mapToGlobal(lower)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(jog, &across);
    dimmer.tmrScroll_Timer();
    EXPECT_EQ(dimmer.myValue(), raised - 1);
    QTest::mouseRelease(jog, Qt::LeftButton, Qt::NoModifier, lower);
    EXPECT_FALSE(dimmer.tmrScroll.isActive());
}

// A fade-time box of the panel clicked: the keypad opens next to it, clear of the panel, takes the
// digits of the keyboard's main keys, and its Enter writes the box it was opened for.
TEST_F(ProgrammingModeRoadTest, TheKeypadOfATimeBoxTakesTypedDigitsAndWritesThatBoxOnly)
{
    Main &panel = Main::instance();
    // The panel's frame in the workspace, its title bar included.
    QWidget *framed = panel.parentWidget() ? panel.parentWidget() : &panel;
    const QRect panelOnScreen(framed->mapToGlobal(QPoint(0, 0)), framed->size());
    struct Case {
        int box;
        const char *typed;
        const char *written;
    };
    for (const Case c :
        {Case {1, "2.5", "2.5"}, Case {0, "0.75", "0.75"}, Case {2, "1", "1"}, Case {4, "12.5", "12.5"}}) {
        SCOPED_TRACE(c.box);
        QStringList before;
        for (QLineEdit *box : panel.txtfadeTime)
            before << box->text();
        click(panel.txtfadeTime[size_t(c.box)]);
        frmKeyPad &pad = frmKeyPad::instance();
        ASSERT_TRUE(pad.isVisible());
        EXPECT_FALSE(pad.frameGeometry().intersects(panelOnScreen))
            << "the keypad covers the panel: " << pad.frameGeometry().y() << "+"
            << pad.frameGeometry().height() << " panel " << panelOnScreen.y() << "+"
            << panelOnScreen.height();
        EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(pad.frameGeometry()));
        // Next to the box it fills: in its column, right above or below the panel.
        const QLineEdit *box = panel.txtfadeTime[size_t(c.box)];
        const QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
        const QRect padFrame = pad.geometry().marginsAdded(kRoadWindowManagerFrame);
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(padFrame))
            << "the keypad's frame off the screen";
        EXPECT_FALSE(padFrame.intersects(boxOnScreen)) << "the keypad covers its box";
        EXPECT_LE(padFrame.left(), boxOnScreen.center().x()) << "the keypad stands away from its box";
        EXPECT_GE(padFrame.right(), boxOnScreen.center().x()) << "the keypad stands away from its box";
        EXPECT_TRUE(
            padFrame.bottom() + 1 == panelOnScreen.top() || padFrame.top() == panelOnScreen.bottom() + 1)
            << "the keypad stands " << padFrame.top() << " to " << padFrame.bottom() << ", the panel "
            << panelOnScreen.top() << " to " << panelOnScreen.bottom();
        QTest::keyClicks(&pad, QLatin1String(c.typed));
        EXPECT_EQ(pad.txtValue->text(), QLatin1String(c.typed));
        QTest::keyClick(&pad, Qt::Key_Return);
        EXPECT_FALSE(pad.isVisible());
        before[c.box] = QLatin1String(c.written);
        QStringList after;
        for (QLineEdit *box : panel.txtfadeTime)
            after << box->text();
        EXPECT_EQ(after, before);
    }
    saveWindowShot(&frmPlayBackManager::instance(), roadShotName(QStringLiteral("ProgrammingMode-keypad")));
}

TEST_F(ProgrammingModeRoadTest, TheKeypadStartsEmptyForEachBoxItOpensFor)
{
    Main &panel = Main::instance();
    frmKeyPad &pad = frmKeyPad::instance();
    const QString first = panel.txtfadeTime[1]->text();
    click(panel.txtfadeTime[1]);
    ASSERT_TRUE(pad.isVisible());
    QTest::keyClicks(&pad, QStringLiteral("1"));
    // Left without Enter for the next box.
    click(panel.txtfadeTime[2]);
    ASSERT_TRUE(pad.isVisible());
    EXPECT_EQ(pad.txtValue->text(), QString()) << "the keypad keeps the last box's digits";
    QTest::keyClicks(&pad, QStringLiteral("3"));
    QTest::keyClick(&pad, Qt::Key_Return);
    EXPECT_EQ(panel.txtfadeTime[2]->text(), QStringLiteral("3"));
    EXPECT_EQ(panel.txtfadeTime[1]->text(), first);
}

// The panel stands in the room the screen gives it under the layout; its scene time boxes
// and the scene name still show their text whole, on the smaller screen too.
TEST_F(ProgrammingModeRoadTest, ThePanelsTimeBoxesShowTheirNumbersWhole)
{
    click(frmTop::instance().cmdProgramingMode);
    QApplication::processEvents();
    Main &panel = Main::instance();
    ASSERT_TRUE(panel.isVisible());
    std::vector<QLineEdit *> boxes(panel.txtfadeTime.begin(), panel.txtfadeTime.end());
    boxes.push_back(panel.txtSequenceDetails);
    for (QLineEdit *box : boxes) {
        ASSERT_TRUE(box->isVisible());
        EXPECT_GE(box->height(), box->minimumSizeHint().height())
            << "\"" << box->objectName().toStdString() << "\" is " << box->height()
            << " pixels high, its text needs " << box->minimumSizeHint().height();
        const QRect inPanel(box->mapTo(&panel, QPoint(0, 0)), box->size());
        EXPECT_TRUE(panel.rect().contains(inPanel))
            << box->objectName().toStdString() << " is cut by the panel";
    }
    saveWindowShot(&panel, roadShotName(QStringLiteral("PanelTimeBoxes")));
}

} // namespace
} // namespace quill::test

// The movement effects as an operator meets them in the running desk: six moving heads
// patched, four selected on the layout, the Advanced FX Tool opened from the top bar's
// Tools, "Circle" from its menu, size and steps typed into FX Properties and OK; the playback
// runs the circle and the USB-DMX interface and Art-Net carry each step's 16-bit pan and
// tilt (a golden trace). The movement is then saved as a shape, shows in the picker with its
// preview picture and is applied to the two other heads.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "effects/shapes/dialogFileShapes.h"
#include "effects/shapes/myDialog.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "support/FakeArtNetOutput.h"
#include "support/Golden.h"
#include "support/PatchHelpers.h"
#include "support/RoadRig.h"
#include "support/WindowChecks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>

namespace quill::test {
namespace {

// The heads the desk patches: pan, pan fine, tilt, tilt fine, dimmer.
constexpr int kHead = 5;
int panOf(int f)
{
    return 1 + (f - 1) * kHead;
}
int tiltOf(int f)
{
    return 3 + (f - 1) * kHead;
}

void chooseFromMenuBar(QMenuBar *bar, QMenu *menu, const char *entry)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QApplication::processEvents();
    ASSERT_TRUE(menu->isVisible()) << menu->title().toStdString();
    QAction *action = menu->findChild<QAction *>(QLatin1String(entry));
    ASSERT_NE(action, nullptr) << entry;
    RoadRig::chooseInOpenMenu(menu, action);
    QApplication::processEvents();
}

void typeInto(QLineEdit *box, const QString &text)
{
    RoadRig::click(box);
    box->selectAll();
    QTest::keyClicks(box, text);
}

class FxToolRoadTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        rig().connectOutputs();
        ASSERT_TRUE(QDir().mkpath(dialogFileShapes::shapesFolder()));
        openDesk();
        frmTop::instance().cmdProgramingMode_Click();
        QApplication::processEvents();
        patchFixturesOf(dialogs(), QStringLiteral("Head"), {"pan", "panfine", "tilt", "tiltfine", "dimmer"},
            1, 6, patch::deskPatchHooks());
        QApplication::processEvents();
        dialogs().clearRecord();
        for (int f = 1; f <= 6; ++f) {
            desk().dmxLevels[panOf(f)] = 127;
            desk().dmxLevels[tiltOf(f)] = 127;
        }
    }

    static int32_t level(int32_t channel, int32_t step)
    {
        return frmPlayBackManager::instance().sendChaserValueFromPlayback(
            channel, step, desk().currentPlayback);
    }

    // Each head's 16-bit pan and tilt as the outputs carry them, "pan/tilt" in hex.
    QByteArray heads(const std::vector<int> &levels) const
    {
        QByteArray line;
        for (int f = 1; f <= 4; ++f) {
            const int b = (f - 1) * kHead;
            line += QStringLiteral(" %1:%2/%3")
                        .arg(f)
                        .arg((levels[size_t(b)] << 8) | levels[size_t(b + 1)], 4, 16, QLatin1Char('0'))
                        .arg((levels[size_t(b + 2)] << 8) | levels[size_t(b + 3)], 4, 16, QLatin1Char('0'))
                        .toLatin1();
        }
        return line;
    }
};

TEST_F(FxToolRoadTest, ACircleFromTheFxToolRunsOnFourHeadsAndBecomesAShapeForTwoOthers)
{
    DeskState &d = desk();
    RoadRig::selectOnLayout({1, 2, 3, 4});

    // Tools on the top bar, Advanced Tools, Advanced FX Tool.
    Main::PanelMenus &m = Main::instance().menus();
    RoadRig::click(frmTop::instance().cmdTop[1]);
    ASSERT_TRUE(m.Prefrences->isVisible());
    RoadRig::chooseInOpenMenu(openSubMenu(m.Prefrences, m.clkAdvancedTools), m.shapegenmenu);
    QApplication::processEvents();
    ShapeGeneratorWin &tool = ShapeGeneratorWin::instance();
    ASSERT_TRUE(tool.isVisible());
    expectReachable(&tool, QStringLiteral("ShapeGeneratorWin"));
    expectMenusConnected(
        {tool.mnuShapes, tool.mnuPreCalculated, tool.fxMenu}, QStringLiteral("ShapeGeneratorWin"));

    chooseFromMenuBar(tool.menuBar, tool.mnuPreCalculated, "circleShapeMake");
    myDialog &properties = myDialog::instance();
    ASSERT_TRUE(properties.isVisible());
    expectReachable(&properties, QStringLiteral("myDialog"));
    typeInto(properties.TxtSize, QStringLiteral("200"));
    typeInto(properties.txtSize1, QStringLiteral("100"));
    typeInto(properties.txtSteps, QStringLiteral("16"));
    saveWindowShot(&properties, roadShotName(QStringLiteral("myDialog")));
    RoadRig::click(properties.OKButton);
    QApplication::processEvents();
    EXPECT_FALSE(properties.isVisible());
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});

    auto &manager = frmPlayBackManager::instance();
    const int32_t n = d.currentPlayback;
    ASSERT_EQ(manager.getMaxSteps(n), 16) << "16 steps: 22 degrees apart, the first 16 of 17 points";
    EXPECT_TRUE(manager.getChaserFlag(n)) << "OK plays the circle";
    // Amplitudes 100 and 50 around 127: the pan starts at the cosine's peak.
    EXPECT_EQ(level(panOf(1), 1), 27);
    EXPECT_EQ(level(tiltOf(4), 1), 127);
    EXPECT_EQ(level(panOf(5), 1), 0) << "a head not selected has no circle";
    saveWindowShot(&tool, roadShotName(QStringLiteral("ShapeGeneratorWin")));

    // The outputs through the steps: at each step's start the frame carries that step.
    QByteArray trace = "# a 16-step circle, size 200 x 100, on heads 1-4: per step, 16-bit pan/tilt in hex\n";
    int32_t step = manager.returnCurrentStep(static_cast<int16_t>(n));
    int stepsSeen = 0;
    for (int t = 0; t < 20000 && stepsSeen < 16; ++t) {
        RoadRig::runOutput(1);
        const int32_t now = manager.returnCurrentStep(static_cast<int16_t>(n));
        if (now == step)
            continue;
        const std::vector<int> usb = rig().usbLevels(4 * kHead);
        std::vector<int> artNet;
        for (int c = 1; c <= 4 * kHead; ++c)
            artNet.push_back(rig().artNetLevels({c}).front());
        trace += "step " + QByteArray::number(now) + " usb:" + heads(usb) + "\n";
        trace += "step " + QByteArray::number(now) + " artnet:" + heads(artNet) + "\n";
        EXPECT_EQ(usb, artNet) << "both outputs carry the same frame";
        for (int f = 1; f <= 4; ++f) {
            EXPECT_EQ(usb[size_t(panOf(f) - 1)], level(panOf(f), now)) << "head " << f << " step " << now;
            EXPECT_EQ(usb[size_t(tiltOf(f) - 1)], level(tiltOf(f), now)) << "head " << f << " step " << now;
        }
        step = now;
        ++stepsSeen;
    }
    EXPECT_EQ(stepsSeen, 16) << "the playback went through its steps";
    EXPECT_TRUE(matchesGolden(QStringLiteral("effects/fxtool-circle-four-heads.txt"), trace));

    // Saved as a shape of head 1's movement.
    const QString path = QDir(dialogFileShapes::shapesFolder()).filePath(QStringLiteral("Road Circle.QSH"));
    dialogs().file(path);
    chooseFromMenuBar(tool.menuBar, tool.mnuShapes, "saveshape");
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    EXPECT_EQ(QFileInfo(path).size(), 4 * 16 + 5);
    const QImage picture(
        QDir(dialogFileShapes::picturesFolder()).filePath(QStringLiteral("Road Circle.bmp")));
    EXPECT_EQ(picture.size(), QSize(172, 172));

    // In the picker with its path; applied from step 1 to heads 5 and 6.
    chooseFromMenuBar(tool.menuBar, tool.mnuShapes, "loadshape");
    dialogFileShapes &picker = dialogFileShapes::instance();
    ASSERT_TRUE(picker.isVisible());
    expectReachable(&picker, QStringLiteral("dialogFileShapes"));
    ASSERT_EQ(picker.File1->count(), 1);
    QTest::mouseClick(picker.File1->viewport(), Qt::LeftButton, {},
        picker.File1->visualItemRect(picker.File1->item(0)).center());
    EXPECT_EQ(picker.Picture1->path.labels.size(), 16u);
    saveWindowShot(&picker, roadShotName(QStringLiteral("dialogFileShapes")));
    RoadRig::selectOnLayout({5, 6});
    RoadRig::click(picker.cmdApply);
    QApplication::processEvents();
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    ASSERT_EQ(manager.getMaxSteps(d.currentPlayback), 16);
    for (int s = 1; s <= 16; ++s) {
        // The playback runs: the stored path as it is.
        EXPECT_EQ(level(panOf(5), s), level(panOf(1), s)) << "step " << s;
        EXPECT_EQ(level(tiltOf(5), s), level(tiltOf(1), s)) << "step " << s;
        EXPECT_EQ(level(panOf(6), s), level(panOf(5), s));
    }
    EXPECT_TRUE(d.sequenceCreated) << "the applied shape is an unsaved change";
    picker.hide();
    tool.hide();
}

// A desk started without a show: the FX Tool opened before anything is patched, closed,
// and brought back after the patch; minimised tool windows brought back from Tools.
class FxToolOnAFreshDeskTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        openDesk();
        frmTop::instance().cmdProgramingMode_Click();
        QApplication::processEvents();
    }
    static void chooseFromTools(QAction *entry, QMenu *subMenu)
    {
        Main::PanelMenus &m = Main::instance().menus();
        RoadRig::click(frmTop::instance().cmdTop[1]);
        ASSERT_TRUE(m.Prefrences->isVisible());
        RoadRig::chooseInOpenMenu(openSubMenu(m.Prefrences, subMenu), entry);
        QApplication::processEvents();
    }
    static QStringList typesOf(const ShapeGeneratorWin &tool)
    {
        QStringList types;
        for (int i = 0; i < tool.Combo1->count(); ++i)
            types << tool.Combo1->itemText(i);
        return types;
    }
};

TEST_F(FxToolOnAFreshDeskTest, TheChannelTypesFollowThePatchWhetherTheToolWasClosedOrOpen)
{
    Main::PanelMenus &m = Main::instance().menus();
    chooseFromTools(m.shapegenmenu, m.clkAdvancedTools);
    ShapeGeneratorWin &tool = ShapeGeneratorWin::instance();
    ASSERT_TRUE(tool.isVisible());
    EXPECT_EQ(tool.Combo1->count(), 0) << "nothing is patched yet";
    chooseFromMenuBar(tool.menuBar, tool.mnuShapes, "closeWin");
    EXPECT_FALSE(tool.isVisible());

    patchFixturesOf(
        dialogs(), QStringLiteral("Head"), {"pan", "tilt", "dimmer"}, 1, 2, patch::deskPatchHooks());
    QApplication::processEvents();
    chooseFromTools(m.shapegenmenu, m.clkAdvancedTools);
    ASSERT_TRUE(tool.isVisible());
    EXPECT_EQ(typesOf(tool), QStringList({"dimmer", "pan", "tilt"}));
    tool.Combo1->setCurrentText(QStringLiteral("dimmer"));

    // Patched while it is open: the list grows, the chosen type stays chosen.
    patchFixturesOf(
        dialogs(), QStringLiteral("Wash"), {"red", "green", "blue"}, 7, 1, patch::deskPatchHooks());
    QApplication::processEvents();
    EXPECT_EQ(typesOf(tool), QStringList({"CMY", "RGB", "blue", "dimmer", "green", "pan", "red", "tilt"}));
    EXPECT_EQ(tool.Combo1->currentText(), QStringLiteral("dimmer"));

    // The open list is as readable as the closed box: light text on black.
    tool.Combo1->showPopup();
    QApplication::processEvents();
    const QImage list = tool.Combo1->view()->viewport()->grab().toImage();
    tool.Combo1->hidePopup();
    int lightest = 0;
    int darkest = 255;
    for (int y = 0; y < list.height(); ++y)
        for (int x = 0; x < list.width(); ++x) {
            const int l = list.pixelColor(x, y).lightness();
            lightest = std::max(lightest, l);
            darkest = std::min(darkest, l);
        }
    EXPECT_LT(darkest, 40) << "a black background";
    EXPECT_GT(lightest, 200) << "light text on it";
}

TEST_F(FxToolOnAFreshDeskTest, AMinimisedFxToolOrMatrixEditorComesBackFromTheToolsMenu)
{
    Main::PanelMenus &m = Main::instance().menus();
    struct Case {
        QAction *entry;
        QMenu *subMenu;
        QWidget *(*window)();
    };
    const Case cases[] = {
        {m.shapegenmenu, m.clkAdvancedTools,
            [] { return static_cast<QWidget *>(&ShapeGeneratorWin::instance()); }},
        {m.clkViewVeskoPixel, m.clkRGBMatrix,
            [] { return static_cast<QWidget *>(&frmVeskoMatrix::instance()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry->text().toStdString());
        chooseFromTools(c.entry, c.subMenu);
        QWidget *w = c.window();
        ASSERT_TRUE(w->isVisible());
        w->showMinimized();
        QApplication::processEvents();
        ASSERT_TRUE(w->isMinimized());
        chooseFromTools(c.entry, c.subMenu);
        EXPECT_FALSE(w->isMinimized()) << "the menu entry restores it";
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint) << "in front of the desk";
    }
}

TEST_F(FxToolOnAFreshDeskTest, TheMatrixEditorsMessageBoxesAreDarkTextOnTheirLightBackground)
{
    Main::PanelMenus &m = Main::instance().menus();
    chooseFromTools(m.clkViewVeskoPixel, m.clkRGBMatrix);
    frmVeskoMatrix &editor = frmVeskoMatrix::instance();
    // A message box the editor owns, as the dialog service makes it for the active window.
    QMessageBox box(&editor);
    box.setText(QStringLiteral("WWWWWWWW"));
    box.show();
    QApplication::processEvents();
    QLabel *text = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(text, nullptr);
    const QImage shot = text->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            darkest = std::min(darkest, shot.pixelColor(x, y).lightness());
    EXPECT_LT(darkest, 100) << "the text stands dark on the box's light grey";
    box.close();
    // The editor's own labels stay white on its dark grey.
    EXPECT_EQ(editor.lblStep->palette().color(QPalette::WindowText).lightness(), 255);
}

} // namespace
} // namespace quill::test

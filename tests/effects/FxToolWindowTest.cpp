// The Advanced FX Tool, its FX Properties dialog and the shape picker driven through their
// controls on a desk with four moving heads: what opening, OK and Cancel do to the current
// playback, the up-downs' rules, the keys, the joystick, resize, the value swatches, saving
// a movement as a shape file with its preview picture, applying it from the picker, and the
// pictures made at start-up without a window.
#include "core/DeskState.h"
#include "desk/DeskKeyDispatch.h"
#include "desk/sequenceProperties.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "effects/shapes/dialogFileShapes.h"
#include "effects/shapes/model/ShapeFile.h"
#include "effects/shapes/myDialog.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "programming/Main.h"
#include "programming/PanelDeskKeys.h"
#include "support/PatchHelpers.h"
#include "support/PlaybackFixture.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace quill::test {
namespace {

// Four heads: pan, pan fine, tilt, tilt fine, dimmer on 1-5, 6-10, 11-15, 16-20.
constexpr int kHead = 5;
// Pan is the first channel of a head's block, with heads counted from 1: head 3 gives 1 + 2 * 5 =
// 11.
int pan(int f)
{
    return 1 + (f - 1) * kHead;
}
// Tilt lies two channels after pan, behind pan fine: head 2 gives 3 + 5 = 8.
int tilt(int f)
{
    return 3 + (f - 1) * kHead;
}

// Gives each test four patched heads and playback 1, with 7 steps, as the current one. level() and
// steps() read whichever playback desk().currentPlayback names, so a test that changes it also
// changes what they report.
class FxToolWindowTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // The channel numbers used by the tests rest on this patch. A failed assertion in SetUp
        // keeps googletest from running the test body on a desk that lacks the heads.
        ASSERT_EQ(patchFixturesOf(dialogs(), QStringLiteral("Head"),
                      {"pan", "panfine", "tilt", "tiltfine", "dimmer"}, 1, 4, patch::deskPatchHooks())
                      .end,
            patch::PatchEnd::Patched);
        DeskState &d = desk();
        makePlayback(1, 7);
        d.currentPlayback = 1;
        // These levels are the centre the circle is later expected to move around.
        for (int f = 1; f <= 4; ++f) {
            d.dmxLevels[pan(f)] = 127;
            d.dmxLevels[tilt(f)] = 127;
        }
        // Several tests compare the messages with an empty list, so whatever the patch recorded
        // has to go first.
        dialogs().clearRecord();
    }

    // Clears all four heads before setting those given, so the list is the whole selection and
    // select({}) leaves no head selected.
    static void select(std::initializer_list<int> heads)
    {
        fixture &layout = fixture::instance();
        for (int f = 1; f <= 4; ++f)
            layout.Flable[size_t(f)].isSelected(false);
        for (int f : heads)
            layout.Flable[size_t(f)].isSelected(true);
    }
    // Reads what the playback holds for a channel at a step, both counted from 1, so results are
    // checked in the stored steps and not only in the window.
    static int32_t level(int32_t channel, int32_t step)
    {
        return frmPlayBackManager::instance().sendChaserValueFromPlayback(
            channel, step, desk().currentPlayback);
    }
    static int32_t steps() { return frmPlayBackManager::instance().getMaxSteps(desk().currentPlayback); }
    static ShapeGeneratorWin &tool() { return ShapeGeneratorWin::instance(); }
    // Finds the action by its object name and triggers it without opening the menu. A missing name
    // fails the test but returns from this helper only, so the caller's next lines still run.
    static void chooseMenu(QMenu *menu, const char *name)
    {
        QAction *a = menu->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    static void clickButton(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
};

TEST_F(FxToolWindowTest, OpeningFxPropertiesChangesNoStepAndCancelLeavesThePlayback)
{
    tool().show();
    select({1, 2});
    // Kept from before the dialog opens, as the reference for the level after Cancel.
    const int32_t before = level(pan(1), 3);
    chooseMenu(tool().mnuPreCalculated, "circleShapeMake");
    myDialog &dialog = myDialog::instance();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Shape Properties"));
    EXPECT_EQ(dialog.lblX->text(), QStringLiteral("Size For X"));
    EXPECT_EQ(dialog.txtSteps->text(), QStringLiteral("20"));
    EXPECT_EQ(dialog.TxtSize->text(), QStringLiteral("128"));
    EXPECT_EQ(steps(), 7) << "opening the dialog cuts nothing";
    saveWindowShot(&dialog, QStringLiteral("myDialog"));
    clickButton(dialog.cancelButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(steps(), 7);
    EXPECT_EQ(level(pan(1), 3), before);
    // OK raises this flag, as the next test shows; Cancel must leave it down.
    EXPECT_FALSE(frmPlayBackManager::instance().getChaserFlag(1));

    // Loaded hidden, as the control palette reaches it, it changes nothing either.
    dialog.hide();
    // The same dialog is opened in its other form: "Shape Properties" with a size for X becomes
    // "FX Properties" with a maximum and a minimum value. The step count must stay at 7 here as
    // well.
    myDialog::instance().open(1);
    dialog.hide();
    EXPECT_EQ(steps(), 7);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("FX Properties"));
    EXPECT_EQ(dialog.lblX->text(), QStringLiteral("Max Value"));
    EXPECT_EQ(dialog.lblY->text(), QStringLiteral("Min Value"));
    EXPECT_EQ(dialog.txtSize1->text(), QStringLiteral("1"));
}

TEST_F(FxToolWindowTest, OkWritesTheCircleStoresItsParametersAndPlays)
{
    tool().show();
    select({1, 2});
    chooseMenu(tool().mnuPreCalculated, "circleShapeMake");
    myDialog &dialog = myDialog::instance();
    dialog.TxtSize->setText(QStringLiteral("255"));
    dialog.txtSize1->setText(QStringLiteral("255"));
    // One below the count wanted, so that a click on the up arrow makes it 20 and OK has to take
    // the arrow's result.
    dialog.txtSteps->setText(QStringLiteral("19"));
    clickButton(dialog.UpDown1->up);
    EXPECT_EQ(dialog.txtSteps->text(), QStringLiteral("20"));
    clickButton(dialog.OKButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(steps(), 20);
    EXPECT_EQ(tool().fx.steps, 20);
    EXPECT_EQ(tool().fx.sizeX, 255);
    // Around 127/127 with an amplitude of 128 (255 halved, halves to even).
    EXPECT_EQ(level(pan(1), 1), 1);
    // A quarter turn lies between the axes: at step 1 the tilt is on its centre while the pan is
    // at one end.
    EXPECT_EQ(level(tilt(1), 1), 127);
    // Twenty steps lie 18 degrees apart, so step 11 is 10 * 18 = 180 degrees on and the pan is at
    // its other end: 127 + 128 = 255.
    EXPECT_EQ(level(pan(2), 11), 255);
    EXPECT_EQ(level(pan(3), 1), 0) << "a head not selected gets no shape";
    EXPECT_TRUE(frmPlayBackManager::instance().getChaserFlag(1));
    EXPECT_EQ(tool().toChText->text(), QStringLiteral("20"));
    EXPECT_EQ(tool().Frame2->path.labels.size(), 20u) << "the preview shows head 1's path";
    // Twenty points joined in order need 19 lines; a line back to the first point would make 20.
    EXPECT_EQ(tool().Frame2->path.lines.size(), 19u);
}

TEST_F(FxToolWindowTest, SizeBoxesKeepWithinTheLevels)
{
    myDialog &dialog = myDialog::instance();
    struct Row {
        const char *typed;
        const char *shown;
    };
    // Setting the text is enough to bring the correction, with no key press or loss of focus: 300
    // turns into 255 and -5 into 0, while 0 and 77 are in range and stay.
    for (const Row r : {Row {"300", "255"}, Row {"-5", "0"}, Row {"0", "0"}, Row {"77", "77"}}) {
        dialog.TxtSize->setText(QLatin1String(r.typed));
        EXPECT_EQ(dialog.TxtSize->text(), QLatin1String(r.shown)) << r.typed;
    }
    // The slider and its box are tied together: moving the slider rewrites the text.
    dialog.sldrY->setValue(200);
    EXPECT_EQ(dialog.txtSize1->text(), QStringLiteral("200"));
    dialog.txtSteps->setText(QStringLiteral("0"));
    clickButton(dialog.UpDown1->down);
    EXPECT_EQ(dialog.txtSteps->text(), QStringLiteral("0")) << "the steps stop at 0";
    dialog.hide();
}

TEST_F(FxToolWindowTest, TheUpDownsFollowTheirRules)
{
    ShapeGeneratorWin &w = tool();
    w.show();
    // Four heads patched: the Fixture Offset wraps at 4.
    struct Row {
        QLineEdit *box;
        UpDownPair *arrows;
        bool up;
        const char *from;
        const char *to;
    };
    // Replaces the fixture's 7 steps. The TO box's limit at the end of the test rests on these 20,
    // and the Shift rows turn at the same number.
    makePlayback(1, 20);
    // Each row sets its own start text, so the rows don't build on each other. Down is not simply
    // up reversed: Rotate climbs by 5 (45 to 50) but falls by 1 (45 to 44), and both arrows of
    // UpDown1 take the offset from 4 to 1. A text that is no number stays as typed.
    const Row rows[] = {
        {w.Offsettxt, w.UpDown1, true, "4", "1"},
        {w.Offsettxt, w.UpDown1, false, "4", "1"},
        {w.Offsettxt, w.UpDown2, false, "1", "0"},
        {w.Offsettxt, w.UpDown2, false, "0", "0"},
        {w.ShiftTxt, w.UpDown5, true, "19", "20"},
        {w.ShiftTxt, w.UpDown5, true, "20", "1"},
        {w.ShiftTxt, w.UpDown5, false, "20", "1"},
        {w.ShiftTxt, w.UpDown5, false, "-20", "-20"},
        {w.RotateTXT, w.UpDown3, true, "45", "50"},
        {w.RotateTXT, w.UpDown3, true, "360", "1"},
        {w.RotateTXT, w.UpDown3, false, "45", "44"},
        {w.RotateTXT, w.UpDown3, false, "0", "0"},
        {w.RotateTXT, w.UpDown3, true, "a", "a"},
    };
    for (const Row &r : rows) {
        r.box->setText(QLatin1String(r.from));
        clickButton(r.up ? r.arrows->up : r.arrows->down);
        EXPECT_EQ(r.box->text(), QLatin1String(r.to)) << r.box->objectName().toStdString() << " " << r.from;
        // The offset is shown in a second box, which has to follow every change of the first.
        if (r.box == w.Offsettxt) {
            EXPECT_EQ(w.Offset2->text(), w.Offsettxt->text());
        }
        if (r.box == w.RotateTXT) {
            EXPECT_EQ(w.RotateYTxt->text(), w.RotateTXT->text()) << "Rotate Tilt follows Rotate Pan";
        }
    }
    // The last row left "a" in Rotate Pan. If that text is still there after the click, the link
    // runs from pan to tilt and not back.
    w.RotateYTxt->setText(QStringLiteral("30"));
    clickButton(w.UpDown4->up);
    EXPECT_EQ(w.RotateYTxt->text(), QStringLiteral("35"));
    EXPECT_EQ(w.RotateTXT->text(), QStringLiteral("a")) << "Rotate Tilt changes alone";
    // From and TO stay within the step count.
    w.activateForm();
    clickButton(w.UpdnStart->down);
    EXPECT_EQ(w.fromChText->text(), QStringLiteral("1"));
    clickButton(w.UpdnEnd->up);
    EXPECT_EQ(w.toChText->text(), QStringLiteral("20"));
    // One down from 20 is 19. It is read from stepEnd and not from the box, so the click must have
    // reached the tool's own range as well as the text.
    clickButton(w.UpdnEnd->down);
    EXPECT_EQ(w.stepEnd, 19);
    saveWindowShot(&w, QStringLiteral("ShapeGeneratorWin"));
    // The check collects its problems in a report, so a single failure lists them together.
    const WindowCheckReport report = checkControlsReachable(&w);
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QStringLiteral("\n  ")).toStdString();
}

TEST_F(FxToolWindowTest, KeysReachThePanelOnlyWhileNoBoxIsEdited)
{
    std::vector<int16_t> downs;
    // Takes the place of the panel's key handlers and records each key down that gets through to
    // them; key ups are dropped.
    deskKeys::setFallback([&downs](int16_t key, int16_t) { downs.push_back(key); }, [](int16_t, int16_t) {});
    ShapeGeneratorWin &w = tool();
    w.show();
    // Qt gives a widget the keyboard focus only once its window is active, so without this the
    // setFocus calls would not take effect.
    QApplication::setActiveWindow(&w);
    w.Command1->setFocus();
    QTest::keyClick(w.Command1, Qt::Key_Insert);
    ASSERT_EQ(downs.size(), 1u) << "a key on a button is the panel's";
    w.RotateYTxt->setFocus();
    QTest::keyClick(w.RotateYTxt, Qt::Key_Insert);
    EXPECT_EQ(downs.size(), 1u) << "a key typed into a box stays with it";
    w.Command1->setFocus();
    // Back on the button the key gets through again, so the box holds keys back only while it has
    // the focus.
    QTest::keyClick(w.Command1, Qt::Key_Insert);
    EXPECT_EQ(downs.size(), 2u);
    // The recorder refers to downs, which ends with this test. The handlers that lead to Main go
    // back in, or a later key would write to a vector that no longer exists.
    deskKeys::setFallback([](int16_t key, int16_t shift) { Main::instance().Keyshortcuts(key, shift); },
        [](int16_t key, int16_t shift) { Main::instance().keys().keyshortcutsup(key, shift); });
}

TEST_F(FxToolWindowTest, TheJoystickPlacesTheCentreResizeScalesAndValuesShowTheirColour)
{
    ShapeGeneratorWin &w = tool();
    w.show();
    // The frame's middle, 1290 twips: the centre 128 on both axes.
    QTest::mouseClick(w.Frame2, Qt::LeftButton, {}, QPoint(86, 86));
    // Pixel 86 at 15 twips each is 1290. Divided by 8.78 that is about 146.92, less 275 about
    // -128.08; floor goes down to -129, not towards zero, so the value expected is 129.
    EXPECT_EQ(w.shapeCenterX, -int(std::floor(1290 / 8.78 - 275)));
    EXPECT_EQ(w.Frame2->markerLeft, 1290 - 125);

    select({1});
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    // The arguments are channel, step, level and playback. Pan is put below the middle and tilt
    // above it, so that growing has to move them in opposite directions.
    manager.recieveChaserValueData(pan(1), 1, 60, 1);
    manager.recieveChaserValueData(tilt(1), 1, 200, 1);
    manager.recieveChaserValueData(pan(1) + 4, 1, 90, 1); // the dimmer
    // One press moves each level one away from the middle: 60 becomes 59 and 200 becomes 201.
    clickButton(w.LargerBtn);
    EXPECT_EQ(level(pan(1), 1), 59);
    EXPECT_EQ(level(tilt(1), 1), 201);
    EXPECT_EQ(level(pan(1) + 4, 1), 90) << "only pan and tilt are resized";
    w.Option2[0]->setChecked(true);
    clickButton(w.SmallerBtn);
    EXPECT_EQ(level(tilt(1), 1), 201) << "Pan resizes pan alone";

    w.cmbValue1->addItem(QStringLiteral("255"));
    w.cmbValue1->setCurrentIndex(w.cmbValue1->count() - 1);
    // Qt sends textActivated for a user's choice and not for setCurrentIndex, so the test has to
    // emit it for the tool to react.
    emit w.cmbValue1->textActivated(QStringLiteral("255"));
    EXPECT_TRUE(w.lblPreview1->isVisible());
    // The number is taken with red in its lowest byte: 255 is 0x0000FF and shows as pure red.
    EXPECT_EQ(w.lblPreview1->palette().color(QPalette::Window), QColor(255, 0, 0));
    w.sldrHighValue->setValue(33);
    EXPECT_EQ(w.cmbValue2->currentText(), QStringLiteral("33"));
    EXPECT_FALSE(w.cmbValue2->isEnabled()) << "a fader's value is a plain level";
}

TEST_F(FxToolWindowTest, AMovementSavedAsAShapeIsListedWithItsPictureAndApplies)
{
    const QString shapes = dialogFileShapes::shapesFolder();
    ASSERT_TRUE(QDir().mkpath(shapes));
    tool().show();
    select({1});
    DeskState &d = desk();
    // Pan climbs from 101 to 124 while tilt falls from 149 to 126, so each step has a point of its
    // own and swapped axes would show.
    for (int s = 1; s <= 24; ++s) {
        frmPlayBackManager::instance().recieveChaserValueData(pan(1), s, 100 + s, 1);
        frmPlayBackManager::instance().recieveChaserValueData(tilt(1), s, 150 - s, 1);
    }
    // The levels reach past the fixture's 7 steps, so the count has to be raised to 24; the file
    // size and the picker's labels below depend on it.
    frmPlayBackManager::instance().setMaxStepsValue(1, 24);
    ASSERT_EQ(steps(), 24);
    // Raised beforehand, so the check after the save can tell whether saving a shape cleared it.
    d.sequenceCreated = true;
    const QString path = QDir(shapes).filePath(QStringLiteral("My Shape.QSH"));
    // The answer has to be waiting before the menu entry is triggered, because the save asks for
    // its file during that call.
    dialogs().file(path);
    chooseMenu(tool().mnuShapes, "saveshape");
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    ASSERT_FALSE(dialogs().shown().empty());
    EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("Save Sequence File"));
    // Four bytes for each step and five more: 4 * 24 + 5 = 101.
    EXPECT_EQ(QFileInfo(path).size(), 101);
    EXPECT_TRUE(d.sequenceCreated) << "saving a shape is no save of the sequence";
    const QImage picture(QDir(dialogFileShapes::picturesFolder()).filePath(QStringLiteral("My Shape.bmp")));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(172, 172));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black));
    // Step 1 at pan 101, tilt 149: (255 - 101) x 10 twips across, (255 - 149) x 10 down.
    EXPECT_EQ(picture.pixelColor(154 * 10 / 15, 106 * 10 / 15), QColor(Qt::white));

    // A cancelled save says nothing and writes nothing.
    dialogs().cancelFile();
    chooseMenu(tool().mnuShapes, "saveshape");
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});

    chooseMenu(tool().mnuShapes, "loadshapeappend");
    dialogFileShapes &picker = dialogFileShapes::instance();
    ASSERT_TRUE(picker.isVisible());
    // This entry opens the picker in append mode, which is why applying below adds steps and does
    // not replace the movement.
    EXPECT_TRUE(picker.myAppend);
    ASSERT_EQ(picker.File1->count(), 1);
    EXPECT_EQ(picker.File1->item(0)->text(), QStringLiteral("My Shape.QSH"));
    const QRect row = picker.File1->visualItemRect(picker.File1->item(0));
    // The click goes to the viewport because the rows are drawn there and visualItemRect answers
    // in its coordinates.
    QTest::mouseClick(picker.File1->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(picker.Picture1->path.labels.size(), 24u);
    // The picker puts step 1 where the saved picture has it: (255 - 101) * 10 = 1540 twips.
    EXPECT_EQ(picker.Picture1->path.labels[0].left, 1540);
    saveWindowShot(&picker, QStringLiteral("dialogFileShapes"));

    // Applied after the last step to heads 3 and 4.
    select({3, 4});
    // Lowered first, so that only applying the shape can have raised it.
    d.sequenceCreated = false;
    clickButton(picker.cmdApply);
    // The 24 steps of the shape follow the 24 already there.
    EXPECT_EQ(steps(), 48);
    EXPECT_TRUE(d.sequenceCreated) << "applying is an unsaved change";
    // Step 10 was written as 100 + 10.
    EXPECT_EQ(level(pan(1), 10), 110) << "head 1 keeps its movement";
    picker.hide();
}

TEST_F(FxToolWindowTest, AMovementWithoutAPanAndTiltPairIsNotSaved)
{
    const QString path = QDir(dialogFileShapes::shapesFolder()).filePath(QStringLiteral("None.QSH"));
    ASSERT_TRUE(QDir().mkpath(dialogFileShapes::shapesFolder()));
    // With no head selected there is no pan and tilt to take a movement from.
    select({});
    // Two answers wait in order: the file for the save, then OK for the error message.
    dialogs().file(path).ok();
    EXPECT_FALSE(Main::instance().saveCurrentShapeFunction(QString()));
    ASSERT_EQ(dialogs().messages().size(), 1u);
    // Only the start is compared, so the reason that follows it may be worded freely.
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("Error saving shape: ")));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(FxToolWindowTest, StartUpDrawsMissingPicturesWithoutAWindowAndAnEmptyFolderSaysNothing)
{
    const QString shapes = dialogFileShapes::shapesFolder();
    ASSERT_TRUE(QDir().mkpath(shapes));
    dialogFileShapes::makeMissingPictures();
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {}) << "an empty Shapes folder";
    shapefile::ShapeFile s;
    s.steps = {{0, 0}, {255, 255}, {127, 127}};
    ASSERT_TRUE(shapefile::writeShapeFile(QDir(shapes).filePath(QStringLiteral("Tri.QSH")), s));
    // The same call answers false while Tri has no picture and true once makeMissingPictures() has
    // drawn it.
    EXPECT_FALSE(dialogFileShapes::checkIfDirecotoryWasCreated()) << "no picture yet";
    dialogFileShapes::makeMissingPictures();
    const QDir pictures(dialogFileShapes::picturesFolder());
    EXPECT_TRUE(pictures.exists(QStringLiteral("Tri.bmp")));
    EXPECT_TRUE(dialogFileShapes::checkIfDirecotoryWasCreated());
    // The shape file itself is written without trouble, so a missing picture can only come from
    // the drawing step passing its name over.
    ASSERT_TRUE(shapefile::writeShapeFile(QDir(shapes).filePath(QStringLiteral("Zig.qsh")), s));
    dialogFileShapes::updateShapePictures();
    EXPECT_FALSE(pictures.exists(QStringLiteral("Zig.bmp"))) << "a small-letter extension gets no picture";
    // The picker may exist as a hidden widget; what must not happen is that drawing pictures
    // brings it on screen.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->objectName() == QStringLiteral("dialogFileShapes"));
}

} // namespace
} // namespace quill::test

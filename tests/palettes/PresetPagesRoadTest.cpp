// The control palette's button pages as the operator meets them in the running desk, on
// each screen operators work at: RGB pars of the shipped profile patched from the library
// and selected on the layout, a look set on the Faders page and made a Color preset
// through the page's create button and its dialog, the new button pressed after the look
// changed (the levels at the USB interface and the preset event on the current step), the
// adjust slider under it moved, the preset deleted from its menu; the Groups page selects
// a group made from its create button; the LIVE! page switches live mode; every page laid
// out with nothing cut off.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "core/Notices.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/sequenceProperties.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "layout/Wheel.h"
#include "layout/fixture.h"
#include "masters/frmTop.h"
#include "palettes/PaletteAdjustSlider.h"
#include "palettes/PaletteFadersPage.h"
#include "palettes/PaletteMenus.h"
#include "palettes/PalettePresetButtons.h"
#include "palettes/frmAddPreset.h"
#include "palettes/frmPalettes.h"
#include "palettes/frmShowPresetData.h"
#include "palettes/model/PresetEventFile.h"
#include "palettes/model/PresetFile.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "show/frmWorkingDialog.h"
#include "support/FileFaults.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

namespace quill::test {
namespace {

// The shipped par: dimmer, red, green, blue, shutter.
constexpr int kParChannels = 5;

class PresetPagesRoadTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        rig().connectUsb();
        RoadRig::installShipped({"Quillmora RGB Par.FIX"});
        // The show the presets belong to, with its palette folders as a saved show has them.
        desk().showFileName = QStringLiteral("Road.QCF");
        clsPalettePreset::makePalleteDirectories();
        openDesk();
        frmTop::instance().cmdProgramingMode_Click();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        layout::setPopupMenuRunner(nullptr);
        DeskRoadFixture::TearDown();
    }

    // count pars from channel start, through the profile editor's library and the patch
    // dialog.
    void patchPars(int start, int count)
    {
        rig().patchThroughLibrary(QStringLiteral("Quillmora RGB Par"), start, count);
        dialogs().clearRecord();
    }

    static frmPalettes &palette() { return frmPalettes::instance(); }

    // On the Faders page: the selected pars' dimmer full, their red at level (typed into
    // the value box of the red fader).
    void setRedOnFaders(int level)
    {
        frmPalettes &pal = palette();
        click(pal.cmdUser);
        ASSERT_EQ(pal.fadersPage->faderCount(), kParChannels);
        click(pal.fadersPage->fader(1)->LBL255);
        dialogs().text(QString::number(level));
        click(pal.fadersPage->fader(2)->lblValue);
        ASSERT_EQ(desk().dmxLevels[2], level);
        ASSERT_EQ(desk().dmxLevels[2 + kParChannels], level);
    }

    // The page plane scrolled so that the control shows, then a click at its centre.
    static void pressOnPage(QWidget *control, Qt::MouseButton button = Qt::LeftButton)
    {
        palette().pageArea->ensureWidgetVisible(control);
        QApplication::processEvents();
        clickAt(control, control->rect().center(), button);
        QApplication::processEvents();
    }

    // The preset button showing the preset of that name (0: none).
    static int32_t buttonOf(const QString &name)
    {
        frmPalettes &pal = palette();
        for (int32_t i = 1; i <= pal.presetButtons->presetButtonUpper(); ++i)
            if (pal.presetButtons->presetButtonLoaded(i)
                && pal.presetButtons->imgProperty[size_t(i)]->Tag == name
                && pal.presetButtons->shapeHighLight[size_t(i)]->isVisible())
                return i;
        return 0;
    }

    // Makes the next pop-up choose its entry named name; the name of the menu that opened
    // lands in opened.
    void choose(const QString &name)
    {
        layout::setPopupMenuRunner([this, name](QMenu &menu, const QPoint &at) {
            opened = menu.objectName();
            menu.popup(at);
            QAction *entry = nullptr;
            for (QAction *a : menu.actions())
                if (a->objectName() == name)
                    entry = a;
            ASSERT_NE(entry, nullptr) << qPrintable(name) << " is not in " << qPrintable(menu.title());
            saveWindowShot(&menu, roadShotName(QStringLiteral("frmPalettes-") + menu.objectName()));
            chooseInOpenMenu(&menu, entry);
            QApplication::processEvents();
        });
    }

    // Every page button shown lies inside the page's width, where the scroll area shows it.
    static void expectButtonsInside(const QString &page)
    {
        frmPalettes &pal = palette();
        const int width = pal.pageArea->viewport()->width();
        int shown = 0;
        for (int32_t i = 0; i <= pal.presetButtons->presetButtonUpper(); ++i) {
            if (!pal.presetButtons->presetButtonLoaded(i))
                continue;
            for (QWidget *w : {static_cast<QWidget *>(pal.presetButtons->imgProperty[size_t(i)]),
                     static_cast<QWidget *>(pal.presetButtons->Image1[size_t(i)]),
                     static_cast<QWidget *>(pal.presetButtons->shapeHighLight[size_t(i)])}) {
                if (!w->isVisibleTo(pal.pagePlane))
                    continue;
                ++shown;
                const QRect r = w->geometry();
                EXPECT_GE(r.left(), 0) << qPrintable(page) << " " << qPrintable(w->objectName());
                EXPECT_LE(r.right(), width - 1) << qPrintable(page) << " " << qPrintable(w->objectName());
                EXPECT_LE(r.bottom(), pal.pagePlane->height() - 1)
                    << qPrintable(page) << " " << qPrintable(w->objectName()) << ": below the plane";
            }
        }
        EXPECT_GT(shown, 0) << qPrintable(page) << ": no button shown";
        // The palette stands inside the main window's work area.
        const QRect work = frmPlayBackManager::instance().workspace()->rect();
        const QRect frame(frameOf(&pal)->pos(), frameOf(&pal)->size());
        EXPECT_TRUE(work.contains(frame)) << qPrintable(page) << ": the palette leaves the work area";
    }

    QString opened;
};

TEST_F(PresetPagesRoadTest, ALookMadeAColorPresetIsAppliedFromItsButton)
{
    patchPars(1, 2);
    RoadRig::selectOnLayout({1, 2});
    frmPalettes &pal = palette();
    ASSERT_TRUE(pal.isVisible()) << "Programming Mode shows the palette";
    EXPECT_EQ(pal.cmdColor->themeColor(), frmPalettes::kActiveTab) << "the palette opens on the Color page";

    // The look: full dimmer, red 200, on the Faders page.
    setRedOnFaders(200);

    // The Color page shows only its create button; pressing it opens the dialog over the
    // Faders page.
    click(pal.cmdColor);
    EXPECT_EQ(pal.getpaletteCurrentlyActive(), QStringLiteral("Color"));
    EXPECT_EQ(pal.myPaletteCls().currentTypeName, QStringLiteral("Color"));
    ASSERT_TRUE(pal.presetButtons->Image1[0]->isVisible());
    EXPECT_EQ(pal.presetButtons->Image1[0]->toolTip(), QStringLiteral("Create New  Preset"));
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-Color-empty")));
    pressOnPage(pal.presetButtons->Image1[0]);
    frmAddPreset &dialog = frmAddPreset::instance();
    ASSERT_TRUE(dialog.isVisible()) << "the create button opened no dialog";
    EXPECT_EQ(pal.cmdUser->themeColor(), frmPalettes::kActiveTab) << "the look is set on the Faders page";
    EXPECT_EQ(dialog.txtPresetName->text(), QStringLiteral("Preset 1"));
    for (QCheckBox *box : dialog.chkPreset)
        if (box->isVisible() && (box->text() == u"red" || box->text() == u"green" || box->text() == u"blue"))
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    click(dialog.txtPresetName);
    QTest::keyClicks(dialog.txtPresetName, QStringLiteral("Deep Red"));
    saveWindowShot(&dialog, roadShotName(QStringLiteral("frmAddPreset-fromPalette")));
    click(dialog.cmdCreatePreset);
    ASSERT_FALSE(dialog.isVisible());

    // The file is in the show's Color folder, and the Color page shows its button.
    const QString file = programPath(QStringLiteral("Palettes/Road/Color/Deep Red.USF"));
    const std::optional<presetfile::PresetFile> preset = presetfile::decode(readFile(file));
    ASSERT_TRUE(preset) << "no preset file at " << file.toStdString();
    EXPECT_EQ(preset->records.size(), 6u) << "red, green and blue of both pars";
    // The trailer's texts byte for byte: the fixture list with a blank before each number,
    // and it and the visual the dialog leaves empty padded with blanks, never zero bytes.
    const QByteArray bytes = readFile(file);
    ASSERT_GE(bytes.size(), presetfile::kTrailerSize);
    const QByteArray trailer = bytes.right(presetfile::kTrailerSize);
    const QByteArray list = trailer.mid(152, presetfile::kFixtureListWidth);
    EXPECT_TRUE(list.startsWith(" 1, 2,")) << list.left(12).toStdString();
    EXPECT_EQ(list.mid(6), QByteArray(presetfile::kFixtureListWidth - 6, ' '));
    EXPECT_EQ(trailer.mid(2652, presetfile::kVisualWidth).count('\0'), 0) << "the visual holds zero bytes";
    EXPECT_EQ(pal.cmdColor->themeColor(), frmPalettes::kActiveTab);
    const int32_t button = buttonOf(QStringLiteral("Deep Red"));
    ASSERT_GT(button, 0) << "the new preset has no button";
    EXPECT_EQ(pal.presetButtons->imgProperty[size_t(button)]->caption(), QStringLiteral("Deep Red"));
    EXPECT_EQ(pal.presetButtons->presetChannelLabels[size_t(button)], QStringLiteral("red"));
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-Color")));

    // The look changes: the pars released to 0.
    click(pal.release);
    ASSERT_EQ(desk().dmxLevels[2], 0);

    // The press brings the preset back at the interface, and the current step holds it.
    pressOnPage(pal.presetButtons->imgProperty[size_t(button)]);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    std::vector<int> frame = rig().tickAndRead(2 * kParChannels);
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame[1], 200) << "red of par 1";
    EXPECT_EQ(frame[1 + kParChannels], 200) << "red of par 2";
    EXPECT_EQ(frame[2], 0) << "green of par 1";
    const int32_t current = desk().currentPlayback;
    const std::shared_ptr<EventCollection> events
        = frmPlayBackManager::instance().getMyEventCollection(current);
    ASSERT_TRUE(events);
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ(events->front()->eventName, QStringLiteral("Deep Red"));
    EXPECT_EQ(events->front()->eventType, QStringLiteral("Color"));
    ASSERT_EQ(frmPlayBackManager::instance().getMaxSteps(current), 0);
    EXPECT_EQ(events->front()->eventStepNumber, 1)
        << "the playback has no step yet: the event goes with the step the next recording makes";
    EXPECT_EQ(pal.presetButtons->shapeHighLight[size_t(button)]->BorderColor(), PresetFrame::kRest)
        << "released: orange again";

    // Recorded from the panel, the step holds the preset: its button is framed cyan while
    // that step is the current one.
    click(Main::instance().cmdRecordAndAddScene);
    ASSERT_EQ(frmPlayBackManager::instance().getMaxSteps(current), 1);
    ASSERT_EQ(frmPlayBackManager::instance().returnCurrentStep(int16_t(current)), 1);
    EXPECT_EQ(pal.presetButtons->shapeHighLight[size_t(button)]->BorderColor(), PresetFrame::kInCurrentStep);
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-Color-currentStep")));

    // The adjust slider stands under the button; moved, it applies the preset's channels
    // at its value.
    Slider *slider = pal.adjustSlider->vsldrAdjust;
    ASSERT_TRUE(slider->isVisible());
    EXPECT_EQ(slider->y(), pal.presetButtons->imgProperty[size_t(button)]->geometry().bottom() + 1);
    EXPECT_EQ(pal.adjustSlider->lblPropertyName->text(), QStringLiteral("Deep Red"));
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-Color-slider")));
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    const QRect handle
        = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    const QPoint from = handle.center();
    const QPoint to(slider->width() / 2, from.y());
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(slider, (from + to) / 2);
    QTest::mouseMove(slider, to);
    const int value = slider->Value();
    ASSERT_GT(value, 0) << "the drag did not move the slider";
    EXPECT_EQ(desk().dmxLevels[2], value);
    EXPECT_EQ(desk().dmxLevels[3], value) << "every channel of the preset takes the value";
    EXPECT_EQ(desk().dmxLevels[2 + kParChannels], value);
    EXPECT_EQ(pal.adjustSlider->lblPercentage->text(),
        presetpage::percentText(value, slider->minimum(), slider->maximum()));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_FALSE(slider->isVisible()) << "the release puts the slider away";
    frame = rig().tickAndRead(2 * kParChannels);
    EXPECT_EQ(frame[1], value);

    // A right press on the button opens its menu; "Delete Preset" sends the file to the
    // trash after its question, and the button goes.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    EnvironmentOverride homeOverride("HOME", home.path());
    EnvironmentOverride dataOverride("XDG_DATA_HOME", home.filePath(QStringLiteral("data")));
    dialogs().ok();
    choose(QStringLiteral("clkDeletePreset"));
    pressOnPage(
        pal.presetButtons->imgProperty[size_t(buttonOf(QStringLiteral("Deep Red")))], Qt::RightButton);
    EXPECT_EQ(opened, QStringLiteral("clkPresetMenuButton"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("data/Trash/files/Deep Red.USF"))));
    EXPECT_EQ(buttonOf(QStringLiteral("Deep Red")), 0);
}

TEST_F(PresetPagesRoadTest, ThePresetMenuReSavesMovesAndListsItsPreset)
{
    patchPars(1, 2);
    RoadRig::selectOnLayout({1, 2});
    frmPalettes &pal = palette();
    setRedOnFaders(200);
    // A preset of the pars' red made from that look, then shown on the Color page.
    {
        clsPalettePreset engine;
        engine.currentTypeName = QStringLiteral("Color");
        const fixture &layout = fixture::instance();
        const auto selected = [&layout](int32_t n) { return layout.Flable[size_t(n)].isSelected(); };
        QString path = QStringLiteral("Deep Red");
        ASSERT_TRUE(engine.makeCustomPresetFile(
            path, QStringLiteral("Deep Red"), {QStringLiteral("red")}, false, selected));
    }
    const QString file = programPath(QStringLiteral("Palettes/Road/Color/Deep Red.USF"));
    click(pal.cmdColor);
    const auto button = [] { return size_t(buttonOf(QStringLiteral("Deep Red"))); };
    ASSERT_GT(button(), 0u);
    const QPoint flowPlace = pal.presetButtons->imgProperty[button()]->pos();

    // "Re-Save Preset USING Current Look": the dialog under the preset's name with its
    // channel ticked; its save writes the look of now.
    setRedOnFaders(90);
    click(pal.cmdColor);
    choose(QStringLiteral("clkPresetCurrentLook"));
    pressOnPage(pal.presetButtons->imgProperty[button()], Qt::RightButton);
    EXPECT_EQ(opened, QStringLiteral("clkPresetMenuButton"));
    frmAddPreset &dialog = frmAddPreset::instance();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.txtPresetName->text(), QStringLiteral("Deep Red"));
    EXPECT_EQ(dialog.cmdCreatePreset->text(), QStringLiteral("Save Changes"));
    int ticked = 0;
    for (QCheckBox *box : dialog.chkPreset)
        if (box->isChecked()) {
            ++ticked;
            EXPECT_EQ(box->text().trimmed(), QStringLiteral("red"));
        }
    EXPECT_EQ(ticked, 1) << "the preset's own channel is ticked";
    click(dialog.cmdCreatePreset);
    ASSERT_FALSE(dialog.isVisible());
    std::optional<presetfile::PresetFile> preset = presetfile::decode(readFile(file));
    ASSERT_TRUE(preset);
    ASSERT_EQ(preset->records.size(), 2u);
    EXPECT_EQ(preset->records[0].value, 90);
    EXPECT_EQ(preset->records[1].value, 90);

    // "Change/Edit  Preset Representation" brings the preset's look back and opens the
    // dialog on it.
    click(pal.release);
    ASSERT_EQ(desk().dmxLevels[2], 0);
    click(pal.cmdColor);
    choose(QStringLiteral("clkChangePresetrepresetation"));
    pressOnPage(pal.presetButtons->imgProperty[button()], Qt::RightButton);
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.cmdCreatePreset->text(), QStringLiteral("Save Changes"));
    EXPECT_EQ(desk().dmxLevels[2], 90);
    EXPECT_EQ(desk().dmxLevels[2 + kParChannels], 90);
    dialog.close();
    QApplication::processEvents();

    // "Move Preset Position": the button follows the mouse over the page and stays where
    // the next press puts it, also when the page is opened again.
    choose(QStringLiteral("clkMovePresetPosition"));
    pressOnPage(pal.presetButtons->imgProperty[button()], Qt::RightButton);
    EXPECT_FALSE(pal.presetButtons->imgProperty[button()]->isEnabled()) << "the buttons rest while one moves";
    const QPoint target(pal.pageArea->viewport()->width() / 2, pal.pageArea->viewport()->height() / 2);
    QTest::mouseMove(pal.pagePlane, target);
    QApplication::processEvents();
    const QPoint moved = pal.presetButtons->imgProperty[button()]->pos();
    EXPECT_NE(moved, flowPlace);
    EXPECT_LE((moved - target).manhattanLength(), 12) << "within the grid's step of the mouse";
    const QString settings = programPath(QStringLiteral("Palettes/Road/Color/presetPageSetting.ini"));
    {
        // Let go, the place is stored without the desk's own thread waiting for the disk.
        const test::FileWriters writers(settings);
        QTest::mouseClick(pal.pagePlane, Qt::LeftButton, Qt::NoModifier, target);
        QApplication::processEvents();
        EXPECT_TRUE(pal.presetButtons->imgProperty[button()]->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!iniWriteBehind().anyPending(), 5000);
        iniWriteBehind().settle();
        EXPECT_EQ(writers.writes(), 1) << "both keys in one edit";
        EXPECT_EQ(writers.writesOnThisThread(), 0) << "letting go waited for the disk";
    }
    EXPECT_TRUE(QString::fromLatin1(readFile(settings)).contains(QStringLiteral("[Deep Red]")));
    click(pal.cmdGobo);
    click(pal.cmdColor);
    EXPECT_EQ(pal.presetButtons->imgProperty[button()]->pos(), moved) << "the stored place is kept";
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-Color-moved")));

    // "Reset Preset Button Positions" asks, forgets the stored places and lays the buttons
    // out in rows again.
    dialogs().clearRecord();
    dialogs().ok();
    choose(QStringLiteral("clkResetPresetPositions"));
    pressOnPage(pal.presetButtons->imgProperty[button()], Qt::RightButton);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {
            QStringLiteral("Are you sure you want to Reset the Preset Button Positions. This "
                           "action will reset all button positions.")});
    EXPECT_FALSE(QFile::exists(settings));
    EXPECT_EQ(pal.presetButtons->imgProperty[button()]->pos(), flowPlace);

    // A reset right after a move, while its place still waits to be written, resets it too:
    // the place does not come back once the write-behind has run.
    choose(QStringLiteral("clkMovePresetPosition"));
    pressOnPage(pal.presetButtons->imgProperty[button()], Qt::RightButton);
    QTest::mouseMove(pal.pagePlane, target);
    QTest::mouseClick(pal.pagePlane, Qt::LeftButton, Qt::NoModifier, target);
    ASSERT_TRUE(iniWriteBehind().hasPending(settings));
    dialogs().ok();
    choose(QStringLiteral("clkResetPresetPositions"));
    pressOnPage(pal.presetButtons->imgProperty[button()], Qt::RightButton);
    iniWriteBehind().flushAll();
    iniWriteBehind().settle();
    EXPECT_FALSE(QFile::exists(settings));
    EXPECT_EQ(pal.presetButtons->imgProperty[button()]->pos(), flowPlace);

    // A file that cannot go is said, and the stored places stay; the next reset takes them.
    choose(QStringLiteral("clkMovePresetPosition"));
    pressOnPage(pal.presetButtons->imgProperty[button()], Qt::RightButton);
    QTest::mouseMove(pal.pagePlane, target);
    QTest::mouseClick(pal.pagePlane, Qt::LeftButton, Qt::NoModifier, target);
    {
        FileFaults faults;
        faults.readOnly(QFileInfo(settings).path());
        ASSERT_TRUE(QFile::exists(settings));
        dialogs().clearRecord();
        dialogs().ok().ok();
        choose(QStringLiteral("clkResetPresetPositions"));
        pressOnPage(pal.presetButtons->imgProperty[button()], Qt::RightButton);
        ASSERT_EQ(dialogs().messages().size(), 2u);
        EXPECT_EQ(dialogs().messages()[1],
            QStringLiteral("The preset button positions could not be reset: Permission denied"));
        EXPECT_TRUE(QFile::exists(settings)) << "the stored places stay";
    }
    dialogs().ok();
    choose(QStringLiteral("clkResetPresetPositions"));
    pressOnPage(pal.presetButtons->imgProperty[button()], Qt::RightButton);
    EXPECT_FALSE(QFile::exists(settings));
    EXPECT_EQ(pal.presetButtons->imgProperty[button()]->pos(), flowPlace);

    // "Show Preset Data List" shows the current playback's preset events and, chosen
    // again, puts them away.
    choose(QStringLiteral("clkShowPresetDataList"));
    pressOnPage(pal.presetButtons->imgProperty[button()], Qt::RightButton);
    ASSERT_TRUE(frmShowPresetData::isLoaded());
    EXPECT_TRUE(frmShowPresetData::instance().isVisible());
    EXPECT_TRUE(pal.menus->clkShowPresetDataList->isChecked());
    pressOnPage(pal.presetButtons->imgProperty[button()], Qt::RightButton);
    EXPECT_FALSE(frmShowPresetData::instance().isVisible());
    EXPECT_FALSE(pal.menus->clkShowPresetDataList->isChecked());

    // "Create Button From This Preset" starts playback 1 over with the preset as its one
    // look and opens the save dialog for it.
    dialogs().clearRecord();
    choose(QStringLiteral("clkCreateButtonFromPreset"));
    pressOnPage(pal.presetButtons->imgProperty[button()], Qt::RightButton);
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_EQ(desk().currentPlayback, 1);
    ASSERT_TRUE(frmPlayBackManager::instance().playbackWithNumber(1));
    EXPECT_EQ(frmPlayBackManager::instance().getMaxSteps(1), 1);
    ASSERT_TRUE(sequenceProperties::isLoaded());
    EXPECT_TRUE(sequenceProperties::instance().isVisible());
    EXPECT_EQ(sequenceProperties::instance().playback, 1);
    sequenceProperties::instance().hide();

    // A cancelled regeneration keeps the presets.
    dialogs().clearRecord();
    dialogs().answer(DialogAnswer::Cancel);
    choose(QStringLiteral("clkRegenPresets"));
    pressOnPage(pal.presetButtons->imgProperty[button()], Qt::RightButton);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_GT(buttonOf(QStringLiteral("Deep Red")), 0);

    // "No" refreshes the presets made from the profiles and keeps the operator's own: a
    // Shutter preset of the par's ranges that went is made again, and pressed it sets its
    // level.
    const QString generated = programPath(QStringLiteral("Palettes/Road/Shutter/open.USF"));
    ASSERT_TRUE(QFile::exists(generated)) << "the patch made the par's Shutter presets";
    ASSERT_TRUE(QFile::remove(generated));
    dialogs().clearRecord();
    dialogs().answer(DialogAnswer::No);
    choose(QStringLiteral("clkRegenPresets"));
    pressOnPage(pal.presetButtons->imgProperty[button()], Qt::RightButton);
    ASSERT_EQ(dialogs().messages().size(), 1u) << "nothing but the question";
    EXPECT_EQ(pal.cmdColor->themeColor(), frmPalettes::kActiveTab) << "the Color page is shown again";
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_GT(buttonOf(QStringLiteral("Deep Red")), 0);
    const std::optional<presetfile::PresetFile> open = presetfile::decode(readFile(generated));
    ASSERT_TRUE(open) << "no Shutter preset of the par's \"open\" range";
    int openLevel = -1;
    for (const presetfile::PresetFixtureRecord &r : open->records)
        if (r.dmxChannel == 5)
            openLevel = r.value;
    ASSERT_GT(openLevel, 0);
    click(pal.cmdShutter);
    for (const char *name : {"closed", "open", "strobe slow to fast"})
        EXPECT_GT(buttonOf(QLatin1String(name)), 0) << name;
    pressOnPage(pal.presetButtons->imgProperty[size_t(buttonOf(QStringLiteral("open")))]);
    EXPECT_EQ(desk().dmxLevels[5], openLevel);
    EXPECT_EQ(desk().dmxLevels[5 + kParChannels], openLevel);
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-Shutter-generated")));

    // The Misc 3 tab's right press offers "Rename Tab"; the show keeps the new caption.
    dialogs().text(QStringLiteral("Smoke"));
    choose(QStringLiteral("clkRenameTab"));
    clickAt(pal.cmdMisc3, pal.cmdMisc3->rect().center(), Qt::RightButton);
    QApplication::processEvents();
    EXPECT_EQ(opened, QStringLiteral("clkTabMenu"));
    EXPECT_EQ(pal.cmdMisc3->text(), QStringLiteral("Smoke"));
    EXPECT_TRUE(QString::fromLatin1(readFile(programPath(QStringLiteral("Palettes/Road/presets.ini"))))
                    .contains(QStringLiteral("=Smoke")));
}

// The fault: "Create Button From This Preset" cleared playback 1, scenes and all, without
// a word.
TEST_F(PresetPagesRoadTest, CreateButtonFromThePresetLeavesThePlaybackOfTheScenesAlone)
{
    patchPars(1, 2);
    RoadRig::selectOnLayout({1, 2});
    frmPalettes &pal = palette();
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    ASSERT_EQ(desk().currentPlayback, 1);
    // Three scenes recorded from the panel onto playback 1.
    for (const int level : {50, 100, 150}) {
        setRedOnFaders(level);
        click(Main::instance().cmdRecordAndAddScene);
    }
    ASSERT_EQ(manager.getMaxSteps(1), 3);
    setRedOnFaders(200);
    {
        clsPalettePreset engine;
        engine.currentTypeName = QStringLiteral("Color");
        const fixture &layout = fixture::instance();
        const auto selected = [&layout](int32_t n) { return layout.Flable[size_t(n)].isSelected(); };
        QString path = QStringLiteral("Deep Red");
        ASSERT_TRUE(engine.makeCustomPresetFile(
            path, QStringLiteral("Deep Red"), {QStringLiteral("red")}, false, selected));
    }
    click(pal.cmdColor);
    const int32_t button = buttonOf(QStringLiteral("Deep Red"));
    ASSERT_GT(button, 0);

    dialogs().clearRecord();
    choose(QStringLiteral("clkCreateButtonFromPreset"));
    pressOnPage(pal.presetButtons->imgProperty[size_t(button)], Qt::RightButton);
    EXPECT_TRUE(dialogs().messages().empty());
    const int32_t used = desk().currentPlayback;
    EXPECT_NE(used, 1) << "playback 1 holds the operator's scenes";
    EXPECT_EQ(manager.getMaxSteps(1), 3) << "the three scenes are still there";
    ASSERT_TRUE(manager.playbackWithNumber(used));
    EXPECT_EQ(manager.getMaxSteps(used), 1) << "the preset is the new playback's one look";
    ASSERT_TRUE(sequenceProperties::isLoaded());
    EXPECT_TRUE(sequenceProperties::instance().isVisible());
    EXPECT_EQ(sequenceProperties::instance().playback, used);
    saveWindowShot(
        &sequenceProperties::instance(), roadShotName(QStringLiteral("sequenceProperties-fromPreset")));
    sequenceProperties::instance().hide();
    const std::vector<int> frame = rig().tickAndRead(2 * kParChannels);
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame[1], 200) << "the preset's red of par 1 at the interface";
}

// The fault: a damaged preset file went from its page without a word.
TEST_F(PresetPagesRoadTest, AnUnreadablePresetFileIsNamedOnceAndACountPastItsRecordsKeepsItsButton)
{
    patchPars(1, 2);
    RoadRig::selectOnLayout({1, 2});
    frmPalettes &pal = palette();
    setRedOnFaders(200);
    {
        clsPalettePreset engine;
        engine.currentTypeName = QStringLiteral("Color");
        const fixture &layout = fixture::instance();
        const auto selected = [&layout](int32_t n) { return layout.Flable[size_t(n)].isSelected(); };
        for (const char *name : {"Deep Red", "Counted"}) {
            QString path = QLatin1String(name);
            ASSERT_TRUE(engine.makeCustomPresetFile(path, path, {QStringLiteral("red")}, false, selected));
        }
    }
    const QString folder = programPath(QStringLiteral("Palettes/Road/Color/"));
    // The trailer of "Counted" claims nine records where the file holds two.
    QByteArray counted = readFile(folder + QStringLiteral("Counted.USF"));
    counted[counted.size() - presetfile::kTrailerSize + 148] = 9;
    writeFile(folder + QStringLiteral("Counted.USF"), counted);
    writeFile(folder + QStringLiteral("Broken.USF"), QByteArray(100, 'x'));

    dialogs().clearRecord();
    dialogs().ok();
    click(pal.cmdColor);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {
            QStringLiteral("These preset files could not be read and have no button on the page:\n"
                           "Broken.USF: The preset file is 100 bytes long, shorter than its trailer")});
    EXPECT_GT(buttonOf(QStringLiteral("Deep Red")), 0) << "the presets beside it keep their buttons";
    const int32_t button = buttonOf(QStringLiteral("Counted"));
    ASSERT_GT(button, 0) << "a count past the records reads the records there";
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Broken.USF"))) << "the file stays for mending";
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-Color-unreadable")));

    click(pal.release);
    ASSERT_EQ(desk().dmxLevels[2], 0);
    dialogs().clearRecord();
    pressOnPage(pal.presetButtons->imgProperty[size_t(button)]);
    EXPECT_TRUE(dialogs().messages().empty());
    const std::vector<int> frame = rig().tickAndRead(2 * kParChannels);
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame[1], 200) << "red of par 1";
    EXPECT_EQ(frame[1 + kParChannels], 200) << "red of par 2";

    // Opened again, the page says nothing more of the same file; a second file gone bad
    // is named alone.
    click(pal.cmdGobo);
    click(pal.cmdColor);
    EXPECT_TRUE(dialogs().messages().empty());
    writeFile(folder + QStringLiteral("Also Broken.USF"), QByteArray(10, 'x'));
    dialogs().ok();
    click(pal.cmdGobo);
    click(pal.cmdColor);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {
            QStringLiteral("These preset files could not be read and have no button on the page:\n"
                           "Also Broken.USF: The preset file is 10 bytes long, shorter than its trailer")});
}

// Three buttons of the show's page were recorded with the preset "Deep Red" on their
// second step; the preset was changed since. The preset menu's re-creation writes the
// preset of now into each sequence the operator agrees to replace, behind the please-wait
// window; a save the disk refuses half-way leaves every sequence file as it was.
TEST_F(PresetPagesRoadTest, ReCreatingTheAssignedSequencesWritesThePresetsOfNowIntoThem)
{
    patchPars(1, 2);
    RoadRig::selectOnLayout({2});
    constexpr int kRed1 = 2;
    constexpr int kRed2 = 2 + kParChannels;
    const auto writePreset = [this](int level) {
        presetfile::PresetFile preset;
        for (int f : {1, 2}) {
            presetfile::PresetFixtureRecord r;
            r.fixtureName = QStringLiteral("Quillmora RGB Par");
            r.fixtureNumber = f;
            r.value = level;
            r.dmxChannel = 2;
            r.channelName = QStringLiteral("red");
            preset.records.push_back(r);
        }
        preset.trailer.presetName = QStringLiteral("Deep Red");
        preset.trailer.fixtureList = QStringLiteral(" 1, 2,");
        writeFile(
            programPath(QStringLiteral("Palettes/Road/Color/Deep Red.USF")), presetfile::encode(preset));
    };
    writePreset(200);
    const QString page = programPath(QStringLiteral("Sequences/Road/Page 1/"));
    ASSERT_TRUE(QDir().mkpath(page));
    const QStringList names {QStringLiteral("Intro"), QStringLiteral("Verse"), QStringLiteral("Chorus")};
    for (const QString &name : names) {
        SequenceFile file;
        file.useSequenceFadeTime = true;
        file.homePlayback = QStringLiteral("2");
        file.triggerText = QStringLiteral("0");
        file.ownedChannels = QByteArray(512, '\0');
        file.ownedChannels[kRed1 - 1] = file.ownedChannels[kRed2 - 1] = char(255);
        for (int s = 1; s <= 2; ++s) {
            SequenceStep step;
            step.levels = QByteArray(512, '\0');
            step.levels[kRed1 - 1] = step.levels[kRed2 - 1] = char(50 * s);
            step.sceneName = QStringLiteral("Scene %1").arg(s);
            file.steps.push_back(step);
        }
        ASSERT_TRUE(writeSequenceFile(page + name + QStringLiteral(".QSQ"), file));
        auto event = std::make_shared<clsEvent>();
        event->eventType = QStringLiteral("Color");
        event->eventName = QStringLiteral("Deep Red");
        event->eventFixtureNumbers = QStringLiteral("1,2,");
        event->eventStepNumber = 2;
        ASSERT_TRUE(
            presetevents::writeFile(page + name + QStringLiteral(".UQF"), EventCollection {event}, 2));
    }
    const auto sequenceBytes = [&] {
        std::vector<QByteArray> all;
        for (const QString &name : names)
            all.push_back(readFile(page + name + QStringLiteral(".QSQ"))
                + readFile(page + name + QStringLiteral(".UQF")));
        return all;
    };
    const auto redOf = [&](const QString &name, int step) {
        const SequenceResult<SequenceFile> file = readSequenceFile(page + name + QStringLiteral(".QSQ"));
        EXPECT_TRUE(file) << name.toStdString();
        return file ? std::pair {int(uchar(file.value->steps[size_t(step - 1)].levels[kRed1 - 1])),
                   int(uchar(file.value->steps[size_t(step - 1)].levels[kRed2 - 1]))}
                    : std::pair {-1, -1};
    };

    frmPalettes &pal = palette();
    click(pal.cmdColor);
    const int32_t button = buttonOf(QStringLiteral("Deep Red"));
    ASSERT_GT(button, 0);
    QStringList working;
    const QMetaObject::Connection watch = QObject::connect(&frmWorkingDialog::instance(),
        &WorkingWindow::captionShown, [&working](const QString &text) { working << text; });
    const QString replace
        = QStringLiteral("Button Name Already Exists, would you like to replace the current Button Sequence");

    // The menu's entry chosen on the preset's button, the boxes answered in turn.
    const auto recreate = [&](std::initializer_list<DialogAnswer> answers) {
        dialogs().clearRecord();
        for (const DialogAnswer answer : answers)
            dialogs().answer(answer);
        choose(QStringLiteral("updateSequences"));
        pressOnPage(pal.presetButtons->imgProperty[size_t(button)], Qt::RightButton);
    };

    // No backup; Chorus and Verse replaced, Intro kept.
    const std::vector<QByteArray> recorded = sequenceBytes();
    recreate({DialogAnswer::No, DialogAnswer::Yes, DialogAnswer::No, DialogAnswer::Yes});
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {
            QStringLiteral("Would you like to Backup current show before you alter sequences?"), replace,
            replace, replace}));
    ASSERT_EQ(dialogs().shown().size(), 4u);
    // Each question names the button it asks about, in page order.
    EXPECT_EQ(dialogs().shown()[1].title, QStringLiteral("Chorus"));
    EXPECT_EQ(dialogs().shown()[2].title, QStringLiteral("Intro"));
    EXPECT_EQ(dialogs().shown()[3].title, QStringLiteral("Verse"));
    EXPECT_TRUE(working.contains(QStringLiteral("Working....... Please Wait.")));
    EXPECT_FALSE(frmWorkingDialog::isShown()) << "the please-wait window stays up";
    EXPECT_EQ(redOf(QStringLiteral("Chorus"), 2), std::pair(200, 200)) << "the preset on its step";
    EXPECT_EQ(redOf(QStringLiteral("Chorus"), 1), std::pair(50, 50)) << "the other step as recorded";
    const SequenceResult<SequenceFile> chorus = readSequenceFile(page + QStringLiteral("Chorus.QSQ"));
    ASSERT_TRUE(chorus);
    EXPECT_EQ(chorus.value->homePlayback.trimmed(), QStringLiteral("2")) << "the home playback is kept";
    EXPECT_EQ(redOf(QStringLiteral("Verse"), 2), std::pair(200, 200));
    EXPECT_EQ(sequenceBytes()[0], recorded[0]) << "No keeps Intro and its events";
    EXPECT_EQ(redOf(QStringLiteral("Intro"), 2), std::pair(100, 100));
    const std::optional<EventCollection> events
        = presetevents::decode(readFile(page + QStringLiteral("Chorus.UQF")));
    ASSERT_TRUE(events);
    ASSERT_EQ(events->size(), 1u) << "the events stay with the sequence";
    EXPECT_EQ(readFile(page + QStringLiteral("Chorus.UQF")).mid(32, 1), QByteArray(" "))
        << "the companion's fixture list keeps its leading blank";
    EXPECT_EQ(events->front()->eventName, QStringLiteral("Deep Red"));
    EXPECT_FALSE(fixture::instance().Flable[1].isSelected()) << "the operator's selection is given back";
    EXPECT_TRUE(fixture::instance().Flable[2].isSelected());

    // The preset changes again; the disk fills up while the files are staged: nothing lands.
    writePreset(90);
    const std::vector<QByteArray> before = sequenceBytes();
    {
        FileFaults faults;
        faults.fullDisk(2);
        recreate(
            {DialogAnswer::No, DialogAnswer::Yes, DialogAnswer::Yes, DialogAnswer::Yes, DialogAnswer::Ok});
    }
    ASSERT_EQ(dialogs().messages().size(), 5u);
    EXPECT_TRUE(dialogs().messages().back().startsWith(
        QStringLiteral("The sequences were not re-created; their files are as they were: ")))
        << dialogs().messages().back().toStdString();
    EXPECT_EQ(sequenceBytes(), before) << "a file of the edit landed";
    EXPECT_FALSE(QFileInfo::exists(programPath(QStringLiteral("Sequences/Road/pageEdit.journal"))));

    // Without companions there is nothing to re-create from, and a show never named has no
    // buttons: either is said, and no sequence changes.
    const auto sequencesOnly = [&] {
        std::vector<QByteArray> all;
        for (const QString &name : names)
            all.push_back(readFile(page + name + QStringLiteral(".QSQ")));
        return all;
    };
    const std::vector<QByteArray> kept = sequencesOnly();
    const QString show = desk().currentShowName;
    desk().currentShowName.clear();
    recreate({DialogAnswer::No, DialogAnswer::Ok});
    desk().currentShowName = show;
    EXPECT_EQ(dialogs().messages().back(),
        QStringLiteral("The show has no name yet, so it has no buttons: there is no sequence to re-create."));
    for (const QString &name : names)
        ASSERT_TRUE(QFile::remove(page + name + QStringLiteral(".UQF")));
    recreate({DialogAnswer::No, DialogAnswer::Ok});
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {
            QStringLiteral("Would you like to Backup current show before you alter sequences?"),
            QStringLiteral(
                "No button of this show holds preset events: there is no sequence to re-create.")}));
    EXPECT_EQ(sequencesOnly(), kept);
    QObject::disconnect(watch);
}

TEST_F(PresetPagesRoadTest, AGroupMadeOnTheGroupsPageSelectsItsFixtures)
{
    patchPars(1, 3);
    RoadRig::selectOnLayout({1, 3});
    frmPalettes &pal = palette();
    click(pal.cmdGroups);
    EXPECT_EQ(pal.getpaletteCurrentlyActive(), QStringLiteral("Groups"));
    ASSERT_TRUE(pal.presetButtons->Image1[0]->isVisible());
    EXPECT_EQ(pal.presetButtons->Image1[0]->toolTip(), QStringLiteral("Create New  Fixture Group"));

    // The create button makes a group of the selection after asking its name.
    dialogs().text(QStringLiteral("Sides"));
    pressOnPage(pal.presetButtons->Image1[0]);
    ASSERT_EQ(desk().groupNames[1], QStringLiteral("Sides"));
    EXPECT_EQ(desk().groupMembers[1], QStringLiteral("1,3,"));
    ASSERT_TRUE(pal.presetButtons->presetButtonLoaded(1));
    EXPECT_EQ(pal.presetButtons->imgProperty[1]->caption(), QStringLiteral("Sides"));
    ASSERT_TRUE(pal.presetButtons->imgProperty[1]->isVisible());

    // Another selection, then the group's button: its fixtures alone are selected and its
    // frame turns yellow.
    RoadRig::selectOnLayout({2});
    pressOnPage(pal.presetButtons->imgProperty[1]);
    fixture &layout = fixture::instance();
    EXPECT_TRUE(layout.Flable[1].isSelected());
    EXPECT_FALSE(layout.Flable[2].isSelected());
    EXPECT_TRUE(layout.Flable[3].isSelected());
    EXPECT_EQ(pal.presetButtons->shapeHighLight[1]->BorderColor(), PresetFrame::kChosen);
    expectButtonsInside(QStringLiteral("Groups"));
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-Groups")));

    // Its menu renames it.
    dialogs().text(QStringLiteral("Outer"));
    choose(QStringLiteral("clkRenameGroup"));
    pressOnPage(pal.presetButtons->imgProperty[1], Qt::RightButton);
    EXPECT_EQ(opened, QStringLiteral("clkGroups"));
    EXPECT_EQ(desk().groupNames[1], QStringLiteral("Outer"));
    EXPECT_EQ(pal.presetButtons->imgProperty[1]->caption(), QStringLiteral("Outer"));

    // "Create Group From Selected Fixtures" makes a second one; "Delete Group" asks and
    // the first goes, the second taking its place.
    RoadRig::selectOnLayout({2});
    dialogs().text(QStringLiteral("Centre"));
    choose(QStringLiteral("clkCreateGroupFromSelectedFixtures"));
    pressOnPage(pal.presetButtons->imgProperty[1], Qt::RightButton);
    ASSERT_EQ(desk().groupNames[2], QStringLiteral("Centre"));
    EXPECT_EQ(desk().groupMembers[2], QStringLiteral("2,"));
    ASSERT_TRUE(pal.presetButtons->presetButtonLoaded(2));
    EXPECT_EQ(pal.presetButtons->imgProperty[2]->caption(), QStringLiteral("Centre"));
    dialogs().clearRecord();
    dialogs().answer(DialogAnswer::Yes);
    choose(QStringLiteral("clkDeleteGroup"));
    pressOnPage(pal.presetButtons->imgProperty[1], Qt::RightButton);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral(" Are you sure you would like to delete the Group Outer")});
    EXPECT_EQ(desk().groupNames[1], QStringLiteral("Centre"));
    EXPECT_EQ(pal.presetButtons->imgProperty[1]->caption(), QStringLiteral("Centre"));
    EXPECT_FALSE(pal.presetButtons->presetButtonLoaded(2) && pal.presetButtons->imgProperty[2]->isVisible());
}

TEST_F(PresetPagesRoadTest, TheLivePageSwitchesLiveMode)
{
    frmPalettes &pal = palette();
    click(pal.cmdMisc4);
    EXPECT_EQ(pal.getpaletteCurrentlyActive(), QStringLiteral("Live"));
    ASSERT_TRUE(pal.presetButtons->Image1[0]->isVisible());
    EXPECT_FALSE(pal.liveMode);
    EXPECT_EQ(pal.presetButtons->Image1[0]->toolTip(),
        QStringLiteral(
            "Turns on live mode to keep track of live changes, and allows to go back to original look"));
    pressOnPage(pal.presetButtons->Image1[0]);
    EXPECT_TRUE(pal.liveMode);
    EXPECT_EQ(pal.presetButtons->Image1[0]->pictureName(), QStringLiteral("imgLiveOn"));
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-LIVE")));
    pressOnPage(pal.presetButtons->Image1[0]);
    EXPECT_FALSE(pal.liveMode);
    EXPECT_EQ(pal.presetButtons->Image1[0]->pictureName(), QStringLiteral("imgLiveOff"));
    EXPECT_EQ(desk().currentPlayback, 1) << "switching off clears the live playbacks";
}

TEST_F(PresetPagesRoadTest, EveryPageIsLaidOutInsideThePalette)
{
    patchPars(1, 2);
    RoadRig::selectOnLayout({1, 2});
    // Forty presets of the pars on every category page, and on the last one more rows than
    // the page shows.
    clsPalettePreset engine;
    const fixture &layout = fixture::instance();
    const auto selected = [&layout](int32_t n) { return layout.Flable[size_t(n)].isSelected(); };
    constexpr int kMany = 160;
    for (const char *category :
        {"Color", "Gobo", "Shutter", "Beam", "Function", "Rotation", "Speed", "Position", "Misc3"}) {
        engine.currentTypeName = QLatin1String(category);
        const int count = qstrcmp(category, "Misc3") == 0 ? kMany : 40;
        for (int n = 1; n <= count; ++n) {
            const QString name = QStringLiteral("%1 %2").arg(QLatin1String(category)).arg(n);
            QString path = name;
            ASSERT_TRUE(engine.makeCustomPresetFile(path, name, {QStringLiteral("red")}, false, selected));
        }
    }
    // A preset that recorded nothing is a file of no bytes: the page drops it.
    const QString empty = programPath(QStringLiteral("Palettes/Road/Color/Nothing.USF"));
    writeFile(empty, QByteArray());
    ASSERT_TRUE(QFile::exists(empty));
    frmPalettes &pal = palette();
    struct Page {
        ButtonPlus *tab;
        const char *name;
    };
    const Page pages[] = {{pal.cmdColor, "Color"}, {pal.cmdGobo, "Gobo"}, {pal.cmdShutter, "Shutter"},
        {pal.cmdBeam, "Beam"}, {pal.cmdFunction, "Function"}, {pal.cmdRotation, "Rotation"},
        {pal.cmdSpeed, "Speed"}, {pal.cmdPosition, "Position"}, {pal.cmdMisc3, "User3"}};
    for (const Page &p : pages) {
        SCOPED_TRACE(p.name);
        click(p.tab);
        EXPECT_EQ(p.tab->themeColor(), frmPalettes::kActiveTab);
        int shown = 0;
        for (int32_t i = 1; i <= pal.presetButtons->presetButtonUpper(); ++i)
            shown += pal.presetButtons->presetButtonLoaded(i)
                && pal.presetButtons->shapeHighLight[size_t(i)]->isVisibleTo(pal.pagePlane);
        const bool many = p.tab == pal.cmdMisc3;
        // The patch made the presets of the par's own ranges besides these.
        const QString folder
            = programPath(QStringLiteral("Palettes/Road/") + QLatin1String(many ? "Misc3" : p.name));
        const auto files = QDir(folder).entryList({QStringLiteral("*.USF")}, QDir::Files).size();
        EXPECT_GE(files, many ? kMany : 40);
        EXPECT_EQ(shown, files);
        if (p.tab == pal.cmdColor) {
            EXPECT_FALSE(QFile::exists(empty)) << "the empty preset file is still there";
            EXPECT_EQ(buttonOf(QStringLiteral("Nothing")), 0);
        }
        const QString first
            = QStringLiteral("%1 1").arg(QLatin1String(p.tab == pal.cmdMisc3 ? "Misc3" : p.name));
        ASSERT_GT(buttonOf(first), 0);
        EXPECT_EQ(pal.presetButtons->imgProperty[size_t(buttonOf(first))]->caption(), first)
            << "the caption is the preset's name";
        expectButtonsInside(QLatin1String(p.name));
        if (many) {
            EXPECT_GT(pal.pagePlane->height(), pal.pageArea->viewport()->height()) << "the rows scroll";
        }
        expectReachable(&pal, QStringLiteral("frmPalettes, ") + QLatin1String(p.name));
        saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-") + QLatin1String(p.name)));
    }
    // The last row is reached by scrolling the page.
    QScrollBar *bar = pal.pageArea->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-User3-scrolled")));
}

} // namespace
} // namespace quill::test

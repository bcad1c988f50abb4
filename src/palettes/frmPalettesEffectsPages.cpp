// The control palette's M FX and RGB FX pages: the saved movement shapes and the RGB
// colour-chase profiles as page buttons with their preview pictures, the shape offset box
// under a pressed shape button, the saved shape applied to the selected fixtures on the
// current playback, and the two pages' pop-up menus.
#include "palettes/frmPalettes.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/PathHelper.h"
#include "core/RecordCodec.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "core/newDoEvents.h"
#include "effects/PrecalculatedShapes.h"
#include "effects/ShapeFileTrailer.h"
#include "effects/ShapeGeneratorWin.h"
#include "engine/frmPlayBackManager.h"
#include "palettes/JoystickPage.h"
#include "palettes/PaletteButton.h"
#include "palettes/PaletteMotion.h"
#include "platform/ButtonPlus.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "platform/Slider.h"
#include "platform/Twips.h"
#include "platform/VbColour.h"
#include "programming/Main.h"
#include "programming/frmRGBEditor.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

namespace quill {
namespace {

// The two pages differ only in their folder, pattern and texts.
struct EffectPage {
    const char *folder; // under the program folder, and under images for the previews
    const char *pattern;
    const char *createCaption;
    const char *createToolTip;
};
constexpr EffectPage kShapesPage {
    "Shapes", "*.QSH", "Create New Shape", "Create New Shape in current catagory"};
constexpr EffectPage kRgbPage {"RGB", "*.QCP", "Create New  RGB-EFX", "Create NEW RGB-EFX"};

// The picture stands 25 twips up and left of its label, the frame 50; the shape offset box
// 650 below the picture's top and 100 right of its left.
constexpr int kPictureInset = 25;
constexpr int kFrameInset = 50;
constexpr int kOffsetBoxDrop = 650;
constexpr int kOffsetBoxIndent = 100;
constexpr int kOffsetBoxWidth = 450;
constexpr int kOffsetBoxHeight = 285;
constexpr int kOffsetArrowsWidth = 300;
constexpr int32_t kOffsetBoxBack = 0x404040;

int px(int twips)
{
    return twips::toPixelsRounded(twips);
}

QString describe(const std::exception &e)
{
    return describeError(e);
}

// The base name of a button's caption ("\Shapes\Circle.bmp" gives "Circle").
QString captionName(const QString &caption)
{
    return trimBlanks(libParsePath::getPathPart(caption, 4));
}

QString folderOf(const EffectPage &page)
{
    return QDir(programFolder()).filePath(QLatin1String(page.folder));
}

// The file a shape or profile name stands for in its folder, found without regard to case.
QString fileIn(const char *folder, const QString &name, const char *extension)
{
    return paths::resolve(QDir(QDir(programFolder()).filePath(QLatin1String(folder)))
                              .filePath(name + QLatin1String(extension)));
}

// The fixtures selected on the layout as an event lists them: "1,2,5,".
QString selectedFixtureList()
{
    QString list;
    for (const int32_t f : palettemotion::selectedFixtures(desk(), palettemotion::deskMotion()))
        list += QString::number(f) + QLatin1Char(',');
    return list;
}

} // namespace

// BEGIN movement and RGB effect page members

void frmPalettes::createEffectMenus()
{
    clkShapes = new QMenu(QStringLiteral("Shapes Menu"), this);
    clkShapes->setObjectName(QStringLiteral("clkShapes"));
    clkDeleteShapeShortcut = clkShapes->addAction(QStringLiteral("Delete Shape Shortcut"));
    clkDeleteShapeShortcut->setObjectName(QStringLiteral("clkDeleteShapeShortcut"));
    connect(clkDeleteShapeShortcut, &QAction::triggered, this, &frmPalettes::clkDeleteShapeShortcut_Click);

    clkRGBMenu = new QMenu(QStringLiteral("RGB Menu"), this);
    clkRGBMenu->setObjectName(QStringLiteral("clkRGBMenu"));
    clkDeleteRGBProfile = clkRGBMenu->addAction(QStringLiteral("Delete RGB Profile"));
    clkDeleteRGBProfile->setObjectName(QStringLiteral("clkDeleteRGBProfile"));
    clkEditRGBProfile = clkRGBMenu->addAction(QStringLiteral("Edit RGB Profile"));
    clkEditRGBProfile->setObjectName(QStringLiteral("clkEditRGBProfile"));
    clkShowRGBEditor = clkRGBMenu->addAction(QStringLiteral("View RGD Editor"));
    clkShowRGBEditor->setObjectName(QStringLiteral("clkShowRGBEditor"));
    connect(clkDeleteRGBProfile, &QAction::triggered, this, &frmPalettes::clkDeleteRGBProfile_Click);
    connect(clkEditRGBProfile, &QAction::triggered, this, &frmPalettes::clkEditRGBProfile_Click);
    connect(clkShowRGBEditor, &QAction::triggered, this, &frmPalettes::clkShowRGBEditor_Click);
}

void frmPalettes::fillPrecalculatedShapeMenu()
{
    if (!joystickPage_ || !joystickPage_->lstPrecaluculatedShapes)
        return;
    ButtonPlus *menu = joystickPage_->lstPrecaluculatedShapes;
    // Once per page: a page given to the palette again keeps one list.
    menu->clearList();
    for (const shapes::PrecalculatedShape &shape : shapes::precalculatedShapes())
        menu->addListItem(QLatin1String(shape.paletteName), QLatin1String(shape.paletteName));
    connect(menu, &ButtonPlus::ItemPicked, this, &frmPalettes::lstPrecaluculatedShapes_ItemPicked,
        Qt::UniqueConnection);
}

void frmPalettes::lstPrecaluculatedShapes_ItemPicked(int, const QString &text)
{
    notices::notBuiltYet(text, QStringLiteral("Building a picked ready-made shape on the pad page"));
}

QString frmPalettes::shapeFileOfButton(int32_t index) const
{
    if (!presetButtonLoaded(index))
        return {};
    return fileIn(kShapesPage.folder, captionName(imgProperty[size_t(index)]->caption()), ".QSH");
}

namespace {

// Builds the page of one effect folder on the palette's button arrays. Throws what fails.
void buildEffectPage(frmPalettes &palette, const EffectPage &page)
{
    palette.showActiveWheels(QStringLiteral("palettes"));
    // The folder as it is spelt on the disk, whatever the case of its name.
    palette.flbPaleteHolder.Path = paths::resolve(folderOf(page));
    palette.flbPaleteHolder.Pattern = QLatin1String(page.pattern);
    palette.flbPaleteHolder.refresh();
    const QStringList files = palette.flbPaleteHolder.entries;
    const auto n = static_cast<int32_t>(files.size());
    palette.clearPageControls();
    const bool framesFirst = &page == &kRgbPage;
    for (int32_t i = 1; i <= n; ++i) {
        palette.loadPresetButton(i);
        PresetLabel *label = palette.imgProperty[size_t(i)];
        PresetPicture *picture = palette.Image1[size_t(i)];
        PresetFrame *frame = palette.shapeHighLight[size_t(i)];
        const presetpage::Place at = palette.nextButtonPlace(i);
        label->moveTo(at.left, at.top);
        label->setEnabled(true);
        picture->setEnabled(true);
        picture->moveTo(at.left - kPictureInset, at.top - kPictureInset);
        frame->moveTo(at.left - kFrameInset, at.top - kFrameInset);
        frame->setBorder(PresetFrame::kRest, frame->BorderWidth());
        const QString stem = trimBlanks(libParsePath::getPathPart(QStringLiteral("\\") + files[i - 1], 4));
        const QString shown = QStringLiteral("\\%1\\%2").arg(QLatin1String(page.folder), stem);
        label->setToolTip(shown);
        label->Tag = stem;
        // The caption names the preview under images; setting it draws the face.
        label->setCaption(shown + QStringLiteral(".bmp"));
        picture->setToolTip(shown);
        picture->hide();
        newDoEvents::doEventsIfPending();
    }
    for (int32_t i = 1; i <= n; ++i) {
        if (!palette.presetButtonLoaded(i))
            continue; // a handler run by the pump cleared the page
        if (framesFirst)
            palette.shapeHighLight[size_t(i)]->show();
        // The preview in place of the label when its picture exists; else the label with
        // its caption, white on black.
        palette.imgProperty_Change(i);
        palette.showPresetButton(i);
    }
    palette.setupCreateButton(QLatin1String(page.createCaption), frmPalettes::imgCreateNew());
    palette.Image1[0]->setToolTip(QLatin1String(page.createToolTip));
    palette.drawPresetLabels();
}

} // namespace

void frmPalettes::showMovementFxPage()
{
    try {
        buildEffectPage(*this, kShapesPage);
    } catch (const std::exception &e) {
        // The message names the file the desk last remembered, which need not be the one
        // that failed: nothing is deleted on that guess.
        showMessage(QStringLiteral("Error Reading In Movement FX: Delteing Suspect File ")
            + desk().currentFilePath + QStringLiteral("  ") + describe(e) + QStringLiteral(" 0"));
    }
    fitPagePlane();
}

void frmPalettes::showRgbFxPage()
{
    try {
        buildEffectPage(*this, kRgbPage);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error showing RGB FX: ") + describe(e));
    }
    fitPagePlane();
}

void frmPalettes::loadShapeOffsets(int32_t index)
{
    QLineEdit *box = nullptr;
    OffsetUpDown *arrows = nullptr;
    try {
        if (!presetButtonLoaded(index))
            return;
        // One box at a time: the one of the button pressed before goes.
        loadOffsetEditor();
        box = txtOffsetValue[1];
        arrows = udOffset[1];
        box->setObjectName(QStringLiteral("txtOffsetValue_1"));
        arrows->setObjectName(QStringLiteral("udOffset_1"));
        box->setText(QStringLiteral("1"));
        box->setMaxLength(3);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(paletteFont(8.25, true));
        setColours(box, kOffsetBoxBack, 0xFFFFFF);
        box->setProperty("Tag", QString::number(index));
        arrows->Tag = QString::number(index);
        const PresetPicture *picture = Image1[size_t(index)];
        const int top = picture->Top() + kOffsetBoxDrop;
        const int left = picture->Left() + kOffsetBoxIndent;
        box->setGeometry(px(left), px(top - kPagePlaneTopTwips), px(kOffsetBoxWidth), px(kOffsetBoxHeight));
        box->raise();
        // The arrows stand beside their box, as a bound up-down puts itself.
        arrows->setGeometry(px(left + kOffsetBoxWidth), px(top - kPagePlaneTopTwips), px(kOffsetArrowsWidth),
            px(kOffsetBoxHeight));
        arrows->raise();

        const QString path = shapeFileOfButton(index);
        desk().currentFilePath = path;
        if (QFileInfo::exists(path)) {
            QString error;
            const std::optional<shapefile::ShapeTrailer> trailer = shapefile::readTrailerOf(path, &error);
            if (!trailer)
                throw DeskError(error);
            desk().shapeStepOffset = trailer->shapeStepOffset;
            box->setText(QString::number(trailer->shapeStepOffset));
        }
        {
            // The arrows start from the box's offset; setting them is no click.
            const QSignalBlocker quiet(arrows);
            arrows->setValue(static_cast<int>(basic::val(box->text())));
        }
        arrows->show();
        box->show();
        fitPagePlane();
    } catch (const std::exception &e) {
        if (box)
            box->hide();
        if (arrows)
            arrows->hide();
        showMessage(QStringLiteral("Error in LoadShape: ") + describe(e));
    }
}

void frmPalettes::applyShapeOffset(int32_t button)
{
    try {
        if (txtOffsetValue.size() < 2 || !txtOffsetValue[1] || !presetButtonLoaded(button))
            return;
        DeskState &d = desk();
        const std::optional<uint8_t> offset = shapefile::offsetFromText(txtOffsetValue[1]->text());
        if (!offset) {
            showMessage(
                QStringLiteral("Error in Shape Offset: the step offset is a whole number from 0 to 255, not ")
                + txtOffsetValue[1]->text());
            return;
        }
        d.shapeStepOffset = *offset;
        // Only the offset byte and the last Integer change; a file that is no shape is
        // left as it is.
        QString error;
        if (!shapefile::rewriteTrailer(
                shapeFileOfButton(button), {d.shapeStepOffset, d.shapeShiftLast}, &error)) {
            showMessage(QStringLiteral("Error in Shape Offset: ") + error);
            return;
        }
        int32_t current = d.currentPlayback;
        frmPlayBackManager::instance().setPlaybackAlias(
            imgProperty[size_t(button)]->caption(), current, QStringLiteral("shape"));
        activateShapePreset(button, false);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Shape Offset: ") + describe(e));
    }
}

void frmPalettes::activateShapePreset(int32_t index, bool append)
{
    try {
        if (!presetButtonLoaded(index))
            return;
        DeskState &d = desk();
        auto &manager = frmPlayBackManager::instance();
        ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
        const QString name = captionName(imgProperty[size_t(index)]->caption());
        const QString offset = QString::number(d.shapeStepOffset);
        if (joystickPage_) {
            // The box shows the offset the shape travels across the fixtures with.
            joystickPage_->txtStepShift->setText(offset);
            joystickPage_->sizeX->setValue(255);
            joystickPage_->sizeY->setValue(255);
        }
        generator.ShiftTxt->setText(offset);

        if (!Main::instance().ShapeGenerator(append, fileIn(kShapesPage.folder, name, ".QSH"), 0, 0, 0, 0))
            return; // it said why; nothing was written, so nothing is started
        manager.fadeFromCurrent(static_cast<int16_t>(d.currentPlayback), 1);

        auto event = std::make_shared<clsEvent>();
        event->eventName = QStringLiteral("@") + name;
        event->eventStepNumber = 1;
        event->eventType = QStringLiteral("m-fx");
        event->eventFixtureNumbers = selectedFixtureList();
        manager.sendEventToPlayback(d.currentPlayback, event);

        if (joystickPage_)
            joystickPage_->lstPrecaluculatedShapes->setText(event->eventName);
        generator.stepEnd = manager.getMaxSteps(d.currentPlayback);
        generator.ShiftShape_Click();
        Main::instance().play(d.currentPlayback, true);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Activate Shape: ") + describe(e));
    }
}

void frmPalettes::activateRgbProfile(int32_t index)
{
    try {
        if (index <= 0 || !presetButtonLoaded(index))
            return;
        // The profile file the RGB editor runs: RGB\<Tag>.QCP under the program folder.
        frmRGBEditor::instance().executeRGBProfile(
            fileIn(kRgbPage.folder, imgProperty[size_t(index)]->Tag, ".QCP"));
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Activate RGB:") + describe(e));
    }
}

namespace {

// Asks before a file of a page button goes to the trash; true when it went.
bool trashAfterAsking(const QString &file, const QString &what)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    const QString question
        = QStringLiteral("Move the %1 to the trash?\n\n%2").arg(what, QDir::toNativeSeparators(file));
    if (dialogs().messageBox(question, MsgButtons::OkCancel) != DialogAnswer::Ok)
        return false;
    if (miscGlobalFunctions::recycleFile(file, nullptr, false))
        return true;
    showMessage(
        QStringLiteral("The file could not be moved to the trash: ") + QDir::toNativeSeparators(file));
    return false;
}

} // namespace

void frmPalettes::clkDeleteShapeShortcut_Click()
{
    // The shape file of the pressed button: the shape's own .QSH, not a preset file.
    trashAfterAsking(shapeFileOfButton(menuButtonIndex), QStringLiteral("shape file"));
    showMovementFxPage();
}

void frmPalettes::clkDeleteRGBProfile_Click()
{
    if (presetButtonLoaded(menuButtonIndex) && menuButtonIndex >= 1)
        trashAfterAsking(fileIn(kRgbPage.folder, imgProperty[size_t(menuButtonIndex)]->Tag, ".QCP"),
            QStringLiteral("RGB profile"));
    showRgbFxPage();
}

void frmPalettes::clkEditRGBProfile_Click()
{
    frmRGBEditor &editor = frmRGBEditor::instance();
    // The pressed button's profile, when its file is there; the editor opens either way.
    if (presetButtonLoaded(menuButtonIndex) && menuButtonIndex >= 1) {
        const QString file = fileIn(kRgbPage.folder, imgProperty[size_t(menuButtonIndex)]->Tag, ".QCP");
        if (QFileInfo(file).isFile())
            editor.openRGBShortcut(file);
    }
    editor.showOnTop();
}

void frmPalettes::clkShowRGBEditor_Click()
{
    frmRGBEditor::instance().showOnTop();
}

// END movement and RGB effect page members

} // namespace quill

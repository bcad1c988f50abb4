// The control palette's M FX and RGB FX pages: the saved movement shapes and the RGB
// colour-chase profiles as page buttons with their preview pictures, the shape offset box
// under a pressed shape button, the saved shape applied to the selected fixtures on the
// current playback, and the two pages' pop-up menus.
#include "palettes/PaletteEffectPages.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/PathHelper.h"
#include "core/RecordCodec.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "core/newDoEvents.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "effects/shapes/model/PrecalculatedShapes.h"
#include "effects/shapes/model/ShapeFileTrailer.h"
#include "effects/shapes/model/ShapeSteps.h"
#include "engine/frmPlayBackManager.h"
#include "palettes/JoystickPage.h"
#include "palettes/PaletteAdjustSlider.h"
#include "palettes/PaletteButton.h"
#include "palettes/PaletteCategoryPage.h"
#include "palettes/PaletteEffectFiles.h"
#include "palettes/PaletteMotion.h"
#include "palettes/PalettePresetButtons.h"
#include "palettes/PaletteWing.h"
#include "palettes/frmPalettes.h"
#include "palettes/model/PalettePanel.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/Clock.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <optional>

namespace quill {
namespace {

using effectfiles::captionName;
using effectfiles::EffectPage;
using effectfiles::fileIn;
using effectfiles::folderOf;
using effectfiles::kRgbPage;
using effectfiles::kShapesPage;
using effectfiles::selectedFixtureList;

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
// The shape-speed fader: 400 twips under the buttons' numbers, its value label before it.
constexpr int kSpeedGapTwips = 400;
constexpr int kSpeedLeftTwips = 120;
constexpr int kSpeedLabelTwips = 1650;
constexpr int kSpeedFaderTwips = 3000;
constexpr int kSpeedHeightTwips = 285;
constexpr int32_t kShapeSpeedStart = 50;

int px(int twips)
{
    return twips::toPixelsRounded(twips);
}

} // namespace

PaletteEffectPages::PaletteEffectPages(frmPalettes &palette)
    : QObject(&palette)
    , w_(palette)
{
    clkShapes = new QMenu(QStringLiteral("Shapes Menu"), &w_);
    clkShapes->setObjectName(QStringLiteral("clkShapes"));
    clkDeleteShapeShortcut = clkShapes->addAction(QStringLiteral("Delete Shape Shortcut"));
    clkDeleteShapeShortcut->setObjectName(QStringLiteral("clkDeleteShapeShortcut"));
    connect(
        clkDeleteShapeShortcut, &QAction::triggered, this, &PaletteEffectPages::clkDeleteShapeShortcut_Click);

    clkRGBMenu = new QMenu(QStringLiteral("RGB Menu"), &w_);
    clkRGBMenu->setObjectName(QStringLiteral("clkRGBMenu"));
    clkDeleteRGBProfile = clkRGBMenu->addAction(QStringLiteral("Delete RGB Profile"));
    clkDeleteRGBProfile->setObjectName(QStringLiteral("clkDeleteRGBProfile"));
    clkEditRGBProfile = clkRGBMenu->addAction(QStringLiteral("Edit RGB Profile"));
    clkEditRGBProfile->setObjectName(QStringLiteral("clkEditRGBProfile"));
    clkShowRGBEditor = clkRGBMenu->addAction(QStringLiteral("View RGD Editor"));
    clkShowRGBEditor->setObjectName(QStringLiteral("clkShowRGBEditor"));
    connect(clkDeleteRGBProfile, &QAction::triggered, this, &PaletteEffectPages::clkDeleteRGBProfile_Click);
    connect(clkEditRGBProfile, &QAction::triggered, this, &PaletteEffectPages::clkEditRGBProfile_Click);
    connect(clkShowRGBEditor, &QAction::triggered, this, &PaletteEffectPages::clkShowRGBEditor_Click);

    sldrSpeed = new Slider(Qt::Horizontal, w_.pagePlane);
    sldrSpeed->setObjectName(QStringLiteral("sldrSpeed"));
    sldrSpeed->setMinMax(0, 100);
    sldrSpeed->setValueTo(kShapeSpeedStart);
    sldrSpeed->setToolTip(QStringLiteral("Shape Speed"));
    sldrSpeed->hide();
    lblSpeed = new QLabel(w_.pagePlane);
    lblSpeed->setObjectName(QStringLiteral("lblSpeed"));
    lblSpeed->setStyleSheet(QStringLiteral("color: white; font: bold 9pt Arial;"));
    lblSpeed->hide();
    const auto showSpeed
        = [this] { lblSpeed->setText(QStringLiteral("Shape Speed: %1").arg(sldrSpeed->Value())); };
    connect(sldrSpeed, &QAbstractSlider::valueChanged, this, showSpeed);
    showSpeed();
}

QString PaletteEffectPages::shapeFileOfButton(int32_t index) const
{
    if (!w_.presetButtons->presetButtonLoaded(index))
        return {};
    return fileIn(
        kShapesPage.folder, captionName(w_.presetButtons->imgProperty[size_t(index)]->caption()), ".QSH");
}

namespace {

// Builds the page of one effect folder on the palette's button arrays. Throws what fails.
void buildEffectPage(frmPalettes &palette, const EffectPage &page)
{
    palette.wing->showActiveWheels(QStringLiteral("palettes"));
    // The folder as it is spelt on the disk, whatever the case of its name.
    palette.categoryPage->flbPaleteHolder.Path = paths::resolve(folderOf(page));
    palette.categoryPage->flbPaleteHolder.Pattern = QLatin1String(page.pattern);
    palette.categoryPage->flbPaleteHolder.refresh();
    const QStringList files = palette.categoryPage->flbPaleteHolder.entries;
    const auto n = static_cast<int32_t>(files.size());
    palette.clearPageControls();
    const bool framesFirst = &page == &kRgbPage;
    for (int32_t i = 1; i <= n; ++i) {
        palette.presetButtons->loadPresetButton(i);
        PresetLabel *label = palette.presetButtons->imgProperty[size_t(i)];
        PresetPicture *picture = palette.presetButtons->Image1[size_t(i)];
        PresetFrame *frame = palette.presetButtons->shapeHighLight[size_t(i)];
        const presetpage::Place at = palette.presetButtons->nextButtonPlace(i);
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
        if (!palette.presetButtons->presetButtonLoaded(i))
            continue; // a handler run by the pump cleared the page
        if (framesFirst)
            palette.presetButtons->shapeHighLight[size_t(i)]->show();
        // The preview in place of the label when its picture exists; else the label with
        // its caption, white on black.
        palette.presetButtons->imgProperty_Change(i);
        palette.presetButtons->showPresetButton(i);
    }
    palette.presetButtons->setupCreateButton(
        QLatin1String(page.createCaption), PalettePresetButtons::imgCreateNew());
    palette.presetButtons->Image1[0]->setToolTip(QLatin1String(page.createToolTip));
    palette.presetButtons->drawPresetLabels();
}

} // namespace

void PaletteEffectPages::showMovementFxPage()
{
    try {
        buildEffectPage(w_, kShapesPage);
    } catch (const std::exception &e) {
        // The message names the file the desk last remembered, which need not be the one
        // that failed: nothing is deleted on that guess.
        showMessage(QStringLiteral("Error Reading In Movement FX: Delteing Suspect File ")
            + desk().currentFilePath + QStringLiteral("  ") + describeError(e) + QStringLiteral(" 0"));
    }
    // The speed fader under the last row of buttons, with the numbers printed under them.
    int bottomTwips = 0;
    for (const PresetFrame *frame : w_.presetButtons->shapeHighLight)
        if (frame && frame->isVisibleTo(w_.pagePlane))
            bottomTwips = std::max(bottomTwips, frame->Top() + frame->Height());
    for (const PresetLabel *label : w_.presetButtons->imgProperty)
        if (label && label->isVisibleTo(w_.pagePlane))
            bottomTwips = std::max(bottomTwips, label->Top() + label->Height());
    const int top = px(bottomTwips + kSpeedGapTwips);
    lblSpeed->setGeometry(px(kSpeedLeftTwips), top, px(kSpeedLabelTwips), px(kSpeedHeightTwips));
    sldrSpeed->setGeometry(
        lblSpeed->geometry().right() + 1, top, px(kSpeedFaderTwips), px(kSpeedHeightTwips));
    lblSpeed->show();
    sldrSpeed->show();
    w_.fitPagePlane();
}

void PaletteEffectPages::setShapeSpeed(int32_t speed)
{
    sldrSpeed->setValue(speed);
}

void PaletteEffectPages::showRgbFxPage()
{
    try {
        buildEffectPage(w_, kRgbPage);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error showing RGB FX: ") + describeError(e));
    }
    w_.fitPagePlane();
}

void PaletteEffectPages::loadShapeOffsets(int32_t index)
{
    QLineEdit *box = nullptr;
    OffsetUpDown *arrows = nullptr;
    try {
        if (!w_.presetButtons->presetButtonLoaded(index))
            return;
        // One box at a time: the one of the button pressed before goes.
        w_.adjustSlider->loadOffsetEditor();
        box = w_.adjustSlider->txtOffsetValue[1];
        arrows = w_.adjustSlider->udOffset[1];
        box->setObjectName(QStringLiteral("txtOffsetValue_1"));
        arrows->setObjectName(QStringLiteral("udOffset_1"));
        box->setText(QStringLiteral("1"));
        box->setMaxLength(3);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(paletteFont(8.25, true));
        setColours(box, kOffsetBoxBack, 0xFFFFFF);
        box->setProperty("Tag", QString::number(index));
        arrows->Tag = QString::number(index);
        const PresetPicture *picture = w_.presetButtons->Image1[size_t(index)];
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
        w_.fitPagePlane();
    } catch (const std::exception &e) {
        if (box)
            box->hide();
        if (arrows)
            arrows->hide();
        showMessage(QStringLiteral("Error in LoadShape: ") + describeError(e));
    }
}

void PaletteEffectPages::applyShapeOffset(int32_t button)
{
    try {
        if (w_.adjustSlider->txtOffsetValue.size() < 2 || !w_.adjustSlider->txtOffsetValue[1]
            || !w_.presetButtons->presetButtonLoaded(button))
            return;
        DeskState &d = desk();
        const std::optional<uint8_t> offset
            = shapefile::offsetFromText(w_.adjustSlider->txtOffsetValue[1]->text());
        if (!offset) {
            showMessage(
                QStringLiteral("Error in Shape Offset: the step offset is a whole number from 0 to 255, not ")
                + w_.adjustSlider->txtOffsetValue[1]->text());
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
            w_.presetButtons->imgProperty[size_t(button)]->caption(), current, QStringLiteral("shape"));
        activateShapePreset(button, false);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Shape Offset: ") + describeError(e));
    }
}

void PaletteEffectPages::activateShapePreset(int32_t index, bool append)
{
    try {
        if (!w_.presetButtons->presetButtonLoaded(index))
            return;
        DeskState &d = desk();
        auto &manager = frmPlayBackManager::instance();
        ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
        const QString name = captionName(w_.presetButtons->imgProperty[size_t(index)]->caption());
        const QString offset = QString::number(d.shapeStepOffset);
        if (w_.joystickPage_) {
            // The box shows the offset the shape travels across the fixtures with. Its own
            // change handling would first rebuild the shape in use (and record it on the
            // playback) just before this one replaces it or is appended to it.
            w_.joystickPage_->showStepShiftQuietly(offset);
            w_.joystickPage_->sizeX->setValue(255);
            w_.joystickPage_->sizeY->setValue(255);
        }
        generator.ShiftTxt->setText(offset);

        if (!palettePanel().ShapeGenerator(append, fileIn(kShapesPage.folder, name, ".QSH"), 0, 0, 0, 0))
            return; // it said why; nothing was written, so nothing is started
        manager.fadeFromCurrent(static_cast<int16_t>(d.currentPlayback), 1);

        auto event = std::make_shared<clsEvent>();
        event->eventName = QStringLiteral("@") + name;
        event->eventStepNumber = 1;
        event->eventType = QStringLiteral("m-fx");
        event->shapeSpeed = sldrSpeed->Value();
        event->eventFixtureNumbers = selectedFixtureList();
        manager.sendEventToPlayback(d.currentPlayback, event);

        if (w_.joystickPage_)
            w_.joystickPage_->lstPrecaluculatedShapes->setText(event->eventName);
        generator.stepEnd = manager.getMaxSteps(d.currentPlayback);
        generator.ShiftShape_Click();
        palettePanel().play(d.currentPlayback, true);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Activate Shape: ") + describeError(e));
    }
}

void PaletteEffectPages::activateRgbProfile(int32_t index)
{
    try {
        if (index <= 0 || !w_.presetButtons->presetButtonLoaded(index))
            return;
        // The profile file the RGB editor runs: RGB\<Tag>.QCP under the program folder.
        palettePanel().executeRGBProfile(
            fileIn(kRgbPage.folder, w_.presetButtons->imgProperty[size_t(index)]->Tag, ".QCP"));
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Activate RGB:") + describeError(e));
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

void PaletteEffectPages::clkDeleteShapeShortcut_Click()
{
    // The shape file of the pressed button: the shape's own .QSH, not a preset file.
    trashAfterAsking(shapeFileOfButton(w_.presetButtons->menuButtonIndex), QStringLiteral("shape file"));
    showMovementFxPage();
}

void PaletteEffectPages::clkDeleteRGBProfile_Click()
{
    if (w_.presetButtons->presetButtonLoaded(w_.presetButtons->menuButtonIndex)
        && w_.presetButtons->menuButtonIndex >= 1)
        trashAfterAsking(
            fileIn(kRgbPage.folder,
                w_.presetButtons->imgProperty[size_t(w_.presetButtons->menuButtonIndex)]->Tag, ".QCP"),
            QStringLiteral("RGB profile"));
    showRgbFxPage();
}

void PaletteEffectPages::clkEditRGBProfile_Click()
{
    // The pressed button's profile, when its file is there; the editor opens either way.
    QString file;
    if (w_.presetButtons->presetButtonLoaded(w_.presetButtons->menuButtonIndex)
        && w_.presetButtons->menuButtonIndex >= 1)
        file = fileIn(kRgbPage.folder,
            w_.presetButtons->imgProperty[size_t(w_.presetButtons->menuButtonIndex)]->Tag, ".QCP");
    palettePanel().showRGBEditor(file);
}

void PaletteEffectPages::clkShowRGBEditor_Click()
{
    palettePanel().showRGBEditor({});
}

} // namespace quill

// The control palette's M FX and RGB FX pages: the saved movement shapes and the RGB
// colour-chase profiles as page buttons with their preview pictures, the shape offset box
// under a pressed shape button, the saved shape applied to the selected fixtures on the
// current playback, and the two pages' pop-up menus.
#include "palettes/PaletteCategoryPage.h"
#include "palettes/PalettePresetPage.h"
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
#include "effects/shapes/PrecalculatedShapes.h"
#include "effects/shapes/ShapeFileTrailer.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "effects/shapes/ShapeSteps.h"
#include "engine/frmPlayBackManager.h"
#include "palettes/JoystickPage.h"
#include "palettes/PaletteButton.h"
#include "palettes/PaletteMotion.h"
#include "palettes/PalettePanel.h"
#include "palettes/PaletteWing.h"
#include "platform/ButtonPlus.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "platform/Slider.h"
#include "platform/Twips.h"
#include "platform/VbColour.h"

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

    sldrSpeed = new Slider(Qt::Horizontal, pagePlane);
    sldrSpeed->setObjectName(QStringLiteral("sldrSpeed"));
    sldrSpeed->setMinMax(0, 100);
    sldrSpeed->setValueTo(kShapeSpeedStart);
    sldrSpeed->setToolTip(QStringLiteral("Shape Speed"));
    sldrSpeed->hide();
    lblSpeed = new QLabel(pagePlane);
    lblSpeed->setObjectName(QStringLiteral("lblSpeed"));
    lblSpeed->setStyleSheet(QStringLiteral("color: white; font: bold 9pt Arial;"));
    lblSpeed->hide();
    const auto showSpeed
        = [this] { lblSpeed->setText(QStringLiteral("Shape Speed: %1").arg(sldrSpeed->Value())); };
    connect(sldrSpeed, &QAbstractSlider::valueChanged, this, showSpeed);
    showSpeed();

    // The watchdog of the shape drags runs for as long as the palette exists.
    tmrRelease.setObjectName(QStringLiteral("tmrRelease"));
    tmrRelease.setInterval(kReleaseTimerMs);
    connect(&tmrRelease, &QTimer::timeout, this, &frmPalettes::tmrRelease_Timer, Qt::UniqueConnection);
    tmrRelease.start();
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
    connectShapeControls();
}

// END movement and RGB effect page members

// BEGIN precalculated shape members

namespace {

bool anyFixtureSelected()
{
    return !palettemotion::selectedFixtures(desk(), palettemotion::deskMotion()).empty();
}

// A number the operator typed; none for a text that is no number.
std::optional<double> numberIn(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

void frmPalettes::connectShapeControls()
{
    JoystickPage *page = joystickPage_;
    if (!page || page->property("shapeControlsConnected").toBool())
        return;
    page->setProperty("shapeControlsConnected", true);
    for (Slider *slider : {page->sizeX, page->sizeY}) {
        connect(slider, &Slider::DragStart, this, &frmPalettes::sizeSlider_DragStart);
        connect(slider, &QSlider::sliderMoved, this, [this, slider] { sizeSlider_Dragging(slider); });
        connect(slider, &Slider::Scroll, this, [this, slider] { sizeSlider_Scroll(slider); });
        connect(slider, &Slider::DragEnd, this, &frmPalettes::sizeSlider_DragEnd);
        connect(slider, &Slider::PointerOver, this, [this, slider] { sizeSlider_Dragging(slider); });
    }
    connect(page->lstApplyOffset, &QPushButton::clicked, this, &frmPalettes::lstApplyOffset_Click);
    connect(page->lstApplyRotation, &QPushButton::clicked, this, &frmPalettes::lstApplyRotation_Click);
    for (size_t n = 0; n < page->imgShape.size(); ++n)
        connect(page->imgShape[n], &QPushButton::clicked, this,
            [this, n] { imgShape_Click(static_cast<int32_t>(n)); });
    connect(page->txtTotalSteps, &QLineEdit::textChanged, this, &frmPalettes::txtTotalSteps_Change);
    connect(page->txtStepShift, &QLineEdit::textChanged, this, &frmPalettes::txtStepShift_Change);
    connect(page->txtFixtureOffset, &QLineEdit::textChanged, this, &frmPalettes::txtFixtureOffset_Change);
    page->shapeCentre.pressed = [this](bool moving) {
        shapeEditStep
            = frmPlayBackManager::instance().returnCurrentStep(static_cast<int16_t>(desk().currentPlayback));
        if (moving) {
            ShapeGeneratorWin::instance().movingCenter = true;
            lastCentreMoveMs = clock().elapsedMs();
        }
    };
    page->shapeCentre.moved = [this](int32_t x, int32_t y) { moveShapeCentre(x, y); };
    page->shapeCentre.released = [] { ShapeGeneratorWin::instance().movingCenter = false; };
    page->shapeCentre.reset = [this] { resetShapeCentre(); };
}

void frmPalettes::moveShapeCentre(int32_t x, int32_t y)
{
    const DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    lastCentreMoveMs = clock().elapsedMs();
    // The generator builds around the centre given while it is being moved.
    generator.movingCenter = true;
    shapeCentreX = x;
    shapeCentreY = y;
    generator.setCenter(x, y);
    buildPrecalculatedShape();
    lstApplyOffset_Click();
    const auto n = static_cast<int16_t>(d.currentPlayback);
    manager.fadeFromCurrentOverride(n, shapeEditStep >= 1 ? shapeEditStep : manager.returnCurrentStep(n), 0);
}

void frmPalettes::resetShapeCentre()
{
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    generator.setCenter(127, 127);
    if (!frmPlayBackManager::instance().getChaserFlag(desk().currentPlayback))
        return;
    // Built as a centre move, so that the generator takes the middle and not the centre
    // the running movement has now.
    const bool moving = generator.movingCenter;
    generator.movingCenter = true;
    buildPrecalculatedShape();
    generator.movingCenter = moving;
}

void frmPalettes::lstPrecaluculatedShapes_ItemPicked(int, const QString &text)
{
    if (!joystickPage_)
        return;
    try {
        // A shape for nobody would only cut the current playback to the shape's steps and
        // run it empty.
        if (!anyFixtureSelected()) {
            showMessage(shapesteps::kNoFixturesSelected);
            return;
        }
        DeskState &d = desk();
        auto &manager = frmPlayBackManager::instance();
        joystickPage_->lstPrecaluculatedShapes->setText(text);
        // In live mode the shape goes to the live playback, which becomes the current one.
        int32_t current = d.currentPlayback;
        manager.setPlaybackAlias(text, current, QStringLiteral("Joystick Shape"));
        d.currentPlayback = current;
        buildPrecalculatedShape();
        lstApplyOffset_Click();
        const auto n = static_cast<int16_t>(d.currentPlayback);
        manager.playLoadedSequence(n, true, true, false);
        // The shape runs by itself: the trigger the automatic start chose gives way to
        // "Auto Trigger", for this run only.
        manager.setChaseMode(n, 1, false);
        joystickPage_->showMovementCenter(getLastSelectedFixture());
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Creating Movement Shape: ") + describe(e));
    }
}

void frmPalettes::buildPrecalculatedShape()
{
    if (!joystickPage_)
        return;
    // Whatever goes wrong ends the build quietly: it runs on every move of a slider.
    try {
        DeskState &d = desk();
        ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
        const QString caption = joystickPage_->lstPrecaluculatedShapes->text();
        if (caption.startsWith(QLatin1Char('@'))) {
            // A saved shape, laid again at the sliders' sizes; a missing file is no failure.
            const QString name = captionName(QStringLiteral("\\") + caption.mid(1));
            const QString path = fileIn(kShapesPage.folder, name, ".QSH");
            if (QFileInfo::exists(path)
                && palettePanel().ShapeGenerator(false, path, joystickPage_->sizeX->sliderPosition(),
                    joystickPage_->sizeY->sliderPosition(), shapeCentreX, shapeCentreY)) {
                shapeCentreX = 0;
                shapeCentreY = 0;
                return;
            }
        } else if (anyFixtureSelected()) {
            // A name that is no ready-made shape ("Select Shapes") builds nothing.
            generator.makePrecalculatedShape(caption);
        }
        removePositionEvents();
        // A step shift that is no number stops the build before the event.
        const std::optional<double> shift = numberIn(joystickPage_->txtStepShift->text());
        if (!shift)
            return;
        auto event = std::make_shared<clsEvent>();
        event->eventStepNumber = 1;
        event->eventName = caption;
        event->eventType = QStringLiteral("shapes");
        event->fixtureOffset = basic::clng(std::clamp(*shift, -1e9, 1e9));
        event->theXSize = joystickPage_->sizeX->sliderPosition();
        event->theYSize = joystickPage_->sizeY->sliderPosition();
        event->xCenter = shapeCentreX;
        event->yCenter = shapeCentreY;
        event->eventFixtureNumbers = selectedFixtureList();
        frmPlayBackManager::instance().sendEventToPlayback(d.currentPlayback, event);
    } catch (const std::exception &) {
    }
}

void frmPalettes::removePositionEvents()
{
    try {
        const std::shared_ptr<EventCollection> events = palettePanel().eventCollection();
        if (!events)
            return;
        std::erase_if(*events, [](const std::shared_ptr<clsEvent> &e) {
            return e && e->eventType == QLatin1String("Position");
        });
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error Removing Preset:") + describe(e));
    }
}

void frmPalettes::lstApplyOffset_Click()
{
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    generator.activateForm();
    generator.ShiftShape_Click();
}

void frmPalettes::lstApplyRotation_Click()
{
    ShapeGeneratorWin::instance().Command1_Click();
}

void frmPalettes::imgShape_Click(int32_t index)
{
    if (joystickPage_)
        joystickPage_->lstPrecaluculatedShapes->pickItem(index + 1);
}

void frmPalettes::sizeSlider_DragStart()
{
    const DeskState &d = desk();
    shapeEditStep = frmPlayBackManager::instance().returnCurrentStep(static_cast<int16_t>(d.currentPlayback));
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    generator.setCenterForAllSelected();
    generator.sizingShape = true;
}

void frmPalettes::sizeSlider_Dragging(Slider *slider)
{
    // The mouse wheel goes to the slider the pointer is over or drags: its corner in
    // twips of the window, where the wheel's routing looks.
    const QPoint at = slider->mapTo(this, QPoint(0, 0));
    localX = twips::fromPixels(at.x()) + 1;
    localY = twips::fromPixels(at.y()) + 1;
}

void frmPalettes::sizeSlider_Scroll(Slider *slider)
{
    if (!joystickPage_)
        return;
    const DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    if (!manager.getChaserFlag(d.currentPlayback))
        return;
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    // A drag reports the handle's place before the value follows it.
    const int32_t position = slider->sliderPosition();
    if (slider == joystickPage_->sizeX)
        generator.shapeSizeX = position;
    else
        generator.shapeSizeY = position;
    buildPrecalculatedShape();
    lstApplyOffset_Click();
    const auto n = static_cast<int16_t>(d.currentPlayback);
    // A move that came without a press (no step remembered) fades into the step shown.
    manager.fadeFromCurrentOverride(n, shapeEditStep >= 1 ? shapeEditStep : manager.returnCurrentStep(n), 0);
    lastSizeChangeMs = clock().elapsedMs();
}

void frmPalettes::sizeSlider_DragEnd()
{
    ShapeGeneratorWin::instance().sizingShape = false;
}

void frmPalettes::txtTotalSteps_Change()
{
    if (!joystickPage_)
        return;
    const QString text = joystickPage_->txtTotalSteps->text().trimmed();
    // An empty box is the operator retyping.
    if (text.isEmpty())
        return;
    bool ok = false;
    const int steps = text.toInt(&ok);
    if (!ok || steps < 1 || steps > shapes::kMostMovingSteps) {
        showMessage(QStringLiteral(
            "Total Steps is a whole number from 1 to %1, not \"%2\": the shape is left as it is.")
                        .arg(shapes::kMostMovingSteps)
                        .arg(text));
        return;
    }
    const DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    const auto n = static_cast<int16_t>(d.currentPlayback);
    generator.setCenterForAllSelected();
    manager.stopLoadedSequence(n);
    manager.setMaxStepsValue(n, steps);
    manager.setCurrentStep(n, 1);
    generator.shapeSteps = steps;
    buildPrecalculatedShape();
    lstApplyOffset_Click();
}

void frmPalettes::txtStepShift_Change()
{
    if (!joystickPage_)
        return;
    const DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    const auto n = static_cast<int16_t>(d.currentPlayback);
    shapeEditStep = manager.returnCurrentStep(n);
    generator.ShiftTxt->setText(joystickPage_->txtStepShift->text());
    generator.setCenterForAllSelected();
    buildPrecalculatedShape();
    lstApplyOffset_Click();
    if (manager.getChaserFlag(d.currentPlayback))
        manager.fadeFromCurrentOverride(n, shapeEditStep, 0);
}

void frmPalettes::txtFixtureOffset_Change()
{
    if (!joystickPage_)
        return;
    const DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    ShapeGeneratorWin::instance().Offsettxt->setText(joystickPage_->txtFixtureOffset->text());
    lstApplyOffset_Click();
    const auto n = static_cast<int16_t>(d.currentPlayback);
    manager.fadeFromCurrent(n, manager.returnCurrentStep(n));
}

void frmPalettes::tmrRelease_Timer()
{
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    const int64_t now = clock().elapsedMs();
    if (generator.sizingShape && now - lastSizeChangeMs > kReleaseAfterMs)
        generator.sizingShape = false;
    if (joystickPage_ && (generator.movingCenter || joystickPage_->movingCenter)
        && now - lastCentreMoveMs > kReleaseAfterMs) {
        // As the right button's release on the pad.
        joystickPage_->frmJoystick_MouseUp(2, 0, 0);
        generator.movingCenter = false;
    }
}

// END precalculated shape members

// BEGIN movement and RGB effect page members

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
    // The speed fader under the last row of buttons, with the numbers printed under them.
    int bottomTwips = 0;
    for (const PresetFrame *frame : shapeHighLight)
        if (frame && frame->isVisibleTo(pagePlane))
            bottomTwips = std::max(bottomTwips, frame->Top() + frame->Height());
    for (const PresetLabel *label : imgProperty)
        if (label && label->isVisibleTo(pagePlane))
            bottomTwips = std::max(bottomTwips, label->Top() + label->Height());
    const int top = px(bottomTwips + kSpeedGapTwips);
    lblSpeed->setGeometry(px(kSpeedLeftTwips), top, px(kSpeedLabelTwips), px(kSpeedHeightTwips));
    sldrSpeed->setGeometry(
        lblSpeed->geometry().right() + 1, top, px(kSpeedFaderTwips), px(kSpeedHeightTwips));
    lblSpeed->show();
    sldrSpeed->show();
    fitPagePlane();
}

void frmPalettes::setShapeSpeed(int32_t speed)
{
    sldrSpeed->setValue(speed);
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
            // The box shows the offset the shape travels across the fixtures with. Its own
            // change handling would first rebuild the shape in use (and record it on the
            // playback) just before this one replaces it or is appended to it.
            joystickPage_->showStepShiftQuietly(offset);
            joystickPage_->sizeX->setValue(255);
            joystickPage_->sizeY->setValue(255);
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

        if (joystickPage_)
            joystickPage_->lstPrecaluculatedShapes->setText(event->eventName);
        generator.stepEnd = manager.getMaxSteps(d.currentPlayback);
        generator.ShiftShape_Click();
        palettePanel().play(d.currentPlayback, true);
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
        palettePanel().executeRGBProfile(fileIn(kRgbPage.folder, imgProperty[size_t(index)]->Tag, ".QCP"));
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
    // The pressed button's profile, when its file is there; the editor opens either way.
    QString file;
    if (presetButtonLoaded(menuButtonIndex) && menuButtonIndex >= 1)
        file = fileIn(kRgbPage.folder, imgProperty[size_t(menuButtonIndex)]->Tag, ".QCP");
    palettePanel().showRGBEditor(file);
}

void frmPalettes::clkShowRGBEditor_Click()
{
    palettePanel().showRGBEditor({});
}

// END movement and RGB effect page members

} // namespace quill

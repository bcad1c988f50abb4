// The XY pad page's ready-made movement shapes, built by the shape generator into the
// current playback's steps and rebuilt in place as the pad's sliders, boxes and centre move.
#include "palettes/PalettePadShapes.h"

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
#include "palettes/PaletteButton.h"
#include "palettes/PaletteEffectFiles.h"
#include "palettes/PaletteMotion.h"
#include "palettes/PaletteWheelStrip.h"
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

PalettePadShapes::PalettePadShapes(frmPalettes &palette)
    : QObject(&palette)
    , w_(palette)
{
    // The watchdog of the shape drags runs while a drag waits for its release (watchRelease);
    // an idle desk is not woken for it.
    tmrRelease.setObjectName(QStringLiteral("tmrRelease"));
    tmrRelease.setInterval(kReleaseTimerMs);
    connect(&tmrRelease, &QTimer::timeout, this, &PalettePadShapes::tmrRelease_Timer, Qt::UniqueConnection);
}

void PalettePadShapes::watchRelease()
{
    if (!tmrRelease.isActive())
        tmrRelease.start();
}

void PalettePadShapes::fillPrecalculatedShapeMenu()
{
    if (!w_.joystickPage_ || !w_.joystickPage_->lstPrecaluculatedShapes)
        return;
    ButtonPlus *menu = w_.joystickPage_->lstPrecaluculatedShapes;
    // Once per page: a page given to the palette again keeps one list.
    menu->clearList();
    for (const shapes::PrecalculatedShape &shape : shapes::precalculatedShapes())
        menu->addListItem(QLatin1String(shape.paletteName), QLatin1String(shape.paletteName));
    connect(menu, &ButtonPlus::ItemPicked, this, &PalettePadShapes::lstPrecaluculatedShapes_ItemPicked,
        Qt::UniqueConnection);
    connectShapeControls();
}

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

void PalettePadShapes::connectShapeControls()
{
    JoystickPage *page = w_.joystickPage_;
    if (!page || page->property("shapeControlsConnected").toBool())
        return;
    page->setProperty("shapeControlsConnected", true);
    for (Slider *slider : {page->sizeX, page->sizeY}) {
        connect(slider, &Slider::DragStart, this, &PalettePadShapes::sizeSlider_DragStart);
        connect(slider, &QSlider::sliderMoved, this, [this, slider] { sizeSlider_Dragging(slider); });
        connect(slider, &Slider::Scroll, this, [this, slider] { sizeSlider_Scroll(slider); });
        connect(slider, &Slider::DragEnd, this, &PalettePadShapes::sizeSlider_DragEnd);
        connect(slider, &Slider::PointerOver, this, [this, slider] { sizeSlider_Dragging(slider); });
    }
    connect(page->lstApplyOffset, &QPushButton::clicked, this, &PalettePadShapes::lstApplyOffset_Click);
    connect(page->lstApplyRotation, &QPushButton::clicked, this, &PalettePadShapes::lstApplyRotation_Click);
    for (size_t n = 0; n < page->imgShape.size(); ++n)
        connect(page->imgShape[n], &QPushButton::clicked, this,
            [this, n] { imgShape_Click(static_cast<int32_t>(n)); });
    connect(page->txtTotalSteps, &QLineEdit::textChanged, this, &PalettePadShapes::txtTotalSteps_Change);
    connect(page->txtStepShift, &QLineEdit::textChanged, this, &PalettePadShapes::txtStepShift_Change);
    connect(
        page->txtFixtureOffset, &QLineEdit::textChanged, this, &PalettePadShapes::txtFixtureOffset_Change);
    page->shapeCentre.pressed = [this](bool moving) {
        shapeEditStep
            = frmPlayBackManager::instance().returnCurrentStep(static_cast<int16_t>(desk().currentPlayback));
        if (moving) {
            ShapeGeneratorWin::instance().movingCenter = true;
            lastCentreMoveMs = clock().elapsedMs();
            watchRelease();
        }
    };
    page->shapeCentre.moved = [this](int32_t x, int32_t y) { moveShapeCentre(x, y); };
    page->shapeCentre.released = [] { ShapeGeneratorWin::instance().movingCenter = false; };
    page->shapeCentre.reset = [this] { resetShapeCentre(); };
}

void PalettePadShapes::moveShapeCentre(int32_t x, int32_t y)
{
    const DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    lastCentreMoveMs = clock().elapsedMs();
    // The generator builds around the centre given while it is being moved.
    generator.movingCenter = true;
    watchRelease();
    shapeCentreX = x;
    shapeCentreY = y;
    generator.setCenter(x, y);
    buildPrecalculatedShape();
    lstApplyOffset_Click();
    const auto n = static_cast<int16_t>(d.currentPlayback);
    manager.fadeFromCurrentOverride(n, shapeEditStep >= 1 ? shapeEditStep : manager.returnCurrentStep(n), 0);
}

void PalettePadShapes::resetShapeCentre()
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

void PalettePadShapes::lstPrecaluculatedShapes_ItemPicked(int, const QString &text)
{
    if (!w_.joystickPage_)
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
        w_.joystickPage_->lstPrecaluculatedShapes->setText(text);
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
        w_.joystickPage_->showMovementCenter(w_.wheelStrip->getLastSelectedFixture());
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Creating Movement Shape: ") + describeError(e));
    }
}

void PalettePadShapes::buildPrecalculatedShape()
{
    if (!w_.joystickPage_)
        return;
    // Whatever goes wrong ends the build quietly: it runs on every move of a slider.
    try {
        DeskState &d = desk();
        ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
        const QString caption = w_.joystickPage_->lstPrecaluculatedShapes->text();
        if (caption.startsWith(QLatin1Char('@'))) {
            // A saved shape, laid again at the sliders' sizes; a missing file is no failure.
            const QString name = effectfiles::captionName(QStringLiteral("\\") + caption.mid(1));
            const QString path = effectfiles::fileIn(effectfiles::kShapesPage.folder, name, ".QSH");
            if (QFileInfo::exists(path)
                && palettePanel().ShapeGenerator(false, path, w_.joystickPage_->sizeX->sliderPosition(),
                    w_.joystickPage_->sizeY->sliderPosition(), shapeCentreX, shapeCentreY)) {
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
        const std::optional<double> shift = numberIn(w_.joystickPage_->txtStepShift->text());
        if (!shift)
            return;
        auto event = std::make_shared<clsEvent>();
        event->eventStepNumber = 1;
        event->eventName = caption;
        event->eventType = QStringLiteral("shapes");
        event->fixtureOffset = basic::clng(std::clamp(*shift, -1e9, 1e9));
        event->theXSize = w_.joystickPage_->sizeX->sliderPosition();
        event->theYSize = w_.joystickPage_->sizeY->sliderPosition();
        event->xCenter = shapeCentreX;
        event->yCenter = shapeCentreY;
        event->eventFixtureNumbers = effectfiles::selectedFixtureList();
        frmPlayBackManager::instance().sendEventToPlayback(d.currentPlayback, event);
    } catch (const std::exception &) {
    }
}

void PalettePadShapes::removePositionEvents()
{
    try {
        const std::shared_ptr<EventCollection> events = palettePanel().eventCollection();
        if (!events)
            return;
        std::erase_if(*events, [](const std::shared_ptr<clsEvent> &e) {
            return e && e->eventType == QLatin1String("Position");
        });
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error Removing Preset:") + describeError(e));
    }
}

void PalettePadShapes::lstApplyOffset_Click()
{
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    generator.activateForm();
    generator.ShiftShape_Click();
}

void PalettePadShapes::lstApplyRotation_Click()
{
    ShapeGeneratorWin::instance().Command1_Click();
}

void PalettePadShapes::imgShape_Click(int32_t index)
{
    if (w_.joystickPage_)
        w_.joystickPage_->lstPrecaluculatedShapes->pickItem(index + 1);
}

void PalettePadShapes::sizeSlider_DragStart()
{
    const DeskState &d = desk();
    shapeEditStep = frmPlayBackManager::instance().returnCurrentStep(static_cast<int16_t>(d.currentPlayback));
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    generator.setCenterForAllSelected();
    generator.sizingShape = true;
    watchRelease();
}

void PalettePadShapes::sizeSlider_Dragging(Slider *slider)
{
    // The mouse wheel goes to the slider the pointer is over or drags: its corner in
    // twips of the window, where the wheel's routing looks.
    const QPoint at = slider->mapTo(&w_, QPoint(0, 0));
    w_.localX = twips::fromPixels(at.x()) + 1;
    w_.localY = twips::fromPixels(at.y()) + 1;
}

void PalettePadShapes::sizeSlider_Scroll(Slider *slider)
{
    if (!w_.joystickPage_)
        return;
    const DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    if (!manager.getChaserFlag(d.currentPlayback))
        return;
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    // A drag reports the handle's place before the value follows it.
    const int32_t position = slider->sliderPosition();
    if (slider == w_.joystickPage_->sizeX)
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

void PalettePadShapes::sizeSlider_DragEnd()
{
    ShapeGeneratorWin::instance().sizingShape = false;
}

void PalettePadShapes::txtTotalSteps_Change()
{
    if (!w_.joystickPage_)
        return;
    const QString text = w_.joystickPage_->txtTotalSteps->text().trimmed();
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

void PalettePadShapes::txtStepShift_Change()
{
    if (!w_.joystickPage_)
        return;
    const DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    const auto n = static_cast<int16_t>(d.currentPlayback);
    shapeEditStep = manager.returnCurrentStep(n);
    generator.ShiftTxt->setText(w_.joystickPage_->txtStepShift->text());
    generator.setCenterForAllSelected();
    buildPrecalculatedShape();
    lstApplyOffset_Click();
    if (manager.getChaserFlag(d.currentPlayback))
        manager.fadeFromCurrentOverride(n, shapeEditStep, 0);
}

void PalettePadShapes::txtFixtureOffset_Change()
{
    if (!w_.joystickPage_)
        return;
    const DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    ShapeGeneratorWin::instance().Offsettxt->setText(w_.joystickPage_->txtFixtureOffset->text());
    lstApplyOffset_Click();
    const auto n = static_cast<int16_t>(d.currentPlayback);
    manager.fadeFromCurrent(n, manager.returnCurrentStep(n));
}

void PalettePadShapes::tmrRelease_Timer()
{
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    const int64_t now = clock().elapsedMs();
    if (generator.sizingShape && now - lastSizeChangeMs > kReleaseAfterMs)
        generator.sizingShape = false;
    if (w_.joystickPage_ && (generator.movingCenter || w_.joystickPage_->movingCenter)
        && now - lastCentreMoveMs > kReleaseAfterMs) {
        // As the right button's release on the pad.
        w_.joystickPage_->frmJoystick_MouseUp(2, 0, 0);
        generator.movingCenter = false;
    }
    if (!generator.sizingShape && !generator.movingCenter
        && !(w_.joystickPage_ && w_.joystickPage_->movingCenter))
        tmrRelease.stop();
}

} // namespace quill

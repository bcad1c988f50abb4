// The movement shapes the generator writes into the current playback's steps, through the
// movement engine (effects/shapes/MovementEngine) on the desk's playbacks.
#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "effects/shapes/DeskShapeSteps.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "effects/shapes/model/MovementEngine.h"
#include "effects/shapes/model/PrecalculatedShapes.h"
#include "effects/shapes/myDialog.h"
#include "engine/frmPlayBackManager.h"
#include "platform/model/DialogService.h"
#include "show/Formontop.h"

#include <QComboBox>
#include <QRandomGenerator>
#include <exception>

namespace quill {

void ShapeGeneratorWin::setCenter(int32_t x, int32_t y)
{
    // drawCircle sends this centre with its request and then replaces it with the one in the
    // result.
    shapeCenterX = x;
    shapeCenterY = y;
}

// Packs the arguments and the generator's kept settings into one request for the movement engine.
// An exception ends in a message, and since the centre is stored after the engine returns, a
// failed call leaves the old one.
void ShapeGeneratorWin::drawCircle(
    int32_t sizeX, int32_t sizeY, int32_t panMultiplier, int32_t tiltMultiplier, bool useSetCenter)
{
    try {
        shapesteps::MovementRequest r;
        r.sizeX = sizeX;
        r.sizeY = sizeY;
        r.panMultiplier = panMultiplier;
        r.tiltMultiplier = tiltMultiplier;
        r.sinePan = sineMode;
        r.useSetCenter = useSetCenter;
        r.movingCenter = movingCenter;
        r.centreX = shapeCenterX;
        r.centreY = shapeCenterY;
        const shapesteps::MovementResult result
            = shapesteps::drawMovement(desk(), shapesteps::deskShapeSteps(), r);
        shapeCenterX = result.centreX;
        shapeCenterY = result.centreY;
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in DrawCircle: ") + QString::fromLocal8Bit(e.what()));
    }
}

// Also reached from the shape operations themselves through DeskNeighbours. The exception is
// caught here, so the caller there goes on after the message.
void ShapeGeneratorWin::fillInOtherActiveFixturesOnCurrentPlayback(int32_t k)
{
    try {
        shapesteps::fillOtherActiveFixture(desk(), shapesteps::deskShapeSteps(), k);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("error in fillInOtherActiveFixturesOnCurrentPlayback: ")
            + QString::fromLocal8Bit(e.what()));
    }
}

void ShapeGeneratorWin::createFX(
    int32_t sizeX, int32_t sizeY, int32_t panMultiplier, int32_t, const QString &channelType)
{
    shapesteps::WaveRequest r;
    // The two sizes serve as levels here, the upper and lower end of the wave, and are not halved
    // as for a movement.
    r.peak = sizeX;
    r.base = sizeY;
    r.multiplier = panMultiplier;
    r.sine = sineMode;
    r.channelType = channelType;
    shapesteps::createWave(desk(), shapesteps::deskShapeSteps(), r);
}

// Writes the effect held in fx into the current playback and starts it where needed. The step
// count is set before anything is drawn. A negative size or a load mode other than 0 and 1 returns
// early, with the new step count in place but nothing drawn or started.
void ShapeGeneratorWin::writeEffect(bool restart)
{
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    manager.setMaxStepsValue(d.currentPlayback, fx.steps);
    stepEnd = fx.steps;
    updateMyStepRange();
    if (fx.sizeX < 0 || fx.sizeY < 0)
        return;
    if (fx.myLoadMode == 0) {
        // The size boxes give the whole width; the shape swings half of it about its centre.
        drawCircle(
            basic::cint(fx.sizeX / 2.0), basic::cint(fx.sizeY / 2.0), fx.multiplyer, fx.multplyer1, true);
    } else if (fx.myLoadMode == 1) {
        createFX(fx.sizeX, fx.sizeY, fx.multiplyer, fx.multplyer1, Combo1->currentText());
    } else {
        return;
    }
    if (restart)
        RefreshShape_Click();
    // Without restart, a playback whose chaser flag is set is not loaded again and takes the new
    // steps as it runs.
    if (restart || !manager.getChaserFlag(d.currentPlayback))
        manager.playLoadedSequence(static_cast<int16_t>(d.currentPlayback), true, true, false);
}

// Writes a movement at once, with the sizes and step count that fx already holds; just the mode
// and the multipliers are replaced.
void ShapeGeneratorWin::createShape(int32_t panMultiplier, int32_t tiltMultiplier)
{
    fx.myLoadMode = 0;
    fx.multiplyer = static_cast<int16_t>(panMultiplier);
    fx.multplyer1 = static_cast<int16_t>(tiltMultiplier);
    writeEffect(false);
}

void ShapeGeneratorWin::writeFxProperties()
{
    // Mode and multipliers are those last stored in fx, by chooseEffect or createShape.
    writeEffect(true);
}

// Stores the menu choice in fx and sineMode and opens the properties window; it does not call
// writeEffect itself. An unknown entry changes nothing.
void ShapeGeneratorWin::chooseEffect(const QString &entry)
{
    const shapes::MenuEffect *effect = shapes::findMenuEffect(entry);
    if (!effect)
        return;
    const int32_t steps = frmPlayBackManager::instance().getMaxSteps(desk().currentPlayback);
    QRandomGenerator *random = QRandomGenerator::global();
    // generateDouble gives values from 0 up to but not including 1, drawn anew at each choice.
    const shapes::Multipliers m
        = shapes::multipliersFor(*effect, steps, random->generateDouble(), random->generateDouble());
    fx.multiplyer = m.pan;
    fx.multplyer1 = m.tilt;
    fx.myLoadMode = effect->loadMode;
    // Unchanged leaves the curve of the previous choice in force.
    if (effect->panCurve != shapes::PanCurve::Unchanged)
        sineMode = effect->panCurve == shapes::PanCurve::Sine;
    myDialog &properties = myDialog::instance();
    // The load mode has to be stored before this, as the window is opened for it.
    properties.open(fx.myLoadMode);
    Formontop::setFormOnTop(&properties, Formontop::kTopmost);
}

// Finds a shape by its palette name and writes it straight away, with no properties window
// between. True means that the name was found; with a negative size in fx no steps are drawn and
// the result is still true.
bool ShapeGeneratorWin::makePrecalculatedShape(const QString &paletteName)
{
    const shapes::PrecalculatedShape *shape = shapes::findPrecalculatedShape(paletteName);
    if (!shape)
        return false;
    // The curve must be settled before createShape, because drawCircle copies sineMode into its
    // request.
    if (shape->panCurve != shapes::PanCurve::Unchanged)
        sineMode = shape->panCurve == shapes::PanCurve::Sine;
    const int32_t steps = frmPlayBackManager::instance().getMaxSteps(desk().currentPlayback);
    QRandomGenerator *random = QRandomGenerator::global();
    const shapes::Multipliers m
        = shapes::multipliersFor(*shape, steps, random->generateDouble(), random->generateDouble());
    createShape(m.pan, m.tilt);
    return true;
}

} // namespace quill

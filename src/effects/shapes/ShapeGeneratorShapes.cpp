// The movement shapes the generator writes into the current playback's steps, through the
// movement engine (effects/shapes/MovementEngine) on the desk's playbacks.
#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "effects/shapes/DeskShapeSteps.h"
#include "effects/shapes/MovementEngine.h"
#include "effects/shapes/PrecalculatedShapes.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "engine/frmPlayBackManager.h"
#include "platform/DialogService.h"

#include <QRandomGenerator>
#include <exception>

namespace quill {

void ShapeGeneratorWin::setCenter(int32_t x, int32_t y)
{
    shapeCenterX = x;
    shapeCenterY = y;
}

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

void ShapeGeneratorWin::fillInOtherActiveFixturesOnCurrentPlayback(int32_t k)
{
    try {
        shapesteps::fillOtherActiveFixture(desk(), shapesteps::deskShapeSteps(), k);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("error in fillInOtherActiveFixturesOnCurrentPlayback: ")
            + QString::fromLocal8Bit(e.what()));
    }
}

void ShapeGeneratorWin::createShape(int32_t panMultiplier, int32_t tiltMultiplier)
{
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    manager.setMaxStepsValue(d.currentPlayback, shapeSteps);
    stepEnd = shapeSteps;
    updateMyStepRange();
    if (shapeSizeX < 0 || shapeSizeY < 0)
        return;
    // The size boxes give the whole width; the shape swings half of it about its centre.
    drawCircle(
        basic::cint(shapeSizeX / 2.0), basic::cint(shapeSizeY / 2.0), panMultiplier, tiltMultiplier, true);
    if (!manager.getChaserFlag(d.currentPlayback))
        manager.playLoadedSequence(static_cast<int16_t>(d.currentPlayback), true, true, false);
}

bool ShapeGeneratorWin::makePrecalculatedShape(const QString &paletteName)
{
    const shapes::PrecalculatedShape *shape = shapes::findPrecalculatedShape(paletteName);
    if (!shape)
        return false;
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

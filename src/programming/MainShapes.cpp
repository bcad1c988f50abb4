// The programming panel's movement-shape operations: thin calls into the shape steps of
// src/effects/.
#include "core/DeskState.h"
#include "effects/shapes/DeskShapeSteps.h"
#include "programming/Main.h"

namespace quill {

bool Main::ShapeGenerator(
    bool append, const QString &path, int32_t sizeX, int32_t sizeY, int32_t centreX, int32_t centreY)
{
    shapesteps::ShapeRequest request;
    request.append = append;
    request.sizeX = sizeX;
    request.sizeY = sizeY;
    request.centreX = centreX;
    request.centreY = centreY;
    return shapesteps::ShapeGenerator(desk(), shapesteps::deskShapeSteps(), path, request);
}

} // namespace quill

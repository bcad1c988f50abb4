#include "effects/ShapeGeneratorWin.h"

#include "core/WindowRegistry.h"

namespace quill {

ShapeGeneratorWin &ShapeGeneratorWin::instance()
{
    return singletonWindow<ShapeGeneratorWin>();
}

ShapeGeneratorWin::ShapeGeneratorWin()
{
    setObjectName(QStringLiteral("ShapeGeneratorWin"));
}

} // namespace quill

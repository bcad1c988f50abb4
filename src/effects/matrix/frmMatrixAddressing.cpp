#include "effects/matrix/frmMatrixAddressing.h"

#include "layout/fixture.h"
#include "show/WindowRegistry.h"

namespace quill {

frmMatrixAddressing &frmMatrixAddressing::instance()
{
    return singletonWindow<frmMatrixAddressing>();
}

frmMatrixAddressing::frmMatrixAddressing()
{
    setObjectName(QStringLiteral("frmMatrixAddressing"));
}

void frmMatrixAddressing::setMatrixName(const QString &name)
{
    matrixName = name;
    const auto [w, h] = fixture::instance().getMatrixSize(name);
    matrixWidth = w;
    matrixHeight = h;
    setWindowTitle(QStringLiteral("Matrix: ") + name);
}

} // namespace quill

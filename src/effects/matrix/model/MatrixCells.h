#pragma once

#include "core/DeskState.h"

#include <QString>
#include <cstdint>
#include <vector>

// The fixtures of one pixel matrix as the editor drives them: each member (marked
// "YesMatrix", its layer the matrix name) with its cell and the absolute channels of its
// red, green and blue roles. A role the profile lacks is 0 and is skipped by every reader
// and writer, never taken as the channel before the fixture's start.
namespace quill::matrix {

inline const QString kMatrixFlag = QStringLiteral("YesMatrix");

struct MatrixFixture {
    int32_t fixture = 0;
    int32_t column = 0; // 0-based
    int32_t row = 0;
    int32_t red = 0; // absolute channels, 0 when the profile has no such role
    int32_t green = 0;
    int32_t blue = 0;
    // The profile has a dimmer or a shutter: the frames write colour alone, so the pixel
    // stays as dark as those channels leave it.
    bool gated = false;
};

// In fixture order. The cell index of a member is row x width + column.
std::vector<MatrixFixture> matrixFixtures(const DeskState &d, const QString &name);

// The matrices of the patch, each once, in the order of its lowest fixture number.
QStringList matrixNames(const DeskState &d);

// The largest column and row of the fixtures whose layer is the name (the flag not
// tested), 0 and 0 when none.
struct MatrixSize {
    int32_t width = 0;
    int32_t height = 0;
};
MatrixSize findMatrixSize(const DeskState &d, const QString &name);

// A matrix of this many cells at most: the offset control of the colour pane and the
// 16-bit products of the generators hold no more.
inline constexpr int32_t kMostCells = 32767;
// Whether a size the editor is given is one it can work in (above 0, at most kMostCells
// cells); a refused size changes nothing.
bool acceptableMatrixSize(int32_t width, int32_t height);

} // namespace quill::matrix

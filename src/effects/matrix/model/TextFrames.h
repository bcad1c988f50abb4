#pragma once

#include "effects/matrix/model/ClsMatrix.h"
#include "effects/matrix/model/MatrixRaster.h"

#include <QString>
#include <cstdint>
#include <memory>

// The text pane's scrolling text: a message drawn once into a work picture a little wider
// than the text, and a window of the matrix's size moved across it one pixel per frame.
// The drawing of the message is the window's (it needs a font); this takes the drawn
// picture and makes the frames.
namespace quill::matrix {

enum class TextDirection { Left, Right, Up, Down };
enum class TextCase { AsTyped = 0, Upper = 1, Lower = 2, Proper = 3 };

// The work picture for a matrix of W x H cells and a message w pixels wide: (2W + w) x 3H,
// the message's line starting at (W, H + offset).
inline int32_t textWorkWidth(int32_t width, int32_t messageWidth)
{
    return 2 * width + messageWidth;
}
inline int32_t textWorkHeight(int32_t height)
{
    return 3 * height;
}

// The frames of the work picture: left or right, W + w + 1 frames reading the middle third
// (with swing another W + w + 1 going back); up or down, 2H + 1 frames reading the columns
// W to 2W - 1. The store has the matrix's size.
std::shared_ptr<ClsMatrix> buildTextFrames(
    const Raster &work, int32_t width, int32_t height, TextDirection direction, bool swing);

// The message as the case choice converts it.
QString convertCase(const QString &message, TextCase choice);
// Title case: trimmed, words split at blanks and joined by one blank, Roman numerals of
// the list in capitals, the small words of the list in lower case, every other word with a
// capital first letter. Words are matched whole, so "o" or "s" is no small word.
QString Titulo(const QString &expresion);
bool IsRomanic(const QString &word);
bool IsPreposition(const QString &word, bool isName);

} // namespace quill::matrix

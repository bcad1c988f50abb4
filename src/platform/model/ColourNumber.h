#pragma once

#include <cstdint>

namespace quill {

// Colours as the desk's files and Parts give them: red + 256 x green + 65536 x blue. The
// conversions to and from QColor and the controls' colours are in VbColour.h.
inline constexpr int32_t rgbNumber(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

} // namespace quill

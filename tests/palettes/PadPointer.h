#pragma once

#include <algorithm>
#include <cmath>

namespace quill::test {

// The 16-bit level a left press or drag at pixel p of an XY pad `pixels` long gives (15 twips
// a pixel): the marker's centre stands under the pointer, the usable run is the pad less a
// marker (300 twips), 65,535 at the left or top end and 0 at the other.
inline int padLevel16(int p, int pixels)
{
    const double usable = pixels * 15.0 - 300;
    double x = p * 15.0 - 150;
    x = std::min(x, usable);
    if (x <= 0)
        x = 20;
    return std::clamp(int(std::nearbyint(std::abs(x * 65536 / usable - 65536))), 0, 65535);
}

} // namespace quill::test

#include "desk/cLogo.h"

namespace quill {

// Placeholder until the painter lands.
cLogo::cLogo() = default;

void cLogo::setStartColor(int32_t colour)
{
    startColour_ = colour;
}

void cLogo::setEndColor(int32_t colour)
{
    endColour_ = colour;
}

void cLogo::Draw() { }

} // namespace quill

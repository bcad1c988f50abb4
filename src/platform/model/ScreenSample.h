#pragma once

#include <QPoint>
#include <cstdint>
#include <memory>

namespace quill {

// The colour of one pixel of the screen, whatever window shows it: the matrix editor's
// colour swatch samples the screen under the mouse. The program installs the one that
// reads the screen (QtScreenSample.h); until then, and in tests, one that can read
// nothing, so no test depends on what a screen shows.
class ScreenSample {
public:
    virtual ~ScreenSample() = default;
    // The pixel at a point of the desktop, as red + 256 x green + 65536 x blue; -1 when
    // it cannot be read (no screen there, or the system gives no picture of it).
    virtual int32_t colourAt(const QPoint &global) = 0;
};

ScreenSample &screenSample();
void installScreenSample(std::unique_ptr<ScreenSample> service);
std::unique_ptr<ScreenSample> makeNullScreenSample();

} // namespace quill

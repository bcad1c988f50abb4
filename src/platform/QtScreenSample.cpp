#include "platform/QtScreenSample.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace quill {
namespace {

class QtScreenSample final : public ScreenSample {
public:
    int32_t colourAt(const QPoint &global) override
    {
        QScreen *screen = QGuiApplication::screenAt(global);
        if (!screen)
            return -1;
        const QPoint at = global - screen->geometry().topLeft();
        // Window 0 is the whole screen; a system that refuses the picture gives an empty one.
        const QImage pixel = screen->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
        if (pixel.isNull() || pixel.width() < 1 || pixel.height() < 1)
            return -1;
        const QColor c = pixel.pixelColor(0, 0);
        return c.red() + 256 * c.green() + 65536 * c.blue();
    }
};

} // namespace

std::unique_ptr<ScreenSample> makeQtScreenSample()
{
    return std::make_unique<QtScreenSample>();
}

} // namespace quill

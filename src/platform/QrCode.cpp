/*
 * Encodes text with libqrencode and paints the dark modules as black squares onto a white image.
 */
#include "platform/QrCode.h"

#include <QPainter>
#include <memory>
#include <qrencode.h>

namespace quill {

QImage qrCodeImage(const QString &text, int moduleSize)
{
    if (moduleSize < 1)
        return {};
    // Version 0 lets the library pick the smallest symbol that fits.
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        return {};
    constexpr int kQuietZone = 4;
    // The quiet zone counts on both sides: 21 modules at moduleSize 4 give (21 + 8) * 4 = 116
    // pixels.
    const int side = (code->width + 2 * kQuietZone) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            // The lowest bit of each byte is the module's colour; the others say what it is.
            if (code->data[y * code->width + x] & 1)
                painter.fillRect((x + kQuietZone) * moduleSize, (y + kQuietZone) * moduleSize, moduleSize,
                    moduleSize, Qt::black);
    return image;
}

} // namespace quill

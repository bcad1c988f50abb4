#pragma once

#include <QImage>
#include <QString>

namespace quill {

// The text as a QR code (libqrencode, error correction M, 8-bit), black modules on white,
// each module moduleSize pixels square, with the four-module quiet zone a phone's camera
// needs around it. A null image when the text does not fit a QR code.
QImage qrCodeImage(const QString &text, int moduleSize);

} // namespace quill

#pragma once

#include "platform/model/MediaBackend.h"

#include <memory>

class QWidget;

namespace quill {

// The players of the program: Qt Multimedia's QMediaPlayer (GStreamer on Debian) from the
// media module (platform/MediaModule.h), loaded by the first player made. Without the
// module, a player that opens nothing and tells each file it is given why.
std::unique_ptr<MediaBackend> makeQtMediaBackend(QObject *videoOutput);

// A surface for a player's picture, a child of parent, stretching the picture to fill it:
// the module's video widget, or without the module a plain widget that stays empty.
QWidget *makeVideoSurface(QWidget *parent);

} // namespace quill

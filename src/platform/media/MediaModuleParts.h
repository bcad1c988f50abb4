#pragma once

// The media module's own pieces, behind its exports (MediaModuleExports.cpp).
#include "platform/MediaModuleApi.h"

namespace quill::media {

SoundCapture *makeQtSoundCapture();
MediaBackend *makeQtMediaBackend(QObject *videoOutput);
QWidget *makeQtVideoSurface(QWidget *parent);
void probeQtDuration(QObject *parent, const QString &path, const std::function<void(double)> &known);

} // namespace quill::media

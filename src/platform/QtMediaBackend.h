#pragma once

#include "platform/MediaBackend.h"

#include <memory>

namespace quill {

// The players of the program: Qt Multimedia's QMediaPlayer on the system's back end
// (GStreamer on Debian), with its sound on the default output and its picture on the video
// widget it is given. Decoding and output run on the back end's own threads; what reaches
// the desk are the player's signals on the GUI thread.
std::unique_ptr<MediaBackend> makeQtMediaBackend(QObject *videoOutput);

} // namespace quill

#pragma once

#include "effects/matrix/model/MatrixRaster.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// An animated GIF cut into its frames, each a complete GIF of its own that any decoder
// reads alone: the frames are found by walking the file's blocks, never by looking for a
// byte pattern (which also occurs inside compressed data).
//
// A GIF file, all numbers little-endian:
//   offset 0   6 bytes  "GIF87a" or "GIF89a"
//   offset 6   2        logical screen width
//   offset 8   2        logical screen height
//   offset 10  1        flags: bit 7 global colour table, bits 0-2 its size (3 x 2^(n+1) bytes)
//   offset 11  1        background colour index
//   offset 12  1        pixel aspect ratio
//   offset 13  ...      global colour table, then blocks:
//     0x21 label sub-blocks   an extension; label 0xF9 is a graphic control extension
//                             (4 bytes: flags, delay, transparent index) for the next image
//     0x2C 9 bytes            image descriptor: left, top, width, height (2 each), flags
//                             (bit 7 local colour table, bits 0-2 its size), then the table,
//                             the LZW code size byte and the image's sub-blocks
//     0x3B                    trailer
//   sub-blocks: a length byte (1..255) and that many bytes, ended by a length of 0.
//
// Each frame becomes: "GIF89a", a screen of the frame's own size with the file's flags,
// background and aspect, the global colour table, the frame's graphic control extension
// (when it has one), its descriptor placed at 0, 0, its local table and data, and 0x3B.
namespace quill::matrix::gif {

struct Frames {
    QList<QByteArray> frames;
    // Empty when the whole file was read; otherwise why it stopped. The frames found
    // before the fault stay.
    QString fault;
};

// A frame larger than this, or more frames than this, is refused: a file of a few
// kilobytes must not decode to a picture the desk cannot hold.
inline constexpr int64_t kMostFramePixels = kMostPicturePixels;
inline constexpr int32_t kMostFrames = 2000;

Frames splitFrames(const QByteArray &file);

} // namespace quill::matrix::gif

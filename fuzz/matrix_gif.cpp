// Animated GIFs of the pixel matrix's GIF library: the walk of the file's blocks that cuts
// it into one-frame GIFs.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "effects/matrix/model/GifBlocks.h"

namespace quill::fuzz {

int matrix_gif(const uint8_t *data, size_t size)
{
    prepareOnce();
    const QByteArray bytes = bytesOf(data, size);
    const matrix::gif::Frames split = matrix::gif::splitFrames(bytes);
    if (split.frames.size() > matrix::gif::kMostFrames)
        fail("matrix_gif", QStringLiteral("more frames than the limit"));
    for (const QByteArray &frame : split.frames) {
        if (!frame.startsWith("GIF89a") || !frame.endsWith(char(0x3B)))
            fail("matrix_gif", QStringLiteral("a frame is no whole GIF"));
        // A frame is a GIF of one image: cut again, it gives itself back.
        const matrix::gif::Frames again = matrix::gif::splitFrames(frame);
        if (!again.fault.isEmpty() || again.frames.size() != 1 || again.frames.front() != frame)
            fail("matrix_gif", QStringLiteral("a frame does not read back as itself: ") + again.fault);
    }
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(matrix_gif)

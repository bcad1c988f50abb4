/*
 * Walks a GIF block by block and builds a separate one-image file from each image it meets. The
 * header and global colour table are read once and copied into each result, while a graphic
 * control extension waits in a variable until the next image takes it. Each length is checked
 * before the bytes are used, and the first fault ends the walk with the frames already cut.
 */
#include "effects/matrix/model/GifBlocks.h"

namespace quill::matrix::gif {
namespace {

// A read position over the file. byte, word and take use absolute offsets and check nothing, so
// has must be asked first. The bytes are held by reference and must outlive the reader.
class Reader {
public:
    explicit Reader(const QByteArray &bytes)
        : bytes_(bytes)
    {
    }
    bool has(qsizetype n) const { return pos_ + n <= bytes_.size(); }
    uint8_t byte(qsizetype at) const { return uint8_t(bytes_[at]); }
    uint16_t word(qsizetype at) const { return uint16_t(byte(at) | (byte(at + 1) << 8)); }
    qsizetype pos() const { return pos_; }
    void skip(qsizetype n) { pos_ += n; }
    QByteArray take(qsizetype from, qsizetype to) const { return bytes_.mid(from, to - from); }

    // Past a run of sub-blocks and its terminator; false when the file ends inside it.
    bool skipSubBlocks()
    {
        // The bytes 3, a, b, c, 0 move the position on by five. After a false the position lies
        // inside the broken run, so the caller has to stop.
        while (has(1)) {
            const uint8_t length = byte(pos_);
            ++pos_;
            if (length == 0)
                return true;
            if (!has(length))
                return false;
            pos_ += length;
        }
        return false;
    }

private:
    const QByteArray &bytes_;
    qsizetype pos_ = 0;
};

// Flags 0x80 give 6 bytes (two colours) and 0x87 give 768 (256 colours); with bit 7 clear there is
// no table.
qsizetype colourTableBytes(uint8_t flags)
{
    return (flags & 0x80) != 0 ? 3 * (qsizetype(1) << ((flags & 0x07) + 1)) : 0;
}

// Low byte first: 320 is written as 0x40, 0x01.
void putWord(QByteArray &out, uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

} // namespace

Frames splitFrames(const QByteArray &file)
{
    Frames result;
    Reader r(file);
    // The 13 bytes are the signature and the screen descriptor, which makes the fixed offsets 10
    // to 12 readable.
    if (!r.has(13) || !(file.startsWith("GIF87a") || file.startsWith("GIF89a"))) {
        result.fault = QStringLiteral("not a GIF file");
        return result;
    }
    const uint8_t screenFlags = r.byte(10);
    const uint8_t background = r.byte(11);
    const uint8_t aspect = r.byte(12);
    r.skip(13);
    const qsizetype globalBytes = colourTableBytes(screenFlags);
    if (!r.has(globalBytes)) {
        result.fault = QStringLiteral("the colour table is cut short");
        return result;
    }
    const QByteArray globalTable = r.take(r.pos(), r.pos() + globalBytes);
    r.skip(globalBytes);

    QByteArray control; // the graphic control extension for the next image
    while (true) {
        if (!r.has(1)) {
            result.fault = QStringLiteral("the file ends without its trailer");
            return result;
        }
        const uint8_t introducer = r.byte(r.pos());
        if (introducer == 0x3B)
            return result;
        if (introducer == 0x21) {
            if (!r.has(2)) {
                result.fault = QStringLiteral("an extension is cut short");
                return result;
            }
            // Kept from the introducer on, so that a control extension can later be copied out
            // whole, terminator included.
            const qsizetype start = r.pos();
            const uint8_t label = r.byte(start + 1);
            r.skip(2);
            if (!r.skipSubBlocks()) {
                result.fault = QStringLiteral("an extension is cut short");
                return result;
            }
            // Of several control extensions before one image the last one counts; other extensions
            // are passed over.
            if (label == 0xF9)
                control = r.take(start, r.pos());
            continue;
        }
        // A block of unknown kind has no known length, so the walk cannot step over it.
        if (introducer != 0x2C) {
            result.fault = QStringLiteral("an unknown block");
            return result;
        }
        if (!r.has(10)) {
            result.fault = QStringLiteral("an image descriptor is cut short");
            return result;
        }
        const qsizetype at = r.pos();
        const uint16_t width = r.word(at + 5);
        const uint16_t height = r.word(at + 7);
        const uint8_t imageFlags = r.byte(at + 9);
        // Multiplied in 64 bits, because two 16-bit sides can exceed a 32-bit integer.
        if (width == 0 || height == 0 || int64_t(width) * height > kMostFramePixels) {
            result.fault = QStringLiteral("a frame of %1 x %2 pixels").arg(width).arg(height);
            return result;
        }
        // Checked before the frame is added: frame 2000 is kept, and one more image ends the walk.
        if (result.frames.size() >= kMostFrames) {
            result.fault = QStringLiteral("more than %1 frames").arg(kMostFrames);
            return result;
        }
        r.skip(10);
        const qsizetype localBytes = colourTableBytes(imageFlags);
        if (!r.has(localBytes + 1)) {
            result.fault = QStringLiteral("an image is cut short");
            return result;
        }
        // Marks the start of the local table, so that table, code size and sub-blocks are copied
        // in one piece.
        const qsizetype dataFrom = r.pos();
        r.skip(localBytes + 1); // the table and the LZW code size
        if (!r.skipSubBlocks()) {
            result.fault = QStringLiteral("an image is cut short");
            return result;
        }
        QByteArray one("GIF89a");
        putWord(one, width);
        putWord(one, height);
        // The flags must go with the global table unchanged, since a decoder works out the table's
        // length from them.
        one.append(char(screenFlags));
        one.append(char(background));
        one.append(char(aspect));
        one.append(globalTable);
        one.append(control);
        one.append(char(0x2C));
        putWord(one, 0);
        putWord(one, 0);
        putWord(one, width);
        putWord(one, height);
        one.append(char(imageFlags));
        one.append(r.take(dataFrom, r.pos()));
        one.append(char(0x3B));
        result.frames.append(one);
        // A control extension serves one image; left in place, it would give its delay and
        // transparency to a following image that has none.
        control.clear();
    }
}

} // namespace quill::matrix::gif

/*
 * Converts single values to and from the little-endian bytes of a record. The writer appends each
 * field to a growing buffer; the reader moves one position through a borrowed array, and its field
 * reads all go through take(), which checks the bounds. Fields carry no tag, so they must be read
 * in the order and widths they were written.
 */
#include "core/RecordCodec.h"

#include "core/Cp1252.h"

#include <QtEndian>
#include <cstring>
#include <limits>

namespace quill {

void ByteWriter::putI16(int16_t v)
{
    char b[2];
    qToLittleEndian(v, b);
    buffer_.append(b, 2);
}

void ByteWriter::putI32(int32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    buffer_.append(b, 4);
}

void ByteWriter::putF32(float v)
{
    // The bits are copied into an integer, so byte order is settled without converting the value:
    // 1.0f is stored as 00 00 80 3F.
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    char b[4];
    qToLittleEndian(bits, b);
    buffer_.append(b, 4);
}

void ByteWriter::putFixed(const QString &text, int width)
{
    // The cut counts characters and the padding counts encoded bytes: "Dimmer" in width 8 gets two
    // blanks.
    QByteArray bytes = cp1252::encode(text.left(width));
    if (bytes.size() < width)
        bytes.append(width - bytes.size(), ' ');
    buffer_.append(bytes);
}

void ByteWriter::putVText(const QString &text)
{
    // Checked before anything is appended, so a refused text leaves the buffer as it was.
    if (text.size() > std::numeric_limits<int16_t>::max())
        throw FormatError(
            QStringLiteral("A text of %1 characters is too long to be stored").arg(text.size()));
    putI16(static_cast<int16_t>(text.size()));
    buffer_.append(cp1252::encode(text));
}

// The array is kept by reference and must outlive the reader. A negative end means the whole
// array; one beyond it is clipped.
ByteReader::ByteReader(const QByteArray &bytes, qsizetype start, qsizetype end)
    : bytes_(bytes)
    , pos_(start)
    , end_(end < 0 ? bytes.size() : std::min(end, bytes.size()))
{
    if (pos_ < 0 || pos_ > end_)
        throw FormatError(QStringLiteral("Read position outside the file"));
}

const char *ByteReader::take(qsizetype count)
{
    // Comparing with what remains avoids an overflowing sum, and a refused read leaves the
    // position unmoved.
    if (count < 0 || count > end_ - pos_)
        throw FormatError(QStringLiteral("Unexpected end of file at byte %1").arg(pos_));
    const char *p = bytes_.constData() + pos_;
    pos_ += count;
    return p;
}

uint8_t ByteReader::u8()
{
    return static_cast<uint8_t>(*take(1));
}

int16_t ByteReader::i16()
{
    return qFromLittleEndian<int16_t>(take(2));
}

int32_t ByteReader::i32()
{
    return qFromLittleEndian<int32_t>(take(4));
}

float ByteReader::f32()
{
    const uint32_t bits = qFromLittleEndian<uint32_t>(take(4));
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

QString ByteReader::fixedRaw(int width)
{
    const char *p = take(width);
    // A field the writer never filled is zero bytes, and other programs end a text with
    // one: the text stops there, the rest of the width is padding.
    const void *zero = std::memchr(p, '\0', static_cast<size_t>(width));
    const qsizetype length = zero ? static_cast<const char *>(zero) - p : width;
    return cp1252::decode(p, length);
}

QString ByteReader::fixedWhole(int width)
{
    return cp1252::decode(take(width), width);
}

QString ByteReader::vtext()
{
    // Kept so that the error names where the length field begins, not the byte after it.
    const qsizetype at = pos_;
    const int16_t n = i16();
    if (n < 0)
        throw FormatError(QStringLiteral("Negative text length %1 at byte %2").arg(n).arg(at));
    const char *p = take(n);
    return cp1252::decode(p, n);
}

void ByteReader::skip(qsizetype count)
{
    take(count);
}

void ByteReader::seek(qsizetype pos)
{
    // The end itself is allowed and leaves nothing to read.
    if (pos < 0 || pos > end_)
        throw FormatError(QStringLiteral("Read position %1 outside the file").arg(pos));
    pos_ = pos;
}

QString trimBlanks(const QString &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == u' ')
        ++b;
    while (e > b && text.at(e - 1) == u' ')
        --e;
    return text.mid(b, e - b);
}

} // namespace quill

#pragma once

#include "core/DeskError.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// The little-endian field codec every file format of the desk is read and written with.
// Records are always built field by field through these two classes, never by copying
// a struct, so the byte layout stays what each format's header says.
//
// Field kinds shared by the formats:
//   bool   2 bytes, -1 (FF FF) true, 0 false; any non-zero value reads as true
//   i16    2 bytes signed;  i32 4 bytes signed;  f32 4-byte IEEE float;  byte 1 unsigned
//   fixed(w)  exactly w bytes of Windows-1252, left-aligned, blank-padded, cut to w;
//             read up to its first zero byte (a field never filled is all zeros)
//   vtext  i16 length n, then n bytes of Windows-1252
namespace quill {

// A file or record that does not hold what its layout says (too short, a negative or
// absurd count). Decoders turn it into their own refusal message.
class FormatError : public DeskError {
public:
    using DeskError::DeskError;
};

// Trims blanks (only 0x20) at both ends, the padding a fixed field is written with;
// QString::trimmed also removes tabs and line ends, which a fixed field may legitimately hold.
QString trimBlanks(const QString &text);

class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(qsizetype reserve) { buffer_.reserve(reserve); }

    void putU8(uint8_t v) { buffer_.append(static_cast<char>(v)); }
    void putI16(int16_t v);
    void putI32(int32_t v);
    void putF32(float v);
    void putBool(bool v) { putI16(v ? -1 : 0); }
    // Blank-padded text, cut to width.
    void putFixed(const QString &text, int width);
    // A field the writer never fills: width zero bytes.
    void putZeros(int width) { buffer_.append(width, '\0'); }
    // Throws FormatError when the text is longer than a 16-bit length can say.
    void putVText(const QString &text);
    void putBytes(const QByteArray &bytes) { buffer_.append(bytes); }

    qsizetype size() const { return buffer_.size(); }
    const QByteArray &bytes() const { return buffer_; }
    QByteArray take() { return std::move(buffer_); }

private:
    QByteArray buffer_;
};

// Reads fields from a byte array; every read past the end throws FormatError, so a
// decoder never looks outside its input whatever the file says.
class ByteReader {
public:
    explicit ByteReader(const QByteArray &bytes, qsizetype start = 0, qsizetype end = -1);

    uint8_t u8();
    int16_t i16();
    int32_t i32();
    float f32();
    bool boolean() { return i16() != 0; }
    // The width bytes as text up to the first zero byte, without trimming; the whole width
    // is taken either way.
    QString fixedRaw(int width);
    // The same with blanks removed at both ends (the usual Trim).
    QString fixed(int width) { return trimBlanks(fixedRaw(width)); }
    // Every byte of the field, zero bytes included: for a scrambled text, in which a zero
    // byte is one of its characters.
    QString fixedWhole(int width);
    QString vtext();
    void skip(qsizetype count);

    qsizetype position() const { return pos_; }
    qsizetype remaining() const { return end_ - pos_; }
    void seek(qsizetype pos);

private:
    const char *take(qsizetype count);

    const QByteArray &bytes_;
    qsizetype pos_;
    qsizetype end_;
};

} // namespace quill

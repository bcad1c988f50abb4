/*
 * Pins the byte layout of the record writer and reader, and the code page that turns texts into
 * bytes. Values written with ByteWriter are compared with literal bytes and read back by
 * ByteReader in the same order, since the bytes carry no type or field marks. Bad lengths and
 * short buffers have to end in FormatError.
 */
#include "core/RecordCodec.h"
#include "core/Cp1252.h"

#include <gtest/gtest.h>

using namespace quill;

TEST(RecordCodec, FieldsAreLittleEndianWithoutPadding)
{
    ByteWriter w;
    w.putBool(true);
    w.putBool(false);
    w.putI16(-2);
    w.putI32(0x01020304);
    w.putF32(1.0f);
    w.putU8(0xAB);
    w.putVText(QStringLiteral("none"));
    w.putFixed(QStringLiteral("ab"), 4);
    w.putZeros(2);
    // true is the 16-bit value -1 (ff ff), -2 is fe ff, 1.0f is 00 00 80 3f, "none" has its length
    // 04 00 in front, and "ab" in a width of 4 is filled up with blanks (20).
    EXPECT_EQ(w.bytes().toHex(' '),
        QByteArray("ff ff 00 00 fe ff 04 03 02 01 00 00 80 3f ab 04 00 6e 6f 6e 65 61 62 20 20 00 00"));

    const QByteArray bytes = w.bytes();
    ByteReader r(bytes);
    EXPECT_TRUE(r.boolean());
    EXPECT_FALSE(r.boolean());
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.i32(), 0x01020304);
    EXPECT_EQ(r.f32(), 1.0f);
    EXPECT_EQ(r.u8(), 0xAB);
    EXPECT_EQ(r.vtext(), QStringLiteral("none"));
    EXPECT_EQ(r.fixedRaw(4), QStringLiteral("ab  "));
    r.skip(2);
    EXPECT_EQ(r.remaining(), 0);
}

TEST(RecordCodec, FixedFieldsCutLongTexts)
{
    ByteWriter w;
    w.putFixed(QString(300, u'x'), 255);
    EXPECT_EQ(w.size(), 255);
    const QByteArray bytes = w.bytes();
    ByteReader r(bytes);
    EXPECT_EQ(r.fixed(255), QString(255, u'x'));
}

TEST(RecordCodec, AFixedFieldEndsAtItsFirstZeroByte)
{
    // A field the writer never filled is zero bytes; a text written into zeros ends at
    // the first of them.
    struct Case {
        const char *what;
        QByteArray bytes;
        QString raw;
        QString trimmed;
    };
    const Case cases[] = {
        {"all zeros", QByteArray(8, '\0'), QString(), QString()},
        {"text then zeros", QByteArray("ab\0\0\0\0\0\0", 8), QStringLiteral("ab"), QStringLiteral("ab")},
        {"blanks then zeros", QByteArray(" ab \0\0\0\0", 8), QStringLiteral(" ab "), QStringLiteral("ab")},
        {"zero inside", QByteArray("ab\0cd   ", 8), QStringLiteral("ab"), QStringLiteral("ab")},
        {"no zero", QByteArray(" ab     ", 8), QStringLiteral(" ab     "), QStringLiteral("ab")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The field stands twice in the buffer so that fixedRaw and fixed each take one from the
        // same reader; only if the first consumes its full 8 bytes does the second begin at the
        // right place.
        const QByteArray twice = c.bytes + c.bytes;
        ByteReader r(twice);
        EXPECT_EQ(r.fixedRaw(8), c.raw);
        EXPECT_EQ(r.fixed(8), c.trimmed);
        EXPECT_EQ(r.remaining(), 0) << "the whole width is taken";
        ByteReader whole(c.bytes);
        EXPECT_EQ(whole.fixedWhole(8), cp1252::decode(c.bytes)) << "a scrambled text keeps its zero bytes";
    }
}

TEST(RecordCodec, ReadsPastTheEndAndNegativeLengthsAreRefused)
{
    const QByteArray shortInt("\x01", 1);
    ByteReader a(shortInt);
    EXPECT_THROW(a.i16(), FormatError);

    const QByteArray negative("\xff\xff", 2); // length -1
    ByteReader b(negative);
    EXPECT_THROW(b.vtext(), FormatError);

    const QByteArray tooLong("\x10\x00"
                             "abc",
        5); // says 16, holds 3
    ByteReader c(tooLong);
    EXPECT_THROW(c.vtext(), FormatError);
    EXPECT_THROW(c.seek(6), FormatError);
}

TEST(Cp1252, HighBytesAreTheCodePagesNotLatin1)
{
    // Byte 81 has no character in code page 1252; it decodes to U+0081 so that encoding gives the
    // same byte back.
    const QByteArray bytes("\x80\x93\x94\xe9\x81", 5);
    const QString text = cp1252::decode(bytes);
    EXPECT_EQ(text, QString::fromUtf8("\u20ac\u201c\u201d\u00e9\u0081"));
    EXPECT_EQ(cp1252::encode(text), bytes);
    // A character outside the code page becomes a question mark, so this direction loses it.
    EXPECT_EQ(cp1252::encode(QString::fromUtf8("\u4e2d")), QByteArray("?"));
}

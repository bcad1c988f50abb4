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
    const QByteArray bytes("\x80\x93\x94\xe9\x81", 5);
    const QString text = cp1252::decode(bytes);
    EXPECT_EQ(text, QString::fromUtf8("\u20ac\u201c\u201d\u00e9\u0081"));
    EXPECT_EQ(cp1252::encode(text), bytes);
    EXPECT_EQ(cp1252::encode(QString::fromUtf8("\u4e2d")), QByteArray("?"));
}

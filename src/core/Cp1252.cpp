#include "core/Cp1252.h"

#include <array>

namespace quill::cp1252 {
namespace {

// 0x80..0x9F; the five bytes the code page leaves undefined map to the control
// characters of the same number, as Windows' own conversion does, so they round-trip.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

} // namespace

QChar fromByte(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return QChar(kHigh[b - 0x80]);
    return QChar(char16_t(b));
}

unsigned char toByte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    for (size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    }
    return '?';
}

QString decode(const char *bytes, qsizetype length)
{
    // An empty text takes no memory (still an empty text, not a null one), and any other
    // exactly its length: a show reads tens of thousands of texts and keeps them all.
    if (length <= 0)
        return QStringLiteral("");
    QString out(length, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < length; ++i)
        dst[i] = fromByte(static_cast<unsigned char>(bytes[i]));
    return out;
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.resize(text.size());
    char *dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        dst[i] = static_cast<char>(toByte(text.at(i)));
    return out;
}

} // namespace quill::cp1252

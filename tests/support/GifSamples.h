#pragma once

#include <QByteArray>
#include <cstdint>
#include <initializer_list>

// Small GIF files made byte by byte for the tests: Qt writes no GIFs.
namespace quill::test::gif {

inline void word(QByteArray &b, uint16_t v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

// The file's head: a screen of w x h with a two-colour global table (white, black).
inline QByteArray head(uint16_t w, uint16_t h)
{
    QByteArray b("GIF89a");
    word(b, w);
    word(b, h);
    b.append(char(0x80)); // global table of 2
    b.append(char(0));
    b.append(char(0));
    b.append(QByteArray::fromHex("ffffff000000"));
    return b;
}

// One image of w x h at (left, top) with a local two-colour table (colour, black), every
// pixel index 0 and so in that colour. The LZW data codes a clear, index 0 and the end
// for a 1 x 1 image; for more pixels a run of index-0 codes with clears between keeps
// the code size at 3 bits. extra bytes ride in the data's sub-block after the end code.
inline QByteArray image(uint16_t left, uint16_t top, uint16_t w, uint16_t h, uint32_t rgb,
    bool transparent = false, const QByteArray &extra = {})
{
    QByteArray b;
    b.append(QByteArray::fromHex("21f904"));
    b.append(char(transparent ? 0x01 : 0x00));
    word(b, 10);
    b.append(char(0));
    b.append(char(0));
    b.append(char(0x2C));
    word(b, left);
    word(b, top);
    word(b, w);
    word(b, h);
    b.append(char(0x80)); // local table of 2
    b.append(char((rgb >> 16) & 0xFF));
    b.append(char((rgb >> 8) & 0xFF));
    b.append(char(rgb & 0xFF));
    b.append(QByteArray::fromHex("000000"));
    b.append(char(2)); // LZW minimum code size
    // Codes of 3 bits, least significant first: per pixel "clear, 0", then "end".
    QByteArray data;
    uint32_t acc = 0;
    int bits = 0;
    const auto put = [&](uint32_t code) {
        acc |= code << bits;
        bits += 3;
        while (bits >= 8) {
            data.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    for (int i = 0; i < int(w) * h; ++i) {
        put(4);
        put(0);
    }
    put(5);
    if (bits > 0)
        data.append(char(acc & 0xFF));
    data.append(extra);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray piece = data.mid(at, 255);
        b.append(char(piece.size()));
        b.append(piece);
    }
    b.append(char(0));
    return b;
}

inline QByteArray file(uint16_t w, uint16_t h, std::initializer_list<QByteArray> images)
{
    QByteArray b = head(w, h);
    for (const QByteArray &i : images)
        b.append(i);
    b.append(char(0x3B));
    return b;
}

} // namespace quill::test::gif

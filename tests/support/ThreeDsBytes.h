#pragma once

#include <QByteArray>
#include <QtEndian>
#include <array>
#include <vector>

namespace quill::test {

// Hand-built .3DS files, chunk by chunk, for the reader's golden tests, the fuzz seeds and
// the models the window tests insert.
inline QByteArray threeDsChunk(uint16_t id, const QByteArray &body)
{
    QByteArray c(6, '\0');
    qToLittleEndian<uint16_t>(id, c.data());
    qToLittleEndian<uint32_t>(uint32_t(body.size() + 6), c.data() + 2);
    return c + body;
}

inline QByteArray le16(uint16_t v)
{
    QByteArray b(2, '\0');
    qToLittleEndian<uint16_t>(v, b.data());
    return b;
}

inline QByteArray leF32(float v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<float>(v, b.data());
    return b;
}

// A file with one object of the given vertices (file axes, z up) and triangles.
inline QByteArray threeDsFile(const std::vector<std::array<float, 3>> &vertices,
    const std::vector<std::array<uint16_t, 3>> &faces, const QByteArray &name = "box")
{
    QByteArray v = le16(uint16_t(vertices.size()));
    for (const auto &p : vertices)
        v += leF32(p[0]) + leF32(p[1]) + leF32(p[2]);
    QByteArray f = le16(uint16_t(faces.size()));
    for (const auto &t : faces)
        f += le16(t[0]) + le16(t[1]) + le16(t[2]) + le16(7);
    // A material list after the faces, which the reader steps over.
    f += threeDsChunk(0x4130, QByteArray("grey\0", 5) + le16(0));
    const QByteArray mesh = threeDsChunk(0x4100, threeDsChunk(0x4110, v) + threeDsChunk(0x4120, f));
    const QByteArray object = threeDsChunk(0x4000, name + QByteArray(1, '\0') + mesh);
    // A version chunk before the editor, also stepped over.
    return threeDsChunk(0x4D4D, threeDsChunk(0x0002, QByteArray(4, '\3')) + threeDsChunk(0x3D3D, object));
}

// A pyramid on a square base one unit wide: 5 vertices, 6 triangles.
inline QByteArray threeDsPyramid()
{
    return threeDsFile({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, 1}},
        {{0, 1, 2}, {0, 2, 3}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}}, "pyramid");
}

} // namespace quill::test

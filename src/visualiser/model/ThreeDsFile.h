#pragma once

#include "visualiser/model/SceneMath.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace quill::scene {

// The 3-D object files of 3dObjects (.3DS): a tree of chunks, little-endian.
//
//   every chunk   offset 0  size 2  id      u16
//                 offset 2  size 4  length  u32, the whole chunk with these 6 bytes
//                 offset 6          the chunk's data, then its sub-chunks
//
//   0x4D4D main             sub-chunks only
//     0x3D3D editor         sub-chunks only
//       0x4000 object       a name ending in a 0 byte, then sub-chunks
//         0x4100 trimesh    sub-chunks only
//           0x4110 vertices u16 count, then count x (x, y, z) f32
//           0x4120 faces    u16 count, then count x (a, b, c, flags) u16, then sub-chunks
//                           (materials, smoothing) that are not read
//
// Every other chunk is stepped over by its length. The file's z is up; the mesh read here
// is in the scene's axes (y up): (x, y, z) of the file is (x, z, -y) of the scene. All the
// objects' trimeshes are read into one mesh.
inline constexpr int kChunkHeader = 6;
inline constexpr uint16_t kChunkMain = 0x4D4D;
inline constexpr uint16_t kChunkEditor = 0x3D3D;
inline constexpr uint16_t kChunkObject = 0x4000;
inline constexpr uint16_t kChunkTriMesh = 0x4100;
inline constexpr uint16_t kChunkVertices = 0x4110;
inline constexpr uint16_t kChunkFaces = 0x4120;
static_assert(kChunkHeader == sizeof(uint16_t) + sizeof(uint32_t));
// More triangles than this would make every frame of the view crawl; such a model is refused.
inline constexpr size_t kMaxTriangles = 200000;
inline constexpr qint64 kMaxFileBytes = 64 << 20;

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<std::array<uint32_t, 3>> faces;
    // The bounds of the vertices (both 0 for an empty mesh).
    Vec3 low;
    Vec3 high;
};

// Reads a whole .3DS file. A cut, bad or empty file gives false and says why in error,
// leaving mesh empty; no input can crash the reader.
bool decodeThreeDs(const QByteArray &bytes, Mesh &mesh, QString &error);
bool readThreeDsFile(const QString &path, Mesh &mesh, QString &error);

} // namespace quill::scene

/*
 * Turns the bytes of a 3DS file into one triangle mesh with its bounds. The chunk tree is walked
 * by nested visits: each level descends only into the ids it knows, and the trimesh level appends
 * vertices and faces straight to the caller's mesh. Broken input is thrown as an error from any
 * depth and caught in one place, where the half-filled mesh is emptied and the text handed back.
 * Bounds are taken last, once at least one triangle is known to exist.
 */
#include "visualiser/model/ThreeDsFile.h"

#include "core/RecordCodec.h"

#include <QFile>
#include <algorithm>

namespace quill::scene {
namespace {

// Both positions are absolute offsets into the whole file, so a sub-chunk can be walked without
// rebasing. A chunk with no data has data equal to end.
struct Chunk {
    uint16_t id = 0;
    qsizetype data = 0; // the first byte after the header
    qsizetype end = 0; // one past the chunk's last byte
};

// The chunk at pos within [pos, end): its length must hold its own header and stay inside
// its parent.
Chunk chunkAt(const QByteArray &bytes, qsizetype pos, qsizetype end)
{
    // Callers check beforehand that a full header fits between pos and end.
    ByteReader r(bytes, pos, end);
    Chunk c;
    c.id = static_cast<uint16_t>(r.i16());
    const auto length = static_cast<uint32_t>(r.i32());
    if (length < kChunkHeader || static_cast<qsizetype>(length) > end - pos)
        throw FormatError(
            QStringLiteral("chunk %1 at byte %2 says it is %3 bytes long, which its file does not hold")
                .arg(c.id, 4, 16, QLatin1Char('0'))
                .arg(pos)
                .arg(length));
    c.data = pos + kChunkHeader;
    c.end = pos + static_cast<qsizetype>(length);
    return c;
}

class Reader {
public:
    Reader(const QByteArray &bytes, Mesh &mesh)
        : bytes_(bytes)
        , mesh_(mesh)
    {
    }

    // Walks the sub-chunks in [pos, end), calling visit for each.
    template<typename Visit> void walk(qsizetype pos, qsizetype end, Visit visit)
    {
        // Ends on any input, because chunkAt refuses a length below 6 and so pos moves forward
        // each time. An empty range makes no visits.
        while (pos < end) {
            if (end - pos < kChunkHeader)
                throw FormatError(QStringLiteral("the file ends inside a chunk header at byte %1").arg(pos));
            const Chunk c = chunkAt(bytes_, pos, end);
            visit(c);
            pos = c.end;
        }
    }

    // Ids that match nothing are stepped over, yet their lengths are still checked by walk.
    void mainChunk(const Chunk &c)
    {
        walk(c.data, c.end, [this](const Chunk &sub) {
            if (sub.id == kChunkEditor)
                walk(sub.data, sub.end, [this](const Chunk &o) {
                    if (o.id == kChunkObject)
                        object(o);
                });
        });
    }

    void object(const Chunk &c)
    {
        // The name, up to its 0 byte.
        qsizetype pos = c.data;
        // The search stops at the chunk's end, so an unterminated name cannot run on into the next
        // chunk.
        while (pos < c.end && bytes_.at(pos) != '\0')
            ++pos;
        if (pos >= c.end)
            throw FormatError(QStringLiteral("an object's name at byte %1 has no end").arg(c.data));
        walk(pos + 1, c.end, [this](const Chunk &sub) {
            if (sub.id == kChunkTriMesh)
                triMesh(sub);
        });
    }

    void triMesh(const Chunk &c)
    {
        // Face indices in the file count from 0 within their own trimesh. If 8 vertices are
        // already in the mesh, this trimesh's vertex 2 is stored as 10.
        const auto first = static_cast<uint32_t>(mesh_.vertices.size());
        uint32_t count = 0;
        // Faces are checked against count as they are read, so the vertices have to come first.
        bool faces = false;
        walk(c.data, c.end, [&](const Chunk &sub) {
            if (sub.id == kChunkVertices) {
                if (faces)
                    throw FormatError(QStringLiteral("a trimesh's faces at byte %1 come before its vertices")
                                          .arg(sub.data - kChunkHeader));
                ByteReader r(bytes_, sub.data, sub.end);
                const auto n = static_cast<uint16_t>(r.i16());
                if (r.remaining() < qsizetype(n) * 12)
                    throw FormatError(
                        QStringLiteral("a vertex list says %1 vertices and holds %2 bytes of them")
                            .arg(n)
                            .arg(r.remaining()));
                for (uint16_t i = 0; i < n; ++i) {
                    const float x = r.f32(), y = r.f32(), z = r.f32();
                    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
                        throw FormatError(QStringLiteral("vertex %1 is not a number").arg(i + 1));
                    // A quarter turn about x, not a mirror, so triangles keep their winding: (1,
                    // 2, 3) becomes (1, 3, -2).
                    mesh_.vertices.push_back({x, z, -y});
                }
                count += n;
            } else if (sub.id == kChunkFaces) {
                faces = true;
                ByteReader r(bytes_, sub.data, sub.end);
                const auto n = static_cast<uint16_t>(r.i16());
                if (r.remaining() < qsizetype(n) * 8)
                    throw FormatError(QStringLiteral("a face list says %1 faces and holds %2 bytes of them")
                                          .arg(n)
                                          .arg(r.remaining()));
                // The limit is on the sum over all trimeshes and is tested before adding: 199990
                // held and 10 more pass, 11 more do not.
                if (mesh_.faces.size() + n > kMaxTriangles)
                    throw FormatError(
                        QStringLiteral("the model has more than %1 triangles").arg(kMaxTriangles));
                for (uint16_t i = 0; i < n; ++i) {
                    std::array<uint32_t, 3> f {};
                    for (uint32_t &index : f) {
                        const auto v = static_cast<uint16_t>(r.i16());
                        if (v >= count)
                            throw FormatError(QStringLiteral("face %1 names vertex %2 of a trimesh of %3")
                                                  .arg(i + 1)
                                                  .arg(v)
                                                  .arg(count));
                        index = first + v;
                    }
                    // Each face takes 8 bytes, three indices and this field; without the skip the
                    // next face would start 2 bytes early.
                    r.skip(2); // the edge flags
                    mesh_.faces.push_back(f);
                }
            }
        });
    }

private:
    const QByteArray &bytes_;
    Mesh &mesh_;
};

} // namespace

bool decodeThreeDs(const QByteArray &bytes, Mesh &mesh, QString &error)
{
    mesh = {};
    error.clear();
    try {
        if (bytes.size() < kChunkHeader)
            throw FormatError(QStringLiteral("the file is too short for a 3DS file"));
        const Chunk c = chunkAt(bytes, 0, bytes.size());
        if (c.id != kChunkMain)
            throw FormatError(QStringLiteral("the file is not a 3DS file"));
        Reader(bytes, mesh).mainChunk(c);
        if (mesh.faces.empty())
            throw FormatError(QStringLiteral("the file holds no triangles"));
    } catch (const DeskError &e) {
        // Trimeshes read before the error are already in the mesh, so they are dropped here.
        mesh = {};
        error = e.description();
        return false;
    }
    // front() is valid because a face is accepted only if its indices name existing vertices.
    // Starting from a real vertex instead of 0 keeps the origin out of the bounds: x from 5 to 8
    // gives low 5.
    mesh.low = mesh.high = mesh.vertices.front();
    for (const Vec3 &v : mesh.vertices) {
        mesh.low = {std::min(mesh.low.x, v.x), std::min(mesh.low.y, v.y), std::min(mesh.low.z, v.z)};
        mesh.high = {std::max(mesh.high.x, v.x), std::max(mesh.high.y, v.y), std::max(mesh.high.z, v.z)};
    }
    return true;
}

bool readThreeDsFile(const QString &path, Mesh &mesh, QString &error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        mesh = {};
        error = QStringLiteral("the file cannot be opened");
        return false;
    }
    // Tested before readAll so that an oversized file is not loaded into memory; exactly 64 MB
    // still passes.
    if (f.size() > kMaxFileBytes) {
        mesh = {};
        error = QStringLiteral("the file is larger than %1 MB").arg(kMaxFileBytes >> 20);
        return false;
    }
    return decodeThreeDs(f.readAll(), mesh, error);
}

} // namespace quill::scene

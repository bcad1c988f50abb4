// The 3-D object files (.3DS): the decode, and a model that decodes placed in a scene and
// drawn by the view's renderer as the visualiser would.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "visualiser/model/KeptScene.h"
#include "visualiser/model/SceneRenderer.h"
#include "visualiser/model/ThreeDsFile.h"

#include <cmath>

namespace quill::fuzz {

int three_ds(const uint8_t *data, size_t size)
{
    prepareOnce();
    scene::Mesh mesh;
    QString error;
    if (!scene::decodeThreeDs(bytesOf(data, size), mesh, error)) {
        // A refusal owes two things: a reason in error and an empty mesh, even if decoding stopped
        // halfway.
        if (error.isEmpty())
            fail("three_ds", QStringLiteral("a refused file says nothing"));
        if (!mesh.vertices.empty() || !mesh.faces.empty())
            fail("three_ds", QStringLiteral("a refused file left a mesh behind"));
        return 0;
    }
    // An accepted file holds at least one triangle and at most kMaxTriangles.
    if (mesh.faces.empty() || mesh.faces.size() > scene::kMaxTriangles)
        fail("three_ds", QStringLiteral("%1 triangles read").arg(mesh.faces.size()));
    // Indices count from 0: with 8 vertices, 7 is the last one allowed and 8 fails.
    for (const auto &f : mesh.faces)
        for (const uint32_t v : f)
            if (v >= mesh.vertices.size())
                fail("three_ds",
                    QStringLiteral("a face names vertex %1 of %2").arg(v).arg(mesh.vertices.size()));
    for (const scene::Vec3 &v : mesh.vertices) {
        // Tested before the bounds because < and > are both false for NaN, so the next check would
        // let one through.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            fail("three_ds", QStringLiteral("a vertex is not a number"));
        // The bounds are inclusive and compared without tolerance: a vertex exactly on low or high
        // passes.
        if (v.x < mesh.low.x || v.y < mesh.low.y || v.z < mesh.low.z || v.x > mesh.high.x || v.y > mesh.high.y
            || v.z > mesh.high.z)
            fail("three_ds", QStringLiteral("a vertex lies outside the model's bounds"));
    }
    // Through the scene and the renderer, from the front and from above.
    KeptScene s;
    // The scene takes a path, so the same bytes go to a file first; a refusal by addObject then
    // contradicts the decode above.
    const QString path = scratchFile(QStringLiteral("model.3ds"), bytesOf(data, size));
    SceneObjectLook look;
    look.sizeX = look.sizeY = look.sizeZ = 33.3f;
    if (s.addObject(1, look, path, QStringLiteral("object1")) != kObjectAdded)
        fail("three_ds", QStringLiteral("a model that decodes is refused by the scene"));
    // Neither frame's result is looked at: the drawing has only to get through.
    scene::ViewOptions options;
    options.width = 320;
    options.height = 240;
    (void)scene::SceneRenderer::frame(s, options);
    s.setCameraX(90);
    (void)scene::SceneRenderer::frame(s, options);
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(three_ds)

#pragma once

#include <QString>
#include <cstdint>

namespace quill {

// One 3-D object of the visualiser scene, saved with the show.
struct clsThreeDObject {
    float Transperency = 0; // never stored in the show file
    float Scalez = 0;
    float ScaleY = 0;
    float ScaleX = 0;
    int32_t ObjectColor = 0; // red + 256 x green + 65536 x blue
    float zRotation = 0;
    float yRotation = 0;
    float xRotation = 0;
    float z = 0;
    float Y = 0;
    float x = 0;
    QString objectAlias;
    QString fileNamePath;

    bool operator==(const clsThreeDObject &) const = default;
};

// The six wall textures of the visualiser room (paths of image files).
struct clsWallTextures {
    QString ceiling;
    QString leftWall;
    QString rightWall;
    QString backWall;
    QString frontWall;
    QString floor;

    bool operator==(const clsWallTextures &) const = default;
};

} // namespace quill

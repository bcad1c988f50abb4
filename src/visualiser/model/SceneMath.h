#pragma once

#include <cmath>

namespace quill::scene {

// The few vector operations the renderer needs, on plain floats: scene units, y up.
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const Vec3 &) const = default;
};

inline Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
inline float dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a)
{
    return std::sqrt(dot(a, a));
}
inline Vec3 normalised(Vec3 a)
{
    const float l = length(a);
    return l > 0 ? a * (1 / l) : Vec3 {};
}

inline constexpr float kPi = 3.14159265358979f;
inline float radians(float degrees)
{
    return degrees * kPi / 180;
}

// Rotations about one axis, right-handed, angles in degrees.
inline Vec3 rotateX(Vec3 v, float degrees)
{
    const float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}
inline Vec3 rotateY(Vec3 v, float degrees)
{
    const float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
inline Vec3 rotateZ(Vec3 v, float degrees)
{
    const float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// A placement's rotations: about x first, then y, then z.
inline Vec3 rotateXYZ(Vec3 v, float rx, float ry, float rz)
{
    return rotateZ(rotateY(rotateX(v, rx), ry), rz);
}

} // namespace quill::scene

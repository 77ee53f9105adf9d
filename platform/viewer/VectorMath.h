/*
 * Gives the host's vector componentwise sums, scaling, products and length, and a normalize that
 * reports failure.
 */
#pragma once
// Arithmetic on the host's Vector3d.

#include "platform/viewer/HostApi.h"

#include <cmath>

namespace talmera {

inline Vector3d operator+(const Vector3d& a, const Vector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3d operator-(const Vector3d& a, const Vector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3d operator*(const Vector3d& v, double factor) { return {v.x * factor, v.y * factor, v.z * factor}; }
inline double dot(const Vector3d& a, const Vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Right-handed: x cross y gives z, and swapping the arguments flips the sign.
inline Vector3d cross(const Vector3d& a, const Vector3d& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const Vector3d& v) { return std::sqrt(dot(v, v)); }

// Scales v to length 1; false (v unchanged) when it has no usable direction.
inline bool normalize(Vector3d& v)
{
    double size = length(v);
    // The negated comparison also catches NaN, which fails every ordering; isfinite stops a length
    // that overflowed to infinity.
    if (!(size > 1e-12) || !std::isfinite(size))
        return false;
    v = v * (1.0 / size);
    return true;
}

}

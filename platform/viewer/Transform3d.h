#pragma once
// A placement in space: a linear part (three axis columns, possibly scaled) and a translation.

#include "platform/viewer/HostApi.h"

namespace talmera {

class Transform3d {
public:
    // The identity.
    Transform3d() = default;
    // Maps (1,0,0), (0,1,0), (0,0,1) to the axes and the origin to origin.
    Transform3d(Vector3d x_axis, Vector3d y_axis, Vector3d z_axis, Vector3d origin);

    // A right-handed frame from a z axis and a direction in the xz plane, as IFC places things.
    // Missing or degenerate directions fall back to the global axes.
    static Transform3d frame(Vector3d origin, const Vector3d* z_axis, const Vector3d* x_direction);

    Vector3d apply(const Vector3d& point) const;
    // This transform after inner: (this * inner).apply(p) == apply(inner.apply(p)).
    Transform3d operator*(const Transform3d& inner) const;
    // Exactly the same numbers.
    bool operator==(const Transform3d& other) const;

private:
    Vector3d m_x{1, 0, 0};
    Vector3d m_y{0, 1, 0};
    Vector3d m_z{0, 0, 1};
    Vector3d m_origin{0, 0, 0};
};

}

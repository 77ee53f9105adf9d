/*
 * Maps points through three axis columns and an origin, builds such frames from possibly missing
 * directions, and chains them.
 */
#include "platform/viewer/Transform3d.h"

#include "platform/viewer/VectorMath.h"

#include <cmath>

namespace talmera {

Transform3d::Transform3d(Vector3d x_axis, Vector3d y_axis, Vector3d z_axis, Vector3d origin)
    : m_x(x_axis), m_y(y_axis), m_z(z_axis), m_origin(origin)
{
}

Transform3d Transform3d::frame(Vector3d origin, const Vector3d* z_axis, const Vector3d* x_direction)
{
    Vector3d z = z_axis != nullptr ? *z_axis : Vector3d{0, 0, 1};
    if (!normalize(z))
        z = {0, 0, 1};
    Vector3d x = x_direction != nullptr ? *x_direction : Vector3d{1, 0, 0};
    // Removing the part along z makes x perpendicular to it: z (0,0,1) and x (1,0,1) leave
    // (1,0,0).
    x = x - z * dot(x, z);
    if (!normalize(x)) {
        // The direction lies along z: take any axis across it.
        x = std::fabs(z.x) < 0.9 ? Vector3d{1, 0, 0} : Vector3d{0, 1, 0};
        x = x - z * dot(x, z);
        normalize(x);
    }
    return Transform3d(x, cross(z, x), z, origin);
}

Vector3d Transform3d::apply(const Vector3d& p) const
{
    return {m_origin.x + m_x.x * p.x + m_y.x * p.y + m_z.x * p.z,
            m_origin.y + m_x.y * p.x + m_y.y * p.y + m_z.y * p.z,
            m_origin.z + m_x.z * p.x + m_y.z * p.y + m_z.z * p.z};
}

Transform3d Transform3d::operator*(const Transform3d& inner) const
{
    Vector3d zero{0, 0, 0};
    Vector3d origin = apply(inner.m_origin);
    // apply adds the translation, which axis directions must not carry, so its image of zero is
    // subtracted again.
    Vector3d base = apply(zero);
    return Transform3d(apply(inner.m_x) - base, apply(inner.m_y) - base, apply(inner.m_z) - base, origin);
}

bool Transform3d::operator==(const Transform3d& other) const
{
    auto same = [](const Vector3d& a, const Vector3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    return same(m_x, other.m_x) && same(m_y, other.m_y) && same(m_z, other.m_z) && same(m_origin, other.m_origin);
}

}

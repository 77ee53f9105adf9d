/*
 * Grows a box point by point. The empty flag, not the corner values, tells whether anything was
 * taken in, since zeros are also valid coordinates.
 */
#include "platform/viewer/Box.h"

#include <algorithm>
#include <cmath>

namespace talmera {

// Adding both points sorts each axis, so the two corners may come in any order.
Box::Box(Vector3d min, Vector3d max)
{
    add(min);
    add(max);
}

Vector3d Box::center() const
{
    return {(m_min.x + m_max.x) / 2, (m_min.y + m_max.y) / 2, (m_min.z + m_max.z) / 2};
}

double Box::diagonal() const
{
    if (m_empty)
        return 0.0;
    return std::hypot(m_max.x - m_min.x, m_max.y - m_min.y, m_max.z - m_min.z);
}

void Box::add(const Vector3d& point)
{
    if (m_empty) {
        m_min = m_max = point;
        m_empty = false;
        return;
    }
    m_min = {std::min(m_min.x, point.x), std::min(m_min.y, point.y), std::min(m_min.z, point.z)};
    m_max = {std::max(m_max.x, point.x), std::max(m_max.y, point.y), std::max(m_max.z, point.z)};
}

// An empty box is skipped, or its zero corners would pull the origin in.
void Box::add(const Box& other)
{
    if (other.m_empty)
        return;
    add(other.m_min);
    add(other.m_max);
}

// An empty box lies in every box, while an empty box holds only another empty one.
bool Box::contains(const Box& other, double tolerance) const
{
    if (other.m_empty)
        return true;
    if (m_empty)
        return false;
    return other.m_min.x >= m_min.x - tolerance && other.m_min.y >= m_min.y - tolerance &&
           other.m_min.z >= m_min.z - tolerance && other.m_max.x <= m_max.x + tolerance &&
           other.m_max.y <= m_max.y + tolerance && other.m_max.z <= m_max.z + tolerance;
}

Bounds Box::to_bounds() const { return Bounds{m_min, m_max}; }

}

#pragma once
// An axis-aligned box in model coordinates; a new box is empty and grows with what it takes in.

#include "platform/viewer/HostApi.h"

namespace talmera {

class Box {
public:
    Box() = default;
    Box(Vector3d min, Vector3d max);

    bool empty() const { return m_empty; }
    const Vector3d& min() const { return m_min; }
    const Vector3d& max() const { return m_max; }
    Vector3d center() const;
    // The length of the diagonal; 0 for an empty box.
    double diagonal() const;

    void add(const Vector3d& point);
    void add(const Box& other);
    bool contains(const Box& other, double tolerance = 0.0) const;

    // The host record; zeros for an empty box.
    Bounds to_bounds() const;

private:
    Vector3d m_min{0, 0, 0};
    Vector3d m_max{0, 0, 0};
    bool m_empty{true};
};

}

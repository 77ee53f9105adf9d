/*
 * Moves the camera while keeping it aimed at a center point, three times its factor away.
 */
#include "platform/viewer/View.h"

#include "platform/viewer/VectorMath.h"

#include <algorithm>

namespace talmera {

namespace {

// Seen from the front left, from above.
constexpr Vector3d kDefaultDirection{0.5773502691896258, 0.5773502691896258, -0.5773502691896258};
constexpr Vector3d kDefaultUp{0, 0, 1};

}

View::View()
{
    // set_direction reads the factor, so it is set first.
    m_camera.factor = 1.0;
    set_default_direction();
}

void View::set_direction(Vector3d direction, Vector3d up)
{
    if (!normalize(direction))
        return;
    // The point looked at is worked out from the old direction before that is overwritten.
    Vector3d center = m_camera.position + m_camera.direction * (m_camera.factor * 3);
    m_camera.direction = direction;
    m_camera.up = up;
    m_camera.position = center - direction * (m_camera.factor * 3);
}

void View::set_default_direction() { set_direction(kDefaultDirection, kDefaultUp); }

void View::zoom_to(const Box& box)
{
    if (box.empty())
        return;
    Vector3d direction = m_camera.direction;
    if (!normalize(direction))
        direction = kDefaultDirection;
    // A diagonal of 2000 gives radius 1000, factor 1050 and distance 3150; the floor of 1 keeps a
    // box without extent from giving factor 0.
    double radius = std::max(box.diagonal() / 2, 1.0);
    m_camera.factor = radius * 1.05;
    m_camera.position = box.center() - direction * (m_camera.factor * 3);
}

}

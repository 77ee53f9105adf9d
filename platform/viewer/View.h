#pragma once
// The host's 3D view without a window: its camera, what it was last fitted to, and a count of
// the redraws asked for. The camera looks from its position along its direction; its factor is
// the half height of what the view shows, in model units.

#include "platform/viewer/Box.h"
#include "platform/viewer/HostApi.h"

namespace talmera {

class View {
public:
    View();

    const Camera& camera() const { return m_camera; }
    // Takes the camera as given; a record read with camera() restores the earlier view.
    void set_camera(const Camera& camera) { m_camera = camera; }
    // Looks along the direction, keeping what the view is fitted to; a zero direction changes nothing.
    void set_direction(Vector3d direction, Vector3d up);
    // The direction and up vector of the host's default view.
    void set_default_direction();
    // Fits the view to the box along the present direction; an empty box changes nothing.
    void zoom_to(const Box& box);

    void invalidate() { ++m_redraws; }
    int redraws() const { return m_redraws; }

    // The seconds the last frame took, as get_draw_time reports them.
    float draw_time() const { return m_draw_time; }
    void set_draw_time(float seconds) { m_draw_time = seconds; }

private:
    Camera m_camera{};
    int m_redraws{0};
    float m_draw_time{0.0f};
};

}

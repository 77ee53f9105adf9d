#pragma once
// The pacing both animation players share: a run of `totalTime` seconds gives each of its frames
// an equal share of the time.

#include "host/ViewerTypes.h"

#include <cstdint>
#include <functional>

// Shows the frame just set (the view is redrawn, `updateControls` brings the player's window in
// line, waiting messages are handled), then waits the rest of the frame's share: the share less
// the host's draw time and `spent`, the seconds setting the frame took. Nothing is waited after
// the last frame (`isLast`, asked once the frame is shown) or for a run of no frames.
void show_and_pace_frame(viewer::PluginHandle handle, const std::function<void()>& updateControls, float totalTime,
                         const std::function<std::uint64_t()>& frameCount, const std::function<bool()>& isLast,
                         float spent);

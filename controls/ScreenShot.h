#pragma once
// Pictures of the host's 3D view: one rendered picture as a bitmap or a PNG image, and the sets of
// views (default, isometric, sides, front and back) taken by moving the host's camera.

#include "host/ViewerTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class TBitmap;
class TdxPNGImage;

namespace vcl {

// A 24-bit bitmap of the host's rendering at that size; null for an empty size (the host is not
// asked) or when the host cannot render.
std::unique_ptr<TBitmap> GetScreenShot(viewer::PluginHandle handle, std::uint64_t width, std::uint64_t height);

}

namespace vcl_kv {

enum View : std::int32_t {
    ViewCurrent = 0,
    ViewDefault = 1,
    ViewIsometric = 2,
    ViewSides = 3,
    ViewFrontBack = 4,
};

// The screenshot as a PNG image; null as GetScreenShot.
std::unique_ptr<TdxPNGImage> GetScreenShotAsPng(viewer::PluginHandle handle, std::uint64_t width, std::uint64_t height);

// The pictures of the view at the size of the host's view rectangle, in the order taken; a
// picture the host cannot render is left out, and a view value beyond 4 takes none. The sides
// and isometric views put the camera back afterwards.
std::vector<std::unique_ptr<TdxPNGImage>> GetView(viewer::PluginHandle handle, View view);

}

#pragma once
// A plain software picture of the model: each shown object's bounds as a box in the object's
// colour, seen along the camera without perspective, the nearer boxes over the farther ones.

#include "platform/viewer/HostApi.h"
#include "platform/viewer/Model.h"

#include <cstdint>

namespace talmera {

class ScreenshotRenderer {
public:
    static constexpr Color kBackground{235, 238, 242, 255};

    // Fills width x height pixels of three bytes (red, green, blue), rows without padding, the
    // bottom row first. False, with the buffer untouched, for an empty size or a null buffer.
    static bool render(const Model& model, const Camera& camera, std::uint32_t width, std::uint32_t height,
                       std::uint8_t* pixels);
};

}

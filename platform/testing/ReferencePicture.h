#pragma once
// Compares a drawn picture with a reference picture kept among the tests' data, so that one
// comparison notices every pixel a change of look moves. A picture that differs is written beside
// the test's output as `<name>.actual.png`, with `<name>.diff.png` marking the differing pixels in
// red, for a person to look at. With BRENSO_RENEW_PICTURES=1 in the environment the comparison
// writes the picture as the new reference instead and passes (scripts/renew_pictures).

#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TWinControl.h"

#include <gtest/gtest.h>

#include <string>

namespace test_support {

struct PictureTolerance {
    // The largest difference of one colour channel (0-255) that still counts as the same pixel.
    int channel{0};
    // The share of the pixels (0-1) that may differ beyond `channel`, for anti-aliased text.
    double share{0.0};
};

// True when `picture` matches the PNG `reference` within `tolerance`: the same size, and no more
// than `tolerance.share` of its pixels further than `tolerance.channel` from the reference's. A
// missing or unreadable reference fails, saying so. The differing picture goes to `output_dir`.
::testing::AssertionResult matches_reference(TBitmap& picture, const std::string& reference,
                                             const std::string& output_dir, PictureTolerance tolerance = {});

// The same for a window painted with its children, as save_window_png writes it.
::testing::AssertionResult window_matches_reference(TWinControl& window, const std::string& reference,
                                                    const std::string& output_dir, PictureTolerance tolerance = {});

}

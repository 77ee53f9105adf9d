#pragma once
// A plug-in window as a user sees it: written to the build folder for a person to look at, and
// compared with its reference picture among the tests' data (`<suite>/pictures/<name>.png`), so
// that a control moved, sized or coloured otherwise is noticed wherever it lies. After a change of
// look that is meant, scripts/renew_pictures renews the references.

#include "platform/testing/ReferencePicture.h"
#include "platform/vcl/TWinControl.h"
#include "platform/vcl/WindowImage.h"

#include <gtest/gtest.h>

#include <string>

namespace test_support {

// Texts are drawn with the machine's fonts: a few anti-aliased pixels may differ, but not the
// dozens a label moved by one pixel changes.
inline constexpr PictureTolerance kWindowTextTolerance{48, 0.00002};

inline ::testing::AssertionResult window_as_drawn(TWinControl& window, const std::string& suite, const std::string& name)
{
    const std::string written = std::string(BRENSO_PICTURE_DIR) + "/" + name + ".png";
    if (!save_window_png(window, written))
        return ::testing::AssertionFailure() << "could not write " << written;
    return window_matches_reference(window, std::string(BRENSO_TEST_DATA_DIR) + "/" + suite + "/pictures/" + name + ".png",
                                    BRENSO_PICTURE_DIR, kWindowTextTolerance);
}

}

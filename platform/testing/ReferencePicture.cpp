/*
 * Draws a window into a bitmap if needed, then checks the bitmap against a stored PNG. In renewing
 * mode the bitmap is saved as the reference and nothing is compared. Otherwise the reference is
 * loaded, the sizes are checked, and a single pass over the pixels both counts the differing ones
 * and builds the diff image in memory. Files go to the output folder only when the result is a
 * failure.
 */
#include "platform/testing/ReferencePicture.h"

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

namespace test_support {

namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

bool renewing()
{
    // Read anew at each call, and only the exact text 1 counts: with 0 or true the comparison
    // still runs.
    const char* renew = std::getenv("BRENSO_RENEW_PICTURES");
    return renew != nullptr && std::string(renew) == "1";
}

// The pixel at (x, y) of an ARGB32 or RGB24 surface as 0xRRGGBB, alpha ignored: both pictures
// are drawn opaque.
std::uint32_t rgb_at(const unsigned char* data, int stride, int x, int y)
{
    // Cairo keeps such a pixel as one 32-bit word in the machine's own byte order, so copying the
    // whole word and masking the top byte gives 0xRRGGBB on any machine. Widening the offset first
    // keeps large pictures from overflowing an int.
    std::uint32_t word = 0;
    std::memcpy(&word, data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4, sizeof word);
    return word & 0xFFFFFFu;
}

// Takes the largest difference among the channels, not their sum: 0x102030 against 0x12202C
// differs by 2, 0 and 4, giving 4.
int channel_distance(std::uint32_t a, std::uint32_t b)
{
    int largest = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        largest = std::max(largest, d);
    }
    return largest;
}

std::string stem_of(const std::string& reference)
{
    return std::filesystem::path(reference).stem().string();
}

}

::testing::AssertionResult matches_reference(TBitmap& picture, const std::string& reference,
                                             const std::string& output_dir, PictureTolerance tolerance)
{
    if (renewing()) {
        std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
        if (!picture.save_png(reference))
            return ::testing::AssertionFailure() << "could not write the reference " << reference;
        return ::testing::AssertionSuccess() << "renewed " << reference;
    }

    SurfacePtr expected(cairo_image_surface_create_from_png(reference.c_str()), &cairo_surface_destroy);
    // Cairo returns a surface object even when the file cannot be read, so the error shows in its
    // status, not as a null pointer.
    if (cairo_surface_status(expected.get()) != CAIRO_STATUS_SUCCESS)
        return ::testing::AssertionFailure() << "no readable reference picture " << reference
                                             << " (BRENSO_RENEW_PICTURES=1 writes it)";
    cairo_surface_flush(expected.get());

    cairo_surface_t* actual = picture.surface();
    // Pending drawing must reach the surface's memory before the pixels are read directly. The
    // surface remains the bitmap's, so it is not destroyed here.
    cairo_surface_flush(actual);
    const int width = cairo_image_surface_get_width(actual);
    const int height = cairo_image_surface_get_height(actual);
    const std::string stem = stem_of(reference);
    const std::string actual_path = output_dir + "/" + stem + ".actual.png";

    // The loop below indexes both buffers with one width and height, so with unequal sizes it
    // could read outside the reference.
    if (width != cairo_image_surface_get_width(expected.get()) || height != cairo_image_surface_get_height(expected.get())) {
        picture.save_png(actual_path);
        return ::testing::AssertionFailure() << stem << ": drawn " << width << "x" << height << ", reference "
                                             << cairo_image_surface_get_width(expected.get()) << "x"
                                             << cairo_image_surface_get_height(expected.get()) << "; see " << actual_path;
    }

    const unsigned char* a = cairo_image_surface_get_data(actual);
    const unsigned char* e = cairo_image_surface_get_data(expected.get());
    const int a_stride = cairo_image_surface_get_stride(actual);
    const int e_stride = cairo_image_surface_get_stride(expected.get());

    SurfacePtr diff(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), &cairo_surface_destroy);
    unsigned char* d = cairo_image_surface_get_data(diff.get());
    const int d_stride = cairo_image_surface_get_stride(diff.get());

    long differing = 0;
    int first_x = -1;
    int first_y = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t got = rgb_at(a, a_stride, x, y);
            const std::uint32_t want = rgb_at(e, e_stride, x, y);
            // The diff shows the reference faded, with the differing pixels in red.
            std::uint32_t shown = 0;
            if (channel_distance(got, want) > tolerance.channel) {
                ++differing;
                if (first_x < 0) {
                    first_x = x;
                    first_y = y;
                }
                shown = 0xFF0000u;
            } else {
                // Lifts the grey into 192 to 255 so that red stands out: 0x336699 averages to 102,
                // and 192 + 102 / 4 gives 217, shown as 0xD9D9D9.
                const std::uint32_t grey = (((want >> 16) & 0xFF) + ((want >> 8) & 0xFF) + (want & 0xFF)) / 3;
                const std::uint32_t faded = 192 + grey / 4;
                shown = (faded << 16) | (faded << 8) | faded;
            }
            std::memcpy(d + static_cast<std::ptrdiff_t>(y) * d_stride + static_cast<std::ptrdiff_t>(x) * 4, &shown, sizeof shown);
        }
    }
    // The pixels were written directly into memory, so cairo must be told before it uses the
    // surface again.
    cairo_surface_mark_dirty(diff.get());

    // The cast drops the fraction: a share of 0.001 on 50 x 30 pixels is 1.5 and allows one
    // differing pixel, while 0 allows none.
    const long allowed = static_cast<long>(tolerance.share * static_cast<double>(width) * height);
    if (differing <= allowed)
        return ::testing::AssertionSuccess();

    const std::string diff_path = output_dir + "/" + stem + ".diff.png";
    picture.save_png(actual_path);
    cairo_surface_write_to_png(diff.get(), diff_path.c_str());
    return ::testing::AssertionFailure() << stem << ": " << differing << " of " << static_cast<long>(width) * height
                                         << " pixels differ from the reference (at most " << allowed
                                         << " may), the first at (" << first_x << ", " << first_y << "); see "
                                         << actual_path << " and " << diff_path;
}

::testing::AssertionResult window_matches_reference(TWinControl& window, const std::string& reference,
                                                    const std::string& output_dir, PictureTolerance tolerance)
{
    TBitmap picture;
    picture.SetSize(window.Width(), window.Height());
    window.PaintTo(picture.Canvas(), 0, 0);
    return matches_reference(picture, reference, output_dir, tolerance);
}

}

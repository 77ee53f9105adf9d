/*
 * Renders the host's 3D view to bitmaps and PNG images, singly or as a set of views. GetView sizes
 * a ViewTaker from the view rectangle, moves the camera by toolbar commands or direct camera
 * calls, and has take() render through GetScreenShotAsPng and GetScreenShot. The pictures gather
 * in the ViewTaker until images() hands them over. Commands and camera changes act on the live
 * view, so the order of calls decides what each picture shows.
 */
#include "controls/ScreenShot.h"

#include "host/ViewerApi.h"
#include "platform/dx/TdxPNGImage.h"
#include "platform/vcl/TBitmap.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace vcl {

std::unique_ptr<TBitmap> GetScreenShot(viewer::PluginHandle handle, std::uint64_t width, std::uint64_t height)
{
    if (width == 0 || height == 0)
        return nullptr;
    // Three bytes per pixel and no padding between rows: 100 x 50 pixels take 15000 bytes.
    std::vector<std::uint8_t> buffer(width * height * 3, 0);
    if (!viewer::render_screenshot(handle, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                   buffer.data()))
        return nullptr;
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(static_cast<int>(width), static_cast<int>(height));
    const std::size_t rowBytes = width * 3;
    for (std::uint64_t i = 0; i < height; ++i) {
        // The host's rows run from the bottom of the picture up, and its pixels are red first.
        const std::uint8_t* source = buffer.data() + i * rowBytes;
        std::uint8_t* line = bitmap->ScanLine(static_cast<int>(height - 1 - i));
        for (std::uint64_t x = 0; x < width; ++x) {
            // A pf24bit pixel stores blue first, so the outer two bytes change places and green
            // stays in the middle.
            line[x * 3] = source[x * 3 + 2];
            line[x * 3 + 1] = source[x * 3 + 1];
            line[x * 3 + 2] = source[x * 3];
        }
    }
    return bitmap;
}

}

namespace vcl_kv {

std::unique_ptr<TdxPNGImage> GetScreenShotAsPng(viewer::PluginHandle handle, std::uint64_t width, std::uint64_t height)
{
    std::unique_ptr<TBitmap> bitmap = vcl::GetScreenShot(handle, width, height);
    if (!bitmap)
        return nullptr;
    auto image = std::make_unique<TdxPNGImage>();
    image->Assign(*bitmap);
    return image;
}

namespace {

class ViewTaker {
public:
    ViewTaker(viewer::PluginHandle handle, std::uint64_t width, std::uint64_t height)
        : m_handle(handle), m_width(width), m_height(height)
    {
    }

    void run(std::initializer_list<const char16_t*> items) const
    {
        // The results are dropped, so a command that fails does not stop those after it.
        for (const char16_t* item : items)
            (void)viewer::item_command(m_handle, item, u"click");
    }

    void take()
    {
        // A failed rendering adds nothing, so a picture's index need not match the index of its
        // direction.
        if (auto image = GetScreenShotAsPng(m_handle, m_width, m_height))
            m_images.push_back(std::move(image));
    }

    // One picture along each direction, with the camera put back afterwards.
    void take_directions(std::initializer_list<viewer::Vector3d> directions)
    {
        // These commands run before the camera is read, so the camera put back at the end is the
        // one they leave, and their own effects are not undone.
        run({u"btn_clear_all_offsets", u"btn_storey_reset", u"btn_perspective"});
        viewer::Camera kept{};
        viewer::get_direction_camera(m_handle, &kept);
        for (const viewer::Vector3d& direction : directions) {
            viewer::Camera camera{};
            camera.position = {0, 0, 0};
            camera.direction = direction;
            // The up vector must not be parallel to the direction. A z of -0.577 keeps z as up;
            // straight down, {0, 0, -1}, has |z| = 1 and takes y instead.
            camera.up = std::fabs(direction.z) < 1.0 ? viewer::Vector3d{0, 0, 1} : viewer::Vector3d{0, 1, 0};
            camera.factor = 1.0;
            camera.mode = 0;
            viewer::set_direction_camera(m_handle, &camera);
            // Zooming follows the new direction and comes before take(), so each picture is framed
            // for its own direction.
            viewer::zoom_to(m_handle, viewer::get_all_objects_id(m_handle));
            viewer::invalidate(m_handle);
            take();
        }
        viewer::set_direction_camera(m_handle, &kept);
        viewer::invalidate(m_handle);
    }

    // Moves the pictures out, so call it once, after the last take().
    std::vector<std::unique_ptr<TdxPNGImage>> images() { return std::move(m_images); }

private:
    viewer::PluginHandle m_handle;
    std::uint64_t m_width;
    std::uint64_t m_height;
    std::vector<std::unique_ptr<TdxPNGImage>> m_images;
};

}

std::vector<std::unique_ptr<TdxPNGImage>> GetView(viewer::PluginHandle handle, View view)
{
    viewer::ViewRect rect{};
    viewer::get_view_rect(handle, &rect);
    // A rectangle turned inside out gives no picture rather than a huge one.
    const auto side = [](std::int32_t low, std::int32_t high) {
        // Without the test, a difference of -5 would become a huge unsigned number; as 0 it makes
        // GetScreenShot return null at once.
        return high > low ? static_cast<std::uint64_t>(high - low) : std::uint64_t{0};
    };
    ViewTaker taker(handle, side(rect.left, rect.right), side(rect.top, rect.bottom));
    // This is 1/√3, which gives the isometric directions unit length: 3 · k² = 1.
    constexpr double k = 0.5773502691896258;
    switch (view) {
    case ViewCurrent:
        taker.take();
        break;
    case ViewDefault:
        taker.run({u"btn_clear_all_offsets", u"btn_storey_reset", u"btn_perspective", u"btn_view_default", u"btn_reset"});
        taker.take();
        break;
    case ViewIsometric:
        taker.take_directions({{-k, -k, -k}, {k, k, -k}});
        break;
    case ViewSides:
        taker.take_directions({{-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}});
        break;
    case ViewFrontBack:
        taker.run({u"btn_clear_all_offsets", u"btn_storey_reset", u"btn_oblique", u"btn_view_front", u"btn_reset"});
        taker.take();
        taker.run({u"btn_view_back", u"btn_reset"});
        taker.take();
        // The view ends in perspective at the default view, not at the camera the user had before.
        taker.run({u"btn_perspective", u"btn_view_default"});
        break;
    default:
        break;
    }
    return taker.images();
}

}

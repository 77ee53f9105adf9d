// Pictures of the host's view: the bitmap's byte order, the PNG images, and the camera moves of
// the view sets, against the host stand-in.

#include "tests/controls/plugin_base/VclPluginFixture.h"

#include "controls/ScreenShot.h"
#include "platform/dx/TdxPNGImage.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TBitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Replaces the host's render function with one that returns chosen bytes, so the path from raw
// pixels to bitmap and PNG can be checked byte by byte. The calls recorded by the viewer show
// which commands and camera moves a view set makes, and in what order. The replacement is a plain
// function and takes its input from the globals here, which outlive a test; the fixture therefore
// saves the real function in SetUp() and restores it in TearDown(). The last test keeps the real
// renderer and needs the sample model.
std::vector<std::uint8_t> g_pixels;
bool g_render_fails = false;

// The host and the cameras it had at each picture, when a test asks for them.
talmera::Viewer* g_viewer = nullptr;
std::vector<talmera::Camera> g_cameras;

// Hands out the bytes a test set, as the host's renderer would.
bool fixed_render(viewer::PluginHandle, std::uint32_t width, std::uint32_t height, std::uint8_t* pixels)
{
    // The camera is noted before the failure check, so a picture that fails is recorded too.
    if (g_viewer != nullptr)
        g_cameras.push_back(g_viewer->view().camera());
    if (g_render_fails)
        return false;
    // Copies the smaller of what the test supplied and what the picture needs, so neither buffer
    // is overrun: a 2 by 1 picture takes 2 * 1 * 3 = 6 bytes. The product is formed in size_t so
    // that it cannot overflow 32 bits.
    std::memcpy(pixels, g_pixels.data(), std::min<std::size_t>(g_pixels.size(), std::size_t{width} * height * 3));
    return true;
}

class ScreenShotTest : public test_support::VclPluginFixture {
protected:
    void SetUp() override
    {
        VclPluginFixture::SetUp();
        m_real_render = viewer::p_render_screenshot;
    }

    void TearDown() override
    {
        // The function pointer and the globals outlive the fixture object. Left as they are, they
        // would pass fixed pixels or a failing render to the next test, and g_viewer would point
        // to a viewer that is gone.
        viewer::p_render_screenshot = m_real_render;
        g_render_fails = false;
        g_viewer = nullptr;
        g_cameras.clear();
        VclPluginFixture::TearDown();
    }

    // Pixels are red, green, blue triples without padding, bottom row first. The replacement holds
    // until TearDown().
    void use_fixed_render(std::vector<std::uint8_t> pixels)
    {
        g_pixels = std::move(pixels);
        viewer::p_render_screenshot = &fixed_render;
    }

    // The method is const and so sees m_viewer as const; the cast is there to reach the call
    // record, which is only read.
    std::vector<std::string> call_names() const { return const_cast<talmera::Viewer&>(m_viewer).calls().names(); }

    decltype(viewer::p_render_screenshot) m_real_render{nullptr};
};

// Takes Width() * 3 bytes and so leaves out the padding that rounds a bitmap row up to four bytes.
// This is right for 24-bit bitmaps only.
std::vector<std::uint8_t> scan_line(TBitmap& bitmap, int row)
{
    const std::uint8_t* line = bitmap.ScanLine(row);
    return std::vector<std::uint8_t>(line, line + bitmap.Width() * 3);
}

}

// Either side being zero is enough: the result is null and the record of host calls stays empty.
TEST_F(ScreenShotTest, AnEmptySizeAsksTheHostNothing)
{
    EXPECT_EQ(vcl::GetScreenShot(m_host->handle(), 0, 10), nullptr);
    EXPECT_EQ(m_plugin->getScreenShotAsPng(10, 0), nullptr);
    EXPECT_TRUE(call_names().empty());
}

TEST_F(ScreenShotTest, HostRowsRunBottomUpAndPixelsTurnToBlueGreenRed)
{
    use_fixed_render({10, 20, 30, 40, 50, 60});
    auto wide = vcl::GetScreenShot(m_host->handle(), 2, 1);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->PixelFormat(), pf24bit);
    EXPECT_EQ(scan_line(*wide, 0), (std::vector<std::uint8_t>{30, 20, 10, 60, 50, 40}));

    auto tall = vcl::GetScreenShot(m_host->handle(), 1, 2);
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(scan_line(*tall, 1), (std::vector<std::uint8_t>{30, 20, 10}));
    EXPECT_EQ(scan_line(*tall, 0), (std::vector<std::uint8_t>{60, 50, 40}));

    // The PNG image holds the same picture.
    auto image = m_plugin->getScreenShotAsPng(1, 2);
    ASSERT_NE(image, nullptr);
    auto back = image->GetAsBitmap();
    // scan_line() reads three bytes a pixel, so the format is fixed before the rows are compared.
    back->SetPixelFormat(pf24bit);
    EXPECT_EQ(scan_line(*back, 1), (std::vector<std::uint8_t>{30, 20, 10}));
}

// A failed render gives null for a single picture, while a view set drops the picture from its
// list instead of holding a null entry.
TEST_F(ScreenShotTest, AFailedRenderLeavesThePictureOut)
{
    use_fixed_render({});
    g_render_fails = true;
    EXPECT_EQ(vcl::GetScreenShot(m_host->handle(), 4, 4), nullptr);
    EXPECT_TRUE(vcl_kv::GetView(m_host->handle(), vcl_kv::ViewFrontBack).empty());
}

// The views are numbered 0 to 4, so 5 is the first value outside. It must be refused before the
// view commands run, or the host would be left with its offsets and storey reset for nothing.
TEST_F(ScreenShotTest, ViewBeyondFourTakesNothingAndRunsNoCommand)
{
    EXPECT_TRUE(vcl_kv::GetView(m_host->handle(), static_cast<vcl_kv::View>(5)).empty());
    EXPECT_TRUE(m_viewer.calls().calls_named("item_command").empty());
    EXPECT_TRUE(m_viewer.calls().calls_named("render_screenshot").empty());
}

// The host commands each view runs, in order, and the direction and up vector of the camera at
// each picture of the views taken along directions.
TEST_F(ScreenShotTest, EachViewRunsItsCommandsAndLooksAlongItsDirections)
{
    // Two by one pixels, which matches the six bytes set below.
    m_viewer.appearance().set_view_rect({0, 0, 2, 1});
    use_fixed_render({10, 20, 30, 40, 50, 60});
    g_viewer = &m_viewer;
    // One over the square root of three, which makes (k, k, k) a vector of length 1.
    const double k = 0.5773502691896258;
    const std::vector<std::string> walk{"btn_clear_all_offsets", "btn_storey_reset", "btn_perspective"};
    struct Case {
        vcl_kv::View view;
        std::vector<std::string> commands;
        std::size_t pictures;
        std::vector<std::array<double, 6>> cameras;  // direction, then up; only for views along directions
    };
    const Case cases[] = {
        {vcl_kv::ViewCurrent, {}, 1, {}},
        {vcl_kv::ViewDefault, {"btn_clear_all_offsets", "btn_storey_reset", "btn_perspective", "btn_view_default", "btn_reset"}, 1, {}},
        {vcl_kv::ViewIsometric, walk, 2, {{-k, -k, -k, 0, 0, 1}, {k, k, -k, 0, 0, 1}}},
        {vcl_kv::ViewSides, walk, 4, {{-1, 0, 0, 0, 0, 1}, {0, -1, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1}}},
        {vcl_kv::ViewFrontBack,
         {"btn_clear_all_offsets", "btn_storey_reset", "btn_oblique", "btn_view_front", "btn_reset", "btn_view_back",
          "btn_reset", "btn_perspective", "btn_view_default"},
         2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.view));
        // The record and the cameras are emptied for each case, since both would otherwise still
        // hold those of the view before.
        m_viewer.calls().clear();
        g_cameras.clear();
        EXPECT_EQ(vcl_kv::GetView(m_host->handle(), c.view).size(), c.pictures);
        std::vector<std::string> commands;
        for (const auto& call : m_viewer.calls().calls_named("item_command"))
            commands.push_back(call.to_string());
        std::vector<std::string> expected;
        for (const std::string& item : c.commands)
            expected.push_back("item_command(\"" + item + "\", \"click\")");
        EXPECT_EQ(commands, expected);
        if (c.cameras.empty())
            continue;
        // Stops here on a wrong count, because the loop below indexes g_cameras by the size of the
        // expected list.
        ASSERT_EQ(g_cameras.size(), c.cameras.size());
        for (std::size_t i = 0; i < c.cameras.size(); ++i) {
            const talmera::Camera& got = g_cameras[i];
            const double seen[6] = {got.direction.x, got.direction.y, got.direction.z, got.up.x, got.up.y, got.up.z};
            for (int j = 0; j < 6; ++j)
                EXPECT_DOUBLE_EQ(seen[j], c.cameras[i][static_cast<std::size_t>(j)]) << "picture " << i << " value " << j;
            EXPECT_EQ(got.factor, 1.0);
        }
    }
}

TEST_F(ScreenShotTest, SideViewsOfTheSampleModelPutTheCameraBack)
{
    if (!std::filesystem::exists(BRENSO_SAMPLE_MODEL))
        GTEST_SKIP() << "the sample model " << BRENSO_SAMPLE_MODEL << " has not been built";
    ASSERT_TRUE(m_viewer.open_model(BRENSO_SAMPLE_MODEL).ok);
    // 410 - 10 = 400 wide and 320 - 20 = 300 high, the size each picture must have.
    m_viewer.appearance().set_view_rect({10, 20, 410, 320});
    const talmera::Camera before = m_viewer.view().camera();
    // Drops the calls made while opening the model, so that the record starts with GetView().
    m_viewer.calls().clear();

    auto images = vcl_kv::GetView(m_host->handle(), vcl_kv::ViewSides);
    ASSERT_EQ(images.size(), 4u);
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(images[i]->Width(), 400);
        EXPECT_EQ(images[i]->Height(), 300);
        images[i]->SaveToFile(UnicodeString(
            (std::filesystem::path(BRENSO_PICTURE_DIR) / ("sample_side_view_" + std::to_string(i + 1) + ".png")).u16string()));
    }

    // The camera is read once, after the commands, and set back after the last picture. Within a
    // picture the order matters: the direction is set and the zoom adjusted before rendering. That
    // makes 5 + 4 * 5 + 2 = 27 calls.
    std::vector<std::string> expected{"get_view_rect", "item_command", "item_command", "item_command", "get_direction_camera"};
    for (int i = 0; i < 4; ++i)
        expected.insert(expected.end(),
                        {"set_direction_camera", "get_all_objects_id", "zoom_to", "invalidate", "render_screenshot"});
    expected.insert(expected.end(), {"set_direction_camera", "invalidate"});
    EXPECT_EQ(call_names(), expected);
    auto commands = m_viewer.calls().calls_named("item_command");
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].to_string(), "item_command(\"btn_clear_all_offsets\", \"click\")");
    EXPECT_EQ(commands[2].to_string(), "item_command(\"btn_perspective\", \"click\")");

    const talmera::Camera after = m_viewer.view().camera();
    // Compared bit for bit: the saved camera has to be put back as it was, and one worked out anew
    // could differ by rounding.
    EXPECT_EQ(std::memcmp(&before.direction, &after.direction, sizeof before.direction), 0);
    EXPECT_EQ(std::memcmp(&before.up, &after.up, sizeof before.up), 0);
    EXPECT_EQ(before.factor, after.factor);

    // The four sides differ: each picture looks at the hall from another side.
    std::vector<std::string> files;
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Encodes each picture in memory, so the comparison does not depend on the files written
        // above.
        TMemoryStream stream;
        images[i]->SaveToStream(&stream);
        files.emplace_back(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    }
    EXPECT_NE(files[0], files[1]);
    EXPECT_NE(files[0], files[2]);
}

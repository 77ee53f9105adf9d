// The shared image-list pictures drawn in code, laid out side by side and compared with their
// reference picture: one comparison sees every pixel, so a corner moved by one pixel fails it.

#include "controls/Sketch.h"

#include "controls/PlayerPictures.h"

#include "platform/dx/TcxImageList.h"
#include "platform/testing/ReferencePicture.h"
#include "platform/vcl/TBitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kCell = 17;

// The list's pictures side by side, one every 17 pixels, on a grey that no picture uses, so that
// the transparent parts show as well, compared with the reference picture of that name.
testing::AssertionResult sheet_matches(TcxImageList& images, const std::string& name)
{
    TBitmap sheet;
    sheet.SetSize(images.Count() * kCell + 1, kCell + 1);
    sheet.Canvas()->Brush()->SetColor(static_cast<TColor>(0xA0A0A0));
    sheet.Canvas()->FillRect(TRect(0, 0, sheet.Width(), sheet.Height()));
    for (int i = 0; i < images.Count(); ++i)
        images.Draw(sheet.Canvas(), 1 + i * kCell, 1, i);
    return test_support::matches_reference(sheet, std::string(BRENSO_TEST_DATA_DIR) + "/controls/pictures/" + name,
                                           BRENSO_PICTURE_DIR, {8, 0.0});
}

TEST(SketchTest, SharedPicturesMatchTheirReferencePicture)
{
    const std::vector<Sketch::Drawing> drawings = {
        [](Sketch& s) { s.plus(); },
        [](Sketch& s) { s.cross(); },
        [](Sketch& s) { s.arrow(true); },
        [](Sketch& s) { s.arrow(false); },
        [](Sketch& s) { s.folder(); },
        [](Sketch& s) { s.disk(); },
        [](Sketch& s) { s.sheet(); },
        [](Sketch& s) { s.eye(); },
        // The vocabulary itself: a box, a wide line, a shape, a full and a hollow ellipse.
        [](Sketch& s) {
            s.box(1, 1, 8, 8, sketch::kYellow, sketch::kInk);
            s.line({{9, 2}, {14, 2}, {14, 7}}, sketch::kOrange, 2);
            s.shape({{2, 10}, {7, 14}, {2, 14}}, sketch::kLightBlue, sketch::kBlue);
            s.ellipse(8, 9, 15, 15, sketch::kGreen, sketch::kInk);
        },
        [](Sketch& s) {
            s.fill(0, 0, 16, 16, sketch::kPaper);
            s.ellipse(2, 2, 14, 14, sketch::kRed, sketch::kRed, true);
        },
    };
    TcxImageList images(nullptr);
    Sketch::fill_list(&images, drawings);
    ASSERT_EQ(images.Count(), static_cast<int>(drawings.size()));
    EXPECT_EQ(images.Width(), 16);
    EXPECT_EQ(images.Height(), 16);
    EXPECT_TRUE(sheet_matches(images, "sketch_pictures.png"));
}

// Stop, play, pause, to the start, to the end.
TEST(SketchTest, PlayerPicturesMatchTheirReferencePicture)
{
    TcxImageList images(nullptr);
    PlayerPictures::fill(&images);
    ASSERT_EQ(images.Count(), PlayerPictures::kCount);
    EXPECT_TRUE(sheet_matches(images, "player_pictures.png"));
}

TEST(SketchTest, FillingAListReplacesItsPicturesAndSizesThem)
{
    TcxImageList images(nullptr);
    Sketch::fill_list(&images, {[](Sketch& s) { s.plus(); }, [](Sketch& s) { s.cross(); }}, 16);
    Sketch::fill_list(&images, {[](Sketch& s) { s.fill(0, 0, 24, 24, sketch::kBlue); }}, 24);
    ASSERT_EQ(images.Count(), 1);
    EXPECT_EQ(images.Width(), 24);
    EXPECT_EQ(images.Height(), 24);
    TBitmap out;
    out.SetSize(24, 24);
    out.Canvas()->Brush()->SetColor(clWhite);
    out.Canvas()->FillRect(TRect(0, 0, 24, 24));
    images.Draw(out.Canvas(), 0, 0, 0);
    EXPECT_EQ(out.Canvas()->Pixels(12, 12), sketch::kBlue);
    EXPECT_EQ(out.Canvas()->Pixels(23, 0), sketch::kBlue);
}

}

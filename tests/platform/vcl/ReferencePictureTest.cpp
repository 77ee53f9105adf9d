#include "platform/testing/ReferencePicture.h"
#include "platform/testing/TemporaryFolder.h"

#include "platform/vcl/TCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A 20x10 white picture with a black bar of `bar_width` pixels at its left.
void draw(TBitmap& picture, int bar_width)
{
    picture.SetSize(20, 10);
    picture.Canvas()->Brush()->SetColor(clWhite);
    picture.Canvas()->FillRect(TRect(0, 0, 20, 10));
    picture.Canvas()->Brush()->SetColor(clBlack);
    picture.Canvas()->FillRect(TRect(0, 0, bar_width, 10));
}

TEST(ReferencePictureTest, ComparesEveryPixelWithinItsToleranceAndWritesTheDifferingPicture)
{
    test_support::TemporaryFolder folder;
    const std::string reference = (folder.path() / "bar.png").string();
    TBitmap drawn;
    draw(drawn, 4);

    EXPECT_FALSE(test_support::matches_reference(drawn, reference, folder.path().string())) << "no reference yet";

    ASSERT_EQ(setenv("BRENSO_RENEW_PICTURES", "1", 1), 0);
    EXPECT_TRUE(test_support::matches_reference(drawn, reference, folder.path().string()));
    ASSERT_EQ(unsetenv("BRENSO_RENEW_PICTURES"), 0);
    ASSERT_TRUE(std::filesystem::exists(reference));
    EXPECT_TRUE(test_support::matches_reference(drawn, reference, folder.path().string()));

    // One column wider is 10 of 200 pixels: refused at no tolerance, taken at a share of 5 %.
    TBitmap wider;
    draw(wider, 5);
    EXPECT_FALSE(test_support::matches_reference(wider, reference, folder.path().string()));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "bar.actual.png"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "bar.diff.png"));
    EXPECT_FALSE(test_support::matches_reference(wider, reference, folder.path().string(), {0, 0.049}));
    EXPECT_TRUE(test_support::matches_reference(wider, reference, folder.path().string(), {0, 0.05}));

    // A grey one step off white passes only with a channel tolerance of at least that step.
    TBitmap paler;
    draw(paler, 4);
    paler.Canvas()->Brush()->SetColor(static_cast<TColor>(0xF8F8F8));
    paler.Canvas()->FillRect(TRect(4, 0, 20, 10));
    EXPECT_FALSE(test_support::matches_reference(paler, reference, folder.path().string(), {6, 0}));
    EXPECT_TRUE(test_support::matches_reference(paler, reference, folder.path().string(), {7, 0}));

    TBitmap other_size;
    other_size.SetSize(21, 10);
    EXPECT_FALSE(test_support::matches_reference(other_size, reference, folder.path().string(), {255, 1}));
}

}

// The image lists that the windows of parameters, value groups and filters draw in code: each list
// is drawn as one strip, its pictures side by side at their indices, and compared whole with a
// reference strip, so that a picture drawn a pixel off, in another colour or at another index fails.

#include "parameter_ui/ChooserPictures.h"
#include "parameter_ui/FilterPictures.h"
#include "parameter_ui/PanelPictures.h"
#include "parameter_ui/ValuesPictures.h"
#include "platform/dx/TcxImageList.h"
#include "platform/testing/ReferencePicture.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PictureList {
    const char* name;
    void (*fill)(TcxImageList*);
    int count;
    int size;
};

const PictureList kLists[] = {
    {"values_pictures", &ValuesPictures::fill, ValuesPictures::kCount, 16},
    {"filter_pictures", &FilterPictures::fill, FilterPictures::kCount, 16},
    {"chooser_pictures", &ChooserPictures::fill, ChooserPictures::kCount, 16},
    {"panel_pictures", &PanelPictures::fill, 1, PanelPictures::kSize},
};

// One picture a slot, on white with a one-pixel grey gap between slots, so that a picture drawn
// outside its square or with a transparent pixel of the wrong colour shows.
constexpr int kGap = 1;
constexpr TColor kBackground = clWhite;
constexpr TColor kGapColor = static_cast<TColor>(0xC0C0C0);

class PictureListsTest : public ::testing::TestWithParam<PictureList> {};

TEST_P(PictureListsTest, StripOfThePicturesMatchesItsReference)
{
    const PictureList& list = GetParam();
    TcxImageList images(nullptr);
    list.fill(&images);
    ASSERT_EQ(images.Count(), list.count);
    ASSERT_EQ(images.Width(), list.size);
    ASSERT_EQ(images.Height(), list.size);

    TBitmap strip;
    const int slot = list.size + kGap;
    strip.SetSize(list.count * slot + kGap, list.size + 2 * kGap);
    TCanvas* canvas = strip.Canvas();
    canvas->Brush()->SetColor(kGapColor);
    canvas->FillRect(TRect(0, 0, strip.Width(), strip.Height()));
    for (int i = 0; i < list.count; ++i) {
        const int x = kGap + i * slot;
        canvas->Brush()->SetColor(kBackground);
        canvas->FillRect(TRect(x, kGap, x + list.size, kGap + list.size));
        images.Draw(canvas, x, kGap, i);
    }
    EXPECT_TRUE(test_support::matches_reference(
        strip, std::string(BRENSO_TEST_DATA_DIR) + "/parameter_ui/pictures/" + list.name + ".png", BRENSO_PICTURE_DIR));
}

INSTANTIATE_TEST_SUITE_P(Windows, PictureListsTest, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<PictureList>& info) { return std::string(info.param.name); });

}

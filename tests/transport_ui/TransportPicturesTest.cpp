// The pictures of the transport windows' image lists, drawn side by side and compared with the
// reference picture: one comparison sees every pixel of every picture, so an arrow pointing the
// wrong way or a stroke one pixel short fails it.

#include "transport_ui/TransportPictures.h"

#include "controls/PlayerPictures.h"

#include "platform/dx/TcxImageList.h"
#include "platform/testing/ReferencePicture.h"
#include "platform/vcl/TBitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kCell = 17;

TEST(TransportPicturesTest, ListsMatchTheirReferencePicture)
{
    using Fill = void (*)(TcxImageList*);
    const struct {
        Fill fill;
        int count;
    } lists[] = {
        {[](TcxImageList* images) { TransportPictures::fill_commands(images); }, TransportPictures::kCommandCount},
        {&TransportPictures::fill_view, TransportPictures::kViewCount},
        {&TransportPictures::fill_library, TransportPictures::kLibraryCount},
        {&PlayerPictures::fill, PlayerPictures::kCount},
    };
    // Each list on its own row, one picture every 17 pixels, on a grey that no picture uses, so
    // that the transparent parts show as well.
    TBitmap sheet;
    sheet.SetSize(TransportPictures::kCommandCount * kCell + 1, 4 * kCell + 1);
    sheet.Canvas()->Brush()->SetColor(static_cast<TColor>(0xA0A0A0));
    sheet.Canvas()->FillRect(TRect(0, 0, sheet.Width(), sheet.Height()));
    int row = 0;
    for (const auto& list : lists) {
        TcxImageList images(nullptr);
        list.fill(&images);
        ASSERT_EQ(images.Count(), list.count);
        EXPECT_EQ(images.Width(), 16);
        EXPECT_EQ(images.Height(), 16);
        for (int i = 0; i < list.count; ++i)
            images.Draw(sheet.Canvas(), 1 + i * kCell, 1 + row * kCell, i);
        ++row;
    }
    EXPECT_TRUE(test_support::matches_reference(
        sheet, std::string(BRENSO_TEST_DATA_DIR) + "/transport_ui/pictures/transport_pictures.png",
        BRENSO_PICTURE_DIR, {8, 0.0}));
}

}

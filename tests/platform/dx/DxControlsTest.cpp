#include "platform/dx/DxLibrary.h"
#include "platform/dx/TcxPageControl.h"
#include "platform/dx/TcxTabControl.h"
#include "platform/dx/TdxPNGImage.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TPanel.h"

#include <gtest/gtest.h>

TEST(DxControlsTest, StartUpsAndShutDownsPairUp)
{
    int before = dx_initialize_count();
    dxInitialize();
    dxInitialize();
    dxFinalize();
    EXPECT_EQ(dx_initialize_count(), before + 1);
    dxFinalize();
    dxFinalize();  // one too many does not go below zero
    EXPECT_EQ(dx_initialize_count(), before > 0 ? before - 1 : 0);
}

TEST(DxControlsTest, TabIndexFollowsTheTabList)
{
    TcxTabControl tabs(nullptr);
    EXPECT_EQ(tabs.TabIndex(), -1);
    tabs.Tabs()->Add(u"tab.first");
    tabs.Tabs()->Add(u"tab.second");
    EXPECT_EQ(tabs.TabIndex(), 0);
    tabs.SetTabIndex(1);
    tabs.Tabs()->Delete(1);
    EXPECT_EQ(tabs.TabIndex(), 0);
    tabs.Tabs()->Clear();
    EXPECT_EQ(tabs.TabIndex(), -1);
}

// A tab control's tabs take a row as high as their text and padding; without tabs there is none.
TEST(DxControlsTest, TabsTakeARowOfTheirTextsHeight)
{
    TcxTabControl tabs(nullptr);
    tabs.Tabs()->Add(u"first");
    const TRect tab = tabs.TabRect(0);
    EXPECT_GT(tab.Height(), 0);
    EXPECT_GT(tab.Width(), 0);
}

// Only tab sheets are pages: another control placed on a page control is no page.
TEST(DxControlsTest, APageControlCountsOnlyItsTabSheets)
{
    TcxPageControl pages(nullptr);
    auto* first = new TcxTabSheet(&pages);
    first->SetPageControl(&pages);
    auto* panel = new TPanel(&pages);
    panel->SetParent(&pages);
    auto* second = new TcxTabSheet(&pages);
    second->SetPageControl(&pages);
    ASSERT_EQ(pages.PageCount(), 2);
    EXPECT_EQ(pages.Pages(0), first);
    EXPECT_EQ(pages.Pages(1), second);
}

// The mask of an opaque picture covers it whole, black at every pixel.
TEST(DxControlsTest, TheMaskOfAnOpaquePictureIsBlackAndOfItsSize)
{
    TBitmap bitmap;
    bitmap.SetSize(3, 2);
    bitmap.Canvas()->SetPixels(2, 1, clRed);
    TdxPNGImage picture;
    picture.Assign(bitmap);
    std::unique_ptr<TBitmap> mask = picture.mask_bitmap();
    ASSERT_EQ(mask->Width(), 3);
    ASSERT_EQ(mask->Height(), 2);
    EXPECT_EQ(mask->Canvas()->Pixels(2, 1), clBlack);
    EXPECT_EQ(mask->Canvas()->Pixels(0, 0), clBlack);
}

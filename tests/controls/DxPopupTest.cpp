// Bar popup menus attached to controls, the folder dialog on both kinds of system, and the helpers
// for bar-item links, image lists and picture resources.

#include "controls/DxBarHelpers.h"
#include "controls/Folder_Dialog.h"
#include "controls/KV_standard_grid.h"
#include "controls/TdxPopup.h"
#include "platform/dx/TcxImageList.h"
#include "platform/dx/TdxBarCustomPopupMenu.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/dx/TdxPNGImage.h"
#include "platform/dx/TdxRibbon.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/TResourceStream.h"
#include "platform/win/FolderBrowser.h"
#include "platform/win/Resources.h"

#include <gtest/gtest.h>

#include <vector>

using test_support::WindowTest;

namespace {

// Checks three sets of helpers around bar menus and dialogs. The popup and folder tests queue the
// user's answer in m_user before the call that shows something, then read back what was shown and
// what the object kept. The link tests share an owner component and a link list, so the owner's
// component count tells whether an item was freed or only its link. The folder tests depend on a
// static version number, which is reset around each run.
class DxPopupTest : public WindowTest {};

TEST_F(DxPopupTest, GridInsideANestedFormGetsBothMenusFromTheInnermostForm)
{
    TForm outer(nullptr);
    auto* inner = new TForm(&outer);
    inner->SetParent(&outer);
    // The grid sits in a panel in the inner form, so the search for an owner has to pass a parent
    // that is no form and stop before the outer one.
    auto* frame = new TPanel(inner);
    frame->SetParent(inner);
    auto* grid = new KV_standard_grid(inner);
    grid->SetParent(frame);
    grid->SetBounds(0, 0, 120, 80);
    TdxRibbon ribbon(nullptr);
    TdxRibbonPopupMenu menu(nullptr);
    menu.SetName(u"popup_grid");

    // Never deleted here: the popup takes the inner form as its owner and goes with it, and the
    // outer form frees the inner one.
    auto* popup = new TdxPopup(grid, &menu, &ribbon);
    EXPECT_EQ(popup->Owner(), inner);
    EXPECT_EQ(menu.Ribbon(), &ribbon);
    EXPECT_EQ(grid->PopupMenu(), popup);
    EXPECT_EQ(grid->PopupMenuHead(), popup);

    // The empty answer picks no item, hence the null result of Popup.
    m_user.answer_bar_popup({});
    EXPECT_EQ(popup->Popup(30, 40), nullptr);
    const auto& shown = menu.LastShowing();
    EXPECT_EQ(shown.x, 30);
    EXPECT_EQ(shown.y, 40);
    // The width arrives negated. The height is 0 although the grid is 80 high, while the plain
    // panel in the next test passes its real height.
    EXPECT_EQ(shown.owner_width, -120);
    EXPECT_EQ(shown.owner_height, 0);  // a string grid
    EXPECT_FALSE(shown.adjust_with_owner_width);
    EXPECT_FALSE(shown.has_excluded_rect);
    EXPECT_FALSE(shown.animate);
    EXPECT_EQ(shown.owner_control, nullptr);
}

TEST_F(DxPopupTest, PlainControlShowsTheMenuUnderItsHeightAndOutlivesNothing)
{
    // Panel and menu are held by pointers so that they can be destroyed before the popup, which
    // must drop its reference to each.
    auto panel = std::make_unique<TPanel>(nullptr);
    panel->SetBounds(0, 0, 90, 25);
    auto menu = std::make_unique<TdxBarCustomPopupMenu>(nullptr);
    TdxPopup popup(panel.get(), menu.get(), nullptr);
    EXPECT_EQ(popup.Owner(), nullptr);
    EXPECT_EQ(panel->PopupMenu(), &popup);

    m_user.answer_bar_popup({});
    popup.Popup(1, 2);
    EXPECT_EQ(menu->LastShowing().owner_width, -90);
    EXPECT_EQ(menu->LastShowing().owner_height, 25);

    menu.reset();
    EXPECT_EQ(popup.menu(), nullptr);
    EXPECT_EQ(popup.Popup(1, 2), nullptr);  // nothing left to show
    panel.reset();
    EXPECT_EQ(popup.control(), nullptr);
}

class FolderDialogTest : public WindowTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        win_testing::set_major_version(GetParam());
        // The version is kept in a static that all dialogs share. Without the reset, the value
        // from the previous parameter could remain; after it, constructing a dialog fills in the
        // version set above.
        Folder_Dialog::m_windows_version = 0;
    }
    void TearDown() override
    {
        win_testing::set_major_version(0);
        Folder_Dialog::m_windows_version = 0;
        WindowTest::TearDown();
    }
};

TEST_P(FolderDialogTest, ChosenFolderIsKeptAndACancelChangesNothing)
{
    TForm parent(nullptr);
    Folder_Dialog dialog(&parent);
    EXPECT_EQ(Folder_Dialog::m_windows_version, GetParam());
    dialog.title = u"Target folder";
    dialog.folder = u"/start";

    m_user.answer_dialog(UnicodeString(u"/data/exports/trucks"));
    EXPECT_TRUE(dialog.execute());
    EXPECT_EQ(dialog.folder, u"/data/exports/trucks");
    // An empty optional stands for Cancel; the folder chosen before must survive it.
    m_user.answer_dialog(std::nullopt);
    EXPECT_FALSE(dialog.execute());
    EXPECT_EQ(dialog.folder, u"/data/exports/trucks");

    Folder_Dialog untitled(nullptr);
    m_user.answer_dialog(UnicodeString(u"/tmp"));
    EXPECT_TRUE(untitled.execute());
    // The cancelled dialog counts as a question too, so the untitled one is at index 2. The
    // assertion stops the test before the indexing if one is missing.
    ASSERT_EQ(m_user.questions().size(), 3u);
    EXPECT_EQ(m_user.questions()[0].text, u"Target folder");
    EXPECT_EQ(m_user.questions()[2].text, u"");
}

// The lambda gives each run a readable suffix such as Version10, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Systems, FolderDialogTest, testing::Values(5, 6, 10),
    [](const testing::TestParamInfo<int>& info) { return "Version" + std::to_string(info.param); });

class BarHelpersTest : public WindowTest {
protected:
    // The item belongs to m_owner and the list only gets a link to it, so deleting a link alone
    // leaves the item alive.
    TdxBarButton* add(const char16_t* name)
    {
        auto* item = new TdxBarButton(&m_owner);
        item->SetName(name);
        m_links.Add(item);
        return item;
    }

    // Declared before the links, so the links are destroyed first and the items after them.
    TComponent m_owner{nullptr};
    TdxBarItemLinks m_links;
};

TEST_F(BarHelpersTest, LinksGoWithTheirItemsOrByName)
{
    add(u"a");
    add(u"");
    auto* twice = add(u"c");
    // A second link to the same item makes five links for four items. Dropping the two unnamed
    // ones leaves three: a, c and c.
    m_links.Add(twice);
    add(u"");
    delete_item_links_without_name(&m_links);
    ASSERT_EQ(m_links.Count(), 3);
    EXPECT_EQ(m_owner.ComponentCount(), 4);  // the items stay

    // Frees a and c with their links. As c is linked twice, it must be freed once and still lose
    // both links.
    delete_links_with_items(&m_links);
    EXPECT_EQ(m_links.Count(), 0);
    EXPECT_EQ(m_owner.ComponentCount(), 2);  // the two unnamed ones had lost their links
}

TEST_F(BarHelpersTest, RemovingALinkUsesItsPositionAfterEarlierDeletions)
{
    add(u"a");
    add(u"b");
    auto* c = add(u"c");
    auto* d = add(u"d");
    // Leaves b, c, d, so c moves from position 2 to 1. Deleting at its old position would remove
    // d, which the check on Items(1) would show.
    m_links.Delete(0);
    remove_item_link_from_item_links(&m_links, c);
    ASSERT_EQ(m_links.Count(), 2);
    EXPECT_EQ(m_links.Items(1)->Item(), d);
    remove_item_link_from_item_links(&m_links, c);  // no link left: nothing
    EXPECT_EQ(m_links.Count(), 2);
}

TEST_F(BarHelpersTest, FastDrawBypassesThePainterAndRestoresIt)
{
    TcxImageList images(nullptr);
    images.SetWidth(4);
    images.SetHeight(4);
    TBitmap picture;
    picture.SetSize(4, 4);
    picture.Canvas()->Brush()->SetColor(clRed);
    picture.Canvas()->FillRect(TRect(0, 0, 4, 4));
    // No pixel is white, the mask colour, so the whole square stays opaque.
    images.AddMasked(&picture, clWhite);
    TBitmap target;
    target.SetSize(10, 10);

    fast_draw_image(&images, target.Canvas(), 3, 3, 0, true);
    EXPECT_EQ(target.Canvas()->Pixels(4, 4), clRed);
    EXPECT_EQ(images.painter_draws(), 0);
    EXPECT_TRUE(images.DrawsThroughPainter());
    // Starting from false shows that the earlier setting is put back, not simply switched on.
    images.SetDrawsThroughPainter(false);
    fast_draw_image(&images, target.Canvas(), 0, 0, 0, true);
    EXPECT_FALSE(images.DrawsThroughPainter());
}

std::vector<BYTE> png_of(TColor color)
{
    TBitmap picture;
    picture.SetSize(3, 2);
    picture.Canvas()->Brush()->SetColor(color);
    picture.Canvas()->FillRect(TRect(0, 0, 3, 2));
    TMemoryStream stream;
    // EXPECT is needed here, since gtest's ASSERT macros return without a value and do not compile
    // in a function that returns one.
    EXPECT_TRUE(picture.save_png(stream));
    const auto* bytes = static_cast<const BYTE*>(stream.Memory());
    return std::vector<BYTE>(bytes, bytes + stream.Size());
}

TEST_F(BarHelpersTest, PictureResourcesComeFromThisModule)
{
    static const char anchor = 0;
    // The address of a static in this code identifies the module it was linked into.
    HMODULE own = win::module_of(&anchor);
    win::add_module_resource(own, u"truck_png", RT_RCDATA, png_of(clBlue));
    win::add_module_resource(own, u"broken", RT_RCDATA, {1, 2, 3});
    // Another module's picture of the same name is not looked at.
    win::add_module_resource(nullptr, u"other_png", RT_RCDATA, png_of(clRed));

    TBitmap bitmap;
    // The name was registered in lower case, so this also shows that the lookup ignores case. The
    // 3 by 2 size would reveal swapped dimensions.
    assign_bitmap_from_resource(&bitmap, u"TRUCK_PNG", RT_RCDATA);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.Canvas()->Pixels(2, 1), clBlue);

    EXPECT_THROW(assign_bitmap_from_resource(&bitmap, u"missing", RT_RCDATA), EResNotFound);
    EXPECT_THROW(assign_bitmap_from_resource(&bitmap, u"other_png", RT_RCDATA), EResNotFound);
    // This resource is found but its three bytes are no picture, so the error differs from that of
    // a missing name.
    EXPECT_THROW(assign_bitmap_from_resource(&bitmap, u"broken", RT_RCDATA), EInvalidGraphic);
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clBlue);  // kept

    win::remove_module_resources(own);
    win::remove_module_resources(nullptr);
}

}

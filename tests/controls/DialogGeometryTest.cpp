// The dialogs' geometry hooks: with a geometry store installed a dialog reopens where it was
// closed; without one it opens at its own place.

#include "tests/controls/plugin_base/VclPluginFixture.h"

#include "common/KV_window_config.h"
#include "controls/VclKvDialog.h"

#include <gtest/gtest.h>

namespace {

class Tdlg_place : public vcl_kv::Dialog {
public:
    Tdlg_place(vcl_kv::PluginBase* base, TForm* owner) : vcl_kv::Dialog(base, owner)
    {
        SetName(u"Tdlg_place");
        SetBounds(40, 50, 320, 200);
    }
    using vcl_kv::Dialog::placeOnFirstShow;
};

class DialogGeometryTest : public test_support::VclPluginFixture {
protected:
    void TearDown() override
    {
        vcl_kv::Dialog::windowsConfig = nullptr;
        VclPluginFixture::TearDown();
    }

    // Opens the dialog, moves it as a user would, and closes it.
    void open_move_and_close(const TRect& to)
    {
        auto* dialog = make_object<Tdlg_place>(m_plugin.get(), nullptr);
        dialog->SetBoundsRect(to);
        free_object(dialog);
    }

    TRect reopened_bounds()
    {
        auto* dialog = make_object<Tdlg_place>(m_plugin.get(), nullptr);
        TRect bounds = dialog->BoundsRect();
        opened_position = dialog->TCustomForm::Position();
        dialog->SetBoundsRect(TRect(0, 0, 10, 10));
        vcl_kv::Dialog::windowsConfig = nullptr;
        free_object(dialog);
        return bounds;
    }

    TPosition opened_position{poDefault};
};

TEST_F(DialogGeometryTest, ADialogReopensWhereItWasClosedWhenAStoreIsInstalled)
{
    KV_windows_config windows(nullptr);
    vcl_kv::Dialog::windowsConfig = &windows;
    open_move_and_close(TRect(300, 200, 800, 600));
    ASSERT_NE(windows.find_item("Tdlg_place"), nullptr);
    EXPECT_EQ(reopened_bounds(), TRect(300, 200, 800, 600));
    EXPECT_EQ(opened_position, poDesigned);
}

// The first show places the dialog over the host's view; a later show leaves it where the user
// moved it, and a restored dialog is not placed at all.
TEST_F(DialogGeometryTest, OnlyTheFirstShowPlacesTheDialog)
{
    m_viewer.appearance().set_view_rect({100, 50, 900, 650});
    auto* dialog = make_object<Tdlg_place>(m_plugin.get(), nullptr);
    EXPECT_TRUE(dialog->placeOnFirstShow(vcl::Dialog::TopLeft));
    EXPECT_EQ(dialog->BoundsRect(), TRect(120, 70, 440, 270));
    dialog->SetBounds(300, 310, 320, 200);
    EXPECT_FALSE(dialog->placeOnFirstShow(vcl::Dialog::TopLeft));
    EXPECT_EQ(dialog->BoundsRect(), TRect(300, 310, 620, 510));
    free_object(dialog);

    KV_windows_config windows(nullptr);
    vcl_kv::Dialog::windowsConfig = &windows;
    open_move_and_close(TRect(300, 200, 800, 600));
    dialog = make_object<Tdlg_place>(m_plugin.get(), nullptr);
    EXPECT_TRUE(dialog->placeOnFirstShow(vcl::Dialog::TopLeft));
    EXPECT_EQ(dialog->BoundsRect(), TRect(300, 200, 800, 600));
    vcl_kv::Dialog::windowsConfig = nullptr;
    free_object(dialog);
}

TEST_F(DialogGeometryTest, WithoutAStoreADialogOpensAtItsOwnPlace)
{
    open_move_and_close(TRect(300, 200, 800, 600));
    EXPECT_EQ(reopened_bounds(), TRect(40, 50, 360, 250));
}

}

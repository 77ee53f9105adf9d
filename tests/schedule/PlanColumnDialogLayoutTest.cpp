// The column dialog's controls as it builds them: the tool buttons' pictures, places, hints and
// states, checked whole, and the dialog's picture compared with its reference.

#include "PlanFixture.h"

#include "controls/KV_Panel.h"
#include "controls/KV_custom_button.h"
#include "platform/testing/ReferencePicture.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TListView.h"
#include "schedule/TColumnDialog.h"

#include <gtest/gtest.h>

#include <string>

namespace plan_test {
namespace {

using KV::TColumnDialog;

class PlanColumnDialogLayoutTest : public PlanTest {
protected:
    // Six 16-pixel pictures, each a square of its own colour, so a picture shows its index.
    static TImageList* pictures(TComponent* owner)
    {
        auto* images = new TImageList(owner);
        for (TColor color : {clMaroon, clGreen, clRed, clBlue, clPurple, clTeal}) {
            TBitmap image;
            image.SetSize(16, 16);
            image.Canvas()->Brush()->SetColor(clFuchsia);
            image.Canvas()->FillRect(TRect(0, 0, 16, 16));
            image.Canvas()->Brush()->SetColor(color);
            image.Canvas()->FillRect(TRect(2, 2, 14, 14));
            images->Add(&image, nullptr);
        }
        return images;
    }
};

TEST_F(PlanColumnDialogLayoutTest, ToolButtonsTakeTheirPicturesPlacesAndHints)
{
    auto plan = make_plan(600, 200);
    for (const char16_t* caption : {u"Task", u"Start", u"End"})
        plan->Columns()->Add(caption, true);
    TImageList* images = pictures(plan.get());
    TColumnDialog dialog;
    dialog.setImages(images);
    dialog.LoadColumns(plan->Columns());
    dialog.list->Items()->Item(1)->SetSelected(true);

    struct Case {
        const char* name;
        KV_custom_button* button;
        int image;
        int height;
        KV_BUTTON_POS position;
        bool vertical;
        bool separator;
        const char16_t* hint;
    };
    const Case cases[] = {
        {"up", dialog.btn_up, 2, 28, BP_LEFT, true, false, u"Przesuń w górę|Przesuwa kolumnę w górę"},
        {"down", dialog.btn_down, 3, 28, BP_RIGHT, true, false, u"Przesuń w dół|Przesuwa kolumnę w dół"},
        {"separator", dialog.btn_separator, -1, 8, BP_NONE, false, true, u""},
        {"default", dialog.btn_default, 4, 28, BP_NONE, false, false,
         u"Przywróć domyślne|Przywraca domyślne ustawienie kolumn"},
    };
    int top = 2;  // below the tool panel's border
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.button->Parent(), static_cast<TWinControl*>(dialog.pnl_tools));
        EXPECT_EQ(c.button->ImageList(), c.separator ? nullptr : images);
        EXPECT_EQ(c.button->ImageIndex(), c.image);
        EXPECT_EQ(c.button->Height(), c.height);
        EXPECT_EQ(c.button->Top(), top) << "aligned to the top, one below the other";
        EXPECT_EQ(c.button->Position(), c.position);
        EXPECT_EQ(c.button->Vertical(), c.vertical);
        EXPECT_EQ(c.button->Separator(), c.separator);
        EXPECT_EQ(c.button->Hint(), UnicodeString(c.hint));
        EXPECT_EQ(c.button->ShowHint(), !c.separator);
        EXPECT_TRUE(c.button->Flat());
        top += c.height;
    }
    EXPECT_FALSE(dialog.btn_separator->Enabled());

    // The check marks' column keeps its 25 pixels; the names take the rest.
    ASSERT_EQ(dialog.list->Columns()->Count(), 2);
    TListColumn* check = dialog.list->Columns()->Items(0);
    EXPECT_EQ(check->Width(), 25);
    EXPECT_EQ(check->MinWidth(), 25);
    EXPECT_EQ(check->MaxWidth(), 25);
    EXPECT_TRUE(dialog.list->Columns()->Items(1)->AutoSize());
    EXPECT_EQ(dialog.list->Columns()->Items(1)->Caption(), u"Nazwa");
    // The bottom panels show the dialog's own colour; under the application's look the tags pick
    // the panels' colours, the button panel's -1 its parent's.
    EXPECT_TRUE(dialog.pnl_bottom->ParentColor());
    EXPECT_TRUE(dialog.pnl_buttons->ParentColor());
    const struct {
        const char* name;
        KV_Panel* panel;
        NativeInt tag;
    } tags[] = {{"bottom", dialog.pnl_bottom, 2}, {"buttons", dialog.pnl_buttons, -1}, {"tools", dialog.pnl_tools, 1},
                {"main", dialog.pnl_main, 1}};
    for (const auto& t : tags)
        EXPECT_EQ(t.panel->Tag(), t.tag) << t.name;
}

TEST_F(PlanColumnDialogLayoutTest, ListStaysWhiteAndOnePointLargerUnderTheApplicationsDesign)
{
    // The application's design greys the list and sets its font; the dialog's own touch comes after.
    struct DesignGuard {
        ~DesignGuard() { TSizeForm::set_default_elem_font({}, nullptr, nullptr, nullptr, nullptr); }
    } guard;
    TSizeForm::set_default_elem_font(
        [](TControl* control, bool, KV_FONT*, TEXT_ELEM*, KV_FONT*, TEXT_ELEM*) {
            if (auto* dialog = dynamic_cast<TColumnDialog*>(control)) {
                dialog->list->SetColor(clSilver);
                dialog->list->Font()->SetSize(12);
            }
        },
        nullptr, nullptr, nullptr, nullptr);
    auto plan = make_plan(600, 200);
    plan->Columns()->Add(u"Task", true);
    TColumnDialog dialog;
    dialog.LoadColumns(plan->Columns());
    dialog.Show();
    process_messages();
    EXPECT_EQ(dialog.list->Color(), clWhite);
    EXPECT_EQ(dialog.list->Font()->Size(), 13);
    dialog.Hide();
}

TEST_F(PlanColumnDialogLayoutTest, PictureMatchesTheReference)
{
    auto plan = make_plan(600, 200);
    for (auto [caption, visible] : {std::pair{u"Task", true}, {u"Start", true}, {u"Note", false}, {u"End", true}})
        plan->Columns()->Add(caption, visible);
    TImageList* images = pictures(plan.get());
    TColumnDialog dialog;
    dialog.setImages(images);
    dialog.setCheckImages(images);
    dialog.LoadColumns(plan->Columns());
    // The third column is selected, so that both move buttons are drawn enabled.
    dialog.list->Items()->Item(2)->SetSelected(true);
    ASSERT_TRUE(dialog.btn_up->Enabled());
    ASSERT_TRUE(dialog.btn_down->Enabled());
    dialog.update_design();
    dialog.Show();
    process_messages();
    EXPECT_TRUE(test_support::window_matches_reference(
        dialog, std::string(BRENSO_TEST_DATA_DIR) + "/schedule/pictures/column_dialog.png", BRENSO_OUTPUT_DIR,
        {48, 0.0001}));
    dialog.Hide();
}

}
}

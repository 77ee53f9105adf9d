// The column dialog as the user works it: opened from the plan's column button or its columns,
// answered through the scripted user's hands on its list and buttons, and what reaches the plan.

#include "PlanFixture.h"

#include "controls/KV_custom_button.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TListView.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/WindowImage.h"
#include "schedule/TColumnDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace plan_test {
namespace {

using KV::TColumnDialog;

// Works the modal column dialog from outside: make() builds a plan with columns and check
// pictures, answer() queues a script for the dialog, and a click on the plan or ShowDialog() then
// opens it. The script has to be queued first, because it runs while the opening call is still
// waiting for the dialog. Inside the script the tests click rows and buttons and read states(),
// which shows the dialog's own list. Once the dialog has closed, layout() shows what reached the
// plan, so comparing the two separates edits in the dialog from accepted ones.
class PlanColumnDialogTest : public PlanTest {
protected:
    // A plan of the columns (caption, visible); widths come from the captions.
    void make(const std::vector<std::pair<const char16_t*, bool>>& columns)
    {
        m_plan = make_plan(700, 200);
        for (const auto& [caption, visible] : columns)
            m_plan->Columns()->Add(caption, visible);
        // The four check marks: hidden, shown, and the fixed first column's two.
        auto* checks = new TImageList(m_plan.get());
        // The order of the colours fixes the numbers that states() returns: 0 for a hidden column,
        // 1 for a shown one and 3 for the visible first column, as in {3, 0, 1, 1}.
        for (TColor color : {clWhite, clGreen, clSilver, clOlive}) {
            TBitmap image;
            image.SetSize(16, 16);
            // The squares are painted from the largest to the smallest, 16, 12 and 10 pixels wide,
            // which leaves a one-pixel black frame round the colour. In another order a larger
            // square would cover the smaller ones.
            image.Canvas()->Brush()->SetColor(clFuchsia);
            image.Canvas()->FillRect(TRect(0, 0, 16, 16));
            image.Canvas()->Brush()->SetColor(clBlack);
            image.Canvas()->FillRect(TRect(2, 2, 14, 14));
            image.Canvas()->Brush()->SetColor(color);
            image.Canvas()->FillRect(TRect(3, 3, 13, 13));
            checks->Add(&image, nullptr);
        }
        // The list was created with the plan as its owner, so the plan frees it and the fixture
        // keeps no pointer.
        m_plan->SetCheckImages(checks);
    }

    // Answers the dialog that opens next with `result`, after `act` worked in it.
    void answer(int result, std::function<void(TColumnDialog&)> act)
    {
        // `act` is captured by value because the script runs after answer() has returned. The cast
        // to a reference throws if some other form opens, so a script never works on the wrong
        // window.
        m_user.answer_modal(result, [act](TCustomForm& form) { act(dynamic_cast<TColumnDialog&>(form)); });
    }

    void click(TControl& control, TPoint point)
    {
        // The point is in the control's own coordinates. Messages are processed before returning,
        // so the caller can check the outcome at once.
        user_input::click(control, point);
        process_messages();
    }
    // The middle of a row of the list, or a point inside its check mark.
    static TPoint item_point(TColumnDialog& dialog, int index, bool onCheck = false)
    {
        TRect row = dialog.list->Items()->Item(index)->DisplayRect(drBounds);
        int y = (row.Top + row.Bottom) / 2, x = 100;
        if (onCheck) {
            // The loop body is empty on purpose: it walks right from the edge of the list until
            // the hit test reports the state icon, and x keeps the first pixel that hits. Reaching
            // 40 means that the row has no mark.
            for (x = 0; x < 40 && !dialog.list->GetHitTestInfoAt(x, y).Contains(htOnStateIcon); ++x) {
            }
            // An EXPECT is needed here, since a failing ASSERT returns without a value and does
            // not compile in a function that returns a point.
            EXPECT_LT(x, 40) << "no check mark in row " << index;
        }
        // Two pixels further right, the click lands inside the mark instead of on its edge. For a
        // plain row the result is x = 102.
        return TPoint{x + 2, y};
    }
    // Clicks the middle of a row of the list, or its check mark.
    void click_item(TColumnDialog& dialog, int index, bool onCheck = false)
    {
        click(*dialog.list, item_point(dialog, index, onCheck));
    }
    void click_button(KV_custom_button* button) { click(*button, TPoint{10, 10}); }

    static std::vector<int> states(TColumnDialog& dialog)
    {
        // Row i is the dialog's current order, which can differ from the plan's while the dialog
        // is open.
        std::vector<int> result;
        for (int i = 0; i < dialog.list->Items()->Count(); ++i)
            result.push_back(dialog.list->Items()->Item(i)->StateIndex());
        return result;
    }
    // The captions of the plan's columns in order, a hidden one in brackets.
    UnicodeString layout() const
    {
        UnicodeString text;
        for (int i = 0; i < m_plan->Columns()->Count(); ++i) {
            KV::TColumn* column = m_plan->Columns()->getItem(i);
            if (i > 0)
                text += u" ";
            // Captions are taken unchanged, so a line feed in one also appears in the expected
            // text.
            text += column->Visible() ? column->Caption() : u"(" + column->Caption() + u")";
        }
        return text;
    }

    std::unique_ptr<KV::TPlan> m_plan;
};

TEST_F(PlanColumnDialogTest, ColumnButtonOpensTheDialogOfASingleFixedColumn)
{
    // A single column is both the first and the last, so neither move button has anywhere to take
    // it.
    make({{u"Task", true}});
    m_plan->Invalidate();
    process_messages();
    answer(mrOk, [this](TColumnDialog& dialog) {
        EXPECT_FALSE(dialog.btn_up->Enabled());
        EXPECT_FALSE(dialog.btn_down->Enabled());
        EXPECT_EQ(states(dialog), std::vector<int>{3});
        // A click on the first column's mark must leave it at 3, because that column cannot be
        // hidden.
        click_item(dialog, 0, true);
        EXPECT_EQ(states(dialog), std::vector<int>{3});
    });
    const TRect button = m_plan->ColumnButtonRect;
    user_input::click(*m_plan, TPoint{button.Left + 5, button.Top + 10});
    process_messages();
    // This has to be an ASSERT: if no dialog had opened, reading element 0 of the empty list below
    // would be undefined.
    ASSERT_EQ(m_user.questions().size(), 1u);
    EXPECT_EQ(m_user.questions()[0].text, u"Zarządzanie kolumnami");
    EXPECT_EQ(layout(), u"Task");
}

TEST_F(PlanColumnDialogTest, ThirdColumnMovesUpAndTheSecondCannot)
{
    make({{u"Task", true}, {u"A", true}, {u"B", false}, {u"C", true}});
    answer(mrOk, [this](TColumnDialog& dialog) {
        EXPECT_FALSE(dialog.btn_up->Enabled()) << "the first is selected";
        EXPECT_FALSE(dialog.btn_down->Enabled()) << "the first never moves";
        click_item(dialog, 1);
        EXPECT_FALSE(dialog.btn_up->Enabled());
        EXPECT_TRUE(dialog.btn_down->Enabled());
        click_item(dialog, 2);
        // B goes from row 2 to row 1 and the selection goes with it. Row 1 is the highest place a
        // column can reach, since row 0 is fixed, so the up button is then disabled.
        click_button(dialog.btn_up);
        EXPECT_EQ(dialog.list->ItemIndex(), 1);
        EXPECT_FALSE(dialog.btn_up->Enabled());
        click_item(dialog, 3);
        EXPECT_FALSE(dialog.btn_down->Enabled()) << "the last cannot go down";
        // In the new row order these are Task, the hidden B, A and C: the move carried B's hidden
        // state along.
        EXPECT_EQ(states(dialog), (std::vector<int>{3, 0, 1, 1}));
    });
    m_plan->Columns()->ShowDialog();
    EXPECT_EQ(layout(), u"Task (B) A C");
}

TEST_F(PlanColumnDialogTest, CheckMarkTogglesOnALeftPressAndReleaseOnTheSameMark)
{
    make({{u"Task", true}, {u"A", true}, {u"B", true}});
    answer(mrCancel, [this](TColumnDialog& dialog) {
        struct Case {
            const char* name;
            TMouseButton button;
            TPoint press, release;
            std::vector<int> states;
        };
        const TPoint mark_a = item_point(dialog, 1, true), mark_b = item_point(dialog, 2, true);
        // The cases build on each other. The first hides A and the second shows it again; the
        // other four must then leave {3, 1, 1} as it is.
        const Case cases[] = {
            {"on A's mark", mbLeft, mark_a, mark_a, {3, 0, 1}},
            {"again on A's mark", mbLeft, mark_a, mark_a, {3, 1, 1}},
            {"released on A's caption", mbLeft, mark_a, item_point(dialog, 1), {3, 1, 1}},
            {"pressed on A's caption", mbLeft, item_point(dialog, 1), mark_a, {3, 1, 1}},
            {"released on B's mark", mbLeft, mark_a, mark_b, {3, 1, 1}},
            {"with the right button", mbRight, mark_a, mark_a, {3, 1, 1}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Press and release are sent separately, so that the mouse can move to another place
            // between them.
            user_input::move_to(*dialog.list, c.press);
            user_input::press(c.button);
            user_input::move_to(*dialog.list, c.release);
            user_input::release(c.button);
            process_messages();
            EXPECT_EQ(states(dialog), c.states);
        }
    });
    m_plan->Columns()->ShowDialog();
    EXPECT_EQ(layout(), u"Task A B");
}

TEST_F(PlanColumnDialogTest, DialogShowsThePlansPictures)
{
    make({{u"Task", true}, {u"A", true}});
    // The list may stay empty, because only the pointer is compared.
    auto* images = new TImageList(m_plan.get());
    m_plan->SetImages(images);
    answer(mrCancel, [this, images](TColumnDialog& dialog) {
        for (KV_custom_button* button : {dialog.btn_up, dialog.btn_down, dialog.btn_default})
            EXPECT_EQ(button->ImageList(), images);
        EXPECT_EQ(dialog.list->StateImages(), m_plan->CheckImages());
    });
    m_plan->Columns()->ShowDialog();
}

TEST_F(PlanColumnDialogTest, LinkedColumnsToggleTogether)
{
    make({{u"Task", true}, {u"A", false}, {u"B", true}, {u"C", true}, {u"D", true}});
    KV::TColumns& columns = *m_plan->Columns();
    // A link holds the other column's ID, not its position. Here B, the third column, points to A.
    columns.getItem(2)->LinkedColumn = columns.getItem(1)->ID();
    // Links to the first column and to no column change nothing beyond their own mark.
    columns.getItem(3)->LinkedColumn = columns.getItem(0)->ID();
    columns.getItem(4)->LinkedColumn = 99;
    answer(mrOk, [this](TColumnDialog& dialog) {
        // A starts hidden and B shown, yet one click on B gives 0 for both. The linked column
        // takes the clicked one's new state; flipping each separately would have shown A.
        click_item(dialog, 2, true);
        EXPECT_EQ(states(dialog), (std::vector<int>{3, 0, 0, 1, 1}));
        click_item(dialog, 2, true);
        EXPECT_EQ(states(dialog), (std::vector<int>{3, 1, 1, 1, 1}));
        click_item(dialog, 3, true);
        click_item(dialog, 4, true);
        EXPECT_EQ(states(dialog), (std::vector<int>{3, 1, 1, 0, 0}));
    });
    columns.ShowDialog();
    EXPECT_EQ(layout(), u"Task A B (C) (D)");
}

TEST_F(PlanColumnDialogTest, CancelKeepsOrderVisibilityAndWidths)
{
    make({{u"Task", true}, {u"Amount", true}, {u"Note", false}});
    KV::TColumns& columns = *m_plan->Columns();
    const int amount_width = columns.getItem(1)->Width();
    columns.getItem(1)->setWidth(amount_width + 40);
    // Note now stands before Amount, so from here on Amount is item 2.
    columns.getItem(2)->SetIndex(1);
    // The script moves Amount up to row 1, hides it there, then presses the default button, which
    // brings back Task, Amount and the hidden Note. Cancel must drop these steps, the default
    // button's included.
    answer(mrCancel, [this](TColumnDialog& dialog) {
        click_item(dialog, 2);
        click_button(dialog.btn_up);
        click_item(dialog, 1, true);
        click_button(dialog.btn_default);
        EXPECT_EQ(states(dialog), (std::vector<int>{3, 1, 0}));
    });
    columns.ShowDialog();
    EXPECT_EQ(layout(), u"Task (Note) Amount");
    EXPECT_EQ(columns.getItem(2)->Width(), amount_width + 40);

    // With OK the default button restores order, visibility and widths.
    answer(mrOk, [this](TColumnDialog& dialog) { click_button(dialog.btn_default); });
    columns.ShowDialog();
    EXPECT_EQ(layout(), u"Task Amount (Note)");
    // Amount is back at position 1 and has lost the 40 extra pixels.
    EXPECT_EQ(columns.getItem(1)->Width(), amount_width);
}

TEST_F(PlanColumnDialogTest, OkRepaintsTheWholeWindow)
{
    make({{u"Task", true}, {u"Amount", true}, {u"Note", true}});
    m_plan->Invalidate();
    process_messages();
    // Pending repaints are handled before the window is copied, so the picture shows its settled
    // state.
    auto picture = [this] {
        process_messages();
        auto image = std::make_unique<TBitmap>();
        image->SetSize(m_plan->Width(), m_plan->Height());
        m_plan->PaintTo(image->Canvas(), 0, 0);
        return image;
    };
    answer(mrOk, [this](TColumnDialog& dialog) { click_item(dialog, 1, true); });
    m_plan->Columns()->ShowDialog();
    // If the layout had not changed, the two pictures would agree whatever was repainted.
    ASSERT_EQ(layout(), u"Task (Amount) Note");
    auto shown = picture();
    // The first picture relies on the repaint that OK caused, the second on a forced full one. A
    // pixel that differs was left over from the old layout.
    m_plan->Invalidate();
    auto fresh = picture();
    int stale = 0;
    for (int y = 0; y < m_plan->Height(); ++y)
        for (int x = 0; x < m_plan->Width(); ++x)
            stale += shown->Canvas()->Pixels(x, y) != fresh->Canvas()->Pixels(x, y) ? 1 : 0;
    EXPECT_EQ(stale, 0);
}

TEST_F(PlanColumnDialogTest, FiveColumnsWithALineFeedCaption)
{
    make({{u"Task", true}, {u"Due\ndate", true}, {u"A\n", true}, {u"B", false}, {u"C", true}});
    answer(mrOk, [this](TColumnDialog& dialog) {
        EXPECT_EQ(dialog.ClientHeight(), 165);
        // Each line feed becomes one space in the list, also at the end of a caption, where it is
        // not trimmed.
        EXPECT_EQ(dialog.list->Items()->Item(1)->SubItems()->Strings(0), u"Due date");
        EXPECT_EQ(dialog.list->Items()->Item(2)->SubItems()->Strings(0), u"A ");
        const std::filesystem::path folder = std::filesystem::path(BRENSO_OUTPUT_DIR) / "plan_pictures";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(save_window_png(dialog, (folder / "column_dialog.png").string()));
    });
    m_plan->Columns()->ShowDialog();
    // The plan's own captions keep their line feeds; only the text in the list was changed.
    EXPECT_EQ(layout(), u"Task Due\ndate A\n (B) C");
}

}
}

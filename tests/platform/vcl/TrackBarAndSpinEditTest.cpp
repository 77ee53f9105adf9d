// The track bar and the spin edit: what the user's mouse and keys do to them, their ranges, and
// the change events. Picture: track_bar_and_spin_edit.png.

#include "platform/testing/WindowTest.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TSpinEdit.h"
#include "platform/vcl/TTrackBar.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/WindowImage.h"
#include "platform/win/Input.h"

#include <vector>

namespace {

// Shows a borderless form with both controls, so each test starts with the bar at 0 of 6 and the
// spin edit at 3 of 1 to 600. m_positions takes the bar's position at each change event, so a test
// can check both their number and their order.
class TrackBarAndSpinEditTest : public test_support::WindowTest {
protected:
    TrackBarAndSpinEditTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 260, 80);
        m_bar = new TTrackBar(&m_form);
        m_bar->SetParent(&m_form);
        m_bar->SetBounds(4, 4, 188, 31);
        m_bar->SetMax(6);
        m_bar->OnChange = [this](TObject*) { m_positions.push_back(m_bar->Position()); };
        m_spin = new TSpinEdit(&m_form);
        m_spin->SetParent(&m_form);
        m_spin->SetBounds(200, 8, 49, 22);
        m_spin->SetMinValue(1);
        m_spin->SetMaxValue(600);
        m_spin->SetValue(3);
        m_form.Show();
        process_messages();
    }

    // The middle of the thumb as it would lie at that position, which need not be the current one,
    // so a drag can aim at a step before the thumb is there.
    TPoint thumb(int position)
    {
        const TRect r = m_bar->ThumbRect(position);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    // The simulated key names no control, so the focus has to be set first.
    void key(TWinControl& control, WORD key)
    {
        control.SetFocus();
        user_input::key(key);
        process_messages();
    }

    TForm m_form{nullptr, 0};
    TTrackBar* m_bar{nullptr};
    TSpinEdit* m_spin{nullptr};
    std::vector<int> m_positions;
};

}

TEST_F(TrackBarAndSpinEditTest, DraggingTheThumbMovesThePositionWithOneChangePerStep)
{
    user_input::move_to(*m_bar, thumb(0));
    user_input::press();
    user_input::move_to(*m_bar, thumb(2));
    user_input::move_to(*m_bar, thumb(5));
    user_input::release();
    process_messages();
    EXPECT_EQ(m_bar->Position(), 5);
    // The move from 2 to 5 reports no positions in between, and neither the press nor the release
    // adds an entry.
    EXPECT_EQ(m_positions, (std::vector<int>{2, 5}));

    // A click beside the thumb moves it by a page, toward the click.
    user_input::click(*m_bar, {2, thumb(0).Y});
    process_messages();
    EXPECT_EQ(m_bar->Position(), 3);
    save_window_png(m_form, "track_bar_and_spin_edit.png");
}

TEST_F(TrackBarAndSpinEditTest, KeysStepAndTheRangeHoldsThePosition)
{
    struct Case {
        WORD key;
        int position;
    };
    for (const Case& c : {Case{VK_RIGHT, 1}, Case{VK_END, 6}, Case{VK_RIGHT, 6}, Case{VK_PRIOR, 4}, Case{VK_HOME, 0},
                          Case{VK_LEFT, 0}}) {
        key(*m_bar, c.key);
        EXPECT_EQ(m_bar->Position(), c.position) << c.key;
    }
    // Six keys give four entries: Right at 6 and Left at 0 change nothing and raise no event.
    EXPECT_EQ(m_positions, (std::vector<int>{1, 6, 4, 0}));

    m_bar->SetPosition(6);
    m_bar->SetMax(3);
    EXPECT_EQ(m_bar->Position(), 3);
    // A minimum above the maximum of 3 pulls the maximum up to 5, and the position follows into
    // the range.
    m_bar->SetMin(5);
    EXPECT_EQ(m_bar->Max(), 5);
    EXPECT_EQ(m_bar->Position(), 5);
}

TEST_F(TrackBarAndSpinEditTest, SpinEditStepsWithItsButtonsAndKeysWithinItsRange)
{
    int changes = 0;
    m_spin->OnChange = [&](TObject*) { ++changes; };
    const TRect up = m_spin->UpButtonRect();
    user_input::click(*m_spin, {(up.Left + up.Right) / 2, (up.Top + up.Bottom) / 2});
    process_messages();
    EXPECT_EQ(m_spin->Value(), 4);
    key(*m_spin, VK_DOWN);
    key(*m_spin, VK_DOWN);
    EXPECT_EQ(m_spin->Value(), 2);
    // The value went 3, 4, 3, 2. This is a lower bound, so more than one event per step also
    // passes.
    EXPECT_GE(changes, 3);

    struct Case {
        const char16_t* text;
        int value;
    };
    // Value limits what the text says: 9999 gives 600 and 0 gives 1. Text that is no number gives
    // 1 as well.
    for (const Case& c : {Case{u"75", 75}, Case{u"9999", 600}, Case{u"0", 1}, Case{u"", 1}, Case{u"x", 1}}) {
        m_spin->SetText(c.text);
        EXPECT_EQ(m_spin->Value(), c.value);
    }
    m_spin->SetValue(700);
    EXPECT_EQ(m_spin->Text(), u"600");
}

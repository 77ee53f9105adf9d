// A form placed into another window by its ParentWindow, seen as that window's child on the
// screen; and a control's popup menu, opened by a right click and reached by its short cuts.

#include "platform/testing/WindowTest.h"
#include "platform/vcl/ControlAtPoint.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"

#include <string>
#include <vector>

using test_support::WindowTest;

namespace {

// Places one form in another window and checks that position, hit testing and painting agree, then
// tests popup menus with clicks and keys. The fixture shows the holder but leaves the inner form
// hidden, since each test first chooses its parent window. A placed form counts from the holder's
// client area, so points pass through ClientToScreen, or ClientOffset for the painted picture. A
// second fixture below covers the context menu.
class PlacedWindowsTest : public WindowTest {
protected:
    PlacedWindowsTest()
    {
        m_holder.SetBorderStyle(bsSizeable);
        m_holder.SetBounds(100, 50, 300, 200);
        m_holder.SetColor(clWhite);
        m_holder.Show();
        m_inner.SetBorderStyle(bsNone);
        m_inner.SetBounds(10, 20, 120, 80);
        m_panel = new TPanel(&m_inner);
        m_panel->SetParent(&m_inner);
        m_panel->SetBounds(0, 0, 60, 40);
        m_panel->SetColor(clRed);
        m_panel->SetBevelOuter(bvNone);
        // Counts clicks so a test can tell that input sent through the placed form arrived here.
        m_panel->OnClick = [this](TObject*) { ++m_clicks; };
    }

    TForm m_holder{nullptr, 0};
    // Declared after the holder and so destroyed first: the placed form goes while the window it
    // sits in still exists.
    TForm m_inner{nullptr, 0};
    TPanel* m_panel{nullptr};
    int m_clicks{0};
};

TEST_F(PlacedWindowsTest, FormInAWindowOfThePlatformIsDrawnAndHitAsItsChild)
{
    m_inner.SetParentWindow(m_holder.Handle());
    m_inner.Show();
    EXPECT_EQ(m_inner.placed_in(), &m_holder);
    EXPECT_EQ(m_holder.placed_controls(), std::vector<TWinControl*>{&m_inner});
    // The inner form has no border, so its client origin is its placed corner, (10, 20) in the
    // holder's client area.
    EXPECT_EQ(m_inner.ClientToScreen(TPoint{}), m_holder.ClientToScreen(TPoint{10, 20}));

    // (15, 25) in the holder is (5, 5) in the inner form, well within the 60 x 40 panel.
    TPoint inside = m_holder.ClientToScreen(TPoint{15, 25});
    EXPECT_EQ(FindDragTarget(inside, false), m_panel);
    user_input::click(*m_panel, TPoint{5, 5});
    process_messages();
    EXPECT_EQ(m_clicks, 1);

    TBitmap picture;
    picture.SetSize(m_holder.Width(), m_holder.Height());
    m_holder.PaintTo(picture.Canvas(), 0, 0);
    // PaintTo includes the sizeable frame, so client points are shifted by its thickness before
    // pixels are read.
    TPoint frame = m_holder.ClientOffset();
    EXPECT_EQ(ColorToRGB(picture.Canvas()->Pixels(frame.X + 15, frame.Y + 25)), ColorToRGB(clRed));
    // The inner form ends at (130, 100), so this point shows the holder's own white.
    EXPECT_EQ(ColorToRGB(picture.Canvas()->Pixels(frame.X + 200, frame.Y + 150)), ColorToRGB(clWhite));

    // A hidden placed form is neither drawn nor hit.
    m_inner.Hide();
    // The same point now falls through to the holder.
    EXPECT_EQ(FindDragTarget(inside, false), &m_holder);
}

TEST_F(PlacedWindowsTest, FormInAForeignWindowKeepsItsOwnPlace)
{
    int host_record = 0;
    // The address of a local integer serves as a handle that belongs to no form. It is never a
    // real window, so the form is not placed and keeps (10, 20) on the screen.
    m_inner.SetParentWindow(reinterpret_cast<HWND>(&host_record));
    m_inner.Show();
    EXPECT_EQ(m_inner.placed_in(), nullptr);
    EXPECT_EQ(m_inner.ClientToScreen(TPoint{}), (TPoint{10, 20}));
    EXPECT_TRUE(m_holder.placed_controls().empty());
}

// The menu hangs on the panel while clicks and focus go to the edit inside it, so the menu has to
// be found through the parent. One entry is enabled and one disabled, and clicked captions are
// collected in m_clicked.
class ContextMenuTest : public WindowTest {
protected:
    ContextMenuTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 200, 100);
        m_panel = new TPanel(&m_form);
        m_panel->SetParent(&m_form);
        m_panel->SetBounds(0, 0, 200, 100);
        m_edit = new TEdit(&m_form);
        m_edit->SetParent(m_panel);
        m_edit->SetBounds(10, 10, 100, 24);
        m_menu = new TPopupMenu(&m_form);
        for (auto [caption, shortCut, enabled] :
             {std::tuple{u"Copy", TShortCut(scCtrl | 'C'), true}, {u"Cut", TShortCut(scCtrl | 'X'), false}}) {
            auto* entry = new TMenuItem(&m_form);
            entry->SetCaption(caption);
            entry->SetShortCut(shortCut);
            entry->SetEnabled(enabled);
            // The caption is captured by value. It points to a string literal, so it stays valid
            // after the loop.
            entry->OnClick = [this, caption](TObject*) { m_clicked.push_back(caption); };
            m_menu->Items()->Add(entry);
        }
        m_panel->SetPopupMenu(m_menu);
        m_form.Show();
        // Short cuts start from the focused control, so the form is shown first and the edit then
        // takes the focus.
        m_edit->SetFocus();
    }

    // Holds the modifiers down around one key stroke, releases them, and then runs the messages,
    // so a call leaves no key pressed for the next.
    void keys(std::vector<WORD> held, WORD key)
    {
        for (WORD k : held)
            user_input::key_down(k);
        user_input::key(key);
        for (WORD k : held)
            user_input::key_up(k);
        process_messages();
    }

    TForm m_form{nullptr, 0};
    TPanel* m_panel{nullptr};
    TEdit* m_edit{nullptr};
    TPopupMenu* m_menu{nullptr};
    std::vector<std::u16string> m_clicked;
};

TEST_F(ContextMenuTest, RightClickPopsTheNearestMenuForTheClickedControl)
{
    m_user.answer_popup(UnicodeString(u"Copy"));
    user_input::click(*m_edit, TPoint{5, 5}, mbRight);
    process_messages();
    EXPECT_EQ(m_clicked, std::vector<std::u16string>{u"Copy"});
    // This names the control that was clicked, not the panel that carries the menu.
    EXPECT_EQ(m_menu->PopupComponent(), m_edit);

    // Other buttons open nothing.
    user_input::click(*m_edit, TPoint{5, 5}, mbMiddle);
    user_input::click(*m_edit, TPoint{5, 5}, mbLeft);
    process_messages();
    EXPECT_EQ(m_clicked.size(), 1u);
}

TEST_F(ContextMenuTest, ShortCutOfAnEnabledEntryClicksIt)
{
    // Only this stroke counts. C alone lacks the modifier, an added Shift makes it a different
    // short cut, and Ctrl+X belongs to the disabled entry.
    keys({VK_CONTROL}, 'C');
    keys({}, 'C');
    keys({VK_SHIFT, VK_CONTROL}, 'C');
    keys({VK_CONTROL}, 'X');  // disabled
    EXPECT_EQ(m_clicked, std::vector<std::u16string>{u"Copy"});
}

}

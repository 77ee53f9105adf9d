// Speed-button groups and the pressed look under the pointer, the pointer entering and leaving
// controls, a control's popup menu, menu entries with actions and radio groups, the colour
// dialog, pattern brushes, the device's width and the splitter's paint event.

#include "platform/testing/WindowTest.h"
#include "platform/vcl/TAction.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TColorDialog.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TSplitter.h"
#include "platform/vcl/UserInput.h"

#include <memory>
#include <string>
#include <vector>

using test_support::WindowTest;

namespace {

class ButtonsAndSplittersTest : public WindowTest {
protected:
    ButtonsAndSplittersTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 200, 100);
        m_form.Show();
    }

    // Buttons are 20 wide and owned by the form, so lefts of 10, 40 and 70 leave gaps between
    // them. Group 0, the default, is a plain button that does not latch.
    TSpeedButton* add_button(int left, int group = 0)
    {
        auto* button = new TSpeedButton(&m_form);
        button->SetParent(&m_form);
        button->SetBounds(left, 10, 20, 20);
        button->SetGroupIndex(group);
        return button;
    }

    // The point lies inside a button of 20 by 20. The messages are handled before returning, so a
    // test can check the result at once.
    void click(TControl& control)
    {
        user_input::click(control, {5, 5});
        process_messages();
    }

    TForm m_form{nullptr, 0};
};

// Records the enter and leave messages a control gets.
class WatchedButton : public TSpeedButton {
public:
    using TSpeedButton::TSpeedButton;
    std::vector<std::string> seen;

protected:
    void WndProc(TMessage& message) override
    {
        // Noted before the base class handles the message, which still gets it, so that
        // MouseInControl keeps working.
        if (message.Msg == CM_MOUSEENTER)
            seen.push_back("enter");
        if (message.Msg == CM_MOUSELEAVE)
            seen.push_back("leave");
        TSpeedButton::WndProc(message);
    }
};

}

TEST_F(ButtonsAndSplittersTest, GroupedButtonsStayDownOneAtATime)
{
    TSpeedButton* a = add_button(10, 1);
    TSpeedButton* b = add_button(40, 1);
    TSpeedButton* other = add_button(70, 2);
    // Down in group 2 from the start: it must stay down through all that happens in group 1.
    other->SetDown(true);
    click(*a);
    EXPECT_TRUE(a->Down());
    click(*b);
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    EXPECT_TRUE(other->Down());
    // The last one down stays down unless the group may be all up.
    click(*b);
    EXPECT_TRUE(b->Down());
    // The setting belongs to the whole group: made on b, it reads back from a, and it lets the
    // next click release b.
    b->SetAllowAllUp(true);
    EXPECT_TRUE(a->AllowAllUp());
    click(*b);
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(b->State(), bsUp);
}

TEST_F(ButtonsAndSplittersTest, PressedLookFollowsThePointerAndNoClickOutside)
{
    TSpeedButton* button = add_button(10);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    // Press, move and release are sent one by one, because a single click would hide the states
    // between them. The button is 20 wide, so x = 50 is outside it.
    user_input::move_to(*button, {5, 5});
    user_input::press();
    process_messages();
    EXPECT_EQ(button->State(), bsDown);
    // The mouse button is still held: the look goes up outside and comes down again on return,
    // without a new press.
    user_input::move_to(*button, {50, 5});
    process_messages();
    EXPECT_EQ(button->State(), bsUp);
    user_input::move_to(*button, {6, 6});
    process_messages();
    EXPECT_EQ(button->State(), bsDown);
    // A release outside the button cancels the press, so OnClick never runs.
    user_input::move_to(*button, {50, 5});
    user_input::release();
    process_messages();
    EXPECT_EQ(button->State(), bsUp);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonsAndSplittersTest, PointerEntersAndLeavesControls)
{
    auto* a = new WatchedButton(&m_form);
    a->SetParent(&m_form);
    a->SetBounds(10, 10, 20, 20);
    auto* b = new WatchedButton(&m_form);
    b->SetParent(&m_form);
    b->SetBounds(40, 10, 20, 20);
    // Two moves within the same control must give a single enter message, not one for each move.
    user_input::move_to(*a, {5, 5});
    user_input::move_to(*a, {6, 5});
    process_messages();
    EXPECT_EQ(a->seen, (std::vector<std::string>{"enter"}));
    EXPECT_TRUE(a->MouseInControl());
    // Moving straight from one control to the other tells the old one it was left and the new one
    // it was entered.
    user_input::move_to(*b, {5, 5});
    process_messages();
    EXPECT_EQ(a->seen, (std::vector<std::string>{"enter", "leave"}));
    EXPECT_EQ(b->seen, (std::vector<std::string>{"enter"}));
    EXPECT_FALSE(a->MouseInControl());
    // Freed under the pointer, the control is forgotten: moving on tells nobody.
    delete b;
    // The last control under the pointer no longer exists, so there is no one to send a leave
    // message to; a is simply entered again.
    user_input::move_to(*a, {5, 5});
    process_messages();
    EXPECT_EQ(a->seen.back(), "enter");
}

TEST_F(ButtonsAndSplittersTest, PopupMenuIsLetGoWhenFreed)
{
    TSpeedButton* button = add_button(10);
    auto menu = std::make_unique<TPopupMenu>(nullptr);
    button->SetPopupMenu(menu.get());
    EXPECT_EQ(button->PopupMenu(), menu.get());
    // The button only refers to the menu, so it has to clear its pointer when the menu is freed
    // elsewhere.
    menu.reset();
    EXPECT_EQ(button->PopupMenu(), nullptr);
}

TEST_F(ButtonsAndSplittersTest, MenuEntriesRunTheirActionAndRadioItemsExcludeEachOther)
{
    TMenuItem root(nullptr);
    auto* first = new TMenuItem(nullptr);
    auto* second = new TMenuItem(nullptr);
    auto* loose = new TMenuItem(nullptr);
    for (TMenuItem* item : {first, second, loose})
        root.Add(item);
    // first and second share the default group, and loose is moved to group 3. Checking loose must
    // leave first alone; checking second then unchecks first but not loose.
    first->SetRadioItem(true);
    second->SetRadioItem(true);
    loose->SetRadioItem(true);
    loose->SetGroupIndex(3);
    first->SetChecked(true);
    loose->SetChecked(true);
    second->SetChecked(true);
    EXPECT_FALSE(first->Checked());
    EXPECT_TRUE(loose->Checked());

    int executed = 0, clicked = 0;
    auto action = std::make_unique<TAction>(nullptr);
    action->OnExecute = [&](TObject*) { ++executed; };
    first->OnClick = [&](TObject*) { ++clicked; };
    // While an action is attached, Click runs the action's OnExecute and not the entry's own
    // handler, so only executed goes up.
    first->SetAction(action.get());
    first->Click();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(clicked, 0);
    // Freeing the action detaches it from the entry, and the next Click falls back to the handler
    // set before, which was kept all along.
    action.reset();
    EXPECT_EQ(first->Action(), nullptr);
    first->Click();
    EXPECT_EQ(clicked, 1);
}

TEST_F(ButtonsAndSplittersTest, ColourDialogTakesTheUsersColourOrCancel)
{
    TColorDialog dialog(nullptr);
    dialog.SetColor(clRed);
    m_user.answer_color(TColor(0x00FF8800));
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Color(), TColor(0x00FF8800));
    m_user.answer_color(std::nullopt);
    EXPECT_FALSE(dialog.Execute());
    // An answer that is text and no colour counts as a refusal: Execute returns false and the
    // colour chosen earlier stays.
    m_user.answer_dialog(UnicodeString(u"blue"));
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Color(), TColor(0x00FF8800));
}

TEST(PatternBrushTest, FillRepeatsThePictureFromTheOrigin)
{
    TBitmap tile;
    tile.SetSize(2, 2);
    tile.Canvas()->Brush()->SetColor(clWhite);
    tile.Canvas()->FillRect(TRect(0, 0, 2, 2));
    // One red pixel in a white tile of 2 by 2: repeated from (0, 0), it falls where x and y are
    // both even.
    tile.Canvas()->SetPixels(0, 0, clRed);
    TBitmap target;
    target.SetSize(10, 10);
    TCanvas* c = target.Canvas();
    c->Brush()->SetBitmap(&tile);
    // The fill starts at an odd corner on purpose. The pattern counts from the bitmap's origin, so
    // (2, 2) and (4, 6) are red and (3, 2) is white; counted from the fill's corner, red would
    // fall on odd positions.
    c->FillRect(TRect(1, 1, 9, 9));
    // Detaches the tile, so that the canvas no longer refers to a bitmap it does not own.
    c->Brush()->SetBitmap(nullptr);
    EXPECT_EQ(c->Pixels(2, 2), clRed);
    EXPECT_EQ(c->Pixels(4, 6), clRed);
    EXPECT_EQ(c->Pixels(3, 2), clWhite);
    EXPECT_EQ(c->Pixels(0, 0), clWhite);  // outside the fill: the bitmap's own white
    // For a bitmap's canvas the device is the bitmap, so its width of 10 is the answer; a null
    // handle gives 0.
    EXPECT_EQ(GetDeviceCaps(c->Handle(), HORZRES), 10);
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 0);
}

TEST(SplitterTest, PaintsItsColourABevelAndThenTheEvent)
{
    TSplitter splitter(nullptr);
    EXPECT_EQ(splitter.Align(), alLeft);
    splitter.SetBounds(0, 0, 5, 20);
    splitter.SetColor(clYellow);
    int painted = 0;
    splitter.OnPaint = [&](TObject*) { ++painted; };
    TBitmap bitmap;
    bitmap.SetSize(5, 20);
    // Painted into a bitmap of the splitter's own size, so the pixels can be read without a
    // window.
    splitter.PaintTo(bitmap.Canvas(), 0, 0);
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 10), clYellow);
    splitter.SetBeveled(true);
    splitter.PaintTo(bitmap.Canvas(), 0, 0);
    // The bevel's shadow takes the left edge and the middle keeps the splitter's colour.
    // clBtnShadow is a system colour constant, so it is resolved to RGB before it is compared with
    // a pixel.
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 10), TColor(ColorToRGB(clBtnShadow)));
    EXPECT_EQ(bitmap.Canvas()->Pixels(2, 10), clYellow);
}

// Keys as the pump delivers them: characters made by the layout, dialog keys used by the form
// unless the control asks for them, the tab order, the application's message hook.

#include "platform/testing/WindowTest.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"
#include "platform/win/WindowRecords.h"

#include <string>
#include <vector>

using test_support::WindowTest;

namespace {

class KeyboardTest : public WindowTest {
protected:
    KeyboardTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 300, 200);
        m_form.Show();
    }
    ~KeyboardTest() override { Application->OnMessage = nullptr; }

    template <typename Control>
    Control* add(int top)
    {
        auto* control = new Control(&m_form);
        control->SetParent(&m_form);
        control->SetBounds(10, top, 100, 21);
        return control;
    }

    void press(WORD key, WORD modifier = 0)
    {
        user_input::key(key, modifier);
        process_messages();
    }

    TForm m_form{nullptr, 0};
};

}

TEST_F(KeyboardTest, KeyDownsBecomeCharactersOfTheLayout)
{
    auto* edit = add<TEdit>(10);
    edit->SetFocus();
    for (WORD key : {WORD('A'), WORD('B'), WORD('1'), WORD(VK_SPACE)})
        user_input::key(key);
    press('C', VK_SHIFT);
    EXPECT_EQ(edit->Text(), UnicodeString(u"ab1 C"));
    press(VK_BACK);
    EXPECT_EQ(edit->Text(), UnicodeString(u"ab1 "));

    // Ctrl with a letter makes no printable character; Ctrl+Enter makes a line feed in a memo.
    press('X', VK_CONTROL);
    EXPECT_EQ(edit->Text(), UnicodeString(u"ab1 "));
    auto* memo = add<TMemo>(40);
    memo->SetFocus();
    user_input::type(u"a");
    press(VK_RETURN, VK_CONTROL);
    user_input::type(u"b");
    process_messages();
    EXPECT_EQ(memo->Lines()->Count(), 2);
}

TEST_F(KeyboardTest, PostedMessagesComeBeforeWaitingInput)
{
    auto* edit = add<TEdit>(10);
    edit->SetFocus();
    std::vector<std::string> order;
    edit->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        if (key == 'A')
            PostMessageW(edit->Handle(), WM_USER, 0, 0);
    };
    Application->OnMessage = [&](MSG& message, bool&) {
        if (message.message == WM_USER)
            order.push_back("posted");
        else if (message.message == WM_CHAR)
            order.push_back("char " + std::string(1, char(message.wParam)));
        else if (message.message == WM_KEYUP)
            order.push_back("up");
    };
    user_input::key('A');
    user_input::type(u"z");
    process_messages();
    EXPECT_EQ(order, (std::vector<std::string>{"char a", "posted", "up", "char z"}));
}

TEST_F(KeyboardTest, TheMessageHookSeesMessagesFirstAndMayKeepThem)
{
    auto* edit = add<TEdit>(10);
    edit->SetFocus();
    Application->OnMessage = [](MSG& message, bool& handled) { handled = message.message == WM_CHAR && message.wParam == 'x'; };
    user_input::type(u"axb");
    process_messages();
    EXPECT_EQ(edit->Text(), UnicodeString(u"ab"));
}

TEST_F(KeyboardTest, TabWalksTheTabOrderOfTabStopsThatCanTakeTheFocus)
{
    auto* first = add<TEdit>(10);
    auto* second = add<TEdit>(40);
    auto* hidden = add<TEdit>(70);
    auto* noStop = add<TEdit>(100);
    auto* third = add<TEdit>(130);
    hidden->Hide();
    noStop->SetTabStop(false);
    third->SetTabOrder(1);  // now between the first and the second
    EXPECT_EQ(third->TabOrder(), 1);
    EXPECT_EQ(second->TabOrder(), 2);

    first->SetFocus();
    const std::pair<bool, TEdit*> steps[] = {{false, third}, {false, second}, {false, first}, {true, second}};
    for (auto [back, expected] : steps) {
        press(VK_TAB, back ? VK_SHIFT : 0);
        EXPECT_EQ(m_form.ActiveControl(), expected);
        EXPECT_TRUE(expected->Focused());
    }
    // The form used Tab: the edit saw neither the key nor a character.
    EXPECT_EQ(second->Text(), UnicodeString());
}

TEST_F(KeyboardTest, EnterAndEscapeClickTheDefaultAndCancelButtons)
{
    auto* edit = add<TEdit>(10);
    auto* ok = add<TButton>(40);
    auto* cancel = add<TButton>(70);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    std::vector<WORD> seen;
    edit->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { seen.push_back(key); };
    edit->SetFocus();

    press(VK_RETURN);
    EXPECT_EQ(m_form.ModalResult(), mrOk);
    press(VK_ESCAPE);
    EXPECT_EQ(m_form.ModalResult(), mrCancel);
    EXPECT_TRUE(seen.empty());

    // Without such buttons the keys reach the control.
    ok->SetDefault(false);
    cancel->SetCancel(false);
    press(VK_RETURN);
    press(VK_ESCAPE);
    EXPECT_EQ(seen, (std::vector<WORD>{VK_RETURN, VK_ESCAPE}));
}

TEST_F(KeyboardTest, AControlThatAsksForTheDialogKeysGetsThem)
{
    auto* memo = add<TMemo>(10);
    auto* ok = add<TButton>(40);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    memo->SetFocus();
    user_input::type(u"a");
    press(VK_RETURN);
    user_input::type(u"b");
    process_messages();
    EXPECT_EQ(memo->Text(), UnicodeString(u"a\r\nb"));
    EXPECT_EQ(m_form.ModalResult(), mrNone);

    // A memo that does not want returns leaves Enter to the form; Tab it never wants here.
    memo->SetWantReturns(false);
    press(VK_RETURN);
    EXPECT_EQ(m_form.ModalResult(), mrOk);
    press(VK_TAB);
    EXPECT_EQ(m_form.ActiveControl(), ok);
}

TEST_F(KeyboardTest, HidingTheFocusedControlGivesTheFocusToItsForm)
{
    auto* edit = add<TEdit>(10);
    int exits = 0;
    edit->OnExit = [&](TObject*) { ++exits; };
    edit->SetFocus();
    edit->Hide();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(GetFocus(), m_form.Handle());
    EXPECT_EQ(m_form.ActiveControl(), nullptr);
}

namespace {

// A shown form of two edits and a control that is no tab stop in front of them; counts the
// enter and exit events of its second edit.
struct TwoEditForm {
    explicit TwoEditForm(int left)
    {
        form.SetBounds(left, 0, 200, 150);
        noStop = add(10);
        noStop->SetTabStop(false);
        first = add(40);
        second = add(70);
        second->OnEnter = [this](TObject*) { ++enters; };
        second->OnExit = [this](TObject*) { ++exits; };
    }
    TEdit* add(int top)
    {
        auto* edit = new TEdit(&form);
        edit->SetParent(&form);
        edit->SetBounds(10, top, 100, 21);
        return edit;
    }
    TForm form{nullptr, 0};
    TEdit* noStop{nullptr};
    TEdit* first{nullptr};
    TEdit* second{nullptr};
    int enters{0};
    int exits{0};
};

void type(const char16_t* text)
{
    user_input::type(text);
    Application->ProcessMessages();
}

}

// A form shown with no control focused gives the focus to the first control in its tab order that
// can take it: neither the first one made nor the one highest up, nor a disabled one or one that
// is no tab stop before it.
TEST_F(KeyboardTest, AFormShownWithoutAFocusedControlFocusesTheFirstTabStopThatCanTakeIt)
{
    m_form.Hide();
    TwoEditForm shown(0);
    shown.first->SetTop(100);   // made first of the tab stops, now the lowest
    shown.second->SetTop(0);    // the highest
    TEdit* disabled = shown.add(130);
    disabled->SetEnabled(false);
    TEdit* expected = shown.add(70);
    // Tab order: the control that is no tab stop, the disabled one, then the expected one.
    disabled->SetTabOrder(1);
    expected->SetTabOrder(2);
    ASSERT_EQ(shown.noStop->TabOrder(), 0);
    ASSERT_EQ(shown.first->TabOrder(), 3);

    shown.form.Show();
    EXPECT_EQ(shown.form.ActiveControl(), expected);
    EXPECT_TRUE(expected->Focused());
}

// Tab in a form where no control has the focus goes to the first tab stop of the tab order, and
// Shift+Tab to the last; the tab order differs from the order the controls were made in, and the
// last control is no tab stop.
TEST_F(KeyboardTest, TabFromAFormWithoutAFocusedControlGoesToTheFirstOrLastTabStop)
{
    m_form.Hide();
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
        TForm form{nullptr, 0};
        form.SetBounds(0, 0, 200, 200);
        form.Show();
        TEdit* edits[4]{};
        for (int i = 0; i < 4; ++i) {
            edits[i] = new TEdit(&form);
            edits[i]->SetParent(&form);
            edits[i]->SetBounds(10, 10 + 30 * i, 100, 21);
        }
        edits[3]->SetTabStop(false);
        edits[2]->SetTabOrder(0);  // the tab order: 2, 0, 1, then 3, which is no tab stop
        ASSERT_EQ(form.ActiveControl(), nullptr);
        ASSERT_EQ(GetFocus(), form.Handle());

        press(VK_TAB, back ? VK_SHIFT : 0);
        TEdit* expected = back ? edits[1] : edits[2];
        EXPECT_EQ(form.ActiveControl(), expected);
        EXPECT_TRUE(expected->Focused());
    }
}

// The keys go to the window in front: showing a form, activating it (as a click on its caption
// does) or clicking into it gives the focus to the control that last had it there, or else to its
// first tab stop; a control of a form behind it never gets them. The focus visiting another
// window neither exits nor enters the control it leaves and comes back to.
TEST_F(KeyboardTest, TheWindowInFrontTakesTheKeysAndGivesTheFocusBackToItsLastControl)
{
    m_form.Hide();
    TwoEditForm back(0), front(300);
    back.form.Show();
    EXPECT_TRUE(back.first->Focused()) << "the first tab stop, not the control before it";
    press(VK_TAB);
    EXPECT_TRUE(back.second->Focused()) << "Tab works at once in a newly shown window";
    type(u"a");

    front.form.Show();
    EXPECT_EQ(GetActiveWindow(), front.form.Handle());
    EXPECT_TRUE(front.first->Focused());
    type(u"b");
    EXPECT_EQ(front.first->Text(), UnicodeString(u"b"));
    EXPECT_EQ(back.second->Text(), UnicodeString(u"a"));

    SetActiveWindow(back.form.Handle());
    process_messages();
    EXPECT_TRUE(back.second->Focused());
    type(u"c");
    EXPECT_EQ(back.second->Text(), UnicodeString(u"ac"));
    EXPECT_EQ(front.first->Text(), UnicodeString(u"b"));
    EXPECT_EQ(back.enters, 1);
    EXPECT_EQ(back.exits, 0);

    // A click on the form's background brings it to the front with the control it had.
    user_input::click(front.form, TPoint{150, 100});
    process_messages();
    EXPECT_TRUE(front.first->Focused());
    type(u"d");
    EXPECT_EQ(front.first->Text(), UnicodeString(u"bd"));

    // Code that focuses a control behind brings its form to the front; Show does for a shown form.
    back.first->SetFocus();
    EXPECT_EQ(GetActiveWindow(), back.form.Handle());
    EXPECT_TRUE(back.first->Focused());
    EXPECT_EQ(back.exits, 1) << "left inside its form";
    front.form.Show();
    EXPECT_TRUE(front.first->Focused());

    // Hidden, the front form hands the keys back to the one behind.
    front.form.Hide();
    EXPECT_EQ(GetActiveWindow(), back.form.Handle());
    EXPECT_TRUE(back.first->Focused());
    back.form.Hide();
    EXPECT_EQ(GetFocus(), nullptr) << "no control of a hidden form keeps the keys";
}

// A modal form takes the keys while it is shown and gives them back when it closes.
TEST_F(KeyboardTest, AModalFormTakesTheKeysWhileItIsShown)
{
    TwoEditForm back(0), modal(300);
    back.form.Show();
    back.second->SetFocus();
    m_user.answer_modal(mrOk, [&](TCustomForm&) {
        EXPECT_TRUE(modal.first->Focused());
        type(u"m");
    });
    EXPECT_EQ(modal.form.ShowModal(), mrOk);
    EXPECT_EQ(modal.first->Text(), UnicodeString(u"m"));
    EXPECT_EQ(back.second->Text(), UnicodeString());
    EXPECT_TRUE(back.second->Focused());
    EXPECT_EQ(back.exits, 0);
}

// The keys going to a window that is no control of the program (the viewer's 3D view, clicked
// while a cell is edited), or to no window, leave the control entered: it gets no exit then, and
// no second enter when the keys come back. Its exit comes when another control of its form takes
// the keys.
TEST_F(KeyboardTest, KeysGoingToAWindowThatIsNoControlLeaveTheControlEntered)
{
    win::WindowParams params;
    params.style = WS_POPUP | WS_VISIBLE;
    HWND view = win::create_window(params, {});
    for (HWND elsewhere : {view, static_cast<HWND>(nullptr)}) {
        SCOPED_TRACE(elsewhere != nullptr ? "a window" : "no window");
        auto* edit = add<TEdit>(10);
        auto* other = add<TEdit>(40);
        int enters = 0, exits = 0;
        edit->OnEnter = [&](TObject*) { ++enters; };
        edit->OnExit = [&](TObject*) { ++exits; };
        edit->SetFocus();
        ::SetFocus(elsewhere);
        process_messages();
        EXPECT_EQ(GetFocus(), elsewhere);
        EXPECT_EQ(exits, 0);
        EXPECT_EQ(m_form.ActiveControl(), edit);
        edit->SetFocus();
        EXPECT_EQ(enters, 1);
        EXPECT_EQ(exits, 0);
        other->SetFocus();
        EXPECT_EQ(exits, 1);
        delete edit;
        delete other;
    }
    DestroyWindow(view);
}

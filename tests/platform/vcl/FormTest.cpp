// Forms and controls without a screen: messages, timers, focus and modal forms, answered by the
// scripted user.

#include "platform/testing/WindowTest.h"
#include "platform/vcl/ComponentWeakRef.h"
#include "platform/vcl/InputQuery.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Clock.h"
#include "platform/win/EnabledWindows.h"
#include "platform/win/MessageBoxes.h"

#include <memory>
#include <vector>

using test_support::WindowTest;

namespace {

constexpr UINT WM_PING = WM_USER + 1;

class RecordingForm : public TForm {
public:
    RecordingForm() : TForm(nullptr, 0) {}
    std::vector<UINT> messages;

    void WndProc(TMessage& message) override
    {
        if (message.Msg == WM_PING || message.Msg == WM_TIMER)
            messages.push_back(message.Msg == WM_TIMER ? WM_TIMER + static_cast<UINT>(message.WParam) : message.Msg);
        TForm::WndProc(message);
    }
};

class FormTest : public WindowTest {};

}

TEST_F(FormTest, PostedMessagesWaitForTheMessagePumpAndDieWithTheirWindow)
{
    auto form = std::make_unique<RecordingForm>();
    HWND handle = form->Handle();
    ASSERT_TRUE(PostMessageW(handle, WM_PING, 0, 0));
    EXPECT_TRUE(form->messages.empty());
    process_messages();
    EXPECT_EQ(form->messages, std::vector<UINT>{WM_PING});

    PostMessageW(handle, WM_PING, 0, 0);
    form.reset();
    EXPECT_FALSE(IsWindow(handle));
    process_messages();  // the message to the freed form is dropped, not delivered
    EXPECT_FALSE(PostMessageW(handle, WM_PING, 0, 0));
}

// A scripted user made while another answers puts that one back when it ends, so the fixture's
// user answers again.
TEST_F(FormTest, ANestedScriptedUserPutsBackTheUserItFound)
{
    ASSERT_EQ(Application->user(), &m_user);
    {
        test_support::ScriptedUser inner;
        EXPECT_EQ(Application->user(), &inner);
    }
    EXPECT_EQ(Application->user(), &m_user);
}

TEST_F(FormTest, TimersFireWhenTheVirtualClockPassesThem)
{
    RecordingForm form;
    SetTimer(form.Handle(), 7, 60, nullptr);
    process_messages();
    EXPECT_TRUE(form.messages.empty());

    Sleep(59);
    process_messages();
    EXPECT_TRUE(form.messages.empty());
    Sleep(1);
    process_messages();
    EXPECT_EQ(form.messages, std::vector<UINT>{WM_TIMER + 7});

    // A late pump delivers a due timer once, not once per missed period.
    Sleep(200);
    process_messages();
    EXPECT_EQ(form.messages.size(), 2u);
    KillTimer(form.Handle(), 7);
    Sleep(100);
    process_messages();
    EXPECT_EQ(form.messages.size(), 2u);
}

TEST_F(FormTest, ShowModalIsAnsweredByTheUserWhoMayClickTheFormsButtons)
{
    TForm form(nullptr, 0);
    form.SetCaption(u"Question");
    auto* ok = new TButton(&form);
    ok->SetParent(&form);
    ok->SetModalResult(mrOk);
    std::vector<std::string> events;
    form.OnShow = [&](TObject*) { events.push_back("show"); };
    form.OnClose = [&](TObject*, TCloseAction& action) {
        events.push_back("close");
        EXPECT_EQ(action, caHide);
    };

    m_user.answer_modal(mrCancel, [&](TCustomForm& shown) {
        EXPECT_TRUE(shown.Visible());
        ok->Click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(events, (std::vector<std::string>{"show", "close"}));

    m_user.answer_modal(mrNo);
    EXPECT_EQ(form.ShowModal(), mrNo);

    form.Show();
    EXPECT_THROW(form.ShowModal(), EInvalidOperation);
    ASSERT_EQ(m_user.questions().size(), 2u);
    EXPECT_EQ(m_user.questions()[0].text, UnicodeString(u"Question"));
}

// While a modal form is shown, the other forms take no click and no key, and code cannot bring them
// to the front: the click is lost and the keys go to the modal form, also after a modal message
// shown from it has closed. When it closes they take input again, and the form that was active has
// the keys back on the control that had them.
TEST_F(FormTest, AModalFormHoldsTheProgramUntilItCloses)
{
    TForm behind(nullptr, 0), other(nullptr, 0), modal(nullptr, 0), message(nullptr, 0);
    behind.SetBounds(0, 0, 300, 200);
    other.SetBounds(400, 0, 300, 200);
    auto edit = [](TForm& form, int top) {
        auto* control = new TEdit(&form);
        control->SetParent(&form);
        control->SetBounds(10, top, 100, 21);
        return control;
    };
    TEdit* first = edit(behind, 10);
    TEdit* second = edit(behind, 40);
    TEdit* answer = edit(modal, 10);
    auto* button = new TButton(&behind);
    button->SetParent(&behind);
    button->SetBounds(10, 70, 80, 24);
    int clicks = 0;
    button->OnClick = [&clicks](TObject*) { ++clicks; };
    other.Show();
    behind.Show();
    second->SetFocus();
    first->SetFocus();

    m_user.answer_modal(mrOk, [&](TCustomForm&) {
        EXPECT_FALSE(IsWindowEnabled(behind.Handle()));
        EXPECT_FALSE(IsWindowEnabled(other.Handle()));
        user_input::click(*button, TPoint{5, 5});
        user_input::click(*second, TPoint{5, 5});
        user_input::type(u"x");
        process_messages();
        other.SetFocus();
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(GetActiveWindow(), modal.Handle());
        EXPECT_EQ(GetFocus(), answer->Handle());
        EXPECT_EQ(answer->Text(), UnicodeString(u"x"));
        EXPECT_EQ(second->Text(), UnicodeString());
        EXPECT_THROW(other.ShowModal(), EInvalidOperation) << "a shown form cannot be made modal";

        // A message shown from the modal form gives back only the modal form when it closes.
        m_user.answer_modal(mrOk, [&](TCustomForm&) { EXPECT_FALSE(IsWindowEnabled(modal.Handle())); });
        EXPECT_EQ(message.ShowModal(), mrOk);
        EXPECT_TRUE(IsWindowEnabled(modal.Handle()));
        EXPECT_FALSE(IsWindowEnabled(behind.Handle()));
        EXPECT_FALSE(IsWindowEnabled(other.Handle()));
        user_input::click(*button, TPoint{5, 5});
        user_input::type(u"y");
        process_messages();
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(GetFocus(), answer->Handle());
        EXPECT_EQ(answer->Text(), UnicodeString(u"xy"));
    });
    EXPECT_EQ(modal.ShowModal(), mrOk);

    EXPECT_TRUE(IsWindowEnabled(behind.Handle()));
    EXPECT_TRUE(IsWindowEnabled(other.Handle()));
    EXPECT_EQ(GetActiveWindow(), behind.Handle());
    EXPECT_EQ(GetFocus(), first->Handle());
    user_input::click(*button, TPoint{5, 5});
    process_messages();
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormTest, MessageBoxesAreAnsweredInOrder)
{
    m_user.answer_message_box(IDNO);
    m_user.answer_message_box(IDCANCEL);
    EXPECT_EQ(Application->MessageBox(u"Save?", u"Plug-in", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(Application->MessageBox(u"Really?", nullptr, MB_YESNOCANCEL | MB_ICONWARNING), IDCANCEL);
    ASSERT_EQ(m_user.questions().size(), 2u);
    EXPECT_EQ(m_user.questions()[1].flags, MB_YESNOCANCEL | MB_ICONWARNING);
    EXPECT_EQ(m_user.questions()[1].caption, UnicodeString(u"Talmera"));
}

TEST_F(FormTest, ActiveControlMustBeAbleToTakeTheFocus)
{
    TForm form(nullptr, 0);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* edit = new TEdit(&form);
    edit->SetParent(panel);

    form.SetActiveControl(edit);  // a hidden form may still choose its active control
    EXPECT_EQ(form.ActiveControl(), edit);
    form.Show();
    form.SetActiveControl(edit);
    EXPECT_EQ(GetFocus(), edit->Handle());

    panel->Hide();
    form.SetActiveControl(nullptr);
    EXPECT_THROW(form.SetActiveControl(edit), EInvalidOperation);

    // A freed control stops being the active one.
    panel->Show();
    form.SetActiveControl(edit);
    delete panel;
    EXPECT_EQ(form.ActiveControl(), nullptr);
}

TEST_F(FormTest, TextTravelsThroughMessagesAndReachesTheWindowRecord)
{
    TForm form(nullptr, 0);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    HWND handle = edit->Handle();

    edit->SetTextBuf(u"abc");
    char16_t buffer[3];
    EXPECT_EQ(edit->GetTextBuf(buffer, 3), 2);
    EXPECT_EQ(std::u16string(buffer), u"ab");
    EXPECT_EQ(handle->text, u"abc");
    edit->SetText(u"abc");
    EXPECT_EQ(changes, 1);

    // Typing goes through the queue as it does from a keyboard.
    PostMessageW(handle, WM_CHAR, u'd', 0);
    PostMessageW(handle, WM_CHAR, u'\b', 0);
    PostMessageW(handle, WM_CHAR, u'\b', 0);
    process_messages();
    EXPECT_EQ(edit->Text(), UnicodeString(u"ab"));
}

namespace {

// Holds a form it did not make, as a registry of windows does, and lets go when it is freed.
class FormWatcher : public TComponent {
public:
    explicit FormWatcher(TCustomForm* form) : TComponent(nullptr), watched(form) { form->FreeNotification(this); }
    TCustomForm* watched;
    int told{0};

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == opRemove && component == watched) {
            watched = nullptr;
            ++told;
        }
    }
};

}

TEST_F(FormTest, FormClosedWithFreeOnCloseClearsWeakReferencesAndTellsItsWatchers)
{
    auto* form = new TForm(nullptr, 0);
    form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    FormWatcher watcher(form);
    int callbacks = 0;
    ComponentWeakRef<TForm> ref(form, [&](TForm* gone) {
        EXPECT_EQ(gone, form);
        ++callbacks;
    });
    form->Show();

    form->Close();
    EXPECT_EQ(ref.get(), form);  // freed when the posted release arrives
    process_messages();
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(watcher.watched, nullptr);
    EXPECT_EQ(watcher.told, 1);
}

TEST_F(FormTest, ClickIntoAnInactiveFormActivatesItUnlessTheFormRefuses)
{
    struct Counts {
        int activated{0};
        int deactivated{0};
        int mouseActivated{0};
        int clicks{0};
    };
    auto watched = [](TForm& form, Counts& counts, int left) {
        form.SetBounds(left, 0, 200, 150);
        form.OnActivate = [&counts](TObject*) { ++counts.activated; };
        form.OnDeactivate = [&counts](TObject*) { ++counts.deactivated; };
        auto* button = new TButton(&form);
        button->SetParent(&form);
        button->SetBounds(10, 10, 80, 24);
        button->OnClick = [&counts](TObject*) { ++counts.clicks; };
        return button;
    };
    TForm first(nullptr, 0), second(nullptr, 0);
    Counts one, two;
    TButton* firstButton = watched(first, one, 0);
    watched(second, two, 300);
    first.OnMouseActivate = [&one](TObject*, TMouseButton button, TShiftState, int, int, int hit, TMouseActivate& answer) {
        ++one.mouseActivated;
        EXPECT_EQ(button, mbLeft);
        EXPECT_EQ(hit, HTCLIENT);
        (void)answer;
    };
    first.Show();
    second.Show();
    EXPECT_EQ(GetActiveWindow(), second.Handle());
    EXPECT_EQ(one.activated, 1);
    EXPECT_EQ(one.deactivated, 1);

    // A click into the active form asks nothing; one into the inactive form activates it and goes on.
    user_input::click(*firstButton, TPoint{5, 5});
    process_messages();
    EXPECT_EQ(GetActiveWindow(), first.Handle());
    EXPECT_EQ(one.mouseActivated, 1);
    EXPECT_EQ(one.activated, 2);
    EXPECT_EQ(two.deactivated, 1);
    EXPECT_EQ(one.clicks, 1);
    user_input::click(*firstButton, TPoint{5, 5});
    process_messages();
    EXPECT_EQ(one.mouseActivated, 1);
    EXPECT_EQ(one.clicks, 2);

    // A form may keep another window active and eat the click.
    SetActiveWindow(second.Handle());
    first.OnMouseActivate = [](TObject*, TMouseButton, TShiftState, int, int, int, TMouseActivate& answer) {
        answer = maNoActivateAndEat;
    };
    user_input::click(*firstButton, TPoint{5, 5});
    process_messages();
    EXPECT_EQ(GetActiveWindow(), second.Handle());
    EXPECT_EQ(one.clicks, 2);

    // Hiding the active form hands the activation back to the one activated before it.
    second.Hide();
    EXPECT_EQ(GetActiveWindow(), first.Handle());
    first.Hide();
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(FormTest, InputQueryIsAnsweredByTheUserOrKeepsTheValue)
{
    UnicodeString value = u"preset";
    m_user.answer_dialog(UnicodeString(u"typed"));
    EXPECT_TRUE(InputQuery(u"name", u"enter", value));
    EXPECT_EQ(value, u"typed");
    EXPECT_EQ(m_user.questions().back().text, u"name");
    m_user.answer_dialog(std::nullopt);
    EXPECT_FALSE(InputQuery(u"name", u"enter", value));
    EXPECT_EQ(value, u"typed");
}

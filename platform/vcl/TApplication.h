#pragma once
// The application object: message boxes, the message pump and the user who answers questions.

#include "platform/vcl/TComponent.h"
#include "platform/vcl/UserInteraction.h"
#include "platform/win/WindowRecords.h"

#include <functional>

// Sees every message the pump takes from the queue (and the ones the library offers it) before it
// is dispatched; a handler that used one sets Handled, and the message goes no further.
using TMessageEvent = std::function<void(MSG& Msg, bool& Handled)>;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    // The hidden window that owns the forms without another owner.
    HWND Handle();
    const UnicodeString& Title() const { return m_title; }
    void SetTitle(const UnicodeString& title) { m_title = title; }

    // Asks the user; answers the button pressed (IDOK, IDYES, IDNO...).
    int MessageBox(const char16_t* text, const char16_t* caption, UINT flags = 0);
    // Dispatches every posted message and every timer that is due, until none is left. Each goes
    // to OnMessage first; a key-down then lets its control use it as a dialog key (CN_KEYDOWN) and
    // otherwise makes its character (TranslateMessage) before it is dispatched. Then the screen
    // has its turn (win::desktop_turn), as the user's input would arrive meanwhile.
    void ProcessMessages();

    // Hides the hint shown for the control under the mouse. Without a screen no such hint is
    // shown, so the call is only counted, for tests.
    void CancelHint() { ++m_hint_cancels; }
    int hint_cancel_count() const { return m_hint_cancels; }

    TMessageEvent OnMessage;

    // Who answers; null for nobody, when defaults are taken (not owned).
    void set_user(UserInteraction* user) { m_user = user; }
    UserInteraction* user() const { return m_user; }
    // Used by modal forms and common dialogs to reach the user.
    int ask_modal(TCustomForm& form);
    bool ask_dialog(CommonDialog kind, const UnicodeString& title, UnicodeString& value);
    bool ask_file_dialog(FileDialogQuestion& question);

private:
    HWND m_handle{nullptr};
    UnicodeString m_title{u"Talmera"};
    UserInteraction* m_user{nullptr};
    int m_hint_cancels{0};
};

extern TApplication* Application;

/*
 * Pumps window messages and carries questions to the user. When m_user is set, modal forms,
 * dialogs and message boxes go to it; without it, forms and dialogs are logged and answered as
 * cancelled, while message boxes go to MessageBoxW. One application object is defined here and
 * reached through the Application pointer, which the folder browser callback uses too.
 */
#include "platform/vcl/TApplication.h"

#include "platform/vcl/TCustomForm.h"
#include "platform/win/Desktop.h"
#include "platform/win/FolderBrowser.h"
#include "platform/win/Input.h"
#include "platform/win/CodePages.h"
#include "platform/win/Debug.h"
#include "platform/win/MessageBoxes.h"

#include <string>

namespace {

void report(const std::u16string& what)
{
    OutputDebugStringA(("unanswered: " + win::utf16_to_utf8(what)).c_str());
}

}

TApplication::TApplication(TComponent* owner) : TComponent(owner)
{
    // The shell's folder browser asks the same user as the dialogs do.
    win::set_folder_browser([](const std::u16string& title, std::u16string& folder) {
        // The answer goes through a local value, so a cancelled dialog leaves the caller's folder
        // unchanged.
        UnicodeString value;
        if (!Application->ask_dialog(CommonDialog::Folder, UnicodeString(title.c_str()), value))
            return false;
        folder = value.str();
        return true;
    });
}

TApplication::~TApplication()
{
    if (m_handle != nullptr)
        DestroyWindow(m_handle);
}

HWND TApplication::Handle()
{
    // The window is made on first use; the destructor destroys it only if that happened.
    if (m_handle == nullptr)
        m_handle = win::create_window({WS_POPUP, WS_EX_TOOLWINDOW, nullptr, m_title.str()}, nullptr);
    return m_handle;
}

int TApplication::MessageBox(const char16_t* text, const char16_t* caption, UINT flags)
{
    UnicodeString body(text), title(caption != nullptr ? UnicodeString(caption) : m_title);
    if (m_user != nullptr)
        return m_user->message_box(body, title, flags);
    // Without a user of its own the application asks whoever answers the screen.
    return MessageBoxW(m_handle, body.c_str(), title.c_str(), flags);
}

void TApplication::ProcessMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        bool handled = false;
        // OnMessage comes before all other handling and can swallow the message by setting
        // handled.
        if (OnMessage)
            OnMessage(message, handled);
        if (handled)
            continue;
        bool keyDown = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
        // The window sees a key first as CN_KEYDOWN; a nonzero answer uses it up, so
        // TranslateMessage makes no character of it.
        if (keyDown && SendMessageW(message.hwnd, CN_KEYDOWN, message.wParam, message.lParam) != 0)
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // What the user did meanwhile comes in with the next pump.
    win::desktop_turn();
}

int TApplication::ask_modal(TCustomForm& form)
{
    if (m_user != nullptr)
        return m_user->show_modal(form);
    report(u"modal form \"" + form.Caption().str() + u"\"");
    return mrCancel;
}

bool TApplication::ask_dialog(CommonDialog kind, const UnicodeString& title, UnicodeString& value)
{
    if (m_user != nullptr)
        return m_user->common_dialog(kind, title, value);
    report(u"dialog \"" + title.str() + u"\"");
    return false;
}

bool TApplication::ask_file_dialog(FileDialogQuestion& question)
{
    if (m_user != nullptr)
        return m_user->file_dialog(question);
    report(u"dialog \"" + question.title.str() + u"\"");
    return false;
}

namespace {
TApplication g_application(nullptr);
}

// The address of a static object is a constant, so this pointer is set before the constructor of
// g_application runs.
TApplication* Application = &g_application;

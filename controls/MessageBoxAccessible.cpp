/*
 * Answers accessibility questions about a message box from the dialog it points to, until
 * dialog_gone cuts that link.
 */
#include "controls/MessageBoxAccessible.h"

#include "controls/Tdlg_message.h"
#include "platform/win/WinEvents.h"

MessageBoxAccessible::MessageBoxAccessible(Tdlg_message* dialog) : m_dialog(dialog) { set_handle(dialog->Handle()); }

void MessageBoxAccessible::dialog_gone()
{
    // Disconnecting comes first, so that no question reaches get_name, which reads through
    // m_dialog, once the pointer is null.
    disconnect();
    m_dialog = nullptr;
    set_handle(nullptr);
}

KV::Accessible* MessageBoxAccessible::create_new_instance()
{
    if (m_dialog == nullptr)
        return nullptr;
    auto* made = new MessageBoxAccessible(m_dialog);
    announce_message_box(m_dialog->Handle());
    return made;
}

BSTR MessageBoxAccessible::get_name(int)
{
    const UnicodeString& text = m_dialog->MessageText();
    // The text is copied into a new BSTR, which the receiver frees; passing the length spares a
    // search for the terminator.
    return SysAllocStringLen(text.c_str(), static_cast<UINT>(text.Length()));
}

int MessageBoxAccessible::get_role(int) { return ROLE_SYSTEM_WINDOW; }

int MessageBoxAccessible::get_state(int) { return STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED; }

void announce_message_box(HWND window)
{
    NotifyWinEvent(EVENT_OBJECT_SELECTION, window, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, CHILDID_SELF);
}

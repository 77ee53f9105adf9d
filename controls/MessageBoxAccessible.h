#pragma once
// The accessibility object of the library's message box: the box itself with the whole message
// as its name, the role of a window, focusable and focused, and no children. A fresh instance
// announces the box again with a selection and a focus event.

#include "controls/Accessible.h"

class Tdlg_message;

class MessageBoxAccessible : public KV::Accessible {
public:
    // Makes the dialog's window when it has none yet, for the standard object.
    explicit MessageBoxAccessible(Tdlg_message* dialog);

    // The dialog is being freed: every further question answers RPC_E_DISCONNECTED and nothing
    // reaches the dialog again.
    void dialog_gone();

protected:
    ~MessageBoxAccessible() override = default;

    Accessible* create_new_instance() override;
    int get_child_count() override { return 0; }
    BSTR get_name(int id) override;
    int get_role(int id) override;
    int get_state(int id) override;
    // No child is selected: the box itself.
    int get_selection() override { return 0; }

private:
    Tdlg_message* m_dialog;
};

// The selection and then the focus event for the box's client area, so that a screen reader
// reads it (again).
void announce_message_box(HWND window);

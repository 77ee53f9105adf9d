#pragma once
// The library's save dialog: the system's, with the check box "open in the default program"
// below its own controls (template "KV_SAVE_DIALOG", control id 1) and the overwrite prompt. The
// box's state is kept from one use to the next.

#include "platform/vcl/TOpenDialog.h"

class KV_save_dialog : public TSaveDialog {
public:
    // Registers the template on first use.
    explicit KV_save_dialog(TComponent* owner);

    // Open the written file afterwards; true at start.
    bool OpenAfterwards() const { return m_open_afterwards; }
    void SetOpenAfterwards(bool on) { m_open_afterwards = on; }

protected:
    // The base's, then: on WM_SHOWWINDOW with the flag set the box is checked and takes its
    // localised text; on WM_COMMAND the flag follows the box.
    void WndProc(TMessage& message) override;

private:
    bool m_open_afterwards{true};
};

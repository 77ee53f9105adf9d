#include "controls/KV_save_dialog.h"

#include "common/Localization.h"
#include "platform/win/DialogItems.h"

namespace {

constexpr int kOpenBoxId = 1;
constexpr const char16_t* kTemplateName = u"KV_SAVE_DIALOG";

void register_template()
{
    static const bool registered = [] {
        win::DialogTemplate dialog;
        dialog.style = WS_CHILD | WS_VISIBLE;
        dialog.caption = u"Dialog Title";
        dialog.fontName = u"MS Sans Serif";
        dialog.pointSize = 8;
        dialog.width = 200;
        dialog.height = 15;
        dialog.items.push_back({kOpenBoxId, BS_AUTOCHECKBOX | WS_VISIBLE, u"Otwórz w domyślnym programie", RECT{67, 0, 217, 10}});
        win::add_dialog_template(kTemplateName, std::move(dialog));
        return true;
    }();
    (void)registered;
}

}

KV_save_dialog::KV_save_dialog(TComponent* owner) : TSaveDialog(owner)
{
    register_template();
    SetTemplate(kTemplateName);
    TOpenOptions options = Options();
    options << ofOverwritePrompt;
    SetOptions(options);
}

void KV_save_dialog::WndProc(TMessage& message)
{
    TSaveDialog::WndProc(message);
    if (message.Msg == WM_SHOWWINDOW) {
        if (m_open_afterwards) {
            CheckDlgButton(Handle(), kOpenBoxId, BST_CHECKED);
            SetDlgItemTextW(Handle(), kOpenBoxId, GetLocalizationText(TXT_OPEN_OPEN_IN_DEFAULT_APP));
        }
    } else if (message.Msg == WM_COMMAND) {
        m_open_afterwards = IsDlgButtonChecked(Handle(), kOpenBoxId) == BST_CHECKED;
    }
}

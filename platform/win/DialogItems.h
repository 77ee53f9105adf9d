#pragma once
// Dialog templates and the controls a dialog window holds, addressed by their control ids. A
// template is registered by name, as a module's dialog resource would be; the stand-in keeps one
// table per process. Only the automatic check box is modelled among the template's controls.

#include "platform/win/WindowRecords.h"

#include <string>
#include <vector>

constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr WORD BN_CLICKED = 0;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;

namespace win {

// One control of a template, in dialog units.
struct DialogItemTemplate {
    int id{0};
    DWORD style{0};
    std::u16string text;
    RECT bounds{};
};

struct DialogTemplate {
    DWORD style{0};
    std::u16string caption;
    std::u16string fontName;
    int pointSize{0};
    int width{0};
    int height{0};
    std::vector<DialogItemTemplate> items;
};

// Registers the template under the name (compared without regard to case), replacing one of
// that name.
void add_dialog_template(const std::u16string& name, DialogTemplate dialogTemplate);
// Null when no template has that name.
const DialogTemplate* find_dialog_template(const std::u16string& name);
// Creates the template's controls as child windows of the dialog: a check box starts unchecked
// and with the template's text.
void create_dialog_items(HWND dialog, const DialogTemplate& dialogTemplate);
// The user clicks the control: an automatic check box toggles, and its dialog gets WM_COMMAND
// with BN_CLICKED and the control's id. FALSE for a control the dialog does not have.
BOOL click_dialog_item(HWND dialog, int id);
// The control's text; empty for a missing control.
std::u16string dialog_item_text(HWND dialog, int id);

}

// The child of the dialog with the control id; null when there is none.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
// Sets a check box's state (BST_CHECKED or BST_UNCHECKED); FALSE when the control is missing.
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
// BST_CHECKED or BST_UNCHECKED; BST_UNCHECKED for a missing control.
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);

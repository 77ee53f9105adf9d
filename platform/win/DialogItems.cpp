/*
 * Keeps dialog templates in a table keyed by lower-cased name, turns a template's items into child
 * windows and then works on those children by control id. Each lookup by id goes through
 * GetDlgItem, which scans the dialog's direct children. The check state lives in the control's
 * window procedure, so CheckDlgButton and IsDlgButtonChecked reach it with BM_SETCHECK and
 * BM_GETCHECK messages, while a control's text is read and written directly in its window record.
 */
#include "platform/win/DialogItems.h"

#include "platform/win/ControlMessages.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

std::u16string lower(std::u16string text)
{
    // Folds A to Z alone, so names that differ in the case of an accented letter stay distinct.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; });
    return text;
}

std::map<std::u16string, win::DialogTemplate>& templates()
{
    // Built on the first call, so a static initialiser elsewhere can already register a template.
    static std::map<std::u16string, win::DialogTemplate> table;
    return table;
}

bool is_check_box(HWND control) { return control != nullptr && (control->style & 0xF) == BS_AUTOCHECKBOX; }

// A check box keeps its state in its procedure.
LRESULT check_box_procedure(const std::shared_ptr<UINT>& state, UINT message, WPARAM wParam)
{
    if (message == BM_GETCHECK)
        return static_cast<LRESULT>(*state);
    if (message == BM_SETCHECK)
        *state = wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
    return 0;
}

}

namespace win {

void add_dialog_template(const std::u16string& name, DialogTemplate dialogTemplate)
{
    templates()[lower(name)] = std::move(dialogTemplate);
}

const DialogTemplate* find_dialog_template(const std::u16string& name)
{
    // A map's entries do not move, so the pointer handed out outlasts later registrations;
    // registering the same name again changes what it points to.
    auto found = templates().find(lower(name));
    return found != templates().end() ? &found->second : nullptr;
}

void create_dialog_items(HWND dialog, const DialogTemplate& dialogTemplate)
{
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        WindowParams params;
        params.style = item.style | WS_CHILD;
        params.parent = dialog;
        params.text = item.text;
        params.id = item.id;
        // One state per control, made inside the loop; the copies of the procedure share it and
        // the last one frees it.
        auto state = std::make_shared<UINT>(BST_UNCHECKED);
        create_window(params, [state](HWND, UINT message, WPARAM wParam, LPARAM) {
            return check_box_procedure(state, message, wParam);
        });
    }
}

BOOL click_dialog_item(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr)
        return FALSE;
    if (is_check_box(control))
        CheckDlgButton(dialog, id, IsDlgButtonChecked(dialog, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    // Sent after the toggle, so a WM_COMMAND handler that asks IsDlgButtonChecked sees the new
    // state.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
    return TRUE;
}

std::u16string dialog_item_text(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? control->text : std::u16string();
}

}

HWND GetDlgItem(HWND dialog, int id)
{
    if (!IsWindow(dialog))
        return nullptr;
    // With duplicate ids the first child in sibling order wins.
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (child->id == id)
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND control) { return IsWindow(control) ? control->id : 0; }

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr)
        return FALSE;
    SendMessageW(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr)
        return BST_UNCHECKED;
    return SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr)
        return FALSE;
    control->text = text != nullptr ? text : u"";
    return TRUE;
}


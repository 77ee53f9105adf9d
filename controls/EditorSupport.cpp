/*
 * Handles the Insert key, overtyping, focus moves and focus colours for edit controls. The
 * functions store nothing and do not call one another. The key functions only answer what should
 * happen: the caller applies the new text or carries on with a key that was not taken.
 */
#include "controls/EditorSupport.h"

#include "controls/WindowSizing.h"

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <cassert>
#include <vector>

bool check_replace_insert_mode(bool insert_mode, WORD& key, TShiftState shift)
{
    if (key != VK_INSERT || shift.Contains(ssShift) || shift.Contains(ssAlt) || shift.Contains(ssCtrl))
        return false;
    if (Application == nullptr || !Application->OnMessage)
        return false;
    MSG message{nullptr, WM_OFFER_INSERT_MODE, 0, insert_mode ? 0 : 1, 0, {0, 0}};
    bool handled = false;
    Application->OnMessage(message, handled);
    if (!handled)
        return false;
    // The caller's variable is cleared, so that it sees the key as used up.
    key = 0;
    return true;
}

void select_next_tab_stop(TWinControl* control)
{
    TCustomForm* form = GetParentForm(control);
    if (form == nullptr)
        return;
    std::vector<TWinControl*> list;
    form->GetTabOrderList(list);
    auto found = std::find(list.begin(), list.end(), control);
    if (found == list.end())
        return;
    std::size_t start = static_cast<std::size_t>(found - list.begin());
    // Steps 1 to size - 1 leave the control itself out: from position 2 of 4 the order is 3, 0, 1.
    for (std::size_t step = 1; step < list.size(); ++step) {
        TWinControl* next = list[(start + step) % list.size()];
        if (next->TabStop() && next->CanFocus() && next->Visible() && next->Enabled()) {
            next->SetFocus();
            return;
        }
    }
}

std::optional<UnicodeString> overwritten_text(const UnicodeString& text, int start, int selected, char16_t key)
{
    // The length is tested first, so that text[start + 1], the character after the caret in this
    // 1-based string, exists.
    if (key < u' ' || start >= text.Length() || text[start + 1] < u' ')
        return std::nullopt;
    UnicodeString typed = text;
    // "abcd" with the caret at 1 and X typed gives "aXcd"; with 2 characters selected, "aXd".
    typed.Delete(start + 1, selected > 0 ? selected : 1);
    typed.Insert(UnicodeString(key), start + 1);
    return typed;
}

void apply_focus_colors(TControl& control, std::span<const TColor> colours, bool focused)
{
    assert(colours.size() >= 4);
    control.SetColor(colours[focused ? 3 : 1]);
    control.Font()->SetColor(colours[focused ? 2 : 0]);
}

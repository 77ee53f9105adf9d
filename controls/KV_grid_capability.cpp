#include "controls/KV_grid_capability.h"

#include "controls/KV_editors_grid.h"
#include "controls/KV_multi_edit.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TEdit.h"
#include "platform/win/Input.h"
#include "platform/win/Sound.h"

bool KV_grid_capability::BeepOnEnter = false;

KV_grid_capability::~KV_grid_capability()
{
    if (grid != nullptr && control != nullptr)
        grid->RemoveEditor(control);
}

void KV_grid_capability::set_grid(KV_editors_grid* newGrid)
{
    grid = newGrid;
    if (newGrid == nullptr)
        return;
    // A combo box opens its list below itself: it lives beside the grid, not in it.
    if (dynamic_cast<TComboBox*>(control) != nullptr)
        control->SetParent(newGrid->Parent());
    else
        control->SetParent(newGrid);
    remove_Ctl3D(control);
    if (auto* multi = dynamic_cast<KV_multi_edit*>(control))
        multi->SetScrollBars(ssNone);
    control->SetTabStop(false);
}

void KV_grid_capability::remove_Ctl3D(TWinControl* control)
{
    if (auto* edit = dynamic_cast<TCustomEdit*>(control))
        edit->SetCtl3D(false);
}

bool KV_grid_capability::key_down(WORD& pressed, TShiftState pressedShift)
{
    if (grid == nullptr)
        return false;
    switch (pressed) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_UP:
    case VK_DOWN:
        key = pressed;
        shift = pressedShift;
        PostMessageW(grid->Handle(), WM_GRID_TAKE_FOCUS, 0, 0);
        return true;
    default:
        key = 0;
        return false;
    }
}

bool KV_grid_capability::key_press(char16_t& pressed)
{
    if (pressed == u'\r') {
        pressed = 0;
        if (BeepOnEnter)
            MessageBeep(0);
    }
    return false;
}

void KV_grid_capability::do_exit()
{
    if (grid == nullptr) {
        key = 0;
        return;
    }
    control->Hide();
    grid->lastPressedKey = key;
    grid->editor_exit();
    grid->UpdateRowHeight(grid->Row(), false);
    if (key == VK_UP || key == VK_DOWN) {
        WORD arrow = key;
        grid->KeyDown(arrow, shift);
    }
    key = 0;
}

void KV_grid_capability::end_edit()
{
    TCustomForm* form = GetParentForm(control);
    const bool entered = form != nullptr && form->entered_control() == control;
    // The form stops counting the editor as entered, so the keys leaving it as it hides raise no
    // exit of their own: a window behind keeps no keys to leave, and the exit must not depend on it.
    if (entered)
        form->set_entered_control(nullptr);
    control->Hide();
    if (entered && m_exit)
        m_exit();
}

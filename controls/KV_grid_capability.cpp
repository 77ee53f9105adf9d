#include "controls/KV_grid_capability.h"

#include "controls/KV_multi_edit.h"
#include "controls/KV_standard_edit.h"
#include "platform/vcl/TEdit.h"
#include "platform/win/Input.h"
#include "platform/win/Sound.h"

bool KV_grid_capability::BeepOnEnter = false;

KV_grid_capability::~KV_grid_capability() = default;

void KV_grid_capability::remove_Ctl3D(TWinControl* control)
{
    if (auto* edit = dynamic_cast<TCustomEdit*>(control))
        edit->SetCtl3D(false);
}

void KV_grid_capability::set_grid(KV_editors_grid* newGrid)
{
    grid = newGrid;
}

bool KV_grid_capability::key_down(WORD& pressed, TShiftState pressedShift)
{
    if (grid == nullptr)
        return false;
    key = 0;
    (void)pressed;
    (void)pressedShift;
    return false;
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

void KV_grid_capability::do_exit() { key = 0; }

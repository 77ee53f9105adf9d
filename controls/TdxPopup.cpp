/*
 * Stands in for a control's popup menu and opens a bar menu in its place. The constructor asks
 * control and menu to report their destruction and attaches itself to the control; Notification
 * then clears whichever pointer goes, and Popup does nothing once either is gone.
 */
#include "controls/TdxPopup.h"

#include "controls/KV_standard_grid.h"
#include "platform/dx/TdxBarCustomPopupMenu.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TCustomGrid.h"

TdxPopup::TdxPopup(TControl* control, TdxBarCustomPopupMenu* menu, TdxRibbon* ribbon)
    : TPopupMenu(get_parent_form(control)), m_menu(menu), m_control(control)
{
    if (m_menu != nullptr)
        m_menu->FreeNotification(this);
    if (m_control != nullptr)
        m_control->FreeNotification(this);
    if (auto* ribbon_menu = dynamic_cast<TdxRibbonPopupMenu*>(menu))
        ribbon_menu->SetRibbon(ribbon);
    if (auto* grid = dynamic_cast<KV_standard_grid*>(control)) {
        grid->setPopupMenu(0, this);
        grid->setPopupMenu(1, this);
    } else if (control != nullptr) {
        control->SetPopupMenu(this);
    }
}

TdxPopup::~TdxPopup() = default;

TCustomForm* TdxPopup::get_parent_form(TControl* control)
{
    // The walk starts at the control itself; a null control gives null, and so a popup without an
    // owner.
    for (TControl* at = control; at != nullptr; at = at->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(at))
            return form;
    return nullptr;
}

TMenuItem* TdxPopup::Popup(int x, int y)
{
    if (m_menu == nullptr || m_control == nullptr)
        return nullptr;
    int owner_height = dynamic_cast<TStringGrid*>(m_control) != nullptr ? 0 : m_control->Height();
    m_menu->PopupEx(x, y, -m_control->Width(), owner_height, false, nullptr, false, nullptr);
    return nullptr;
}

void TdxPopup::Notification(TComponent* component, TOperation operation)
{
    TPopupMenu::Notification(component, operation);
    if (operation != opRemove)
        return;
    // The pointers are cleared separately; a pointer left behind would have Popup call into a
    // freed object.
    if (component == m_menu)
        m_menu = nullptr;
    if (component == m_control)
        m_control = nullptr;
}

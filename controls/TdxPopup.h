#pragma once
// Gives a control a ribbon-style bar popup menu in place of a plain one: the popup stands in as
// the control's popup menu (both menus of a standard grid) and shows the bar menu instead. It is
// owned by the control's form and lets go of a control or menu that is freed first.

#include "platform/vcl/TPopupMenu.h"

class TControl;
class TCustomForm;
class TdxBarCustomPopupMenu;
class TdxRibbon;

class TdxPopup : public TPopupMenu {
public:
    // A ribbon popup menu takes `ribbon` as its ribbon.
    TdxPopup(TControl* control, TdxBarCustomPopupMenu* menu, TdxRibbon* ribbon);
    ~TdxPopup() override;

    // The first form met walking up from the control through its parents, the control included;
    // null when there is none.
    static TCustomForm* get_parent_form(TControl* control);

    // Shows the bar menu at the point, under the control's width; nothing is picked here.
    TMenuItem* Popup(int x, int y) override;

    TdxBarCustomPopupMenu* menu() const { return m_menu; }
    TControl* control() const { return m_control; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TdxBarCustomPopupMenu* m_menu{nullptr};
    TControl* m_control{nullptr};
};

#pragma once
// An edit with a drop-down list of items.

#include "platform/vcl/TStrings.h"
#include "platform/vcl/TWinControl.h"

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner);

    using TControl::SetText;
    using TControl::Text;
    TStrings* Items() { return &m_items; }
    // The selected item, or -1; selecting one shows its text.
    int ItemIndex() const { return m_item_index; }
    void SetItemIndex(int index);
    TComboBoxStyle Style() const { return m_style; }
    void SetStyle(TComboBoxStyle style) { m_style = style; }

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;

protected:
    void paint_control(TCanvas& canvas) override;

private:
    TStringList m_items;
    int m_item_index{-1};
    TComboBoxStyle m_style{csDropDown};
};

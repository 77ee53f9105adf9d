#pragma once
// A row of tabs above a shared client area; each tab is a text of Tabs().

#include "platform/dx/TcxLookAndFeel.h"
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TStrings.h"

class TcxTabControl : public TCustomControl {
public:
    explicit TcxTabControl(TComponent* owner);

    TStrings* Tabs() { return &m_tabs; }
    int TabIndex() const { return m_tab_index; }
    void SetTabIndex(int index);

    TcxLookAndFeel* LookAndFeel() { return &m_look_and_feel; }

    TNotifyEvent OnChange;

protected:
    void Paint() override;

private:
    TStringList m_tabs;
    int m_tab_index{-1};
    TcxLookAndFeel m_look_and_feel;
};

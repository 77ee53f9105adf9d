#pragma once
// A row of tabs above a shared client area; each tab is a text of Tabs(). A click on a tab makes
// it the current one. The tabs are drawn in the colours of the look-and-feel's skin.

#include "platform/dx/TcxLookAndFeel.h"
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TStrings.h"

class TcxTabControl : public TCustomControl {
public:
    explicit TcxTabControl(TComponent* owner);

    TStrings* Tabs() { return &m_tabs; }
    int TabIndex() const { return m_tab_index; }
    // Raises OnChange when the current tab changes; an index outside the tabs is ignored.
    void SetTabIndex(int index);
    // Where the tab is drawn, in client coordinates; empty outside the tabs.
    TRect TabRect(int index) const;
    // The tab under the point, or -1.
    int IndexOfTabAt(int x, int y) const;

    TcxLookAndFeel* LookAndFeel() { return &m_look_and_feel; }

    TNotifyEvent OnChange;

protected:
    // Children live below the tab row.
    void AdjustClientRect(TRect& rect) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void Paint() override;

private:
    int tab_row_height() const;

    TStringList m_tabs;
    int m_tab_index{-1};
    TcxLookAndFeel m_look_and_feel;
};

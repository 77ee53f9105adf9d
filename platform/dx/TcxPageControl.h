#pragma once
// Pages with tabs: each sheet is a child control of the page control, and only the active one is
// shown.

#include "platform/dx/TcxLookAndFeel.h"
#include "platform/vcl/TCustomControl.h"

class TcxPageControl;

class TcxTabSheet : public TCustomControl {
public:
    explicit TcxTabSheet(TComponent* owner);
    ~TcxTabSheet() override;

    TcxPageControl* PageControl() const { return m_page_control; }
    // Makes the sheet a page (a child) of the control; null takes it out.
    void SetPageControl(TcxPageControl* control);

private:
    friend class TcxPageControl;
    TcxPageControl* m_page_control{nullptr};
};

class TcxPageControl : public TCustomControl {
public:
    explicit TcxPageControl(TComponent* owner);
    // The sheets that outlive it forget it.
    ~TcxPageControl() override;

    int PageCount() const;
    // Null outside 0..PageCount()-1.
    TcxTabSheet* Pages(int index) const;
    TcxTabSheet* ActivePage() const { return m_active; }
    void SetActivePage(TcxTabSheet* sheet);
    TcxLookAndFeel* LookAndFeel() { return &m_look_and_feel; }

protected:
    void Paint() override;

private:
    TcxLookAndFeel m_look_and_feel;
    TcxTabSheet* m_active{nullptr};
};

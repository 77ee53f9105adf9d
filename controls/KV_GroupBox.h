#pragma once
// A group box that paints its own etched frame in two colours of its own and can leave out the
// frame and the caption altogether.

#include "platform/vcl/TGroupBox.h"

class KV_GroupBox : public TGroupBox {
public:
    explicit KV_GroupBox(TComponent* owner);

    using TControl::SetAutoSize;
    TColor ColorBorderLo() const { return m_border_lo; }
    TColor ColorBorderHi() const { return m_border_hi; }
    // Index 0 sets ColorBorderLo, 1 ColorBorderHi; other indexes are ignored.
    void setColors(int index, TColor color);
    bool ShowBorder() const { return m_show_border; }
    void setShowBorder(bool show);

    void WndProc(TMessage& message) override;

protected:
    void Paint() override;

private:
    TColor m_border_lo{clBtnShadow};
    TColor m_border_hi{clBtnHighlight};
    bool m_show_border{true};
};

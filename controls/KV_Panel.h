#pragma once
// A panel that draws its bevels in two colours of its own, can fill its face with a vertical
// gradient, and without bevels can show its parent through itself.

#include "platform/vcl/TPanel.h"

class KV_Panel : public TPanel {
public:
    explicit KV_Panel(TComponent* owner);
    // A panel of a window's layout: owned by `owner`, named, in `parent`, aligned, `size` pixels
    // across its alignment (its width at a side, its height at the top or bottom, nothing for
    // alClient), with a border of `border` pixels and no caption; flat unless `raised`.
    static KV_Panel* make(TComponent* owner, const char16_t* name, TWinControl* parent, TAlign align, int size,
                          int border, bool raised = false);

    TColor ColorBorderLo() const { return m_border_lo; }
    TColor ColorBorderHi() const { return m_border_hi; }
    TColor ColorGradientHi() const { return m_gradient_hi; }
    TColor ColorGradientLo() const { return m_gradient_lo; }
    bool Transparent() const { return m_transparent; }

    // 0: the dark bevel side, 1: the light; another index changes nothing.
    void set_colors(int index, TColor color);
    // 0: the face's bottom colour, 1: its top; another index changes nothing.
    void set_grad(int index, TColor color);
    void set_transparent(bool value);

    void WndProc(TMessage& message) override;

protected:
    void Paint() override;

private:
    TColor m_border_lo{clBtnShadow};
    TColor m_border_hi{clBtnHighlight};
    TColor m_gradient_hi{0};
    TColor m_gradient_lo{0};
    bool m_transparent{false};
};

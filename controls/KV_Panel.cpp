/*
 * Paints a panel from the outside in: outer bevel, border, inner bevel, then face and caption.
 * Each Frame3D call shrinks the same rectangle, so the order of the steps decides what is left for
 * the face. A transparent panel without bevels has its parent paint that area instead, and returns
 * before the caption. The colour setters store a value and invalidate.
 */
#include "controls/KV_Panel.h"

#include "controls/DrawingHelpers.h"
#include "controls/WindowKit.h"
#include "platform/win/Drawing.h"

KV_Panel::KV_Panel(TComponent* owner) : TPanel(owner) {}

KV_Panel* KV_Panel::make(TComponent* owner, const char16_t* name, TWinControl* parent, TAlign align, int size,
                         int border, bool raised)
{
    auto* panel = make_named<KV_Panel>(owner, name);
    panel->SetParent(parent);
    panel->SetAlign(align);
    if (align == alTop || align == alBottom)
        panel->SetHeight(size);
    else if (align == alLeft || align == alRight)
        panel->SetWidth(size);
    panel->SetBorderWidth(border);
    if (!raised)
        panel->SetBevelOuter(bvNone);
    panel->SetCaption(u"");
    return panel;
}

void KV_Panel::set_colors(int index, TColor color)
{
    if (index == 0)
        m_border_lo = color;
    else if (index == 1)
        m_border_hi = color;
    else
        return;
    Invalidate();
}

void KV_Panel::set_grad(int index, TColor color)
{
    if (index == 0)
        m_gradient_lo = color;
    else if (index == 1)
        m_gradient_hi = color;
    else
        return;
    Invalidate();
}

void KV_Panel::set_transparent(bool value)
{
    m_transparent = value;
    Invalidate();
}

void KV_Panel::WndProc(TMessage& message)
{
    // The panel paints all of itself.
    if (message.Msg == WM_ERASEBKGND)
        return;
    TPanel::WndProc(message);
}

void KV_Panel::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    if (BevelOuter() == bvLowered)
        Frame3D(canvas, r, m_border_lo, m_border_hi, BevelWidth());
    else if (BevelOuter() == bvRaised)
        Frame3D(canvas, r, m_border_hi, m_border_lo, BevelWidth());
    const TColor face = EffectiveColor();
    // The border is a frame in the face colour, so a gradient starts inside it.
    Frame3D(canvas, r, face, face, BorderWidth());
    if (BevelInner() == bvRaised)
        Frame3D(canvas, r, m_border_hi, m_border_lo, BevelWidth());
    else if (BevelInner() == bvLowered)
        Frame3D(canvas, r, m_border_lo, m_border_hi, BevelWidth());

    if (BevelInner() == bvNone && BevelOuter() == bvNone && m_transparent && Parent() != nullptr) {
        HDC dc = canvas->Handle();
        DcStateSaver saved(dc);
        // The parent's client coordinates, so it paints the part the panel covers.
        OffsetWindowOrgEx(dc, Left(), Top(), nullptr);
        // With the panel at Left 40, Top 10, the parent's point (40, 10) lands on the panel's (0,
        // 0). Background, content and child controls follow in this order because each paints over
        // the one before.
        Parent()->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
        Parent()->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc));
        Parent()->PaintControls(dc);
        return;
    }
    // Two zero colours stand for no gradient; setting either one to another value turns it on.
    if (m_gradient_hi == 0 && m_gradient_lo == 0)
        FastFillRect(canvas, r, face);
    else
        DrawGradient(canvas->Handle(), r, m_gradient_hi, m_gradient_lo);
    if (Caption().IsEmpty())
        return;
    canvas->Font()->Assign(*Font());
    int h = canvas->TextHeight(u"W");
    // Centres one text line in the face: from 0 to 30 with h = 14 the text runs from 8 to 22.
    // Bottom is taken from the new Top, so the order matters.
    r.Top = (r.Top + r.Bottom - h) / 2;
    r.Bottom = r.Top + h;
    UINT format = Alignment() == taLeftJustify ? DT_LEFT : Alignment() == taRightJustify ? DT_RIGHT : DT_CENTER;
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    HDC dc = canvas->Handle();
    // Transparent mode keeps the face visible behind the letters, and the context gets its old
    // mode back afterwards.
    int mode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, Caption().c_str(), -1, &rc, format | DT_EXPANDTABS | DT_VCENTER);
    SetBkMode(dc, mode);
}

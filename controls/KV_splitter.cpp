#include "controls/KV_splitter.h"

#include "platform/win/Drawing.h"

KV_splitter::KV_splitter(TComponent* owner) : TSplitter(owner) { m_pattern.SetSize(4, 4); }

KV_splitter::~KV_splitter() = default;

void KV_splitter::setBevelType(TBevelType type)
{
    if (type == m_bevel_type)
        return;
    m_bevel_type = type;
    update();
}

void KV_splitter::setDotCount(int count)
{
    if (count == m_dot_count)
        return;
    m_dot_count = count;
    update();
}

void KV_splitter::setColorBorderLo(TColor color)
{
    if (color == m_border_lo)
        return;
    m_border_lo = color;
    update();
}

void KV_splitter::setColorBorderHi(TColor color)
{
    if (color == m_border_hi)
        return;
    m_border_hi = color;
    update();
}

void KV_splitter::update()
{
    if (m_bevel_type == bvtStripes)
        createStripesPattern();
    Invalidate();
}

void KV_splitter::Loaded()
{
    TSplitter::Loaded();
    update();
}

void KV_splitter::createStripesPattern()
{
    TCanvas* c = m_pattern.Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(TRect(0, 0, 4, 4));
    c->Pen()->SetColor(m_border_lo);
    c->MoveTo(0, 0);
    c->LineTo(4, 4);
    c->Pen()->SetColor(m_border_hi);
    c->MoveTo(1, 0);
    c->LineTo(4, 3);
    c->MoveTo(0, 3);
    c->LineTo(1, 4);
}

void KV_splitter::Paint()
{
    if (Beveled()) {
        switch (m_bevel_type) {
        case bvtLowered:
        case bvtRaised:
            drawBeveled();
            break;
        case bvtDots:
            drawDots();
            break;
        case bvtStripes:
            drawStripes();
            break;
        }
    } else if (ComponentState().Contains(csDesigning)) {
        drawDesignerOutline();
    }
    if (OnPaint)
        OnPaint(this);
}

void KV_splitter::drawFrameRect(const TRect& rect, TColor color)
{
    Canvas()->Brush()->SetColor(color);
    Canvas()->FrameRect(rect);
}

void KV_splitter::drawBeveled()
{
    TRect r = ClientRect();
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(r);
    TColor first = m_bevel_type == bvtLowered ? m_border_hi : m_border_lo;
    TColor second = m_bevel_type == bvtLowered ? m_border_lo : m_border_hi;
    // Only the long edges show: the ends of the frames lie outside the bar.
    if (vertical())
        r = TRect(r.Left + 1, r.Top - 2, r.Right - 1, r.Bottom + 2);
    else
        r = TRect(r.Left - 2, r.Top + 1, r.Right + 2, r.Bottom - 1);
    r.Offset(1, 1);
    drawFrameRect(r, first);
    r.Offset(-2, -2);
    drawFrameRect(r, second);
}

void KV_splitter::drawDots()
{
    TRect r = ClientRect();
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    int left = (r.Right - 2 - r.Left) / 2;
    int top = (r.Bottom - 2 - r.Top) / 2;
    c->Brush()->SetColor(m_border_lo);
    for (int i = 0; i < m_dot_count; ++i) {
        if (vertical())
            c->FillRect(TRect(left, top - 2 * m_dot_count + 4 * i, left + 2, top - 2 * m_dot_count + 4 * i + 2));
        else
            c->FillRect(TRect(left - 2 * m_dot_count + 4 * i, top, left - 2 * m_dot_count + 4 * i + 2, top + 2));
    }
}

void KV_splitter::drawStripes()
{
    TBrush* brush = Canvas()->Brush();
    // Cleared first, so a pattern changed since the last paint is taken.
    brush->SetBitmap(nullptr);
    brush->SetBitmap(&m_pattern);
    Canvas()->FillRect(ClientRect());
    brush->SetBitmap(nullptr);
}

void KV_splitter::drawDesignerOutline()
{
    TCanvas* c = Canvas();
    c->Pen()->SetColor(TColor(0x123456));
    c->Brush()->SetStyle(bsClear);
    HDC dc = c->Handle();
    int mode = SetROP2(dc, R2_XORPEN);
    TRect r = ClientRect();
    ::Rectangle(dc, r.Left, r.Top, r.Right, r.Bottom);
    SetROP2(dc, mode);
}

/*
 * Draws a caption bar above a panel's children and folds the panel down to that bar. The bar is
 * composed in the off-screen bitmap m_caption, whose width follows WM_SIZE and whose height
 * follows m_caption_height; Paint copies it inside a one-pixel frame. A click in the bar calls
 * set_expanded, which saves height, auto-size and the visible children on collapse and gives them
 * back on expand. While the panel loads only the flag is stored, and Loaded then carries it out.
 */
#include "controls/KV_CaptionPanel.h"

#include "controls/ComponentLink.h"
#include "controls/DrawingHelpers.h"
#include "controls/WindowSizing.h"
#include "platform/vcl/TMouse.h"
#include "platform/win/Drawing.h"

#include <algorithm>

KV_CaptionPanel::KV_CaptionPanel(TComponent* owner) : TPanel(owner)
{
    // Width 1 only serves until WM_SIZE brings the real one.
    m_caption.SetSize(1, m_caption_height);
    m_caption_font.OnChange = [this](TObject*) { Invalidate(); };
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
}

void KV_CaptionPanel::set_caption_height(int height)
{
    if (height == m_caption_height)
        return;
    m_caption_height = height;
    m_caption.SetHeight(height);
    // AdjustClientRect depends on the bar's height, so the children must be laid out again.
    Realign();
    Invalidate();
}

void KV_CaptionPanel::set_caption_color(TColor color)
{
    if (color == m_caption_color)
        return;
    m_caption_color = color;
    Invalidate();
}

void KV_CaptionPanel::set_images(int index, int image)
{
    // Any other index changes neither image, though the panel still repaints.
    if (index == 0)
        m_collapsed_image = image;
    else if (index == 1)
        m_expanded_image = image;
    Invalidate();
}

void KV_CaptionPanel::SetImages(TImageList* images)
{
    if (relink(*this, m_images, images))
        Invalidate();
}

void KV_CaptionPanel::Notification(TComponent* component, TOperation operation)
{
    TPanel::Notification(component, operation);
    if (operation == opRemove && component == m_images)
        m_images = nullptr;
}

void KV_CaptionPanel::set_caption_font(const TFont* font)
{
    if (font != nullptr)
        m_caption_font.Assign(*font);
    Invalidate();
}

void KV_CaptionPanel::set_colors(const KV_Colors* colors)
{
    if (colors != nullptr)
        m_colors.Assign(*colors);
}

void KV_CaptionPanel::set_expanded(bool value)
{
    TComponentState state = ComponentState();
    // During loading the children may not exist yet, and in the designer the panel should keep its
    // size, so only the flag changes.
    if (state.Contains(csLoading) || state.Contains(csDesigning)) {
        m_expanded = value;
        return;
    }
    if (value == m_expanded)
        return;
    bool allow = true;
    if (value) {
        if (OnExpand)
            OnExpand(this, allow);
        if (!allow)
            return;
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* child = Controls(i);
            // Only current children are looked up in m_hidden, so a pointer to a child removed
            // meanwhile is compared but never used. Children that were already hidden before the
            // collapse stay hidden.
            if (std::find(m_hidden.begin(), m_hidden.end(), child) != m_hidden.end())
                child->Show();
        }
        m_hidden.clear();
        TSizeConstraints limits = *Constraints();
        // Lifts the minimum that collapsing set, before the saved height returns.
        limits.MinHeight = 0;
        SetConstraints(limits);
        SetHeight(m_saved_height);
        SetAutoSize(m_saved_auto_size);
        Resize();
    } else {
        if (OnCollapse)
            OnCollapse(this, allow);
        if (!allow)
            return;
        // Both values must be saved before the next lines overwrite them. Auto-size goes off
        // first, or it could undo the collapsed height.
        m_saved_auto_size = AutoSize();
        m_saved_height = Height();
        SetAutoSize(false);
        // The bar plus one pixel: 23 for the default caption height of 22.
        SetHeight(m_caption_height + 1);
        TSizeConstraints limits = *Constraints();
        limits.MinHeight = m_caption_height + 1;
        SetConstraints(limits);
        m_hidden.clear();
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* child = Controls(i);
            if (child->Visible()) {
                m_hidden.push_back(child);
                child->Hide();
            }
        }
    }
    m_expanded = value;
}

void KV_CaptionPanel::Loaded()
{
    TPanel::Loaded();
    m_saved_auto_size = AutoSize();
    m_saved_height = Height();
    // The stored state applies anew now that the children are there.
    bool stored = m_expanded;
    // Flipping the flag gets past the equality test in set_expanded, so the whole change runs,
    // including OnExpand or OnCollapse. The height and auto-size saved above are what an expanded
    // start sets again.
    m_expanded = !stored;
    set_expanded(stored);
}

void KV_CaptionPanel::Click()
{
    // Click carries no position, so it is taken from the mouse. The inherited Click runs
    // afterwards wherever the press was, in the bar or below it.
    TPoint p = ScreenToClient(Mouse->CursorPos());
    if (p.Y < m_caption_height)
        set_expanded(!m_expanded);
    TPanel::Click();
}

void KV_CaptionPanel::AdjustClientRect(TRect& rect)
{
    rect.Top += m_caption_height + 1;
    rect.Left += 1;
    rect.Right -= 1;
    rect.Bottom -= 1;
}

void KV_CaptionPanel::WndProc(TMessage& message)
{
    // The low word of LParam is the new client width. Two pixels go to the frame, so 200 gives a
    // bitmap of 198; the minimum of 1 keeps a very narrow panel from asking for an empty bitmap.
    if (message.Msg == WM_SIZE)
        m_caption.SetWidth(std::max(int(LOWORD(WPARAM(message.LParam))) - 2, 1));
    if (message.Msg == WM_ERASEBKGND) {
        if (!is_window_sizing)
            Perform(WM_PAINT, message.WParam, message.LParam);
        return;
    }
    TPanel::WndProc(message);
}

void KV_CaptionPanel::Paint()
{
    int w = ClientWidth();
    int c = m_caption_height;
    TCanvas* bar = m_caption.Canvas();
    bar->Font()->Assign(m_caption_font);
    bar->Pen()->SetColor(m_colors.BorderHi());
    bar->MoveTo(0, c - 1);
    bar->LineTo(0, 0);
    bar->LineTo(w - 2, 0);
    bar->Pen()->SetColor(m_colors.BorderLo());
    // The bitmap is w - 2 wide, so w - 3 is its last column.
    bar->MoveTo(w - 3, 0);
    bar->LineTo(w - 3, c - 2);
    bar->LineTo(0, c - 2);
    bar->Pen()->SetColor(m_colors.BorderHi());
    bar->MoveTo(0, c - 1);
    bar->LineTo(w - 2, c - 1);
    TRect r(1, 1, w - 3, c - 2);
    bar->Brush()->SetColor(m_caption_color);
    // The bar's gradient comes in two halves that meet at m: with c = 22 the area runs from 1 to
    // 20 and m is 10.
    int m = (r.Top + r.Bottom) / 2;
    HDC dc = bar->Handle();
    DrawGradient(dc, TRect(r.Left, r.Top, r.Right, m), m_colors.SelGradientHi(), m_colors.SelGradientLo());
    DrawGradient(dc, TRect(r.Left, m, r.Right, r.Bottom), m_colors.SelGradientMid(), m_colors.SelGradientLo());
    // The caption starts after the image, or 2 pixels in when there is no list.
    r.Left += m_images != nullptr ? m_images->Width() + 2 : 2;
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    int mode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, Caption().c_str(), -1, &rc, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
    SetBkMode(dc, mode);
    if (m_images != nullptr)
        m_images->Draw(bar, 2, c / 2 - m_images->Height() / 2, m_expanded ? m_expanded_image : m_collapsed_image, true);

    TCanvas* canvas = Canvas();
    HDC own = canvas->Handle();
    FastFillRect(own, 0, 0, Width(), 1, m_colors.BorderLo());
    FastFillRect(own, 0, 0, 1, Height(), m_colors.BorderLo());
    FastFillRect(own, 0, Height() - 1, Width(), Height(), m_colors.BorderHi());
    FastFillRect(own, Width() - 1, 0, Width(), Height(), m_colors.BorderHi());
    // Drawn at (1, 1), the bar covers rows 1 to c, which is why the fill below starts at c + 1.
    canvas->Draw(1, 1, &m_caption);
    // With m_quick_repaint on, the area under the bar is not filled here.
    if (!m_quick_repaint && m_expanded)
        FastFillRect(own, 1, c + 1, ClientWidth() - 1, ClientHeight() - 1, EffectiveColor());
}

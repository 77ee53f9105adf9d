#include "platform/vcl/THintWindow.h"

#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TScreen.h"
#include "platform/win/Drawing.h"
#include "platform/win/WindowPainting.h"

#include <algorithm>

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner)
{
    SetVisible(false);
    SetColor(clInfoBk);
    Font()->SetColor(clInfoText);
    Canvas()->Font()->Assign(*Font());
    m_measure_dc = CreateCompatibleDC(nullptr);
    attach_measuring_context();
}

THintWindow::~THintWindow()
{
    Canvas()->SetHandle(nullptr);
    DeleteDC(m_measure_dc);
}

void THintWindow::attach_measuring_context() { Canvas()->SetHandle(m_measure_dc); }

void THintWindow::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // A hint belongs to no form, whatever it was given as parent window.
    params.Style &= ~WS_CHILD;
    params.Style |= WS_POPUP | WS_BORDER;
    params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    params.WndParent = nullptr;
}

void THintWindow::ActivateHint(const TRect& rect, const UnicodeString& hint)
{
    SetCaption(hint);
    TRect desktop = Screen->DesktopRect();
    int width = rect.Width();
    int height = rect.Height();
    int left = rect.Left;
    int top = rect.Top;
    if (top + height > desktop.Bottom)
        top = desktop.Bottom - height;
    if (left + width > desktop.Right)
        left = desktop.Right - width;
    left = std::max(left, desktop.Left);
    top = std::max(top, desktop.Top);
    SetBounds(left, top, width, height);
    HandleNeeded();
    SetVisible(true);
    Invalidate();
}

void THintWindow::ReleaseHandle()
{
    SetVisible(false);
    DestroyHandle();
}

TRect THintWindow::CalcHintRect(int maxWidth, const UnicodeString& hint, void*)
{
    RECT r{0, 0, maxWidth, 0};
    DrawTextW(Canvas()->Handle(), hint.c_str(), -1, &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    return TRect(0, 0, r.right + 6, r.bottom + 2);
}

void THintWindow::Paint()
{
    RECT r{2, 2, ClientWidth() - 2, ClientHeight() - 2};
    HDC dc = Canvas()->Handle();
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, Caption().c_str(), -1, &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

void THintWindow::paint_control(TCanvas& canvas)
{
    if (!m_double_buffered || Width() <= 0 || Height() <= 0) {
        paint_on(canvas);
        return;
    }
    TBitmap buffer;
    buffer.SetSize(Width(), Height());
    paint_on(*buffer.Canvas());
    canvas.Draw(0, 0, &buffer);
}

void THintWindow::paint_on(TCanvas& target)
{
    // The canvas keeps the font it was given (a caller may measure and show in another font
    // than the window's own), unlike other custom controls.
    TWinControl::paint_control(target);
    Canvas()->SetHandle(target.Handle());
    Canvas()->Brush()->SetColor(EffectiveColor());
    Paint();
    attach_measuring_context();
}

void THintWindow::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_NCPAINT:
        // The border of WS_BORDER: one dark line around the window.
        if (HandleAllocated() && (GetWindowLongW(Handle(), GWL_STYLE) & WS_BORDER) != 0) {
            HDC dc = GetWindowDC(Handle());
            TCanvas frame;
            frame.SetHandle(dc);
            frame.Brush()->SetColor(clWindowFrame);
            frame.FrameRect(TRect(0, 0, Width(), Height()));
            frame.SetHandle(nullptr);
            ReleaseDC(Handle(), dc);
        }
        return;
    case CM_FONTCHANGED:
        TCustomControl::WndProc(message);
        Canvas()->Font()->Assign(*Font());
        return;
    default:
        TCustomControl::WndProc(message);
        return;
    }
}

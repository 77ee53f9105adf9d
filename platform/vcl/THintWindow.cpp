/*
 * Makes a hidden popup without a parent window; ActivateHint stores the text and the place before
 * it shows the window, and Paint draws the caption.
 */
#include "platform/vcl/THintWindow.h"

#include "platform/win/Drawing.h"

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clInfoBk);
    SetVisible(false);
}

void THintWindow::ActivateHint(const TRect& rect, const UnicodeString& hint)
{
    SetCaption(hint);
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    SetVisible(true);
    Invalidate();
}

void THintWindow::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // WS_CHILD and WS_POPUP exclude each other, so the child bit goes before the popup bit is set.
    params.Style = (params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
    params.WndParent = nullptr;
}

void THintWindow::Paint()
{
    TRect r = ClientRect();
    RECT rect{r.Left, r.Top, r.Right, r.Bottom};
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsClear);
    DrawTextW(canvas->Handle(), Caption().c_str(), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

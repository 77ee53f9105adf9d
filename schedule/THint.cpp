/*
 * Shows a cell's text in a borderless hint window: CreateParams drops the system border because
 * Paint outlines the client area itself and then centres the caption in it.
 */
#include "schedule/THint.h"

#include "platform/win/Drawing.h"

namespace KV {

THint::THint(TComponent* owner) : THintWindow(owner) { SetColor(clWhite); }

void THint::CreateParams(TCreateParams& params)
{
    THintWindow::CreateParams(params);
    params.Style &= ~WS_BORDER;
}

void THint::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(r);
    r.Top += 2;
    RECT rect{r.Left, r.Top, r.Right, r.Bottom};
    DrawTextW(canvas->Handle(), Caption().c_str(), -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

}

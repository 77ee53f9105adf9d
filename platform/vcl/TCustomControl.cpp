#include "platform/vcl/TCustomControl.h"

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

void TCustomControl::paint_control(TCanvas& canvas)
{
    TWinControl::paint_control(canvas);
    m_canvas.SetHandle(canvas.Handle());
    m_canvas.Font()->Assign(*Font());
    m_canvas.Brush()->SetColor(EffectiveColor());
    Paint();
    m_canvas.SetHandle(nullptr);
}

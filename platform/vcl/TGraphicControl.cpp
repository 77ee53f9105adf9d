/*
 * Lends the parent's canvas handle to the control's own canvas for the length of one Paint call.
 */
#include "platform/vcl/TGraphicControl.h"

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

void TGraphicControl::paint_control(TCanvas& canvas)
{
    m_canvas.SetHandle(canvas.Handle());
    m_canvas.Font()->Assign(*Font());
    m_canvas.Brush()->SetColor(EffectiveColor());
    Paint();
    m_canvas.SetHandle(nullptr);
}

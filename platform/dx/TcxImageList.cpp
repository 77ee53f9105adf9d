/*
 * Draws a list image at a point or centred in a rectangle. The rectangle form ends in the point
 * form, so both are counted.
 */
#include "platform/dx/TcxImageList.h"

#include "platform/vcl/TCanvas.h"
#include "platform/win/DeviceContext.h"

void TcxImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled)
{
    if (m_painter)
        ++m_painter_draws;
    TImageList::Draw(canvas, x, y, index, enabled);
}

void TcxImageList::Draw(TCanvas* canvas, const TRect& rect, int index, bool enabled)
{
    if (canvas == nullptr || !canvas->HandleAllocated())
        return;
    DcStateSaver saved(canvas->Handle());
    IntersectClipRect(canvas->Handle(), rect.Left, rect.Top, rect.Right, rect.Bottom);
    // A 16-pixel image in a 20-pixel cell starts 2 pixels in.
    Draw(canvas, rect.Left + (rect.Width() - Width()) / 2, rect.Top + (rect.Height() - Height()) / 2, index, enabled);
}

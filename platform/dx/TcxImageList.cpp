#include "platform/dx/TcxImageList.h"

void TcxImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled)
{
    if (m_painter)
        ++m_painter_draws;
    TImageList::Draw(canvas, x, y, index, enabled);
}

/*
 * Keeps a clip region selected into a device context, replacing it on Reset and removing it on
 * destruction.
 */
#include "schedule/TClipRect.h"

namespace KV {

TClipRect::TClipRect(HDC dc, int left, int top, int right, int bottom) : m_dc(dc)
{
    createClipRect(left, top, right, bottom);
}

TClipRect::~TClipRect() { removeClipRect(); }

void TClipRect::Reset(int left, int top, int right, int bottom)
{
    // SelectClipRgn works with a copy of the region, so deleting this handle leaves the current
    // clip in force until the next selection.
    if (m_region != nullptr)
        DeleteObject(m_region);
    m_region = nullptr;
    createClipRect(left, top, right, bottom);
}

void TClipRect::createClipRect(int left, int top, int right, int bottom)
{
    m_region = CreateRectRgn(left, top, right, bottom);
    SelectClipRgn(m_dc, m_region);
}

void TClipRect::removeClipRect()
{
    if (m_dc == nullptr)
        return;
    SelectClipRgn(m_dc, nullptr);
    if (m_region != nullptr)
        DeleteObject(m_region);
    m_region = nullptr;
    m_dc = nullptr;
}

}

#pragma once
// A rectangular clip region selected into a device context for the life of the object.

#include "platform/vcl/Types.h"
#include "platform/win/DeviceContext.h"

namespace KV {

class TClipRect {
public:
    TClipRect(HDC dc, const TRect& rect) : TClipRect(dc, rect.Left, rect.Top, rect.Right, rect.Bottom) {}
    TClipRect(HDC dc, int left, int top, int right, int bottom);
    // Selects no clip region and deletes the region.
    ~TClipRect();
    TClipRect(const TClipRect&) = delete;
    TClipRect& operator=(const TClipRect&) = delete;

    // Deletes the old region and selects a new one (in the same context).
    void Reset(const TRect& rect) { Reset(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void Reset(int left, int top, int right, int bottom);
    // Creates and selects a region without deleting the one held.
    void createClipRect(int left, int top, int right, int bottom);
    // While a context is attached: selects no clip region, deletes the region and detaches.
    void removeClipRect();

private:
    HDC m_dc{nullptr};
    HRGN m_region{nullptr};
};

}

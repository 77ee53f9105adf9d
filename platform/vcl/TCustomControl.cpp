/*
 * Paints a control either by running Paint on a canvas that borrows the caller's device context,
 * or, for a window with its own surface, by bringing that surface up to date and copying it.
 */
#include "platform/vcl/TCustomControl.h"

#include "platform/win/WindowPainting.h"

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

void TCustomControl::paint_control(TCanvas& canvas)
{
    TWinControl::paint_control(canvas);
    if (HandleAllocated() && (Handle()->classStyle & CS_OWNDC) != 0) {
        // A window never painted has no surface yet: all of it is to be painted.
        if (!win::has_window_surface(Handle()))
            InvalidateRect(Handle(), nullptr, FALSE);
        if (GetUpdateRect(Handle(), nullptr, FALSE))
            Perform(WM_PAINT, 0, 0);
        TPoint offset = ClientOffset();
        win::draw_window_surface(Handle(), canvas.Handle(), offset.X, offset.Y, ClientWidth(), ClientHeight());
        return;
    }
    m_canvas.SetHandle(canvas.Handle());
    m_canvas.Font()->Assign(*Font());
    m_canvas.Brush()->SetColor(EffectiveColor());
    Paint();
    // The device context is the caller's, so it is let go before returning.
    m_canvas.SetHandle(nullptr);
}

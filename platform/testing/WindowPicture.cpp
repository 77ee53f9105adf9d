/*
 * Paints a window once into a bitmap and answers questions about its pixels in a control's own
 * coordinates. Later changes to the window do not show in it. The free functions judge single
 * colours and pending repaints.
 */
#include "platform/testing/WindowPicture.h"

#include "platform/vcl/TCanvas.h"
#include "platform/win/GdiTypes.h"
#include "platform/win/WindowPainting.h"

#include <algorithm>
#include <vector>

namespace test_support {

WindowPicture::WindowPicture(TWinControl& window) : m_window(window)
{
    m_image.SetSize(window.Width(), window.Height());
    window.PaintTo(m_image.Canvas(), 0, 0);
}

TPoint WindowPicture::in_picture(const TControl& control, TPoint point) const
{
    const TPoint screen = control.ClientToScreen(point);
    // A window's position is relative to its parent's client area, or to the screen without a
    // parent. With the window at (100, 50), screen point (112, 85) becomes (12, 35).
    const TPoint origin = m_window.Parent() != nullptr ? m_window.Parent()->ClientToScreen(TPoint{m_window.Left(), m_window.Top()})
                                                       : TPoint{m_window.Left(), m_window.Top()};
    return TPoint{screen.X - origin.X, screen.Y - origin.Y};
}

TColor WindowPicture::pixel(const TControl& control, TPoint point) const
{
    const TPoint at = in_picture(control, point);
    return m_image.Canvas()->Pixels(at.X, at.Y);
}

bool WindowPicture::any(const TControl& control, const TRect& rect, const std::function<bool(TColor)>& wanted) const
{
    const TPoint from = in_picture(control, TPoint{rect.Left, rect.Top});
    const int width = rect.Right - rect.Left;
    const int height = rect.Bottom - rect.Top;
    // Right and bottom are exclusive, so an empty rectangle yields false.
    for (int y = from.Y; y < from.Y + height; ++y)
        for (int x = from.X; x < from.X + width; ++x)
            if (wanted(m_image.Canvas()->Pixels(x, y)))
                return true;
    return false;
}

bool WindowPicture::has_ink(const TControl& control, const TRect& rect) const
{
    const TColor first = pixel(control, TPoint{rect.Left, rect.Top});
    return any(control, rect, [first](TColor color) { return color != first; });
}

bool is_reddish(TColor color)
{
    const auto rgb = static_cast<COLORREF>(color);
    return GetRValue(rgb) >= 192 && GetGValue(rgb) <= 96 && GetBValue(rgb) <= 96;
}

bool is_colourful(TColor color)
{
    const auto rgb = static_cast<COLORREF>(color);
    const int channels[] = {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)};
    const auto [low, high] = std::minmax({channels[0], channels[1], channels[2]});
    // Exactly 64 is not enough: 200, 140, 136 fails and 200, 140, 135 passes.
    return high - low > 64;
}

bool repaint_asked(TWinControl& control, const TRect& rect)
{
    bool all = false;
    const std::vector<RECT> asked = win::invalid_rects(control.Handle(), &all);
    // One rectangle must hold all of `rect`: two halves that cover it only together do not count.
    return all || std::any_of(asked.begin(), asked.end(), [&](const RECT& r) {
               return r.left <= rect.Left && r.top <= rect.Top && rect.Right <= r.right && rect.Bottom <= r.bottom;
           });
}

}

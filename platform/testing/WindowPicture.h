#pragma once
// A window painted as it shows on the screen, read in the coordinates of the controls on it, so
// that a picture test can assert ink and colours where a control draws them.

#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TWinControl.h"

#include <functional>

namespace test_support {

class WindowPicture {
public:
    // Paints `window` with its children, as save_window_png writes it.
    explicit WindowPicture(TWinControl& window);
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    // The pixel at `point` of `control`'s client area, as an RGB TColor.
    TColor pixel(const TControl& control, TPoint point) const;
    // True when some pixel of `rect`, in `control`'s client coordinates, meets `wanted`.
    bool any(const TControl& control, const TRect& rect, const std::function<bool(TColor)>& wanted) const;
    // True when the pixels of `rect` are not all of one colour: something is drawn on its
    // background.
    bool has_ink(const TControl& control, const TRect& rect) const;

private:
    TPoint in_picture(const TControl& control, TPoint point) const;

    TWinControl& m_window;
    mutable TBitmap m_image;
};

// True when `control` has asked to be repainted over all of `rect`, in its client coordinates:
// as a whole, or by one asked rectangle that holds `rect`.
bool repaint_asked(TWinControl& control, const TRect& rect);

// Ink that is clearly of one hue: its own channel high, the other two low (anti-aliased edges of
// a red text on white are pink, its stems pure red).
bool is_reddish(TColor color);
// A colour of some hue, not white, black or a grey: its channels lie far apart.
bool is_colourful(TColor color);

}

/*
 * Paints a control into a bitmap of its own size and saves it, refusing empty sizes first.
 */
#include "platform/vcl/WindowImage.h"

bool save_window_png(TWinControl& control, const std::string& path)
{
    TBitmap bitmap;
    bitmap.SetSize(control.Width(), control.Height());
    if (bitmap.Width() == 0 || bitmap.Height() == 0)
        return false;
    control.PaintTo(bitmap.Canvas(), 0, 0);
    return bitmap.save_png(path);
}

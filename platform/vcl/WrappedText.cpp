/*
 * Measures wrapped text on a temporary memory device context, letting DrawTextW grow a rectangle
 * without drawing.
 */
#include "platform/vcl/WrappedText.h"

#include "platform/vcl/FontMetrics.h"
#include "platform/win/Drawing.h"

#include <algorithm>

int wrapped_text_height(const TFont& font, const UnicodeString& text, int width)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(1, 1);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    LOGFONTW logical = FontMetrics::logical(font);
    HFONT handle = CreateFontIndirectW(&logical);
    HGDIOBJ old_font = SelectObject(dc, handle);
    RECT box{0, 0, std::max(width, 1), 0};
    DrawTextW(dc, text.c_str(), -1, &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // The old font and bitmap go back first, because GDI objects must not be deleted while still
    // selected.
    SelectObject(dc, old_font);
    SelectObject(dc, old_bitmap);
    DeleteObject(handle);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return box.bottom - box.top;
}

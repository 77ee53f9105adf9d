#pragma once
// How fonts become Cairo faces and how wide text is. Platform face names resolve to installed
// faces of the same widths (Tahoma, and the Liberation faces for Arial, Times New Roman and
// Courier New), DejaVu where those are missing. In the fixed-metric mode every
// character is (pixel height + 1) / 2 pixels wide and a line is the pixel height high, so layout
// tests can count pixels; text is then drawn in a monospaced face of about that width.

#include "platform/win/GdiObjects.h"

#include <string>
#include <string_view>

namespace win {

void set_fixed_font_metrics(bool on);
bool fixed_font_metrics();

// The installed face that stands for a platform face name.
std::string face_for(std::u16string_view name);
// The width and height of a single line of text.
SIZE text_extent(const LOGFONTW& font, std::u16string_view text);
// The distance from a line's top to its baseline.
int font_ascent(const LOGFONTW& font);
// Selects the font's face and size into the Cairo context.
void select_font(cairo_t* cairo, const LOGFONTW& font);
// A font description with the face name and pixel height (negative: character height).
LOGFONTW make_font(std::u16string_view face, int height, bool bold = false, bool italic = false);

}

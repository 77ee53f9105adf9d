#pragma once
// How fonts become Cairo faces and how wide text is. Windows face names resolve to installed
// faces ("Tahoma" and the other sans faces to DejaVu Sans). In the fixed-metric mode every
// character is (pixel height + 1) / 2 pixels wide and a line is the pixel height high, so layout
// tests can count pixels; text is then drawn in a monospaced face of about that width.

#include "platform/vcl/TFont.h"
#include "platform/vcl/Types.h"
#include "platform/win/GdiObjects.h"

#include <cairo.h>

#include <string>

class FontMetrics {
public:
    static void set_fixed(bool on);
    static bool fixed();

    // The installed face that stands for a platform face name.
    static std::string face_for(const UnicodeString& name);
    // The width and height of a single line of text.
    static TSize text_extent(const TFont& font, const UnicodeString& text);
    // The distance from a line's top to its baseline.
    static int ascent(const TFont& font);
    // Selects the font's face and size into the Cairo context.
    static void select(cairo_t* cairo, const TFont& font);
    // The font as the platform describes it, to create a font object from.
    static LOGFONTW logical(const TFont& font);
};

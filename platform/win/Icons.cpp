/*
 * Finds the stock icons by number and draws them as Cairo shapes. LoadIconW hands out pointers
 * into a static table, and DrawIcon picks the drawing by the record's id. DrawIcon first moves the
 * origin to the icon's corner, so the helpers work in a 32 x 32 square centred on (16, 16).
 */
#include "platform/win/Icons.h"

#include <cmath>
#include <cstring>

namespace {

// Handles point into this table, so they stay valid for the whole run and the same icon always has
// the same handle.
HICON__ g_icons[] = {{32513}, {32514}, {32515}, {32516}};

void set_rgb(cairo_t* cr, double r, double g, double b) { cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0); }

void disc(cairo_t* cr, double r, double g, double b)
{
    // The one-pixel rim reaches 15 from the centre, inside the 32-pixel square. The fill preserves
    // the path so that the stroke can follow it.
    cairo_arc(cr, 16, 16, 14.5, 0, 2 * M_PI);
    set_rgb(cr, r, g, b);
    cairo_fill_preserve(cr);
    set_rgb(cr, r * 0.6, g * 0.6, b * 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A bold glyph centred in the icon, white unless said otherwise.
void glyph(cairo_t* cr, const char* text, double size, double r = 255, double g = 255, double b = 255, double dy = 0)
{
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    // Subtracting the bearings centres the ink itself: with a width of 4 and a bearing of 1 the
    // origin is 13 and the ink spans 14 to 18.
    cairo_move_to(cr, 16 - extents.width / 2 - extents.x_bearing, 16 - extents.height / 2 - extents.y_bearing + dy);
    set_rgb(cr, r, g, b);
    cairo_show_text(cr, text);
}

void draw_error(cairo_t* cr)
{
    disc(cr, 220, 40, 40);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 3.5);
    cairo_move_to(cr, 10.5, 10.5);
    cairo_line_to(cr, 21.5, 21.5);
    cairo_move_to(cr, 21.5, 10.5);
    cairo_line_to(cr, 10.5, 21.5);
    cairo_stroke(cr);
}

void draw_warning(cairo_t* cr)
{
    cairo_move_to(cr, 16, 2);
    cairo_line_to(cr, 30.5, 29);
    cairo_line_to(cr, 1.5, 29);
    cairo_close_path(cr);
    set_rgb(cr, 250, 200, 30);
    cairo_fill_preserve(cr);
    set_rgb(cr, 150, 110, 0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Moved down by 4, towards the wide part of the triangle.
    glyph(cr, "!", 19, 0, 0, 0, 4);
}

}

HICON LoadIconW(HINSTANCE module, LPCWSTR name)
{
    if (module != nullptr)
        return nullptr;
    // The name is a number carried in a pointer, so it is compared and never read as a string.
    auto id = reinterpret_cast<std::uintptr_t>(name);
    for (HICON__& icon : g_icons)
        if (static_cast<std::uintptr_t>(icon.id) == id)
            return &icon;
    return nullptr;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    if (dc == nullptr || icon == nullptr)
        return FALSE;
    cairo_t* cr = dc->cairo;
    // A context with nothing to draw on still counts as success.
    if (cr == nullptr)
        return TRUE;
    // Save and restore keep the shift, colours, line width and font from leaking into the caller's
    // drawing.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    switch (icon->id) {
    case 32513:
        draw_error(cr);
        break;
    case 32514:
        disc(cr, 40, 110, 210);
        glyph(cr, "?", 20);
        break;
    case 32515:
        draw_warning(cr);
        break;
    // Of the ids in the table only 32516 comes here.
    default:
        disc(cr, 40, 110, 210);
        glyph(cr, "i", 20);
        break;
    }
    cairo_restore(cr);
    return TRUE;
}

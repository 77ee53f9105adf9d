#pragma once

#include "controls/KV_FONT.h"

// A grid's font table made from the default elements, for fixtures whose grids outlive the form
// that holds them: declare it before the form so it is freed after the grids.
struct DefaultGridFonts {
    DefaultGridFonts()
    {
        for (int i = 0; i < kDefaultFontCount; ++i)
            SetKvFont(table, default_font_elem[i], i);
    }
    ~DefaultGridFonts()
    {
        for (KV_FONT& font : table)
            FreeKvFont(font);
    }
    DefaultGridFonts(const DefaultGridFonts&) = delete;
    DefaultGridFonts& operator=(const DefaultGridFonts&) = delete;

    KV_FONT table[kDefaultFontCount];
};

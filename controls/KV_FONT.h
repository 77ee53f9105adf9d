#pragma once
// The grids' text styles: font definitions (FONTS_ELEM), the fonts made from them (KV_FONT) and
// the named text elements (TEXT_ELEM) that pick a font and two colours. The library's defaults
// are 12 fonts and 20 elements; a grid holds pointers to its own two tables.

#include "platform/vcl/TCanvas.h"
#include "platform/win/GdiObjects.h"

// A font definition. Style bits: 1 bold, 2 italic, 4 underline, 8 strike-out.
struct FONTS_ELEM {
    const char* name;  // Windows-1250
    int size;          // points
    BYTE charset;
    BYTE pitch;
    int style;
};

// A font made from a definition: its line height and average character width, which the cells
// use as the horizontal text margin.
struct KV_FONT {
    HFONT font{nullptr};
    int height{0};
    int avgWidth{0};
};

// A named drawing style: a font of the grid's KV_FONT table and the text and background colours.
struct TEXT_ELEM {
    const char* name{nullptr};  // Windows-1250
    int font{0};
    TColor textColor{0};
    TColor backColor{0};
};

constexpr int kDefaultFontCount = 12;
constexpr int kDefaultTextElemCount = 20;
extern const FONTS_ELEM default_font_elem[kDefaultFontCount];
extern const TEXT_ELEM default_text_elem[kDefaultTextElemCount];

// Makes the font of the definition, measures it on a memory context and stores it with its
// metrics in table[index]. The caller frees the font (FreeKvFont).
void SetKvFont(KV_FONT* table, const FONTS_ELEM& definition, int index);
void FreeKvFont(KV_FONT& font);

// The canvas takes the font: face, height and styles.
void AssignKvFont(TCanvas* canvas, const KV_FONT& font);

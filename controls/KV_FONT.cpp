/*
 * Holds the default font definitions and text elements, and turns a definition into a GDI font
 * with its measured size. A TEXT_ELEM picks its font by position in the font table, so the two
 * tables have to keep matching order. SetKvFont fills one slot, AssignKvFont reads the handle back
 * into a canvas font, and FreeKvFont releases it.
 */
#include "controls/KV_FONT.h"

#include "platform/win/CodePages.h"
#include "platform/win/Drawing.h"

#include <algorithm>

namespace {

constexpr BYTE kEastEurope = 238;
constexpr BYTE kDefaultPitch = 0;
constexpr BYTE kFixedPitch = 1;

}

// The position is what TEXT_ELEM::font refers to: "Nazwa elementu" has font 6, which is Arial 10
// bold here. Moving an entry changes the look of each element that names its index.
const FONTS_ELEM default_font_elem[kDefaultFontCount] = {
    {"Tahoma", 8, kEastEurope, kDefaultPitch, 0},      {"Tahoma", 8, kEastEurope, kDefaultPitch, 0},
    {"Tahoma", 8, kEastEurope, kDefaultPitch, 0},      {"Tahoma", 8, kEastEurope, kDefaultPitch, 0},
    {"Arial", 10, kEastEurope, kDefaultPitch, 1},      {"Arial", 10, kEastEurope, kDefaultPitch, 1},
    {"Arial", 10, kEastEurope, kDefaultPitch, 1},      {"Tahoma", 8, kEastEurope, kDefaultPitch, 2},
    {"Courier New", 9, kEastEurope, kFixedPitch, 0},   {"Arial", 10, kEastEurope, kDefaultPitch, 1},
    {"Tahoma", 8, kEastEurope, kDefaultPitch, 8},      {"Tahoma", 8, kEastEurope, kDefaultPitch, 0},
};

// Names in Windows-1250.
const TEXT_ELEM default_text_elem[kDefaultTextElemCount] = {
    {"Markowany tekst", 0, clHighlightText, clHighlight},
    {"Nag\xB3\xF3wek tabeli", 2, clBtnText, clBtnFace},
    {"Nak\xB3" "ad zablokowany", 7, 0x000000, 0xFFFFFF},
    {"Pole aktywne", 0, 0x000000, clHighlight},
    {"Pole wyr\xF3\xBFnione", 0, 0x000000, 0xC0C0C0},
    {"Nazwa elementu", 6, 0x0000FF, 0xFFFFFF},
    {"Opis opcji", 0, 0x000000, 0xFFFFFF},
    {"Pole edytowane", 0, 0x000000, 0x80FFFF},
    {"Pole niedost\xEApne", 0, 0x000000, 0xFAF1E9},
    {"Pole podstawowe", 0, 0x000000, 0xFFFFFF},
    {"Tekst sta\xB3y", 0, 0x000000, 0xFFFFFF},
    {"Teksty przegl\xB9" "dane", 3, 0x000000, 0xFFFFFF},
    {"Zak\xB3" "adka aktywna", 1, 0x0000FF, clBtnFace},
    {"Zak\xB3" "adka nieaktywna", 1, 0x000000, clBtnFace},
    {"Nazwa grupy", 5, 0xFF0000, 0xFFFFFF},
    {"Nazwa rozdzia\xB3u", 4, 0x008000, 0xFFFFFF},
    {"Notatka", 8, 0x000000, 0xFFFFFF},
    {"Nazwa kosztorysu", 9, 0xFF00FF, 0xFFFFFF},
    {"Inspektor nadzoru", 10, 0x808080, 0xFFFFFF},
    {"Komentarz", 11, 0x000000, 0xFFFFFF},
};

void SetKvFont(KV_FONT* table, const FONTS_ELEM& definition, int index)
{
    LOGFONTW lf{};
    // Points become pixels, with 36 added so the division by 72 rounds to the nearest. At 96
    // pixels per inch 8 points give -(768 + 36) / 72 = -11. The minus sign asks for a character
    // height, not a cell height.
    lf.lfHeight = -(definition.size * TFont::kPixelsPerInch + 36) / 72;
    lf.lfWeight = (definition.style & 1) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (definition.style & 2) ? 1 : 0;
    lf.lfUnderline = (definition.style & 4) ? 1 : 0;
    lf.lfStrikeOut = (definition.style & 8) ? 1 : 0;
    lf.lfCharSet = definition.charset;
    lf.lfPitchAndFamily = definition.pitch;
    std::u16string face = win::ansi_to_utf16(definition.name != nullptr ? definition.name : "");
    // Copies at most LF_FACESIZE - 1 units, so the zero from lf{} still ends a long name.
    std::copy_n(face.begin(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1), lf.lfFaceName);
    KV_FONT& entry = table[index];
    // The old handle is overwritten, so a slot in use has to go through FreeKvFont first.
    entry.font = CreateFontIndirectW(&lf);

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP surface = CreateBitmap(1, 1);
    SelectObject(dc, surface);
    SelectObject(dc, entry.font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The context goes first, because a bitmap still selected into one can't be deleted.
    DeleteDC(dc);
    DeleteObject(surface);
    entry.height = metrics.tmHeight;
    entry.avgWidth = metrics.tmAveCharWidth;
}

void FreeKvFont(KV_FONT& font)
{
    if (font.font != nullptr)
        DeleteObject(font.font);
    // Clearing the handle makes a second call harmless.
    font = KV_FONT{};
}

void AssignKvFont(TCanvas* canvas, const KV_FONT& font)
{
    LOGFONTW lf{};
    // GetObjectW gives 0 for a null handle, and the canvas then keeps its font.
    if (canvas == nullptr || GetObjectW(font.font, sizeof(lf), &lf) == 0)
        return;
    TFont* f = canvas->Font();
    f->SetName(UnicodeString(std::u16string(lf.lfFaceName)));
    f->SetHeight(lf.lfHeight);
    TFontStyles style;
    if (lf.lfWeight >= FW_BOLD)
        style << fsBold;
    if (lf.lfItalic)
        style << fsItalic;
    if (lf.lfUnderline)
        style << fsUnderline;
    if (lf.lfStrikeOut)
        style << fsStrikeOut;
    f->SetStyle(style);
}

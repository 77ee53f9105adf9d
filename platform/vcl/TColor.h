#pragma once
// Colours: an RGB value (red in the lowest byte) or, with the top byte 0xFF, a system colour.

#include "platform/win/GdiTypes.h"

#include <cstdint>

using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clSystemColor = TColor(0xFF000000u);
constexpr TColor clActiveCaption = TColor(0xFF000002u);
constexpr TColor clMenu = TColor(0xFF000004u);
constexpr TColor clWindow = TColor(0xFF000005u);
constexpr TColor clWindowFrame = TColor(0xFF000006u);
constexpr TColor clMenuText = TColor(0xFF000007u);
constexpr TColor clWindowText = TColor(0xFF000008u);
constexpr TColor clCaptionText = TColor(0xFF000009u);
constexpr TColor clHighlight = TColor(0xFF00000Du);
constexpr TColor clHighlightText = TColor(0xFF00000Eu);
constexpr TColor clBtnFace = TColor(0xFF00000Fu);
constexpr TColor clBtnShadow = TColor(0xFF000010u);
constexpr TColor clGrayText = TColor(0xFF000011u);
constexpr TColor clBtnText = TColor(0xFF000012u);
constexpr TColor clBtnHighlight = TColor(0xFF000014u);
constexpr TColor cl3DDkShadow = TColor(0xFF000015u);
constexpr TColor cl3DLight = TColor(0xFF000016u);
constexpr TColor clInfoText = TColor(0xFF000017u);
constexpr TColor clInfoBk = TColor(0xFF000018u);
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The RGB value of a colour; system colours are looked up, clNone and clDefault give black and
// white.
COLORREF ColorToRGB(TColor color);

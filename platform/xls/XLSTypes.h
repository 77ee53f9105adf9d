#pragma once
// The enumerations and sets of the spreadsheet component's cell formats.

#include "platform/vcl/Set.h"

#include <cstdint>

enum TXFontStyle { xfsBold = 0, xfsItalic = 1, xfsStrikeOut = 2, xfsOutline = 3 };
using TXFontStyles = Set<TXFontStyle>;

enum TCellHorizAlignment { chaGeneral = 0, chaLeft, chaCenter, chaRight, chaFill, chaJustify };
enum TCellVertAlignment { cvaTop = 0, cvaCenter, cvaBottom, cvaJustify };

enum TCellBorderStyle { cbsNone = 0, cbsThin, cbsMedium, cbsDashed, cbsDotted, cbsThick, cbsDouble, cbsHair };
enum TXLSBorderSide { xbsLeft = 0, xbsTop, xbsRight, xbsBottom };

// Colours of the workbook's index palette that callers name.
enum TXc { xcBlack = 8, xcWhite = 9, xcRed = 10 };

enum TCellProtection { cpLocked = 0, cpHidden = 1 };
using TCellProtections = Set<TCellProtection>;

enum TXLSCellType { xctNone = 0, xctFloat, xctString, xctBoolean, xctError };

enum TXLSVersion { xvExcel2007 = 0 };

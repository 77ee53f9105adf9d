#pragma once
// Draws text with a few HTML-like tags into a device context, word by word: bold (b, strong),
// italic (i, em), underline (u), superscript (sup), subscript (sub), text colours
// (font color="#RRGGBB"), three highlights (hl, sl, mk), line breaks (br) and paragraphs (p).
// Tag names match by prefix and without regard to case; an unknown tag is drawn as text, its
// closing tag dropped; entities are not decoded. The context's font and text colour are the base;
// its state is restored afterwards.
//
// `length` < 0 takes the text to its NUL. Without a rectangle the text starts at the context's
// current position and may use the device's width from there. The format's DT_WORDBREAK wraps
// at blanks, DT_SINGLELINE keeps one line, DT_CALCRECT only measures: it sets the rectangle's
// right and bottom to the text's extent and answers its height + 2. Otherwise the answer is the
// offset of the last line from the first. 0 for a null context or text.

#include "platform/win/Drawing.h"

int DrawHTML(HDC dc, const char16_t* text, int length, RECT* rect, UINT format);

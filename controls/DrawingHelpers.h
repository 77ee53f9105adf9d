#pragma once
// The library's low-level drawing: colour arithmetic, fills and one-pixel lines drawn as opaque
// empty text (no brush is made per call), gradients, borders, glyphs, arrow heads, text and key
// helpers. Colours are converted to RGB first, except by DrawTextDC.

#include "controls/KV_Colors.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TControl.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/Types.h"
#include "platform/vcl/UnicodeString.h"

class TWinControl;
class Smp_Node;

// Each answers a plain RGB value.
TColor OffsetColor(TColor c, int d);
TColor OffsetColorPrct(TColor c, int p);
TColor MixColors(TColor a, TColor b, int d);
TColor BgrToRgb(TColor c);

// These leave the background colour set to the fill colour.
void FastFillRect(HDC dc, const TRect& rect, TColor color);
void FastFillRect(TCanvas* canvas, const TRect& rect, TColor color);
void FastFillRect(HDC dc, int left, int top, int right, int bottom, TColor color);
void FastHorzLine(HDC dc, int x1, int y, int x2, TColor color);
void FastHorzLine(TCanvas* canvas, int x1, int y, int x2, TColor color);
void FastVertLine(HDC dc, int x, int y1, int y2, TColor color);
void FastVertLine(TCanvas* canvas, int x, int y1, int y2, TColor color);
void DrawRectangle(HDC dc, const TRect& rect, TColor color);
// A colour swatch over a grid cell: the cell inset by 2 px, filled with the colour and framed by a
// 1 px grey line. Leaves the brush solid in the colour and the pen solid, 1 px wide and grey.
void DrawColorSwatch(TCanvas* canvas, const TRect& cell, TColor color);
// A polygon around (x, y) with the context's pen and brush.
void DrawDiamond(HDC dc, int x, int y, int r);

// Fifteen bands from c1 toward c2, top to bottom (never reaching c2); one fill when equal.
void DrawGradient(HDC dc, const TRect& rect, TColor c1, TColor c2);
// The same across the width.
void DrawGradientVert(TCanvas* canvas, const TRect& rect, TColor c1, TColor c2);
// hi to lo on the upper half, mid to lo on the lower.
void DrawGlass(TCanvas* canvas, const TRect& rect, TColor hi, TColor mid, TColor lo);
// A header's light top-left and dark bottom-right edges, or a cell's lines to its right and below.
void DrawBorders(HDC dc, const TRect& rect, KV_Colors* colors, bool header);
// The column-chooser glyph with the canvas's pen.
void DrawColumnGlyph(TCanvas* canvas, const TRect& r, bool pressed);
void DrawColumnButton(TCanvas* canvas, const TRect& r, bool pressed, KV_Colors* colors);
// A filled head at (x2, y2) pointing away from (x1, y1), with the context's pen and brush.
void DrawArrowHead(HDC dc, int x1, int y1, int x2, int y2, int size);

// Draws the text inset by margin / 2 and 2 in the colour (unconverted), transparently, and
// answers the text height + 4.
int DrawTextDC(HDC dc, int margin, TColor color, const TRect& r, const UnicodeString& text, long format);

// Posts a key press to the control with only the keys of `shift` held, processes the messages and
// restores the keyboard state.
void PostKeyEx(TWinControl* control, char key, TShiftState shift);
// The character the key makes with the keys held now; 0 for none.
unsigned short GetCharFromVirtualKey(unsigned short key);

// Draws the item the platform's default way, its own drawing handler set aside meanwhile.
void DrawDefaultMenuItem(TMenuItem* item, TCanvas* canvas, const TRect& rect, TOwnerDrawState state);

// The indent of a tree node's text: 0 for a base-level node without children (or childless),
// otherwise (level - base level + 1) x 10, plus 6 with the sign.
int GetNodeOffset(const Smp_Node* node, int baseLevel, bool withSign);
// Whether x (from the cell's left edge) hits the node's expand sign.
bool IsTreeClicked(const Smp_Node* node, int baseLevel, int x);
// The tree part of one tree-column cell: the node's sign or connector and its ancestors' lines,
// dotted (grey with `gray`); `singleRoot` draws no lines for the root row; `offset` is the text's
// vertical inset. Nothing for a null node.
void DrawTreeStructure(HDC dc, TRect rect, const Smp_Node* node, const Smp_Node* next, const Smp_Node* root,
                       bool singleRoot, int offset, bool gray);

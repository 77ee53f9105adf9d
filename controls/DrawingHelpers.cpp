/*
 * Draws small parts of controls with GDI calls and holds the colour arithmetic behind them. The
 * colour functions resolve a TColor to its real channels and work on each one; a single fill
 * routine paints the fast rectangles, lines, borders and gradient bands. The tree functions share
 * one offset, so the click test matches the place of the drawn sign. Several functions leave
 * colours set on the context or canvas, so set what you need before drawing on.
 */
#include "controls/DrawingHelpers.h"

#include "common/Smp_Tree.h"
#include "controls/EventMute.h"
#include "controls/Static.h"
#include "controls/UTF_Text.h"
#include "controls/WindowPalette.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TWinControl.h"
#include "platform/win/Drawing.h"
#include "platform/win/Input.h"
#include "platform/win/WindowRecords.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Channel sums can leave 0 to 255, and a plain cast to BYTE would wrap: 300 would turn into 44.
BYTE clamp(int v) { return BYTE(std::clamp(v, 0, 255)); }

template <class F>
TColor per_channel(TColor c, F f)
{
    COLORREF rgb = ColorToRGB(c);
    return TColor(RGB(f(GetRValue(rgb)), f(GetGValue(rgb)), f(GetBValue(rgb))));
}

// Channel-wise c1 + ((c2 - c1) / 14) * i, truncated.
COLORREF gradient_step(COLORREF c1, COLORREF c2, int i)
{
    auto step = [&](BYTE a, BYTE b) { return BYTE(int(a + (double(int(b) - int(a)) / 14.0) * i)); };
    return RGB(step(GetRValue(c1), GetRValue(c2)), step(GetGValue(c1), GetGValue(c2)), step(GetBValue(c1), GetBValue(c2)));
}

void fill(HDC dc, const RECT& r, COLORREF color)
{
    // An opaque text output with no text fills the rectangle with the background colour, so no
    // brush has to be made. That background colour stays set on the context.
    SetBkColor(dc, color);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, u"", 0, nullptr);
}

}

TColor OffsetColor(TColor c, int d)
{
    return per_channel(c, [d](BYTE x) { return clamp(x + d); });
}

TColor OffsetColorPrct(TColor c, int p)
{
    // The percentage is a share of the distance to white: 155 with 50 gives 205, with -50 gives
    // 105. White stays white whatever the percentage.
    return per_channel(c, [p](BYTE x) { return clamp(x + ((255 - x) * p) / 100); });
}

TColor MixColors(TColor a, TColor b, int d)
{
    COLORREF x = ColorToRGB(a), y = ColorToRGB(b);
    auto mix = [d](BYTE p, BYTE q) { return clamp((p + q) / 2 + d); };
    return TColor(RGB(mix(GetRValue(x), GetRValue(y)), mix(GetGValue(x), GetGValue(y)), mix(GetBValue(x), GetBValue(y))));
}

TColor BgrToRgb(TColor c)
{
    COLORREF rgb = ColorToRGB(c);
    return TColor(RGB(GetBValue(rgb), GetGValue(rgb), GetRValue(rgb)));
}

void FastFillRect(HDC dc, const TRect& rect, TColor color) { fill(dc, RECT{rect.Left, rect.Top, rect.Right, rect.Bottom}, ColorToRGB(color)); }
void FastFillRect(TCanvas* canvas, const TRect& rect, TColor color) { FastFillRect(canvas->Handle(), rect, color); }
void FastFillRect(HDC dc, int left, int top, int right, int bottom, TColor color) { fill(dc, RECT{left, top, right, bottom}, ColorToRGB(color)); }
void FastHorzLine(HDC dc, int x1, int y, int x2, TColor color) { FastFillRect(dc, x1, y, x2, y + 1, color); }
void FastHorzLine(TCanvas* canvas, int x1, int y, int x2, TColor color) { FastHorzLine(canvas->Handle(), x1, y, x2, color); }
void FastVertLine(HDC dc, int x, int y1, int y2, TColor color) { FastFillRect(dc, x, y1, x + 1, y2, color); }
void FastVertLine(TCanvas* canvas, int x, int y1, int y2, TColor color) { FastVertLine(canvas->Handle(), x, y1, y2, color); }

void DrawColorSwatch(TCanvas* canvas, const TRect& cell, TColor color)
{
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(palette::kGrey);
    canvas->Rectangle(TRect(cell.Left + 2, cell.Top + 2, cell.Right - 2, cell.Bottom - 2));
}

void DrawRectangle(HDC dc, const TRect& r, TColor color)
{
    FastFillRect(dc, r.Left, r.Top, r.Right, r.Top + 1, color);
    FastFillRect(dc, r.Left, r.Bottom - 1, r.Right, r.Bottom, color);
    FastFillRect(dc, r.Left, r.Top, r.Left + 1, r.Bottom, color);
    FastFillRect(dc, r.Right - 1, r.Top, r.Right, r.Bottom, color);
}

void DrawDiamond(HDC dc, int x, int y, int r)
{
    POINT points[] = {{x - r, y}, {x, y - r}, {x + r, y}, {x, y + r}};
    Polygon(dc, points, 4);
}

void DrawGradient(HDC dc, const TRect& rect, TColor c1, TColor c2)
{
    if (c1 == c2) {
        FastFillRect(dc, rect, c1);
        return;
    }
    COLORREF from = ColorToRGB(c1), to = ColorToRGB(c2);
    // Fifteen bands, each a fourteenth of the height: from 0 to 28 they are 2 tall, band 13 ends
    // at 28 and band 14 is empty. Each band ends where the next one starts, so truncation leaves
    // no gap.
    double h = (rect.Bottom - rect.Top) / 14.0;
    for (int i = 0; i <= 14; ++i) {
        int top = int(rect.Top + i * h);
        int bottom = std::min(int(rect.Top + (i + 1) * h), rect.Bottom);
        fill(dc, RECT{rect.Left, top, rect.Right, bottom}, gradient_step(from, to, i));
    }
}

// The bands stand upright and the colour changes from left to right.
void DrawGradientVert(TCanvas* canvas, const TRect& rect, TColor c1, TColor c2)
{
    HDC dc = canvas->Handle();
    if (c1 == c2) {
        FastFillRect(dc, rect, c1);
        return;
    }
    COLORREF from = ColorToRGB(c1), to = ColorToRGB(c2);
    // Single precision, as the widths and steps were first computed.
    float w = float(rect.Right - rect.Left) / 14.0f;
    float dr = float(int(GetRValue(to)) - int(GetRValue(from))) / 14.0f;
    float dg = float(int(GetGValue(to)) - int(GetGValue(from))) / 14.0f;
    float db = float(int(GetBValue(to)) - int(GetBValue(from))) / 14.0f;
    for (int i = 0; i <= 14; ++i) {
        int left = int(rect.Left + double(w) * i);
        int right = std::min(int(rect.Left + double(w) * (i + 1)), rect.Right);
        COLORREF c = RGB(BYTE(int(GetRValue(from) + double(dr) * i)), BYTE(int(GetGValue(from) + double(dg) * i)), BYTE(int(GetBValue(from) + double(db) * i)));
        fill(dc, RECT{left, rect.Top, right, rect.Bottom}, c);
    }
}

void DrawGlass(TCanvas* canvas, const TRect& rect, TColor hi, TColor mid, TColor lo)
{
    // The middle row starts the lower half: from 0 to 21 the halves are 0 to 10 and 10 to 21, and
    // both fade to the same colour.
    int m = (rect.Top + rect.Bottom) / 2;
    HDC dc = canvas->Handle();
    DrawGradient(dc, TRect(rect.Left, rect.Top, rect.Right, m), hi, lo);
    DrawGradient(dc, TRect(rect.Left, m, rect.Right, rect.Bottom), mid, lo);
}

void DrawBorders(HDC dc, const TRect& r, KV_Colors* colors, bool header)
{
    if (header) {
        FastFillRect(dc, r.Left, r.Top, r.Right, r.Top + 1, colors->HeaderBorderHi());
        FastFillRect(dc, r.Left, r.Top, r.Left + 1, r.Bottom, colors->HeaderBorderHi());
        FastFillRect(dc, r.Left, r.Bottom - 1, r.Right, r.Bottom, colors->HeaderBorderLo());
        FastFillRect(dc, r.Right - 1, r.Top, r.Right, r.Bottom, colors->HeaderBorderLo());
        return;
    }
    // A plain cell draws only its bottom and right lines, which leaves a single line between
    // adjoining cells; the bottom one reaches one pixel past the cell.
    FastFillRect(dc, r.Left, r.Bottom - 1, r.Right + 1, r.Bottom, colors->LineColor());
    FastFillRect(dc, r.Right - 1, r.Top, r.Right, r.Bottom, colors->LineColor());
}

void DrawColumnGlyph(TCanvas* canvas, const TRect& r, bool pressed)
{
    int p = pressed ? 1 : 0;
    int cx = (r.Left + r.Right) / 2;
    int cy = (r.Top + r.Bottom) / 2 + p;
    int x = cx - 1 + p;
    canvas->MoveTo(x - 1, cy + 3);
    canvas->LineTo(x - 4, cy + 3);
    canvas->LineTo(x - 4, cy - 4);
    canvas->LineTo(x + 4, cy - 4);
    canvas->LineTo(x + 4, cy + 1);
    canvas->MoveTo(x, cy - 4);
    canvas->LineTo(x, cy + 1);
    canvas->MoveTo(x - 4, cy - 2);
    canvas->LineTo(x + 4, cy - 2);
    canvas->MoveTo(x + 1, cy + 2);
    canvas->LineTo(x + 5, cy + 2);
    canvas->LineTo(x + 3, cy + 4);
    canvas->LineTo(x + 2, cy + 3);
    canvas->LineTo(x + 4, cy + 3);
}

void DrawColumnButton(TCanvas* canvas, const TRect& r, bool pressed, KV_Colors* colors)
{
    HDC dc = canvas->Handle();
    if (pressed)
        DrawGradient(dc, r, colors->GradientLo(), colors->GradientHi());
    else
        DrawGradient(dc, r, colors->GradientHi(), colors->GradientLo());
    canvas->Pen()->SetColor(clBlack);
    DrawColumnGlyph(canvas, r, pressed);
    DrawBorders(canvas->Handle(), r, colors, true);
    canvas->Pen()->SetColor(clSilver);
}

void DrawArrowHead(HDC dc, int x1, int y1, int x2, int y2, int size)
{
    if (x1 == x2 && y1 == y2)
        return;
    double len = std::sqrt(double(x2 - x1) * (x2 - x1) + double(y2 - y1) * (y2 - y1));
    // This vector points back from the tip with length size. From 0,0 to 30,0 with size 12 it is
    // -12,0, which puts the corners at 26,-2 and 26,2 behind the tip at 30,0.
    double ux = (size * (x1 - x2)) / len;
    double uy = (size * (y1 - y2)) / len;
    POINT points[] = {
        {LONG((ux - uy / 2) / 3 + x2), LONG((ux / 2 + uy) / 3 + y2)},
        {x2, y2},
        {LONG((ux + uy / 2) / 3 + x2), LONG((uy - ux / 2) / 3 + y2)},
    };
    Polygon(dc, points, 3);
}

int DrawTextDC(HDC dc, int margin, TColor color, const TRect& r, const UnicodeString& text, long format)
{
    RECT rc{r.Left + margin / 2, r.Top + 2, r.Right - margin / 2, r.Bottom - 2};
    UTF_Text utf(text);
    // Measuring uses the same inset width as drawing; the 4 adds back the 2 pixels left free above
    // and below.
    if (format & DT_CALCRECT)
        return utf.DrawTextW(dc, rc, format | DT_EDITCONTROL) + 4;
    // GDI centres vertically only on a single line, so wrapped text is measured on a copy first
    // and the rectangle cut evenly: 40 high with text of 24 loses 8 at both ends. Taller text
    // gives a negative d and the rectangle grows instead.
    if ((format & DT_VCENTER) && (format & DT_WORDBREAK)) {
        RECT measured = rc;
        utf.DrawTextW(dc, measured, format | DT_EDITCONTROL | DT_CALCRECT);
        int d = ((rc.bottom - rc.top) - (measured.bottom - measured.top)) / 2;
        rc.top += d;
        rc.bottom -= d;
    }
    SetTextColor(dc, COLORREF(color));
    int mode = SetBkMode(dc, TRANSPARENT);
    int height = utf.DrawTextW(dc, rc, format | DT_EDITCONTROL);
    SetBkMode(dc, mode);
    return height + 4;
}

// Plays a key press with modifiers by replacing the thread's keyboard state, posting down and up,
// and running the message loop before the old state returns.
void PostKeyEx(TWinControl* control, char key, TShiftState shift)
{
    if (control == nullptr)
        return;
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE state[256] = {};
    if (shift.Contains(ssShift))
        state[VK_SHIFT] = 0x80;
    if (shift.Contains(ssCtrl))
        state[VK_CONTROL] = 0x80;
    if (shift.Contains(ssAlt))
        state[VK_MENU] = 0x80;
    if (shift.Contains(ssLeft))
        state[VK_LBUTTON] = 0x80;
    if (shift.Contains(ssRight))
        state[VK_RBUTTON] = 0x80;
    if (shift.Contains(ssMiddle))
        state[VK_MBUTTON] = 0x80;
    SetKeyboardState(state);
    bool alt = shift.Contains(ssAlt);
    UINT vk = UINT(static_cast<unsigned char>(key));
    // The scan code goes in bits 16 to 23; bit 29 says that Alt is held.
    LPARAM down = LPARAM(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) & 0xFF) << 16;
    if (alt)
        down |= LPARAM(1) << 29;
    LPARAM up = down | (LPARAM(1) << 30) | (LPARAM(1) << 31);
    HWND window = control->Handle();
    PostMessageW(window, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, down);
    PostMessageW(window, alt ? WM_SYSKEYUP : WM_KEYUP, vk, up);
    // Must come before the restore: a handler that asks for the key state would otherwise miss the
    // modifiers. It runs other queued messages as well.
    Application->ProcessMessages();
    SetKeyboardState(saved);
}

unsigned short GetCharFromVirtualKey(unsigned short key)
{
    BYTE state[256];
    GetKeyboardState(state);
    WORD out[2] = {0, 0};
    // The current keyboard state decides the answer, so Shift matters. Two characters are packed
    // with the second in the high byte; a dead key or no translation gives 0.
    int n = ToAscii(key, MapVirtualKeyW(key, MAPVK_VK_TO_VSC), state, out, 0);
    if (n == 1)
        return out[0];
    if (n == 2)
        return static_cast<unsigned short>((out[0] & 0xFF) | ((out[1] & 0xFF) << 8));
    return 0;
}

void DrawDefaultMenuItem(TMenuItem* item, TCanvas* canvas, const TRect& rect, TOwnerDrawState state)
{
    if (item == nullptr)
        return;
    EventMute mute(item->OnAdvancedDrawItem);
    DrawMenuItem(item, canvas, rect, state);
}

namespace {

bool shows_sign(const Smp_Node* node) { return node->firstChild != nullptr && !node->is_childless(); }

// The horizontal space of the tree before the node's text, without the sign.
int tree_offset(const Smp_Node* node, int baseLevel)
{
    // A node on the base level without a sign needs no room; otherwise it is 10 per level, so two
    // levels below the base gives 30.
    if (node->level == baseLevel && !shows_sign(node))
        return 0;
    return (node->level - baseLevel + 1) * 10;
}

}

int GetNodeOffset(const Smp_Node* node, int baseLevel, bool withSign)
{
    if (node == nullptr)
        return 0;
    int offset = tree_offset(node, baseLevel);
    return offset != 0 && withSign ? offset + 6 : offset;
}

bool IsTreeClicked(const Smp_Node* node, int baseLevel, int x)
{
    int d = GetNodeOffset(node, baseLevel, true);
    // For a node one level below the base d is 26, so x from 9 to 25 counts, around the sign drawn
    // from 13 to 22. A d of 0, as for a null node, never counts.
    return d != 0 && d - 18 < x && x < d;
}

void DrawTreeStructure(HDC dc, TRect rect, const Smp_Node* node, const Smp_Node* next, const Smp_Node* root,
                       bool singleRoot, int offset, bool gray)
{
    if (node == nullptr)
        return;
    const int base = root != nullptr ? root->level : 0;
    SIZE text{0, 0};
    GetTextExtentPoint32W(dc, u"Wy", 2, &text);
    const int yLine = rect.Top + offset + text.cy / 2 + 2;
    const int yBox = rect.Top + offset + text.cy / 2;
    const int off = tree_offset(node, base);
    // At offset 20 this node's vertical line stands at 7 in both branches (x0 - 21 and box.Left -
    // 6), its children's at 17, where the line below its sign goes down. Change one of these
    // numbers alone and the rows no longer meet.
    const int x0 = rect.Left + off + 8;
    HPEN pen = gray ? Static::gray_dot_pen : Static::dotted_pen;
    HGDIOBJ oldPen = nullptr;
    auto select_pen = [&] {
        if (oldPen == nullptr)
            oldPen = SelectObject(dc, pen);
    };
    auto line = [dc](int x1, int y1, int x2, int y2) {
        MoveToEx(dc, x1, y1, nullptr);
        LineTo(dc, x2, y2);
    };
    const Smp_Node* parent = node->parent;
    const bool lastChild = parent != nullptr && parent->lastChild == node;
    const bool bareRoot = singleRoot && node == root;

    if (!shows_sign(node)) {
        if (!bareRoot && node->level != base) {
            select_pen();
            // A stub to the left, then the vertical: through the whole row when there is no parent
            // or the next row is a sibling, else only up from the stub.
            line(x0 - 2, yLine, x0 - 21, yLine);
            if (parent == nullptr || (!lastChild && next != nullptr && next->parent == parent))
                line(x0 - 21, rect.Top, x0 - 21, rect.Bottom);
            else
                line(x0 - 21, yLine, x0 - 21, rect.Top - 1);
        }
    } else {
        TRect box(rect.Left + off - 7, yBox - 2, rect.Left + off + 2, yBox + 7);
        Static::DrawTreeSign(dc, box, node->get_expanded());
        select_pen();
        line(x0 - 1, yLine, box.Right - 1, yLine);
        if (parent != nullptr && !bareRoot && node->level > base) {
            // Ends at the corner from which LineTo below carries on, so nothing may draw between
            // them.
            line(box.Left - 2, yLine, box.Left - 6, yLine);
            if (lastChild)
                LineTo(dc, box.Left - 6, rect.Top - 1);
            else
                line(box.Left - 6, rect.Top, box.Left - 6, rect.Bottom);
        }
        // Leads down to the first child, but only when the next row really shows one.
        if (node->get_expanded() && next != nullptr && next->parent == node)
            line(box.Left + 4, box.Bottom, box.Left + 4, rect.Bottom);
    }

    // One column per ancestor, 10 further left each time, starting with the parent's own. A line
    // passes through the row only where that branch goes on below, that is where child is not the
    // last child of a; the walk stops above the base level.
    int x = x0 - 31;
    const Smp_Node* child = parent;
    for (const Smp_Node* a = parent != nullptr ? parent->parent : nullptr; a != nullptr && a->level >= base;
         child = a, a = a->parent, x -= 10) {
        if (a->lastChild != child) {
            select_pen();
            line(x, rect.Top, x, rect.Bottom);
        }
    }
    if (oldPen != nullptr)
        SelectObject(dc, oldPen);
}

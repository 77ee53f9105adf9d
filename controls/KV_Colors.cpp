/*
 * Holds a set of colours in slots and tells its owner through OnChange when they change. The
 * values may be system colour names, so the code that computes with channels resolves them to RGB
 * first.
 */
#include "controls/KV_Colors.h"

#include "platform/win/SystemColors.h"

#include <algorithm>
#include <typeinfo>

KV_Colors::KV_Colors()
    : m_colors{clBtnHighlight, clBtnShadow, clBtnFace, clBtnFace, 0xEBFDFF, 0x59DAFF, 0xACECFF, 0xAAD9FF,
               0x42AEFE,       0x6EBBFF,    0x0000FF,  clBtnShadow, clBtnShadow, clBtnHighlight, clBtnShadow, clBtnFace}
{
}

void KV_Colors::changed()
{
    if (OnChange)
        OnChange(this);
}

void KV_Colors::set_colors(int index, TColor color)
{
    m_colors[static_cast<size_t>(index)] = color;
    changed();
}

void KV_Colors::Assign(const TPersistent& source)
{
    // Only the exact class: a derived set may give its slots other meanings.
    if (typeid(source) == typeid(KV_Colors))
        m_colors = static_cast<const KV_Colors&>(source).m_colors;
    changed();
}

namespace {

// Each channel moved toward white by the fraction num / den, the fraction of the step dropped.
TColor lighten(TColor color, int num, int den)
{
    COLORREF c = ColorToRGB(color);
    // For a channel of 100, 2/5 gives 100 + 155 * 2 / 5 = 162. The product is computed as int, so
    // it cannot overflow a byte.
    auto channel = [&](BYTE x) { return BYTE(x + (255 - x) * num / den); };
    return TColor(RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c))));
}

TColor offset(COLORREF c, int d)
{
    // Clamping stops a channel from wrapping: 250 + 18 becomes 255, not 12.
    auto channel = [&](BYTE x) { return BYTE(std::clamp(int(x) + d, 0, 255)); };
    return TColor(RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c))));
}

}

void KV_Colors::SetGlassEffect(TColor sel, TColor focus)
{
    // Writes the slots directly, so listeners get one notice instead of six. Mid stays nearest to
    // the given colour and Hi is the lightest.
    m_colors[SelGradientMidSlot] = lighten(sel, 1, 10);
    m_colors[SelGradientLoSlot] = lighten(sel, 2, 5);
    m_colors[SelGradientHiSlot] = lighten(sel, 4, 5);
    m_colors[FocusGradientMidSlot] = lighten(focus, 1, 10);
    m_colors[FocusGradientLoSlot] = lighten(focus, 2, 5);
    m_colors[FocusGradientHiSlot] = lighten(focus, 4, 5);
    changed();
}

void KV_Colors::AdjustGradientColors(TColor& hi, TColor& lo) const
{
    if (GradientHi() != clBtnFace || GradientLo() != clBtnFace) {
        hi = TColor(ColorToRGB(GradientHi()));
        lo = TColor(ColorToRGB(GradientLo()));
        return;
    }
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    BYTE r = GetRValue(face), g = GetGValue(face), b = GetBValue(face);
    // A nearly black face can only be lightened and a nearly white one only darkened; all three
    // channels must qualify. A grey of 240 gives lo 200 and hi 240, while 212 falls to the last
    // case and gives 194 and 230.
    if (r <= 24 && g <= 24 && b <= 24) {
        lo = TColor(face);
        hi = offset(face, 70);
    } else if (r >= 226 && g >= 226 && b >= 226) {
        lo = offset(face, -40);
        hi = TColor(face);
    } else {
        lo = offset(face, -18);
        hi = offset(face, 18);
    }
}

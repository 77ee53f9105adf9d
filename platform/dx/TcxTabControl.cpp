/*
 * Lays out, draws and hit-tests a row of tabs over a shared client area. Painting and clicks both
 * take their geometry from TabRect, and the row height also decides where children may lie. A left
 * click finds its tab and passes through SetTabIndex, which repaints and notifies.
 */
#include "platform/dx/TcxTabControl.h"

#include "platform/vcl/FontMetrics.h"

namespace {

// The faces of one skin: the tab row's background, a tab, the current tab, and the lines.
struct SkinColors {
    TColor row;
    TColor tab;
    TColor current;
    TColor line;
    TColor text;
};

// The native look takes the system's colours; the skins are told apart by their family's word.
SkinColors skin_colors(const TcxLookAndFeel& look)
{
    const std::u16string& name = look.SkinName().str();
    // An empty skin name gets the system colours even with the native style off.
    if (look.NativeStyle() || name.empty())
        return {clBtnFace, clBtnFace, clWindow, clGray, clWindowText};
    // The first match wins, so a name holding both "Black" and "Blue" takes the dark colours. The
    // search is case-sensitive.
    if (name.find(u"Dark") != std::u16string::npos || name.find(u"Black") != std::u16string::npos)
        return {TColor(0x444444), TColor(0x555555), TColor(0x6B6B6B), TColor(0x2B2B2B), TColor(0xF0F0F0)};
    if (name.find(u"Blue") != std::u16string::npos)
        return {TColor(0xF7E6D5), TColor(0xF0DCC8), TColor(0xFFFFFF), TColor(0xC59A6F), TColor(0x6B3A15)};
    return {TColor(0xFFFFFF), TColor(0xF3F3F3), TColor(0xFFFFFF), TColor(0xD4D4D4), TColor(0x444444)};
}

constexpr int kTabPadding = 8;
constexpr int kTabTop = 2;

}

TcxTabControl::TcxTabControl(TComponent* owner) : TCustomControl(owner)
{
    SetBounds(0, 0, 289, 193);
    SetColor(clBtnFace);
    // Keeps the current index inside the list: cutting three tabs to one moves index 2 to 0,
    // clearing the list gives -1, and the first tab added becomes current. This path does not
    // raise the control's OnChange. Children are realigned because the row has no height without
    // tabs.
    m_tabs.OnChange = [this](TObject*) {
        if (m_tab_index >= m_tabs.Count())
            m_tab_index = m_tabs.Count() - 1;
        if (m_tab_index < 0 && m_tabs.Count() > 0)
            m_tab_index = 0;
        Realign();
        Invalidate();
    };
}

void TcxTabControl::SetTabIndex(int index)
{
    // Index -1 is accepted and leaves no tab current.
    if (index < -1 || index >= m_tabs.Count() || index == m_tab_index)
        return;
    m_tab_index = index;
    Invalidate();
    if (OnChange)
        OnChange(this);
}

int TcxTabControl::tab_row_height() const
{
    if (m_tabs.Count() == 0)
        return 0;
    // A fixed sample keeps the height independent of the captions. Text 13 high gives 2 + 13 + 8 =
    // 23.
    return kTabTop + FontMetrics::text_extent(*Font(), u"Mg").cy + kTabPadding;
}

TRect TcxTabControl::TabRect(int index) const
{
    if (index < 0 || index >= m_tabs.Count())
        return TRect();
    const TFont& font = *Font();
    int x = 2;
    // The check above guarantees that the loop reaches the index and returns. Captions 30 and 40
    // wide give tabs from 2 to 48 and from 49 to 105, one pixel apart.
    for (int i = 0;; ++i) {
        int width = FontMetrics::text_extent(font, m_tabs.Strings(i)).cx + 2 * kTabPadding;
        if (i == index)
            return TRect(x, kTabTop, x + width, tab_row_height());
        x += width + 1;
    }
}

int TcxTabControl::IndexOfTabAt(int x, int y) const
{
    for (int i = 0; i < m_tabs.Count(); ++i) {
        if (TabRect(i).Contains(TPoint{x, y}))
            return i;
    }
    return -1;
}

void TcxTabControl::AdjustClientRect(TRect& rect)
{
    rect.Top += tab_row_height();
    // One pixel of frame on the other sides.
    rect = TRect(rect.Left + 1, rect.Top, rect.Right - 1, rect.Bottom - 1);
}

void TcxTabControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    int index = IndexOfTabAt(x, y);
    // The test matters because SetTabIndex would take -1 as a request for no current tab.
    if (index >= 0)
        SetTabIndex(index);
}

void TcxTabControl::Paint()
{
    TCanvas* canvas = Canvas();
    const SkinColors colors = skin_colors(m_look_and_feel);
    const int row = tab_row_height();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(colors.row);
    canvas->FillRect(TRect(0, 0, Width(), row));
    canvas->Font()->SetColor(colors.text);
    for (int i = 0; i < m_tabs.Count(); ++i) {
        TRect tab = TabRect(i);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(i == m_tab_index ? colors.current : colors.tab);
        canvas->FillRect(tab);
        canvas->Brush()->SetColor(colors.line);
        canvas->FrameRect(tab);
        // The clear style lets the caption sit on the tab's fill; the next turn must set the brush
        // solid again.
        canvas->Brush()->SetStyle(bsClear);
        canvas->TextOut(tab.Left + kTabPadding, tab.Top + kTabPadding / 2, m_tabs.Strings(i));
    }
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(colors.line);
    // The frame starts on the row's last pixel line, or at the top when there are no tabs.
    canvas->FrameRect(TRect(0, row > 0 ? row - 1 : 0, Width(), Height()));
}

#include "controls/UTF_Text.h"

#include "controls/DrawHTML.h"

UTF_Text::UTF_Text(const UnicodeString& text)
{
    if (!text.IsEmpty() && text.str().front() == kMarkupMark) {
        m_html = true;
        m_text = UnicodeString(text.str().substr(1));
    } else {
        m_text = text;
    }
}

int UTF_Text::DrawTextW(HDC dc, RECT& rect, long format) const
{
    UINT flags = UINT(format);
    if (!m_html)
        return ::DrawTextW(dc, m_text.c_str(), -1, &rect, flags | DT_NOPREFIX);
    // The markup renderer draws from the left: a centred text gets a rectangle of its own width.
    if (flags & DT_CENTER) {
        flags &= ~DT_CENTER;
        RECT measured{0, 0, 10000, 10000};
        DrawHTML(dc, m_text.c_str(), -1, &measured, flags | DT_CALCRECT);
        int grow = ((measured.right - measured.left) - (rect.right - rect.left)) / 2;
        InflateRect(&rect, grow, 0);
    }
    return DrawHTML(dc, m_text.c_str(), -1, &rect, flags);
}

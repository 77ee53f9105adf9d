#pragma once
// A text to draw, which may be markup: a leading U+0163 marks it and is not part of the text.

#include "platform/vcl/UnicodeString.h"
#include "platform/win/Drawing.h"

class UTF_Text {
public:
    static constexpr char16_t kMarkupMark = u'\u0163';

    explicit UTF_Text(const UnicodeString& text);

    const UnicodeString& text() const { return m_text; }
    bool html() const { return m_html; }

    // Plain text goes to the platform's DrawTextW (no prefix characters), markup to DrawHTML,
    // a centred one into a rectangle narrowed or widened on both sides to its measured width;
    // answers their result.
    int DrawTextW(HDC dc, RECT& rect, long format) const;

private:
    UnicodeString m_text;
    bool m_html{false};
};

/*
 * Lays out and draws tagged text in one pass over the characters. The scanner splits the text into
 * words and tags: a word goes to the writer with a flag for a blank before it, a tag changes the
 * writer's style bits, its position or the context's colours. The writer keeps a position relative
 * to its origin and picks a font for the style bits when the next word arrives. Saved text colours
 * live in a file-wide stack, so two calls must not run at the same time. The context has to be
 * restored before the writer deletes its fonts.
 */
#include "controls/DrawHTML.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

enum TagCode { kBold = 1, kBreak = 2, kFont = 3, kHighlight = 4, kItalic = 5, kParagraph = 6, kSelect = 7, kSub = 8,
               kSup = 9, kUnderline = 10, kMark = 11 };

// The attributes flag lets text stand between the name and the closing bracket; the block flag
// drops the blanks on both sides of the tag.
struct Tag {
    std::u16string_view name;
    TagCode code;
    bool attributes;
    bool block;
};

// Searched from the last row, so that "br" wins over "b" and "strong", "sub", "sup" over "s...".
constexpr Tag kTags[] = {
    {u"b", kBold, false, false},       {u"br", kBreak, false, true},     {u"em", kItalic, false, false},
    {u"font", kFont, true, false},     {u"hl", kHighlight, false, false}, {u"i", kItalic, false, false},
    {u"p", kParagraph, false, true},   {u"sl", kSelect, false, false},   {u"strong", kBold, false, false},
    {u"sub", kSub, false, false},      {u"sup", kSup, false, false},     {u"u", kUnderline, false, false},
    {u"mk", kMark, false, false},
};

// Bits, so that styles combine: bold with underline is 5. All five together make 31, the last
// index of the writer's font table.
constexpr int kStyleBold = 1;
constexpr int kStyleItalic = 2;
constexpr int kStyleUnderline = 4;
constexpr int kStyleSup = 8;
constexpr int kStyleSub = 16;

constexpr COLORREF kWhite = 0xFFFFFF;

// Text colours saved by colour tags; shared by every call and emptied at the start of each.
constexpr int kColorStackSize = 12;
COLORREF g_color_stack[kColorStackSize];
int g_color_count = 0;

bool is_blank(char16_t c) { return c == u'\t' || c == u'\n' || c == u' ' || c == u'\u00A0'; }

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool starts_with_nocase(std::u16string_view text, std::u16string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != lower(prefix[i]))
            return false;
    return true;
}

int style_bit(TagCode code)
{
    switch (code) {
    case kBold:
        return kStyleBold;
    case kItalic:
        return kStyleItalic;
    case kUnderline:
        return kStyleUnderline;
    case kSup:
        return kStyleSup;
    case kSub:
        return kStyleSub;
    default:
        return 0;
    }
}

COLORREF highlight_of(TagCode code)
{
    switch (code) {
    case kHighlight:
        return 0x78D838;
    case kSelect:
        return 0xC40FFF;
    default:
        return 0xFFC000;
    }
}

int hex_digit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return 0;
}

// The colour of a font tag's attribute (the text after the name); false when it does not start
// with one blank and "color=". Six digits are read; those the text does not hold count as 0.
bool parse_color(std::u16string_view attribute, COLORREF& color)
{
    // For a value of "#FF8000" the quote and the # are skipped and the digits pair up to red 255,
    // green 128, blue 0. A character that is no hex digit counts as 0.
    constexpr std::u16string_view kColor = u" color=";
    if (!starts_with_nocase(attribute, kColor))
        return false;
    std::u16string_view value = attribute.substr(kColor.size());
    if (!value.empty() && (value[0] == u'"' || value[0] == u'\''))
        value.remove_prefix(1);
    if (!value.empty() && value[0] == u'#')
        value.remove_prefix(1);
    int digits[6]{};
    for (std::size_t i = 0; i < 6 && i < value.size(); ++i)
        digits[i] = hex_digit(value[i]);
    color = RGB(BYTE(digits[0] * 16 + digits[1]), BYTE(digits[2] * 16 + digits[3]), BYTE(digits[4] * 16 + digits[5]));
    return true;
}

void push_color(COLORREF color)
{
    if (g_color_count < kColorStackSize)
        g_color_stack[g_color_count++] = color;
}

COLORREF pop_color() { return g_color_count > 0 ? g_color_stack[--g_color_count] : g_color_stack[0]; }

// One call's drawing: the fonts it made, the metrics and where the next word goes.
class HtmlWriter {
public:
    HtmlWriter(HDC dc, RECT* rect, UINT format) : m_dc(dc), m_rect(rect), m_format(format)
    {
        // Slot 0 borrows the context's own font. Its LOGFONT is the pattern for the styled fonts,
        // so m_base_known records whether it could be read in full.
        m_fonts[0] = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
        m_base_known = GetObjectW(m_fonts[0], sizeof m_base, &m_base) == int(sizeof m_base);
        SIZE size{};
        GetTextExtentPoint32W(dc, u"\u0139y", 2, &size);
        m_lh = size.cy;
        // One line height, taken from the starting font, serves every line whatever styles it
        // holds. On a single line the advance is 0, so a break moves nothing.
        m_line_advance = (format & DT_SINGLELINE) ? 0 : m_lh;
        m_shift = m_lh / 4;
        measure_space();
        if (rect != nullptr) {
            m_origin = POINT{rect->left, rect->top};
            m_limit = std::max(0, int(rect->right - rect->left));
        } else {
            GetCurrentPositionEx(dc, &m_origin);
            m_limit = std::max(0, GetDeviceCaps(dc, HORZRES) - int(m_origin.x));
        }
        // Alignment and measuring are left out because word() works out each position itself.
        // DT_NOPREFIX keeps an ampersand from being taken as an underline mark.
        m_word_format = (format & ~(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_EXPANDTABS | DT_CALCRECT)) | DT_NOPREFIX;
    }

    ~HtmlWriter()
    {
        // Starts at 1 because slot 0 belongs to the context; a stock font is not marked in m_made
        // and stays too.
        for (int style = 1; style < 32; ++style)
            if (m_made[style])
                DeleteObject(m_fonts[style]);
    }
    HtmlWriter(const HtmlWriter&) = delete;
    HtmlWriter& operator=(const HtmlWriter&) = delete;

    bool measuring() const { return (m_format & DT_CALCRECT) != 0; }

    void apply(TagCode code, bool closing, bool atStart, std::u16string_view attribute)
    {
        if (int bit = style_bit(code); bit != 0) {
            // Bits do not count nesting: after two opening bold tags a single closing one ends the
            // bold.
            m_style = closing ? (m_style & ~bit) : (m_style | bit);
            return;
        }
        switch (code) {
        case kBreak:
            if (closing)
                return;
            if (!(m_format & DT_SINGLELINE))
                m_x = 0;
            m_y += m_line_advance;
            return;
        case kParagraph:
            if (closing || (m_format & DT_SINGLELINE))
                return;
            // A paragraph moves down one and a half lines, 24 for a line height of 16, except when
            // its tag is the very first thing in the text.
            m_x = 0;
            if (!atStart)
                m_y += 3 * m_lh / 2;
            return;
        case kFont: {
            if (closing) {
                SetTextColor(m_dc, pop_color());
                return;
            }
            COLORREF color = 0;
            if (!parse_color(attribute, color))
                return;
            // Saved before the new colour is set, so that the closing tag brings back the one in
            // force outside.
            push_color(GetTextColor(m_dc));
            SetTextColor(m_dc, color);
            return;
        }
        default:
            if (closing) {
                SetBkMode(m_dc, TRANSPARENT);
                SetTextColor(m_dc, pop_color());
            } else {
                SetBkColor(m_dc, highlight_of(code));
                SetBkMode(m_dc, OPAQUE);
                push_color(GetTextColor(m_dc));
                SetTextColor(m_dc, kWhite);
            }
            return;
        }
    }

    void word(std::u16string_view text, bool spaced)
    {
        // The font changes only when a word needs it, so tags with no text between them create
        // none. The blank's width depends on the font and is measured anew.
        if (m_style != m_selected_style) {
            SelectObject(m_dc, font_for(m_style));
            m_selected_style = m_style;
            measure_space();
        }
        SIZE size{};
        GetTextExtentPoint32W(m_dc, text.data(), int(text.size()), &size);
        int w = size.cx;
        int left = m_x + (spaced ? m_space : 0);
        // A word wider than the limit widens it for the rest of the text, so a word wrapped to
        // offset 0 fits.
        m_limit = std::max(m_limit, w);
        // Only a word after a blank may wrap, which keeps a word with one bold letter in one
        // piece. With limit 100, position 70, blank 4 and word 40 the end would be 114: the word
        // goes to offset 0 one line down and the position becomes 40. Without word breaking the
        // limit grows to 114 instead.
        if (left + w > m_limit && spaced) {
            if (m_format & DT_WORDBREAK) {
                left = 0;
                m_y += m_lh;
            } else {
                m_limit = left + w;
            }
        }
        if (!measuring())
            draw(text, left, spaced);
        m_x = left + w;
        m_widest = std::max(m_widest, m_x);
    }

    int finish()
    {
        // Two lines of height 16 leave m_y at 16: measuring sets the bottom 32 below the top and
        // answers 34, drawing answers 16.
        if (measuring() && m_rect != nullptr) {
            m_rect->right = m_rect->left + m_widest;
            m_rect->bottom = m_rect->top + m_y + m_lh;
            return m_y + m_lh + 2;
        }
        return m_y;
    }

private:
    void measure_space()
    {
        SIZE size{};
        GetTextExtentPoint32W(m_dc, u" ", 1, &size);
        m_space = size.cx;
    }

    HFONT font_for(int style)
    {
        if (m_fonts[style] != nullptr)
            return m_fonts[style];
        if (!m_base_known) {
            m_fonts[style] = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
            return m_fonts[style];
        }
        LOGFONTW font = m_base;
        font.lfWeight = (style & kStyleBold) ? FW_BOLD : FW_NORMAL;
        font.lfItalic = (style & kStyleItalic) ? 1 : 0;
        font.lfUnderline = (style & kStyleUnderline) ? 1 : 0;
        if (style & (kStyleSup | kStyleSub))
            font.lfHeight = LONG(font.lfHeight * 0.92);
        m_fonts[style] = CreateFontIndirectW(&font);
        m_made[style] = true;
        return m_fonts[style];
    }

    void draw(std::u16string_view text, int left, bool spaced)
    {
        RECT r{m_origin.x + left, m_origin.y + m_y, m_origin.x + m_limit, m_origin.y + m_y + m_lh};
        // In a mapping where y grows upwards the lines go down from the origin.
        if (m_origin.y < 0) {
            r.top = m_origin.y - m_y;
            r.bottom = m_origin.y - m_lh - m_y;
        }
        RECT line = r;
        UINT format = m_word_format;
        // Raised text moves the top edge up by a quarter line. Lowered text is set against a
        // bottom edge moved down, and DT_BOTTOM works only together with DT_SINGLELINE.
        if (m_style & kStyleSup) {
            r.top -= m_shift;
        } else if (m_style & kStyleSub) {
            r.bottom += m_shift;
            format |= DT_SINGLELINE | DT_BOTTOM;
        }
        DrawTextW(m_dc, text.data(), int(text.size()), &r, format);
        // The underline runs on under the gap before the word.
        if (spaced && (m_style & kStyleUnderline) && left >= m_space) {
            RECT gap{m_origin.x + left - m_space, line.top, m_origin.x + left, line.bottom};
            // One blank on its own would be dropped by word breaking.
            DrawTextW(m_dc, u" ", 1, &gap, m_word_format & ~DT_WORDBREAK);
        }
    }

    HDC m_dc;
    RECT* m_rect;
    UINT m_format;
    UINT m_word_format{0};
    std::array<HFONT, 32> m_fonts{};
    std::array<bool, 32> m_made{};
    LOGFONTW m_base{};
    bool m_base_known{false};
    int m_lh{0};
    int m_line_advance{0};
    int m_shift{0};
    int m_space{0};
    POINT m_origin{0, 0};
    int m_limit{0};
    int m_x{0};
    int m_y{0};
    int m_widest{0};
    int m_style{0};
    int m_selected_style{0};
};

// The argument runs to the end of the text, not of the name, so "body" is taken for "b".
const Tag* match_tag(std::u16string_view rest)
{
    for (std::size_t i = std::size(kTags); i-- > 0;)
        if (starts_with_nocase(rest, kTags[i].name))
            return &kTags[i];
    return nullptr;
}

}

int DrawHTML(HDC dc, const char16_t* text, int length, RECT* rect, UINT format)
{
    if (dc == nullptr || text == nullptr)
        return 0;
    std::u16string_view all = length < 0 ? std::u16string_view(text) : std::u16string_view(text, std::size_t(length));
    g_color_count = 0;
    int saved = SaveDC(dc);
    int result = 0;
    {
        HtmlWriter writer(dc, rect, format);
        // True while a blank seen since the last word still waits to be drawn. It outlives inline
        // tags, so a blank before a bold tag appears in front of the bold word; blanks at the end
        // are dropped.
        bool pending = false;
        std::size_t i = 0;
        const std::size_t n = all.size();
        while (i < n) {
            bool blank = false;
            while (i < n && is_blank(all[i])) {
                ++i;
                blank = true;
            }
            if (i >= n)
                break;
            pending = pending || blank;
            std::size_t start = i;
            if (all[i] != u'<') {
                while (i < n && !is_blank(all[i]) && all[i] != u'<')
                    ++i;
                writer.word(all.substr(start, i - start), pending);
                pending = false;
                continue;
            }
            std::size_t j = i + 1;
            bool closing = j < n && all[j] == u'/';
            if (closing)
                ++j;
            std::size_t nameStart = j;
            while (j < n && !is_blank(all[j]) && all[j] != u'<' && all[j] != u'>')
                ++j;
            const Tag* tag = match_tag(all.substr(nameStart));
            std::u16string_view attribute;
            if (tag != nullptr && tag->attributes && !closing) {
                std::size_t end = j;
                while (end < n && all[end] != u'>' && all[end] != u'<')
                    ++end;
                // The value's digits are read on from the attribute, up to the text's end.
                attribute = all.substr(j);
                j = end < n && all[end] == u'>' ? end + 1 : end;
            } else if (tag != nullptr && j < n && all[j] == u'>') {
                // A tag without attributes counts only when the bracket follows the name directly.
                ++j;
            } else {
                // Not a tag: an opening one is drawn as a word with its brackets, a closing one
                // is dropped.
                if (j < n && all[j] == u'>')
                    ++j;
                if (!closing) {
                    writer.word(all.substr(start, j - start), pending);
                    pending = false;
                }
                i = j;
                continue;
            }
            i = j;
            // Around a block tag the blanks vanish on both sides, so the text after a break begins
            // at offset 0.
            bool pendingBefore = pending;
            if (tag->block)
                pending = false;
            writer.apply(tag->code, closing, start == 0, attribute);
            if (tag->block || pendingBefore)
                while (i < n && is_blank(all[i]))
                    ++i;
        }
        result = writer.finish();
        // Puts the caller's font back before the writer's destructor deletes the fonts it made; a
        // font must not be deleted while selected.
        RestoreDC(dc, saved);
    }
    return result;
}

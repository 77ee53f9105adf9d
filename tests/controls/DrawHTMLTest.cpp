// The markup renderer, seen through the text calls it makes with fixed font metrics: a
// 10-pixel font makes characters 5 wide and lines 10 high (lh), so a space is 5 wide too.

#include "controls/DrawHTML.h"
#include "controls/UTF_Text.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/testing/TextCallRecorder.h"
#include "platform/vcl/TBitmap.h"
#include "platform/win/GdiObjects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

class DrawHTMLTest : public testing::Test {
protected:
    DrawHTMLTest()
    {
        m_bitmap.SetSize(400, 200);
        m_bitmap.Canvas()->Font()->SetHeight(-10);
        m_bitmap.Canvas()->Font()->SetColor(clBlack);
        m_dc = m_bitmap.Canvas()->Handle();
    }

    // Draws into (0, 0, width, 100) and answers the texts drawn.
    std::vector<win::TextCall> draw(const std::u16string& text, UINT format = 0, int width = 400)
    {
        m_recorder.clear();
        RECT r{0, 0, width, 100};
        m_result = DrawHTML(m_dc, text.c_str(), -1, &r, format);
        return m_recorder.calls();
    }

    static std::vector<std::u16string> texts(const std::vector<win::TextCall>& calls)
    {
        std::vector<std::u16string> out;
        for (const auto& call : calls)
            out.push_back(call.text);
        return out;
    }

    test_support::FixedFontMetrics m_fixed;
    test_support::TextCallRecorder m_recorder;
    TBitmap m_bitmap;
    HDC m_dc{nullptr};
    int m_result{0};
};

}

TEST_F(DrawHTMLTest, WordsStandOneSpaceApartAndTouchAcrossTags)
{
    auto calls = draw(u"one <b>two</b> three");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].rect.left, 20);
    EXPECT_EQ(calls[1].font.lfWeight, FW_BOLD);
    EXPECT_EQ(calls[2].rect.left, 40);
    EXPECT_EQ(calls[2].font.lfWeight, FW_NORMAL);
    EXPECT_EQ(calls[0].rect.right, 400);
    EXPECT_EQ(calls[0].format & (DT_NOPREFIX | DT_CENTER), UINT(DT_NOPREFIX));

    calls = draw(u"a<B>b</b>");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].rect.left, 5);

    // No-break spaces part words; entities stay text; an unknown tag is a word.
    calls = draw(u"x\u00A0&nbsp;y <span>z</span> w");
    EXPECT_EQ(texts(calls), (std::vector<std::u16string>{u"x", u"&nbsp;y", u"<span>", u"z", u"w"}));
    EXPECT_EQ(calls[1].rect.left, 10);
    EXPECT_EQ(calls[3].rect.left, calls[2].rect.left + 30);

    // Blanks at the end add no word and no width.
    calls = draw(u"a b \t ");
    EXPECT_EQ(texts(calls), (std::vector<std::u16string>{u"a", u"b"}));
    RECT r{0, 0, 10000, 10000};
    DrawHTML(m_dc, u"ab  ", -1, &r, DT_CALCRECT);
    EXPECT_EQ(r.right, 10);
}

TEST_F(DrawHTMLTest, BreaksAndParagraphs)
{
    struct Case {
        const char16_t* text;
        UINT format;
        int lastLeft, lastTop, result;
    };
    const Case cases[] = {
        {u"x<br>y", 0, 0, 10, 10},
        {u"x<br/> y", 0, 0, 10, 10},
        {u"x<br>y", DT_SINGLELINE, 5, 0, 0},
        {u"<p>a", 0, 0, 0, 0},
        {u"a <p> b", 0, 0, 15, 15},
        // Not tags: drawn as the words "<p" and "class=x>", "<b" and ">".
        {u"a <p class=x>", 0, 25, 0, 0},
        {u"a <b >", 0, 25, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        auto calls = draw(c.text, c.format);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().rect.left, c.lastLeft);
        EXPECT_EQ(calls.back().rect.top, c.lastTop);
        EXPECT_EQ(m_result, c.result);
    }
}

TEST_F(DrawHTMLTest, ColoursAndHighlights)
{
    auto calls = draw(u"a <font color=#FF0000>red</font> b <FONT COLOR='00ff00'>g</FONT> <font  color=#FF0000>c");
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1].textColor, 0x0000FFu);
    EXPECT_EQ(calls[2].textColor, 0u);
    EXPECT_EQ(calls[3].textColor, 0x00FF00u);
    EXPECT_EQ(calls[4].textColor, 0u);

    calls = draw(u"<hl>x</hl> y <mk>z</mk>");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].backgroundMode, OPAQUE);
    EXPECT_EQ(calls[0].backgroundColor, 0x78D838u);
    EXPECT_EQ(calls[0].textColor, 0xFFFFFFu);
    EXPECT_EQ(calls[1].backgroundMode, TRANSPARENT);
    EXPECT_EQ(calls[1].textColor, 0u);
    EXPECT_EQ(calls[2].backgroundColor, 0xFFC000u);

    // The context comes back as it was.
    EXPECT_EQ(GetTextColor(m_dc), 0u);
    EXPECT_EQ(GetBkMode(m_dc), OPAQUE);
}

TEST_F(DrawHTMLTest, ThirteenNestedColoursKeepTwelve)
{
    std::u16string text;
    for (int k = 1; k <= 13; ++k) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%06X", k);
        text += u"<font color=#" + std::u16string(hex, hex + 6) + u">";
    }
    text += u"w";
    for (int k = 1; k <= 13; ++k)
        text += u"</font>v";
    auto calls = draw(text);
    ASSERT_EQ(calls.size(), 14u);
    EXPECT_EQ(calls[0].textColor, COLORREF(RGB(0, 0, 13)));
    // The thirteenth colour was not saved: the first closing tag brings back the eleventh.
    EXPECT_EQ(calls[1].textColor, COLORREF(RGB(0, 0, 11)));
    EXPECT_EQ(calls[11].textColor, COLORREF(RGB(0, 0, 1)));
    EXPECT_EQ(calls[12].textColor, 0u);
    EXPECT_EQ(calls[13].textColor, 0u);
}

TEST_F(DrawHTMLTest, ATextEndingInATagOrInBlanksReadsNothingBeyond)
{
    // Each text ends inside a tag or in blanks; what is left of an opening tag other than a
    // colour is drawn as a word.
    const struct {
        std::u16string text;
        std::vector<std::u16string> drawn;
        int result;
    } kCases[] = {
        {u"x <font color=#F", {u"x"}, 0},
        {u"x <spa", {u"x", u"<spa"}, 0},
        {u"x <b", {u"x", u"<b"}, 0},
        {u"x </fon", {u"x"}, 0},
        {u"x \t ", {u"x"}, 0},
        {u"x<br> ", {u"x"}, 10},
        {u"x <b> ", {u"x"}, 0},
    };
    RECT r{0, 0, 100, 100};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // Exactly as long as the text, with no terminating NUL, so a read past it is caught.
        auto exact = std::make_unique<char16_t[]>(c.text.size());
        std::copy(c.text.begin(), c.text.end(), exact.get());
        m_recorder.clear();
        EXPECT_EQ(DrawHTML(m_dc, exact.get(), int(c.text.size()), &r, 0), c.result);
        EXPECT_EQ(texts(m_recorder.calls()), c.drawn);
    }
    EXPECT_EQ(DrawHTML(nullptr, u"x", -1, &r, 0), 0);
    EXPECT_EQ(DrawHTML(m_dc, nullptr, -1, &r, 0), 0);
}

TEST_F(DrawHTMLTest, LongWordsWidenTheLineAndWrappingHappensAtBlanks)
{
    auto calls = draw(u"abcdefgh", 0, 20);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rect.right, 40);

    calls = draw(u"aaaa bbbb cccc", DT_WORDBREAK, 50);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].rect.left, 25);
    EXPECT_EQ(calls[2].rect.left, 0);
    EXPECT_EQ(calls[2].rect.top, 10);
    EXPECT_EQ(m_result, 10);

    // Without DT_WORDBREAK the line just grows.
    calls = draw(u"aaaa bbbb cccc", 0, 50);
    EXPECT_EQ(calls[2].rect.top, 0);
    EXPECT_EQ(calls[2].rect.right, 70);
}

TEST_F(DrawHTMLTest, MeasuringDrawsNothing)
{
    RECT r{0, 0, 10000, 10000};
    m_recorder.clear();
    EXPECT_EQ(DrawHTML(m_dc, u"ab<br>abcd", -1, &r, DT_CALCRECT), 2 * 10 + 2);
    EXPECT_TRUE(m_recorder.calls().empty());
    EXPECT_EQ(r.right, 20);
    EXPECT_EQ(r.bottom, 20);
}

TEST_F(DrawHTMLTest, ScriptsShiftInASmallerFont)
{
    auto calls = draw(u"H<sub>2</sub>O x<sup>2</sup>");
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1].rect.bottom, 10 + 10 / 4);
    EXPECT_EQ(calls[1].format & (DT_SINGLELINE | DT_BOTTOM), UINT(DT_SINGLELINE | DT_BOTTOM));
    EXPECT_EQ(calls[1].font.lfHeight, -9);
    EXPECT_EQ(calls[2].rect.left, 10);
    EXPECT_EQ(calls[4].rect.top, -2);
    EXPECT_EQ(calls[4].rect.bottom, 10);
}

TEST_F(DrawHTMLTest, UnderlineRunsUnderTheGaps)
{
    auto calls = draw(u"<u>a b</u> c", DT_WORDBREAK);
    EXPECT_EQ(texts(calls), (std::vector<std::u16string>{u"a", u"b", u" ", u"c"}));
    EXPECT_EQ(calls[2].rect.left, 5);
    EXPECT_EQ(calls[2].rect.right, 10);
    EXPECT_TRUE(calls[2].font.lfUnderline);
    EXPECT_FALSE(calls[3].font.lfUnderline);
    // A blank at the start of the line is a gap as wide as a space, and it is underlined too.
    calls = draw(u"<u> a</u>");
    ASSERT_EQ(texts(calls), (std::vector<std::u16string>{u"a", u" "}));
    EXPECT_EQ(calls[0].rect.left, 5);
    EXPECT_EQ(calls[1].rect.left, 0);
    EXPECT_EQ(calls[1].rect.right, 5);
}

TEST_F(DrawHTMLTest, MarkedTextIsCentredToItsMeasuredWidth)
{
    RECT r{0, 0, 100, 20};
    m_recorder.clear();
    UTF_Text(u"\u0163ab <b>cd</b>").DrawTextW(m_dc, r, DT_CENTER);
    ASSERT_EQ(m_recorder.calls().size(), 2u);
    // 25 pixels wide: 37 on each side.
    EXPECT_EQ(m_recorder.calls()[0].rect.left, 37);
}

TEST_F(DrawHTMLTest, EveryStyleTagOfTheTableAndItsClosingTag)
{
    struct Case {
        const char16_t* tag;
        bool bold, italic, underline;
        int height;       // of the font
        int top, bottom;  // of the word's rectangle
        int backMode;
        COLORREF back;
    };
    const Case cases[] = {
        {u"b", true, false, false, -10, 0, 10, TRANSPARENT, 0},
        {u"strong", true, false, false, -10, 0, 10, TRANSPARENT, 0},
        {u"em", false, true, false, -10, 0, 10, TRANSPARENT, 0},
        {u"i", false, true, false, -10, 0, 10, TRANSPARENT, 0},
        {u"u", false, false, true, -10, 0, 10, TRANSPARENT, 0},
        {u"sup", false, false, false, -9, -2, 10, TRANSPARENT, 0},
        {u"sub", false, false, false, -9, 0, 12, TRANSPARENT, 0},
        {u"hl", false, false, false, -10, 0, 10, OPAQUE, 0x78D838},
        {u"sl", false, false, false, -10, 0, 10, OPAQUE, 0xC40FFF},
        {u"mk", false, false, false, -10, 0, 10, OPAQUE, 0xFFC000},
    };
    SetBkMode(m_dc, TRANSPARENT);
    for (const Case& c : cases) {
        std::u16string tag(c.tag);
        SCOPED_TRACE(std::string(tag.begin(), tag.end()));
        auto calls = draw(u"a <" + tag + u">w</" + tag + u"> b");
        // An underlined word draws a blank before it too, so that the line runs under the gap.
        ASSERT_EQ(calls.size(), c.underline ? 4u : 3u);
        const win::TextCall& w = calls[1];
        EXPECT_EQ(w.text, u"w");
        // The blanks outside the tags still stand one space apart.
        EXPECT_EQ(w.rect.left, 10);
        EXPECT_EQ(calls.back().rect.left, 20);
        EXPECT_EQ(w.font.lfWeight, c.bold ? FW_BOLD : FW_NORMAL);
        EXPECT_EQ(w.font.lfItalic != 0, c.italic);
        EXPECT_EQ(w.font.lfUnderline != 0, c.underline);
        EXPECT_EQ(w.font.lfHeight, c.height);
        EXPECT_EQ(w.rect.top, c.top);
        EXPECT_EQ(w.rect.bottom, c.bottom);
        EXPECT_EQ(w.backgroundMode, c.backMode);
        if (c.backMode == OPAQUE) {
            EXPECT_EQ(w.backgroundColor, c.back);
            EXPECT_EQ(w.textColor, 0xFFFFFFu);
        }
        // The closing tag undoes it all.
        const win::TextCall& after = calls.back();
        EXPECT_EQ(after.font.lfWeight, FW_NORMAL);
        EXPECT_FALSE(after.font.lfItalic);
        EXPECT_FALSE(after.font.lfUnderline);
        EXPECT_EQ(after.font.lfHeight, -10);
        EXPECT_EQ(after.rect.top, 0);
        EXPECT_EQ(after.rect.bottom, 10);
        EXPECT_EQ(after.backgroundMode, TRANSPARENT);
        EXPECT_EQ(after.textColor, 0u);
    }
}

// A colour's digits in either case, with or without quotes and '#'; a character that is no hex
// digit (the neighbours of each digit range among them) counts as 0, as do missing digits.
TEST_F(DrawHTMLTest, ColourDigitsReadInEitherCase)
{
    struct Case {
        const char16_t* value;
        COLORREF color;
    };
    const Case cases[] = {
        {u"#A09F1b", RGB(0xA0, 0x9F, 0x1B)},
        {u"'0aFfE9'", RGB(0x0A, 0xFF, 0xE9)},
        {u"\"#9fAe07\"", RGB(0x9F, 0xAE, 0x07)},
        {u"#12", RGB(0x12, 0, 0)},
        {u"#/1:2@3", RGB(0x01, 0x02, 0x03)},
        {u"#G4`5g6", RGB(0x04, 0x05, 0x06)},
    };
    for (const Case& c : cases) {
        const std::u16string text = u"<font color=" + std::u16string(c.value) + u">x";
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        auto calls = draw(text);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].textColor, c.color);
    }
}

// Only "font" reads attributes: any other tag with something between its name and ">" is no
// tag, and is drawn as words with its brackets; "font" with another attribute changes nothing.
TEST_F(DrawHTMLTest, OnlyTheFontTagTakesAttributes)
{
    for (const char16_t* tag : {u"b", u"br", u"em", u"hl", u"i", u"p", u"sl", u"strong", u"sub", u"sup", u"u", u"mk"}) {
        const std::u16string name(tag);
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        auto calls = draw(u"a <" + name + u" x>w");
        EXPECT_EQ(texts(calls), (std::vector<std::u16string>{u"a", u"<" + name, u"x>w"}));
        for (const auto& call : calls) {
            EXPECT_EQ(call.font.lfHeight, -10);
            EXPECT_EQ(call.font.lfWeight, FW_NORMAL);
            EXPECT_EQ(call.rect.top, 0);
        }
    }
    auto calls = draw(u"a <font x>w");
    EXPECT_EQ(texts(calls), (std::vector<std::u16string>{u"a", u"w"}));
    EXPECT_EQ(calls[1].textColor, 0u);
}

// Without a rectangle the text starts at the context's current position and may run to the
// device's right edge.
TEST_F(DrawHTMLTest, WithoutARectangleTheTextStartsAtTheCurrentPosition)
{
    MoveToEx(m_dc, 30, 40, nullptr);
    m_recorder.clear();
    DrawHTML(m_dc, u"ab <b>cd</b>", -1, nullptr, 0);
    const auto& calls = m_recorder.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rect.left, 30);
    EXPECT_EQ(calls[0].rect.top, 40);
    EXPECT_EQ(calls[0].rect.bottom, 50);
    EXPECT_EQ(calls[0].rect.right, GetDeviceCaps(m_dc, HORZRES));
    EXPECT_EQ(calls[1].rect.left, 45);
    EXPECT_EQ(calls[1].rect.top, 40);
}

// The fonts a call makes for its styles are its own: none is left behind when it returns, and the
// context's own font is selected again.
TEST_F(DrawHTMLTest, TheFontsMadeForStylesGoWithTheCall)
{
    const HGDIOBJ own = GetCurrentObject(m_dc, OBJ_FONT);
    draw(u"x");
    const std::size_t live = win::live_object_count();
    auto calls = draw(u"<b>a</b> <i>b</i> <u>c</u> <sup>d</sup> <sub>e</sub> <b><i><u>f</u></i></b> <b>g</b>");
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(win::live_object_count(), live);
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_FONT), own);
}

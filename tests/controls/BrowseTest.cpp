// The browse control: lines split into text and frames, column sizing, lazy and immediate
// filling, the frames drawn as joined lines and blocks, keys and colours, and a framed report in
// browse.png.

#include "controls/KV_browse.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/testing/ReferencePicture.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/WindowImage.h"
#include "platform/win/Drawing.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

using test_support::WindowTest;

namespace {

// The code page 437 codes of the box characters the tests write; other characters must be ASCII.
AnsiString cp437(const std::u16string& text)
{
    static const std::map<char16_t, unsigned char> kCodes = {
        {u'│', 0xB3}, {u'┤', 0xB4}, {u'╢', 0xB6}, {u'╖', 0xB7}, {u'╗', 0xBB}, {u'╝', 0xBC}, {u'┐', 0xBF},
        {u'└', 0xC0}, {u'┴', 0xC1}, {u'┬', 0xC2}, {u'├', 0xC3}, {u'─', 0xC4}, {u'┼', 0xC5}, {u'╟', 0xC7},
        {u'╚', 0xC8}, {u'╔', 0xC9}, {u'╩', 0xCA}, {u'╦', 0xCB}, {u'╠', 0xCC}, {u'═', 0xCD}, {u'╬', 0xCE},
        {u'╤', 0xD1}, {u'╥', 0xD2}, {u'╙', 0xD3}, {u'╓', 0xD6}, {u'╫', 0xD7}, {u'╪', 0xD8}, {u'┘', 0xD9},
        {u'┌', 0xDA}, {u'█', 0xDB}, {u'▌', 0xDD}, {u'╒', 0xD5}, {u'╕', 0xB8}, {u'╘', 0xD4}, {u'╛', 0xBE}, {u'╡', 0xB5}, {u'╞', 0xC6}, {u'╣', 0xB9}, {u'║', 0xBA}, {u'╜', 0xBD},
        {u'╧', 0xCF}, {u'╨', 0xD0}};
    std::string bytes;
    for (char16_t c : text) {
        auto found = kCodes.find(c);
        EXPECT_TRUE(found != kCodes.end() || c < 0x80) << "no code for " << static_cast<int>(c);
        bytes.push_back(static_cast<char>(found != kCodes.end() ? found->second : c));
    }
    return AnsiString(bytes);
}

// Exposes the painting of one cell and records what the control paints.
class ProbeBrowse : public KV_browse {
public:
    using KV_browse::DrawCell;
    using KV_browse::KV_browse;
    std::vector<int> prepared_rows;

protected:
    void prepare_draw(const UnicodeString& text, const TRect& rect, int col, int row) override
    {
        prepared_rows.push_back(row);
        KV_browse::prepare_draw(text, rect, col, row);
    }
};

class BrowseTest : public WindowTest {
protected:
    BrowseTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 420, 220);
        // Shown empty, the form keeps the focus itself: each test gives the browse control its own.
        m_form.Show();
        m_browse = new ProbeBrowse(&m_form);
        m_browse->SetParent(&m_form);
        m_browse->SetBounds(0, 0, 400, 200);
        m_browse->Font()->SetName(u"Courier New");
        m_browse->Font()->SetHeight(-11);
        m_browse->HandleNeeded();
    }

    // Lines from a vector, recording which rows were asked for.
    void serve(const std::vector<AnsiString>& lines)
    {
        m_lines = lines;
        m_browse->GetTextLine = [this](TObject*, int row, AnsiString& line, void* data) {
            EXPECT_EQ(data, &m_lines);
            m_asked.push_back(row);
            if (row < 0 || row >= static_cast<int>(m_lines.size()))
                return false;
            line = m_lines[static_cast<size_t>(row)];
            return true;
        };
    }

    TBitmap& paint()
    {
        m_image.SetSize(m_browse->Width(), m_browse->Height());
        m_browse->PaintTo(m_image.Canvas(), 0, 0);
        return m_image;
    }

    bool dark(int x, int y) { return GetRValue(m_image.Canvas()->Pixels(x, y)) < 96; }

    int letter_width() { return m_browse->Canvas()->TextWidth(u"W"); }
    int letter_height() { return m_browse->Canvas()->TextHeight(u"W"); }

    test_support::FixedFontMetrics m_metrics;
    TForm m_form{nullptr, 0};
    ProbeBrowse* m_browse{nullptr};
    std::vector<AnsiString> m_lines;
    std::vector<int> m_asked;
    TBitmap m_image;
};

}

TEST_F(BrowseTest, LinesSplitIntoTextAndFrames)
{
    struct Case {
        const char* what;
        AnsiString line;
        bool draw_frames;
        bool full;
        AnsiString text;
        AnsiString frames;
    };
    const Case cases[] = {
        {"a rectangle's top", cp437(u"┌──┐"), true, true, "    ", cp437(u"┌──┐")},
        {"0xB3 is ł without the full set", "a\xB3" "b", true, false, "a\xB3" "b", "   "},
        {"0xB3 is │ with it", "a\xB3" "b", true, true, "a b", " \xB3 "},
        {"0xB2 is in the reduced set though nothing draws it", "\xB2" "x", true, false, " x", "\xB2 "},
        {"0xB7 is a frame of both sets", "x\xB7", true, false, "x ", " \xB7"},
        {"frames not drawn", cp437(u"│a│"), false, true, cp437(u"│a│"), ""},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_browse->DrawFrames = c.draw_frames;
        m_browse->FullGrahics = c.full;
        m_browse->add_line(c.line, row);
        EXPECT_EQ(m_browse->Cells(0, row), UnicodeString(c.text));
        EXPECT_EQ(m_browse->Cells(1, row), UnicodeString(c.frames));
        ++row;
    }

    // ChangeText sees both parts and may change them.
    m_browse->DrawFrames = true;
    m_browse->FullGrahics = true;
    m_browse->ChangeText = [](TObject*, int row, AnsiString& text, AnsiString& frames) {
        EXPECT_EQ(row, 8);
        text = AnsiString("T") + text;
        frames = AnsiString(" ") + frames;
    };
    m_browse->add_line(cp437(u"a─"), 8);
    EXPECT_EQ(m_browse->RowCount(), 9);
    EXPECT_EQ(m_browse->Cells(0, 8), UnicodeString(u"Ta "));
    EXPECT_EQ(m_browse->Cells(1, 8), UnicodeString(AnsiString(cp437(u"  ─"))));
}

TEST_F(BrowseTest, EachSetSplitsOffExactlyItsCodes)
{
    const std::set<int> full = {0xDA, 0xC2, 0xBF, 0xC3, 0xC5, 0xB4, 0xC0, 0xC1, 0xD9, 0xB3, 0xC4, 0xC9, 0xCB, 0xBB,
                                0xCC, 0xCE, 0xB9, 0xC8, 0xCA, 0xBC, 0xBA, 0xCD, 0xD5, 0xD1, 0xB8, 0xC6, 0xD8, 0xB5,
                                0xD3, 0xD0, 0xBD, 0xC7, 0xD7, 0xB6, 0xD6, 0xD2, 0xB7, 0xD4, 0xCF, 0xBE, 0xDB, 0xDD};
    const std::set<int> reduced = {0xEE, 0xE9, 0xDA, 0xC2, 0xC3, 0xC5, 0xB4, 0xC0, 0xC1, 0xD9, 0xC4, 0xC9, 0xCB,
                                   0xBB, 0xCC, 0xCE, 0xC8, 0xBC, 0xBA, 0xCD, 0xD5, 0xB8, 0xD8, 0xB5, 0xD0, 0xBD,
                                   0xC7, 0xD7, 0xB6, 0xD6, 0xD2, 0xB7, 0xD4, 0xCF, 0xBE, 0xDB, 0xDD, 0xB2};
    ASSERT_EQ(full.size(), 42u);
    ASSERT_EQ(reduced.size(), 38u);
    std::string every;
    for (int code = 0x21; code <= 0xFF; ++code)
        every.push_back(static_cast<char>(code));
    m_browse->DrawFrames = true;
    int row = 0;
    for (const std::set<int>* set : {&full, &reduced}) {
        m_browse->FullGrahics = set == &full;
        m_browse->add_line(AnsiString(every), row);
        const UnicodeString text = m_browse->Cells(0, row);
        const UnicodeString frames = m_browse->Cells(1, row);
        ASSERT_EQ(text.Length(), static_cast<int>(every.size()));
        ASSERT_EQ(frames.Length(), static_cast<int>(every.size()));
        for (int i = 1; i <= text.Length(); ++i) {
            const int code = 0x20 + i;
            const bool frame = set->count(code) != 0;
            EXPECT_EQ(text[i] == u' ', frame) << std::hex << code << (set == &full ? " full" : " reduced");
            EXPECT_EQ(frames[i] != u' ', frame) << std::hex << code << (set == &full ? " full" : " reduced");
        }
        ++row;
    }
}

TEST_F(BrowseTest, ColumnsCoverTheWidestLineInAtMostTwentySteps)
{
    const int w = letter_width();
    ASSERT_EQ(3000 % w, 0);
    m_browse->add_line(AnsiString(std::string(static_cast<size_t>(3000 / w), 'x')), 0);
    EXPECT_EQ(m_browse->ColCount(), 20);
    EXPECT_EQ(m_browse->stepWidth(), 151);  // ⌈3004 ÷ 20⌉
    EXPECT_EQ(m_browse->ColWidths(19), 151);

    // A short line keeps the step of the row height.
    m_browse->add_line("abc", 0);
    const int step = m_browse->Canvas()->TextHeight(u"Wy") + 4;
    EXPECT_EQ(m_browse->stepWidth(), step);
    EXPECT_EQ(m_browse->ColCount(), 2);
    m_browse->add_line(AnsiString(std::string(static_cast<size_t>(10 * step / w), 'x')), 1);
    EXPECT_EQ(m_browse->widestRow(), 1);
    EXPECT_GE(m_browse->ColCount() * step, 10 * step / w * w + 4);
}

TEST_F(BrowseTest, ClearingForgetsTheWidestLine)
{
    serve({"a", "b", std::string(60, 'x'), "c", "d"});
    m_browse->fill(&m_lines, 0);
    ASSERT_EQ(m_browse->widestRow(), 2);
    m_browse->clear();
    EXPECT_EQ(m_browse->widestRow(), 0);
    EXPECT_EQ(m_browse->ColCount(), 2);

    // Refilled lazily with a preset length, a new font sizes the columns from row 0 again.
    m_browse->prepare(&m_lines, 40, 5);
    m_browse->set_font(m_browse->Font());
    const int needed = 40 * letter_width() + 4;
    EXPECT_GE(m_browse->ColCount() * m_browse->stepWidth(), needed);
    EXPECT_LT((m_browse->ColCount() - 1) * m_browse->stepWidth(), needed);
}

TEST_F(BrowseTest, LazyFillingReadsOnlyPaintedRowsAndAPresetLengthSizesFromRowZero)
{
    serve({"first", "second", "third"});
    m_lines.resize(1000, "more");
    m_browse->prepare(&m_lines, 80, 1000);
    EXPECT_EQ(m_browse->RowCount(), 1000);
    EXPECT_TRUE(m_asked.empty());
    paint();
    ASSERT_FALSE(m_asked.empty());
    EXPECT_LT(m_asked.size(), 20u);
    for (size_t i = 0; i < m_asked.size(); ++i)
        EXPECT_EQ(m_asked[i], static_cast<int>(i));
    EXPECT_EQ(m_browse->Cells(0, 1), UnicodeString(u"second"));
    EXPECT_TRUE(m_browse->rowUnread(500));
    // Sized from 80 "W"s, not from the short lines.
    const int needed = 80 * letter_width() + 4;
    EXPECT_GE(m_browse->ColCount() * m_browse->stepWidth(), needed);
    EXPECT_LT((m_browse->ColCount() - 1) * m_browse->stepWidth(), needed);

    // A row the source has no line for stays empty.
    m_lines.resize(2);
    m_browse->SetTopRow(500);
    paint();
    EXPECT_EQ(m_browse->Cells(0, 500), UnicodeString());
    EXPECT_FALSE(m_browse->rowUnread(500));
}

TEST_F(BrowseTest, InTheDesignerCellsArePaintedAsInAPlainGrid)
{
    serve({"first", "second"});
    m_browse->prepare(&m_lines, 0, 2);
    std::set<std::pair<int, int>> cells;
    m_browse->OnDrawCell = [&](TObject*, int col, int row, const TRect&, TGridDrawState) { cells.insert({col, row}); };
    m_browse->SetDesigning(true);
    paint();
    // The grid's own cell event for every cell, and nothing of the control's own painting.
    EXPECT_EQ(cells, (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_TRUE(m_asked.empty());
    EXPECT_TRUE(m_browse->prepared_rows.empty());
}

TEST_F(BrowseTest, ImmediateFillingStopsAtTheCountOrTheSourcesEnd)
{
    serve({"a", "b", "c"});
    m_browse->fill(&m_lines, 0);
    EXPECT_EQ(m_browse->RowCount(), 3);
    EXPECT_EQ(m_asked, (std::vector<int>{0, 1, 2, 3}));
    m_asked.clear();
    m_browse->fill(&m_lines, 2);
    EXPECT_EQ(m_browse->RowCount(), 2);
    EXPECT_EQ(m_asked, (std::vector<int>{0, 1}));

    // Without a source, one line says so.
    m_browse->GetTextLine = nullptr;
    for (bool lazy : {true, false}) {
        lazy ? m_browse->prepare(nullptr, 0, 50) : m_browse->fill(nullptr, 50);
        EXPECT_EQ(m_browse->Cells(0, 0), UnicodeString(u"Brak funkcji danych !"));
    }
    EXPECT_EQ(m_browse->RowCount(), 1);
}

TEST_F(BrowseTest, FramesAreDrawnAsJoinedLines)
{
    m_browse->Font()->SetHeight(-11);
    m_browse->set_font(m_browse->Font());
    EXPECT_EQ(m_browse->Canvas()->Pen()->Width(), 1);
    m_browse->add_line(cp437(u"┌──┐"), 0);
    m_browse->add_line(cp437(u"─╥"), 1);
    paint();
    const int lw = letter_width();
    const int top = 0;
    const int bottom = letter_height() + 3;
    const int ym = (top + bottom + 1) / 2;
    auto xm = [lw](int i) { return (lw * i + lw * i + lw - 1 + 1) / 2; };
    // The top of a rectangle: one unbroken line from the first corner's centre to the last's,
    // and both corners go down to the cell's bottom.
    for (int x = xm(0); x <= xm(3); ++x)
        EXPECT_TRUE(dark(x, ym)) << x;
    EXPECT_FALSE(dark(xm(0) - 2, ym));
    EXPECT_FALSE(dark(xm(3) + 2, ym));
    for (int y = ym; y <= bottom; ++y) {
        EXPECT_TRUE(dark(xm(0), y)) << y;
        EXPECT_TRUE(dark(xm(3), y)) << y;
    }
    EXPECT_FALSE(dark(xm(0), top));

    // A single ─ covers its cell from edge to edge, through the centre pixel.
    const int row1 = m_browse->RowHeights(0);
    for (int x = 0; x < lw; ++x)
        EXPECT_TRUE(dark(x, row1 + ym)) << x;
    // ╥: a double line down from its middle, without a top.
    EXPECT_TRUE(dark(xm(1) - 1, row1 + bottom));
    EXPECT_TRUE(dark(xm(1) + 1, row1 + bottom));
    EXPECT_FALSE(dark(xm(1) - 1, row1 + top + 1));

    // A bold font doubles the pen.
    m_browse->Font()->SetStyle(TFontStyles{fsBold});
    m_browse->set_font(m_browse->Font());
    EXPECT_EQ(m_browse->Canvas()->Pen()->Width(), 2);
    // With it, the two halves of │ still meet at the centre, neither short of it nor past it:
    // every pixel row across the line looks like the top one.
    m_browse->clear();
    m_browse->add_line(cp437(u" │"), 0);
    paint();
    const int x = xm(1);
    ASSERT_TRUE(dark(x, top));
    for (int y = top; y <= bottom; ++y) {
        for (int dx = -2; dx <= 2; ++dx)
            EXPECT_EQ(dark(x + dx, y), dark(x + dx, top)) << dx << ", " << y;
    }
}

// What each frame code draws towards the left, right, top and bottom edge of its cell: '-'
// nothing, 's' a single line, 'd' a double line, 'b' a filled block, '?' not looked at.
TEST_F(BrowseTest, EveryFrameCodeDrawsItsSegments)
{
    struct Case {
        unsigned char code;
        const char* sides;
    };
    const Case full[] = {
        {0xB3, "--ss"}, {0xB4, "s-ss"}, {0xB5, "d-ss"}, {0xB6, "s-dd"}, {0xB7, "----"}, {0xB8, "d--s"},
        {0xB9, "d-dd"}, {0xBA, "--dd"}, {0xBB, "d--d"}, {0xBC, "d-d-"}, {0xBD, "s-d-"}, {0xBE, "d-s-"},
        {0xBF, "s--s"}, {0xC0, "-ss-"}, {0xC1, "sss-"}, {0xC2, "ss-s"}, {0xC3, "-sss"}, {0xC4, "ss--"},
        {0xC5, "ssss"}, {0xC6, "-dss"}, {0xC7, "-sdd"}, {0xC8, "-dd-"}, {0xC9, "-d-d"}, {0xCA, "ddd-"},
        {0xCB, "dd-d"}, {0xCC, "-ddd"}, {0xCD, "dd--"}, {0xCE, "dddd"}, {0xCF, "dds-"}, {0xD0, "ssd-"},
        {0xD1, "dd-s"}, {0xD2, "ss-d"}, {0xD3, "-sd-"}, {0xD4, "-ds-"}, {0xD5, "-d-s"}, {0xD6, "-s-d"},
        {0xD7, "ssdd"}, {0xD8, "ddss"}, {0xD9, "s-s-"}, {0xDA, "-s-s"}, {0xDB, "bbbb"}, {0xDD, "b-??"},
    };
    const Case reduced[] = {{0xE9, "s--s"}, {0xEE, "--ss"}, {0xB2, "----"}};

    m_browse->set_color(0, clNavy);  // blocks take the text colour
    const int lw = letter_width();
    const int lh = letter_height();
    ASSERT_EQ(m_browse->Canvas()->Pen()->Width(), 1);
    ASSERT_GE(lw, 6);
    const int per_row = 9;
    auto check = [&](const Case* cases, size_t count, bool full_set) {
        m_browse->FullGrahics = full_set;
        m_browse->clear();
        for (size_t first = 0; first < count; first += per_row) {
            // One code in every other cell, so that no two codes touch.
            std::string line;
            for (size_t i = first; i < std::min(count, first + per_row); ++i) {
                line.push_back(' ');
                line.push_back(static_cast<char>(cases[i].code));
            }
            m_browse->add_line(AnsiString(line), static_cast<int>(first / per_row));
        }
        paint();
        for (size_t i = 0; i < count; ++i) {
            const int top = m_browse->RowHeights(0) * static_cast<int>(i / per_row);
            const int left = lw * (2 * static_cast<int>(i % per_row) + 1);
            const int right = left + lw - 1, bottom = top + lh + 3;
            const int xm = (left + right + 1) / 2, ym = (top + bottom + 1) / 2;
            // Three pixels across each side's stroke, on the cell's edge where each stroke starts:
            // the centre line and one either side of it.
            auto side = [&](int x0, int y0, int dx, int dy) {
                const bool before = dark(x0 - dx, y0 - dy), centre = dark(x0, y0), after = dark(x0 + dx, y0 + dy);
                if (before && centre && after)
                    return 'b';
                if (centre && !before && !after)
                    return 's';
                if (before && after && !centre)
                    return 'd';
                return before || centre || after ? 'x' : '-';
            };
            // A block's fill leaves out the cell's right and bottom edge, so it is looked for a
            // pixel inside them.
            const int in = std::string(cases[i].sides).find('b') != std::string::npos ? 1 : 0;
            const char got[] = {side(left, ym, 0, 1), side(right - in, ym, 0, 1), side(xm, top, 1, 0),
                                side(xm, bottom - in, 1, 0), 0};
            std::string want = cases[i].sides;
            for (size_t k = 0; k < 4; ++k)
                if (want[k] == '?')
                    want[k] = got[k];
            EXPECT_EQ(std::string(got), want) << std::hex << int(cases[i].code);
        }
    };
    check(full, std::size(full), true);
    check(reduced, std::size(reduced), false);
}

TEST_F(BrowseTest, TwoControlsPaintingInTurnSkipNoRow)
{
    auto* other = new ProbeBrowse(&m_form);
    other->SetParent(&m_form);
    other->SetBounds(0, 0, 400, 100);
    for (ProbeBrowse* browse : {m_browse, other}) {
        for (int row = 0; row < 5; ++row)
            browse->add_line(AnsiString(std::string(100, 'x')), row);
        ASSERT_GT(browse->ColCount(), 2);
    }
    TBitmap image;
    image.SetSize(400, 200);
    m_browse->Canvas()->SetHandle(image.Canvas()->Handle());
    other->Canvas()->SetHandle(image.Canvas()->Handle());
    m_browse->DrawCell(0, 3, m_browse->CellRect(0, 3), TGridDrawState{});
    // The other control's first cell painted in row 3 is its second column.
    other->DrawCell(1, 3, other->CellRect(1, 3), TGridDrawState{});
    // Within one control, only the first cell of a row draws it.
    m_browse->DrawCell(1, 3, m_browse->CellRect(1, 3), TGridDrawState{});
    m_browse->Canvas()->SetHandle(nullptr);
    other->Canvas()->SetHandle(nullptr);
    EXPECT_EQ(m_browse->prepared_rows, (std::vector<int>{3}));
    EXPECT_EQ(other->prepared_rows, (std::vector<int>{3}));
}

TEST_F(BrowseTest, KeysScrollSidewaysOnlyWhileColumnsAreHiddenAndFocusSwitchesColours)
{
    m_browse->set_color(1, clSilver);
    EXPECT_EQ(m_browse->Color(), clSilver);
    m_browse->set_color(3, clYellow);
    m_browse->set_color(2, clNavy);
    m_browse->SetFocus();
    process_messages();
    EXPECT_EQ(m_browse->Color(), clYellow);
    EXPECT_EQ(m_browse->Font()->Color(), clNavy);
    EXPECT_EQ(m_browse->frameBrush()->Color(), clNavy);
    EXPECT_EQ(m_browse->Canvas()->Pen()->Color(), clNavy);

    m_browse->add_line("short", 0);
    user_input::key(VK_RIGHT);
    process_messages();
    EXPECT_EQ(m_browse->LeftCol(), 0);

    m_browse->add_line(AnsiString(std::string(200, 'x')), 1);
    user_input::key(VK_RIGHT);
    user_input::key(VK_RIGHT);
    process_messages();
    EXPECT_EQ(m_browse->LeftCol(), 2);
    user_input::key(VK_LEFT);
    process_messages();
    EXPECT_EQ(m_browse->LeftCol(), 1);
    // Back to the first column, and no further.
    user_input::key(VK_LEFT);
    user_input::key(VK_LEFT);
    process_messages();
    EXPECT_EQ(m_browse->LeftCol(), 0);
    EXPECT_EQ(m_browse->Col(), 0);
    user_input::key(VK_RIGHT);
    // Right until the last column shows whole, then no further.
    for (int i = 0; i < 40; ++i)
        user_input::key(VK_RIGHT);
    process_messages();
    const int left = m_browse->LeftCol();
    EXPECT_LE((m_browse->ColCount() - left) * m_browse->stepWidth(), m_browse->ClientWidth());
    EXPECT_GT((m_browse->ColCount() - left + 1) * m_browse->stepWidth(), m_browse->ClientWidth());

    // Down scrolls the view a line.
    for (int row = 2; row < 40; ++row)
        m_browse->add_line("line", row);
    user_input::key(VK_DOWN);
    process_messages();
    EXPECT_EQ(m_browse->TopRow(), 1);
    EXPECT_EQ(m_browse->Row(), 1);
}

TEST_F(BrowseTest, RightArrowStopsWhenTheRemainingColumnsJustFillTheWidth)
{
    m_browse->add_line(AnsiString(std::string(100, 'x')), 0);
    const int step = m_browse->stepWidth();
    const int count = m_browse->ColCount();
    ASSERT_GT(count, 6);
    // Room for exactly five steps.
    m_browse->SetWidth(m_browse->Width() + 5 * step - m_browse->ClientWidth());
    ASSERT_EQ(m_browse->ClientWidth(), 5 * step);
    m_browse->SetFocus();
    for (int left = 1; left <= count - 5; ++left) {
        user_input::key(VK_RIGHT);
        process_messages();
        ASSERT_EQ(m_browse->LeftCol(), left);
        ASSERT_EQ(m_browse->Col(), left);
    }
    // Five columns remain and fill the width exactly: the key changes nothing.
    user_input::key(VK_RIGHT);
    process_messages();
    EXPECT_EQ(m_browse->LeftCol(), count - 5);
    EXPECT_EQ(m_browse->Col(), count - 5);
}

TEST_F(BrowseTest, PictureOfAFramedReport)
{
    m_form.SetBounds(0, 0, 430, 350);
    m_browse->SetBounds(0, 0, 430, 350);
    m_browse->Font()->SetHeight(-22);
    m_browse->set_font(m_browse->Font());
    serve({
        cp437(u"╔══════════════╦═══════╤═══════╗"),
        cp437(u"║ Element      ║ Masa  │ Dlug. ║"),
        cp437(u"╠══════════════╬═══════╪═══════╣"),
        cp437(u"║ Slup S1      ║  4,20 │  6,00 ║"),
        cp437(u"╟──────────────╫───────┼───────╢"),
        cp437(u"║ Belka B2     ║  6,75 │ 12,00 ║"),
        cp437(u"╚══════════════╩═══════╧═══════╝"),
        cp437(u""),
        cp437(u"┌─────┬─────┐  ╓──╥──╖  ╒══╤══╕"),
        cp437(u"│ A   │ ██▌ │  ║  ║  ║  │  │  │"),
        cp437(u"├─────┼─────┤  ╟──╫──╢  ╞══╪══╡"),
        cp437(u"└─────┴─────┘  ╙──╨──╜  ╘══╧══╛"),
    });
    m_browse->prepare(&m_lines, 0, static_cast<int>(m_lines.size()));
    m_browse->set_color(0, clBlack);
    const std::string path = std::string(BRENSO_PICTURE_DIR) + "/browse.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(save_window_png(m_form, path));
    EXPECT_FALSE(m_browse->rowUnread(11));

    TBitmap image;
    image.SetSize(m_browse->Width(), m_browse->Height());
    m_browse->PaintTo(image.Canvas(), 0, 0);
    const TColor background = image.Canvas()->Pixels(m_browse->Width() - 3, m_browse->Height() - 3);
    // The columns of a row's band that hold ink, left to right.
    auto inked = [&](int row) {
        const TRect band = m_browse->CellRect(0, row);
        std::vector<int> xs;
        for (int x = 0; x < m_browse->ClientWidth(); ++x)
            for (int y = band.Top; y < band.Bottom; ++y)
                if (image.Canvas()->Pixels(x, y) != background) {
                    xs.push_back(x);
                    break;
                }
        return xs;
    };
    // The frame's top and bottom edges are drawn as unbroken lines of the same length; the empty
    // line between the tables shows nothing; the heading's text shows between its bars.
    const std::vector<int> top = inked(0), bottom = inked(6);
    ASSERT_FALSE(top.empty());
    ASSERT_FALSE(bottom.empty());
    EXPECT_EQ(static_cast<int>(top.size()), top.back() - top.front() + 1);
    EXPECT_NEAR(top.front(), bottom.front(), 1);
    EXPECT_NEAR(top.back(), bottom.back(), 1);
    EXPECT_TRUE(inked(7).empty());
    const std::vector<int> heading = inked(1);
    EXPECT_GT(heading.size(), 10u);
    EXPECT_LT(heading.size(), top.size());
}

TEST_F(BrowseTest, ANewFontResizesEveryRowAlreadyFilled)
{
    serve({cp437(u"one"), cp437(u"two"), cp437(u"three")});
    m_browse->fill(&m_lines, 0);
    ASSERT_EQ(m_browse->RowCount(), 3);
    m_browse->Font()->SetHeight(-22);
    m_browse->set_font(m_browse->Font());
    const int height = m_browse->Canvas()->TextHeight(u"Wy") + 4;
    ASSERT_GT(height, m_browse->RowHeights(0) - 1);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(m_browse->RowHeights(row), height) << row;
}

TEST_F(BrowseTest, FrameCodesPicture)
{
    // Every frame code of the full set alone in its cell, nine to a row, drawn in black on white:
    // where each stroke starts and stops, single or double, compared pixel for pixel.
    static const unsigned char kCodes[] = {0xB3, 0xB4, 0xB5, 0xB6, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE,
                                           0xBF, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9,
                                           0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4,
                                           0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDD};
    // A bold font doubles the pen: the double lines' strokes then stand four pixels apart, and
    // where each stroke stops beside a crossing line shows.
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        m_browse->Font()->SetHeight(-22);
        m_browse->Font()->SetStyle(bold ? TFontStyles() << fsBold : TFontStyles());
        m_browse->set_font(m_browse->Font());
        ASSERT_EQ(m_browse->Canvas()->Pen()->Width(), bold ? 2 : 1);
        m_browse->set_color(0, clBlack);
        m_browse->set_color(1, clWhite);
        m_browse->clear();
        constexpr size_t kPerRow = 9;
        for (size_t first = 0; first < std::size(kCodes); first += kPerRow) {
            std::string line;
            for (size_t i = first; i < std::min(std::size(kCodes), first + kPerRow); ++i) {
                line.push_back(' ');
                line.push_back(static_cast<char>(kCodes[i]));
            }
            m_browse->add_line(AnsiString(line), static_cast<int>(first / kPerRow));
        }
        TBitmap& image = paint();
        const std::string name = bold ? "browse_frame_codes_bold.png" : "browse_frame_codes.png";
        EXPECT_TRUE(test_support::matches_reference(image, std::string(BRENSO_TEST_DATA_DIR) + "/controls/pictures/" + name,
                                                    BRENSO_PICTURE_DIR));
    }
}

// A control made with its font already set measures that font when its window is created: rows
// and frame cells follow it without a further set_font.
TEST_F(BrowseTest, CreatingTheWindowTakesTheControlsFont)
{
    auto* fresh = new KV_browse(&m_form);
    fresh->Font()->SetName(u"Courier New");
    fresh->Font()->SetHeight(-20);
    fresh->SetParent(&m_form);
    fresh->SetBounds(0, 0, 300, 100);
    fresh->HandleNeeded();
    TBitmap probe;
    probe.Canvas()->Font()->Assign(*fresh->Font());
    const int height = probe.Canvas()->TextHeight(u"Wy") + 4;
    const int letter = probe.Canvas()->TextWidth(u"W");
    ASSERT_NE(height, m_browse->Canvas()->TextHeight(u"Wy") + 4);

    fresh->GetTextLine = [](TObject*, int row, AnsiString& line, void*) {
        line = AnsiString(std::string(3, static_cast<char>(0xC4)));  // ───
        return row == 0;
    };
    fresh->fill(nullptr, 0);
    EXPECT_EQ(fresh->Canvas()->Font()->Height(), -20);
    EXPECT_EQ(fresh->RowHeights(0), height);
    // The line of three frame cells ends at three letters of this font.
    TBitmap image;
    image.SetSize(fresh->Width(), fresh->Height());
    fresh->PaintTo(image.Canvas(), 0, 0);
    int last_ink = -1;
    for (int x = 0; x < fresh->Width(); ++x) {
        for (int row = 0; row < height; ++row) {
            if (GetRValue(image.Canvas()->Pixels(x, row)) < 96)
                last_ink = x;
        }
    }
    EXPECT_EQ(last_ink, 3 * letter - 1);
}

// Left takes the view back one column, and the current column follows it from where it stood.
TEST_F(BrowseTest, LeftArrowScrollsBackOneColumnAndTheCurrentColumnFollows)
{
    m_browse->add_line(AnsiString(std::string(200, 'x')), 0);
    m_browse->SetFocus();
    for (int i = 0; i < 3; ++i)
        user_input::key(VK_RIGHT);
    process_messages();
    ASSERT_EQ(m_browse->LeftCol(), 3);
    m_browse->SetCol(5);
    user_input::key(VK_LEFT);
    process_messages();
    EXPECT_EQ(m_browse->LeftCol(), 2);
    EXPECT_EQ(m_browse->Col(), 4);
}

// The colours change only when one of them is off: a colour set to the value it already has
// repaints nothing, and a brush left in another colour is put right even while the control's own
// colour is right.
TEST_F(BrowseTest, ColoursRepaintOnlyWhenOneIsOff)
{
    m_browse->set_color(1, clSilver);
    ASSERT_EQ(m_browse->Color(), clSilver);
    int before = m_browse->InvalidationCount();
    m_browse->set_color(1, clSilver);
    m_browse->set_color(0, m_browse->ColorNormFrgr);
    EXPECT_EQ(m_browse->InvalidationCount(), before);

    m_browse->Canvas()->Brush()->SetColor(clRed);
    m_browse->set_color(1, clSilver);
    EXPECT_EQ(m_browse->Canvas()->Brush()->Color(), clSilver);
    EXPECT_GT(m_browse->InvalidationCount(), before);

    // The foreground is put right only when the font and the canvas's font are both off.
    ASSERT_EQ(m_browse->Font()->Color(), m_browse->ColorNormFrgr);
    m_browse->Canvas()->Font()->SetColor(clRed);
    m_browse->set_color(1, clGray);
    EXPECT_EQ(m_browse->Color(), clGray);
    EXPECT_EQ(m_browse->Canvas()->Font()->Color(), clRed);
}

// A line stored in row 0 starts the control anew: a later font change sizes the columns from
// row 0, not from a wider row stored before it.
TEST_F(BrowseTest, RowZeroForgetsTheWidestRowBeforeIt)
{
    m_browse->add_line(AnsiString(std::string(120, 'x')), 3);
    ASSERT_GT(m_browse->ColCount(), 2);
    m_browse->add_line("ab", 0);
    m_browse->set_font(m_browse->Font());
    EXPECT_EQ(m_browse->ColCount(), 2);
}

// A control that never had a window measures its font when the first line it gets is not row 0.
TEST_F(BrowseTest, ALineBelowRowZeroSizesTheColumnsOfAControlWithoutAWindow)
{
    KV_browse bare(nullptr);
    bare.add_line(AnsiString(std::string(60, 'x')), 2);
    EXPECT_EQ(bare.RowCount(), 3);
    EXPECT_GT(bare.stepWidth(), 0);
    EXPECT_GE(bare.ColCount() * bare.stepWidth(), bare.Canvas()->TextWidth(UnicodeString(std::u16string(60, u'x'))) + 4);
}

// A new control is an empty viewer: two columns and one row, no fixed cells, no grid lines, no
// default cell drawing, only thumb tracking, and a white frame brush.
TEST_F(BrowseTest, ANewControlIsAnEmptyGridWithoutFixedCellsOrLines)
{
    KV_browse fresh(&m_form);
    EXPECT_EQ(fresh.ColCount(), 2);
    EXPECT_EQ(fresh.RowCount(), 1);
    EXPECT_EQ(fresh.FixedCols(), 0);
    EXPECT_EQ(fresh.FixedRows(), 0);
    EXPECT_EQ(fresh.TopRow(), 0);
    EXPECT_EQ(fresh.LeftCol(), 0);
    EXPECT_EQ(fresh.GridLineWidth(), 0);
    EXPECT_FALSE(fresh.DefaultDrawing());
    EXPECT_EQ(fresh.Options(), TGridOptions{goThumbTracking});
    EXPECT_EQ(fresh.frameBrush()->Color(), clWhite);
    EXPECT_TRUE(fresh.DrawFrames);
    EXPECT_TRUE(fresh.FullGrahics);
}

// Twenty steps is the most. In a large font, where a step is much wider than a letter: a line
// that needs twenty steps keeps the step of the row height, and one that needs twenty-one gets
// twenty wider steps that still cover it.
TEST_F(BrowseTest, TwentyStepsKeepTheStepAndTwentyOneWidenIt)
{
    m_browse->Font()->SetHeight(-60);
    m_browse->set_font(m_browse->Font());
    m_browse->add_line("a", 0);
    const int step = m_browse->stepWidth();
    const int w = letter_width();
    const int twenty = (19 * step - 4) / w + 1;  // the fewest letters that need twenty steps
    const int twenty_one = (20 * step - 4) / w + 1;
    // Twenty steps one pixel narrower would cover the first line too.
    ASSERT_LE(twenty * w + 4, 20 * (step - 1));
    for (const int letters : {twenty, twenty_one}) {
        SCOPED_TRACE(letters);
        m_browse->add_line(AnsiString(std::string(static_cast<size_t>(letters), 'x')), 0);
        const int needed = letters * w + 4;
        EXPECT_EQ(m_browse->stepWidth(), letters == twenty ? step : (needed + 19) / 20);
        EXPECT_EQ(m_browse->ColCount(), 20);
        EXPECT_GE(20 * m_browse->stepWidth(), needed);
    }
}

// The columns cover the text as ChangeText left it, not only the line as it came.
TEST_F(BrowseTest, ColumnsCoverTheTextAsChangeTextLeftIt)
{
    m_browse->ChangeText = [](TObject*, int, AnsiString& text, AnsiString&) { text = AnsiString(std::string(60, 'x')) + text; };
    m_browse->add_line("ab", 0);
    m_browse->add_line("cd", 1);
    const int needed = m_browse->Canvas()->TextWidth(m_browse->Cells(0, 1)) + 4;
    EXPECT_GE(m_browse->ColCount() * m_browse->stepWidth(), needed);
    EXPECT_LT((m_browse->ColCount() - 1) * m_browse->stepWidth(), needed);
    EXPECT_EQ(m_browse->widestRow(), 0);
}

// The reduced set's 0xEE and 0xE9 are drawn exactly as │ and ┐ of the full set, with the thin
// pen and with the bold one.
TEST_F(BrowseTest, TheReducedSetsOwnCodesDrawAsTheirFullSetTwins)
{
    m_browse->set_color(0, clBlack);
    m_browse->set_color(1, clWhite);
    for (const bool bold : {false, true}) {
        m_browse->Font()->SetHeight(-22);
        m_browse->Font()->SetStyle(bold ? TFontStyles() << fsBold : TFontStyles());
        m_browse->set_font(m_browse->Font());
        ASSERT_EQ(m_browse->Canvas()->Pen()->Width(), bold ? 2 : 1);
        for (const auto& [own, twin] : {std::pair{0xEE, 0xB3}, std::pair{0xE9, 0xBF}}) {
            SCOPED_TRACE(testing::Message() << std::hex << own << (bold ? " bold" : ""));
            auto picture = [&](int code, bool full) {
                m_browse->FullGrahics = full;
                m_browse->clear();
                m_browse->add_line(AnsiString(std::string{' ', static_cast<char>(code)}), 0);
                TBitmap& image = paint();
                std::vector<TColor> pixels;
                for (int y = 0; y < m_browse->RowHeights(0); ++y)
                    for (int x = 0; x < 3 * letter_width(); ++x)
                        pixels.push_back(image.Canvas()->Pixels(x, y));
                return pixels;
            };
            const std::vector<TColor> expected = picture(twin, true);
            ASSERT_NE(std::count(expected.begin(), expected.end(), clBlack), 0);
            EXPECT_EQ(picture(own, false), expected);
        }
    }
}

// A row painted up to its last column in view is done with: when the view then scrolls a column
// sideways and only the column it brings into view is painted, that cell draws the row again.
// Three columns fill the control's width exactly, so a fourth is not in view.
TEST_F(BrowseTest, TheColumnAScrollBringsIntoViewDrawsItsRow)
{
    for (int row = 0; row < 5; ++row)
        m_browse->add_line(AnsiString(std::string(100, 'x')), row);
    const int step = m_browse->stepWidth();
    m_browse->SetWidth(3 * step + m_browse->Width() - m_browse->ClientWidth());
    ASSERT_EQ(m_browse->ClientWidth(), 3 * step);
    ASSERT_GT(m_browse->ColCount(), 4);
    TBitmap image;
    image.SetSize(400, 200);
    m_browse->Canvas()->SetHandle(image.Canvas()->Handle());
    for (int col = 0; col < 3; ++col)
        m_browse->DrawCell(col, 3, m_browse->CellRect(col, 3), TGridDrawState{});
    m_browse->SetLeftCol(1);
    m_browse->DrawCell(3, 3, m_browse->CellRect(3, 3), TGridDrawState{});
    m_browse->Canvas()->SetHandle(nullptr);
    EXPECT_EQ(m_browse->prepared_rows, (std::vector<int>{3, 3}));
}

// Painting the control again draws its rows again, also the row that was painted last.
TEST_F(BrowseTest, ARepaintDrawsEveryRowAgain)
{
    m_browse->add_line("one", 0);
    paint();
    paint();
    EXPECT_EQ(m_browse->prepared_rows, (std::vector<int>{0, 0}));
    m_browse->add_line("two", 1);
    m_browse->prepared_rows.clear();
    paint();
    paint();
    EXPECT_EQ(m_browse->prepared_rows, (std::vector<int>{0, 1, 0, 1}));
}

// Losing the focus brings back the unfocused pair of colours, for the control, its canvas and
// the pen that draws the frames.
TEST_F(BrowseTest, LeavingTheControlBringsTheUnfocusedColoursBack)
{
    auto* other = new ProbeBrowse(&m_form);
    other->SetParent(&m_form);
    other->SetBounds(0, 200, 100, 20);
    m_browse->set_color(0, clMaroon);
    m_browse->set_color(1, clSilver);
    m_browse->set_color(2, clNavy);
    m_browse->set_color(3, clYellow);
    m_browse->SetFocus();
    process_messages();
    ASSERT_EQ(m_browse->Color(), clYellow);
    ASSERT_EQ(m_browse->Font()->Color(), clNavy);
    other->SetFocus();
    process_messages();
    EXPECT_EQ(m_browse->Color(), clSilver);
    EXPECT_EQ(m_browse->Canvas()->Brush()->Color(), clSilver);
    EXPECT_EQ(m_browse->Font()->Color(), clMaroon);
    EXPECT_EQ(m_browse->Canvas()->Pen()->Color(), clMaroon);
    EXPECT_EQ(m_browse->frameBrush()->Color(), clMaroon);
}

// The text part stands two pixels in from its row's top left; scrolled sideways, it moves left
// by whole steps. Compared with the same text drawn by hand in the same font.
TEST_F(BrowseTest, TextStandsTwoPixelsInAndScrollsByWholeSteps)
{
    m_browse->set_color(0, clBlack);
    m_browse->set_color(1, clWhite);
    const std::string text = "Masa 4,20 t | Dlugosc 6,00 m | Belka B2 | Slup S1 | Plyta P3 | Masa 6,75 t | Dlugosc 12,00 m";
    m_browse->add_line(AnsiString(text), 0);
    m_browse->add_line(AnsiString(text), 1);
    for (const int left : {0, 2}) {
        SCOPED_TRACE(left);
        m_browse->SetLeftCol(left);
        ASSERT_EQ(m_browse->LeftCol(), left);
        TBitmap& image = paint();
        TBitmap expected;
        expected.SetSize(m_browse->ClientWidth(), m_browse->RowHeights(0));
        expected.Canvas()->Font()->Assign(*m_browse->Font());
        const std::u16string wide(text.begin(), text.end());
        SetBkMode(expected.Canvas()->Handle(), TRANSPARENT);
        ExtTextOutW(expected.Canvas()->Handle(), 2 - left * m_browse->stepWidth(), 2, 0, nullptr, wide.c_str(),
                    static_cast<UINT>(wide.size()), nullptr);
        int differing = 0;
        for (int y = 0; y < expected.Height(); ++y) {
            for (int x = 0; x < expected.Width(); ++x) {
                // The second row shows the same line one row lower.
                differing += image.Canvas()->Pixels(x, y) != expected.Canvas()->Pixels(x, y);
                differing += image.Canvas()->Pixels(x, y + expected.Height()) != expected.Canvas()->Pixels(x, y);
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// The standard grid with the library's default tables and fixed font metrics; cells come from a
// table that OnCellData reads. Colours, frames and texts are read back from the pixels; a picture
// of a filled grid lands in standard_grid.png.

#include "controls/DrawingHelpers.h"
#include "controls/GridIterator.h"
#include "controls/KV_standard_grid.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TClipboard.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/WindowImage.h"
#include "platform/win/CodePages.h"
#include "platform/win/Drawing.h"
#include "platform/win/GdiObjects.h"
#include "platform/win/Input.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinEvents.h"
#include "platform/win/WindowPainting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

TColor rgb(TColor c) { return TColor(ColorToRGB(c)); }

// What OnCellData sets for one cell.
using CellFill = std::function<void(GridCellData&)>;

class StandardGridTest : public test_support::WindowTest {
protected:
    void SetUp() override
    {
        for (int i = 0; i < kDefaultFontCount; ++i)
            SetKvFont(m_fonts, default_font_elem[i], i);
        grid = std::make_unique<KV_standard_grid>(nullptr);
        grid->setFontTable(m_fonts);
        grid->setTextElemTable(default_text_elem);
        grid->SetBounds(0, 0, 240, 200);
        grid->HandleNeeded();
        grid->OnCellData = [this](TObject*, GridCellData& c) {
            if (auto found = cells.find({c.col, c.row}); found != cells.end())
                found->second(c);
        };
        win_testing::clear_shell_executions();
    }
    void TearDown() override
    {
        grid.reset();
        for (KV_FONT& font : m_fonts)
            FreeKvFont(font);
        test_support::WindowTest::TearDown();
    }

    void text(int col, int row, const UnicodeString& t) { cells[{col, row}] = [t](GridCellData& c) { c.text = t; }; }

    // Paints the grid and answers the pixel at the client point.
    TColor paint_at(int x, int y)
    {
        paint();
        return m_picture.Canvas()->Pixels(x + 1, y + 1);  // inside the one-pixel frame
    }
    void paint()
    {
        m_picture.SetSize(grid->Width(), grid->Height());
        grid->PaintTo(m_picture.Canvas(), 0, 0);
    }
    TColor pixel(int x, int y) { return m_picture.Canvas()->Pixels(x + 1, y + 1); }
    // A 3-D frame: the light edges at the top and the left up to the corners where the dark
    // edges at the bottom and the right begin; the dark edges run to the cell's lines.
    void expect_frame(const TRect& r, TColor light, TColor dark)
    {
        for (int x = r.Left; x <= r.Right; ++x) {
            SCOPED_TRACE(testing::Message() << "x " << x);
            if (x < r.Right) {
                EXPECT_EQ(pixel(x, r.Top), light);
            }
            EXPECT_EQ(pixel(x, r.Bottom), dark);
        }
        for (int y = r.Top; y <= r.Bottom; ++y) {
            SCOPED_TRACE(testing::Message() << "y " << y);
            if (y < r.Bottom) {
                EXPECT_EQ(pixel(r.Left, y), light);
            }
            EXPECT_EQ(pixel(r.Right, y), dark);
        }
    }

    void click(int col, int row, WPARAM keys = 0)
    {
        TRect r = grid->CellRect(col, row);
        LPARAM at = MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
        grid->Perform(WM_LBUTTONUP, keys, at);
    }
    void key(WORD vk, std::initializer_list<int> held = {})
    {
        for (int k : held)
            win_testing::set_key_down(k, true);
        grid->Perform(WM_KEYDOWN, vk, 0);
        for (int k : held)
            win_testing::set_key_down(k, false);
    }
    void wheel(int delta) { grid->Perform(WM_MOUSEWHEEL, WPARAM(WORD(short(delta))) << 16, 1); }
    // Whether the middle of the cell is among what the grid must paint again.
    bool repainted(int col, int row) { return test_support::repainted(grid->Handle(), grid->CellRect(col, row)); }
    std::set<int> checked_rows()
    {
        std::set<int> rows;
        for (int r = 0; r < grid->RowCount(); ++r) {
            if (grid->getChecks(r))
                rows.insert(r);
        }
        return rows;
    }

    test_support::FixedFontMetrics m_fixed;
    KV_FONT m_fonts[kDefaultFontCount];
    std::unique_ptr<KV_standard_grid> grid;
    std::map<std::pair<int, int>, CellFill> cells;
    TBitmap m_picture;
};

// The top row of the glass gradient that DrawGlass paints over a cell of that size.
TColor glass_top(TColor hi, TColor mid, TColor lo, const TRect& cell)
{
    TBitmap b;
    b.SetSize(cell.Width() + 1, cell.Height() + 1);
    DrawGlass(b.Canvas(), TRect(0, 0, cell.Width(), cell.Height()), hi, mid, lo);
    return b.Canvas()->Pixels(3, 0);
}

// Three images: an empty box, a box with a cross, a grey box.
std::unique_ptr<TImageList> check_images()
{
    auto list = std::make_unique<TImageList>(nullptr);
    list->SetWidth(9);
    list->SetHeight(9);
    for (int kind = 0; kind < 3; ++kind) {
        TBitmap b;
        b.SetSize(9, 9);
        TCanvas* c = b.Canvas();
        c->Brush()->SetColor(clFuchsia);
        c->FillRect(TRect(0, 0, 9, 9));
        c->Brush()->SetColor(kind == 2 ? TColor(0x808080) : clWhite);
        c->FillRect(TRect(0, 0, 9, 9));
        c->Brush()->SetColor(clBlack);
        c->FrameRect(TRect(0, 0, 9, 9));
        if (kind == 1) {
            c->Brush()->SetColor(clNavy);
            c->FillRect(TRect(2, 2, 7, 7));
        }
        c->SetPixels(0, 8, clFuchsia);
        list->AddMasked(&b, clFuchsia);
    }
    return list;
}

}

// ---- colours and fonts of the record -----------------------------------------------------------

struct ColourCase {
    const char* name;
    long state;
    int cellType;
    TColor textOverride;
    TColor backOverride;
    int element;  // the element whose font is used
    TColor text;
    TColor back;
};

const ColourCase kColourCases[] = {
    {"Normal", 0, gctNormal, COLOR_NOT_SET, COLOR_NOT_SET, 9, 0x000000, 0xFFFFFF},
    {"Header", 0, gctHeader, COLOR_NOT_SET, COLOR_NOT_SET, 1, clBtnText, clBtnFace},
    {"EmptyText", 0, gctEmptyText, COLOR_NOT_SET, COLOR_NOT_SET, 2, 0x000000, 0xFFFFFF},
    {"UnknownTypeIsNormal", 0, 42, COLOR_NOT_SET, COLOR_NOT_SET, 9, 0x000000, 0xFFFFFF},
    {"DisabledNormalTakesBoth", GCS_DISABLED, gctNormal, COLOR_NOT_SET, COLOR_NOT_SET, 9, 0x000000, 0xFAF1E9},
    {"DisabledTypedKeepsItsText", GCS_DISABLED, 5, COLOR_NOT_SET, COLOR_NOT_SET, 15, 0x008000, 0xFAF1E9},
    {"Fixed", GCS_FIXED, gctNormal, COLOR_NOT_SET, COLOR_NOT_SET, 9, clBtnText, clBtnFace},
    {"Selected", GCS_SELECTED, gctNormal, COLOR_NOT_SET, COLOR_NOT_SET, 9, 0x000000, 0xC0C0C0},
    {"FocusedBeatsSelected", GCS_SELECTED | GCS_FOCUSED, gctNormal, COLOR_NOT_SET, COLOR_NOT_SET, 9, 0x000000, clHighlight},
    {"SelectedBeatsDisabled", GCS_DISABLED | GCS_SELECTED, gctNormal, COLOR_NOT_SET, COLOR_NOT_SET, 9, 0x000000, 0xC0C0C0},
    {"LinkIsBlue", GCS_LINK | GCS_SELECTED, gctNormal, COLOR_NOT_SET, COLOR_NOT_SET, 9, 0xFF0000, 0xC0C0C0},
    {"MailLinkIsBlue", GCS_MAIL_LINK, 6, COLOR_NOT_SET, COLOR_NOT_SET, 14, 0xFF0000, 0xFFFFFF},
    {"OverridesWinLast", GCS_LINK | GCS_FOCUSED, gctNormal, 0x123456, 0x00FF00, 9, 0x123456, 0x00FF00},
};

class CellColourTest : public StandardGridTest, public testing::WithParamInterface<ColourCase> {};

TEST_P(CellColourTest, ElementAndColours)
{
    const ColourCase& c = GetParam();
    GridCellData& cell = grid->cell();
    cell.init(grid.get(), 1, 1, TRect(0, 0, 10, 10), {});
    cell.state = c.state;
    cell.cellType = c.cellType;
    cell.textColor = c.textOverride;
    cell.backColor = c.backOverride;
    cell.UpdateFontAndColors();
    EXPECT_EQ(cell.elem.font, default_text_elem[c.element].font);
    EXPECT_EQ(cell.elem.textColor, rgb(c.text));
    EXPECT_EQ(cell.elem.backColor, rgb(c.back));
}

INSTANTIATE_TEST_SUITE_P(StandardGrid, CellColourTest, testing::ValuesIn(kColourCases),
                         [](const testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

TEST_F(StandardGridTest, CanvasFontTakesTheStateStylesAndSize)
{
    GridCellData& cell = grid->cell();
    TBitmap b;
    b.SetSize(2, 2);
    cell.init(grid.get(), 1, 1, TRect(), {});
    cell.cellType = 7;  // element 5: bold Arial
    cell.UpdateFontAndColors();
    cell.setCanvasFont(b.Canvas());
    EXPECT_EQ(b.Canvas()->Font()->Name(), u"Arial");
    EXPECT_TRUE(b.Canvas()->Font()->Style().Contains(fsBold));

    cell.cellType = gctNormal;
    cell.state = GCS_ITALIC | GCS_STRIKEOUT | GCS_MAIL_LINK;
    cell.fontSize = 14;
    cell.UpdateFontAndColors();
    cell.setCanvasFont(b.Canvas());
    TFontStyles s = b.Canvas()->Font()->Style();
    EXPECT_EQ(b.Canvas()->Font()->Name(), u"Tahoma");
    EXPECT_FALSE(s.Contains(fsBold));
    EXPECT_TRUE(s.Contains(fsItalic) && s.Contains(fsStrikeOut) && s.Contains(fsUnderline));
    EXPECT_EQ(b.Canvas()->Font()->Size(), 14);
}

TEST(GridCellDataTest, DefaultFontsElementsAndTheElementOfEachCellType)
{
    struct Font {
        const char16_t* face;
        int size;
        BYTE pitch;
        bool bold, italic, strike;
    };
    const Font kTahoma{u"Tahoma", 8, 0, false, false, false};
    const Font kArialBold{u"Arial", 10, 0, true, false, false};
    const Font kFonts[kDefaultFontCount] = {
        kTahoma,    kTahoma,    kTahoma, kTahoma, kArialBold, kArialBold, kArialBold,
        {u"Tahoma", 8, 0, false, true, false}, {u"Courier New", 9, 1, false, false, false}, kArialBold,
        {u"Tahoma", 8, 0, false, false, true}, kTahoma,
    };
    for (int i = 0; i < kDefaultFontCount; ++i) {
        SCOPED_TRACE(i);
        const Font& f = kFonts[i];
        KV_FONT made[kDefaultFontCount];
        const std::size_t live = win::live_object_count();
        SetKvFont(made, default_font_elem[i], i);
        EXPECT_EQ(win::live_object_count(), live + 1);  // the font; what measured it is gone
        LOGFONTW lf{};
        ASSERT_NE(GetObjectW(made[i].font, sizeof lf, &lf), 0);
        EXPECT_EQ(std::u16string(lf.lfFaceName), f.face);
        EXPECT_EQ(lf.lfHeight, -(f.size * 96 + 36) / 72);
        EXPECT_EQ(lf.lfCharSet, 238);
        EXPECT_EQ(lf.lfPitchAndFamily, f.pitch);
        EXPECT_EQ(lf.lfWeight >= FW_BOLD, f.bold);
        EXPECT_EQ(lf.lfItalic != 0, f.italic);
        EXPECT_EQ(lf.lfUnderline, 0);
        EXPECT_EQ(lf.lfStrikeOut != 0, f.strike);
        FreeKvFont(made[i]);
        EXPECT_EQ(win::live_object_count(), live);
    }

    struct Elem {
        const char16_t* name;
        int font;
        TColor text, back;
    };
    const Elem kElems[kDefaultTextElemCount] = {
        {u"Markowany tekst", 0, clHighlightText, clHighlight},
        {u"Nagłówek tabeli", 2, clBtnText, clBtnFace},
        {u"Nakład zablokowany", 7, 0x000000, 0xFFFFFF},
        {u"Pole aktywne", 0, 0x000000, clHighlight},
        {u"Pole wyróżnione", 0, 0x000000, 0xC0C0C0},
        {u"Nazwa elementu", 6, 0x0000FF, 0xFFFFFF},
        {u"Opis opcji", 0, 0x000000, 0xFFFFFF},
        {u"Pole edytowane", 0, 0x000000, 0x80FFFF},
        {u"Pole niedostępne", 0, 0x000000, 0xFAF1E9},
        {u"Pole podstawowe", 0, 0x000000, 0xFFFFFF},
        {u"Tekst stały", 0, 0x000000, 0xFFFFFF},
        {u"Teksty przeglądane", 3, 0x000000, 0xFFFFFF},
        {u"Zakładka aktywna", 1, 0x0000FF, clBtnFace},
        {u"Zakładka nieaktywna", 1, 0x000000, clBtnFace},
        {u"Nazwa grupy", 5, 0xFF0000, 0xFFFFFF},
        {u"Nazwa rozdziału", 4, 0x008000, 0xFFFFFF},
        {u"Notatka", 8, 0x000000, 0xFFFFFF},
        {u"Nazwa kosztorysu", 9, 0xFF00FF, 0xFFFFFF},
        {u"Inspektor nadzoru", 10, 0x808080, 0xFFFFFF},
        {u"Komentarz", 11, 0x000000, 0xFFFFFF},
    };
    for (int i = 0; i < kDefaultTextElemCount; ++i) {
        SCOPED_TRACE(i);
        const TEXT_ELEM& e = default_text_elem[i];
        EXPECT_EQ(win::ansi_to_utf16(e.name), kElems[i].name);
        EXPECT_EQ(e.font, kElems[i].font);
        EXPECT_EQ(e.textColor, kElems[i].text);
        EXPECT_EQ(e.backColor, kElems[i].back);
    }

    // Types 1 to 10 through the table; any other type, 0 included, takes element 9.
    const int kElementOfType[] = {9, 1, 9, 9, 17, 15, 14, 5, 2, 11, 19, 9};
    for (int type = -1; type <= 11; ++type) {
        GridCellData cell;
        cell.cellType = type;
        EXPECT_EQ(cell.getTextElemIndex(), type < 0 ? 9 : kElementOfType[type]) << "type " << type;
    }
}

TEST(GridCellDataTest, TextLinks)
{
    struct Case {
        const char16_t* text;
        long expected;
    };
    const Case cases[] = {
        {u"http://example.com", GCS_LINK},
        {u"https://example.com", GCS_LINK},
        {u"file:plan.txt", GCS_LINK},
        {u"mailto:ann@example.com", GCS_LINK},
        {u" http://example.com", 0},  // a blank first: not by the prefix, and no dot-extension
        {u"HTTP://example.com", 0},
        {u"ann@example.com", GCS_MAIL_LINK},
        {u"  ann@example.com ", GCS_MAIL_LINK},
        {u"@example.com", 0},
        {u"ann@example", 0},
        {u"ann@example.com, bob@example.com", 0},
        {u"a.b@host", 0},  // the dot before the "@" does not count
        {u"drawing.pdf", GCS_LINK},
        {u"see photo.png here", GCS_LINK},
        {u"scan.PDF", 0},
        {u"plain text", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::u16string(c.text).size());
        GridCellData cell;
        cell.text = c.text;
        cell.CheckIsTextLink();
        EXPECT_EQ(cell.state, c.expected) << UnicodeString(c.text);
    }
}

TEST_F(StandardGridTest, InitResetsEveryFieldAndTakesTheStateFromTheDrawState)
{
    GridCellData cell;
    int item = 0;
    auto dirty = [&] {
        cell.col = cell.colId = cell.row = 9;
        cell.text = u"old";
        cell.subText = u"sub";
        cell.rect = TRect(9, 9, 99, 99);
        cell.cellType = 7;
        cell.state = GCS_ERROR;
        cell.textFlags = DT_CENTER;
        cell.drawFlags = GCD_TEXT;
        cell.forEditor = true;
        cell.textColor = cell.backColor = cell.borderColor = 5;
        cell.fontSize = 14;
        cell.checkState = gcsGrayed;
        cell.editable = false;
        cell.checkButton = gcbMiddle;
        cell.item = &item;
        cell.drawState = TGridDrawState{gdSelected};
        cell.grid = nullptr;
    };
    dirty();
    cell.init(grid.get(), 2, 0, TRect(1, 2, 3, 4), TGridDrawState{gdFixed});
    EXPECT_EQ(cell.col, 2);
    EXPECT_EQ(cell.colId, 2);
    EXPECT_EQ(cell.row, 0);
    EXPECT_TRUE(cell.text.IsEmpty());
    EXPECT_TRUE(cell.subText.IsEmpty());
    EXPECT_EQ(cell.rect, TRect(1, 2, 3, 4));
    EXPECT_EQ(cell.cellType, gctHeader);
    EXPECT_EQ(cell.state, GCS_FIXED);
    EXPECT_EQ(cell.textFlags, DT_WORDBREAK);
    EXPECT_EQ(cell.drawFlags, 63);
    EXPECT_FALSE(cell.forEditor);
    EXPECT_EQ(cell.textColor, COLOR_NOT_SET);
    EXPECT_EQ(cell.backColor, COLOR_NOT_SET);
    EXPECT_EQ(cell.borderColor, COLOR_NOT_SET);
    EXPECT_EQ(cell.fontSize, 0);
    EXPECT_EQ(cell.checkState, gcsUnchecked);
    EXPECT_TRUE(cell.editable);
    EXPECT_EQ(cell.checkButton, gcbNone);
    EXPECT_EQ(cell.item, nullptr);
    EXPECT_EQ(cell.drawState, TGridDrawState{gdFixed});
    EXPECT_EQ(cell.grid, grid.get());

    // The state: fixed before focused before selected; a selected cell of a focused grid that
    // selects whole rows counts as focused. Only a fixed cell in row 0 is a header.
    struct Case {
        const char* name;
        TGridDrawState drawState;
        int row;
        bool rowSelect, focus;
        long state;
        int cellType;
    };
    const Case cases[] = {
        {"FixedAndFocused", TGridDrawState{gdFixed, gdFocused, gdSelected}, 0, true, true, GCS_FIXED, gctHeader},
        {"FixedBelowTheTopRow", TGridDrawState{gdFixed}, 1, false, false, GCS_FIXED, gctNormal},
        {"FocusedAndSelected", TGridDrawState{gdFocused, gdSelected}, 0, false, false, GCS_SELECTED | GCS_FOCUSED, gctNormal},
        {"Selected", TGridDrawState{gdSelected}, 1, false, false, GCS_SELECTED, gctNormal},
        {"SelectedInAFocusedGrid", TGridDrawState{gdSelected}, 1, false, true, GCS_SELECTED, gctNormal},
        {"SelectedRowOfAGridWithoutFocus", TGridDrawState{gdSelected}, 1, true, false, GCS_SELECTED, gctNormal},
        {"SelectedRowOfAFocusedGrid", TGridDrawState{gdSelected}, 1, true, true, GCS_SELECTED | GCS_FOCUSED, gctNormal},
        {"Plain", TGridDrawState{}, 0, true, true, 0, gctNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGridOptions options = grid->Options();
        if (c.rowSelect)
            options << goRowSelect;
        else
            options >> goRowSelect;
        grid->SetOptions(options);
        ::SetFocus(c.focus ? grid->Handle() : nullptr);
        ASSERT_EQ(grid->Focused(), c.focus);
        dirty();
        cell.init(grid.get(), 1, c.row, TRect(), c.drawState);
        EXPECT_EQ(cell.state, c.state);
        EXPECT_EQ(cell.cellType, c.cellType);
    }
    ::SetFocus(nullptr);

    cell.DisableEditor();
    EXPECT_TRUE(cell.IsStateFlag(GCS_DISABLED));
    cell.EnableEditor();
    EXPECT_FALSE(cell.IsStateFlag(GCS_DISABLED));
    EXPECT_TRUE(cell.IsStateFlag(GCS_EDITABLE));
    EXPECT_EQ(set_visible_3_image_index(2), 2);
    EXPECT_EQ(set_visible_3_image_index(7), 3);
}

// ---- one cell ----------------------------------------------------------------------------------

TEST_F(StandardGridTest, FocusedBackgroundBeatsSelectedAndHighlighted)
{
    grid->HighlightCurrentRow = true;
    grid->UpdateView();
    TRect current = grid->CellRect(1, 1), other = grid->CellRect(2, 1);
    grid->SetFocus();
    cells[{1, 1}] = [](GridCellData& c) { c.AddStateFlag(GCS_SELECTED | GCS_HIGHLIGHTED); };
    const KV_Colors& k = *grid->Colors();
    EXPECT_EQ(paint_at(current.Left + 3, current.Top),
              glass_top(k.FocusGradientHi(), k.FocusGradientMid(), k.FocusGradientLo(), current));
    // The rest of the current row is highlighted: the focus gradient mixed with the background.
    auto mixed = [&](TColor c) { return MixColors(c, 0xFFFFFF, 25); };
    EXPECT_EQ(pixel(other.Left + 3, other.Top),
              glass_top(mixed(k.FocusGradientHi()), mixed(k.FocusGradientMid()), mixed(k.FocusGradientLo()), other));
    cells[{2, 1}] = [](GridCellData& c) { c.AddStateFlag(GCS_SELECTED); };
    EXPECT_EQ(paint_at(other.Left + 3, other.Top),
              glass_top(k.SelGradientHi(), k.SelGradientMid(), k.SelGradientLo(), other));
}

TEST_F(StandardGridTest, FixedTypeCellWithBackColourIsFlatButFramed)
{
    grid->UpdateView();
    cells[{1, 2}] = [](GridCellData& c) {
        c.cellType = gctFixed;
        c.backColor = 0x00C0FF;
    };
    cells[{2, 2}] = [](GridCellData& c) { c.cellType = gctFixed; };
    TRect flat = grid->CellRect(1, 2), gradient = grid->CellRect(2, 2);
    paint();
    EXPECT_EQ(pixel(flat.Left + 5, flat.Top + 2), 0x00C0FF);
    EXPECT_EQ(pixel(flat.Left + 5, flat.Bottom - 2), 0x00C0FF);
    expect_frame(flat, rgb(grid->Colors()->HeaderBorderHi()), rgb(grid->Colors()->HeaderBorderLo()));
    expect_frame(gradient, rgb(grid->Colors()->HeaderBorderHi()), rgb(grid->Colors()->HeaderBorderLo()));
    EXPECT_NE(pixel(gradient.Left + 5, gradient.Top + 2), pixel(gradient.Left + 5, gradient.Bottom - 3));
}

// A border colour of the cell's own takes the place of both edge colours.
TEST_F(StandardGridTest, FixedTypeCellFrameTakesTheBorderColour)
{
    grid->UpdateView();
    cells[{1, 2}] = [](GridCellData& c) {
        c.cellType = gctFixedReversed;
        c.borderColor = clRed;
    };
    paint();
    expect_frame(grid->CellRect(1, 2), clRed, clRed);
}

TEST_F(StandardGridTest, NormalCellsDrawTheirLinesInTheLineColourAndTheRestIsBackground)
{
    grid->SetColCount(3);
    grid->SetRowCount(3);
    for (int c = 0; c < 3; ++c)
        grid->SetColWidths(c, 40);
    grid->Colors()->set_colors(KV_Colors::LineColorSlot, clLime);
    grid->Colors()->set_colors(KV_Colors::BackgroundSlot, clAqua);
    grid->UpdateView();
    cells[{2, 1}] = [](GridCellData& c) { c.borderColor = clRed; };
    paint();
    TRect plain = grid->CellRect(1, 1), own = grid->CellRect(2, 1), last = grid->CellRect(2, 2);
    // Each line runs the cell's whole side, corner included.
    for (int x = plain.Left; x <= plain.Right; ++x) {
        EXPECT_EQ(pixel(x, plain.Bottom), clLime) << x;
        EXPECT_EQ(pixel(own.Left + x - plain.Left, own.Bottom), clRed) << x;
    }
    for (int y = plain.Top; y <= plain.Bottom; ++y) {
        EXPECT_EQ(pixel(plain.Right, y), clLime) << y;
        EXPECT_EQ(pixel(own.Right, y), clRed) << y;
    }
    // Right of the last column and below the last row, the colour set's background.
    EXPECT_EQ(pixel(last.Right + 5, plain.Top + 3), clAqua);
    EXPECT_EQ(pixel(plain.Left + 3, last.Bottom + 5), clAqua);
}

TEST_F(StandardGridTest, RightAlignedTextIsNotClippedToItsMargins)
{
    grid->UpdateView();
    grid->setAutoRowHeight(false);
    for (int col : {1, 2}) {
        cells[{col, 1}] = [col](GridCellData& c) {
            c.text = u"WWWWWWWWWWWWWWWWWWWW";
            c.textFlags = DT_SINGLELINE | (col == 1 ? DT_RIGHT : 0);
        };
    }
    paint();
    // The text runs out of its cell's left margin only when right-aligned; the cell still clips.
    auto dark_in_margin = [this](const TRect& r) {
        for (int y = r.Top + 2; y < r.Bottom - 2; ++y) {
            if (pixel(r.Left + 1, y) != clWhite)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(dark_in_margin(grid->CellRect(1, 1)));
    TRect plain = grid->CellRect(2, 1);
    bool darkRight = false;
    for (int y = plain.Top + 2; y < plain.Bottom - 2; ++y)
        darkRight |= pixel(plain.Right - 1, y) != clWhite;
    EXPECT_FALSE(darkRight);
}

TEST_F(StandardGridTest, NonEditableCheckboxCellIsGreyedAndDisabled)
{
    auto images = check_images();
    KV_standard_grid::CheckboxImages.setList(images.get());
    KV_standard_grid::CheckboxImages.unchecked = 0;
    KV_standard_grid::CheckboxImages.checked = 1;
    KV_standard_grid::CheckboxImages.grayed = 2;
    grid->UpdateView();
    for (int col : {1, 2}) {
        cells[{col, 1}] = [col](GridCellData& c) {
            c.AddStateFlag(GCS_CHECKBOX);
            c.checkState = gcsChecked;
            c.editable = col == 1;
        };
    }
    paint();
    auto centre = [this](int col) {
        TRect r = grid->CellRect(col, 1);
        return pixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    EXPECT_EQ(centre(1), clNavy);
    TColor greyed = centre(2);
    EXPECT_EQ(GetRValue(COLORREF(greyed)), GetBValue(COLORREF(greyed)));
    EXPECT_NE(greyed, clNavy);
    EXPECT_EQ(pixel(grid->CellRect(2, 1).Left + 2, grid->CellRect(2, 1).Top + 2), 0xFAF1E9);
    EXPECT_TRUE(grid->GetCellState(2, 1) & GCS_DISABLED);
    EXPECT_FALSE(grid->GetCellState(1, 1) & GCS_DISABLED);

    // A freed list is let go: nothing is drawn, the geometry stays.
    images.reset();
    EXPECT_EQ(KV_standard_grid::CheckboxImages.list(), nullptr);
    EXPECT_EQ(KV_standard_grid::CheckboxImages.getImageWidth(), 16);
    KV_standard_grid::CheckboxImages.unchecked = KV_standard_grid::CheckboxImages.checked = -1;
    KV_standard_grid::CheckboxImages.grayed = 0;
}

// The check-box event gets the image's place centred in the cell, sized by the image list or 16 by
// 16 without one; a handler that clears doDefault draws the box itself.
TEST_F(StandardGridTest, CheckboxEventGetsTheImagePlaceCentredInTheCell)
{
    grid->setAutoRowHeight(false);
    grid->SetColWidths(1, 40);
    grid->SetRowHeights(1, 30);
    grid->UpdateView();
    cells[{1, 1}] = [](GridCellData& c) {
        c.AddStateFlag(GCS_CHECKBOX);
        c.checkState = gcsChecked;
    };
    std::vector<std::pair<int, int>> places;
    bool drawDefault = true;
    grid->OnDrawCheckbox = [&](TObject*, TCanvas*, int x, int y, GridCellData&, bool& doDefault) {
        places.emplace_back(x, y);
        doDefault = drawDefault;
    };
    paint();
    auto images = check_images();
    KV_standard_grid::CheckboxImages.setList(images.get());
    KV_standard_grid::CheckboxImages.checked = 1;
    paint();
    const TRect r = grid->CellRect(1, 1);
    const TPoint middle((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(pixel(middle.X, middle.Y), clNavy);
    drawDefault = false;
    paint();
    EXPECT_NE(pixel(middle.X, middle.Y), clNavy);
    KV_standard_grid::CheckboxImages.setList(nullptr);
    KV_standard_grid::CheckboxImages.checked = -1;
    const std::vector<std::pair<int, int>> expected = {{(40 - 16) / 2, (30 - 16) / 2}, {(40 - 9) / 2, (30 - 9) / 2},
                                                       {(40 - 9) / 2, (30 - 9) / 2}};
    EXPECT_EQ(places, expected);
}

// The measures of one text: heights in whole lines with a least number of lines, widths with the
// spare 10 pixels and the font's text margin asked for.
TEST_F(StandardGridTest, CellMeasuresOfAText)
{
    TBitmap target;
    target.SetSize(4, 4);
    HDC dc = target.Canvas()->Handle();
    const KV_FONT& font = m_fonts[0];
    const int line = font.height, chars = 6;  // a character of the fixed metrics
    const UnicodeString two(u"aaaa bbbb");    // nine characters, two words of four
    struct HeightCase {
        const char* name;
        const char16_t* text;
        int width, minLines;
        long format;
        int lines;
    };
    const HeightCase heights[] = {
        {"empty", u"", 1000, 3, DT_WORDBREAK, 1},
        {"zero in any width", u"0", 1, 3, DT_WORDBREAK, 1},
        {"one line", u"aaaa bbbb", 1000, 1, DT_WORDBREAK, 1},
        {"wrapped", u"aaaa bbbb", 9 * chars - 1 + font.avgWidth, 1, DT_WORDBREAK, 2},
        {"at least three", u"aaaa bbbb", 1000, 3, DT_WORDBREAK, 3},
        {"wrapped beyond the least", u"aaaa bbbb", 9 * chars - 1 + font.avgWidth, 2, DT_WORDBREAK, 2},
    };
    for (const HeightCase& c : heights) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(calcCellHeight(dc, font, c.width, c.minLines, c.text, c.format), c.lines * line + 4);
    }
    // A font without a line height has no least number of lines.
    KV_FONT flat = font;
    flat.height = 0;
    EXPECT_EQ(calcCellHeight(dc, flat, 1000, 3, two, DT_WORDBREAK), line + 4);

    struct WidthCase {
        const char* name;
        bool extra, withMargin;
        int width;
    };
    const WidthCase widths[] = {
        {"bare", false, false, 9 * chars},
        {"extra", true, false, 9 * chars + 10},
        {"margin", false, true, 9 * chars + font.avgWidth},
        {"both", true, true, 9 * chars + 10 + font.avgWidth},
    };
    for (const WidthCase& c : widths) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(calcCellWidth(dc, font, two, c.extra, c.withMargin, 0, nullptr), c.width);
    }
    // In a rectangle narrower than the text less the margin, the text wraps and the rectangle
    // takes the measure.
    TRect r(0, 0, 9 * chars - 1 + font.avgWidth, 20);
    EXPECT_EQ(calcCellWidth(dc, font, two, false, true, DT_WORDBREAK, &r), 4 * chars + font.avgWidth);
    EXPECT_EQ(r.Right, 4 * chars + font.avgWidth);
    EXPECT_EQ(r.Bottom, 2 * line);
    r = TRect(0, 0, 9 * chars + font.avgWidth, 20);
    EXPECT_EQ(calcCellWidth(dc, font, two, true, true, DT_WORDBREAK, &r), 9 * chars + 10 + font.avgWidth);
    EXPECT_EQ(r.Bottom, line);
}

// The grid paints all of itself, cells and the area beyond them, so it answers the erase request as
// done and leaves the device context alone.
TEST_F(StandardGridTest, EraseRequestIsAnsweredDoneWithoutPainting)
{
    TBitmap target;
    target.SetSize(20, 20);
    target.Canvas()->Brush()->SetColor(clFuchsia);
    target.Canvas()->FillRect(TRect(0, 0, 20, 20));
    EXPECT_NE(grid->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(target.Canvas()->Handle()), 0), 0);
    EXPECT_EQ(target.Canvas()->Pixels(5, 5), clFuchsia);
}

TEST_F(StandardGridTest, SortArrowStandsAfterTheHeaderText)
{
    grid->UpdateView();
    text(1, 0, u"Ab");
    grid->setSortColNumber(1);
    TRect r = grid->CellRect(1, 0);
    paint();
    // Left-aligned: x = left + text width + 6; the arrow's tip row is its top for "UP".
    int w = 2 * 6;  // two characters of the fixed metrics
    auto arrow_dark = [&](int x, int y) { return pixel(x, y) == clBlack; };
    int y = (r.Height() - 6) / 2;
    EXPECT_TRUE(arrow_dark(r.Left + w + 6 + 3, r.Top + y + 7));  // "DOWN": the tip at the bottom
    EXPECT_FALSE(arrow_dark(r.Left + w + 6, r.Top + y + 7));
    grid->setSortColType(sctUp);
    paint();
    EXPECT_TRUE(arrow_dark(r.Left + w + 6 + 3, r.Top + y + 1));  // one lower, the tip on top
    EXPECT_FALSE(arrow_dark(r.Left + w + 6, r.Top + y + 1));
    EXPECT_TRUE(arrow_dark(r.Left + w + 6, r.Top + y + 4));
}

// Beside other alignments: before a right-aligned text, right of the middle of a centred one, and
// never nearer than 8 pixels to the cell's right edge.
TEST_F(StandardGridTest, SortArrowKeepsBesideTheTextOfEachAlignment)
{
    struct Case {
        const char* name;
        const char16_t* text;
        long align;
        int width;
        int x;  // the arrow's left from the cell's left
    };
    const Case cases[] = {
        {"right", u"Ab", DT_RIGHT, 64, 64 - 12 - 12},
        {"centre", u"Ab", DT_CENTER, 64, (12 + 64) / 2 + 6},
        {"left, up to the edge", u"Ab", DT_LEFT, 26, 12 + 6},
        {"left, held off the edge", u"Ab", DT_LEFT, 25, 25 - 8},
    };
    grid->UpdateView();
    grid->setSortColNumber(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cells[{1, 0}] = [&c](GridCellData& cell) {
            cell.text = c.text;
            cell.RemoveTextFlag(DT_LEFT | DT_CENTER | DT_RIGHT);
            cell.AddTextFlag(c.align);
        };
        grid->SetColWidths(1, c.width);
        const TRect r = grid->CellRect(1, 0);
        paint();
        const int y = (r.Height() - 6) / 2;
        EXPECT_EQ(pixel(r.Left + c.x + 3, r.Top + y + 7), clBlack);  // the tip of "DOWN"
        EXPECT_NE(pixel(r.Left + c.x + 2, r.Top + y + 7), clBlack);
        EXPECT_NE(pixel(r.Left + c.x + 4, r.Top + y + 7), clBlack);
    }
}

// ---- sizes -------------------------------------------------------------------------------------

TEST_F(StandardGridTest, RowHeightsFollowTheTexts)
{
    grid->SetDefaultRowHeight();
    const int line = m_fonts[0].height;
    EXPECT_EQ(grid->DefaultRowHeight(), line + 4);
    grid->SetColWidths(1, 40);
    grid->SetColWidths(2, 40);
    text(1, 1, u"0");
    text(1, 2, u"one two three four five six");
    grid->UpdateView();
    EXPECT_EQ(grid->RowHeights(1), line + 4);
    int wrapped = grid->RowHeights(2);
    EXPECT_GT(wrapped, 3 * line);

    grid->setOneLineList(true);
    grid->UpdateRowHeight(2, false);
    EXPECT_EQ(grid->RowHeights(2), line + 4);
    grid->setOneLineList(false);

    KV_standard_grid::touchMode = true;
    grid->UpdateRowHeight(1, false);
    KV_standard_grid::touchMode = false;
    EXPECT_EQ(grid->RowHeights(1), line + 4 + 8);

    grid->OnDrawCellSetRowHeight = [](TObject*, int row, int& h) {
        if (row == 3)
            h = 40;
    };
    grid->UpdateRowHeight(3, false);
    EXPECT_EQ(grid->RowHeights(3), 40);
    grid->OnDrawCellSetRowHeight = nullptr;

    // Without AutoRowHeight the rows keep their heights; switched on again they follow the texts.
    grid->setAutoRowHeight(false);
    text(1, 3, u"one two three four five six");
    grid->UpdateView();
    EXPECT_EQ(grid->RowHeights(3), 40);
    grid->setAutoRowHeight(true);
    EXPECT_EQ(grid->RowHeights(3), wrapped);
}

// A hidden grid keeps its rows as they are and asks no handler; shown again, it measures them.
TEST_F(StandardGridTest, AHiddenGridMeasuresNoRows)
{
    grid->SetColWidths(1, 40);
    grid->UpdateView();
    const int before = grid->RowHeights(2);
    text(1, 2, u"one two three four five six");
    std::map<int, int> measured;
    grid->OnDrawCellSetRowHeight = [&](TObject*, int row, int&) { ++measured[row]; };
    grid->SetVisible(false);
    grid->UpdateView();
    EXPECT_TRUE(measured.empty());
    EXPECT_EQ(grid->RowHeights(2), before);
    grid->SetVisible(true);
    grid->UpdateView();
    EXPECT_EQ(measured.count(2), 1u);
    EXPECT_GT(grid->RowHeights(2), before);
}

TEST_F(StandardGridTest, CellHeightWrapsWithinTheWidthLessTheTextMargin)
{
    const int line = m_fonts[0].height;
    // Half the font's average width is kept clear on each side of the text.
    const int margin = 2 * (m_fonts[0].avgWidth / 2);
    const UnicodeString text(u"aaaa bbbb");
    const int one_line = 9 * 6;  // nine characters of the fixed metrics
    struct Case {
        int width;
        long format;
        bool one_line_list;
        int lines;
    };
    const Case cases[] = {
        {one_line + margin, DT_WORDBREAK, false, 1},
        {one_line + margin - 1, DT_WORDBREAK, false, 2},
        {one_line + margin - 1, 0, false, 1},
        {one_line + margin - 1, DT_WORDBREAK, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " format " << c.format << " one-line " << c.one_line_list);
        grid->setOneLineList(c.one_line_list);
        EXPECT_EQ(grid->CalcCellHeight(gctNormal, c.width, c.format, text), c.lines * line + 4);
    }
    grid->setOneLineList(false);
}

// A sub-text is drawn in element 18, whose font is struck out: a line runs through it as wide
// as the text, where the spaced letters alone leave gaps.
TEST_F(StandardGridTest, SubTextIsStruckOut)
{
    grid->SetColWidths(1, 100);
    cells[{1, 2}] = [](GridCellData& c) {
        c.text = u"a";
        c.subText = u"i i i i i";
    };
    grid->UpdateView();
    paint();
    TRect cell = grid->CellRect(1, 2);
    int longest = 0;
    for (int y = cell.Top; y < cell.Bottom; ++y) {
        int run = 0;
        for (int x = cell.Left; x < cell.Right; ++x) {
            run = pixel(x, y) == rgb(default_text_elem[18].backColor) ? 0 : run + 1;
            longest = std::max(longest, run);
        }
    }
    EXPECT_GE(longest, 8 * m_fonts[10].avgWidth);
}

// The current cell looks focused only with the focus: both focus messages repaint it, and the
// grid raises its enter and exit events once each, without a sender.
TEST_F(StandardGridTest, FocusArrivingOrLeavingRepaintsTheCurrentCell)
{
    grid->UpdateView();
    grid->SetCol(2);
    grid->setRow(3);
    std::vector<TObject*> senders;
    grid->OnEnter = [&](TObject* sender) { senders.push_back(sender); };
    grid->OnExit = [&](TObject* sender) { senders.push_back(sender); };
    const TRect cell = grid->CellRect(2, 3);
    win_testing::clear_win_events();
    for (UINT message : {UINT(WM_SETFOCUS), UINT(WM_KILLFOCUS)}) {
        SCOPED_TRACE(message);
        ValidateRect(grid->Handle(), nullptr);
        grid->Perform(message, 0, 0);
        RECT update{};
        ASSERT_TRUE(GetUpdateRect(grid->Handle(), &update, FALSE));
        EXPECT_TRUE(update.left <= cell.Left && update.top <= cell.Top && update.right >= cell.Right &&
                    update.bottom >= cell.Bottom);
    }
    EXPECT_EQ(senders, (std::vector<TObject*>{nullptr, nullptr}));
    // A screen reader hears of the focus arriving on the current cell, and of nothing on leaving.
    std::vector<std::pair<DWORD, LONG>> events;
    for (const win_testing::WinEvent& e : win_testing::win_events())
        events.emplace_back(e.event, e.idChild);
    EXPECT_EQ(events, (std::vector<std::pair<DWORD, LONG>>{{EVENT_OBJECT_FOCUS, 3003}}));
}

// Rows are measured on WM_SIZE, which a window gets when it shows: a grid filled in a hidden
// form has its rows measured when the form is shown, its window made before or after.
TEST_F(StandardGridTest, RowsFilledInAHiddenFormAreMeasuredWhenItShows)
{
    for (bool handleFirst : {true, false}) {
        SCOPED_TRACE(handleFirst);
        TForm form(nullptr, 0);
        auto* hidden = new KV_standard_grid(&form);
        hidden->setFontTable(m_fonts);
        hidden->setTextElemTable(default_text_elem);
        hidden->SetParent(&form);
        hidden->SetBounds(0, 0, 240, 200);
        if (handleFirst)
            hidden->HandleNeeded();
        hidden->SetColCount(3);  // no scroll bar comes with the first size
        hidden->SetColWidths(1, 40);
        hidden->OnCellData = [](TObject*, GridCellData& c) {
            if (c.col == 1 && c.row == 2)
                c.text = u"one two three four five six";
        };
        hidden->UpdateView();
        const int before = hidden->RowHeights(2);
        std::map<int, int> measured;
        hidden->OnDrawCellSetRowHeight = [&](TObject*, int row, int&) { ++measured[row]; };
        form.Show();
        hidden->HandleNeeded();
        EXPECT_GT(hidden->RowHeights(2), 3 * m_fonts[0].height);
        EXPECT_GT(hidden->RowHeights(2), before);
        // Once each: the window got one WM_SIZE, not one when made and another when shown.
        for (const auto& [row, times] : measured)
            EXPECT_EQ(times, 1) << row;
        EXPECT_EQ(measured.count(2), 1u);
        form.Hide();
    }
}

TEST_F(StandardGridTest, AlignColumnTakesTheSpareWidthAboveItsMinimum)
{
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->UpdateView();
    grid->setAlignColNumber(2);
    int spare = grid->ClientWidth() - 3 - 2 * 64;
    EXPECT_EQ(grid->ColWidths(2), spare);

    grid->SetDefaultRowHeight();
    int row = grid->DefaultRowHeight();
    grid->setAlignColMinWidth(300);
    grid->setAutoSize(true);
    EXPECT_EQ(grid->ColWidths(2), 300);
    EXPECT_EQ(grid->Height(), 3 * (row + 1) + 2 + GetSystemMetrics(SM_CYHSCROLL));
    // Once the column fits again the scroll bar's room goes.
    grid->setAlignColMinWidth(10);
    grid->UpdateView();
    EXPECT_EQ(grid->Height(), 3 * (row + 1) + 2);
    // A minimum of exactly the spare width still fits.
    grid->setAlignColMinWidth(spare);
    grid->UpdateView();
    EXPECT_EQ(grid->ColWidths(2), spare);
    EXPECT_EQ(grid->Height(), 3 * (row + 1) + 2);

    // Setting the align column's width by hand moves its minimum.
    grid->setColWidths(2, 20);
    EXPECT_EQ(grid->AlignColMinWidth(), 20);

    // Without an align column, or with one beyond the columns, no column takes the spare width
    // and the height keeps no room for a scroll bar, however wide the columns are.
    grid->SetColWidths(0, 400);
    for (int align : {-1, 3}) {
        grid->setAlignColNumber(align);
        grid->UpdateView();
        EXPECT_EQ(grid->Height(), 3 * (row + 1) + 2) << align;
        EXPECT_EQ(grid->ColWidths(2), 20) << align;
    }
}

TEST_F(StandardGridTest, BlockFirstRowShowsAndMeasuresTheFirstDataRow)
{
    grid->SetRowCount(30);
    grid->SetColWidths(1, 40);
    text(1, 1, u"one two three four five six");
    grid->BlockFirstRow = true;
    grid->UpdateView();
    grid->SetTopRow(6);
    ASSERT_EQ(grid->TopRow(), 6);
    EXPECT_EQ(grid->GetCellText(1, 6), u"one two three four five six");
    EXPECT_EQ(grid->GetCellText(1, 7), u"");
    EXPECT_GT(grid->RowHeights(6), grid->RowHeights(7));
}

// Without the highlight a move repaints the current cell only; with it, the whole row it leaves
// and the whole row it comes to, and a row in between still need not be painted.
TEST_F(StandardGridTest, MovingAHighlightedRowRepaintsBothRowsWhole)
{
    grid->SetRowCount(6);
    grid->UpdateView();
    grid->SetCol(1);
    grid->setRow(2);
    for (bool highlight : {false, true}) {
        SCOPED_TRACE(highlight);
        grid->HighlightCurrentRow = highlight;
        const int from = grid->Row(), to = from == 2 ? 4 : 2;
        ValidateRect(grid->Handle(), nullptr);
        grid->setRow(to);
        ASSERT_EQ(grid->Row(), to);
        EXPECT_TRUE(repainted(1, from));
        EXPECT_TRUE(repainted(1, to));
        EXPECT_EQ(repainted(2, from), highlight);
        EXPECT_EQ(repainted(2, to), highlight);
        EXPECT_FALSE(repainted(1, 3));
        EXPECT_FALSE(repainted(2, 3));
    }
}

// ---- check marks -------------------------------------------------------------------------------

struct CheckCase {
    const char* name;
    bool toggle;
    std::set<int> before;
    int current;
    int col;
    int row;
    WPARAM keys;
    std::set<int> after;
    std::vector<std::pair<int, int>> told;  // the ranges OnCheckChanged gives, first and last row
};

const CheckCase kCheckCases[] = {
    {"DataCellOfUncheckedRowClearsAll", false, {2, 3}, 1, 1, 4, 0, {}, {{0, 5}}},
    {"DataCellOfCheckedRowMakesItTheOnlyOne", false, {2, 3}, 1, 1, 3, 0, {3}, {{0, 5}, {3, 3}}},
    {"FixedColumnChecksOnlyThatRow", false, {2}, 1, 0, 4, 0, {4}, {{0, 5}, {4, 4}}},
    {"HeaderRowClearsAll", false, {2, 3}, 1, 1, 0, 0, {}, {{0, 5}}},
    {"CtrlOnTheHeaderCornerClearsAll", true, {2, 3}, 1, 0, 0, MK_CONTROL, {}, {{0, 5}}},
    {"ShiftChecksFromTheCurrentRow", false, {}, 2, 1, 4, MK_SHIFT, {2, 3, 4}, {{3, 4}}},
    {"ShiftExtendsFromTheAnchor", false, {3}, 5, 1, 1, MK_SHIFT, {1, 2, 3}, {{1, 2}}},
    {"CtrlAdds", false, {2}, 1, 1, 4, MK_CONTROL, {2, 4}, {{4, 4}}},
    {"CtrlRemoves", false, {2, 4}, 1, 1, 2, MK_CONTROL, {4}, {{2, 2}}},
    {"ToggleModeChecksAnUncheckedRow", true, {}, 1, 1, 3, 0, {3}, {{3, 3}}},
    {"ToggleModeClickOnACheckedRowClears", true, {3}, 1, 1, 3, 0, {}, {{0, 5}}},
    {"ToggleModeCtrlTakesThePreviousRowAlong", true, {}, 2, 1, 4, MK_CONTROL, {2, 4}, {{4, 4}}},
};

class CheckMarkTest : public StandardGridTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(CheckMarkTest, Click)
{
    const CheckCase& c = GetParam();
    grid->SetRowCount(6);
    grid->UpdateView();
    grid->m_toggleChecks = c.toggle;
    // The first row checked alone sets the anchor of range checks.
    if (!c.before.empty())
        grid->SetCheckOnly(*c.before.begin());
    for (int r : c.before)
        grid->checkRow(r, true);
    grid->setRow(c.current);
    // Each row's change is told with the opposite of its new mark.
    std::vector<int> told, wrong;
    grid->OnCheckRowChanged = [&](TObject*, int row, bool value) {
        told.push_back(row);
        if (value == grid->getChecks(row))
            wrong.push_back(row);
    };
    std::vector<std::pair<int, int>> ranges;
    grid->OnCheckChanged = [&](TObject*, TRange r) { ranges.emplace_back(r.first, r.last); };
    click(c.col, c.row, c.keys);
    EXPECT_EQ(checked_rows(), c.after);
    EXPECT_EQ(ranges, c.told);
    EXPECT_EQ(grid->CheckCount(), static_cast<int>(c.after.size()));
    EXPECT_EQ(told.empty(), c.before == c.after);
    EXPECT_TRUE(wrong.empty());
    grid->OnCheckRowChanged = nullptr;
    grid->OnCheckChanged = nullptr;
}

INSTANTIATE_TEST_SUITE_P(StandardGrid, CheckMarkTest, testing::ValuesIn(kCheckCases),
                         [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST_F(StandardGridTest, ShiftClicksInARowKeepTheFirstAnchor)
{
    grid->SetRowCount(8);
    grid->UpdateView();
    grid->setRow(3);
    click(1, 5, MK_SHIFT);
    EXPECT_EQ(checked_rows(), (std::set<int>{3, 4, 5}));
    click(1, 6, MK_SHIFT);
    EXPECT_EQ(checked_rows(), (std::set<int>{3, 4, 5, 6}));
    click(1, 4, MK_SHIFT);
    EXPECT_EQ(checked_rows(), (std::set<int>{3, 4, 5, 6}));
}

TEST_F(StandardGridTest, CtrlAChecksAllDataRowsAndIteratorsWalkThem)
{
    grid->SetRowCount(5);
    grid->UpdateView();
    std::vector<TRange> ranges;
    grid->OnCheckChanged = [&](TObject*, TRange r) { ranges.push_back(r); };
    grid->SetFocus();
    // Ctrl+Alt+A is another key: it checks nothing.
    win_testing::set_key_down(VK_CONTROL, true);
    grid->Perform(WM_KEYDOWN, 'A', KF_ALTDOWN_BIT);
    win_testing::set_key_down(VK_CONTROL, false);
    EXPECT_EQ(checked_rows(), std::set<int>{});
    EXPECT_TRUE(ranges.empty());
    text(1, 2, u"kept");
    key('A', {VK_CONTROL});
    EXPECT_EQ(checked_rows(), (std::set<int>{1, 2, 3, 4}));
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].first, 0);
    EXPECT_EQ(ranges[0].last, 4);
    // The batch around the checks ends: the cells answer with their data again.
    EXPECT_EQ(grid->GetCellText(1, 2), u"kept");
    // Every data row is checked already: Ctrl+A again changes no mark and tells nothing.
    key('A', {VK_CONTROL});
    EXPECT_EQ(ranges.size(), 1u);
    // Rows outside the marks change nothing.
    for (int row : {-1, 5, 6}) {
        EXPECT_FALSE(grid->checkRow(row, false)) << row;
        EXPECT_FALSE(grid->checkRow(row, true)) << row;
    }
    EXPECT_EQ(grid->CheckCount(), 4);

    grid->checkRow(2, false);
    grid->checkRow(3, false);
    {
        // Only an iterator made to clear the checks clears them when it goes.
        GridIterator keep(grid.get());
        EXPECT_EQ(keep.GetFirst(), 1);
        ReverseGridIterator keepBack(grid.get());
        EXPECT_EQ(keepBack.GetFirst(), 4);
    }
    EXPECT_EQ(checked_rows(), (std::set<int>{1, 4}));
    {
        GridIterator it(grid.get(), true);
        EXPECT_EQ(it.GetFirst(), 1);
        EXPECT_EQ(it.GetNext(), 4);
        EXPECT_EQ(it.GetNext(), -1);
        ReverseGridIterator back(grid.get());
        EXPECT_EQ(back.GetFirst(), 4);
        EXPECT_EQ(back.GetNext(), 1);
        EXPECT_EQ(back.GetNext(), -1);
    }
    EXPECT_FALSE(grid->IsChecked());  // the clearing iterator went
    {
        // A walk at its end stays there, even when a row beyond it is checked afterwards.
        grid->checkRow(2, true);
        grid->checkRow(3, true);
        GridIterator it(grid.get(), true);
        EXPECT_EQ(it.GetFirst(), 2);
        EXPECT_EQ(it.GetNext(), 3);
        EXPECT_EQ(it.GetNext(), -1);
        grid->checkRow(4, true);
        EXPECT_EQ(it.GetNext(), -1);
        ReverseGridIterator back(grid.get());
        EXPECT_EQ(back.GetFirst(), 4);
        EXPECT_EQ(back.GetNext(), 3);
        EXPECT_EQ(back.GetNext(), 2);
        EXPECT_EQ(back.GetNext(), -1);
        grid->checkRow(1, true);
        EXPECT_EQ(back.GetNext(), -1);
    }
    grid->setRow(3);
    GridIterator none(grid.get());
    EXPECT_EQ(none.GetFirst(), 3);
    EXPECT_EQ(none.GetFirst(2), 2);
    EXPECT_EQ(none.GetNext(), -1);
    ReverseGridIterator noneBack(grid.get());
    EXPECT_EQ(noneBack.GetFirst(2), 3);
}

// An iterator started again begins a new walk: after a walk broken off among checked rows, a
// start without checks walks the one current row, even when the work on that row checks it.
TEST_F(StandardGridTest, AWalkStartedAgainWithoutChecksIsTheOneRow)
{
    grid->SetRowCount(6);
    grid->UpdateView();
    grid->setRow(3);
    GridIterator forward(grid.get());
    ReverseGridIterator back(grid.get());
    for (GridIterator* it : {&forward, static_cast<GridIterator*>(&back)}) {
        SCOPED_TRACE(it == &forward ? "forward" : "reverse");
        grid->checkRow(1, true);
        grid->checkRow(5, true);
        ASSERT_NE(it->GetFirst(), -1);
        grid->ClearChecks();
        std::vector<int> walked;
        for (int r = it->GetFirst(); r != -1 && walked.size() < 6; r = it->GetNext()) {
            walked.push_back(r);
            grid->checkRow(r, true);
        }
        EXPECT_EQ(walked, std::vector<int>{3});
        grid->ClearChecks();
    }
    // A row given to the walk is the one row, the first one too; without one it is the current row.
    EXPECT_EQ(forward.GetFirst(0), 0);
    EXPECT_EQ(forward.GetFirst(4), 4);
    EXPECT_EQ(forward.GetFirst(-1), 3);
}

TEST_F(StandardGridTest, ShiftWithUpOrDownTogglesTheRowItLeaves)
{
    grid->SetRowCount(6);
    grid->UpdateView();
    grid->setRow(2);
    key(VK_DOWN, {VK_SHIFT});
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(checked_rows(), (std::set<int>{2}));
    key(VK_UP, {VK_SHIFT});
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(checked_rows(), (std::set<int>{2, 3}));
    key(VK_DOWN, {VK_SHIFT});
    EXPECT_EQ(checked_rows(), (std::set<int>{3}));
    key(VK_DOWN);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(checked_rows(), (std::set<int>{3}));
}

TEST_F(StandardGridTest, RowsThatGoTakeTheirChecksWithThem)
{
    grid->SetRowCount(8);
    grid->UpdateView();
    for (int r : {2, 5, 6})
        grid->checkRow(r, true);
    grid->SetRowCount(4);
    EXPECT_EQ(grid->CheckCount(), 1);
    EXPECT_TRUE(grid->IsChecked());
    EXPECT_FALSE(grid->getChecks(5));
    GridIterator it(grid.get());
    EXPECT_EQ(it.GetFirst(), 2);
    EXPECT_EQ(it.GetNext(), -1);
    ReverseGridIterator back(grid.get());
    EXPECT_EQ(back.GetFirst(), 2);
    grid->checkRow(2, false);
    EXPECT_FALSE(grid->IsChecked());
    grid->SetRowCount(8);
    EXPECT_EQ(checked_rows(), std::set<int>{});
}

TEST_F(StandardGridTest, CtrlCCopiesTheCurrentCell)
{
    grid->UpdateView();
    text(2, 3, u"Ładunek 7");
    grid->SetCol(2);
    grid->SetRow(3);
    key('C', {VK_CONTROL});
    EXPECT_EQ(Clipboard()->AsText(), u"Ładunek 7");
}

TEST_F(StandardGridTest, SetRowKeepsToTheDataRows)
{
    grid->SetRowCount(30);
    grid->UpdateView();
    const int first = grid->FixedRows();
    ASSERT_GT(first, 0);
    struct Case {
        int asked;
        int current;
    };
    for (Case c : {Case{5, 5}, Case{29, 29}, Case{30, 29}, Case{100, 29}, Case{first, first}, Case{first - 1, first}, Case{-7, first}}) {
        grid->setRow(7);
        grid->setRow(c.asked);
        EXPECT_EQ(grid->Row(), c.current) << c.asked;
    }
}

TEST_F(StandardGridTest, WheelMovesTheCurrentRowOrScrolls)
{
    grid->SetRowCount(30);
    grid->UpdateView();
    struct Step {
        int delta;
        int row;
    };
    grid->setRow(10);
    for (Step s : {Step{-60, 11}, Step{-120, 12}, Step{-240, 14}, Step{240, 12}, Step{60, 11}}) {
        wheel(s.delta);
        EXPECT_EQ(grid->Row(), s.row) << s.delta;
    }
    KV_standard_grid::useWinScrolling = true;
    int top = grid->TopRow();
    wheel(-120);
    EXPECT_EQ(grid->TopRow(), top + 1);
    wheel(-360);
    EXPECT_EQ(grid->TopRow(), top + 4);
    wheel(120);
    EXPECT_EQ(grid->TopRow(), top + 3);
    KV_standard_grid::useWinScrolling = false;
    EXPECT_EQ(grid->Row(), 11);
}

// Rows below the view are measured only when they come into it, and every row here wraps to
// several lines: each move of the current row still leaves it wholly in view.
TEST_F(StandardGridTest, EveryMoveOfTheCurrentRowBringsItWhollyIntoViewWhateverTheRowHeights)
{
    grid->SetDefaultRowHeight();
    grid->SetRowCount(40);
    grid->SetColWidths(1, 40);
    for (int row = 1; row < 40; ++row)
        text(1, row, u"one two three");
    grid->UpdateView();
    ASSERT_GT(grid->RowHeights(1), 2 * grid->DefaultRowHeight());
    struct Move {
        const char* name;
        WORD key;
        bool ctrl;
        int row;
    };
    const Move moves[] = {{"Ctrl+End", VK_END, true, 39},  {"Ctrl+Home", VK_HOME, true, 1},  {"Page Down", VK_NEXT, false, -1},
                          {"Page Down", VK_NEXT, false, -1}, {"Down", VK_DOWN, false, -1},     {"Page Up", VK_PRIOR, false, -1},
                          {"Ctrl+End", VK_END, true, 39},  {"Up", VK_UP, false, 38},         {"Ctrl+Home", VK_HOME, true, 1}};
    int before = grid->Row();
    for (const Move& move : moves) {
        if (move.ctrl)
            key(move.key, {VK_CONTROL});
        else
            key(move.key);
        const int row = grid->Row();
        SCOPED_TRACE(testing::Message() << move.name << " to row " << row);
        if (move.row >= 0) {
            EXPECT_EQ(row, move.row);
        } else {
            EXPECT_NE(row, before);
        }
        EXPECT_GE(row, grid->TopRow());
        EXPECT_EQ(grid->CellRect(1, row).Height(), grid->RowHeights(row)) << "cut at the bottom";
        before = row;
    }
}

TEST_F(StandardGridTest, LinksRaiseTheirEventAndMailOpensMailto)
{
    grid->UpdateView();
    for (auto [col, t] : {std::pair{1, u"http://example.com/plan"}, std::pair{2, u"ann@example.com"}}) {
        UnicodeString value(t);
        cells[{col, 1}] = [value](GridCellData& c) {
            c.text = value;
            c.CheckIsTextLink();
        };
    }
    std::vector<UnicodeString> links;
    grid->OnLinkClick = [&](TObject*, GridCellData&, UnicodeString& t) { links.push_back(t); };
    click(1, 1);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0], u"http://example.com/plan");
    click(2, 1);
    ASSERT_EQ(win_testing::shell_executions().size(), 1u);
    EXPECT_EQ(win_testing::shell_executions()[0].file, u"mailto:ann@example.com");

    grid->SetCol(1);
    grid->Perform(WM_CHAR, u'\r', 0);
    EXPECT_EQ(links.size(), 2u);

    // The header row and the fixed column are cells like the others.
    text(2, 0, u"http://example.com/head");
    text(0, 3, u"file:side.pdf");
    for (auto at : {std::pair{2, 0}, std::pair{0, 3}}) {
        auto fill = cells[at];
        cells[at] = [fill](GridCellData& c) {
            fill(c);
            c.CheckIsTextLink();
        };
        click(at.first, at.second);
    }
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(links[2], u"http://example.com/head");
    EXPECT_EQ(links[3], u"file:side.pdf");
}

TEST_F(StandardGridTest, HeaderClicksAndCheckboxClicks)
{
    grid->UpdateView();
    cells[{2, 2}] = [](GridCellData& c) { c.AddStateFlag(GCS_CHECKBOX); };
    std::vector<std::pair<int, int>> heads;
    std::vector<GridCheckboxButton> boxes;
    grid->OnClickHead = [&](TObject*, int col, int row) { heads.emplace_back(col, row); };
    grid->OnCheckboxClick = [&](TObject*, GridCellData& c) { boxes.push_back(c.checkButton); };
    click(2, 0);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0], std::make_pair(2, 0));
    click(2, 2);
    click(1, 2);
    grid->Perform(WM_CHAR, u' ', 0);  // the current cell (1, 2) has no check box
    grid->SetCol(2);
    grid->Perform(WM_CHAR, u' ', 0);
    EXPECT_EQ(boxes, (std::vector<GridCheckboxButton>{gcbLeft, gcbKeyboard}));

    // A check box in the header row or in the fixed column answers its click too.
    for (auto at : {std::pair{3, 0}, std::pair{0, 2}})
        cells[at] = [](GridCellData& c) { c.AddStateFlag(GCS_CHECKBOX); };
    click(3, 0);
    click(0, 2);
    EXPECT_EQ(boxes, (std::vector<GridCheckboxButton>{gcbLeft, gcbKeyboard, gcbLeft, gcbLeft}));
}

// With column sizing on, a press within 3 pixels of a column's border line starts sizing and is
// no header click; 4 pixels away it is one. Every border right of the fixed columns has its zone,
// 8 pixels each way in touch mode.
TEST_F(StandardGridTest, HeaderPressesNearAColumnBorderSizeInsteadOfClicking)
{
    TGridOptions options = grid->Options();
    options << goColSizing;
    grid->SetOptions(options);
    grid->UpdateView();
    std::vector<int> heads;
    grid->OnClickHead = [&](TObject*, int col, int) { heads.push_back(col); };
    auto press_at = [this](int x) {
        const LPARAM at = MAKELPARAM(x, 5);
        grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
        grid->Perform(WM_LBUTTONUP, 0, at);
    };
    for (bool touch : {false, true}) {
        KV_standard_grid::touchMode = touch;
        const int reach = touch ? 8 : 3;
        for (int col : {1, 2}) {
            const int line = grid->CellRect(col, 0).Right;
            heads.clear();
            for (int offset : {-reach - 1, -reach, reach, reach + 1})
                press_at(line + offset);
            EXPECT_EQ(heads, (std::vector<int>{col, col + 1})) << "column " << col << (touch ? " touch" : "");
        }
    }
    KV_standard_grid::touchMode = false;

    // Where the columns end inside the window, the outer edge of the last one sizes it; there is
    // no border beyond it.
    grid->SetColCount(2);
    const int end = grid->CellRect(1, 0).Right;
    ASSERT_LT(end + 1 + grid->DefaultColWidth(), grid->ClientWidth());
    std::vector<TGridState> states;
    for (int x : {end, end + 1 + grid->DefaultColWidth()}) {
        const LPARAM at = MAKELPARAM(x, 5);
        grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
        states.push_back(grid->GridState());
        grid->Perform(WM_LBUTTONUP, 0, at);
    }
    EXPECT_EQ(states, (std::vector<TGridState>{gsColSizing, gsNormal}));
}

// Right on the last column moves to the first data column of the next row, Left on the first
// data column to the last column of the row above; not past the first or the last row, and not
// at all with the switch off.
TEST_F(StandardGridTest, ArrowsAtTheEndsOfARowWrapToTheNeighbourRow)
{
    grid->SetRowCount(4);
    grid->UpdateView();
    const int last = grid->ColCount() - 1;
    struct Case {
        const char* name;
        bool wrap;
        int col, row;
        WORD key;
        int toCol, toRow;
    };
    const Case cases[] = {
        {"right wraps down", true, last, 2, VK_RIGHT, 1, 3},
        {"left wraps up", true, 1, 2, VK_LEFT, last, 1},
        {"right in the last row stays", true, last, 3, VK_RIGHT, last, 3},
        {"left in the first data row stays", true, 1, 1, VK_LEFT, 1, 1},
        {"right inside the row", true, 2, 2, VK_RIGHT, 3, 2},
        {"switched off", false, last, 2, VK_RIGHT, last, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->ArrowsChangeRow = c.wrap;
        grid->SetCol(c.col);
        grid->SetRow(c.row);
        key(c.key);
        EXPECT_EQ(grid->Col(), c.toCol);
        EXPECT_EQ(grid->Row(), c.toRow);
    }
    grid->ArrowsChangeRow = true;
}

TEST_F(StandardGridTest, SelectCellEventsCarryTheReasonAndMayRefuse)
{
    grid->SetRowCount(6);
    grid->UpdateView();
    std::vector<int> reasons;
    grid->OnSelectCellEx = [&](TObject*, GridSelectCell& s) {
        reasons.push_back(s.reason);
        s.CanSelect = s.newRow != 5;
    };
    click(1, 3);
    key(VK_DOWN);
    wheel(-120);
    EXPECT_EQ(grid->Row(), 4);  // row 5 refused
    EXPECT_EQ(reasons, (std::vector<int>{1, 2, 3}));
    // The platform's event follows, hears the answer so far and may refuse on its own.
    std::vector<std::string> order;
    grid->OnSelectCellEx = [&](TObject*, GridSelectCell& s) {
        order.push_back("ex");
        s.CanSelect = s.newRow != 5;
    };
    grid->OnSelectCell = [&](TObject*, int, int row, bool& canSelect) {
        order.push_back(canSelect ? "plain, may" : "plain, may not");
        if (row == 2)
            canSelect = false;
    };
    key(VK_DOWN);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(order, (std::vector<std::string>{"ex", "plain, may not"}));
    grid->setRow(1);
    order.clear();
    key(VK_DOWN);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"ex", "plain, may"}));
    grid->OnSelectCellEx = nullptr;
    grid->OnSelectCell = nullptr;
    win_testing::clear_win_events();
    grid->SetFocus();
    grid->notifyWinEvents(2, 3);
    ASSERT_FALSE(win_testing::win_events().empty());
    EXPECT_EQ(win_testing::win_events().back().idChild, 2 + 3 * 1000 + 1);
    EXPECT_EQ(win_testing::win_events().back().event, EVENT_OBJECT_FOCUS);
}

// A cell asked for alone (measuring, exporting, clicks) takes its state from where it lies: the
// fixed rows and columns are fixed, the current cell alone is selected, and focused while the grid
// has the focus; its neighbours in the current row and column are plain.
TEST_F(StandardGridTest, ACellAskedForAloneTakesItsStateFromWhereItLies)
{
    grid->UpdateView();
    grid->SetCol(2);
    grid->SetRow(2);
    const long mask = GCS_SELECTED | GCS_FOCUSED | GCS_FIXED;
    struct Case {
        int col, row;
        long state, focusedState;
    };
    const Case cases[] = {
        {2, 2, GCS_SELECTED, GCS_SELECTED | GCS_FOCUSED}, {3, 2, 0, 0}, {2, 3, 0, 0}, {1, 1, 0, 0},
        {0, 2, GCS_FIXED, GCS_FIXED}, {2, 0, GCS_FIXED, GCS_FIXED},
    };
    for (bool focused : {false, true}) {
        if (focused)
            grid->SetFocus();
        for (const Case& c : cases)
            EXPECT_EQ(grid->GetCellState(c.col, c.row) & mask, focused ? c.focusedState : c.state)
                << c.col << "," << c.row << (focused ? " focused" : "");
    }
}

// The grid draws every cell itself and has no border of its own style: its one-pixel frame is
// the border width it draws in.
TEST_F(StandardGridTest, ItDrawsItselfInAOnePixelFrame)
{
    KV_standard_grid fresh(nullptr);
    EXPECT_FALSE(fresh.DefaultDrawing());
    EXPECT_EQ(fresh.BorderStyle(), bsNone);
    EXPECT_EQ(fresh.BorderWidth(), 1);
    fresh.SetBounds(0, 0, 100, 80);
    EXPECT_EQ(fresh.ClientWidth(), 98);
    EXPECT_EQ(fresh.ClientHeight(), 78);

    // The frame is in the set's dark colour on the top, left and right edges and in its light
    // colour along the bottom.
    const TColor lo(0x302010), hi(0x40E0F0);
    grid->Colors()->set_colors(KV_Colors::BorderLoSlot, lo);
    grid->Colors()->set_colors(KV_Colors::BorderHiSlot, hi);
    grid->UpdateView();
    paint();
    const int w = grid->Width(), h = grid->Height();
    TCanvas* c = m_picture.Canvas();
    EXPECT_EQ(c->Pixels(w / 2, 0), lo);
    EXPECT_EQ(c->Pixels(0, h / 2), lo);
    EXPECT_EQ(c->Pixels(w - 1, h / 2), lo);
    EXPECT_EQ(c->Pixels(w / 2, h - 1), hi);
    // Without it the cells reach the window's edges.
    grid->setShowBorder(false);
    EXPECT_EQ(grid->ClientWidth(), w);
    paint();
    EXPECT_NE(c->Pixels(w / 2, 0), lo);
    EXPECT_NE(c->Pixels(w / 2, h - 1), hi);
}

TEST_F(StandardGridTest, EmptyTextSpansAllColumns)
{
    grid->UpdateView();
    GridCellData& cell = grid->cell();
    cell.init(grid.get(), 1, 1, TRect(40, 0, 80, 20), {});
    cell.SetEmptyText(u"no data");
    EXPECT_EQ(cell.rect.Left, 0);
    EXPECT_EQ(cell.rect.Right, 5 * (64 + 1));
    EXPECT_EQ(cell.state, GCS_MERGED | GCS_DISABLED);
    EXPECT_EQ(cell.cellType, gctEmptyText);
    EXPECT_TRUE(cell.IsTextFlag(DT_CENTER));
}

// ---- the picture -------------------------------------------------------------------------------

TEST_F(StandardGridTest, PictureOfAFilledGrid)
{
    auto images = check_images();
    KV_standard_grid::CheckboxImages.setList(images.get());
    KV_standard_grid::CheckboxImages.unchecked = 0;
    KV_standard_grid::CheckboxImages.checked = 1;
    KV_standard_grid::CheckboxImages.grayed = 2;

    grid->SetBounds(0, 0, 420, 190);
    grid->SetColCount(4);
    grid->SetRowCount(7);
    grid->SetColWidths(0, 22);
    grid->SetColWidths(1, 150);
    grid->SetColWidths(3, 50);
    grid->setAlignColNumber(2);
    grid->UseChecksOptions = TChecksOptions{ucDrawCheck};
    grid->HighlightCurrentRow = true;
    grid->SetDefaultRowHeight();
    grid->setSortColNumber(1);
    const char16_t* headers[] = {u"", u"Name", u"Contact", u"Done"};
    const char16_t* names[] = {u"Truck A", u"http://example.com/plan", u"Beam B-12 with a long description that wraps",
                               u"Column C", u"Error: no weight", u"Plate P"};
    const char16_t* contacts[] = {u"ann@example.com", u"", u"", u"bob@example.com", u"", u""};
    for (int c = 0; c < 4; ++c)
        cells[{c, 0}] = [t = UnicodeString(headers[c])](GridCellData& d) { d.text = t; };
    for (int r = 1; r < 7; ++r) {
        cells[{1, r}] = [t = UnicodeString(names[r - 1]), r](GridCellData& d) {
            d.text = t;
            d.CheckIsTextLink();
            if (r == 3)
                d.subText = u"sub-text: 12 pieces";
            if (r == 5)
                d.AddStateFlag(GCS_ERROR | GCS_BOLD);
        };
        cells[{2, r}] = [t = UnicodeString(contacts[r - 1])](GridCellData& d) {
            d.text = t;
            d.CheckIsTextLink();
        };
        cells[{3, r}] = [r](GridCellData& d) {
            d.AddStateFlag(GCS_CHECKBOX);
            d.checkState = r % 3 == 0 ? gcsChecked : r % 3 == 1 ? gcsUnchecked : gcsGrayed;
            d.editable = r != 6;
        };
    }
    grid->UpdateView();
    grid->checkRow(2, true);
    grid->checkRow(4, true);
    grid->setRow(3);
    grid->SetFocus();
    EXPECT_GT(grid->RowHeights(3), grid->RowHeights(1));
    std::string path = std::string(BRENSO_PICTURE_DIR) + "/standard_grid.png";
    ASSERT_TRUE(save_window_png(*grid, path));
    paint();
    // The frame, the check symbol of row 2, and the focused current row.
    EXPECT_EQ(m_picture.Canvas()->Pixels(0, 0), rgb(grid->Colors()->BorderLo()));
    EXPECT_EQ(m_picture.Canvas()->Pixels(5, grid->Height() - 1), rgb(grid->Colors()->BorderHi()));
    const KV_Colors& k = *grid->Colors();
    TRect current = grid->CellRect(1, 3);
    EXPECT_EQ(pixel(current.Left + 140, current.Top),
              glass_top(k.FocusGradientHi(), k.FocusGradientMid(), k.FocusGradientLo(), current));
    TRect check = grid->CellRect(0, 2);
    bool symbol = false;
    for (int y = check.Top; y < check.Bottom; ++y) {
        for (int x = check.Left; x < check.Right; ++x)
            symbol |= GetRValue(COLORREF(pixel(x, y))) < 100;
    }
    EXPECT_TRUE(symbol);
    KV_standard_grid::CheckboxImages.setList(nullptr);
    KV_standard_grid::CheckboxImages.unchecked = KV_standard_grid::CheckboxImages.checked = -1;
    KV_standard_grid::CheckboxImages.grayed = 0;
}

TEST_F(StandardGridTest, RightClickShowsTheMenuOfTheRowKind)
{
    grid->UpdateView();
    TPopupMenu data(nullptr), head(nullptr);
    data.SetName(u"data");
    head.SetName(u"head");
    for (TPopupMenu* menu : {&data, &head}) {
        auto* item = new TMenuItem(nullptr);
        item->SetCaption(u"Copy");
        menu->Items()->Add(item);
    }
    grid->setPopupMenu(0, &data);
    grid->setPopupMenu(1, &head);
    m_user.answer_popup(std::nullopt);
    m_user.answer_popup(std::nullopt);
    for (auto [col, row] : {std::pair{2, 0}, std::pair{3, 2}}) {
        TRect r = grid->CellRect(col, row);
        LPARAM at = MAKELPARAM(r.Left + 3, r.Top + 3);
        grid->Perform(WM_RBUTTONDOWN, MK_RBUTTON, at);
        grid->Perform(WM_RBUTTONUP, 0, at);
    }
    ASSERT_EQ(m_user.questions().size(), 2u);
    EXPECT_EQ(m_user.questions()[0].text, u"head");
    EXPECT_EQ(m_user.questions()[1].text, u"data");
    EXPECT_EQ(grid->Col(), 3);  // a right click on data makes the cell current
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(StandardGridTest, DoubleClickOnAHeaderBorderSizesTheColumn)
{
    grid->DblClickAdjustColumnSize = true;
    grid->UpdateView();
    text(1, 2, u"a rather long text");
    std::vector<int> heads;
    grid->OnDblClickHead = [&](TObject*, int col, int) { heads.push_back(col); };
    auto double_click = [this](int x, int y) {
        grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        grid->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        grid->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
        grid->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    TRect r = grid->CellRect(1, 0);
    double_click(r.Right - 1, 5);
    int expected = 18 * 6 + m_fonts[0].avgWidth + 1;  // the text, its margin and the grid line
    EXPECT_EQ(grid->ColWidths(1), expected);
    EXPECT_TRUE(heads.empty());
    TRect middle = grid->CellRect(2, 0);
    double_click((middle.Left + middle.Right) / 2, 5);
    EXPECT_EQ(heads, std::vector<int>{2});
}

// Sizing to content walks left over hidden columns; reaching the fixed columns it answers the
// column left of the last one it tried.
TEST_F(StandardGridTest, NearestVisibleColumnWalksLeftOverHiddenColumns)
{
    struct Case {
        const char* name;
        int fixedCols;
        std::vector<int> hidden;
        int col;
        int expected;
    };
    const Case cases[] = {
        {"visible itself", 1, {2}, 3, 3},
        {"over two hidden", 1, {2, 3}, 3, 1},
        {"hidden first data column", 1, {1, 2}, 2, 0},
        {"hidden fixed column too", 1, {0, 1, 2}, 2, -1},
        {"into two fixed columns", 2, {1, 2}, 2, 0},
        {"visible fixed column", 2, {2}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetFixedCols(c.fixedCols);
        for (int col = 0; col < grid->ColCount(); ++col)
            grid->SetColWidths(col, 40);
        for (int col : c.hidden)
            grid->SetColWidths(col, -1);
        EXPECT_EQ(grid->getNearestVisibleColumn(c.col), c.expected);
    }
}

// A double click by a header cell's left edge sizes the visible column before it. A fixed column
// keeps its width, and so does the align column, which keeps its minimum too.
TEST_F(StandardGridTest, DoubleClickByALeftEdgeSizesTheVisibleColumnBefore)
{
    grid->DblClickAdjustColumnSize = true;
    for (int col = 0; col < grid->ColCount(); ++col)
        grid->SetColWidths(col, 40);
    grid->SetColWidths(2, -1);
    grid->setAlignColNumber(4);
    grid->UpdateView();
    const int spare = grid->ColWidths(4);
    text(0, 2, u"a long text in the fixed column");
    text(1, 2, u"a rather long text");
    text(4, 2, u"a text far wider than the spare width");
    auto double_click = [this](int x) {
        grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
        grid->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
        grid->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, 5));
        grid->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
    };
    double_click(grid->CellRect(3, 0).Left + 1);
    EXPECT_EQ(grid->ColWidths(1), 18 * 6 + m_fonts[0].avgWidth + 1);
    EXPECT_EQ(grid->ColWidths(2), -1);
    EXPECT_EQ(grid->ColWidths(3), 40);

    double_click(grid->CellRect(1, 0).Left + 1);
    EXPECT_EQ(grid->ColWidths(0), 40);

    double_click(grid->CellRect(4, 0).Right - 1);
    EXPECT_EQ(grid->AlignColMinWidth(), 0);
    EXPECT_EQ(grid->ColWidths(4), spare - (18 * 6 + m_fonts[0].avgWidth + 1 - 40));
}

// Dragging a column border from beside its line sizes the column by the distance the mouse
// moved, not by where the press fell, and tells of it; a width set by the program does not.
TEST_F(StandardGridTest, DraggingAColumnBorderSizesByTheDistanceMoved)
{
    TGridOptions options = grid->Options();
    options << goColSizing;
    grid->SetOptions(options);
    grid->UpdateView();
    int told = 0;
    grid->OnColSizeChanged = [&](TObject*) { ++told; };
    auto drag = [this](int from, int to) {
        grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, 5));
        grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, 5));
        grid->Perform(WM_LBUTTONUP, 0, MAKELPARAM(to, 5));
    };
    const int width = grid->ColWidths(1);
    const int line = grid->CellRect(1, 0).Right;
    drag(line - 2, line + 8);
    EXPECT_EQ(grid->ColWidths(1), width + 10);
    drag(line + 10 + 2, line + 10 + 2 - 25);
    EXPECT_EQ(grid->ColWidths(1), width - 15);
    EXPECT_EQ(told, 2);
    grid->SetColWidths(1, width);
    EXPECT_EQ(told, 2);
}

// With AlwaysSelectCell a click on the current cell asks the select events once more; a click on
// any other cell asks as often as without it.
TEST_F(StandardGridTest, AlwaysSelectCellAsksAgainForTheCurrentCellOnly)
{
    grid->SetRowCount(6);
    grid->UpdateView();
    int asked = 0;
    grid->OnSelectCellEx = [&](TObject*, GridSelectCell&) { ++asked; };
    auto asks = [&](bool always, int col, int row) {
        grid->AlwaysSelectCell = always;
        grid->SetCol(1);
        grid->setRow(2);
        asked = 0;
        click(col, row);
        return asked;
    };
    EXPECT_EQ(asks(true, 1, 2), asks(false, 1, 2) + 1);
    EXPECT_EQ(asks(true, 2, 2), asks(false, 2, 2));
    EXPECT_EQ(asks(true, 1, 4), asks(false, 1, 4));
}

// While repainting is denied a paint draws nothing; allowing it again makes up for what was held
// back by repainting the whole grid.
TEST_F(StandardGridTest, RepaintHeldBackIsMadeUpWhenAllowed)
{
    grid->UpdateView();
    grid->DenyRepaint();
    EXPECT_FALSE(grid->CanRepaint());
    const TRect head = grid->CellRect(1, 0);
    const TColor held = paint_at(head.Left + 5, head.Top + 5);
    ValidateRect(grid->Handle(), nullptr);
    grid->AllowRepaint();
    EXPECT_TRUE(grid->CanRepaint());
    bool all = false;
    win::invalid_rects(grid->Handle(), &all);
    EXPECT_TRUE(all);
    EXPECT_NE(paint_at(head.Left + 5, head.Top + 5), held);  // the header's face
}

// A menu shown in both slots stays watched while one slot still shows it: freed, it leaves
// neither slot pointing at it.
TEST_F(StandardGridTest, FreedMenuLeavesEverySlotThatShowedIt)
{
    auto* shared = new TPopupMenu(nullptr);
    TPopupMenu other(nullptr);
    grid->setPopupMenu(0, shared);
    grid->setPopupMenu(1, shared);
    grid->setPopupMenu(0, &other);
    delete shared;
    EXPECT_EQ(grid->PopupMenu(), &other);
    EXPECT_EQ(grid->PopupMenuHead(), nullptr);
}

// The first data row is data: a double click there is the grid's own, the header row above it
// raises the header's event.
TEST_F(StandardGridTest, DoubleClickTellsTheHeaderFromTheFirstDataRow)
{
    grid->UpdateView();
    ASSERT_GE(grid->FixedRows(), 1);
    std::vector<int> heads;
    int data = 0;
    grid->OnDblClickHead = [&](TObject*, int, int row) { heads.push_back(row); };
    grid->OnDblClick = [&](TObject*) { ++data; };
    for (int row : {grid->FixedRows() - 1, grid->FixedRows()}) {
        TRect r = grid->CellRect(2, row);
        LPARAM at = MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
        grid->Perform(WM_LBUTTONUP, 0, at);
        grid->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        grid->Perform(WM_LBUTTONUP, 0, at);
    }
    EXPECT_EQ(heads, std::vector<int>{grid->FixedRows() - 1});
    EXPECT_EQ(data, 1);
}

// A new font shows on every cell: the whole grid is painted again.
TEST_F(StandardGridTest, NewFontRepaintsTheWholeGrid)
{
    grid->UpdateView();
    ValidateRect(grid->Handle(), nullptr);
    grid->Font()->SetSize(grid->Font()->Size() + 3);
    bool all = false;
    win::invalid_rects(grid->Handle(), &all);
    EXPECT_TRUE(all);
}

// An auto-sized grid that grows with its rows measures them once: the new height does not start
// the measuring again from within.
TEST_F(StandardGridTest, AutoSizedGridMeasuresItsRowsOnceAsItsHeightFollows)
{
    grid->SetRowCount(4);
    grid->UpdateView();
    std::map<int, int> measured;
    int told = 0;
    grid->OnDrawCellSetRowHeight = [&](TObject*, int row, int&) { ++measured[row]; };
    grid->OnRowSizeChanged = [&](TObject*) { ++told; };
    const int before = grid->Height();
    grid->setAutoSize(true);
    ASSERT_NE(grid->Height(), before);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(measured, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
}

// The header gradient runs from the set's first colour at the top to its second at the bottom, in
// the header row and in a fixed-type cell, and the other way in a reversed one. The grid draws with
// its own copy of a set it is given, and every change to that copy shows at once.
TEST_F(StandardGridTest, HeaderGradientRunsDownFromTheFirstColourAndUpWhenReversed)
{
    grid->setAutoRowHeight(false);
    grid->SetRowHeights(0, 28);
    grid->SetRowHeights(2, 28);
    grid->UpdateView();
    cells[{1, 2}] = [](GridCellData& c) { c.cellType = gctFixed; };
    cells[{2, 2}] = [](GridCellData& c) { c.cellType = gctFixedReversed; };
    KV_Colors colours;
    colours.set_colors(KV_Colors::GradientHiSlot, TColor(0x0000FF));
    colours.set_colors(KV_Colors::GradientLoSlot, TColor(0xFF0000));
    ValidateRect(grid->Handle(), nullptr);
    grid->setColors(colours);
    bool all = false;
    win::invalid_rects(grid->Handle(), &all);
    EXPECT_TRUE(all);
    auto red = [](TColor c) { return GetRValue(COLORREF(c)) > GetBValue(COLORREF(c)); };
    auto top = [this](int col, int row) { return pixel(grid->CellRect(col, row).Left + 5, grid->CellRect(col, row).Top + 2); };
    auto bottom = [this](int col, int row) {
        return pixel(grid->CellRect(col, row).Left + 5, grid->CellRect(col, row).Bottom - 2);
    };
    paint();
    EXPECT_TRUE(red(top(1, 0)));
    EXPECT_FALSE(red(bottom(1, 0)));
    EXPECT_TRUE(red(top(1, 2)));
    EXPECT_FALSE(red(bottom(1, 2)));
    EXPECT_FALSE(red(top(2, 2)));
    EXPECT_TRUE(red(bottom(2, 2)));

    colours.set_colors(KV_Colors::GradientHiSlot, TColor(0x00FF00));
    paint();
    EXPECT_TRUE(red(top(1, 0)));
    grid->Colors()->set_colors(KV_Colors::GradientHiSlot, TColor(0x00FF00));
    paint();
    EXPECT_GT(GetGValue(COLORREF(top(1, 0))), GetRValue(COLORREF(top(1, 0))));
}

// A background handler paints under the grid's own background, unless it says it has painted the
// background itself; it gets the cell in the bitmap's coordinates.
TEST_F(StandardGridTest, BackgroundHandlerTakesThePlaceOfTheBackgroundOnlyWhenItSaysSo)
{
    grid->UpdateView();
    std::vector<TRect> rects;
    grid->OnCellDrawBackground = [&](TObject*, TCanvas* canvas, TRect rect, GridCellData& c, bool& doDefault) {
        if (c.row != 2 || (c.col != 1 && c.col != 2))
            return;
        rects.push_back(rect);
        canvas->Brush()->SetColor(clLime);
        canvas->FillRect(rect);
        doDefault = c.col == 1;
    };
    paint();
    const TRect kept = grid->CellRect(1, 2), own = grid->CellRect(2, 2);
    EXPECT_EQ(pixel(kept.Left + 3, kept.Top + 3), clWhite);
    EXPECT_EQ(pixel(own.Left + 3, own.Top + 3), clLime);
    EXPECT_EQ(rects, (std::vector<TRect>{TRect(0, 0, kept.Width(), kept.Height()), TRect(0, 0, own.Width(), own.Height())}));
}

// With the option, the data cells of a checked row look selected; its fixed column and the
// unchecked rows do not, nor do checked rows without the option.
TEST_F(StandardGridTest, CheckedRowsLookSelectedWithTheOption)
{
    grid->SetRowCount(5);
    grid->UpdateView();
    grid->SetCol(2);
    grid->setRow(4);
    grid->checkRow(2, true);
    auto selected = [this](int col, int row) { return (grid->GetCellState(col, row) & GCS_SELECTED) != 0; };
    EXPECT_FALSE(selected(1, 2));
    grid->UseChecksOptions = TChecksOptions{ucDrawSelected};
    EXPECT_TRUE(selected(1, 2));
    EXPECT_TRUE(selected(4, 2));
    EXPECT_FALSE(selected(0, 2));
    EXPECT_FALSE(selected(1, 3));
    const TRect r = grid->CellRect(1, 2);
    const KV_Colors& k = *grid->Colors();
    EXPECT_EQ(paint_at(r.Left + 3, r.Top), glass_top(k.SelGradientHi(), k.SelGradientMid(), k.SelGradientLo(), r));
}

// Sizing a column to its content measures the text or the sub-text, whichever is wider, from where
// the text rectangle begins; a merged cell or one without text counts nothing, and a limit of rows
// measures only that many rows from the top.
TEST_F(StandardGridTest, ColumnSizedToItsContentMeasuresWhatItsCellsShow)
{
    grid->SetRowCount(5);
    grid->UpdateView();
    const int chars = 6, margin = m_fonts[0].avgWidth, line = grid->GridLineWidth();
    struct Case {
        const char* name;
        CellFill fill;
        int row;
        int maxRows;
        int textLeft;
        int width;
    };
    const Case cases[] = {
        {"text", [](GridCellData& c) { c.text = u"aaaa"; }, 2, 0, 0, 4 * chars + margin + line},
        {"wider sub-text", [](GridCellData& c) { c.text = u"aa"; c.subText = u"aaaaaaaa"; }, 2, 0, 0,
         8 * chars + m_fonts[10].avgWidth + line},
        {"narrower sub-text", [](GridCellData& c) { c.text = u"aaaaaaaa"; c.subText = u"aa"; }, 2, 0, 0,
         8 * chars + margin + line},
        {"text rectangle moved right", [](GridCellData& c) { c.text = u"aaaa"; }, 2, 0, 7, 4 * chars + margin + 7 + line},
        {"merged", [](GridCellData& c) { c.text = u"aaaaaaaa"; c.AddStateFlag(GCS_MERGED); }, 2, 0, 0,
         KV_standard_grid::minColumnWidth + line},
        {"no text drawn", [](GridCellData& c) { c.text = u"aaaaaaaa"; c.RemoveDrawFlag(GCD_TEXT); }, 2, 0, 0,
         KV_standard_grid::minColumnWidth + line},
        {"last row of the limit", [](GridCellData& c) { c.text = u"aaaa"; }, 3, 4, 0, 4 * chars + margin + line},
        {"row beyond the limit", [](GridCellData& c) { c.text = u"aaaa"; }, 3, 3, 0, KV_standard_grid::minColumnWidth + line},
        {"limit beyond the rows", [](GridCellData& c) { c.text = u"aaaa"; }, 4, 9, 0, 4 * chars + margin + line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cells.clear();
        cells[{2, c.row}] = c.fill;
        grid->OnCellTextRect = [&c](TObject*, TRect& r, GridCellData&) { r.Left += c.textLeft; };
        grid->adjustColumnSize(2, c.maxRows);
        EXPECT_EQ(grid->ColWidths(2), c.width);
    }
    grid->OnCellTextRect = nullptr;
}

// A grid line wider than the hit zone is a zone of its own width: a press on any of its pixels
// starts sizing the column, a press on the pixel beside it on either side does not.
TEST_F(StandardGridTest, AGridLineWiderThanTheZoneSizesOnItsWholeWidth)
{
    TGridOptions options = grid->Options();
    options << goColSizing;
    grid->SetOptions(options);
    grid->SetGridLineWidth(9);
    grid->UpdateView();
    const int line = grid->CellRect(1, 0).Right;
    std::vector<bool> sizing;
    for (int x : {line - 1, line, line + 8, line + 9}) {
        const LPARAM at = MAKELPARAM(x, 5);
        grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
        sizing.push_back(grid->GridState() == gsColSizing);
        grid->Perform(WM_LBUTTONUP, 0, at);
    }
    EXPECT_EQ(sizing, (std::vector<bool>{false, true, true, false}));
}

// Switching the check marks off and on again starts afresh: no row is checked, none is counted,
// and every row can be checked again. Clearing them leaves none counted either.
TEST_F(StandardGridTest, SwitchingOrClearingChecksLeavesNoRowCounted)
{
    grid->SetRowCount(5);
    grid->UpdateView();
    grid->checkRow(2, true);
    grid->checkRow(4, true);
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        grid->setUseChecks(on);
        EXPECT_EQ(grid->UseChecks(), on);
        EXPECT_EQ(checked_rows(), std::set<int>{});
        EXPECT_EQ(grid->CheckCount(), 0);
        EXPECT_FALSE(grid->IsChecked());
    }
    EXPECT_TRUE(grid->checkRow(4, true));
    EXPECT_EQ(grid->CheckCount(), 1);
    EXPECT_EQ(checked_rows(), std::set<int>{4});

    // Checking all counts the data rows, though the program checked the header row as well;
    // clearing leaves none counted all the same.
    grid->checkRow(0, true);
    grid->CheckAll();
    EXPECT_EQ(checked_rows(), (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(grid->CheckCount(), 4);
    grid->ClearChecks();
    EXPECT_EQ(checked_rows(), std::set<int>{});
    EXPECT_EQ(grid->CheckCount(), 0);
    EXPECT_FALSE(grid->IsChecked());
}

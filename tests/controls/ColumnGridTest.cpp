// The column grid's column model: ids against display positions, widths and hiding, fixed and
// align columns, reordering, set-up from its tables and the stored layout.

#include "common/Localization.h"
#include "controls/GridsConfig.h"
#include "controls/KV_column_grid.h"
#include "controls/KV_combo.h"
#include "controls/KV_line_edit.h"
#include "controls/KV_save_dialog.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowTest.h"
#include "tests/controls/DefaultGridFonts.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TReader.h"
#include "platform/vcl/TWriter.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/WindowImage.h"
#include "platform/win/Input.h"
#include "platform/win/WindowPainting.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using test_support::repainted;
using test_support::WindowTest;

namespace {

const GRID_COLUMN kColumns[] = {
    {"name", u"Name", u"WWWWWWWWWW", 0, false},
    {"size", u"Size", u"000000", 60, false},
    {"kind", u"Kind\nof part", u"WW", 0, false},
    {"mass", u"Mass", u"0000", 50, false},
    {"note", u"Note", nullptr, 80, false},
    {nullptr, u"Tag", nullptr, 40, false},
};

INIT_GRID make_init(int alignColId = -1, bool wideHeader = false)
{
    INIT_GRID init{6, 5, alignColId, 1, 1, {}, -1, wideHeader};
    std::strcpy(init.id, "parts");
    return init;
}

// The grid as its form's picture shows it, read at the grid's client points.
class GridPicture {
public:
    explicit GridPicture(KV_column_grid& grid) : m_grid(grid)
    {
        TCustomForm* form = GetParentForm(&grid);
        m_origin = TPoint{form->Left(), form->Top()};
        m_image.SetSize(form->Width(), form->Height());
        form->PaintTo(m_image.Canvas(), 0, 0);
    }
    TColor at(int x, int y)
    {
        const TPoint p = m_grid.ClientToScreen(TPoint{x, y});
        return m_image.Canvas()->Pixels(p.X - m_origin.X, p.Y - m_origin.Y);
    }
    // Dark ink (text, glyphs) inside the rectangle of client points.
    bool has_dark_ink(const TRect& r)
    {
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                const COLORREF c = COLORREF(at(x, y));
                if (GetRValue(c) < 0x60 && GetGValue(c) < 0x60 && GetBValue(c) < 0x60)
                    return true;
            }
        return false;
    }

private:
    KV_column_grid& m_grid;
    TPoint m_origin;
    TBitmap m_image;
};

class ColumnGridTest : public WindowTest {
protected:
    ColumnGridTest()
    {
        SetLocalizationEvent(nullptr);  // the library's own texts, whatever an earlier test left
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 600, 240);
        m_grid = new KV_column_grid(&m_form);
        m_grid->setFontTable(m_fonts.table);
        m_grid->setTextElemTable(default_text_elem);
        m_grid->SetParent(&m_form);
        m_grid->SetBounds(10, 10, 580, 200);
        m_grid->SetColCount(6);
    }

    void set_up(int alignColId = -1, bool wideHeader = false)
    {
        m_init = make_init(alignColId, wideHeader);
        m_grid->init_grid(&m_init, kColumns);
    }

    // Columns 1 and 3 share the spare width, and a seventh platform column of 30 pixels stands
    // beyond the descriptions.
    void set_up_two_align_columns_and_one_undescribed()
    {
        set_up(-2);
        for (int id : {1, 3})
            m_grid->Columns->getColumn(id)->Align = true;
        m_grid->DontUpdateView();
        m_grid->setColCount(7);
        m_grid->SetColWidths(6, 30);
    }

    std::vector<int> ids() const
    {
        std::vector<int> result;
        for (int p = 0; p < m_grid->ColCount(); ++p)
            result.push_back(m_grid->get_col_id(p));
        return result;
    }

    // Both tables are inverse permutations over the column count.
    void expect_permutation() const
    {
        std::vector<int> seen = ids();
        for (int p = 0; p < m_grid->ColCount(); ++p)
            EXPECT_EQ(m_grid->get_col_nr(seen[static_cast<size_t>(p)]), p);
        std::sort(seen.begin(), seen.end());
        for (int i = 0; i < m_grid->ColCount(); ++i)
            EXPECT_EQ(seen[static_cast<size_t>(i)], i);
    }

    DefaultGridFonts m_fonts;
    TForm m_form{nullptr, 0};
    KV_column_grid* m_grid{nullptr};
    INIT_GRID m_init{};
};

TEST_F(ColumnGridTest, IdsAndPositionsPassThroughUntilSetUp)
{
    m_grid->SetColWidths(3, -1);
    EXPECT_EQ(m_grid->get_col_id(3), 3);
    EXPECT_EQ(m_grid->get_col_nr(9), 9);
    EXPECT_TRUE(m_grid->getColHidden(3));
    EXPECT_FALSE(m_grid->getColHidden(2));
    // Choosing columns is offered only once the grid has its columns.
    TMenuItem* choose = m_grid->gridMenu()->Items()->Items(0);
    EXPECT_EQ(choose->Caption(), UnicodeString(u"Wybierz kolumny"));
    EXPECT_FALSE(choose->Visible());

    set_up();
    EXPECT_TRUE(choose->Visible());
    for (auto [arg, expected] : std::vector<std::pair<int, int>>{{-2, -2}, {-1, -1}, {6, -1}, {0, 0}, {5, 5}}) {
        EXPECT_EQ(m_grid->get_col_id(arg), expected) << arg;
        EXPECT_EQ(m_grid->get_col_nr(arg), expected) << arg;
    }
    EXPECT_TRUE(m_grid->getColHidden(6)) << "no column has that id";
    EXPECT_EQ(m_grid->Id, u"parts");
    EXPECT_EQ(m_grid->Columns->getColumn(5)->Id, AnsiString("5"));
    EXPECT_EQ(m_grid->FixedCols, 1);
    EXPECT_EQ(m_grid->GetFirstVisibleCol(-1), 1);
}

TEST_F(ColumnGridTest, SetUpWidthsComeFromMaskCaptionAndExtra)
{
    for (bool wide : {false, true}) {
        set_up(-1, wide);
        auto expected = [&](int id, int extra) {
            const KV_column* column = m_grid->Columns->getColumn(id);
            return std::max(m_grid->FindColWidth(column->Mask, u"", 0), m_grid->FindColWidth(u"", column->Caption, 0) + extra);
        };
        EXPECT_EQ(m_grid->Columns->getColumn(0)->Width, expected(0, m_grid->ButtonWidth + 1)) << wide;
        EXPECT_EQ(m_grid->Columns->getColumn(2)->Width, expected(2, wide ? 21 : 0)) << wide;
        EXPECT_EQ(m_grid->ColWidths(2), m_grid->Columns->getColumn(2)->Width) << wide;
        EXPECT_EQ(m_grid->ColWidths(1), 60) << wide;
    }
    // Empty texts measure nothing; a two-line caption measures its widest line.
    EXPECT_GE(m_grid->FindColWidth(u"", u"", 7), 7);
    EXPECT_LT(m_grid->FindColWidth(u"", u"", 7), 40);
    EXPECT_GT(m_grid->Columns->getColumn(0)->Width, m_grid->ButtonWidth + 30);
    EXPECT_LT(m_grid->Columns->getColumn(0)->Width, 400);
    EXPECT_EQ(m_grid->FindColWidth(u"", u"Kind\nof part", 0), m_grid->FindColWidth(u"", u"of part", 0));
}

TEST_F(ColumnGridTest, ExchangeColumnsCarriesEditorsAndWidths)
{
    set_up();
    auto* one = new KV_line_edit(&m_form);
    auto* two = new KV_line_edit(&m_form);
    one->SetParent(&m_form);
    two->SetParent(&m_form);
    m_grid->setColEditors(1, one);
    m_grid->setColEditors(2, two);
    const int width1 = m_grid->ColWidths(1);
    const int width2 = m_grid->ColWidths(2);

    m_grid->ExchangeColumns(1, 2, true);
    EXPECT_EQ(m_grid->get_col_id(1), 2);
    EXPECT_EQ(m_grid->get_col_nr(2), 1);
    EXPECT_EQ(m_grid->getColEditors(2), two);
    EXPECT_EQ(m_grid->getColEditors(1), one);
    EXPECT_EQ(m_grid->ColWidths(1), width2);
    EXPECT_EQ(m_grid->ColWidths(2), width1);
    expect_permutation();

    // Back in the designed order, each column keeps its editor.
    m_grid->set_to_default();
    EXPECT_EQ(m_grid->get_col_id(1), 1);
    EXPECT_EQ(m_grid->getColEditors(1), one);
    EXPECT_EQ(m_grid->getColEditors(2), two);
}

TEST_F(ColumnGridTest, ColumnMovedRotatesTheIds)
{
    set_up();
    // The owner hears of the move once, as of any grid's.
    std::vector<std::pair<int, int>> moved;
    m_grid->OnColumnMoved = [&](TObject*, int from, int to) { moved.emplace_back(from, to); };
    m_grid->ColumnMoved(2, 5);
    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 3, 4, 5, 2}));
    EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{2, 5}}));
    m_grid->OnColumnMoved = nullptr;
    m_grid->ColumnMoved(5, 2);
    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    m_grid->ColumnMoved(4, 1);
    m_grid->set_to_default();
    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    m_grid->ColumnMoved(1, 3);
    m_grid->setColCount(6);
    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// Back to the defaults, every column takes its designed width, one narrower than the least a
// user may drag to as well.
TEST_F(ColumnGridTest, DefaultsGiveEachColumnItsDesignedWidth)
{
    set_up();
    m_grid->Columns->getColumn(5)->Width = 6;
    m_grid->ColumnMoved(5, 1);
    m_grid->set_to_default();
    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(m_grid->ColWidths(5), 6);
    EXPECT_EQ(m_grid->ColWidths(4), 80);
}

// The searches for shown columns go by position, past hidden ones, and answer 0 when none is
// left; the backward one stops at the stored fixed-column count.
TEST_F(ColumnGridTest, FirstAndLastShownColumnsAroundAColumn)
{
    set_up();
    m_grid->ExchangeColumns(1, 4, true);  // positions hold the ids 0 4 2 3 1 5
    m_grid->setColHidden(2, true);
    m_grid->setColHidden(5, true);
    struct Case {
        int fixed;
        int id;
        int first, last;
    };
    const Case cases[] = {
        {1, -1, 1, 4}, {1, 4, 3, 0}, {1, 3, 4, 1}, {1, 1, 0, 3},
        {2, -1, 3, 4}, {2, 3, 4, 0}, {2, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fixed " << c.fixed << ", id " << c.id);
        m_grid->setFixedCols(c.fixed);
        EXPECT_EQ(m_grid->GetFirstVisibleCol(c.id), c.first);
        EXPECT_EQ(m_grid->GetFirstVisibleColId(c.id), m_grid->get_col_id(c.first));
        EXPECT_EQ(m_grid->GetLastVisibleCol(c.id), c.last);
    }
}

// A grid made while export is switched off offers its export command disabled, with nothing to run.
TEST_F(ColumnGridTest, AGridMadeWhileExportIsOffHasItsExportCommandDisabled)
{
    TMenuItem* offered = m_grid->gridMenu()->Items()->Items(1);
    EXPECT_TRUE(offered->Enabled());
    EXPECT_TRUE(static_cast<bool>(offered->OnClick));
    KV_column_grid::EnableExport = false;
    auto* grid = new KV_column_grid(&m_form);
    KV_column_grid::EnableExport = true;
    TMenuItem* item = grid->gridMenu()->Items()->Items(1);
    EXPECT_EQ(item->Caption(), offered->Caption());
    EXPECT_FALSE(item->Enabled());
    EXPECT_FALSE(static_cast<bool>(item->OnClick));
    for (int i : {0, 2, 3})
        EXPECT_TRUE(grid->gridMenu()->Items()->Items(i)->Enabled()) << i;
    // Each item shows the picture of its own index.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(grid->gridMenu()->Items()->Items(i)->ImageIndex(), i);
}

TEST_F(ColumnGridTest, BackToDefaultTheAlignColumnShrinksToItsDesignedWidthAgain)
{
    set_up(4);
    const int note = m_grid->get_col_nr(4);
    // Widened by the user, the align column keeps that width however narrow the grid gets.
    m_grid->setColWidths(note, 150);
    m_grid->SetWidth(200);
    EXPECT_EQ(m_grid->ColWidths(note), 150);
    m_grid->set_to_default();
    m_grid->SetWidth(210);
    EXPECT_EQ(m_grid->ColWidths(note), 80);
}

// Back to the set-up in a wide grid, the align column takes the spare width at once, without
// waiting for the next resize.
TEST_F(ColumnGridTest, BackToDefaultTheAlignColumnTakesTheSpareWidthAtOnce)
{
    set_up(4);
    const int note = m_grid->get_col_nr(4);
    const int spare = m_grid->ColWidths(note);
    ASSERT_GT(spare, 80);
    m_grid->setColWidths(m_grid->get_col_nr(1), 30);
    m_grid->set_to_default();
    EXPECT_EQ(m_grid->ColWidths(m_grid->get_col_nr(1)), 60);
    EXPECT_EQ(m_grid->ColWidths(note), spare);
}

TEST_F(ColumnGridTest, ExchangingTwoOtherColumnsLeavesTheAlignColumnTheSpareWidth)
{
    set_up(4);
    const int note = m_grid->get_col_nr(4);
    const int spare = m_grid->ColWidths(note);
    ASSERT_GT(spare, 80);
    m_grid->ExchangeColumns(1, 2, true);
    EXPECT_EQ(m_grid->get_col_nr(4), note);
    EXPECT_EQ(m_grid->ColWidths(note), spare);
}

TEST_F(ColumnGridTest, HidingAndShowingKeepsTheWidth)
{
    set_up();
    for (int id : {3, 0}) {
        SCOPED_TRACE(id);
        m_grid->setColWidths(m_grid->get_col_nr(id), 70);
        m_grid->setColHidden(id, true);
        EXPECT_TRUE(m_grid->getColHidden(id));
        EXPECT_EQ(m_grid->ColWidths(m_grid->get_col_nr(id)), -1);
        m_grid->setColHidden(id, false);
        EXPECT_FALSE(m_grid->getColHidden(id));
        EXPECT_EQ(m_grid->ColWidths(m_grid->get_col_nr(id)), 70);
    }
}

TEST_F(ColumnGridTest, HiddenBorderColumnsJoinTheFixedArea)
{
    set_up();
    m_grid->setColHidden(0, true);
    m_grid->setColHidden(1, true);
    m_grid->setFixedCols(1);
    EXPECT_EQ(m_grid->FixedCols, 1);
    EXPECT_EQ(static_cast<const TStringGrid*>(m_grid)->FixedCols(), 2);
    EXPECT_EQ(m_grid->GetFirstVisibleCol(-1), 2);
    EXPECT_EQ(m_grid->GetLastVisibleCol(-1), 5);
}

TEST_F(ColumnGridTest, AlignColumnFixedOnlyWhileNotTheLastVisible)
{
    set_up(2);
    EXPECT_FALSE(m_grid->getAlignColFixed());
    m_grid->setAlignColFixed(true);
    EXPECT_EQ(static_cast<const TStringGrid*>(m_grid)->FixedCols(), 3);
    EXPECT_TRUE(m_grid->getAlignColFixed());
    m_grid->setAlignColFixed(false);
    EXPECT_EQ(static_cast<const TStringGrid*>(m_grid)->FixedCols(), 1);
    // Fixed up to the last visible column it would leave nothing to scroll.
    for (int id : {3, 4, 5})
        m_grid->setColHidden(id, true);
    m_grid->setAlignColFixed(true);
    EXPECT_FALSE(m_grid->getAlignColFixed());

    // With the last column as align column nothing would be left to scroll: the fixed count stays.
    set_up(5);
    m_grid->setAlignColFixed(true);
    EXPECT_EQ(static_cast<const TStringGrid*>(m_grid)->FixedCols(), 1);
}

TEST_F(ColumnGridTest, AlignColumnsShareTheSpareWidth)
{
    set_up(-2);
    for (int id : {1, 3, 4})
        m_grid->Columns->getColumn(id)->Align = true;
    int used = 6 * m_grid->GridLineWidth();
    for (int id : {0, 2, 5})
        used += m_grid->ColWidths(m_grid->get_col_nr(id));
    // With the view updating, every width change would share the client width again.
    m_grid->DontUpdateView();

    struct Case {
        int free;
        int minWidth;
        std::vector<int> widths;
    };
    // Without room, and without a minimum, each keeps the library's least column width.
    const int least = KV_standard_grid::minColumnWidth;
    for (const Case& c : {Case{100, 0, {33, 33, 34}}, Case{100, 40, {40, 40, 40}}, Case{-10, 25, {25, 25, 25}},
                          Case{-10, 0, {least, least, least}}, Case{0, 0, {least, least, least}}}) {
        m_grid->setAlignColMinWidth(c.minWidth);
        m_grid->recalcAlignColSize(used + c.free);
        EXPECT_EQ((std::vector<int>{m_grid->ColWidths(1), m_grid->ColWidths(3), m_grid->ColWidths(4)}), c.widths) << c.free;
    }
    // A hidden align column takes no share.
    m_grid->setColHidden(4, true);
    m_grid->setAlignColMinWidth(0);
    m_grid->recalcAlignColSize(used + 100 - 1);
    EXPECT_EQ(m_grid->ColWidths(1), 49);
    EXPECT_EQ(m_grid->ColWidths(3), 50);
}

// A platform column beyond the column descriptions is not an align column: the spare width is
// shared by the described ones alone.
TEST_F(ColumnGridTest, AColumnWithoutADescriptionTakesNoShare)
{
    set_up_two_align_columns_and_one_undescribed();
    int used = 7 * m_grid->GridLineWidth();
    for (int p : {0, 2, 4, 5})
        used += m_grid->ColWidths(p);
    m_grid->setAlignColMinWidth(0);
    m_grid->recalcAlignColSize(used + 101);
    EXPECT_EQ((std::vector<int>{m_grid->ColWidths(1), m_grid->ColWidths(3), m_grid->ColWidths(6)}), (std::vector<int>{50, 51, 30}));
}

// The share goes by the first positions, one for each description: a column without one that an
// exchange brought among them takes a share, and a described column moved past them neither takes
// one nor counts as used.
TEST_F(ColumnGridTest, TheShareCountsThePositionsOfTheDescribedColumns)
{
    set_up_two_align_columns_and_one_undescribed();
    m_grid->ExchangeColumns(2, 6, true);
    ASSERT_EQ(m_grid->get_col_id(2), 6);
    const int kind = m_grid->ColWidths(6);
    int used = 7 * m_grid->GridLineWidth();
    for (int p : {0, 4, 5})
        used += m_grid->ColWidths(p);
    m_grid->setAlignColMinWidth(0);
    m_grid->recalcAlignColSize(used + 101);
    EXPECT_EQ((std::vector<int>{m_grid->ColWidths(1), m_grid->ColWidths(2), m_grid->ColWidths(3), m_grid->ColWidths(6)}),
              (std::vector<int>{33, 33, 35, kind}));
}

// Adjusting the column sizes fits every shown scrollable column to its widest text, the last
// column included, up to a row limit (0: all rows); the fixed and hidden columns keep theirs and
// the align column takes the spare width. The header menu's last item adjusts over all rows.
TEST_F(ColumnGridTest, AdjustingColumnSizesFitsTheScrollableColumnsToTheirTexts)
{
    test_support::FixedFontMetrics fixed;
    set_up(4);
    m_grid->setColHidden(3, true);
    const std::map<std::pair<int, int>, UnicodeString> texts{
        {{1, 1}, u"ab"}, {{1, 3}, u"a rather long text"}, {{2, 2}, u"abcdefghij"}, {{4, 1}, u"a note"}, {{5, 2}, u"last column text"}};
    std::set<int> asked;
    m_grid->OnCellData = [&](TObject*, GridCellData& c) {
        asked.insert(c.col);
        if (auto t = texts.find({c.col, c.row}); t != texts.end())
            c.text = t->second;
    };
    // Six pixels a character, the font's margin, the grid line.
    const auto fit = [this](int characters) { return characters * 6 + m_fonts.table[0].avgWidth + 1; };
    const int fixedWidth = m_grid->ColWidths(0);
    const auto spare = [this] {
        int used = m_grid->ColCount() * m_grid->GridLineWidth();
        for (int p = 0; p < m_grid->ColCount(); ++p)
            used += p == 4 ? 0 : m_grid->ColWidths(p);
        return m_grid->ClientWidth() - used;
    };

    m_grid->AdjustAllColSizes(3);
    EXPECT_EQ(m_grid->ColWidths(0), fixedWidth);
    EXPECT_EQ(m_grid->ColWidths(1), fit(4)) << "the caption: the long text lies just below the rows measured";
    EXPECT_EQ(m_grid->ColWidths(2), fit(10));
    EXPECT_EQ(m_grid->ColWidths(3), -1);
    EXPECT_EQ(m_grid->ColWidths(5), fit(16));
    EXPECT_EQ(m_grid->ColWidths(4), spare());
    EXPECT_EQ(*asked.rbegin(), m_grid->ColCount() - 1) << "no cell beyond the last column";

    m_grid->DblClickAdjustColumnSize = true;
    m_user.answer_popup(m_grid->gridMenu()->Items()->Items(3)->Caption());
    m_grid->popupGridMenu();
    EXPECT_EQ(m_grid->ColWidths(1), fit(18));
    EXPECT_EQ(m_grid->ColWidths(4), spare());
}

TEST_F(ColumnGridTest, GridTitleAndDocumentName)
{
    struct Case {
        const char16_t* id;
        const char16_t* path;
        const char16_t* title;
    };
    for (const Case& c : {Case{u"parts", u"", u"parts"}, Case{u"", u"/models/axle.v2.tmr", u"axle.v2"},
                          Case{u"parts", u"/models/axle.tmr", u"axle - parts"}}) {
        m_grid->Id = c.id;
        m_grid->SetDocumentNameFromFileName(c.path);
        EXPECT_EQ(m_grid->getGridTitle(), c.title);
    }
    EXPECT_EQ(m_grid->documentFolder(), u"/models/");
}

TEST_F(ColumnGridTest, PublishedPropertiesCarryTheColumnsAndTheLayoutSwitches)
{
    set_up(4);
    KV_column* kind = m_grid->Columns->getColumn(2);
    kind->Align = true;
    kind->Tag = 7;
    kind->Hint = true;
    m_grid->Columns->getColumn(3)->Disable(true);
    m_grid->DocumentName = u"axle";
    m_grid->setButtonWidth(20);
    m_grid->setShowButtonAndMenu(false);

    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WriteRootComponent(m_grid);
    // Every flag is streamed as a boolean, as a designed form has it: the unlisted column's
    // Visible is written as False, like its Hidden as True.
    const auto* bytes = static_cast<const char*>(stream.Memory());
    const std::string written(bytes, bytes + stream.Size());
    const auto value_after = [&written](const std::string& name) {
        const std::size_t at = written.find(name);
        return at == std::string::npos ? -1 : int(written[at + name.size()]);
    };
    EXPECT_EQ(value_after("\x07Visible"), int(vaFalse));
    EXPECT_EQ(value_after("\x06Hidden"), int(vaTrue));
    // A number at its default is left out: only the column given a Tag writes one.
    std::size_t tags = 0;
    for (std::size_t at = written.find("\x03Tag"); at != std::string::npos; at = written.find("\x03Tag", at + 1))
        ++tags;
    EXPECT_EQ(tags, 1u);
    stream.SetPosition(0);
    auto* copy = new KV_column_grid(&m_form);
    TReader reader(&stream);
    reader.ReadRootComponent(copy);

    EXPECT_EQ(copy->ColCount(), 6);
    EXPECT_EQ(copy->Id, u"parts");
    EXPECT_EQ(copy->DocumentName, u"axle");
    EXPECT_EQ(copy->ButtonWidth, 20);
    EXPECT_FALSE(copy->ShowButtonAndMenu);
    EXPECT_EQ(copy->FixedCols, 1);
    ASSERT_EQ(copy->Columns->Count(), 6);
    for (int id = 0; id < 6; ++id) {
        const KV_column* a = m_grid->Columns->getColumn(id);
        const KV_column* b = copy->Columns->getColumn(id);
        EXPECT_EQ(b->Id, a->Id) << id;
        EXPECT_EQ(b->Caption, a->Caption) << id;
        EXPECT_EQ(b->Mask, a->Mask) << id;
        EXPECT_EQ(b->Width, a->Width) << id;
        EXPECT_EQ((std::vector<bool>{b->Hidden, b->Disabled, b->Hint, b->Visible(), b->Align}),
                  (std::vector<bool>{a->Hidden, a->Disabled, a->Hint, a->Visible(), a->Align}))
            << id;
        EXPECT_EQ(b->Tag, a->Tag) << id;
    }
    // A column read as not listed is hidden in the grid it arrives in.
    EXPECT_TRUE(copy->getColHidden(3));

    // Assigning a column copies the same fields.
    KV_column* other = copy->Columns->getColumn(1);
    other->Assign(*kind);
    EXPECT_EQ(other->Id, kind->Id);
    EXPECT_EQ(other->Caption, kind->Caption);
    EXPECT_EQ(other->Width, kind->Width);
    EXPECT_EQ((std::vector<bool>{other->Hidden, other->Disabled, other->Hint, other->Visible(), other->Align}),
              (std::vector<bool>{kind->Hidden, kind->Disabled, kind->Hint, kind->Visible(), kind->Align}));
    EXPECT_EQ(other->Tag, 7);
    delete copy;
}

// Disabling with hidden takes the column off the chooser's list; enabling lists it again.
TEST_F(ColumnGridTest, DisablingAndEnablingSetTheMarks)
{
    KV_columns columns(nullptr);
    KV_column* column = columns.Add();
    column->Disable(false);
    EXPECT_EQ((std::vector<bool>{column->Disabled, column->Hidden, column->Visible()}), (std::vector<bool>{true, false, true}));
    column->Disable(true);
    EXPECT_EQ((std::vector<bool>{column->Disabled, column->Hidden, column->Visible()}), (std::vector<bool>{true, true, false}));
    column->Enable(true);
    EXPECT_EQ((std::vector<bool>{column->Disabled, column->Hidden, column->Visible()}), (std::vector<bool>{false, true, true}));
    column->Disable(true);
    column->Enable(false);
    EXPECT_EQ((std::vector<bool>{column->Disabled, column->Hidden, column->Visible()}), (std::vector<bool>{false, false, true}));
}

// Assigning a column copies every field: a source with each one off its start value, onto a
// column that has them all at their start values.
TEST_F(ColumnGridTest, AssigningAColumnCopiesEveryField)
{
    KV_line_edit editor(&m_form);
    editor.SetName(u"edt_mass");
    KV_columns columns(nullptr);
    KV_column* source = columns.Add();
    source->Id = "mass";
    source->Caption = u"Mass\nin kg";
    source->Mask = u"0000";
    source->Hidden = true;
    source->Disabled = true;
    source->Hint = true;
    source->setVisible(false);
    source->Width = 44;
    source->Align = true;
    source->Tag = 7;
    source->Editor = &editor;
    KV_column* target = columns.Add();
    target->Assign(*source);
    EXPECT_EQ(target->Id, AnsiString("mass"));
    EXPECT_EQ(target->Caption, u"Mass\nin kg");
    EXPECT_EQ(target->GetDisplayName(), u"Mass\nin kg (0000) = edt_mass");
    EXPECT_EQ((std::vector<bool>{target->Hidden, target->Disabled, target->Hint, target->Visible(), target->Align}),
              (std::vector<bool>{true, true, true, false, true}));
    EXPECT_EQ(target->Width, 44);
    EXPECT_EQ(target->Tag, 7);
    EXPECT_EQ(target->Editor, &editor);
}

// A set-up width is the wider of the mask in the data font and the caption in the header font
// plus the extra; each text measures its drawn width, ten pixels and its font's margin, and an
// empty one its margin alone.
TEST_F(ColumnGridTest, FoundWidthIsTheWiderOfTheMeasuredMaskAndCaptionPlusTheExtra)
{
    test_support::FixedFontMetrics fixed;
    const int data = m_grid->GetKvFont(gctNormal).avgWidth;
    const int header = m_grid->GetKvFont(gctHeader).avgWidth;
    ASSERT_GT(data, 0);
    ASSERT_GT(header, 0);
    // Six pixels a character in both fonts.
    struct Case {
        const char16_t* mask;
        const char16_t* caption;
        int extra;
        int width;
    };
    for (const Case& c : {Case{u"abcd", u"", 0, 4 * 6 + 10 + data}, Case{u"", u"abc", 0, 3 * 6 + 10 + header},
                          Case{u"", u"", 5, std::max(data, header + 5)}, Case{u"abcd", u"ab", 30, 2 * 6 + 10 + header + 30},
                          Case{u"abcdefghij", u"ab", 30, 10 * 6 + 10 + data}}) {
        EXPECT_EQ(m_grid->FindColWidth(c.mask, c.caption, c.extra), c.width)
            << AnsiString(UnicodeString(c.mask)).c_str() << " | " << AnsiString(UnicodeString(c.caption)).c_str() << " + " << c.extra;
    }
}

// Row 0 holds the captions as header cells even in a grid without fixed rows: drawn in the
// header's frame colours, which an ordinary cell of the same column does not show. A press on its
// corner there is an ordinary press, not one of the header button.
TEST_F(ColumnGridTest, WithoutFixedRowsRowZeroStillShowsHeadersAndItsCornerIsNoButton)
{
    m_init = make_init();
    m_init.fixedRows = 0;
    m_grid->init_grid(&m_init, kColumns);
    m_grid->SetRow(3);
    m_form.Show();
    process_messages();
    ASSERT_EQ(m_grid->FixedRows(), 0);
    const TColor hi = TColor(0x00123456);
    m_grid->Colors()->set_colors(KV_Colors::HeaderBorderHiSlot, hi);
    {
        GridPicture picture(*m_grid);
        const TRect head = m_grid->CellRect(2, 0);
        const TRect data = m_grid->CellRect(2, 2);
        EXPECT_EQ(ColorToRGB(picture.at(head.Left, head.Top + 2)), ColorToRGB(hi));
        EXPECT_NE(ColorToRGB(picture.at(data.Left, data.Top + 2)), ColorToRGB(hi));
        EXPECT_TRUE(picture.has_dark_ink(head));
    }

    const TRect corner = m_grid->CellRect(0, 0);
    user_input::click(*m_grid, TPoint{corner.Left + 3, corner.Top + 3});
    process_messages();
    EXPECT_FALSE(m_grid->headerButtonPressed());
    EXPECT_TRUE(m_user.questions().empty());
}

// The sort column is kept by id: it stays on its column through exchanges, moves and the return
// to the set-up order.
TEST_F(ColumnGridTest, TheSortColumnFollowsItsColumn)
{
    set_up();
    m_grid->setSortColId(2);
    EXPECT_EQ(m_grid->SortColNumber(), 2);
    m_grid->ExchangeColumns(2, 4, true);  // ids 0 1 4 3 2 5
    EXPECT_EQ(m_grid->SortColNumber(), 4);
    EXPECT_EQ(m_grid->getSortColId(), 2);
    m_grid->ColumnMoved(4, 1);  // ids 0 2 1 4 3 5
    EXPECT_EQ(m_grid->SortColNumber(), 1);
    m_grid->set_to_default();
    EXPECT_EQ(m_grid->SortColNumber(), 2);
    m_grid->setSortColId(-1);
    EXPECT_EQ(m_grid->SortColNumber(), -1);
}

// An exchange keeps the fixed area as the fixed-column count and the align switch make it: a
// hidden column that leaves the border gives its place back, and a fixed align column keeps the
// area up to its new place.
TEST_F(ColumnGridTest, ExchangingColumnsKeepsTheFixedAreaAroundShownColumns)
{
    const auto platformFixed = [this] { return static_cast<const TStringGrid*>(m_grid)->FixedCols(); };
    set_up();
    m_grid->setColHidden(1, true);
    ASSERT_EQ(platformFixed(), 2);
    m_grid->ExchangeColumns(1, 3, true);  // the hidden column goes to position 3
    EXPECT_EQ(platformFixed(), 1);
    EXPECT_EQ(m_grid->FixedCols, 1);
    EXPECT_TRUE(m_grid->getColHidden(1));

    set_up(2);
    m_grid->setAlignColFixed(true);
    ASSERT_EQ(platformFixed(), 3);
    m_grid->ExchangeColumns(3, 4, true);
    EXPECT_EQ(platformFixed(), 3);
    EXPECT_TRUE(m_grid->getAlignColFixed());
    m_grid->ExchangeColumns(1, 2, true);  // the align column to position 1
    EXPECT_EQ(platformFixed(), 2);
    EXPECT_TRUE(m_grid->getAlignColFixed());
    EXPECT_EQ(m_grid->getAlignColId(), 2);
    EXPECT_EQ(m_grid->FixedCols, 1);
}

// Set-up from a designed column collection (the second form, without tables) gives each column
// its designed editor, takes the grid's options and check marks, and leaves the select handler
// that the application installed, unheard during the set-up and in place afterwards.
TEST_F(ColumnGridTest, SetUpGivesTheDesignedEditorsAndKeepsTheSelectHandler)
{
    set_up();
    auto* editor = new KV_line_edit(&m_form);
    editor->SetParent(&m_form);
    m_grid->Columns->getColumn(2)->Editor = editor;
    int asked = 0;
    m_grid->OnSelectCell = [&](TObject*, int, int, bool&) { ++asked; };
    m_grid->SetCol(3);
    asked = 0;
    m_grid->init_grid(&m_init, false);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(m_grid->Col(), 1);
    EXPECT_EQ(m_grid->getColEditors(2), editor);
    EXPECT_EQ(m_grid->getColEditors(1), nullptr);
    EXPECT_TRUE(m_grid->UseChecks());
    EXPECT_TRUE(m_grid->Options() == (TGridOptions{goVertLine, goHorzLine, goColSizing, goEditing, goThumbTracking}));
    m_grid->SetCol(2);
    EXPECT_EQ(asked, 1);
    m_grid->OnSelectCell = nullptr;
}

// Changing the header button's width or switching it repaints the corner cell; setting what it
// already has repaints nothing.
TEST_F(ColumnGridTest, ChangingTheHeaderButtonRepaintsTheCornerCell)
{
    set_up();
    m_form.Show();
    process_messages();
    const TRect corner = m_grid->CellRect(0, 0);
    struct Case {
        bool show;
        int width;
        bool repaints;
    };
    for (const Case& c : {Case{true, 15, false}, Case{true, 20, true}, Case{false, 20, true}, Case{false, 20, false}}) {
        ValidateRect(m_grid->Handle(), nullptr);
        m_grid->setButtonWidth(c.width);
        m_grid->setShowButtonAndMenu(c.show);
        EXPECT_EQ(repainted(m_grid->Handle(), corner), c.repaints) << c.show << " " << c.width;
    }
}

class ColumnLayoutTest : public ColumnGridTest {
protected:
    ColumnLayoutTest() : m_entry(m_grids.Add(u"parts")) {}

    void write(std::vector<std::pair<const char*, int>> items, bool alignCol = false)
    {
        m_entry->Columns()->Clear();
        for (auto [id, width] : items) {
            config::Column* item = m_entry->Columns()->Add();
            item->SetId(id);
            item->SetWidth(std::abs(width));
            item->SetHidden(width < 0);
        }
        m_entry->SetAlignCol(alignCol);
    }

    config::Grids m_grids{nullptr};
    config::Grid* m_entry;
};

TEST_F(ColumnLayoutTest, RoundTrip)
{
    set_up(4);
    m_grid->ColumnMoved(1, 3);
    m_grid->setColHidden(5, true);
    m_grid->setColWidths(m_grid->get_col_nr(2), 77);
    m_grid->setColWidths(m_grid->get_col_nr(0), 90);
    m_grid->setOneLineList(true);
    m_grid->SetColumnsToGridData(m_entry);
    EXPECT_TRUE(m_entry->AlignCol());
    EXPECT_TRUE(m_entry->OneLineList());
    ASSERT_EQ(m_entry->Columns()->Count(), 6);
    EXPECT_EQ(m_entry->Columns()->getColumn(0)->Width(), 90);
    EXPECT_EQ(m_entry->Columns()->getColumn(3)->Id(), AnsiString("size"));
    EXPECT_TRUE(m_entry->Columns()->getColumn(5)->Hidden());

    const std::vector<int> order = ids();
    set_up(4);
    m_grid->setOneLineList(false);
    m_grid->SetColumnsFromGridData(m_entry);
    EXPECT_EQ(ids(), order);
    EXPECT_TRUE(m_grid->getColHidden(5));
    EXPECT_EQ(m_grid->ColWidths(m_grid->get_col_nr(2)), 77);
    EXPECT_EQ(m_grid->ColWidths(m_grid->get_col_nr(0)), 90);
    EXPECT_EQ(m_grid->getAlignColId(), 4);
    EXPECT_TRUE(m_grid->OneLineList());
}

// A stored order moves each column's editor along with its column.
TEST_F(ColumnLayoutTest, EditorsFollowTheirColumnsIntoAStoredOrder)
{
    set_up();
    auto* editor = new KV_line_edit(&m_form);
    editor->SetParent(&m_form);
    m_grid->setColEditors(1, editor);
    write({{"5", 40}, {"note", 80}, {"mass", 50}, {"kind", 50}, {"size", 60}, {"name", 90}});
    m_grid->SetColumnsFromGridData(m_entry);
    ASSERT_EQ(m_grid->get_col_nr(1), 4);
    EXPECT_EQ(m_grid->getColEditors(1), editor);
    EXPECT_EQ(m_grid->getColEditors(m_grid->get_col_id(1)), nullptr);
}

TEST_F(ColumnLayoutTest, UnknownMissingAndRepeatedIds)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> items;
        std::vector<int> ids;
    };
    const std::vector<Case> cases{
        {"unknown dropped, missing added", {{"5", 40}, {"gone", 30}, {"note", 80}}, {0, 1, 2, 3, 5, 4}},
        {"repeated id, as many items", {{"size", 60}, {"size", 61}, {"name", 90}, {"kind", 50}, {"mass", 50}, {"5", 40}},
         {1, 0, 2, 3, 4, 5}},
        {"too many items", {{"5", 40}, {"note", 80}, {"mass", 50}, {"kind", 50}, {"size", 60}, {"name", 90}, {"5", 41}},
         {5, 4, 3, 2, 1, 0}},
        {"hidden kept", {{"name", 90}, {"size", -60}}, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        set_up();
        write(c.items);
        m_grid->SetColumnsFromGridData(m_entry);
        EXPECT_EQ(ids(), c.ids) << c.name;
        EXPECT_EQ(m_entry->Columns()->Count(), 6) << c.name;
        expect_permutation();
    }
    EXPECT_TRUE(m_grid->getColHidden(1));
}

TEST_F(ColumnLayoutTest, StoredWidthsAreCutToTheLargestThatAddsUp)
{
    set_up(4);
    constexpr int kHuge = 2147483647;
    write({{"name", kHuge}, {"size", kHuge}, {"kind", kHuge}, {"mass", kHuge}, {"note", kHuge}, {"5", kHuge}});
    m_grid->SetColumnsFromGridData(m_entry);
    m_grid->recalcAlignColSize(-1);
    for (int id = 0; id < 6; ++id) {
        if (id != m_grid->getAlignColId()) {
            EXPECT_EQ(m_grid->ColWidths(m_grid->get_col_nr(id)), KV_column_grid::maxStoredColumnWidth) << id;
        }
    }
}

TEST_F(ColumnLayoutTest, AHiddenColumnIsStoredWithTheWidthItComesBackWith)
{
    set_up();
    const int mass = m_grid->get_col_nr(3);
    m_grid->setColWidths(mass, 90);
    m_grid->setColWidths(mass, 70);  // narrowed again: the last width counts
    m_grid->setColHidden(3, true);
    m_grid->SetColumnsToGridData(m_entry);
    const config::Column* stored = m_entry->findColumnById("mass");
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->Hidden());
    EXPECT_EQ(stored->Width(), 70);
    EXPECT_FALSE(m_entry->findColumnById("size")->Hidden());
    EXPECT_EQ(m_entry->findColumnById("size")->Width(), 60);

    set_up();
    m_grid->SetColumnsFromGridData(m_entry);
    EXPECT_TRUE(m_grid->getColHidden(3));
    m_grid->setColHidden(3, false);
    EXPECT_EQ(m_grid->ColWidths(m_grid->get_col_nr(3)), 70);
}

// The entry's align switch says whether the grid's align column is the set-up's; with the switch
// on, the stored width and hidden mark of the align column itself are not applied, as it takes the
// spare width; with it off, that column is stored and applied as any other.
TEST_F(ColumnLayoutTest, TheAlignSwitchDecidesWhetherTheAlignColumnIsStoredAsAnyOther)
{
    set_up();
    m_grid->SetColumnsToGridData(m_entry);
    EXPECT_TRUE(m_entry->AlignCol()) << "no align column in the set-up, none now";
    set_up(4);
    m_grid->setAlignColId(-1);
    m_grid->SetColumnsToGridData(m_entry);
    EXPECT_FALSE(m_entry->AlignCol());

    // Column 5 has no id of its own: its id is "5", as the align id is written.
    for (bool alignCol : {true, false}) {
        SCOPED_TRACE(alignCol);
        set_up(5);
        write({{"name", 90}, {"size", 60}, {"kind", 50}, {"mass", -50}, {"note", 80}, {"5", -33}}, alignCol);
        m_grid->SetColumnsFromGridData(m_entry);
        EXPECT_TRUE(m_grid->getColHidden(3));
        EXPECT_EQ(m_grid->getColHidden(5), !alignCol);
        EXPECT_EQ(m_grid->getAlignColId(), alignCol ? 5 : -1);
        EXPECT_EQ(m_grid->rememberedWidth(5), alignCol ? 40 : 33);
    }
}

TEST_F(ColumnGridTest, AfterHidingAColumnAWidthTheUserNarrowsStaysAtLeastTheMinimum)
{
    set_up();
    m_grid->setColHidden(3, true);
    // As a drag in the header does: the platform width first, then the grid hears of it.
    m_grid->SetColWidths(1, 2);
    EXPECT_EQ(m_grid->ColWidths(1), KV_standard_grid::minColumnWidth);
    m_grid->setColHidden(1, true);
    m_grid->setColHidden(1, false);
    EXPECT_EQ(m_grid->ColWidths(1), KV_standard_grid::minColumnWidth);
}

class ColumnGridInputTest : public ColumnGridTest {
protected:
    ColumnGridInputTest()
    {
        set_up();
        m_grid->setColHidden(3, true);
        m_grid->setColHidden(4, true);
        m_grid->SetRowHeights(3, -1);
        m_form.Show();
        m_grid->SetFocus();
        process_messages();
    }

    void press(WORD key)
    {
        user_input::key(key);
        process_messages();
    }
    TGridCoord current() const { return {m_grid->Col(), m_grid->Row()}; }
    void go_to(int col, int row)
    {
        m_grid->SetCol(col);
        m_grid->SetRow(row);
    }
};

TEST_F(ColumnGridInputTest, KeysSkipHiddenColumnsAndRowsAndWrap)
{
    struct Case {
        TGridCoord from;
        WORD key;
        TGridCoord to;
    };
    for (const Case& c : {Case{{2, 1}, VK_RIGHT, {5, 1}}, Case{{5, 1}, VK_LEFT, {2, 1}}, Case{{5, 1}, VK_RIGHT, {1, 2}},
                          Case{{1, 2}, VK_LEFT, {5, 1}}, Case{{1, 1}, VK_LEFT, {1, 1}}, Case{{2, 2}, VK_DOWN, {2, 4}},
                          Case{{2, 4}, VK_UP, {2, 2}}, Case{{5, 4}, VK_RIGHT, {5, 4}}}) {
        go_to(c.from.X, c.from.Y);
        press(c.key);
        EXPECT_EQ(current().X, c.to.X) << c.from.X << "," << c.from.Y << " key " << c.key;
        EXPECT_EQ(current().Y, c.to.Y) << c.from.X << "," << c.from.Y << " key " << c.key;
    }
    // With the last column hidden too, Right on the last row's last shown column stays there.
    m_grid->setColHidden(5, true);
    go_to(2, 4);
    press(VK_RIGHT);
    EXPECT_EQ(current(), (TGridCoord{2, 4}));
    // End there lands on the last shown column; on a row above the last it goes on to the first
    // shown column of the next row.
    go_to(1, 4);
    press(VK_END);
    EXPECT_EQ(current(), (TGridCoord{2, 4}));
    go_to(2, 1);
    press(VK_END);
    EXPECT_EQ(current(), (TGridCoord{1, 2}));
}

// A wrap to the next or the previous row moves the whole selection there: in a grid that selects
// ranges, no block from the old cell to the new one is left selected.
TEST_F(ColumnGridInputTest, WrappingToAnotherRowCollapsesARangeSelection)
{
    TGridOptions options = m_grid->Options();
    options << goRangeSelect;
    m_grid->SetOptions(options);
    struct Case {
        TGridCoord from;
        WORD key;
        TGridCoord to;
    };
    for (const Case& c : {Case{{5, 1}, VK_RIGHT, {1, 2}}, Case{{1, 2}, VK_LEFT, {5, 1}}}) {
        go_to(c.from.X, c.from.Y);
        press(c.key);
        EXPECT_EQ(m_grid->Selection(), (TGridRect{c.to.X, c.to.Y, c.to.X, c.to.Y})) << "key " << c.key;
    }
}

// A row scrolled out of view is shown: it becomes current and comes into view. A hidden row passes
// its turn to the next row the move's way, and refuses where that way ends (the last row, the
// first data row).
TEST_F(ColumnGridInputTest, ARowOutOfViewBecomesCurrentAndAHiddenRowPassesItsTurn)
{
    m_grid->SetRowCount(40);
    m_grid->SetRowHeights(3, m_grid->DefaultRowHeight());
    struct Case {
        const char* name;
        int hidden;
        int from;
        int to;
        int current;
    };
    const Case cases[] = {
        {"out of view, below", -1, 1, 30, 30},
        {"out of view, above", -1, 39, 2, 2},
        {"hidden, moving down", 30, 1, 30, 31},
        {"hidden, moving up", 30, 35, 30, 29},
        {"hidden last row", 39, 1, 39, 1},
        {"hidden row after the first data row", 2, 5, 2, 1},
        {"hidden first data row", 1, 5, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        go_to(2, c.from);
        if (c.hidden >= 0)
            m_grid->SetRowHeights(c.hidden, -1);
        m_grid->SetRow(c.to);
        EXPECT_EQ(current().Y, c.current);
        EXPECT_EQ(current().X, 2);
        EXPECT_GE(m_grid->Row(), m_grid->TopRow());
        EXPECT_LT(m_grid->Row(), m_grid->TopRow() + m_grid->VisibleRowCount());
        if (c.hidden >= 0)
            m_grid->SetRowHeights(c.hidden, m_grid->DefaultRowHeight());
    }
}

TEST_F(ColumnGridInputTest, SelectCellRecordCarriesColumnIds)
{
    std::vector<std::pair<int, int>> ids;
    m_grid->OnSelectCellEx = [&](TObject*, GridSelectCell& select) { ids.emplace_back(select.currentColId, select.newColId); };
    m_grid->ColumnMoved(1, 2);
    go_to(1, 1);
    ids.clear();
    go_to(2, 1);
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.back(), std::make_pair(2, 1));

    m_grid->OnSelectCellEx = nullptr;
}

TEST_F(ColumnGridInputTest, NoShownScrollableColumnRefusesTheMove)
{
    go_to(1, 1);
    for (int id : {0, 1, 2, 5})
        m_grid->setColHidden(id, true);
    for (int fixed : {1, 0}) {
        m_grid->setFixedCols(fixed);
        for (WORD key : {VK_RIGHT, VK_LEFT, VK_END, VK_HOME}) {
            press(key);
            EXPECT_EQ(m_grid->Row(), 1) << fixed << " key " << key;
        }
    }
}

// The default look of the grid's cells: the header's element for a header, another one otherwise.
TEST_F(ColumnGridTest, DefaultColoursComeFromTheHeaderOrTheDataElement)
{
    TEXT_ELEM header, data;
    m_grid->get_default_colors(true, header);
    m_grid->get_default_colors(false, data);
    EXPECT_EQ(header.font, default_text_elem[1].font);
    EXPECT_EQ(ColorToRGB(header.textColor), ColorToRGB(default_text_elem[1].textColor));
    EXPECT_EQ(ColorToRGB(header.backColor), ColorToRGB(default_text_elem[1].backColor));
    EXPECT_NE(data.backColor, header.backColor);
}

TEST_F(ColumnGridInputTest, HeaderButtonHitBox)
{
    struct Case {
        int cellWidth;
        int x;
        bool inside;
    };
    for (const Case& c : {Case{10, 0, true}, Case{10, 7, true}, Case{10, 8, false}, Case{30, 15, true}, Case{30, 16, false}}) {
        m_grid->SetColWidths(0, c.cellWidth);
        const TRect r = m_grid->CellRect(0, 0);
        EXPECT_EQ(m_grid->pointInMenuButtonRect(r.Left + c.x, r.Top + 2), c.inside) << c.cellWidth << " " << c.x;
    }
    // The header row's height, both edges included.
    const TRect r = m_grid->CellRect(0, 0);
    for (const auto& [y, inside] : {std::pair{r.Top, true}, std::pair{r.Bottom, true}, std::pair{r.Bottom + 1, false}, std::pair{r.Top - 1, false}})
        EXPECT_EQ(m_grid->pointInMenuButtonRect(r.Left + 2, y), inside) << "y " << y;
    m_grid->setShowButtonAndMenu(false);
    EXPECT_FALSE(m_grid->pointInMenuButtonRect(1, 1));
}

TEST_F(ColumnGridInputTest, HeaderMenuSwitchesTheOneLineList)
{
    int changed = 0;
    m_grid->OnOneLineListChanged = [&](TObject*) { ++changed; };

    TMenuItem* items = m_grid->gridMenu()->Items();
    m_user.answer_popup(items->Items(2)->Caption());
    m_grid->popupGridMenu();
    EXPECT_EQ(m_user.questions().size(), 1u);
    EXPECT_TRUE(m_grid->OneLineList());
    EXPECT_EQ(changed, 1);

    EXPECT_TRUE(items->Items(0)->Visible());
    EXPECT_FALSE(items->Items(1)->Visible());
    EXPECT_FALSE(items->Items(3)->Visible());
    m_grid->DblClickAdjustColumnSize = true;
    m_user.answer_popup(std::nullopt);
    m_grid->popupGridMenu();
    EXPECT_TRUE(items->Items(3)->Visible());
    EXPECT_TRUE(items->Items(2)->Checked());
    m_grid->OnOneLineListChanged = nullptr;
}

TEST_F(ColumnGridInputTest, EditorHandedOutByTheEventServesThisGrid)
{
    auto* other = new KV_column_grid(&m_form);
    other->SetColCount(6);
    auto* editor = new KV_line_edit(&m_form);
    other->setColEditors(2, editor);
    m_grid->OnGetEditor = [&](TObject*, int colId, int, TWinControl*& result) {
        if (colId == 2)
            result = editor;
    };
    EXPECT_EQ(m_grid->getEditorForCell(m_grid->get_col_nr(2), 1), editor);
    EXPECT_EQ(KV_editors_grid::getGridCapability(editor)->grid, m_grid);
    EXPECT_EQ(m_grid->getEditorForCell(1, 1), nullptr);
    m_grid->OnGetEditor = nullptr;
    // Neither grid lists the editor as this one's: let it go while both are alive.
    other->RemoveEditor(editor);
    delete editor;
}

TEST_F(ColumnGridInputTest, ForeignEditorsAreLetGoWhenTheGridIsFreed)
{
    // One editor that another grid lists, one that no grid lists and that lives beside the grid.
    auto* other = new KV_column_grid(&m_form);
    other->SetParent(&m_form);
    other->SetColCount(6);
    auto* listed = new KV_line_edit(&m_form);
    other->setColEditors(2, listed);
    auto* loose = new KV_combo(&m_form);
    m_grid->OnGetEditor = [&](TObject*, int colId, int, TWinControl*& result) {
        if (colId == 2)
            result = listed;
        if (colId == 5)
            result = loose;
    };
    ASSERT_EQ(m_grid->getEditorForCell(m_grid->get_col_nr(2), 1), listed);
    ASSERT_EQ(m_grid->getEditorForCell(m_grid->get_col_nr(5), 1), loose);
    EXPECT_EQ(listed->Parent(), m_grid);
    EXPECT_EQ(KV_editors_grid::getGridCapability(loose)->grid, m_grid);

    delete m_grid;
    m_grid = nullptr;
    EXPECT_EQ(KV_editors_grid::getGridCapability(listed)->grid, other);
    EXPECT_EQ(listed->Parent(), other);
    EXPECT_EQ(other->getColEditors(2), listed);
    EXPECT_EQ(KV_editors_grid::getGridCapability(loose)->grid, nullptr);
    // Both go later, each on its own, with nothing left pointing at the freed grid.
    delete loose;
    delete other;
}

// An edit belongs to the row it was typed in: moving a column ends it first, as Enter does.
TEST_F(ColumnGridInputTest, MovingAColumnEndsTheOpenEditOnItsOwnCell)
{
    TGridOptions options = m_grid->Options();
    options << goEditing;
    m_grid->SetOptions(options);
    auto* editor = new KV_line_edit(&m_form);
    editor->SetParent(&m_form);
    m_grid->setColEditors(1, editor);
    std::vector<int> ended;  // the row of each edit that ends
    editor->OnExit = [&](TObject*, bool&) { ended.push_back(m_grid->Row()); };
    go_to(m_grid->get_col_nr(1), 2);
    user_input::type(u"7");
    process_messages();
    ASSERT_TRUE(editor->Visible());
    m_grid->ColumnMoved(1, 5);
    EXPECT_EQ(ended, std::vector<int>{2});
    EXPECT_FALSE(editor->Visible());
    process_messages();
    EXPECT_EQ(ended, std::vector<int>{2});
    editor->OnExit = nullptr;
}

TEST_F(ColumnGridInputTest, HeaderButtonPressedAndReleasedByTheMouse)
{
    const TRect r = m_grid->CellRect(0, 0);
    const TPoint onButton{r.Left + 3, r.Top + 3};
    user_input::move_to(*m_grid, onButton);
    user_input::press();
    process_messages();
    EXPECT_TRUE(m_grid->headerButtonPressed());
    // Released elsewhere: the button comes up and nothing opens.
    user_input::move_to(*m_grid, TPoint{r.Right + 40, r.Bottom + 30});
    user_input::release();
    process_messages();
    EXPECT_FALSE(m_grid->headerButtonPressed());
    EXPECT_TRUE(m_user.questions().empty());

    // Released on it: the menu opens below the button, at the cell's bottom-left corner on the screen.
    m_user.answer_popup(std::nullopt);
    user_input::click(*m_grid, onButton);
    process_messages();
    EXPECT_FALSE(m_grid->headerButtonPressed());
    ASSERT_EQ(m_user.questions().size(), 1u);
    const TPoint origin = m_grid->ClientOffset();
    EXPECT_EQ(m_user.questions()[0].at, (TPoint{m_form.Left() + m_grid->Left() + origin.X + r.Left,
                                                m_form.Top() + m_grid->Top() + origin.Y + r.Bottom}));
}

// When the current column itself is hidden, a move up or down goes on rightwards to the next
// shown column of the new row, past every hidden one; at the last column it wraps to the first
// shown column of the row below.
TEST_F(ColumnGridInputTest, AMoveFromAHiddenCurrentColumnGoesOnToTheRight)
{
    struct Case {
        TGridCoord from;
        WORD key;
        TGridCoord to;
    };
    for (const Case& c : {Case{{2, 1}, VK_DOWN, {5, 2}}, Case{{2, 4}, VK_UP, {5, 2}}}) {
        go_to(c.from.X, c.from.Y);
        m_grid->setColHidden(2, true);
        press(c.key);
        EXPECT_EQ(current(), c.to) << c.from.X << "," << c.from.Y << " key " << c.key;
        m_grid->setColHidden(2, false);
    }
}

// Releasing the header button makes the grid its form's active control before the menu opens.
TEST_F(ColumnGridInputTest, ReleasingTheHeaderButtonMakesTheGridTheActiveControl)
{
    auto* edit = new KV_line_edit(&m_form);
    edit->SetParent(&m_form);
    edit->SetBounds(0, 214, 80, 20);
    edit->SetFocus();
    process_messages();
    ASSERT_EQ(m_form.ActiveControl(), edit);
    m_user.answer_popup(std::nullopt);
    const TRect r = m_grid->CellRect(0, 0);
    user_input::click(*m_grid, TPoint{r.Left + 3, r.Top + 3});
    process_messages();
    EXPECT_EQ(m_user.questions().size(), 1u);
    EXPECT_EQ(m_form.ActiveControl(), m_grid);
}

// The menu is made ready after the application has heard of it: what the event changes shows, and
// the export command is offered once a save dialog is installed.
TEST_F(ColumnGridInputTest, TheMenuShowsWhatTheApplicationSetBeforeItOpens)
{
    int heard = 0;
    m_grid->OnBeforePopupGridMenu = [&](TObject*) {
        ++heard;
        m_grid->setOneLineList(true);
    };
    TMenuItem* items = m_grid->gridMenu()->Items();
    m_user.answer_popup(std::nullopt);
    m_grid->popupGridMenu();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(items->Items(2)->Checked());
    EXPECT_FALSE(items->Items(1)->Visible());

    KV_column_grid::SaveDialog = new KV_save_dialog(&m_form);
    m_user.answer_popup(std::nullopt);
    m_grid->popupGridMenu();
    KV_column_grid::SaveDialog = nullptr;
    EXPECT_TRUE(items->Items(1)->Visible());
    m_grid->OnBeforePopupGridMenu = nullptr;
}

// A row drag starts from any scrollable column, the first one included.
TEST_F(ColumnGridInputTest, RowDragStartsFromTheFirstScrollableColumn)
{
    m_grid->SetRowCount(30);
    TGridOptions options = m_grid->Options();
    options << goRowMoving;
    m_grid->SetOptions(options);
    const TRect cell = m_grid->CellRect(m_grid->FixedCols, 2);
    const TPoint down{cell.Left + 5, cell.Top + 5};
    user_input::move_to(*m_grid, down);
    user_input::press();
    process_messages();
    user_input::move_to(*m_grid, TPoint{down.X, down.Y + 11});
    process_messages();
    EXPECT_EQ(m_grid->GridState(), gsRowMoving);
    user_input::release();
    process_messages();
}

TEST_F(ColumnGridInputTest, RowDragStartsAtElevenPixelsAndScrollsOnTheClock)
{
    m_grid->SetRowCount(30);
    m_grid->SetRowHeights(3, m_grid->RowHeights(2));
    TGridOptions options = m_grid->Options();
    options << goRowMoving;
    m_grid->SetOptions(options);
    std::vector<std::pair<int, int>> asked, dropped, moved;
    bool acceptDrag = true;
    m_grid->OnCanDragRow = [&](TObject*, int origin, int destination, TPoint&, bool& accept) {
        asked.emplace_back(origin, destination);
        accept = acceptDrag;
    };
    m_grid->OnCanDropRow = [&](TObject*, int origin, int destination, TPoint&, bool&) { dropped.emplace_back(origin, destination); };
    m_grid->OnRowMoved = [&](TObject*, int from, int to) { moved.emplace_back(from, to); };

    struct Case {
        int col;
        int distance;
        bool accept;
        bool drags;
    };
    for (const Case& c : {Case{2, 10, true, false}, Case{2, -11, false, false}, Case{2, -11, true, true}}) {
        asked.clear();
        acceptDrag = c.accept;
        const TRect cell = m_grid->CellRect(c.col, 2);
        const TPoint down{cell.Left + 5, cell.Top + 12};
        user_input::move_to(*m_grid, down);
        user_input::press();
        process_messages();
        user_input::move_to(*m_grid, TPoint{down.X, down.Y + c.distance});
        process_messages();
        EXPECT_EQ(m_grid->GridState() == gsRowMoving, c.drags) << c.col << " " << c.distance << " " << c.accept;
        EXPECT_EQ(asked.size(), std::abs(c.distance) >= 11 ? 1u : 0u) << c.col << " " << c.distance;
        if (!c.drags) {
            user_input::release();
            process_messages();
        }
    }
    ASSERT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 2}}));

    // Beyond the bottom the grid scrolls a row every 60 ms of the clock, and only then.
    user_input::move_to(*m_grid, TPoint{20, m_grid->ClientHeight() + 5});
    process_messages();
    const int top = m_grid->TopRow();
    m_clock.advance(59);
    process_messages();
    EXPECT_EQ(m_grid->TopRow(), top);
    m_clock.advance(1);
    process_messages();
    EXPECT_EQ(m_grid->TopRow(), top + 1);
    m_clock.advance(60);
    process_messages();
    EXPECT_EQ(m_grid->TopRow(), top + 2);

    const int landing = m_grid->MovePos();
    EXPECT_GT(landing, 2);
    user_input::release();
    process_messages();
    EXPECT_EQ(m_grid->GridState(), gsNormal);
    EXPECT_EQ(dropped, (std::vector<std::pair<int, int>>{{2, landing}}));
    EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{2, landing}}));
    // The timer is gone with the drag.
    m_clock.advance(600);
    process_messages();
    EXPECT_EQ(m_grid->TopRow(), top + 2);
    m_grid->OnCanDragRow = nullptr;
    m_grid->OnCanDropRow = nullptr;
    m_grid->OnRowMoved = nullptr;
}

TEST_F(ColumnGridTest, Picture)
{
    // Set up with the note column aligned, the kind column moved to the end, mass and tag hidden.
    set_up(4);
    m_grid->OnCellData = [](TObject*, GridCellData& cell) {
        if (cell.row >= 1 && cell.colId >= 0)
            cell.text = UnicodeString(u"r") + IntToStr(cell.row) + u" c" + IntToStr(cell.colId);
    };
    // As a drag does: the platform moves the width, then the grid its tables.
    m_grid->DontUpdateView();
    std::vector<int> widths;
    for (int p = 0; p < 6; ++p)
        widths.push_back(m_grid->ColWidths(p));
    std::rotate(widths.begin() + 2, widths.begin() + 3, widths.end());
    for (int p = 0; p < 6; ++p)
        m_grid->SetColWidths(p, widths[static_cast<size_t>(p)]);
    m_grid->ColumnMoved(2, 5);
    m_grid->UpdateView();
    m_grid->setColHidden(3, true);
    m_grid->setColHidden(5, true);
    m_grid->SetRowHeights(0, 36);
    // The picture is of a grid without the focus.
    m_grid->SetTabStop(false);
    m_form.Show();
    m_grid->UpdateView();
    process_messages();

    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 3, 4, 5, 2}));
    int used = m_grid->ColCount() * m_grid->GridLineWidth();
    for (int p = 0; p < m_grid->ColCount(); ++p)
        used += m_grid->ColWidths(p);
    EXPECT_EQ(used, m_grid->ClientWidth());  // hidden positions count -1 here, as in the share
    ASSERT_TRUE(save_window_png(m_form, std::string(BRENSO_PICTURE_DIR) + "/column_grid.png"));

    // The header button in the top-left cell: the column glyph in black, its left side at
    // x - 4 and its top at cy - 4 around the button's middle.
    const TRect corner = m_grid->CellRect(0, 0);
    const int cx = (m_grid->ButtonWidth + 1) / 2, cy = (corner.Bottom + 1) / 2, x = cx - 1;
    {
        GridPicture picture(*m_grid);
        EXPECT_EQ(picture.at(x - 4, cy), clBlack);
        EXPECT_EQ(picture.at(x, cy - 4), clBlack);
        EXPECT_NE(picture.at(x - 2, cy), clBlack);
        // The button reaches a pixel below its cell, so its lower border lies outside the cell.
        const TColor borderLo = m_grid->Colors()->HeaderBorderLo();
        for (int y : {corner.Bottom - 3, corner.Bottom - 2, corner.Bottom - 1})
            EXPECT_NE(ColorToRGB(picture.at(m_grid->ButtonWidth - 2, y)), ColorToRGB(borderLo)) << y;
        // The texts: a caption in the header of each shown column, the cells' own in row 1.
        for (int id : {1, 2, 4}) {
            const TRect head = m_grid->CellRect(m_grid->get_col_nr(id), 0);
            const TRect first = m_grid->CellRect(m_grid->get_col_nr(id), 1);
            EXPECT_TRUE(picture.has_dark_ink(head)) << id;
            EXPECT_TRUE(picture.has_dark_ink(first)) << id;
        }
        // The grid has no focus, yet its current cell keeps the selected look: the selection's
        // glass, not the plain face of the cell below it.
        ASSERT_FALSE(m_grid->Focused());
        const TRect current = m_grid->CellRect(m_grid->Col(), m_grid->Row());
        const TRect below = m_grid->CellRect(m_grid->Col(), m_grid->Row() + 1);
        const int right = current.Right - 3;
        EXPECT_NE(picture.at(right, current.Top + 2), picture.at(right, below.Top + 2));
        EXPECT_NE(picture.at(right, current.Bottom - 3), picture.at(right, below.Bottom - 3));
        // So does its record where the grid fills one outside painting (export, hint).
        m_grid->getCellData(m_grid->Col(), m_grid->Row(), current, nullptr, false);
        EXPECT_TRUE(m_grid->cell().IsStateFlag(GCS_SELECTED));
        EXPECT_FALSE(m_grid->cell().IsStateFlag(GCS_FOCUSED));
    }

    // Pressing the button repaints its cell in the pressed look, and so does letting it go.
    ValidateRect(m_grid->Handle(), nullptr);
    user_input::move_to(*m_grid, TPoint{x, cy});
    user_input::press();
    process_messages();
    EXPECT_TRUE(repainted(m_grid->Handle(), corner));
    ValidateRect(m_grid->Handle(), nullptr);
    user_input::move_to(*m_grid, TPoint{300, 100});
    user_input::release();
    process_messages();
    EXPECT_TRUE(repainted(m_grid->Handle(), corner));
    m_grid->OnCellData = nullptr;
}

// The header button takes its room from the top-left caption only: that caption's text rectangle
// starts right of the button, every other cell's (the first column's data, the other headers) at
// its own left edge; with the button off, the caption has the whole cell again.
TEST_F(ColumnGridTest, HeaderButtonTakesItsRoomFromTheTopLeftCaptionOnly)
{
    set_up();
    m_grid->OnCellData = [](TObject*, GridCellData& cell) {
        if (cell.row >= 1)
            cell.text = UnicodeString(u"r") + IntToStr(cell.row);
    };
    std::map<std::pair<int, int>, int> lefts;
    m_grid->OnCellTextRect = [&](TObject*, TRect& rect, GridCellData& cell) { lefts[{cell.col, cell.row}] = rect.Left; };
    m_form.Show();
    process_messages();

    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "button shown" : "button off");
        m_grid->setShowButtonAndMenu(shown);
        lefts.clear();
        GridPicture picture(*m_grid);
        const int corner = shown ? m_grid->ButtonWidth + 1 : 0;
        for (const auto& [cell, left] : {std::pair{std::pair{0, 0}, corner}, std::pair{std::pair{0, 1}, 0},
                                         std::pair{std::pair{0, 2}, 0}, std::pair{std::pair{1, 0}, 0}}) {
            ASSERT_EQ(lefts.count(cell), 1u) << cell.first << "," << cell.second;
            EXPECT_EQ(lefts[cell], left) << cell.first << "," << cell.second;
        }
    }
    m_grid->OnCellTextRect = nullptr;
    m_grid->OnCellData = nullptr;
}

// The layout store installed for one test, and taken away whatever the test does.
class InstalledGridsConfig {
public:
    explicit InstalledGridsConfig(const std::filesystem::path& file)
        : m_config(make_object<config::GridsConfig>(UTF8ToString(file.string())))
    {
        KV_column_grid::GridsConfig = m_config.get();
    }
    ~InstalledGridsConfig() { KV_column_grid::GridsConfig = nullptr; }
    InstalledGridsConfig(const InstalledGridsConfig&) = delete;
    InstalledGridsConfig& operator=(const InstalledGridsConfig&) = delete;

    config::Grids* grids() const { return m_config->Grids(); }

private:
    std::unique_ptr<config::GridsConfig, TObjectFree> m_config;
};

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ColumnGridTest, LayoutStoreKeepsOneEntryPerGridId)
{
    test_support::TemporaryFolder folder;
    InstalledGridsConfig store(folder.path() / "grids.xml");
    set_up();
    // Nothing stored for this Id: set-up keeps its own order and writes nothing yet.
    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(store.grids()->Count(), 0);

    m_grid->ColumnMoved(1, 4);
    m_grid->setColHidden(2, true);
    m_grid->WriteColumnsToConfig();
    ASSERT_EQ(store.grids()->Count(), 1);
    m_grid->WriteColumnsToConfig();
    ASSERT_EQ(store.grids()->Count(), 1);
    config::Grid* entry = store.grids()->getGrid(0);
    EXPECT_EQ(entry->Name(), u"parts");
    EXPECT_EQ(entry->Columns()->getColumn(4)->Id(), AnsiString("size"));
    EXPECT_TRUE(entry->findColumnById("kind")->Hidden());

    // A grid whose Id differs only in case has its own entry; one without an Id has none.
    auto* other = new KV_column_grid(&m_form);
    other->setFontTable(m_fonts.table);
    other->setTextElemTable(default_text_elem);
    INIT_GRID init = make_init();
    std::strcpy(init.id, "Parts");
    other->init_grid(&init, kColumns);
    other->WriteColumnsToConfig();
    EXPECT_EQ(store.grids()->Count(), 2);
    EXPECT_EQ(ids(), (std::vector<int>{0, 2, 3, 4, 1, 5}));
    std::strcpy(init.id, "");
    other->init_grid(&init, kColumns);
    other->WriteColumnsToConfig();
    EXPECT_EQ(store.grids()->Count(), 2);
    delete other;
}

TEST_F(ColumnGridTest, LayoutSavedInTheFileComesBackInAFreshGrid)
{
    test_support::TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "grids.xml";
    const std::string saved = std::string(BRENSO_PICTURE_DIR) + "/column_layout_saved.png";
    const std::string loaded = std::string(BRENSO_PICTURE_DIR) + "/column_layout_loaded.png";
    auto cell_text = [](TObject*, GridCellData& cell) {
        if (cell.row >= 1 && cell.colId >= 0)
            cell.text = UnicodeString(u"r") + IntToStr(cell.row) + u" c" + IntToStr(cell.colId);
    };
    std::vector<int> order;
    {
        InstalledGridsConfig store(file);
        set_up(4);
        m_grid->OnCellData = cell_text;
        m_grid->ExchangeColumns(2, 5, true);
        m_grid->setColHidden(3, true);
        m_grid->setColHidden(0, true);
        m_grid->setColWidths(m_grid->get_col_nr(1), 90);
        m_form.Show();
        m_grid->SetFocus();
        m_grid->UpdateView();
        process_messages();
        order = ids();
        ASSERT_TRUE(save_window_png(m_form, saved));
        // The widened size column shows its caption and texts; the hidden name column is gone.
        GridPicture picture(*m_grid);
        const int size = m_grid->get_col_nr(1);
        EXPECT_EQ(m_grid->ColWidths(size), 90);
        EXPECT_TRUE(picture.has_dark_ink(m_grid->CellRect(size, 0)));
        EXPECT_TRUE(picture.has_dark_ink(m_grid->CellRect(size, 2)));
        EXPECT_EQ(m_grid->ColWidths(m_grid->get_col_nr(0)), -1);
        delete m_grid;  // stores the layout once more on its way out
        m_grid = nullptr;
    }
    {
        InstalledGridsConfig store(file);
        ASSERT_EQ(store.grids()->Count(), 1);
        m_grid = new KV_column_grid(&m_form);
        m_grid->setFontTable(m_fonts.table);
        m_grid->setTextElemTable(default_text_elem);
        m_grid->SetParent(&m_form);
        m_grid->SetBounds(10, 10, 580, 200);
        m_grid->OnCellData = cell_text;
        set_up(4);
        m_grid->SetFocus();
        m_grid->UpdateView();
        process_messages();
        EXPECT_EQ(ids(), order);
        EXPECT_TRUE(m_grid->getColHidden(0));
        EXPECT_TRUE(m_grid->getColHidden(3));
        EXPECT_EQ(m_grid->ColWidths(m_grid->get_col_nr(1)), 90);
        ASSERT_TRUE(save_window_png(m_form, loaded));
        delete m_grid;
        m_grid = nullptr;
    }
    EXPECT_EQ(file_bytes(loaded), file_bytes(saved));
}

// The layout is stored as the user changes it: a width set while the view updates, a column
// dragged narrower in the header, the one-line list switched from the menu. A width the column
// already has, or one set while the view does not update, stores nothing.
TEST_F(ColumnGridTest, ChangesOfTheLayoutAreStoredAsTheyHappen)
{
    test_support::TemporaryFolder folder;
    InstalledGridsConfig store(folder.path() / "grids.xml");
    set_up();
    const int size = m_grid->get_col_nr(1);
    m_grid->setColWidths(size, 60);
    EXPECT_EQ(store.grids()->Count(), 0);
    m_grid->DontUpdateView();
    m_grid->setColWidths(size, 70);
    EXPECT_EQ(store.grids()->Count(), 0);
    EXPECT_EQ(m_grid->ColWidths(size), 70);
    m_grid->UpdateView();

    const auto stored = [&store](const char* id) {
        const config::Grid* entry = store.grids()->FindGridConfig(u"parts");
        const config::Column* column = entry != nullptr ? entry->findColumnById(id) : nullptr;
        return column != nullptr ? column->Width() : -100;
    };
    m_grid->setColWidths(size, 75);
    EXPECT_EQ(stored("size"), 75);
    m_grid->SetColWidths(m_grid->get_col_nr(3), 44);  // as a drag in the header does
    EXPECT_EQ(stored("mass"), 44);

    m_user.answer_popup(m_grid->gridMenu()->Items()->Items(2)->Caption());
    m_grid->popupGridMenu();
    ASSERT_TRUE(m_grid->OneLineList());
    EXPECT_TRUE(store.grids()->FindGridConfig(u"parts")->OneLineList());
    EXPECT_EQ(store.grids()->Count(), 1);
}

}

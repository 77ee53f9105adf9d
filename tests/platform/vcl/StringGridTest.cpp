// The string grid: cell geometry with fixed, hidden and scrolled cells, the scroll bars following
// the rows, moving the current cell by keys, mouse and wheel, border drags and row moving.

#include "platform/testing/WindowTest.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCustomGrid.h"
#include "platform/vcl/TStrings.h"
#include "platform/win/Input.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemMetrics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StringGridTest : public test_support::WindowTest {
protected:
    void SetUp() override
    {
        grid.SetBounds(0, 0, 200, 100);
        grid.SetDefaultColWidth(40);
        grid.SetDefaultRowHeight(19);
        grid.HandleNeeded();
    }
    void TearDown() override
    {
        grid.DestroyHandle();
        test_support::WindowTest::TearDown();
    }
    // The grid's own handlers: the ones a click and a key reach.
    struct Access : TStringGrid {
        using TStringGrid::KeyDown;
        using TStringGrid::MouseDown;
        using TStringGrid::MouseMove;
        using TStringGrid::MouseUp;
        using TStringGrid::DoMouseWheel;
    };
    Access& input() { return static_cast<Access&>(static_cast<TStringGrid&>(grid)); }
    TStringGrid grid{nullptr};
};

}

TEST_F(StringGridTest, CellGeometryWithHiddenAndScrolledCells)
{
    EXPECT_EQ(grid.CellRect(0, 0), TRect(0, 0, 40, 19));
    EXPECT_EQ(grid.CellRect(1, 1), TRect(41, 20, 81, 39));
    grid.SetColWidths(1, -1);
    EXPECT_TRUE(grid.CellRect(1, 1).IsEmpty());
    EXPECT_EQ(grid.CellRect(2, 1), TRect(41, 20, 81, 39));
    EXPECT_EQ(grid.MouseCoord(45, 25), (TGridCoord{2, 1}));
    EXPECT_EQ(grid.MouseCoord(500, 25), (TGridCoord{-1, -1}));

    grid.SetRowCount(20);
    EXPECT_TRUE(win::scroll_bar_visible(grid.Handle(), SB_VERT));
    EXPECT_EQ(grid.ClientWidth(), 200 - GetSystemMetrics(SM_CXVSCROLL));
    grid.SetTopRow(5);
    EXPECT_EQ(grid.TopRow(), 5);
    EXPECT_EQ(grid.CellRect(2, 5).Top, 20);      // right under the fixed row
    EXPECT_TRUE(grid.CellRect(2, 2).IsEmpty());  // scrolled away
    EXPECT_EQ(GetScrollPos(grid.Handle(), SB_VERT), 5);
    grid.SetTopRow(100);
    EXPECT_EQ(grid.TopRow(), 20 - grid.VisibleRowCount());
}

TEST_F(StringGridTest, F2OpensTheEditorOfAnEditableGrid)
{
    grid.SetOptions(grid.Options() << goEditing);
    ASSERT_FALSE(grid.EditorMode());
    WORD key = VK_F2;
    input().KeyDown(key, TShiftState{});
    EXPECT_TRUE(grid.EditorMode());
}

TEST_F(StringGridTest, ScrollBarMessagesMoveTheTopRow)
{
    grid.SetRowCount(30);
    grid.Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(grid.TopRow(), 2);
    grid.Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(grid.TopRow(), 2 + grid.VisibleRowCount());
    win::scroll_thumb_to(grid.Handle(), SB_VERT, 10);
    EXPECT_EQ(grid.TopRow(), 10);
    grid.Perform(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(grid.TopRow(), 1);
}

// A click on a bar's track pages by what that bar shows: the visible rows up and down, the visible
// columns left and right; the grid shows 7 rows and 3 columns, so a page of the other kind differs.
TEST_F(StringGridTest, APageOfEachBarIsWhatItShows)
{
    grid.SetRowCount(40);
    grid.SetColCount(40);
    const int bar = GetSystemMetrics(SM_CXVSCROLL), frame = grid.Width() - grid.ClientWidth() - bar;
    // The fixed cell and 3 whole columns of 41 pixels, half of a fourth; 7 whole rows of 20.
    grid.SetBounds(0, 0, frame + bar + 41 * 4 + 20, frame + bar + 20 * 8 + 10);
    ASSERT_EQ(grid.VisibleRowCount(), 7);
    ASSERT_EQ(grid.VisibleColCount(), 3);
    const struct {
        UINT message;
        int request;
        int topRow;
        int leftCol;
    } steps[] = {
        {WM_VSCROLL, SB_PAGEDOWN, 8, 1},
        {WM_HSCROLL, SB_PAGERIGHT, 8, 4},
        {WM_HSCROLL, SB_PAGERIGHT, 8, 7},
        {WM_VSCROLL, SB_PAGEUP, 1, 7},
        {WM_HSCROLL, SB_PAGELEFT, 1, 4},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        grid.Perform(steps[i].message, static_cast<WPARAM>(steps[i].request), 0);
        EXPECT_EQ(grid.TopRow(), steps[i].topRow);
        EXPECT_EQ(grid.LeftCol(), steps[i].leftCol);
    }
}

TEST_F(StringGridTest, CurrentCellFollowsKeysMouseAndWheelAndAsksFirst)
{
    grid.SetRowCount(10);
    int asked = 0;
    grid.OnSelectCell = [&](TObject*, int, int row, bool& can) {
        ++asked;
        can = row != 4;
    };
    WORD down = VK_DOWN;
    input().KeyDown(down, {});
    EXPECT_EQ(grid.Row(), 2);
    grid.SetRow(4);
    EXPECT_EQ(grid.Row(), 2);  // refused
    TRect r = grid.CellRect(2, 3);
    input().MouseDown(mbLeft, {}, r.Left + 2, r.Top + 2);
    input().MouseUp(mbLeft, {}, r.Left + 2, r.Top + 2);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 3);
    input().DoMouseWheel({}, -240, TPoint{});
    EXPECT_EQ(grid.Row(), 5);
    EXPECT_GE(asked, 4);
    WORD end = VK_END;
    input().KeyDown(end, TShiftState{ssCtrl});
    EXPECT_EQ(grid.Row(), 9);
    EXPECT_EQ(grid.TopRow() + grid.VisibleRowCount() - 1, 9);  // scrolled into view
}

// Shift with a key that moves the current cell keeps the anchor, so the keys select a block of
// cells, across the anchor too; a key without Shift puts the anchor on the new cell. Without
// goRangeSelect the block is always the current cell; with goRowSelect it is whole rows.
TEST_F(StringGridTest, ShiftWithAMovingKeyKeepsTheAnchorAndSelectsABlock)
{
    struct Step {
        WORD key;
        bool shift;
        TGridCoord current;
        TGridRect block;  // with goRangeSelect
    };
    // Columns and rows 1 to 4 scroll; from cell 2, 2.
    const Step steps[] = {
        {VK_DOWN, true, {2, 3}, {2, 2, 2, 3}},  {VK_RIGHT, true, {3, 3}, {2, 2, 3, 3}},
        {VK_UP, true, {3, 2}, {2, 2, 3, 2}},    {VK_UP, true, {3, 1}, {2, 1, 3, 2}},
        {VK_LEFT, true, {2, 1}, {2, 1, 2, 2}},  {VK_LEFT, true, {1, 1}, {1, 1, 2, 2}},
        {VK_END, true, {4, 1}, {2, 1, 4, 2}},   {VK_DOWN, false, {4, 2}, {4, 2, 4, 2}},
        {VK_HOME, true, {1, 2}, {1, 2, 4, 2}},
    };
    for (bool range : {true, false}) {
        SCOPED_TRACE(range ? "goRangeSelect" : "no goRangeSelect");
        TGridOptions options{goFixedVertLine, goFixedHorzLine};
        grid.SetOptions(range ? options << goRangeSelect : options);
        grid.SetSelection(TGridRect{2, 2, 2, 2});
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(i);
            const Step& step = steps[i];
            WORD key = step.key;
            input().KeyDown(key, step.shift ? TShiftState{ssShift} : TShiftState{});
            EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), step.current);
            const TGridCoord at = step.current;
            const TGridRect block = range ? step.block : TGridRect{at.X, at.Y, at.X, at.Y};
            EXPECT_EQ(grid.Selection(), block);
        }
    }

    grid.SetOptions(TGridOptions{goRangeSelect, goRowSelect});
    grid.SetSelection(TGridRect{2, 2, 2, 2});
    const std::pair<WORD, TGridRect> rows[] = {{VK_DOWN, {1, 2, 4, 3}}, {VK_UP, {1, 2, 4, 2}}, {VK_UP, {1, 1, 4, 2}}};
    for (const auto& [key, block] : rows) {
        WORD pressed = key;
        input().KeyDown(pressed, TShiftState{ssShift});
        EXPECT_EQ(grid.Selection(), block);
    }
    WORD down = VK_DOWN;
    input().KeyDown(down, {});
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 4, 2}));
}

TEST_F(StringGridTest, BorderDragSizesAColumnAndRowMovingCarriesTheTexts)
{
    grid.SetOptions(grid.Options() << goColSizing << goRowMoving);
    input().MouseDown(mbLeft, {}, 80, 5);  // the border after column 1
    EXPECT_EQ(grid.GridState(), gsColSizing);
    input().MouseMove({}, 90, 5);
    input().MouseUp(mbLeft, {}, 90, 5);
    EXPECT_EQ(grid.ColWidths(1), 50);

    grid.SetCells(1, 1, u"first");
    grid.SetCells(1, 3, u"third");
    int from = -1, to = -1;
    grid.OnRowMoved = [&](TObject*, int f, int t) { from = f, to = t; };
    TRect source = grid.CellRect(0, 1), target = grid.CellRect(0, 3);
    input().MouseDown(mbLeft, {}, 5, source.Top + 2);
    input().MouseUp(mbLeft, {}, 5, target.Top + 2);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 3);
    EXPECT_EQ(grid.Cells(1, 3), u"first");
    EXPECT_EQ(grid.Cells(1, 2), u"third");
}

TEST_F(StringGridTest, FewerRowsKeepTheCurrentCellInside)
{
    grid.SetRowCount(10);
    grid.SetRow(9);
    grid.SetCells(0, 9, u"x");
    grid.SetRowCount(4);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Cells(0, 9), u"");
    grid.SetRowCount(10);
    EXPECT_EQ(grid.Cells(0, 9), u"");
}

// Cells are stored only where written; the grid still reads as if every cell were there, through
// size changes and column moves, and writes outside the grid are lost.
TEST_F(StringGridTest, WrittenCellsSurviveResizesAndMovesAndOthersReadEmpty)
{
    grid.SetColCount(4);
    grid.SetRowCount(100000);
    EXPECT_EQ(grid.Cells(3, 99999), u"");
    grid.SetCells(0, 0, u"");
    grid.SetObjects(1, 1, nullptr);
    EXPECT_EQ(grid.Objects(1, 1), nullptr);

    grid.SetCells(3, 50000, u"far");
    grid.SetCells(1, 2, u"near");
    TStringList marker;
    grid.SetObjects(2, 2, &marker);
    grid.SetCells(4, 2, u"outside");
    grid.SetCells(0, 100000, u"outside");
    EXPECT_EQ(grid.Cells(4, 2), u"");
    EXPECT_EQ(grid.Cells(0, 100000), u"");

    grid.SetRowCount(200000);
    EXPECT_EQ(grid.Cells(3, 50000), u"far");
    EXPECT_EQ(grid.Cells(3, 150000), u"");
    grid.SetColCount(3);
    EXPECT_EQ(grid.Cells(3, 50000), u"");
    grid.SetColCount(4);
    EXPECT_EQ(grid.Cells(3, 50000), u"");
    EXPECT_EQ(grid.Cells(1, 2), u"near");

    struct Mover : TStringGrid {
        using TStringGrid::ColumnMoved;
    };
    static_cast<Mover&>(static_cast<TStringGrid&>(grid)).ColumnMoved(1, 3);
    EXPECT_EQ(grid.Cells(3, 2), u"near");
    EXPECT_EQ(grid.Objects(1, 2), &marker);
    EXPECT_EQ(grid.Cells(1, 2), u"");
}

// A picture of the grid shows the vertical bar beside the cells, its thumb where the rows are
// scrolled to, and no horizontal bar while the columns fit.
TEST_F(StringGridTest, PictureShowsTheScrollBarThatShows)
{
    grid.SetColCount(3);
    grid.SetRowCount(20);
    ASSERT_TRUE(win::scroll_bar_visible(grid.Handle(), SB_VERT));
    ASSERT_FALSE(win::scroll_bar_visible(grid.Handle(), SB_HORZ));
    const TColor track = static_cast<TColor>(0xF0F0F0), thumb = static_cast<TColor>(0xCDCDCD);
    const int bar = GetSystemMetrics(SM_CXVSCROLL), x = 200 - bar / 2;
    auto picture_at = [&](int px, int py) {
        TBitmap picture;
        picture.SetSize(grid.Width(), grid.Height());
        grid.PaintTo(picture.Canvas(), 0, 0);
        return picture.Canvas()->Pixels(px, py);
    };
    // At the top: the thumb just below the up arrow, the track above the down arrow.
    EXPECT_EQ(picture_at(x, bar + 2), thumb);
    EXPECT_EQ(picture_at(x, 100 - bar - 2), track);
    EXPECT_NE(picture_at(x - bar, 50), track) << "the cells keep their width";
    grid.SetTopRow(100);
    EXPECT_EQ(picture_at(x, bar + 2), track);
    EXPECT_EQ(picture_at(x, 100 - bar - 2), thumb);
    EXPECT_NE(picture_at(60, 100 - 2), track) << "no horizontal bar";
}

// Rows and columns set while the grid has no window yet: its first picture shows the bars they
// need, and its window has them. Five rows of 20 pixels fill the 100 pixels exactly, as five
// columns of 40 fill the 200.
TEST_F(StringGridTest, CellsSetBeforeTheWindowExistsShowTheirBarsFromTheFirstPaint)
{
    struct Case {
        int cols;
        int rows;
        bool vertical;
        bool horizontal;
    };
    const Case cases[] = {{3, 5, false, false}, {3, 6, true, false}, {5, 2, false, false},
                          {6, 2, false, true},  {6, 20, true, true}};
    const TColor thumb = static_cast<TColor>(0xCDCDCD);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " columns, " + std::to_string(c.rows) + " rows");
        TStringGrid fresh{nullptr};
        fresh.SetBounds(0, 0, 200, 100);
        fresh.SetDefaultColWidth(39);
        fresh.SetDefaultRowHeight(19);
        fresh.SetColCount(c.cols);
        fresh.SetRowCount(c.rows);
        ASSERT_FALSE(fresh.HandleAllocated());
        TBitmap picture;
        picture.SetSize(200, 100);
        fresh.PaintTo(picture.Canvas(), 0, 0);
        EXPECT_EQ(win::scroll_bar_visible(fresh.Handle(), SB_VERT), c.vertical);
        EXPECT_EQ(win::scroll_bar_visible(fresh.Handle(), SB_HORZ), c.horizontal);
        EXPECT_EQ(picture.Canvas()->Pixels(200 - bar / 2, bar + 2) == thumb, c.vertical) << "the vertical thumb";
        EXPECT_EQ(picture.Canvas()->Pixels(bar + 2, 100 - bar / 2) == thumb, c.horizontal) << "the horizontal thumb";
        fresh.DestroyHandle();
    }
}

// A grid keeps at least one row and one column that are not fixed, whichever of the count and the
// fixed count is set last, and its current cell stays among them.
TEST(StringGridFixedCellsTest, AtLeastOneRowAndColumnStayUnfixed)
{
    struct Case {
        bool fixed_first;
        int count;
        int fixed;
        int expected;
    };
    const Case cases[] = {
        {false, 5, 5, 4}, {false, 5, 9, 4}, {false, 5, 4, 4}, {false, 5, 3, 3},
        {true, 4, 4, 3},  {true, 5, 5, 4},  {true, 5, 4, 4},  {false, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixed_first ? "fixed " : "count ") + std::to_string(c.count) + ", fixed " +
                     std::to_string(c.fixed));
        TStringGrid grid{nullptr};
        grid.SetRowCount(6);
        grid.SetColCount(6);
        if (c.fixed_first) {
            grid.SetFixedRows(c.fixed);
            grid.SetFixedCols(c.fixed);
        }
        grid.SetRowCount(c.count);
        grid.SetColCount(c.count);
        if (!c.fixed_first) {
            grid.SetFixedRows(c.fixed);
            grid.SetFixedCols(c.fixed);
        }
        EXPECT_EQ(grid.FixedRows(), c.expected);
        EXPECT_EQ(grid.FixedCols(), c.expected);
        EXPECT_GE(grid.Row(), grid.FixedRows());
        EXPECT_LT(grid.Row(), grid.RowCount());
        EXPECT_GE(grid.Col(), grid.FixedCols());
        EXPECT_LT(grid.Col(), grid.ColCount());
    }
}

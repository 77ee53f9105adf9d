/*
 * Shows pre-formatted lines in a string grid and draws their box characters with GDI strokes and
 * blocks. add_line splits a line into two cells, text in column 0 and frames in column 1, and
 * painting lays both over the full width of the row, whichever grid column asked for it. Grid
 * columns are thus mere scroll steps of m_step_width pixels, and the column number times that step
 * tells how far a line is shifted. prepare marks rows unread for DrawCell to read later, while
 * fill reads them at once. The canvas font must be set before measuring, since steps, row heights
 * and strokes all follow from it.
 */
#include "controls/KV_browse.h"

#include "platform/win/DeviceContext.h"
#include "platform/win/Drawing.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The frame codes of IBM code page 437, in the order stored.
constexpr unsigned char kFullSet[] = {0xDA, 0xC2, 0xBF, 0xC3, 0xC5, 0xB4, 0xC0, 0xC1, 0xD9, 0xB3, 0xC4, 0xC9, 0xCB, 0xBB,
                                      0xCC, 0xCE, 0xB9, 0xC8, 0xCA, 0xBC, 0xBA, 0xCD, 0xD5, 0xD1, 0xB8, 0xC6, 0xD8, 0xB5,
                                      0xD3, 0xD0, 0xBD, 0xC7, 0xD7, 0xB6, 0xD6, 0xD2, 0xB7, 0xD4, 0xCF, 0xBE, 0xDB, 0xDD};
// Without the codes Windows-1250 uses for ł, ą, ż, Ć, Ę, Ń and Ó.
constexpr unsigned char kReducedSet[] = {0xEE, 0xE9, 0xDA, 0xC2, 0xC3, 0xC5, 0xB4, 0xC0, 0xC1, 0xD9, 0xC4, 0xC9, 0xCB,
                                         0xBB, 0xCC, 0xCE, 0xC8, 0xBC, 0xBA, 0xCD, 0xD5, 0xB8, 0xD8, 0xB5, 0xD0, 0xBD,
                                         0xC7, 0xD7, 0xB6, 0xD6, 0xD2, 0xB7, 0xD4, 0xCF, 0xBE, 0xDB, 0xDD, 0xB2};

// Lies outside both enums, because 0 is a real value in each: CO_H_SHORT and DR_LEFT_HALF.
constexpr int kNone = -1;

// How a frame character is drawn: a half-segment towards each side that has one, or a block.
struct FrameDrawing {
    unsigned char code;
    // left and right take the horizontal values of COOPERANT_type (0-2, 6-11), top and bottom the
    // vertical ones (3-5, 12-17). A value of the wrong group matches no branch in draw_horizontal
    // or draw_vertical and draws nothing.
    int left;
    int right;
    int top;
    int bottom;
    int block;
};

// The numbers of a row are matched so that strokes meet. With centre (xm, ym) and pen width w,
// 0xBC has left 9, ending the upper stroke at xm - w and the lower at xm + w, and top 15, ending
// the left stroke at ym - w and the right at ym + w. The inner strokes join at (xm - w, ym - w),
// the outer ones at (xm + w, ym + w).
constexpr FrameDrawing kDrawings[] = {
    {0xB3, kNone, kNone, 4, 4, kNone},    // │
    {0xB4, 1, kNone, 4, 4, kNone},        // ┤
    {0xB5, 6, kNone, 4, 4, kNone},        // ╡
    {0xB6, 0, kNone, 16, 16, kNone},      // ╢
    {0xB8, 10, kNone, kNone, 3, kNone},   // ╕
    {0xB9, 6, kNone, 15, 17, kNone},      // ╣
    {0xBA, kNone, kNone, 16, 16, kNone},  // ║
    {0xBB, 11, kNone, kNone, 17, kNone},  // ╗
    {0xBC, 9, kNone, 15, kNone, kNone},   // ╝
    {0xBD, 2, kNone, 16, kNone, kNone},   // ╜
    {0xBE, 10, kNone, 5, kNone, kNone},   // ╛
    {0xBF, 1, kNone, kNone, 4, kNone},    // ┐
    {0xC0, kNone, 1, 4, kNone, kNone},    // └
    {0xC1, 1, 1, 4, kNone, kNone},        // ┴
    {0xC2, 1, 1, kNone, 4, kNone},        // ┬
    {0xC3, kNone, 1, 4, 4, kNone},        // ├
    {0xC4, 1, 1, kNone, kNone, kNone},    // ─
    {0xC5, 1, 1, 4, 4, kNone},            // ┼
    {0xC6, kNone, 8, 4, 4, kNone},        // ╞
    {0xC7, kNone, 2, 16, 16, kNone},      // ╟
    {0xC8, kNone, 11, 17, kNone, kNone},  // ╚
    {0xC9, kNone, 9, kNone, 15, kNone},   // ╔
    {0xCA, 9, 11, 12, kNone, kNone},      // ╩
    {0xCB, 11, 9, kNone, 14, kNone},      // ╦
    {0xCC, kNone, 8, 17, 15, kNone},      // ╠
    {0xCD, 10, 10, kNone, kNone, kNone},  // ═
    {0xCE, 6, 8, 12, 14, kNone},          // ╬
    {0xCF, 10, 10, 3, kNone, kNone},      // ╧
    {0xD0, 1, 1, 16, kNone, kNone},       // ╨
    {0xD1, 10, 10, kNone, 5, kNone},      // ╤
    {0xD2, 1, 1, kNone, 16, kNone},       // ╥
    {0xD3, kNone, 0, 16, kNone, kNone},   // ╙
    {0xD4, kNone, 10, 5, kNone, kNone},   // ╘
    {0xD5, kNone, 10, kNone, 3, kNone},   // ╒
    {0xD6, kNone, 0, kNone, 16, kNone},   // ╓
    {0xD7, 0, 2, 16, 16, kNone},          // ╫
    {0xD8, 10, 10, 3, 5, kNone},          // ╪
    {0xD9, 1, kNone, 4, kNone, kNone},    // ┘
    {0xDA, kNone, 1, kNone, 4, kNone},    // ┌
    {0xDB, kNone, kNone, kNone, kNone, DR_WHOLE},
    {0xDD, kNone, kNone, kNone, kNone, DR_LEFT_HALF},
    {0xE9, 1, kNone, kNone, 4, kNone},    // ┐ of the reduced set
    {0xEE, kNone, kNone, 4, 4, kNone},    // │ of the reduced set
};

// A code without an entry gives nullptr, which draw_graphics skips.
const FrameDrawing* drawing_of(unsigned char code)
{
    for (const FrameDrawing& drawing : kDrawings) {
        if (drawing.code == code)
            return &drawing;
    }
    return nullptr;
}

template <size_t N>
bool contains(const unsigned char (&set)[N], unsigned char code)
{
    return std::find(std::begin(set), std::end(set), code) != std::end(set);
}

// Rounds up for a not negative a and a positive b: ceil_div(45, 20) is 64 / 20 = 3. b must not be
// zero, so reset_cols_width makes sure of m_step_width first.
int ceil_div(int a, int b) { return (a + b - 1) / b; }

// Marks a row not read yet in its first cell's object slot; never used as an object.
class UnreadMark : public TObject {};
// Rows are compared with its address, not its content, so one object serves several browsers at a
// time.
UnreadMark g_unread_mark;

}

KV_browse::KV_browse(TComponent* owner) : TStringGrid(owner)
{
    SetColCount(2);
    SetRowCount(1);
    SetFixedRows(0);
    SetFixedCols(0);
    // Without fixed cells the view starts at the first row and column.
    SetTopRow(0);
    SetLeftCol(0);
    SetCol(0);
    SetRow(0);
    // Columns have to touch: painting shifts a line by col * m_step_width, and a grid line between
    // columns would add an error growing with col.
    SetGridLineWidth(0);
    SetDefaultDrawing(false);
    SetOptions(TGridOptions{goThumbTracking});
    m_frame_brush.SetColor(clWhite);
    set_letters_dimentions();
}

bool KV_browse::rowUnread(int row) const { return row >= 0 && row < RowCount() && Objects(0, row) == &g_unread_mark; }

bool KV_browse::isFrameCode(unsigned char code) const
{
    // The set alone decides; a code of it without a drawing (0xB7, 0xB2) leaves a blank.
    return FullGrahics ? contains(kFullSet, code) : contains(kReducedSet, code);
}

// ---- filling -----------------------------------------------------------------------------------

void KV_browse::clear()
{
    SetRowCount(1);
    SetColCount(2);
    SetCells(0, 0, UnicodeString());
    SetCells(1, 0, UnicodeString());
    // Also drops an unread mark, or painting the emptied row would read it again.
    SetObjects(0, 0, nullptr);
    m_widest_row = 0;
}

void KV_browse::prepare(void* data, int lineLength, int lineCount)
{
    clear();
    // Has to be known before a line is added, since reset_cols_width uses it to choose between
    // preset and measured widths.
    m_line_length = lineLength;
    m_data = data;
    SetRowCount(lineCount);
    if (!GetTextLine) {
        add_line("Brak funkcji danych !", 0);
        return;
    }
    // The marks make DrawCell fetch a row through read_line_data. No line is requested here.
    for (int row = 0; row < RowCount(); ++row)
        SetObjects(0, row, &g_unread_mark);
}

void KV_browse::fill(void* data, int lineCount)
{
    clear();
    m_line_length = 0;
    m_data = data;
    if (lineCount > 0)
        SetRowCount(lineCount);
    if (!GetTextLine) {
        add_line("Brak funkcji danych !", 0);
        SetRowCount(1);
        return;
    }
    int read = 0;
    // With lineCount 10 and a source of 7 lines, GetTextLine refuses row 7, read stays 7 and the
    // row count is cut to 7. With lineCount 0 the row count has no say and rows are appended until
    // the refusal.
    for (int row = 0; lineCount <= 0 || row < RowCount(); ++row) {
        AnsiString line;
        if (!GetTextLine(this, row, line, m_data))
            break;
        if (row >= RowCount())
            SetRowCount(row + 1);
        add_line(line, row);
        read = row + 1;
    }
    SetRowCount(read);
}

void KV_browse::read_line_data(int row)
{
    // Makes repeated painting cheap: a row already read is not requested again.
    if (!rowUnread(row))
        return;
    AnsiString line;
    if (!GetTextLine || !GetTextLine(this, row, line, m_data))
        line = AnsiString();
    add_line(line, row);
    // Cleared after a refused request too, so such a row stays empty instead of asking at each
    // paint.
    SetObjects(0, row, nullptr);
}

void KV_browse::add_line(AnsiString line, int row)
{
    // Row 0 starts the measuring anew, so it has to be added before the others; added later, it
    // drops the columns they had gained.
    if (row == 0) {
        set_default_dimentions();
        SetColCount(2);
        m_widest_row = 0;
    }
    if (row >= RowCount())
        SetRowCount(row + 1);
    // With a preset line length, row 0 alone sizes the columns; otherwise the whole line is
    // measured before it is split.
    if (m_line_length == 0 || row == 0)
        reset_cols_width(UnicodeString(line), row);

    // Both parts keep the length of the line, so a character stays at its place: 0xB3 followed by
    // "Ab" gives the text " Ab" and the frames 0xB3 and two blanks. AnsiString counts from 1.
    AnsiString text = line;
    AnsiString frames;
    if (DrawFrames) {
        frames = line;
        for (int i = 1; i <= line.Length(); ++i) {
            if (isFrameCode(static_cast<unsigned char>(line[i])))
                text[i] = ' ';
            else
                frames[i] = ' ';
        }
    }
    if (ChangeText)
        ChangeText(this, row, text, frames);
    if (DrawFrames)
        SetCells(1, row, UnicodeString(frames));
    SetCells(0, row, UnicodeString(text));
    // ChangeText may have made either part longer than the line measured above.
    if (m_line_length == 0) {
        reset_cols_width(Cells(0, row), row);
        reset_cols_width(Cells(1, row), row);
    }
}

// ---- geometry ----------------------------------------------------------------------------------

void KV_browse::set_default_dimentions()
{
    // The 4 pixels leave 2 above the text, where draw_text starts, and 2 below it. A column step
    // is as wide as a row is high.
    const int height = Canvas()->TextHeight(u"Wy");
    m_step_width = height + 4;
    SetDefaultRowHeight(height + 4);
}

void KV_browse::set_letters_dimentions()
{
    m_letter_width = Canvas()->TextWidth(u"W");
    m_letter_height = Canvas()->TextHeight(u"W");
    TPen* pen = Canvas()->Pen();
    pen->SetStyle(psSolid);
    // The pen grows with the letters, rounded to the nearest: a height of 22 gives 1 pixel, 23
    // gives 2. Bold doubles it.
    int width = std::max(1, static_cast<int>(std::trunc(m_letter_height / 15.0 + 0.5)));
    if (Canvas()->Font()->Style().Contains(fsBold))
        width *= 2;
    pen->SetWidth(width);
}

void KV_browse::reset_rows_height() { set_default_dimentions(); }

void KV_browse::reset_cols_width(const UnicodeString& line, int row)
{
    if (m_step_width <= 0)
        set_default_dimentions();
    int width = 0;
    if (m_line_length != 0) {
        if (row != 0)
            return;
        width = Canvas()->TextWidth(UnicodeString(std::u16string(static_cast<size_t>(std::max(m_line_length, 0)), u'W')));
    } else {
        width = Canvas()->TextWidth(line);
    }
    // Width 500 and step 20 give b = 504 and n = 26. That is above 20, so the step becomes
    // ceil_div(504, 20) = 26 and n becomes 20.
    const int b = width + 4;
    int n = ceil_div(b, m_step_width);
    // Columns are added here but not taken away, so a short line leaves the width needed by a
    // longer one alone.
    if (ColCount() >= n)
        return;
    m_widest_row = row;
    // Never more than 20 columns: wide lines take wider steps.
    if (n > 20) {
        m_step_width = ceil_div(b, 20);
        n = ceil_div(b, m_step_width);
    }
    SetColCount(n);
    for (int col = 0; col < n; ++col)
        SetColWidths(col, m_step_width);
}

void KV_browse::set_font(const TFont* font)
{
    SetFont(font);
    // The canvas has to carry the new font before the calls below, which measure with it.
    Canvas()->Font()->Assign(*Font());
    set_letters_dimentions();
    reset_rows_height();
    // The widest row is measured again, as the step was just reset to the default. The test guards
    // against a row count that has shrunk since.
    const int widest = m_widest_row < RowCount() ? m_widest_row : 0;
    reset_cols_width(Cells(0, widest), widest);
}

void KV_browse::CreateWnd()
{
    TStringGrid::CreateWnd();
    set_font(get_font());
}

// ---- colours -----------------------------------------------------------------------------------

void KV_browse::set_color(int index, TColor colour)
{
    switch (index) {
    case 0:
        ColorNormFrgr = colour;
        break;
    case 1:
        ColorNormBkgr = colour;
        break;
    case 2:
        ColorActvFrgr = colour;
        break;
    case 3:
        ColorActvBkgr = colour;
        break;
    default:
        return;
    }
    Update();
}

void KV_browse::Update()
{
    // The canvas brush becomes the background used by prepare_draw; the pen and m_frame_brush take
    // the text colour for strokes and blocks.
    const bool focused = Focused();
    const TColor fg = focused ? ColorActvFrgr : ColorNormFrgr;
    const TColor bg = focused ? ColorActvBkgr : ColorNormBkgr;
    TCanvas* canvas = Canvas();
    if (Color() == bg && canvas->Brush()->Color() == bg && Font()->Color() == fg && canvas->Font()->Color() == fg)
        return;
    if (Color() != bg || canvas->Brush()->Color() != bg) {
        SetColor(bg);
        canvas->Brush()->SetColor(Color());
    }
    if (Font()->Color() != fg && canvas->Font()->Color() != fg) {
        Font()->SetColor(fg);
        canvas->Font()->Assign(*Font());
        canvas->Pen()->SetColor(canvas->Font()->Color());
        m_frame_brush.SetStyle(bsSolid);
        m_frame_brush.SetColor(fg);
    }
    Invalidate();
}

void KV_browse::DoEnter()
{
    TStringGrid::DoEnter();
    Update();
}

void KV_browse::DoExit()
{
    TStringGrid::DoExit();
    Update();
}

// ---- keys --------------------------------------------------------------------------------------

void KV_browse::KeyDown(WORD& key, TShiftState shift)
{
    // Ties the grid's current row to the top of the view, so paging in the base class starts from
    // what is shown.
    SetRow(TopRow());
    switch (key) {
    case VK_UP:
    case VK_DOWN:
        // The view scrolls by one line; there is no current row to move.
        SetTopRow(TopRow() + (key == VK_UP ? -1 : 1));
        SetRow(TopRow());
        key = 0;
        break;
    case VK_PRIOR:
    case VK_NEXT:
        // Removes Ctrl from the set, so the base class sees a plain Page Up or Page Down.
        shift >> ssCtrl;
        break;
    case VK_RIGHT:
        key = 0;
        // Stops once the rest fits: 20 columns, LeftCol 5 and step 26 leave 390 pixels, which
        // scroll in a client width of 300 but not in one of 400.
        if ((ColCount() - LeftCol()) * m_step_width > ClientWidth()) {
            SetLeftCol(LeftCol() + 1);
            SetCol(std::min(Col() + 1, ColCount() - 1));
        }
        break;
    case VK_LEFT:
        key = 0;
        if (LeftCol() != 0) {
            SetLeftCol(LeftCol() - 1);
            SetCol(std::max(Col() - 1, 0));
        }
        break;
    default:
        break;
    }
    TStringGrid::KeyDown(key, shift);
}

// ---- painting ----------------------------------------------------------------------------------

int KV_browse::visible_cols() const
{
    // Counts a partly shown last column too: width 26 in a client width of 100 gives 4.
    int count = 0;
    for (int col = LeftCol(), x = 0; col < ColCount() && x < ClientWidth(); ++col, ++count)
        x += ColWidths(col);
    return count;
}

bool KV_browse::check_draw(int col, int row)
{
    // Relies on cells being painted from left to right. With 4 columns shown from column 0, cell 0
    // is drawn and 1 to 3 are each the expected follower, so they are skipped; after the last one
    // the expectation is reset. A repaint starting at column 2 draws from there.
    if (col == LeftCol())
        m_expected_col = -1;
    const bool draw = col != m_expected_col || row != m_last_row;
    m_last_row = row;
    m_expected_col = col + 1;
    if (m_expected_col >= LeftCol() + visible_cols())
        m_expected_col = -1;
    return draw;
}

void KV_browse::DrawCell(int col, int row, const TRect& rect, TGridDrawState state)
{
    if (ComponentState().Contains(csDesigning)) {
        TStringGrid::DrawCell(col, row, rect, state);
        return;
    }
    if (rowUnread(row))
        read_line_data(row);
    if (!check_draw(col, row))
        return;
    TRect r = rect;
    // One cell paints the row up to the right edge of the client area, on behalf of the followers
    // check_draw refuses.
    r.Right = rect.Left + ClientWidth();
    const UnicodeString text = Cells(0, row);
    prepare_draw(text, r, col, row);
    draw_text(text, r, col, row);
    if (DrawFrames) {
        const UnicodeString frames = Cells(1, row);
        draw_graphics(frames, frames.Length(), r, col);
    }
}

void KV_browse::prepare_draw(const UnicodeString&, const TRect& rect, int, int) { Canvas()->FillRect(rect); }

void KV_browse::draw_text(const UnicodeString& text, const TRect& rect, int col, int)
{
    HDC dc = Canvas()->Handle();
    // Transparent text keeps the background filled by prepare_draw.
    const int mode = SetBkMode(dc, TRANSPARENT);
    const RECT clip = rect;
    // The line starts left of the cell by the columns before it: column 3 with step 26 gives 78 -
    // 2 = 76 pixels. Clipping hides that part.
    ExtTextOutW(dc, rect.Left - col * m_step_width + 2, rect.Top + 2, ETO_CLIPPED, &clip, text.c_str(),
                static_cast<UINT>(text.Length()), nullptr);
    SetBkMode(dc, mode);
}

void KV_browse::draw_graphics(const UnicodeString& frames, int count, const TRect& rect, int col)
{
    // The cell holds the frames as converted from the ANSI code page; back there, one byte is one
    // character again.
    const AnsiString codes(frames);
    count = std::min(count, codes.Length());
    for (int i = 0; i < count; ++i) {
        const auto code = static_cast<unsigned char>(codes[i + 1]);
        if (code == ' ')
            continue;
        const FrameDrawing* drawing = drawing_of(code);
        if (drawing == nullptr)
            continue;
        // Character i is placed by the width of "W", so frames line up with the text in a
        // fixed-pitch font.
        const int x = rect.Left + m_letter_width * i - col * m_step_width;
        if (x > rect.Right)
            break;
        // The bottom lies 3 pixels below the letter height, the last line of a row 4 pixels higher
        // than its letters, so vertical strokes meet those of the next row.
        const TRect cell(x, rect.Top, x + m_letter_width - 1, rect.Top + m_letter_height + 3);
        if (drawing->block != kNone) {
            draw_rect(cell, static_cast<DRAW_RECT_type>(drawing->block));
            continue;
        }
        if (drawing->left != kNone)
            draw_line_left(cell, static_cast<COOPERANT_type>(drawing->left));
        if (drawing->right != kNone)
            draw_line_right(cell, static_cast<COOPERANT_type>(drawing->right));
        if (drawing->top != kNone)
            draw_line_top(cell, static_cast<COOPERANT_type>(drawing->top));
        if (drawing->bottom != kNone)
            draw_line_bottom(cell, static_cast<COOPERANT_type>(drawing->bottom));
    }
}

void KV_browse::draw_line(int x1, int y1, int x2, int y2)
{
    // LineTo leaves out the end point: a one-pixel pen goes one further to draw the joint.
    if (Canvas()->Pen()->Width() == 1) {
        x2 += (x2 > x1) - (x2 < x1);
        y2 += (y2 > y1) - (y2 < y1);
    }
    Canvas()->MoveTo(x1, y1);
    Canvas()->LineTo(x2, y2);
}

void KV_browse::draw_line_left(const TRect& cell, COOPERANT_type type) { draw_horizontal(cell, cell.Left, type); }

void KV_browse::draw_line_right(const TRect& cell, COOPERANT_type type) { draw_horizontal(cell, cell.Right, type); }

void KV_browse::draw_line_top(const TRect& cell, COOPERANT_type type) { draw_vertical(cell, cell.Top, type); }

void KV_browse::draw_line_bottom(const TRect& cell, COOPERANT_type type) { draw_vertical(cell, cell.Bottom, type); }

void KV_browse::draw_horizontal(const TRect& cell, int x1, COOPERANT_type type)
{
    const int xm = (cell.Left + cell.Right + 1) / 2;
    const int ym = (cell.Top + cell.Bottom + 1) / 2;
    const int w = Canvas()->Pen()->Width();
    const int k = static_cast<int>(type);
    // The offset is a signed distance from the centre, whichever edge x1 is: value 0 ends at xm -
    // w and 2 at xm + w. A stroke from the right edge with 0 therefore crosses the centre, as 0xD3
    // needs to reach the left of its two vertical strokes.
    if (k <= CO_H_LONG) {
        draw_line(x1, ym, xm + (k - 1) * w, ym);
    } else if (k == CO_HH_SHORT || k == CO_HH_LONG) {
        draw_line(x1, ym - w, xm + (k - 7) * w, ym - w);
        draw_line(x1, ym + w, xm + (k - 7) * w, ym + w);
    } else if (k >= CO_HH_OUTER_SHORT && k <= CO_HH_OUTER_LONG) {
        // The two strokes take opposite offsets: 9 ends the upper at xm - w and the lower at xm +
        // w, 11 the reverse, 10 both at xm.
        draw_line(x1, ym - w, xm + (k - 10) * w, ym - w);
        draw_line(x1, ym + w, xm - (k - 10) * w, ym + w);
    }
}

void KV_browse::draw_vertical(const TRect& cell, int y1, COOPERANT_type type)
{
    const int xm = (cell.Left + cell.Right + 1) / 2;
    const int ym = (cell.Top + cell.Bottom + 1) / 2;
    const int w = Canvas()->Pen()->Width();
    const int k = static_cast<int>(type);
    // Same scheme turned by a quarter, with offsets along y, positive downwards, and values
    // counted around 4, 13 and 16.
    if (k >= CO_V_SHORT && k <= CO_V_LONG) {
        draw_line(xm, y1, xm, ym + (k - 4) * w);
    } else if (k == CO_VV_SHORT || k == CO_VV_LONG) {
        draw_line(xm - w, y1, xm - w, ym + (k - 13) * w);
        draw_line(xm + w, y1, xm + w, ym + (k - 13) * w);
    } else if (k >= CO_VV_LEFT_SHORT) {
        draw_line(xm - w, y1, xm - w, ym + (k - 16) * w);
        draw_line(xm + w, y1, xm + w, ym - (k - 16) * w);
    }
}

void KV_browse::draw_rect(const TRect& cell, DRAW_RECT_type type)
{
    TRect part = cell;
    switch (type) {
    case DR_LEFT_HALF:
        // The half is rounded down before it is taken off, so an odd width of 7 leaves 4.
        part.Right -= (part.Right - part.Left) / 2;
        break;
    case DR_RIGHT_HALF:
        part.Left += (part.Right - part.Left) / 2;
        break;
    case DR_TOP_HALF:
        part.Bottom -= (part.Bottom - part.Top) / 2;
        break;
    case DR_BOTTOM_HALF:
        part.Top += (part.Bottom - part.Top) / 2;
        break;
    case DR_WHOLE:
        break;
    }
    HDC dc = Canvas()->Handle();
    const COLORREF previous = SetBkColor(dc, ColorToRGB(m_frame_brush.Color()));
    const RECT area = part;
    // An empty text with ETO_OPAQUE fills the rectangle with the background colour set above,
    // which is then put back.
    ExtTextOutW(dc, part.Left, part.Top, ETO_OPAQUE, &area, u"", 0, nullptr);
    SetBkColor(dc, previous);
}

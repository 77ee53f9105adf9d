// The plan's painting: the off-screen image with the column headers, the grid cells, the time
// area (its headers, day background, date lines and billing period), the works and the links, and
// the paint messages that copy the image to the window.

#include "schedule/TPlan.h"

#include "controls/DrawingHelpers.h"
#include "controls/Static.h"
#include "platform/vcl/TImageList.h"
#include "platform/win/Drawing.h"
#include "platform/win/WindowPainting.h"
#include "schedule/TClipRect.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace KV {

namespace {

constexpr TColor kWarningColor = 0x525EFF;
constexpr TColor kMilestonePen = 0x1E2DFF;
constexpr TColor kMilestoneGray = 0x808080;
constexpr int kArrowSize = 20;

// The font style of a canvas for one drawing, set back to normal at the end of the scope.
class FontStyleScope {
public:
    FontStyleScope(TCanvas* canvas, TFontStyles style) : m_canvas(canvas) { canvas->Font()->SetStyle(style); }
    // Sets the normal style and not the one found at the start, so scopes on the same canvas must
    // not be nested.
    ~FontStyleScope() { m_canvas->Font()->SetStyle(TFontStyles()); }
    // A copy's destructor would reset the style while the first scope is still in use.
    FontStyleScope(const FontStyleScope&) = delete;
    FontStyleScope& operator=(const FontStyleScope&) = delete;

private:
    // Not owned; the canvas must outlive the scope.
    TCanvas* m_canvas;
};

}

// --- Date texts ---

UnicodeString TPlan::DayName(int day) const
{
    return KV::DayName(m_start_date, day, Days.Width > 13 ? dtfLong : dtfNumeric);
}

UnicodeString TPlan::WeekName(int day) const
{
    const int width = Days.Width;
    if (Days.ViewType == vtDay) {
        // A day of 14 pixels or more gives the long form, 10 to 13 the short one, and less the
        // numeric one. DrawWeekHeader starts from the same limits, so change both together.
        int format = width >= 14 ? dtfLong : width >= 10 ? dtfShort : dtfNumeric;
        return KV::WeekName(m_start_date, day, format, m_without_date);
    }
    // The week and month views use the week number, and none at all when Days.Width is below 15.
    return width < 15 ? UnicodeString() : WeekOfYear(m_start_date, day);
}

UnicodeString TPlan::MonthName(int day) const
{
    const int width = Days.Width;
    // Long from 19, short from 12 to 18, numeric below; DrawMonthHeader keeps the same limits.
    return KV::MonthName(m_start_date, day, width > 18 ? dtfLong : width > 11 ? dtfShort : dtfNumeric, m_without_date);
}

UnicodeString TPlan::QuarterName(int day) const
{
    const int width = Days.Width;
    // The short form starts at 14 here, not at 12 as for months; DrawQuarterHeader keeps the same
    // limits.
    return KV::QuarterName(m_start_date, day, width > 18 ? dtfLong : width > 13 ? dtfShort : dtfNumeric,
                           m_without_date);
}

// Days count from 0 inside the plan and from 1 on screen, so day 0 is shown as number 1.
UnicodeString TPlan::DayNumber(int day) const { return StringPrintf(TXT_SCHEDULE_DAY_NO_SHORT, {day + 1}); }

bool TPlan::IsWorkingDay(int day) const
{
    // The handler, if set, decides alone. Without it the first five days of each seven, counted
    // from day 0, are working days. FloorMod carries the pattern on before the start: day -1
    // counts as 6 and is not a working day.
    if (OnWorkingDay)
        return OnWorkingDay(const_cast<TPlan*>(this), day);
    return FloorMod(day, 7) < 5;
}

void TPlan::SetDateLabels(TDateTime a, TDateTime b)
{
    // The new dates replace the old labels, and a date of 0 means no label.
    DateLabels.clear();
    if (a.Val != 0)
        DateLabels.push_back({0xEDDD59, a});
    if (b.Val != 0)
        DateLabels.push_back({0x3749D3, b.Val + 1});
    InvalidateGantt();
}

// --- Paint messages ---

void TPlan::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // The window keeps what was copied to it, so a gesture's feedback drawn over the copy stays
    // until the next paint.
    params.WindowClass.style |= CS_OWNDC;
}

void TPlan::paint_window()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(Handle(), &paint);
    if (dc == nullptr)
        return;
    // During a link, a move or a column gesture the image stays as it is and is just copied, which
    // keeps the feedback quick. Dirty forces one rebuild, for changes that the image itself must
    // show.
    if (MouseState == msNone || MouseState == msDayHint || MouseState == msPan || Dirty) {
        Draw();
        Dirty = false;
    }
    const RECT& r = paint.rcPaint;
    // Image and window share the same coordinates, so the rectangle to repaint serves as both
    // source and target.
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, image_dc(), r.left, r.top, SRCCOPY);
    // Comes after the copy, which would otherwise cover the feedback.
    if (MouseState != msNone)
        DrawDynamicState(dc);
    // Must close each successful BeginPaint; the early return above is for the case where there
    // was no context to close.
    EndPaint(Handle(), &paint);
}

void TPlan::paint_frame()
{
    // The window context starts at the window's own corner and not at the client area, so 0 and w
    // - 1 are the outermost pixels. It has to be released after use.
    HDC dc = GetWindowDC(Handle());
    const int w = Width(), h = Height();
    FastHorzLine(dc, 0, 0, w, m_colors->BorderLo());
    FastVertLine(dc, 0, 0, h, m_colors->BorderLo());
    FastHorzLine(dc, 0, h - 1, w, m_colors->BorderHi());
    FastVertLine(dc, w - 1, 0, h, m_colors->BorderHi());
    ReleaseDC(Handle(), dc);
}

// --- The image ---

void TPlan::Draw()
{
    // While Updating is set the image keeps its last content. Otherwise it is built from back to
    // front: header and cells, time area background, works, pin, links and handles, each lying
    // over the ones before.
    if (Updating)
        return;
    TCanvas* canvas = m_bitmap->Canvas();
    canvas->Font()->Assign(*Font());
    DrawHeader();

    const int header = m_columns->Height;
    int y = header;
    // Starts at 0 even if Rows.First is negative. The loop ends at the first row that starts below
    // the window, so hidden rows after it cost nothing.
    for (int index = std::max(Rows.First, 0); index < Rows.Count(); ++index) {
        DrawRow(Rows[index]);
        if (y > m_client_h)
            break;
        y += Rows.Height;
    }
    // Only when the last row is in view is there empty space under the rows to fill.
    if (Rows.Last == Rows.Count())
        FastFillRect(image_dc(), 0, header + (Rows.Last - Rows.First) * Rows.Height, m_client_w, m_client_h,
                     ColorToRGB(Color()));

    // The columns cover the whole width, so there is no time area to draw.
    if (m_columns->Width >= m_client_w)
        return;
    // The clip first includes the header, which the background draws as well. It is then narrowed
    // to the part below, so that bars, links and handles cannot run over the header or the
    // columns.
    TClipRect clip(image_dc(), m_columns->Width, 0, m_client_w, m_client_h);
    DrawGanttBackground();
    clip.Reset(m_columns->Width, header, m_client_w, m_client_h);
    if (m_options.Contains(opDrawWorks))
        IterateVisibleRows([this](TRow* row) { DrawWorks(row); });
    DrawSelectedDay();
    if (m_options.Contains(opDrawLinks))
        DrawLinks();
    if (SelectedWork != nullptr)
        DrawHandles(SelectedWork);
}

void TPlan::DrawHeader()
{
    // The first column that is shown, which need not be item 0, carries the column button.
    bool first = true;
    for (int i = 0; i < m_columns->Count(); ++i) {
        TColumn* column = m_columns->getItem(i);
        if (!column->Visible())
            continue;
        DrawColumn(column, first);
        first = false;
    }
}

void TPlan::DrawColumn(TColumn* column, bool first)
{
    TCanvas* canvas = m_bitmap->Canvas();
    TRect r(column->Left, 0, column->Left + column->Width(), m_columns->Height);
    if (first) {
        // MouseDown and MouseUp test against this rectangle, so it has to be set whenever the
        // button is drawn. The caption gets what remains to the right of its 16 pixels.
        ColumnButtonRect = TRect(column->Left, 0, column->Left + 16, m_columns->Height);
        DrawColumnButton(canvas, ColumnButtonRect, ColumnButtonPressed, m_colors.get());
        r.Left += 16;
    }
    DrawBorders(image_dc(), r, m_colors.get(), true);
    r.Inflate(-1, -1);
    DrawGradient(image_dc(), r, m_gradient_hi, m_gradient_lo);
    r.Inflate(-1, -1);
    DrawTextDC(image_dc(), 0, clBlack, r, column->Caption(), DT_CENTER | DT_VCENTER | DT_WORDBREAK);
}

void TPlan::DrawHeaderText(const UnicodeString& text, TRect& rect)
{
    // A text wider than its cell loses whole characters from its end, never part of a glyph.
    const TCanvas* canvas = m_bitmap->Canvas();
    const int room = rect.Right - rect.Left;
    std::u16string shown = text.str();
    // Ends in any case: a cell without room leaves an empty text.
    while (!shown.empty() && canvas->TextWidth(UnicodeString(shown)) > room) {
        shown.pop_back();
        // Taking off the second half of a surrogate pair leaves its first half, 0xD800 to 0xDBFF,
        // at the end, and that must go too. For U+1F600, stored as D83D DE00, both units are
        // removed.
        if (!shown.empty() && shown.back() >= 0xD800 && shown.back() < 0xDC00)
            shown.pop_back();
    }
    DrawTextDC(image_dc(), 0, clBlack, rect, UnicodeString(std::move(shown)), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

UnicodeString TPlan::fitting_text(const std::function<UnicodeString(int)>& textOf, int format, const TRect& rect) const
{
    const TCanvas* canvas = m_bitmap->Canvas();
    const int room = rect.Right - rect.Left;
    UnicodeString shortest;
    // Tries the given format first and counts down to dtfNumeric, so the enum must keep its values
    // in order from the shortest to the longest form. Empty texts are passed over.
    for (int f = format; f >= dtfNumeric; --f) {
        UnicodeString text = textOf(f);
        if (text.IsEmpty())
            continue;
        if (canvas->TextWidth(text) <= room)
            return text;
        shortest = text;
    }
    // Nothing fitted: this is the last form tried that had a text, and DrawHeaderText then
    // shortens it. It is empty if no form gave a text.
    return shortest;
}

void TPlan::DrawRow(TRow* row)
{
    TCell cell(row, nullptr);
    for (int i = 0; i < m_columns->Count(); ++i) {
        TColumn* column = m_columns->getItem(i);
        if (!column->Visible())
            continue;
        // White marks a column with an editor, the background colour one without. DrawCell relies
        // on this white to recognise a cell that the handler has made read-only.
        cell.Init(column, column->Editor != etNone ? clWhite : m_colors->Background());
        // The flags are added after Init has set the cell up for the column, and before DrawCell
        // hands it to the handler.
        if (row == CurrentRow) {
            cell.Flags << cfSelected;
            if (column == CurrentColumn)
                cell.Flags << cfFocused;
        }
        DrawCell(cell);
    }
}

void TPlan::DrawCell(TCell& cell)
{
    // The handler runs first and may change the text, the colours and the flags; the code below
    // works from what it leaves.
    if (OnCellSetData)
        OnCellSetData(this, cell);
    const TCellFlags flags = cell.Flags;
    // A white cell that turned out read-only gets the grey of a column without editor. Another
    // colour, set by the handler, is kept.
    if (flags.Contains(cfReadOnly) && cell.Color == clWhite)
        cell.Color = m_colors->Background();
    TCanvas* canvas = m_bitmap->Canvas();
    TRect r = cell.Rect;
    if (flags.Contains(cfBorders)) {
        DrawBorders(image_dc(), r, m_colors.get(), flags.Contains(cfHeader));
        // An ordinary cell gives up a pixel on the right and at the bottom for its lines; a header
        // cell gives up one on all four sides.
        --r.Right;
        --r.Bottom;
        if (flags.Contains(cfHeader)) {
            ++r.Left;
            ++r.Top;
        }
    }
    // Header comes before focus, focus before selection, and selection before the plain colour.
    // The focused cell also has cfSelected, so the order of the tests matters.
    if (flags.Contains(cfBackground)) {
        if (flags.Contains(cfHeader))
            DrawGradient(image_dc(), r, m_gradient_hi, m_gradient_lo);
        else if (flags.Contains(cfFocused))
            DrawGlass(canvas, r, m_colors->FocusGradientHi(), m_colors->FocusGradientMid(), m_colors->FocusGradientLo());
        else if (flags.Contains(cfSelected))
            DrawGlass(canvas, r, MixColors(cell.Color, m_colors->SelGradientHi(), 0),
                      MixColors(cell.Color, m_colors->SelGradientMid(), 0),
                      MixColors(cell.Color, m_colors->SelGradientLo(), 0));
        else
            FastFillRect(image_dc(), r, cell.Color);
    }
    // The handler paints over the background just drawn and under the text that follows.
    if (flags.Contains(cfCustomBackground) && OnDrawBackground)
        OnDrawBackground(this, canvas, r, cell);
    if (!flags.Contains(cfText) || cell.Column == nullptr)
        return;
    if (cell.Column->DrawTree() && cell.Row != nullptr && m_root != nullptr) {
        const TRow* row = cell.Row;
        // The tree lines depend on the node of the row below; the last row has none and passes
        // null.
        Smp_Node_Ex* next = row->Index + 1 < Rows.Count() ? Rows[row->Index + 1]->Node : nullptr;
        DrawTreeStructure(image_dc(), r, row->Node, next, m_root, false, Rows.Margin, false);
        // The text starts to the right of the tree lines and the sign. ActivateHint uses the same
        // offset when it measures the text.
        r.Left += GetNodeOffset(row->Node, m_root->level, true);
    }
    r.Top += Rows.Margin;
    {
        FontStyleScope style(canvas, cell.FontStyle);
        // Focused text is black whatever the cell's font colour, to stay readable on the focus
        // gradient.
        DrawTextDC(canvas->Handle(), 6, flags.Contains(cfFocused) ? clBlack : cell.FontColor, r, cell.Value.Text,
                   cell.Format);
    }
    if (cell.Column->Editor == etBool && m_images != nullptr) {
        int index = cell.Value.Checked ? CheckedImage() : UnCheckedImage();
        // The box is centred in what the tree offset and the top margin have left of the cell.
        int x = r.Left + (r.Width() - m_images->Width()) / 2;
        int y = r.Top + (r.Height() - m_images->Height()) / 2;
        m_images->Draw(canvas, x, y, index, !flags.Contains(cfReadOnly));
    }
}

// --- Works ---

void TPlan::DrawWorks(TRow* row)
{
    for (const TWork& work : row->Works)
        DrawWork(&work);
}

TColor TPlan::work_fill_color(const TWork* work) const
{
    // Selection wins over a warning, and a warning over the work's own colour.
    if (work == SelectedWork)
        return m_colors->SelGradientMid();
    return work->Warning ? kWarningColor : work->Color;
}

TColor TPlan::getProperWorkColor(const TWork* work, int day) const
{
    // On days that are not working days the fill is mixed with white, so weekends show through a
    // bar in the day view.
    TColor base = work_fill_color(work);
    return IsWorkingDay(day) ? base : MixColors(base, clWhite, 0);
}

// Draws one of three shapes: a bracket for kind 1, a diamond for a milestone, and otherwise a bar
// with its deadline marks. A work wholly outside the days in view is left out.
void TPlan::DrawWork(const TWork* work)
{
    if (work->Begin > Days.Last || work->End < Days.First)
        return;
    TCanvas* canvas = m_bitmap->Canvas();
    TRect bar = work->Rect(0);

    if (work->Kind == 1) {
        if (work->End - work->Begin <= 1)
            return;
        // The bracket is a flat bar with a point hanging from each end. For a bar from 100 to 200
        // and 50 to 70, the flat part runs from y 53 to 64 and the points reach down to (104, 68)
        // and (195, 68).
        const int right = bar.Right - 1, top = bar.Top + 3, a = bar.Bottom - 6;
        POINT points[] = {{bar.Left, top},      {right, top},          {right, a},    {right - 4, bar.Bottom - 2},
                          {right - 8, a},       {bar.Left + 8, a},     {bar.Left + 4, bar.Bottom - 2},
                          {bar.Left, a}};
        // Without a colour the gaps of the hatching stay transparent; with one they are filled
        // with a shade of it, through the background colour set below.
        bool none = work->Color == clNone;
        TColor color = none ? OffsetColor(clNone, -45) : OffsetColor(work->Color, -40);
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetColor(color);
        canvas->Brush()->SetColor(color);
        canvas->Brush()->SetStyle(bsFDiagonal);
        // The handle is fetched after the pen and brush are set, so that the polygon is drawn with
        // them.
        HDC dc = canvas->Handle();
        SetBkMode(dc, none ? TRANSPARENT : OPAQUE);
        SetBkColor(dc, OffsetColor(work->Color, 20));
        Polygon(dc, points, 8);
        // The canvas is shared by all drawing here, so the hatched brush must not be left behind.
        canvas->Brush()->SetStyle(bsSolid);
        return;
    }

    if (work->IsMilestone()) {
        // Grey is the default; selection and then warning replace both colours. The work's own
        // Color is not used for a milestone.
        TColor fill = kMilestoneGray, outline = kMilestoneGray;
        if (work == SelectedWork) {
            fill = m_colors->SelGradientMid();
            outline = m_colors->FocusGradientMid();
        } else if (work->Warning) {
            fill = kWarningColor;
            outline = kMilestonePen;
        }
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetColor(outline);
        canvas->Brush()->SetColor(fill);
        DrawDiamond(canvas->Handle(), bar.Left, (bar.Top + bar.Bottom) / 2, Rows.Height / 3);
        return;
    }

    const TColor fill = work_fill_color(work);
    if (Days.ViewType == vtDay) {
        // The days walked are bounded by the view, so a long work costs no more than a short one:
        // with days 100 to 130 in view, a work from 0 to 1000 is filled for days 99 to 130.
        int first = std::max(work->Begin, Days.First - 1);
        int last = std::min(work->End, Days.Last + 1);
        int x = DayToPixel(first);
        for (int day = first; day < last; ++day, x += Days.Width) {
            // The pieces are cut to the bar, so the first and last days do not spill over its
            // ends.
            int left = std::max(x, bar.Left), right = std::min(x + Days.Width, bar.Right);
            FastFillRect(image_dc(), left, bar.Top, right, bar.Bottom, getProperWorkColor(work, day));
        }
    } else {
        FastFillRect(image_dc(), bar, fill);
    }
    DrawRectangle(image_dc(), bar, OffsetColor(fill, -50));

    // A deadline of 0 means none. The start mark is centred on the day before StartDeadline, the
    // end mark on EndDeadline's own day.
    if (work->StartDeadline != 0)
        draw_deadline_image(DayToPixel(work->StartDeadline - 1), DayToPixel(work->StartDeadline), bar);
    if (work->EndDeadline != 0)
        draw_deadline_image(DayToPixel(work->EndDeadline), DayToPixel(work->EndDeadline + 1), bar);
    // Red hatching with a transparent background, so the bar's colour stays visible between the
    // strokes.
    auto hatch = [&](int left, int right, TBrushStyle style) {
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetColor(clRed);
        canvas->Brush()->SetColor(clRed);
        canvas->Brush()->SetStyle(style);
        HDC dc = canvas->Handle();
        SetBkMode(dc, TRANSPARENT);
        Rectangle(dc, left, bar.Top, right, bar.Bottom);
        canvas->Brush()->SetStyle(bsSolid);
    };
    // Hatches the part of the work before its start deadline. With Begin 3, End 10 and a deadline
    // of 6 it covers days 3 to 6; with a deadline of 12 it stops at the work's end.
    if (work->StartDeadline != 0 && work->StartDeadline > work->Begin)
        hatch(bar.Left, DayToPixel(std::min(work->StartDeadline, work->End)), bsFDiagonal);
    // The counterpart at the other end: with Begin 3, End 10 and an end deadline of 8 it covers
    // days 8 to 10, slanted the other way. A deadline before Begin hatches the whole bar.
    if (work->EndDeadline != 0 && work->EndDeadline < work->End)
        hatch(DayToPixel(std::max(work->EndDeadline, work->Begin)) - 1, DayToPixel(work->End), bsBDiagonal);
}

void TPlan::draw_deadline_image(int left, int right, const TRect& bar)
{
    if (m_images == nullptr)
        return;
    int x = (left + right - m_images->Width()) / 2;
    int y = (bar.Top + bar.Bottom - m_images->Height()) / 2;
    m_images->Draw(m_bitmap->Canvas(), x, y, DeadlineImage());
}

void TPlan::DrawHandles(const TWork* work)
{
    // A work without a row has no place to draw at.
    if (work->Row == nullptr)
        return;
    const int y = RowToPixel(work->Row->Index) + Rows.Height / 2;
    const int begin = DayToPixel(work->Begin);
    if (work->IsMilestone()) {
        // A milestone has one handle, a bar has one at each end; all are squares of five pixels
        // around the row's middle.
        FastFillRect(image_dc(), begin - 3, y - 2, begin + 2, y + 3, clBlack);
        return;
    }
    const int end = DayToPixel(work->End);
    FastFillRect(image_dc(), begin - 4, y - 2, begin + 1, y + 3, clBlack);
    FastFillRect(image_dc(), end - 2, y - 2, end + 3, y + 3, clBlack);
}

void TPlan::DrawSelectedDay()
{
    // PinnedDay alone is not enough: MouseDown also sets it for the header's day menu, where no
    // pin is wanted, and there ShowPin stays false.
    if (!ShowPin || PinnedDay == -1 || CurrentRow == nullptr || m_images == nullptr)
        return;
    // The bottom of the pin's image rests on the middle of the row.
    int y = CurrentRow->getTop() + Rows.Height / 2 - m_images->Height();
    m_images->Draw(m_bitmap->Canvas(), DayToPixel(PinnedDay), y, PinImage());
}

// --- The time area's background and headers ---

int TPlan::gantt_bottom() const
{
    // With rows left below the view the time area fills the window. Otherwise it ends at the last
    // row's bottom line: with a header of 40, rows of 20, First 2 and Last 10, that is 40 + 160 -
    // 1 = 199.
    if (Rows.Last != Rows.Count())
        return m_client_h;
    return m_columns->Height + (Rows.Last - Rows.First) * Rows.Height - 1;
}

void TPlan::DrawGanttBackground()
{
    HDC dc = image_dc();
    const int cols = m_columns->Width;
    const int bottom = gantt_bottom();
    if (Rows.Last == Rows.Count())
        FastHorzLine(dc, cols, bottom, m_client_w, m_separator_color);

    // The margin before the first day stays white, with a line on its last pixel. The scale begins
    // right after it.
    FastFillRect(dc, cols, 0, cols + Days.LeftMargin, bottom, clWhite);
    FastVertLine(dc, cols + Days.LeftMargin - 1, 0, bottom, m_day_separator_color);

    // The header functions get the full height because they also draw the day background and the
    // separators below the header.
    TRect scale(cols + Days.LeftMargin, 0, m_client_w, bottom);
    switch (Days.ViewType) {
    case vtDay:
        DrawWeekHeader(scale);
        break;
    case vtWeek:
        DrawMonthHeader(scale);
        break;
    case vtMonth:
        DrawQuarterHeader(scale);
        break;
    }

    // The lines of the current row lie over the day background but under the works, which Draw
    // adds later.
    if (CurrentRow != nullptr && Rows.First <= CurrentRow->Index && CurrentRow->Index <= Rows.Last) {
        TColor line = OffsetColor(m_separator_color, -30);
        int top = CurrentRow->getTop();
        FastHorzLine(dc, cols, top - 1, m_client_w, line);
        FastHorzLine(dc, cols, top + Rows.Height - 1, m_client_w, line);
    }
    // The balloon has to follow the header, whose week cells would otherwise cover it.
    if (Days.ViewType == vtDay && MouseState == msDayHint)
        DrawHint();
    // A date becomes a plan day by taking off the whole day of the start: with a start of 45000.4,
    // a label at 45003.75 gives 3.75 and so day 3. Rounding down also keeps dates before the start
    // on their own day.
    for (const TDateLabel& label : DateLabels)
        DrawDateLine(static_cast<int>(std::floor(label.Date.Val - std::trunc(m_start_date.Val))), label.Color);
    if (ShowBilling)
        DrawBillingPeriod(BillingBegin, BillingEnd, BillingColor);
}

void TPlan::DrawWeekHeader(const TRect& rect)
{
    HDC dc = image_dc();
    const int cols = m_columns->Width, header = m_columns->Height, width = Days.Width;
    const TColor nonWorking = OffsetColor(m_colors->Background(), 5);
    int left = rect.Left;
    // Paints full-height day strips with a separator on the last pixel, stronger after day 6 of
    // the week. The upper header half is painted over by the week cells further down.
    for (int day = Days.First; day <= Days.Last; ++day, left += width) {
        FastFillRect(dc, left, rect.Top, left + width - 1, rect.Bottom, IsWorkingDay(day) ? clWhite : nonWorking);
        FastVertLine(dc, left + width - 1, rect.Top, rect.Bottom,
                     DayOfWeek(m_start_date, day) == 6 ? m_separator_color : m_day_separator_color);
    }
    FastHorzLine(dc, cols, header / 2 - 1, m_client_w, m_day_separator_color);
    FastHorzLine(dc, cols, header - 1, m_client_w, m_day_separator_color);

    // Days narrower than 10 pixels carry no names.
    if (width > 9) {
        left = cols + Days.LeftMargin;
        for (int day = Days.First; day <= Days.Last; ++day, left += width) {
            TRect cell(left, header / 2, left + width, header);
            UnicodeString name = fitting_text(
                [&](int format) { return KV::DayName(m_start_date, day, format); },
                width > 13 ? dtfLong : dtfNumeric, cell);
            DrawHeaderText(name, cell);
        }
    }

    // The number of days between the start of the week and the first day in view. With c = 2 and
    // days of 20 pixels, the first week cell starts 40 pixels left of the scale.
    const int c = DayOfWeek(m_start_date, Days.First);
    left = cols + Days.LeftMargin - c * width;
    for (int monday = Days.First - c; monday <= Days.Last; monday += 7, left += 7 * width) {
        // The cell covers the whole week even if part is out of view, so its name moves with the
        // week. The clip set by Draw keeps it off the columns.
        TRect cell(left, 0, left + 7 * width, header / 2 - 1);
        FastFillRect(dc, cell, clWhite);
        FastVertLine(dc, cell.Right - 1, cell.Top, cell.Bottom, m_separator_color);
        const int weekFormat = width >= 14 ? dtfLong : width >= 10 ? dtfShort : dtfNumeric;
        UnicodeString name = fitting_text(
            [&](int format) { return KV::WeekName(m_start_date, monday, format, m_without_date); }, weekFormat, cell);
        DrawHeaderText(name, cell);
    }
}

void TPlan::DrawMonthHeader(const TRect& rect)
{
    HDC dc = image_dc();
    const int cols = m_columns->Width, header = m_columns->Height, width = Days.Width;
    FastFillRect(dc, rect, clWhite);
    FastHorzLine(dc, cols, header / 2 - 1, m_client_w, m_day_separator_color);
    FastHorzLine(dc, cols, header - 1, m_client_w, m_day_separator_color);

    const int monthFormat = width > 18 ? dtfLong : width > 11 ? dtfShort : dtfNumeric;
    // The first cells begin at the view's left edge, so a week or month that started earlier is
    // labelled within its visible part.
    int weekStart = Days.First, monthStart = Days.First;
    // A cell is drawn when its last day is reached, so the loop goes on past the view to label
    // cells that the right edge cuts. The clip hides what lies outside.
    for (int day = Days.First; day <= Days.Last + 28; ++day) {
        const int next = DayToPixel(day + 1);
        if (DayOfWeek(m_start_date, day) == 6) {
            FastVertLine(dc, next, header / 2, rect.Bottom, m_day_separator_color);
            TRect cell(DayToPixel(weekStart), header / 2, next, header);
            DrawHeaderText(WeekName(day), cell);
            weekStart = day + 1;
        }
        // The test is on the following day, so day is the last of its month and gives the name of
        // the month that ends here.
        if (IsFirstDayOfMonth(m_start_date, day + 1)) {
            FastVertLine(dc, next, 0, rect.Bottom, m_separator_color);
            TRect cell(DayToPixel(monthStart), 0, next, header / 2 - 1);
            UnicodeString name = fitting_text(
                [&](int format) { return KV::MonthName(m_start_date, day, format, m_without_date); }, monthFormat,
                cell);
            DrawHeaderText(name, cell);
            monthStart = day + 1;
        }
    }
}

void TPlan::DrawQuarterHeader(const TRect& rect)
{
    HDC dc = image_dc();
    const int cols = m_columns->Width, header = m_columns->Height, width = Days.Width;
    FastFillRect(dc, rect, clWhite);
    FastHorzLine(dc, cols, header / 2 - 1, m_client_w, m_day_separator_color);
    FastHorzLine(dc, cols, header - 1, m_client_w, m_day_separator_color);

    const int quarterFormat = width > 18 ? dtfLong : width > 13 ? dtfShort : dtfNumeric;
    int quarterStart = Days.First;
    // Starts one day after First, so a quarter that begins exactly at the left edge does not
    // produce an empty cell. Running on past the view labels a quarter that the right edge cuts.
    for (int day = Days.First + 1; day <= Days.Last + 84; ++day) {
        const int x = DayToPixel(day);
        if (IsFirstDayOfQuarter(m_start_date, day)) {
            FastVertLine(dc, x, 0, rect.Bottom, m_separator_color);
            TRect cell(DayToPixel(quarterStart), 0, x, header / 2 - 1);
            UnicodeString name = fitting_text(
                [&](int format) { return KV::QuarterName(m_start_date, day - 1, format, m_without_date); },
                quarterFormat, cell);
            DrawHeaderText(name, cell);
            quarterStart = day;
        } else if (IsFirstDayOfMonth(m_start_date, day)) {
            FastVertLine(dc, x, header / 2, rect.Bottom, m_day_separator_color);
        }
    }
}

void TPlan::DrawHint()
{
    const int header = m_columns->Height;
    const int h = HoverDay, c = DayOfWeek(m_start_date, h);
    // The box covers the week cell of the hovered day: day 9 with weekday 2 gives days 7 to 14.
    const int left = DayToPixel(h - c), right = DayToPixel(h - c + 7) - 1, top = 0, bottom = header / 2 - 1;
    const TPoint tip{DayToPixel(h) + Days.Width / 2, header / 2 + 7};
    // Always 8, since the tip is 7 below the header's middle and the box ends 1 above it. The tail
    // is thus 8 deep and up to 16 wide at its base.
    const int b = tip.Y - bottom;
    // Near the box's sides the base is cut off, and the tip, set at the middle of the base, moves
    // with it so the tail stays attached.
    const int baseRight = std::min(tip.X + b, right - 1), baseLeft = std::max(tip.X - b, left);
    POINT points[] = {{left - 1, top - 1}, {right, top - 1},  {right, bottom}, {baseRight, bottom},
                      {(baseRight + baseLeft) / 2, bottom + b}, {baseLeft, bottom}, {left - 1, bottom}};
    TCanvas* canvas = m_bitmap->Canvas();
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(m_separator_color);
    canvas->Brush()->SetColor(BalloonColor);
    Polygon(canvas->Handle(), points, 7);
    FontStyleScope bold(canvas, TFontStyles{fsBold});
    TRect box(left, top, right, bottom);
    DrawTextDC(canvas->Handle(), 0, clBlack, box, HoverText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TPlan::DrawDateLine(int day, TColor color)
{
    // Unlike a bar, a line has no part to show when its day is out of view.
    if (day < Days.First || day > Days.Last)
        return;
    const int x = DayToPixel(day), half = m_columns->Height / 2;
    // The line starts inside the circle drawn after it, so the two join without a gap.
    FastFillRect(image_dc(), x - 1, half + 3, x + 1, gantt_bottom(), color);
    TCanvas* canvas = m_bitmap->Canvas();
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(OffsetColor(color, -30));
    canvas->Brush()->SetColor(color);
    Ellipse(canvas->Handle(), x - 5, half - 4, x + 5, half + 6);
}

void TPlan::DrawBillingPeriod(int begin, int end, TColor color)
{
    // A period partly in view is drawn in full and cut by the clip.
    if (end < Days.First || begin > Days.Last)
        return;
    const int y = m_columns->Height / 2, x1 = DayToPixel(begin), x2 = DayToPixel(end);
    // The band runs along the middle of the header, and the circles on its ends are drawn
    // afterwards to cover the joints.
    FastFillRect(image_dc(), x1 - 1, y - 1, x2 - 2, y + 1, color);
    TCanvas* canvas = m_bitmap->Canvas();
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(OffsetColor(color, -30));
    canvas->Brush()->SetColor(color);
    HDC dc = canvas->Handle();
    Ellipse(dc, x1 - 5, y - 5, x1 + 5, y + 5);
    Ellipse(dc, x2 - 6, y - 5, x2 + 4, y + 5);
}

// --- Links ---

void TPlan::DrawLinks()
{
    // The buttons are recorded anew with each drawing, so that the mouse tests match the links as
    // now shown.
    LinkButtons.Clear();
    // Selected links come in the second pass and so lie over the others.
    for (bool selected : {false, true}) {
        for (int i = 0; i < Links.Count(); ++i) {
            if (Links[i]->Selected == selected)
                DrawLink(Links[i]);
        }
    }
}

void TPlan::DrawLink(const TLink* link)
{
    const TLinkPoint& from = link->From;
    const TLinkPoint& to = link->To;
    // A row of -1 means that the end has no row to draw at. A link is also left out if both its
    // ends are off the same side of the view; with ends on opposite sides it still crosses the
    // view and is drawn.
    if ((from.Row < Rows.First && to.Row < Rows.First) || from.Row == -1 || to.Row == -1)
        return;
    if (from.Row > Rows.Last && to.Row > Rows.Last)
        return;
    if ((from.Day < Days.First && to.Day < Days.First) || (from.Day > Days.Last && to.Day > Days.Last))
        return;

    const int height = Rows.Height;
    TPoint source{DayToPixel(from.Day) - 1, RowToPixel(from.Row) + height / 2};
    // The arrow ends at the lag, not at the linked work: from day 10 with lag 3 it ends at day 13.
    // If the target is on day 15, DrawArrow adds a dotted line from there.
    TPoint end{DayToPixel(from.Day + link->Lag) - 1, RowToPixel(to.Row) + height / 2};
    const int target = DayToPixel(to.Day);
    const bool up = to.Row < from.Row;
    const int lag = link->Lag;

    // The route depends on the two end types, the sign of the lag and the direction. From a stop
    // to a start, for example, a lag of 2 downwards goes down and then across, while a lag of -1
    // goes around.
    TArrowType route = atDownAcross;
    if (from.Type == ltStop && to.Type == ltStop)
        route = lag >= 0 ? atAcrossDown : atDownAcross;
    else if (from.Type == ltStop)
        route = lag >= 0 ? (up ? atAcrossDown : atDownAcross) : atAround;
    else if (to.Type == ltStop)
        route = lag > 0 ? atAround : atDownAcross;
    else
        route = lag < 0 ? atAcrossDown : atDownAcross;

    const int half = height / 2;
    // For atAround this puts the horizontal leg near the border between rows. With rows of 20 it
    // is 9 pixels below the source's middle going down, where dy is -9, and 11 above it going up,
    // where dy is 11.
    const int dy = route == atAround ? (up ? half : -half) + 1 : (up ? half - 2 : 2 - half);
    DrawArrow(route, link, source, end, target, dy);
}

void TPlan::DrawArrow(TArrowType type, const TLink* link, TPoint& source, TPoint& target, int targetX, int dy)
{
    TCanvas* canvas = m_bitmap->Canvas();
    const TColor color = link->getColor();
    const int width = link->Selected || link->Error ? 2 : 1;
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(color);
    canvas->Pen()->SetWidth(width);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    const bool up = link->To.Row < link->From.Row;
    // Only a link within one row whose Inline flag is set; it gets an arrow head and two dotted
    // lines instead of a route.
    const bool inlined = link->From.Row == link->To.Row && link->Inline;
    const TPoint& s = source;
    const TPoint& e = target;
    const int height = Rows.Height, margin = Rows.Margin;

    // A small square marks the start of the link, a pixel wider when it leaves from a stop.
    if (!inlined)
        FastFillRect(image_dc(), s.X - 2, s.Y - 2, s.X + 2 + (link->From.Type == ltStop ? 1 : 0), s.Y + 2, color);
    HDC dc = canvas->Handle();
    MoveToEx(dc, s.X, s.Y, nullptr);
    // These cut the corners by two pixels. Going down from (100, 50) to a target at y 90 with a
    // positive lag, the line runs to (100, 88) and then to (102, 90).
    const int h = link->Lag < 0 ? 2 : -2, v = up ? 2 : -2;
    const bool dotted = link->MarkNonWorkingDays && Days.ViewType == vtDay;
    // Arrow heads are drawn with a one-pixel pen.
    auto head = [&](int x1, int y1) {
        canvas->Pen()->SetWidth(1);
        DrawArrowHead(canvas->Handle(), x1, y1, e.X, e.Y, kArrowSize);
        canvas->Pen()->SetWidth(width);
    };
    // DrawWorkingDaysLine leaves the pen position at the point passed here, so the route can go on
    // from there. It also changes the pen, which is why the handle is fetched again after it.
    auto dots = [&](int x, int y) {
        if (dotted)
            DrawWorkingDaysLine(x, y, link);
    };
    switch (type) {
    case atDownAcross:
        if (inlined) {
            int y = s.Y - (height - margin) / 2 + 4;
            canvas->Pen()->SetWidth(1);
            DrawArrowHead(canvas->Handle(), s.X, y, e.X, y, kArrowSize);
            canvas->Pen()->SetWidth(width);
            break;
        }
        LineTo(dc, s.X, e.Y + v);
        LineTo(dc, s.X - h, e.Y);
        LineTo(dc, e.X - h, e.Y);
        dots(e.X - h, e.Y);
        // The head takes its direction from this start point: from the side in general, and
        // straight along the vertical line when source and target share the same x.
        head(s.X, s.X == e.X ? s.Y : e.Y);
        break;
    case atAcrossDown:
        LineTo(dc, e.X + h, s.Y);
        dots(e.X + h, s.Y);
        dc = canvas->Handle();
        LineTo(dc, e.X, s.Y - v);
        LineTo(dc, e.X, e.Y);
        head(e.X, s.Y);
        break;
    case atAround:
        // Half a row out of the source, across between the rows, then on to the target, so the
        // line does not run back over the source's bar.
        LineTo(dc, s.X, s.Y + v - dy);
        LineTo(dc, s.X - h, s.Y - dy);
        LineTo(dc, e.X + h, s.Y - dy);
        dots(e.X + h, s.Y - dy);
        dc = canvas->Handle();
        LineTo(dc, e.X, s.Y - dy - v);
        LineTo(dc, e.X, e.Y);
        head(e.X, s.Y);
        break;
    default:
        return;
    }

    // Dotted piece from the lag day to the real target, drawn without an arrow head.
    if (targetX != e.X) {
        canvas->Pen()->SetStyle(psDot);
        canvas->Brush()->SetStyle(bsClear);
        dc = canvas->Handle();
        MoveToEx(dc, e.X, e.Y, nullptr);
        LineTo(dc, targetX, e.Y);
        canvas->Pen()->SetStyle(psSolid);
        canvas->Brush()->SetStyle(bsSolid);
    }

    if (inlined) {
        dc = canvas->Handle();
        // These pens are shared and not created here, so they are only selected and the old one is
        // put back, not deleted.
        HGDIOBJ old = SelectObject(dc, link->Selected ? Static::yellow_dot_pen : Static::gray_dot_pen);
        // One line near the top of the bar and one near its bottom: with rows of 20, a margin of 2
        // and a middle at 50, they are at y 44 and 55.
        for (int y : {s.Y - (height - margin) / 2 + 3, s.Y + (height - margin) / 2 - 4}) {
            MoveToEx(dc, s.X, y, nullptr);
            LineTo(dc, e.X, y);
        }
        if (old != nullptr)
            SelectObject(dc, old);
    }

    // Only a selected link has a button. The flag is true when the link's To row is the current
    // row, which chooses between the two button places.
    if (link->Selected)
        draw_link_button(link, CurrentRow != nullptr && link->To.Row == CurrentRow->Index);
}

void TPlan::draw_link_button(const TLink* link, bool atSource)
{
    TRect rect = link->GetButtonRect(atSource);
    // Without images the button is a box in the link's colour; it still opens the link's menu.
    if (m_images != nullptr)
        m_images->Draw(m_bitmap->Canvas(), rect.Left, rect.Top, LinkImage());
    else
        FastFillRect(image_dc(), rect, link->getColor());
    // Recorded for MouseDown, which opens the menu from it, and for mouse_move_idle, which shows
    // the hand cursor over it.
    LinkButtons.Add(link, rect);
}

void TPlan::DrawWorkingDaysLine(int x, int y, const TLink* link)
{
    TCanvas* canvas = m_bitmap->Canvas();
    const TColor color = link->getColor();
    const TColor gap = OffsetColor(m_gradient_hi, 5);
    // A dotted segment: the gaps in the light colour, the dots in the link's.
    auto segment = [&](int y0, int x1, int x2) {
        // Days too narrow for the one-pixel inset at both ends leave nothing to draw.
        if (x2 <= x1)
            return;
        // Covers the solid line already drawn, so that the dots on top stand out.
        FastHorzLine(image_dc(), x1, y0, x2, gap);
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetStyle(psDot);
        canvas->Pen()->SetColor(color);
        HDC dc = canvas->Handle();
        MoveToEx(dc, x1, y0, nullptr);
        LineTo(dc, x2, y0);
    };
    // A negative lag puts the end before the start, so the two are sorted below before the days
    // are walked.
    const int from = link->From.Day, to = link->From.Day + link->Lag;
    // Only the days in view: a long lag is not walked day by day outside it.
    const int first = std::max(std::min(from, to), Days.First - 1);
    const int last = std::min(std::max(from, to), Days.Last + 1);
    for (int day = first; day < last; ++day) {
        if (IsWorkingDay(day))
            continue;
        // Two days off in a row share one segment, without a break between them. For days 5 and 6
        // it runs from the left edge of 5 to the left edge of 7, and the loop then skips day 6.
        const bool nextToo = !IsWorkingDay(day + 1);
        // A selected link is two pixels thick, so the row above is dotted too, over the same span.
        if (link->Selected)
            segment(y - 1, DayToPixel(day) + 1, DayToPixel(day + (nextToo ? 2 : 1)) - 1);
        const int start = DayToPixel(day) + 1;
        if (nextToo)
            ++day;
        segment(y, start, DayToPixel(day + 1) - 1);
    }
    // Gives DrawArrow back its pen, brush and position, since its next LineTo starts from this
    // point.
    canvas->Pen()->SetStyle(psSolid);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    canvas->Pen()->SetWidth(link->Selected || link->Error ? 2 : 1);
    MoveToEx(canvas->Handle(), x, y, nullptr);
}

// --- The cell hint ---

void TPlan::ActivateHint(TColumn* column, TRow* row)
{
    // A hint that a scroll or a press took away shows again when the mouse rests on its cell.
    if (row == m_hint_row && column == m_hint_column && m_hint->Visible())
        return;
    // The cell is filled by the same handler as in DrawCell, so the hint is measured on the text
    // that the cell shows.
    TCell cell(row, column);
    if (OnCellSetData)
        OnCellSetData(this, cell);
    TCanvas* canvas = m_bitmap->Canvas();
    // The width has to be measured in the plan's font, with the cell's style added below, or it
    // would not match the painted text.
    canvas->Font()->Assign(*Font());
    if (cell.Flags.Contains(cfText) && column != nullptr) {
        TRect r = cell.Rect;
        if (column->DrawTree() && row != nullptr && m_root != nullptr)
            r.Left += GetNodeOffset(row->Node, m_root->level, true);
        FontStyleScope style(canvas, cell.FontStyle);
        const int width = canvas->TextWidth(cell.Value.Text);
        // A hint appears only when the text with 8 pixels of space does not fit: in a cell of 100
        // pixels a text of 95 needs 103 and gets one.
        if (r.Width() < width + 8) {
            r.Right = r.Left + width + 8;
            // The hint window is placed in screen coordinates and laid over the cell, widened to
            // hold the whole text.
            TPoint topLeft = ClientToScreen(TPoint{r.Left - 1, r.Top - 1});
            TPoint bottomRight = ClientToScreen(TPoint{r.Right, r.Bottom - 4});
            m_hint->Font()->Assign(*canvas->Font());
            m_hint->ActivateHint(TRect(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y), cell.Value.Text);
            // Remembered so that further moves over the same cell return early while the hint is
            // visible.
            m_hint_column = column;
            m_hint_row = row;
            return;
        }
    }
    // The text fits or there is none, so a hint left from another cell is taken away.
    ReleaseHint();
}

void TPlan::ReleaseHint()
{
    // Forgetting the cell lets the hint come up again when the mouse returns to it.
    m_hint_column = nullptr;
    m_hint_row = nullptr;
    m_hint->ReleaseHandle();
}

}

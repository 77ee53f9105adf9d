// The plan's mouse gestures: selecting, moving works, drawing links, panning, resizing and moving
// columns, the day balloon and the popup menus, with their feedback over the painted image.

#include "schedule/TPlan.h"

#include "controls/DrawingHelpers.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/Drawing.h"
#include "platform/win/GdiObjects.h"
#include "platform/win/Input.h"
#include "platform/win/ScrollBars.h"
#include "schedule/TClipRect.h"
#include "schedule/TLinkPainter.h"

#include <cmath>
#include <cstdlib>

namespace KV {

namespace {

// How near a column edge a press resizes the column, and how far a header press must move to
// drag the column.
constexpr int kEdgeTolerance = 7;
constexpr int kDragDistance = 8;
// The band along the edges where a drawn link scrolls the plan.
constexpr int kScrollBand = 70;

bool near(int a, int b, int tolerance) { return std::abs(a - b) <= tolerance; }

}

// Takes client coordinates and opens the menu at the same place on the screen. A read-only plan
// opens no menu, and an index whose menu is not set opens nothing either. With invalidate set,
// Dirty makes the next paint rebuild the image, so that a pin just set by MouseDown appears around
// the point.
void TPlan::Popup(TPopupEnum index, int x, int y, bool invalidate)
{
    TPoint screen = ClientToScreen(TPoint{x, y});
    if (ReadOnly)
        return;
    if (invalidate) {
        Dirty = true;
        InvalidateRect(TPoint{x, y}, 2 * Days.Width);
    }
    if (TPopupMenu* menu = m_popups[static_cast<std::size_t>(index)])
        menu->Popup(screen.X, screen.Y);
}

// The middle of the source row, one pixel left of the source day's edge. Together with
// link_end_point it bounds the area that mouse_move_link repaints while a link is drawn.
TPoint TPlan::link_source_point() const
{
    return TPoint{DayToPixel(m_link_source_day) - 1, RowToPixel(m_link_source_row) + Rows.Height / 2};
}

TPoint TPlan::link_end_point() const
{
    return TPoint{DayToPixel(m_link_target_day), RowToPixel(m_link_target_row) + Rows.Height / 2};
}

// --- Press ---

void TPlan::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // A press is offered in a fixed order: the open editor, the link buttons, the column edges in
    // the header, the row under the mouse, and last the empty time area, which starts a pan. A
    // step that takes the press returns, so later steps do not see it.
    TCustomControl::MouseDown(button, shift, x, y);
    ShowPin = false;
    m_hint->Hide();
    m_press = TPoint{x, y};
    // A day pinned for an earlier menu lasts until the next press; -1 means that no day is pinned.
    if (PinnedDay != -1) {
        PinnedDay = -1;
        InvalidateGantt();
    }
    if (CanFocus())
        SetFocus();
    // A refused value keeps its editor open, and the press goes no further.
    if (!HideEditor(true))
        return;

    TColumn* column = GetCol(x);
    TRow* row = GetRow(y);
    const int header = m_columns->Height;

    if (PopupLink() != nullptr) {
        // LinkButtons holds the rectangles that DrawLinks recorded while painting, so the test is
        // against what the image shows. A press beside the buttons clears SelectedLink.
        SelectedLink = const_cast<TLink*>(LinkButtons.GetLinkFromCursor(x, y));
        if (SelectedLink != nullptr) {
            Popup(peLink, x, y, false);
            return;
        }
    }

    if (button == mbLeft && column != nullptr && y < header) {
        // A left edge resizes the nearest shown column before it; the first shown column has none.
        TColumn* before = column->Prev(true);
        if (near(x, column->Left, kEdgeTolerance) && before != nullptr) {
            m_resize_column = before;
            // The resize line stands on the last pixel of the column being resized, which is one
            // pixel before the left edge that was pressed.
            m_resize_x = column->Left - 1;
        } else if (near(x, column->Left + column->Width(), kEdgeTolerance)) {
            m_resize_column = column;
            // MouseUp turns this back into a width as m_resize_x - Left + 1. With Left 100 and
            // width 80 the line starts at 179, and an unmoved release gives 80 again.
            m_resize_x = column->Left + column->Width() - 1;
        } else {
            m_header_pressed = true;
        }
        if (!m_header_pressed) {
            // Keeps the distance between the cursor and the line, so the line does not jump at the
            // first move. Pressed at 176 with the line at 179 the offset is 3, and a move to 190
            // puts the line at 193.
            m_resize_offset = m_resize_x - x;
            MouseState = msResizeColumn;
            Invalidate();
            return;
        }
    }

    // Worked out before any menu or handler runs, because those may rebuild the rows, and the pan
    // test at the end still needs the answer.
    const bool on_work = row != nullptr && row->GetWorkFromCursor(x) != nullptr;
    if (row != nullptr) {
        Smp_Node_Ex* node = row->Node;
        bool tree_hit = false;
        // The tree sign counts only for a node that has children to show, and IsTreeClicked gets x
        // measured from the column's own left edge.
        if (button == mbLeft && column != nullptr && column->DrawTree() && node != nullptr &&
            node->firstChild != nullptr && !node->is_childless() && m_root != nullptr)
            tree_hit = IsTreeClicked(node, m_root->level, x - column->Left);

        TWork* work = row->GetWorkFromCursor(x);
        // The first press on a cell selects it and a further press on the same cell opens its
        // editor. A press on the tree sign is left out, so that it just folds or unfolds the node.
        if (row != CurrentRow || column != CurrentColumn)
            SelectCell(row, column);
        else if (column != nullptr && !tree_hit)
            ShowEditor(row, column, 0);
        bool newly_selected = false;
        if (work != SelectedWork)
            newly_selected = SelectWork(work);

        if (tree_hit) {
            // The node changes before the handler runs, so the handler sees the new state. setRoot
            // comes last, and the row is not touched after it.
            node->set_expanded(!node->get_expanded());
            if (OnTreeSign)
                OnTreeSign(this, node);
            setRoot(m_root);
            return;
        }

        // The place decides the menu: a work of kind 0, a cell of the columns, or empty space in
        // the time area. A work of another kind in the time area opens none.
        if (button == mbRight && MouseState == msNone) {
            if (work != nullptr && work->Kind == 0 && PopupWork() != nullptr) {
                Popup(peWork, x, y, false);
            } else if (column != nullptr && PopupGrid() != nullptr) {
                Popup(peGrid, x, y, false);
            } else if (column == nullptr && work == nullptr && PopupPlan() != nullptr) {
                // PinnedDay is set before the menu opens, so that its commands can read the day.
                // It goes back to -1 if the current row has no normal work, since no menu is
                // opened then.
                PinnedDay = PixelToDay(x);
                if (CurrentRow != nullptr && CurrentRow->HasNormalWork()) {
                    ShowPin = true;
                    Popup(pePlan, x, y, true);
                } else {
                    PinnedDay = -1;
                }
            }
            // The menu's command may have rebuilt the rows: nothing of them is used after it.
        } else if (button == mbLeft && column == nullptr && !ReadOnly) {
            TWork* selected = nullptr;
            THandleType handle = row->GetHandlesFromCursor(x, selected, maSelected);
            if (handle != htNone) {
                // A work that this very press selected is moved, whichever handle was hit. A link
                // starts only from an end handle of a work that was selected before.
                if (newly_selected || handle == htMove) {
                    MouseState = msMoveWork;
                    // The distance in pixels from the work's begin to the cursor. With columns 200
                    // wide, a margin of 10, First 0, Step 1, days of 20 pixels and a work that
                    // begins on day 5, the begin is at 310, and a press at 315 stores 5.
                    m_grab_offset = x - m_columns->Width - Days.LeftMargin -
                                    (selected->Begin - Days.First) * Days.Width / Days.Step;
                    // draw_work_shift writes the number of days at this distance from the moved
                    // bar's left edge, so the number stays under the hand.
                    m_grab_x = x - DayToPixel(selected->Begin);
                    m_day_shift = 0;
                    row->InvalidateGantt();
                } else {
                    MouseState = msLink;
                    m_link_source_type = handle == htBegin ? ltStart : ltStop;
                    // The target starts equal to the source, so DrawDynamicState finds an arrow of
                    // no length and draws none until the mouse moves.
                    m_link_source_row = m_link_target_row = row->Index;
                    m_link_source_day = m_link_target_day = handle == htEnd ? selected->End : selected->Begin;
                    m_snapped = false;
                    InvalidateRect(TPoint{x, y}, 10);
                }
                return;
            }
        }
    } else {
        // This is the lower half of the header beside the columns, in the day view. With a header
        // of 40 it takes y from 21 to 39, and either button opens the menu.
        if (column == nullptr && Days.ViewType == vtDay && header / 2 < y && y < header && PopupDays() != nullptr) {
            // The handler reads the day; no pin is shown for it.
            PinnedDay = PixelToDay(x);
            Popup(peDays, x, y, false);
            // The day balloon stays up after the menu; going on would let the code below replace
            // msDayHint with a pan or with msNone.
            if (MouseState == msDayHint)
                return;
        }
        // The press only marks the button as down. MouseUp opens the dialog, and only if the
        // release is still over the button.
        if (ColumnButtonRect.Contains(m_press)) {
            ColumnButtonPressed = true;
            InvalidateGrid();
        }
    }

    if (button == mbLeft && !on_work && column == nullptr) {
        MouseState = msPan;
        // The first day at the press is kept, since MouseMove works out the pan from it and not
        // from the last move.
        m_pan_first = Days.First;
        m_pan_x = x;
    } else if (MouseState != msNone) {
        MouseState = msNone;
        InvalidateGantt();
    }
}

// --- Move ---

void TPlan::MouseMove(TShiftState shift, int x, int y)
{
    TCustomControl::MouseMove(shift, x, y);
    // onTimer reads this position, because the plan scrolls on while the mouse rests and sends no
    // moves.
    m_mouse = TPoint{x, y};
    TColumn* column = GetCol(x);
    TRow* row = GetRow(y);
    switch (MouseState) {
    case msNone:
        mouse_move_idle(column, row, x, y);
        break;
    case msLink:
        if (SelectedWork != nullptr)
            mouse_move_link(column, row, x, y);
        break;
    case msMoveWork:
        if (SelectedWork != nullptr) {
            // Adding half a day's width rounds to the nearest day. In the example in MouseDown,
            // moving from 315 to 345 gives 345 + 10 - 5 - 200 - 10 = 140, which is 7 days, so a
            // work that began on day 5 shifts by 2.
            const double offset = x + Days.Width / (2 * Days.Step) - m_grab_offset - m_columns->Width - Days.LeftMargin;
            // Rounding down instead of towards zero keeps the steps even left of the first day:
            // with days of 20 pixels an offset of -5 counts as day -1, not 0.
            m_day_shift = Days.First + static_cast<int>(std::floor(Days.Step * offset / Days.Width)) - SelectedWork->Begin;
            if (CurrentRow != nullptr)
                CurrentRow->InvalidateGantt();
        }
        break;
    case msResizeColumn:
        // The strips at the old and the new place are both invalidated. paint_window then copies
        // the image there, which wipes the old line, and draws the line anew.
        InvalidateRect(m_resize_x - 1, 0, m_resize_x + 1, m_client_h);
        m_resize_x = x + m_resize_offset;
        InvalidateRect(m_resize_x - 1, 0, m_resize_x + 1, m_client_h);
        break;
    case msMoveColumn:
        if (column != nullptr) {
            m_drop_column = column;
            // The mark stands at the far side of the column under the mouse: its right edge when
            // the dragged column comes from the left, otherwise its left edge.
            int mark = m_drag_column->Index() < column->Index() ? column->Left + column->Width() : column->Left;
            if (mark != m_drop_mark) {
                InvalidateRect(m_drop_mark - 2, 0, m_drop_mark + 2, m_client_h);
                InvalidateRect(mark - 2, 0, mark + 2, m_client_h);
                m_drop_mark = mark;
            }
        }
        break;
    case msDayHint:
        mouse_move_day_hint(x, y);
        break;
    case msPan: {
        // Both positions are converted with the axis as it stands now, so their difference
        // measures the hand's path. A hand three days to the right of the press sets First six
        // days before m_pan_first, within the limits of clamp_first.
        const int press_day = PixelToDay(m_press.X), day = PixelToDay(x);
        if (press_day == day)
            break;
        // The axis follows the hand at twice its pace.
        Days.setFirst(clamp_first(Days, m_pan_first + 2 * (press_day - day)));
        m_hint->Hide();
        break;
    }
    }
}

void TPlan::mouse_move_idle(TColumn* column, TRow* row, int x, int y)
{
    const int header = m_columns->Height;
    // A header press becomes a column drag only after more than kDragDistance pixels. The dragged
    // column is the one at the press, as the mouse may already be over its neighbour.
    if (m_header_pressed && column != nullptr && std::abs(m_press.X - x) > kDragDistance) {
        if (TColumn* dragged = GetCol(m_press.X)) {
            m_header_pressed = false;
            MouseState = msMoveColumn;
            m_drag_column = dragged;
            // No target yet: a release before MouseMove has found a column leaves the order as it
            // is.
            m_drop_column = nullptr;
            m_drop_mark = dragged->Left;
            Invalidate();
            return;
        }
    }
    if (LinkButtons.GetLinkFromCursor(x, y) != nullptr) {
        SetCursor(crHandPoint);
        return;
    }
    if (row != nullptr && column == nullptr) {
        TWork* work = nullptr;
        // The same handle test as in MouseDown, so the cursor tells beforehand what a press will
        // do.
        THandleType handle = row->GetHandlesFromCursor(x, work, maSelected);
        SetCursor(handle == htMove ? crSizeWE : handle == htNone ? crDefault : crHandPoint);
        return;
    }
    if (column == nullptr || y >= header) {
        if (column == nullptr && header / 2 < y && y < header) {
            // Entering the lower header half switches to the balloon state. Over the left margin
            // mouse_move_day_hint sets msNone again at once.
            MouseState = msDayHint;
            SetCursor(crHandPoint);
            mouse_move_day_hint(x, y);
            return;
        }
        SetCursor(crDefault);
        if (column != nullptr && row != nullptr)
            ActivateHint(column, row);
        else
            ReleaseHint();
        return;
    }
    // Over a header: the edges that a press would drag.
    const bool left_edge = near(x, column->Left, kEdgeTolerance) && column->Prev(true) != nullptr;
    const bool right_edge = near(x, column->Left + column->Width(), kEdgeTolerance);
    SetCursor(left_edge || right_edge ? crHSplit : crDefault);
}

void TPlan::mouse_move_link(TColumn* column, TRow* row, int x, int y)
{
    // The old arrow's area must be invalidated before the target fields change, since
    // link_end_point is computed from them.
    InvalidateRect(link_source_point(), link_end_point());
    // Half a width is added to pick the nearest day edge: with days of 20 pixels in the day view,
    // a cursor 12 pixels into day 4 gives day 5.
    m_link_target_day = PixelToDay(x + Days.Width / 2);
    m_link_target_row = PixelToRow(y);
    m_snapped = false;
    if (column == nullptr && row != nullptr) {
        TWork* target = nullptr;
        THandleType handle = row->GetHandlesFromCursor(x, target, maLinkTarget);
        if (handle == htBegin || handle == htEnd) {
            // Over a work's begin or end handle the arrow's tip jumps to that end, and
            // DrawDynamicState marks it with a black square.
            m_snapped = true;
            m_link_target_day = handle == htBegin ? target->Begin : target->End;
        }
    }
    const int cols = m_columns->Width, header = m_columns->Height;
    // The nearer to the edge, the shorter the interval: in a window 800 wide, x = 770 asks for 30
    // milliseconds. On the left and at the top the band starts once the mouse has left the time
    // area.
    if (x > m_client_w - kScrollBand)
        createTimer(m_client_w - x, true, false);
    else if (x < cols)
        createTimer(x - cols + kScrollBand, false, false);
    else if (y > m_client_h - kScrollBand)
        createTimer(m_client_h - y, true, true);
    else if (y < header)
        createTimer(y - header + kScrollBand, false, true);
    else {
        deleteTimer();
        InvalidateRect(link_source_point(), link_end_point());
    }
}

void TPlan::mouse_move_day_hint(int x, int y)
{
    const int header = m_columns->Height;
    // Called on entry to the header band and for each later move in the balloon state. Leaving the
    // band, or crossing into the left margin, ends the state.
    if (x > m_columns->Width + Days.LeftMargin && header / 2 < y && y < header) {
        HoverDay = PixelToDay(x);
        HoverText = m_without_date ? DayNumber(HoverDay) : WeekName(HoverDay);
        BalloonColor = clWhite;
    } else {
        MouseState = msNone;
    }
    Dirty = true;
    InvalidateRect(m_columns->Width - 5, -5, m_client_w + 5, header + 5);
}

// --- Release ---

void TPlan::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    deleteTimer();
    // The state is copied and reset before the switch, so a handler that repaints or starts
    // something new finds the gesture finished. The day balloon is not tied to a button and
    // outlives the release.
    const TMouseState state = MouseState;
    if (state != msDayHint) {
        MouseState = msNone;
        Dirty = true;
        Invalidate();
    }
    switch (state) {
    case msLink:
        mouse_up_link(y);
        break;
    case msMoveWork:
        // The application moves the work and rebuilds the rows.
        if (OnMoveWork && SelectedWork != nullptr && m_day_shift != 0)
            OnMoveWork(this, SelectedWork, m_day_shift);
        break;
    case msResizeColumn:
        if (m_resize_column != nullptr) {
            // The line stands on the column's last pixel, hence the + 1. MinWidth is the lower
            // bound when the line was dragged past the column's left edge, and Days is updated
            // because the time area begins where the columns end.
            m_resize_column->setWidth(std::max(m_resize_x - m_resize_column->Left + 1, m_columns->MinWidth));
            Days.Update();
        }
        break;
    case msMoveColumn:
        if (m_drop_column != nullptr && m_drag_column != nullptr)
            m_drag_column->SetIndex(m_drop_column->Index());
        break;
    default:
        break;
    }
    m_day_shift = 0;
    m_resize_column = m_drag_column = m_drop_column = nullptr;

    if (ColumnButtonPressed) {
        // The button is shown raised again before the dialog opens, and a release outside it opens
        // nothing.
        ColumnButtonPressed = false;
        InvalidateGrid();
        if (ColumnButtonRect.Contains(TPoint{x, y}))
            m_columns->ShowDialog();
    }
    m_header_pressed = false;
}

void TPlan::mouse_up_link(int y)
{
    TRow* row = GetRow(y);
    if (row == nullptr || !OnSetLink || SelectedWork == nullptr)
        return;
    TWork* target = nullptr;
    // The handle is looked up at the target day's pixel and not at the cursor, so a tip that
    // snapped to a work's end is found there again.
    THandleType handle = row->GetHandlesFromCursor(DayToPixel(m_link_target_day), target, maAny);
    // A link from a work to itself is dropped. The cast hands the handle on as a link type, so
    // htBegin and htEnd must keep the values of the matching link types.
    if ((handle == htBegin || handle == htEnd) && target != SelectedWork)
        OnSetLink(this, SelectedWork, m_link_source_type, target, static_cast<TLinkType>(handle));
}

void TPlan::KeyPress(char16_t& key)
{
    TCustomControl::KeyPress(key);
    if (key != VK_ESCAPE || MouseState == msNone)
        return;
    // Escape drops the gesture: MouseUp later finds msNone and carries out nothing.
    MouseState = msNone;
    deleteTimer();
    Dirty = true;
    Invalidate();
}

// --- Auto-scroll ---

void TPlan::createTimer(int interval, bool forward, bool vertical)
{
    // The direction changes with each call. A running timer also takes the new interval, at least
    // 10 milliseconds, while a new one begins with 100 whatever was asked.
    m_timer_forward = forward;
    m_timer_vertical = vertical;
    if (m_timer != nullptr) {
        m_timer->SetInterval(static_cast<unsigned>(std::max(interval, 10)));
        return;
    }
    m_timer = std::make_unique<TTimer>(nullptr);
    m_timer->OnTimer = [this](TObject* sender) { onTimer(sender); };
    m_timer->SetInterval(100);
    m_timer->SetEnabled(true);
}

void TPlan::deleteTimer() { m_timer.reset(); }

void TPlan::onTimer(TObject*)
{
    m_link_target_day = PixelToDay(m_mouse.X + Days.Width / 2);
    m_link_target_row = PixelToRow(m_mouse.Y);
    // Rows and Days share the base TRange, so one Scroll call serves both axes. The cast gives the
    // two branches a common type.
    TRange& range = m_timer_vertical ? static_cast<TRange&>(Rows) : Days;
    range.Scroll(0, m_timer_forward ? SB_LINEDOWN : SB_LINEUP);
}

// --- Feedback ---

void TPlan::DrawDynamicState(HDC dc)
{
    // Draws on the window and not on the image, so copying the image again is enough to wipe the
    // feedback.
    const int cols = m_columns->Width, header = m_columns->Height;
    const int line_bottom = header + (Rows.Last - Rows.First) * Rows.Height;
    switch (MouseState) {
    case msLink: {
        TClipRect clip(dc, cols, header, m_client_w, m_client_h);
        TPoint source{DayToPixel(m_link_source_day), RowToPixel(m_link_source_row) + Rows.Height / 2};
        TPoint end = link_end_point();
        if (source.X != end.X || source.Y != end.Y)
            KV::DrawArrow(dc, source.X, source.Y, end.X, end.Y);
        if (m_snapped)
            FastFillRect(dc, end.X - 4, end.Y - 3, end.X + 3, end.Y + 4, clBlack);
        break;
    }
    case msMoveWork:
        if (SelectedWork != nullptr && m_day_shift != 0)
            draw_work_shift(dc);
        break;
    case msResizeColumn: {
        HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, m_resize_x, 0, nullptr);
        LineTo(dc, m_resize_x, line_bottom);
        // GDI cannot delete a pen that is still selected, so the old one goes back first.
        SelectObject(dc, old);
        DeleteObject(pen);
        break;
    }
    case msMoveColumn:
        FastFillRect(dc, m_drop_mark - 1, 0, m_drop_mark + 2, line_bottom, clBlack);
        break;
    default:
        break;
    }
}

void TPlan::draw_work_shift(HDC dc)
{
    SetBkMode(dc, TRANSPARENT);
    TClipRect clip(dc, m_columns->Width, m_columns->Height, m_client_w, m_client_h);
    TRect bar = SelectedWork->Rect(m_day_shift);
    TRect text = bar;
    if (SelectedWork->IsMilestone()) {
        DrawDiamond(dc, bar.Left, (bar.Top + bar.Bottom) / 2, Rows.Height / 3);
        text.Offset(Rows.Height / 2, 0);
    } else {
        DrawRectangle(dc, bar, clBlack);
        // The text may run to the window's edge, so a short bar does not cut the number off.
        text = TRect(bar.Left + m_grab_x, bar.Top, m_client_w, bar.Bottom);
    }
    DrawTextDC(dc, 0, clBlack, text, IntToStr(m_day_shift), DT_SINGLELINE | DT_VCENTER);
}

}

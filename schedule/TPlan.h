#pragma once
// The schedule control: a grid of columns on the left and a time area on the right, one row per
// shown node of the application's tree, with the rows' works as bars and milestones and the
// links between them. The control owns no business data: the application hands it a root node
// and answers its events.

#include "common/Smp_Tree.h"
#include "controls/KV_Colors.h"
#include "platform/vcl/Set.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TDateTime.h"
#include "platform/vcl/TTimer.h"
#include "schedule/DateTexts.h"
#include "schedule/TCell.h"
#include "schedule/TColumns.h"
#include "schedule/TEditorValue.h"
#include "schedule/THint.h"
#include "schedule/TLinks.h"
#include "schedule/TRange.h"
#include "schedule/TRows.h"
#include "schedule/TWork.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TDateTimePicker;
class TEdit;
class TImageList;
class TPopupMenu;
class TTimer;

namespace KV {

enum TOption { opDrawWorks, opDrawLinks };
using TOptions = Set<TOption>;

enum TMouseState { msNone, msLink, msMoveWork, msResizeColumn, msMoveColumn, msDayHint, msPan };
// The popup menus, in the order of their slots.
enum TPopupEnum { peWork, peLink, pePlan, peDays, peGrid };

struct TDateLabel {
    TColor Color{0};
    TDateTime Date;
};

using TGetNodeVisibleEvent = std::function<void(TObject* Sender, Smp_Node_Ex* node, bool& visible)>;
using TGetWorksEvent = std::function<void(TObject* Sender, TRow* row)>;
using TGetLinksEvent = std::function<void(TObject* Sender, TLinks& links)>;
using TCellSetDataEvent = std::function<void(TObject* Sender, TCell& cell)>;
using TDrawBackgroundEvent = std::function<void(TObject* Sender, TCanvas* canvas, TRect& rect, TCell& cell)>;
using TSelectCellEvent = std::function<bool(TObject* Sender, TRow* row, TColumn* column)>;
using TSelectWorkEvent = std::function<bool(TObject* Sender, TWork* work)>;
using TWorkingDayEvent = std::function<bool(TObject* Sender, int day)>;
using TTreeSignEvent = std::function<void(TObject* Sender, Smp_Node_Ex* node)>;
using TMoveWorkEvent = std::function<void(TObject* Sender, TWork* work, int days)>;
using TSetLinkEvent =
    std::function<void(TObject* Sender, TWork* from, TLinkType fromType, TWork* to, TLinkType toType)>;
using TEditorExitEvent = std::function<bool(TObject* Sender, TRow* row, TColumn* column, TEditorValue& value)>;

class TPlan : public TCustomControl {
public:
    explicit TPlan(TComponent* owner);
    // Saves the column layout under LayoutName first, when one is set.
    ~TPlan() override;

    // --- The data model ---

    Smp_Node_Ex* Root() const { return m_root; }
    // Rebuilds the rows, works and links from the tree below `root` (none for null), finding the
    // current row and the selected work again by node or data.
    void setRoot(Smp_Node_Ex* root);
    // Rebuilds from the current root.
    void ForceRedraw() { setRoot(m_root); }
    // The node of a row; null outside the rows.
    Smp_Node_Ex* getNode(int index) const;
    // Keeps the layout name and restores the column layout stored under it.
    bool Init(const UnicodeString& name);

    KV_Colors* Colors() const { return m_colors.get(); }
    // Copies the set and repaints.
    void SetColors(const KV_Colors* colors);
    TColumns* Columns() const { return m_columns.get(); }
    // Copies the columns and repaints.
    void SetColumns(const TColumns* columns);
    TOptions Options() const { return m_options; }
    void SetOptions(TOptions options);

    // The popup menus, watched so that a freed menu is let go.
    TPopupMenu* PopupWork() const { return m_popups[0]; }
    void SetPopupWork(TPopupMenu* popup) { set_popup(0, popup); }
    TPopupMenu* PopupLink() const { return m_popups[1]; }
    void SetPopupLink(TPopupMenu* popup) { set_popup(1, popup); }
    TPopupMenu* PopupPlan() const { return m_popups[2]; }
    void SetPopupPlan(TPopupMenu* popup) { set_popup(2, popup); }
    TPopupMenu* PopupDays() const { return m_popups[3]; }
    void SetPopupDays(TPopupMenu* popup) { set_popup(3, popup); }
    TPopupMenu* PopupGrid() const { return m_popups[4]; }
    void SetPopupGrid(TPopupMenu* popup) { set_popup(4, popup); }
    // The link button, pin, check box and deadline images; watched, and a change repaints.
    TImageList* Images() const { return m_images; }
    void SetImages(TImageList* images) { set_image_list(m_images, images); }
    // Handed to the column dialog.
    TImageList* CheckImages() const { return m_check_images; }
    void SetCheckImages(TImageList* images) { set_image_list(m_check_images, images); }

    int LinkImage() const { return m_image_indexes[0]; }
    void SetLinkImage(int index) { set_image_index(0, index); }
    int PinImage() const { return m_image_indexes[1]; }
    void SetPinImage(int index) { set_image_index(1, index); }
    int CheckedImage() const { return m_image_indexes[2]; }
    void SetCheckedImage(int index) { set_image_index(2, index); }
    int UnCheckedImage() const { return m_image_indexes[3]; }
    void SetUnCheckedImage(int index) { set_image_index(3, index); }
    int DeadlineImage() const { return m_image_indexes[4]; }
    void SetDeadlineImage(int index) { set_image_index(4, index); }

    TDateTime StartDate() const { return m_start_date; }
    // Negative dates become 0 (no calendar).
    void setStartDate(TDateTime date);
    bool WithoutDate() const { return m_without_date; }
    void setWithoutDate(bool withoutDate);
    const UnicodeString& DateFormat() const { return m_date_format; }
    void setDateFormat(const UnicodeString& format);

    // The two gradient colours derived from the colour set, and the separators of weeks and
    // months (the lighter) and of days.
    TColor GradientHi() const { return m_gradient_hi; }
    TColor GradientLo() const { return m_gradient_lo; }
    TColor SeparatorColor() const { return m_separator_color; }
    TColor DaySeparatorColor() const { return m_day_separator_color; }

    // --- Geometry ---

    // The text's width on the plan's canvas with the plan's font; only explicit line breaks
    // wrap and the widest line counts.
    int TextWidth(const UnicodeString& text);
    // The x of a day's left edge, kept within the grid's edge less the left margin and the
    // client width plus the margin unless `clamped` is false.
    int DayToPixel(int day, bool clamped = true) const;
    int PixelToDay(int x) const;
    int RowToPixel(int row) const;
    int PixelToRow(int y) const;
    // The visible column under x (a border belongs to the left column), or null right of the grid.
    TColumn* GetCol(int x) const;
    // The row under y, or null.
    TRow* GetRow(int y) const;
    // False when the row is not visible.
    bool CellRect(int column, int row, TRect& rect) const;
    // Calls `callback` for the visible rows, from the first on, while they start within the
    // client height.
    void IterateVisibleRows(const std::function<void(TRow* row)>& callback);
    // Fits the whole day range into the time area.
    void Zoom();
    int ClientW() const { return m_client_w; }
    int ClientH() const { return m_client_h; }

    void InvalidateGantt();
    void InvalidateGrid();
    void InvalidateRect(TPoint a, TPoint b);
    void InvalidateRect(TPoint center, int radius);
    void InvalidateRect(int left, int top, int right, int bottom);
    void InvalidateRow(int index);

    // WM_PAINT copies the off-screen image (redrawn first unless a gesture reuses it) and draws
    // the gesture's feedback over it; WM_NCPAINT draws the frame; WM_ERASEBKGND erases nothing.
    void WndProc(TMessage& message) override;

    // --- Time axis and date texts ---

    // The header texts for the unit width of Days, the start date and WithoutDate.
    UnicodeString DayName(int day) const;
    UnicodeString WeekName(int day) const;
    UnicodeString MonthName(int day) const;
    UnicodeString QuarterName(int day) const;
    UnicodeString DayNumber(int day) const;
    // OnWorkingDay when assigned, else Monday to Friday counted from day 0.
    bool IsWorkingDay(int day) const;
    // Replaces the date labels: a light blue line at a and a red one at the end of day b (none for 0).
    void SetDateLabels(TDateTime a, TDateTime b);

    // --- Painting (into the off-screen image) ---

    // Redraws the whole image; nothing while the rows are being rebuilt.
    void Draw();
    void DrawHeader();
    void DrawColumn(TColumn* column, bool first);
    // The text centred on one line in black, cut after its last whole character that fits.
    void DrawHeaderText(const UnicodeString& text, TRect& rect);
    // A header text in the widest of its forms from `format` down to dtfNumeric that fits the
    // cell, else in its narrowest form.
    UnicodeString fitting_text(const std::function<UnicodeString(int)>& textOf, int format, const TRect& rect) const;
    void DrawRow(TRow* row);
    void DrawCell(TCell& cell);
    void DrawWorks(TRow* row);
    void DrawWork(const TWork* work);
    // The bar colour of the work on that day: halfway to white on a non-working day.
    TColor getProperWorkColor(const TWork* work, int day) const;
    void DrawHandles(const TWork* work);
    // The pin of PinnedDay on the current row.
    void DrawSelectedDay();
    // The time area's background, headers, current-row lines, day balloon, date lines and
    // billing period.
    void DrawGanttBackground();
    void DrawWeekHeader(const TRect& rect);
    void DrawMonthHeader(const TRect& rect);
    void DrawQuarterHeader(const TRect& rect);
    void DrawHint();
    void DrawDateLine(int day, TColor color);
    void DrawBillingPeriod(int begin, int end, TColor color);

    // --- Links ---

    enum TArrowType { atDownAcross, atAcrossDown, atAround };
    // Every link, the selected ones last; records the buttons of the selected ones.
    void DrawLinks();
    void DrawLink(const TLink* link);
    void DrawArrow(TArrowType type, const TLink* link, TPoint& source, TPoint& target, int targetX, int dy);
    // Dots the non-working days along the horizontal run at y, then moves back to (x, y).
    void DrawWorkingDaysLine(int x, int y, const TLink* link);

    // --- Selection, keyboard and in-place editors ---

    // Makes the cell current and scrolls its row into view; false, changing nothing, when
    // OnSelectCell refuses.
    bool SelectCell(TRow* row, TColumn* column);
    // Selects the work (none for null), scrolls its days into view and selects the links that
    // touch it; false, changing nothing, when OnSelectWork refuses.
    bool SelectWork(TWork* work);
    void SelectRow(int index);
    void SelectNextRow(int n);
    // False when the current row is the first (or there is none).
    bool SelectPrevRow(int n);
    // Opens the cell's editor after closing any open one; `key` is the virtual key that opened
    // it, 0 for a click. A check cell opens no editor: its toggled value goes to OnEditorExit.
    void ShowEditor(TRow* row, TColumn* column, WORD key);
    // Closes the open editor, offering a changed value to OnEditorExit when `accept` is set.
    // False when the handler refused the value: the editor stays open and has the focus again.
    bool HideEditor(bool accept);
    // The open editor control, or null.
    TWinControl* ActiveEditor() const { return m_active_editor; }
    // When set, the wheel scrolls the rows instead of moving the current row.
    static bool useWinScrolling;

    // --- Mouse ---

    // Shows the popup menu of that slot at the client point, unless ReadOnly; `invalidate`
    // repaints around the point first, so that the pin shows.
    void Popup(TPopupEnum index, int x, int y, bool invalidate);
    // The timer that scrolls while a link is drawn near an edge, or null.
    TTimer* AutoScrollTimer() const { return m_timer.get(); }

    // --- The cell hint ---

    // Shows the full text of the cell in the hint window when it does not fit.
    void ActivateHint(TColumn* column, TRow* row);
    void ReleaseHint();

    // A frame of BorderWidth pixels (1) lies around the client area.
    int BorderWidth() const { return m_border_width; }
    int ClientWidth() const override { return std::max(0, Width() - 2 * m_border_width); }
    int ClientHeight() const override { return std::max(0, Height() - 2 * m_border_width); }
    TPoint ClientOffset() const override { return TPoint{m_border_width, m_border_width}; }

    // --- State ---

    TDays Days;
    TRows Rows;
    TLinks Links;
    TLinkButtons LinkButtons;
    TRow* CurrentRow{nullptr};
    TColumn* CurrentColumn{nullptr};
    TWork* SelectedWork{nullptr};
    TLink* SelectedLink{nullptr};
    int PinnedDay{-1};
    bool ShowPin{false};
    std::vector<TDateLabel> DateLabels;
    int BillingBegin{5};
    int BillingEnd{15};
    TColor BillingColor{0x4FD091};
    bool ShowBilling{false};
    bool ReadOnly{false};
    UnicodeString LayoutName;
    TMouseState MouseState{msNone};
    TEditorValue EditorValue;
    bool Updating{false};
    bool Dirty{false};
    // The column button at the left of the first visible column's header, as last drawn.
    TRect ColumnButtonRect;
    bool ColumnButtonPressed{false};
    // The day balloon of the hovered day.
    int HoverDay{0};
    UnicodeString HoverText;
    TColor BalloonColor{clWhite};
    THint* HintWindow() const { return m_hint; }
    TBitmap* Bitmap() const { return m_bitmap.get(); }

    TGetNodeVisibleEvent OnGetNodeVisible;
    TGetWorksEvent OnGetWorks;
    TGetLinksEvent OnGetLinks;
    TCellSetDataEvent OnCellSetData;
    TDrawBackgroundEvent OnDrawBackground;
    TSelectCellEvent OnSelectCell;
    TSelectWorkEvent OnSelectWork;
    TWorkingDayEvent OnWorkingDay;
    TTreeSignEvent OnTreeSign;
    TMoveWorkEvent OnMoveWork;
    TSetLinkEvent OnSetLink;
    TEditorExitEvent OnEditorExit;

protected:
    void CreateParams(TCreateParams& params) override;
    // The feedback of the gesture in MouseState, on the window's paint context.
    void DrawDynamicState(HDC dc);
    void Resize() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    // Escape ends a gesture.
    void KeyPress(char16_t& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    // The auto-scroll: a new timer ticks first after 100 ms, an existing one takes the interval
    // (at least 10 ms); each tick scrolls one line towards the edge.
    void createTimer(int interval, bool forward, bool vertical);
    void deleteTimer();
    void onTimer(TObject* sender);
    // Tab and Enter accept the editor's value, Escape drops it.
    void editorKeyDown(TObject* sender, WORD& key, TShiftState shift);
    void editorKeyPress(TObject* sender, char16_t& key);
    void dateCloseUp(TObject* sender);
    // Lets go of a freed popup menu or image list.
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TRange;
    friend class TColumns;

    void set_image_index(int slot, int index);
    void set_popup(int index, TPopupMenu* popup);
    void set_image_list(TImageList*& slot, TImageList* images);
    // The window's scroll bar `bar` (SB_HORZ or SB_VERT), through the platform.
    void set_scroll_bar(int bar, int minimum, int maximum, int page, int position);
    int scroll_position(int bar);
    // Where the user drags the thumb to, in 32 bits.
    int track_position(int bar);
    void colors_changed();
    // After any change of the columns' layout: the days in view follow the grid's width, the
    // whole window repaints, and a hidden current column gives way to a shown one.
    void columns_changed();
    // Asks the platform to repaint the rectangle, without erasing.
    void invalidate(const TRect& rect);
    void paint_window();
    void paint_frame();
    // The bottom of the day background: the last row's bottom line when all rows are shown.
    int gantt_bottom() const;
    TColor work_fill_color(const TWork* work) const;
    void draw_deadline_image(int left, int right, const TRect& bar);
    void draw_link_button(const TLink* link, bool atSource);
    HDC image_dc() const { return m_bitmap->Canvas()->Handle(); }
    // The current row moves by the wheel's notches.
    void mouse_wheel(WPARAM wParam);
    // Puts the editor over the cell and gives it the focus.
    void place_editor(TWinControl* editor, TRow* row, TColumn* column);
    TEdit* text_editor();
    TEdit* number_editor();
    TDateTimePicker* date_editor();
    void mouse_move_idle(TColumn* column, TRow* row, int x, int y);
    void mouse_move_link(TColumn* column, TRow* row, int x, int y);
    void mouse_move_day_hint(int x, int y);
    void mouse_up_link(int y);
    // The link being drawn: from the source handle to the target, at the rows' middles.
    TPoint link_source_point() const;
    TPoint link_end_point() const;
    // The new first of the range, kept within its begin and end (the begin winning).
    static int clamp_first(const TRange& range, int first);
    void draw_work_shift(HDC dc);

    std::unique_ptr<KV_Colors> m_colors;
    std::unique_ptr<TColumns> m_columns;
    std::unique_ptr<TBitmap> m_bitmap;
    THint* m_hint{nullptr};  // owned as a component
    std::array<TPopupMenu*, 5> m_popups{};
    TImageList* m_images{nullptr};
    TImageList* m_check_images{nullptr};
    Smp_Node_Ex* m_root{nullptr};
    TOptions m_options{opDrawWorks, opDrawLinks};
    int m_image_indexes[5]{-1, -1, -1, -1, -1};
    TDateTime m_start_date{0.0};
    bool m_without_date{true};
    UnicodeString m_date_format{u"DD MMM YYYY"};
    TColor m_gradient_hi{0};
    TColor m_gradient_lo{0};
    TColor m_separator_color{0};
    TColor m_day_separator_color{0};
    int m_border_width{1};
    int m_client_w{0};
    int m_client_h{0};
    // The in-place editors, made on first use and owned as components.
    TEdit* m_text_edit{nullptr};
    TEdit* m_number_edit{nullptr};
    TDateTimePicker* m_date_picker{nullptr};
    TWinControl* m_active_editor{nullptr};
    // The cell's text read as a number or date when the editor opened.
    bool m_editor_start_valid{false};
    // The number edit's text when it opened: an empty cell closed untouched is no change, a
    // typed 0 is.
    UnicodeString m_editor_start_text;

    // The gesture.
    TPoint m_press;
    TPoint m_mouse;
    TLinkType m_link_source_type{ltStart};
    int m_link_source_row{0};
    int m_link_source_day{0};
    int m_link_target_row{0};
    int m_link_target_day{0};
    bool m_snapped{false};
    int m_grab_offset{0};
    int m_grab_x{0};
    int m_day_shift{0};
    TColumn* m_resize_column{nullptr};
    int m_resize_x{0};
    int m_resize_offset{0};
    TColumn* m_drag_column{nullptr};
    TColumn* m_drop_column{nullptr};
    int m_drop_mark{0};
    bool m_header_pressed{false};
    int m_pan_first{0};
    int m_pan_x{0};
    std::unique_ptr<TTimer> m_timer;
    bool m_timer_forward{false};
    bool m_timer_vertical{false};

    // The cell whose hint shows.
    TColumn* m_hint_column{nullptr};
    TRow* m_hint_row{nullptr};
};

}

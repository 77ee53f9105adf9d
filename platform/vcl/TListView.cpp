/*
 * Draws and runs a list as a table with columns or, while icon_view() holds, as a flow of large
 * icons that may be grouped. Items, columns and groups belong to their collections and report
 * changes upward: items and groups reach items_changed(), which brings the scroll positions into
 * range and repaints, while columns only repaint. Painting and hit testing share their geometry:
 * column_edges() and RowHeight() for the table, icon_layout() for the icons. The selection is one
 * pointer, m_selected, cleared before its item is destroyed. An item's m_index must match its
 * place, which renumber() restores.
 */
#include "platform/vcl/TListView.h"

#include "platform/vcl/FontMetrics.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TImageList.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/Input.h"

#include <algorithm>

namespace {

// Space before the state image and between the parts of column 0, and before a sub-item's text.
constexpr int kStateIndent = 4;
constexpr int kGap = 2;
constexpr int kTextIndent = 6;
// Around an icon view's large image, across and below.
constexpr int kIconSpacing = 20;

// Serves columns, groups and items alike. It does not return, so callers use the index after it
// without another check.
[[noreturn]] void out_of_bounds(int index) { throw EListError(u"List index out of bounds (" + IntToStr(index) + u")"); }

}

// ---- columns -----------------------------------------------------------------------------------

TListColumn::TListColumn(TListColumns* owner, int index) : m_owner(owner), m_index(index) {}

void TListColumn::SetCaption(const UnicodeString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    m_owner->changed();
}

// The width the column asks for, held within its limits, where 0 means no limit. The minimum is
// applied last and wins: width 50 with maximum 80 and minimum 100 gives 100.
int TListColumn::own_width() const
{
    int width = m_width;
    if (m_max_width > 0)
        width = std::min(width, m_max_width);
    if (m_min_width > 0)
        width = std::max(width, m_min_width);
    return width;
}

// The collection answers, because the width of an automatic column depends on the other columns
// and on the list's inner width.
int TListColumn::Width() const { return m_owner->width_of(*this); }

void TListColumn::SetWidth(int width)
{
    width = std::max(width, 0);
    // Setting a width ends automatic sizing, so even an unchanged width counts as a change while
    // m_auto_size is set.
    if (width == m_width && !m_auto_size)
        return;
    m_width = width;
    m_auto_size = false;
    m_owner->changed();
}

void TListColumn::SetMinWidth(int width)
{
    if (width == m_min_width)
        return;
    m_min_width = std::max(width, 0);
    m_owner->changed();
}

void TListColumn::SetMaxWidth(int width)
{
    if (width == m_max_width)
        return;
    m_max_width = std::max(width, 0);
    m_owner->changed();
}

void TListColumn::SetAutoSize(bool autoSize)
{
    if (autoSize == m_auto_size)
        return;
    m_auto_size = autoSize;
    m_owner->changed();
}

TListColumn* TListColumns::Add()
{
    // Count() is read before the column goes in and so is its index. The unique_ptr keeps pointers
    // handed out valid when the vector grows.
    m_columns.push_back(std::make_unique<TListColumn>(this, Count()));
    changed();
    return m_columns.back().get();
}

TListColumn* TListColumns::Items(int index) const
{
    if (index < 0 || index >= Count())
        out_of_bounds(index);
    return m_columns[static_cast<size_t>(index)].get();
}

void TListColumns::Delete(int index)
{
    if (index < 0 || index >= Count())
        out_of_bounds(index);
    m_columns.erase(m_columns.begin() + index);
    // The columns behind the deleted one move down a place, and their stored indices must follow.
    for (int i = index; i < Count(); ++i)
        m_columns[static_cast<size_t>(i)]->m_index = i;
    changed();
}

void TListColumns::Clear()
{
    m_columns.clear();
    changed();
}

// Columns change neither the number nor the height of the rows, so the scroll position stands and
// a repaint is enough.
void TListColumns::changed() { m_owner->Invalidate(); }

int TListColumns::width_of(const TListColumn& column) const
{
    if (!column.m_auto_size)
        return column.own_width();
    // Automatic columns share what the others leave.
    int fixed = 0;
    int automatic = 0;
    for (const auto& other : m_columns) {
        if (other->m_auto_size)
            ++automatic;
        else
            fixed += other->own_width();
    }
    // Automatic columns split the rest evenly: 248 inside less 100 fixed leaves 74 for each of
    // two. A remainder of the division stays unused, and what one column's limits take or leave is
    // not passed on to the others. If the fixed columns fill the list, the share is 0.
    int width = std::max(m_owner->inner_width() - fixed, 0) / std::max(automatic, 1);
    if (column.m_max_width > 0)
        width = std::min(width, column.m_max_width);
    // The minimum wins here as in own_width(), even if the columns then reach past the list's
    // edge.
    return std::max(width, column.m_min_width);
}

// ---- groups ------------------------------------------------------------------------------------

void TListGroup::SetGroupID(int id)
{
    if (id == m_group_id)
        return;
    m_group_id = id;
    m_owner->changed();
}

void TListGroup::SetHeader(const UnicodeString& header)
{
    if (header == m_header)
        return;
    m_header = header;
    m_owner->changed();
}

TListGroup* TListGroups::Add()
{
    m_groups.push_back(std::make_unique<TListGroup>(this));
    changed();
    return m_groups.back().get();
}

TListGroup* TListGroups::Items(int index) const
{
    if (index < 0 || index >= Count())
        out_of_bounds(index);
    return m_groups[static_cast<size_t>(index)].get();
}

void TListGroups::Clear()
{
    if (m_groups.empty())
        return;
    m_groups.clear();
    changed();
}

// Groups and their headers change the height of the icon layout, so the scroll position is checked
// as after a change of items.
void TListGroups::changed() { m_owner->items_changed(); }

// ---- items -------------------------------------------------------------------------------------

TListItem::TListItem(TListItems* owner) : m_owner(owner)
{
    // Callers edit the sub-items directly through SubItems(), so the item learns of it from the
    // list of strings.
    m_sub_items.OnChange = [this](TObject*) { changed(); };
}

TCustomListView* TListItem::ListView() const { return m_owner->Owner(); }

void TListItem::changed() { m_owner->changed(); }

void TListItem::SetCaption(const UnicodeString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    changed();
}

void TListItem::SetStateIndex(int index)
{
    // Any negative index means no image and is stored as -1.
    index = std::max(index, -1);
    if (index == m_state_index)
        return;
    m_state_index = index;
    changed();
}

void TListItem::SetImageIndex(int index)
{
    index = std::max(index, -1);
    if (index == m_image_index)
        return;
    m_image_index = index;
    changed();
}

void TListItem::SetGroupID(int id)
{
    if (id == m_group_id)
        return;
    m_group_id = id;
    changed();
}

// The selection is kept in the list and not in the item, so at most one item answers true.
bool TListItem::Selected() const { return ListView()->Selected() == this; }

void TListItem::SetSelected(bool selected)
{
    // Deselecting an item that is not selected leaves the selection of another one alone.
    if (selected)
        ListView()->SetSelected(this);
    else if (Selected())
        ListView()->SetSelected(nullptr);
}

TRect TListItem::DisplayRect(TDisplayCode code) const { return ListView()->item_rect(m_index, code); }

void TListItem::MakeVisible(bool) { ListView()->make_visible(m_index); }

// The item is destroyed inside this call and must not be used after it.
void TListItem::Delete() { m_owner->Delete(m_index); }

TListItems::~TListItems() = default;

TListItem* TListItems::Add() { return Insert(-1); }

TListItem* TListItems::Insert(int index)
{
    // An index outside 0..Count() appends, which Add() relies on when it passes -1.
    if (index < 0 || index > Count())
        index = Count();
    m_items.insert(m_items.begin() + index, std::make_unique<TListItem>(this));
    // The new item and those behind it get their indices before changed(), because the list may
    // work with them from there on.
    renumber(index);
    changed();
    return m_items[static_cast<size_t>(index)].get();
}

TListItem* TListItems::Item(int index) const
{
    if (index < 0 || index >= Count())
        out_of_bounds(index);
    return m_items[static_cast<size_t>(index)].get();
}

void TListItems::Delete(int index)
{
    // Item() raises for a bad index before anything has changed.
    TListItem* item = Item(index);
    // The list has to let go of the item while it still exists; the erase below destroys it.
    m_owner->item_removing(item);
    m_items.erase(m_items.begin() + index);
    renumber(index);
    changed();
}

void TListItems::Clear()
{
    if (m_items.empty())
        return;
    // Null announces that every item goes, so the list drops its selection and scrolls back to the
    // start.
    m_owner->item_removing(nullptr);
    m_items.clear();
    changed();
}

void TListItems::EndUpdate()
{
    // A call without an update under way is ignored. Nested updates count down, and the last
    // EndUpdate reports once for everything done in between.
    if (m_updating == 0)
        return;
    if (--m_updating == 0)
        changed();
}

void TListItems::renumber(int from)
{
    for (int i = std::max(from, 0); i < Count(); ++i)
        m_items[static_cast<size_t>(i)]->m_index = i;
}

// During an update only the report to the list waits. The items, their indices and a removed
// selection are already up to date.
void TListItems::changed()
{
    if (m_updating == 0)
        m_owner->items_changed();
}

// ---- the list ----------------------------------------------------------------------------------

TCustomListView::TCustomListView(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 250, 150);
    SetTabStop(true);
    SetColor(clWindow);
}

TCustomListView::~TCustomListView()
{
    // The items go before the list's own members, without telling a list that is being freed.
    m_selected = nullptr;
    m_items.m_items.clear();
}

void TCustomListView::SetViewStyle(TViewStyle style)
{
    if (style == m_view_style)
        return;
    m_view_style = style;
    Invalidate();
}

void TCustomListView::SetBorderStyle(TBorderStyle style)
{
    if (style == m_border_style)
        return;
    m_border_style = style;
    Invalidate();
}

void TCustomListView::SetRowSelect(bool rowSelect)
{
    if (rowSelect == m_row_select)
        return;
    m_row_select = rowSelect;
    Invalidate();
}

void TCustomListView::SetHideSelection(bool hide)
{
    if (hide == m_hide_selection)
        return;
    m_hide_selection = hide;
    Invalidate();
}

void TCustomListView::SetShowColumnHeaders(bool show)
{
    if (show == m_show_column_headers)
        return;
    m_show_column_headers = show;
    Invalidate();
}

void TCustomListView::SetStateImages(TImageList* images)
{
    if (images == m_state_images)
        return;
    // One image list may fill more than one of the three roles. The notification is given up only
    // when neither other role uses it, or freeing the list would leave a dangling pointer there.
    if (m_state_images != nullptr && m_state_images != m_small_images && m_state_images != m_large_images)
        m_state_images->RemoveFreeNotification(this);
    m_state_images = images;
    if (images != nullptr)
        images->FreeNotification(this);
    Invalidate();
}

void TCustomListView::SetSmallImages(TImageList* images)
{
    if (images == m_small_images)
        return;
    if (m_small_images != nullptr && m_small_images != m_state_images && m_small_images != m_large_images)
        m_small_images->RemoveFreeNotification(this);
    m_small_images = images;
    if (images != nullptr)
        images->FreeNotification(this);
    Invalidate();
}

void TCustomListView::SetLargeImages(TImageList* images)
{
    if (images == m_large_images)
        return;
    if (m_large_images != nullptr && m_large_images != m_small_images && m_large_images != m_state_images)
        m_large_images->RemoveFreeNotification(this);
    m_large_images = images;
    if (images != nullptr)
        images->FreeNotification(this);
    // Large images set the size of the icon cells, so the scroll range has to be worked out again,
    // not just the picture.
    items_changed();
}

void TCustomListView::SetGroupView(bool on)
{
    if (on == m_group_view)
        return;
    m_group_view = on;
    // Grouping adds headers and leaves out items that belong to no group, which changes the height
    // of the layout.
    items_changed();
}

void TCustomListView::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    if (operation != opRemove)
        return;
    // All three are compared, without stopping at the first match, since one image list may fill
    // several roles.
    if (component == m_state_images)
        m_state_images = nullptr;
    if (component == m_small_images)
        m_small_images = nullptr;
    if (component == m_large_images)
        m_large_images = nullptr;
}

int TCustomListView::ItemIndex() const { return m_selected != nullptr ? m_selected->Index() : -1; }

void TCustomListView::SetItemIndex(int index)
{
    // An index outside the list clears the selection.
    SetSelected(index >= 0 && index < m_items.Count() ? m_items.Item(index) : nullptr);
}

void TCustomListView::SetSelected(TListItem* item)
{
    if (item == m_selected)
        return;
    TListItem* left = m_selected;
    // The selection changes and the row is scrolled into view before the events, so a handler
    // already sees the new state. The item left is reported first, then the one selected.
    m_selected = item;
    if (item != nullptr)
        make_visible(item->Index());
    Invalidate();
    if (left != nullptr && OnSelectItem)
        OnSelectItem(this, left, false);
    // The handler of the first event may have changed the selection again; the second event is
    // then left out, as it would report an item no longer selected.
    if (item != nullptr && item == m_selected && OnSelectItem)
        OnSelectItem(this, item, true);
}

TListItem* TCustomListView::TopItem() const { return m_top_index < m_items.Count() ? m_items.Item(m_top_index) : nullptr; }

int TCustomListView::border() const { return m_border_style == bsNone ? 0 : 1; }

int TCustomListView::inner_width() const { return std::max(ClientWidth() - 2 * border(), 0); }

int TCustomListView::HeaderHeight() const
{
    // A height of 0 in the icon view and without headers lets the row geometry add it without a
    // check.
    if (!m_show_column_headers || icon_view())
        return 0;
    return FontMetrics::text_extent(*Font(), u"Wy").cy + 6;
}

int TCustomListView::RowHeight() const
{
    // The tallest part decides: text of 13 gives 17, state images of 16 raise it to 18, and small
    // images of 16 ask only for 17. The added pixels also keep the height above 0, which matters
    // because it is used as a divisor.
    int height = FontMetrics::text_extent(*Font(), u"Wy").cy + 4;
    if (m_state_images != nullptr)
        height = std::max(height, m_state_images->Height() + 2);
    if (m_small_images != nullptr)
        height = std::max(height, m_small_images->Height() + 1);
    return height;
}

int TCustomListView::VisibleRowCount() const
{
    // Only whole rows count. A client height of 150 with border 1, header 19 and rows of 17 leaves
    // 129 pixels and gives 7. At least one is answered, so that paging still moves.
    int rows = (ClientHeight() - 2 * border() - HeaderHeight()) / RowHeight();
    return std::max(rows, 1);
}

std::vector<int> TCustomListView::column_edges() const
{
    // Column i lies between edges[i] and edges[i + 1], so there is one entry more than columns:
    // border 1 with widths 100 and 60 gives 1, 101, 161. Without columns only the border is left,
    // and callers test for two entries before they use edges[1].
    std::vector<int> edges{border()};
    for (int i = 0; i < m_columns.Count(); ++i)
        edges.push_back(edges.back() + m_columns.Items(i)->Width());
    return edges;
}

// The parts of column 0 follow one another, and an absent image list takes no room. With border 1
// and both image lists 16 wide, the state image starts at 5, the icon at 23 and the label at 41.
int TCustomListView::state_left() const { return border() + kStateIndent; }

int TCustomListView::icon_left() const
{
    return state_left() + (m_state_images != nullptr ? m_state_images->Width() + kGap : 0);
}

int TCustomListView::label_left() const
{
    return icon_left() + (m_small_images != nullptr ? m_small_images->Width() + kGap : 0);
}

TRect TCustomListView::item_rect(int index, TDisplayCode code) const
{
    if (icon_view())
        return icon_item_rect(index, code);
    // Rows are placed from the top row on: with border 1, header 19, rows of 17 and top row 3, row
    // 5 starts at 54. The index is not checked, and a row scrolled off above gets a smaller top
    // than the first visible one.
    const int top = border() + HeaderHeight() + (index - m_top_index) * RowHeight();
    const int bottom = top + RowHeight();
    std::vector<int> edges = column_edges();
    const int first_right = edges.size() > 1 ? edges[1] : edges[0];
    switch (code) {
    case drBounds:
        return TRect(edges.front(), top, edges.back(), bottom);
    case drIcon:
        // Without small images the icon has no width but keeps its place in front of the label.
        if (m_small_images == nullptr)
            return TRect(icon_left(), top, icon_left(), bottom);
        return TRect(icon_left(), top, icon_left() + m_small_images->Width(), bottom);
    case drLabel:
        // The max keeps the rectangle from turning inside out when column 0 is narrower than its
        // images.
        return TRect(label_left(), top, std::max(first_right, label_left()), bottom);
    // Without row select the selection covers column 0 from the icon on and leaves the state image
    // outside.
    case drSelectBounds:
        return m_row_select ? TRect(edges.front(), top, edges.back(), bottom)
                            : TRect(icon_left(), top, std::max(first_right, label_left()), bottom);
    }
    return TRect();
}

THitTests TCustomListView::GetHitTestInfoAt(int x, int y) const
{
    THitTests result;
    // A point outside the control gets only the outside flags, two of them at a corner, such as
    // htAbove with htToLeft.
    if (y < 0)
        result << htAbove;
    if (y >= Height())
        result << htBelow;
    if (x < 0)
        result << htToLeft;
    if (x >= Width())
        result << htToRight;
    if (!result.Empty())
        return result;
    if (icon_view()) {
        for (int i = 0; i < m_items.Count(); ++i) {
            if (icon_item_rect(i, drIcon).Contains(TPoint{x, y}))
                return result << htOnItem << htOnIcon;
            if (icon_item_rect(i, drLabel).Contains(TPoint{x, y}))
                return result << htOnItem << htOnLabel;
        }
        // The rest of a cell, beside the icon and around the label, belongs to no item.
        return result << htNowhere;
    }
    const int rows_top = border() + HeaderHeight();
    // Points above the rows are sorted out first, because the division rounds towards 0 and would
    // put a point just above them on the top row.
    const int index = y >= rows_top ? m_top_index + (y - rows_top) / RowHeight() : -1;
    std::vector<int> edges = column_edges();
    if (index < 0 || index >= m_items.Count() || x >= edges.back() || edges.size() < 2) {
        result << htNowhere;
        return result;
    }
    // From column 1 on a point belongs to the item only with row select. The tests below then go
    // through column 0 and depend on this one having failed.
    if (x >= edges[1])
        result << (m_row_select ? htOnItem : htOnRight);
    else if (m_state_images != nullptr && x >= state_left() && x < state_left() + m_state_images->Width())
        result << htOnItem << htOnStateIcon;
    else if (m_small_images != nullptr && x >= icon_left() && x < icon_left() + m_small_images->Width())
        result << htOnItem << htOnIcon;
    else if (x >= state_left())
        result << htOnItem << htOnLabel;
    else
        result << (m_row_select ? htOnItem : htOnIndent);
    return result;
}

TListItem* TCustomListView::GetItemAt(int x, int y) const
{
    // In the table htOnItem is given only for a row that exists, so the index worked out at the
    // end needs no check of its own.
    if (!GetHitTestInfoAt(x, y).Contains(htOnItem))
        return nullptr;
    if (icon_view()) {
        for (int i = 0; i < m_items.Count(); ++i) {
            if (icon_item_rect(i, drSelectBounds).Contains(TPoint{x, y}))
                return m_items.Item(i);
        }
        return nullptr;
    }
    return m_items.Item(m_top_index + (y - border() - HeaderHeight()) / RowHeight());
}

bool TCustomListView::CustomSort(PFNLVCOMPARE sortProc, LPARAM data)
{
    auto& items = m_items.m_items;
    // A given sortProc comes first, then OnCompare, then the captions without regard to case. The
    // sort moves the owning pointers and not the items, so m_selected stays valid, and equal items
    // keep their order. Slots of the vector may be empty while it runs, so a comparison must not
    // look items up through the list.
    std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
        if (sortProc != nullptr)
            return sortProc(reinterpret_cast<LPARAM>(a.get()), reinterpret_cast<LPARAM>(b.get()), data) < 0;
        int order = 0;
        if (OnCompare)
            OnCompare(this, a.get(), b.get(), static_cast<int>(data), order);
        else
            order = AnsiLowerCase(a->Caption()).str().compare(AnsiLowerCase(b->Caption()).str());
        return order < 0;
    });
    // Until here the items carry the indices of their old places, which is also what a comparison
    // reads from Index().
    m_items.renumber(0);
    Invalidate();
    return true;
}

bool TCustomListView::AlphaSort() { return CustomSort(nullptr, 0); }

// Called before the items are destroyed, so that m_selected does not outlive its item. The
// selection is cleared directly, and OnSelectItem is not called for it.
void TCustomListView::item_removing(TListItem* item)
{
    // A null item: every item goes.
    if (item == nullptr || item == m_selected)
        m_selected = nullptr;
    if (item == nullptr) {
        m_top_index = 0;
        m_icon_scroll = 0;
    }
}

void TCustomListView::items_changed()
{
    // Setting each position to its present value clamps it to the range that the changed items
    // allow.
    set_icon_scroll(m_icon_scroll);
    set_top(m_top_index);
    Invalidate();
}

void TCustomListView::set_top(int index)
{
    // The top row stops where the last page is full: 10 items with 7 visible rows go no further
    // than 3. If all rows fit, the limit is 0.
    index = std::clamp(index, 0, std::max(m_items.Count() - VisibleRowCount(), 0));
    if (index == m_top_index)
        return;
    m_top_index = index;
    Invalidate();
}

void TCustomListView::make_visible(int index)
{
    if (icon_view()) {
        const TRect cell = icon_item_rect(index, drBounds);
        // An empty cell means an index outside the list or an item that belongs to none of the
        // groups; there is nothing to scroll to.
        if (cell.Width() == 0)
            return;
        const int top = border(), bottom = ClientHeight() - border();
        // Cell positions already contain the scroll offset, so the overhang is simply added to it:
        // a cell ending at 180 where the view ends at 149 scrolls 31 further. A cell that
        // overhangs on both sides is aligned at its top.
        if (cell.Top < top)
            set_icon_scroll(m_icon_scroll - (top - cell.Top));
        else if (cell.Bottom > bottom)
            set_icon_scroll(m_icon_scroll + (cell.Bottom - bottom));
        return;
    }
    // Scrolls as little as possible: with 7 visible rows and top 0, index 9 makes row 3 the top
    // one.
    if (index < m_top_index)
        set_top(index);
    else if (index >= m_top_index + VisibleRowCount())
        set_top(index - VisibleRowCount() + 1);
}

// ---- input -------------------------------------------------------------------------------------

void TCustomListView::KeyDown(WORD& key, TShiftState shift)
{
    TWinControl::KeyDown(key, shift);
    const int count = m_items.Count();
    // The limits below use count - 1, which is a valid index only if there is an item.
    if (count == 0)
        return;
    int index = ItemIndex();
    if (icon_view()) {
        const int columns = icon_layout().columns;
        switch (key) {
        case VK_LEFT: index = std::max(index - 1, 0); break;
        case VK_RIGHT: index = std::min(index + 1, count - 1); break;
        // In the first line the index stays as it is. With 4 columns, Up takes index 6 to 2 and
        // leaves 2 alone.
        case VK_UP: index = index < 0 ? 0 : std::max(index - columns, index % columns); break;
        // Down moves only if an item has that index. With 10 items in 4 columns, 5 goes to 9,
        // while 7 stays because 11 is past the end.
        case VK_DOWN: index = index < 0 ? 0 : (index + columns < count ? index + columns : index); break;
        case VK_HOME: index = 0; break;
        case VK_END: index = count - 1; break;
        default: return;
        }
        SetItemIndex(index);
        return;
    }
    switch (key) {
    case VK_UP:
        index = std::max(index - 1, 0);
        break;
    case VK_DOWN:
        index = std::min(index + 1, count - 1);
        break;
    case VK_PRIOR:
        index = std::max(index - VisibleRowCount(), 0);
        break;
    case VK_NEXT:
        index = std::min(index + VisibleRowCount(), count - 1);
        break;
    case VK_HOME:
        index = 0;
        break;
    case VK_END:
        index = count - 1;
        break;
    default:
        return;
    }
    // An unchanged index ends in SetSelected without an event, so the keys need no comparison of
    // their own here.
    SetItemIndex(index);
}

void TCustomListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (!Focused() && CanFocus())
        SetFocus();
    const int rows_top = border() + HeaderHeight();
    // A left press on the header concerns the columns and leaves the selection alone. In the icon
    // view HeaderHeight() is 0, so no point passes this test even while m_show_column_headers is
    // set.
    if (button == mbLeft && m_show_column_headers && y >= border() && y < rows_top) {
        std::vector<int> edges = column_edges();
        for (size_t i = 0; i + 1 < edges.size(); ++i) {
            if (x >= edges[i] && x < edges[i + 1] && m_column_click && OnColumnClick)
                OnColumnClick(this, m_columns.Items(static_cast<int>(i)));
        }
    } else if (button != mbMiddle) {
        // A press beside the items takes the selection away, as a left one on an item moves it.
        TListItem* item = GetItemAt(x, y);
        // A right press selects the item under it, but beside the items it leaves the selection as
        // it is.
        if (item != nullptr || button == mbLeft)
            SetSelected(item);
    }
    TWinControl::MouseDown(button, shift, x, y);
}

bool TCustomListView::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos)
{
    if (TWinControl::DoMouseWheel(shift, wheelDelta, mousePos))
        return true;
    // A notch scrolls one line of icons or three rows. The division comes first, so less than a
    // whole notch counts as 0; a delta of -120 in the table moves the top row 3 further down.
    if (icon_view())
        set_icon_scroll(m_icon_scroll - wheelDelta / WHEEL_DELTA * icon_cell_height());
    else
        set_top(m_top_index - wheelDelta / WHEEL_DELTA * 3);
    return true;
}

void TCustomListView::DefaultHandler(TMessage& message)
{
    if (message.Msg == WM_GETDLGCODE) {
        // In a dialog the arrow keys would otherwise move the focus to another control.
        message.Result = DLGC_WANTARROWS;
        return;
    }
    TWinControl::DefaultHandler(message);
}

// ---- painting ----------------------------------------------------------------------------------

bool TCustomListView::CustomDrawItem(TListItem* item, TCustomDrawState state)
{
    // The list draws the item itself unless a handler sets this to false, which is also the way
    // for a handler to say that it has done the drawing.
    bool defaultDraw = true;
    if (OnCustomDrawItem)
        OnCustomDrawItem(this, item, state, defaultDraw);
    return defaultDraw;
}

void TCustomListView::paint_control(TCanvas& canvas)
{
    TRect box(0, 0, Width(), Height());
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(EffectiveColor());
    canvas.FillRect(box);
    if (border() > 0) {
        canvas.Brush()->SetColor(clBtnShadow);
        canvas.FrameRect(box);
    }
    DcStateSaver saved(canvas.Handle());
    IntersectClipRect(canvas.Handle(), border(), border(), Width() - border(), Height() - border());
    if (icon_view()) {
        paint_icons(canvas);
        return;
    }
    paint_header(canvas);
    // Intersecting can only narrow the clip region, so the header is painted first and then shut
    // out, which keeps the rows from drawing over it.
    IntersectClipRect(canvas.Handle(), border(), border() + HeaderHeight(), Width() - border(), Height() - border());
    // The list's own canvas borrows the handle while the rows are painted and gives it up after
    // the loop.
    m_canvas.SetHandle(canvas.Handle());
    const int bottom = Height() - border();
    for (int i = m_top_index; i < m_items.Count(); ++i) {
        TListItem& item = *m_items.Item(i);
        // The first row that starts below the view ends the loop; one that is only cut off by the
        // bottom edge is still painted.
        if (item_rect(i, drBounds).Top >= bottom)
            break;
        paint_item(m_canvas, item);
    }
    m_canvas.SetHandle(nullptr);
}

void TCustomListView::paint_header(TCanvas& canvas)
{
    const int height = HeaderHeight();
    if (height == 0)
        return;
    const int top = border();
    canvas.Font()->Assign(*Font());
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(clBtnFace);
    canvas.FillRect(TRect(border(), top, Width() - border(), top + height));
    canvas.Pen()->SetColor(clBtnShadow);
    canvas.MoveTo(border(), top + height - 1);
    canvas.LineTo(Width() - border(), top + height - 1);
    std::vector<int> edges = column_edges();
    const int text_top = top + (height - canvas.TextHeight(u"Wy")) / 2;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        canvas.Brush()->SetStyle(bsClear);
        // The last pixel on the right and at the bottom is left to the divider and to the line
        // under the header.
        canvas.TextRect(TRect(edges[i], top, edges[i + 1] - 1, top + height - 1), edges[i] + kTextIndent, text_top,
                        m_columns.Items(static_cast<int>(i))->Caption());
        canvas.MoveTo(edges[i + 1] - 1, top + 2);
        canvas.LineTo(edges[i + 1] - 1, top + height - 3);
    }
}

void TCustomListView::paint_item(TCanvas& canvas, TListItem& item)
{
    TCustomDrawState state;
    const bool selected = &item == m_selected;
    if (selected)
        state << cdsSelected;
    if (selected && Focused())
        state << cdsFocused;
    if (!Enabled())
        state << cdsDisabled;
    // The canvas is prepared as the list would draw the item; the handler may change it.
    canvas.Font()->Assign(*Font());
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(EffectiveColor());
    if (!CustomDrawItem(&item, state))
        return;
    // The colours are read back after the handler has run, so what it set on the font and the
    // brush takes effect. In a disabled list the grey overrides its text colour.
    TColor text = Enabled() ? canvas.Font()->Color() : clGrayText;
    TColor back = canvas.Brush()->Color();
    // Without the focus the selection is shown only if m_hide_selection is off.
    draw_item(canvas, item, selected && (Focused() || !m_hide_selection), text, back);
}

void TCustomListView::draw_item(TCanvas& canvas, TListItem& item, bool selectionShown, TColor text, TColor back)
{
    const int index = item.Index();
    const TRect row = item_rect(index, drBounds);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(back);
    // The whole row is filled first and the selection over it, since without row select the
    // selection covers only a part.
    canvas.FillRect(row);
    const TRect selection = item_rect(index, drSelectBounds);
    if (selectionShown) {
        canvas.Brush()->SetColor(Focused() ? clHighlight : clBtnFace);
        canvas.FillRect(selection);
    }
    const int text_top = row.Top + (row.Height() - canvas.TextHeight(u"Wy")) / 2;
    std::vector<int> edges = column_edges();
    // Without columns there is no place for text or images, and only the background is painted.
    if (edges.size() < 2)
        return;
    if (m_state_images != nullptr && item.StateIndex() >= 0) {
        const int y = row.Top + (row.Height() - m_state_images->Height()) / 2;
        m_state_images->Draw(&canvas, state_left(), y, item.StateIndex(), Enabled());
    }
    if (m_small_images != nullptr && item.ImageIndex() >= 0) {
        const int y = row.Top + (row.Height() - m_small_images->Height()) / 2;
        m_small_images->Draw(&canvas, icon_left(), y, item.ImageIndex(), Enabled());
    }
    canvas.Brush()->SetStyle(bsClear);
    for (size_t column = 0; column + 1 < edges.size(); ++column) {
        const int left = column == 0 ? label_left() : edges[column];
        const TRect cell(left, row.Top, edges[column + 1], row.Bottom);
        // A cell counts as highlighted only if it lies wholly within the selection; without row
        // select that leaves the sub-items in their own colour. The highlight text colour also
        // needs the focus, as the selection is otherwise filled with clBtnFace.
        const bool highlighted = selectionShown && selection.Left <= cell.Left && cell.Right <= selection.Right;
        canvas.Font()->SetColor(highlighted && Focused() ? clHighlightText : text);
        UnicodeString caption;
        // Column n shows sub-item n - 1. An item may have fewer sub-items than there are columns,
        // and the cells left over stay blank.
        if (column == 0)
            caption = item.Caption();
        else if (static_cast<int>(column) - 1 < item.SubItems()->Count())
            caption = item.SubItems()->Strings(static_cast<int>(column) - 1);
        canvas.TextRect(cell, left + (column == 0 ? kGap : kTextIndent), text_top, caption);
    }
}

// ---- icon view ---------------------------------------------------------------------------------

int TCustomListView::icon_cell_width() const
{
    const int image = m_large_images != nullptr ? m_large_images->Width() : 32;
    // Cells are at least as wide as for an image of 32, which gives 32 + 40 = 72; larger images
    // widen them.
    return std::max(image, 32) + 2 * kIconSpacing;
}

int TCustomListView::icon_cell_height() const
{
    const int image = m_large_images != nullptr ? m_large_images->Height() : 32;
    // Below the image there is room for one line of caption: an image of 32 with a text height of
    // 13 gives 32 + 20 + 13 + 4 = 69.
    return std::max(image, 32) + kIconSpacing + FontMetrics::text_extent(*Font(), u"Wy").cy + 4;
}

// Places every item anew on each call, already shifted by m_icon_scroll, so there is no stored
// layout to keep up to date. The cells run parallel to the items; an item that belongs to no group
// keeps an empty rectangle, which callers take to mean that it is not shown.
TCustomListView::IconLayout TCustomListView::icon_layout() const
{
    IconLayout layout;
    const int cellWidth = icon_cell_width(), cellHeight = icon_cell_height();
    // An inner width of 248 holds 3 cells of 72. A list narrower than a cell still gets one
    // column, which also keeps the keyboard code from dividing by 0.
    layout.columns = std::max(inner_width() / cellWidth, 1);
    layout.cells.assign(static_cast<size_t>(m_items.Count()), TRect());
    const int origin = border() + kIconSpacing / 2 - m_icon_scroll;
    int y = 0;
    // Lays out the items that pass the test from left to right and moves y, which the groups
    // share, so each group continues below the one before it.
    auto flow = [&](auto belongs) {
        int column = 0;
        for (int i = 0; i < m_items.Count(); ++i) {
            if (!belongs(*m_items.Item(i)))
                continue;
            // A new line is begun only when another item needs it, so a full last line is not
            // followed by an empty one. In 3 columns, 7 items take 3 lines, and with cells of 69 y
            // grows by 207.
            if (column == layout.columns) {
                column = 0;
                y += cellHeight;
            }
            const int left = border() + column * cellWidth;
            layout.cells[static_cast<size_t>(i)] = TRect(left, origin + y, left + cellWidth, origin + y + cellHeight);
            ++column;
        }
        if (column > 0)
            y += cellHeight;
    };
    if (m_group_view && m_groups.Count() > 0) {
        const int headerHeight = FontMetrics::text_extent(*Font(), u"Wy").cy + 8;
        for (int g = 0; g < m_groups.Count(); ++g) {
            const TListGroup* group = m_groups.Items(g);
            // A group without a header text takes no room for one, while a header is laid out even
            // if no item belongs to its group.
            if (!group->Header().IsEmpty()) {
                layout.headers.emplace_back(TRect(border(), origin + y, border() + inner_width(), origin + y + headerHeight),
                                            group->Header());
                y += headerHeight;
            }
            flow([group](const TListItem& item) { return item.GroupID() == group->GroupID(); });
        }
    } else {
        flow([](const TListItem&) { return true; });
    }
    // y leaves out the scroll offset, so the height is the same at any scroll position.
    // set_icon_scroll relies on that when it works out the limit.
    layout.height = y + kIconSpacing / 2;
    return layout;
}

TRect TCustomListView::icon_item_rect(int index, TDisplayCode code) const
{
    // Unlike item_rect() for the table, an index outside the list is allowed here and gives an
    // empty rectangle.
    if (index < 0 || index >= m_items.Count())
        return TRect();
    const TRect cell = icon_layout().cells[static_cast<size_t>(index)];
    if (cell.Width() == 0 || code == drBounds)
        return cell;
    const int imageWidth = m_large_images != nullptr ? m_large_images->Width() : 32;
    const int imageHeight = m_large_images != nullptr ? m_large_images->Height() : 32;
    const int left = cell.Left + (cell.Width() - imageWidth) / 2;
    // The icon's rectangle leaves a margin of 3 around the image. In a cell at 0, 72 wide and 69
    // high, an image of 32 starts at 20, the icon reaches from 17 to 55 and is 38 high, and the
    // label takes the height from 38 to 59.
    const TRect icon(left - 3, cell.Top, left + imageWidth + 3, cell.Top + imageHeight + 6);
    const TRect label(cell.Left + 2, icon.Bottom, cell.Right - 2, cell.Bottom - kIconSpacing / 2);
    switch (code) {
    case drIcon: return icon;
    case drLabel: return label;
    // The selection covers the width of the label and the height of icon and label together.
    default: return TRect(label.Left, icon.Top, label.Right, label.Bottom);
    }
}

void TCustomListView::set_icon_scroll(int offset)
{
    const int visible = ClientHeight() - 2 * border();
    // With 148 pixels visible and a layout height of 217 the offset goes up to 79. Outside the
    // icon view the limit is 0, so a change of items there also resets the icon scroll position.
    const int largest = icon_view() ? std::max(icon_layout().height + kIconSpacing / 2 - visible, 0) : 0;
    offset = std::clamp(offset, 0, largest);
    if (offset == m_icon_scroll)
        return;
    m_icon_scroll = offset;
    Invalidate();
}

void TCustomListView::paint_icons(TCanvas& canvas)
{
    const IconLayout layout = icon_layout();
    canvas.Font()->Assign(*Font());
    for (const auto& [rect, header] : layout.headers) {
        canvas.Font()->SetColor(clHighlight);
        canvas.Brush()->SetStyle(bsClear);
        canvas.TextRect(rect, rect.Left + kTextIndent, rect.Top + 4, header);
        canvas.Pen()->SetColor(clBtnShadow);
        canvas.MoveTo(rect.Left + kTextIndent, rect.Bottom - 2);
        canvas.LineTo(rect.Right - kTextIndent, rect.Bottom - 2);
    }
    m_canvas.SetHandle(canvas.Handle());
    const int bottom = Height() - border();
    for (int i = 0; i < m_items.Count(); ++i) {
        const TRect& cell = layout.cells[static_cast<size_t>(i)];
        // Skips items without a group and those scrolled out of view. The loop goes on after a
        // cell below the view, because with groups a later item may stand higher up.
        if (cell.Width() == 0 || cell.Bottom <= border() || cell.Top >= bottom)
            continue;
        TListItem& item = *m_items.Item(i);
        TCustomDrawState state;
        const bool selected = &item == m_selected;
        if (selected)
            state << cdsSelected;
        if (selected && Focused())
            state << cdsFocused;
        // The canvas is set up again for each item, so what a handler or the drawing of one item
        // changes does not carry over to the next.
        m_canvas.Font()->Assign(*Font());
        m_canvas.Brush()->SetStyle(bsSolid);
        m_canvas.Brush()->SetColor(EffectiveColor());
        if (CustomDrawItem(&item, state))
            draw_icon_item(m_canvas, item, cell, selected && (Focused() || !m_hide_selection));
    }
    m_canvas.SetHandle(nullptr);
}

void TCustomListView::draw_icon_item(TCanvas& canvas, TListItem& item, const TRect& cell, bool selectionShown)
{
    const int index = item.Index();
    const TRect icon = icon_item_rect(index, drIcon);
    const TRect label = icon_item_rect(index, drLabel);
    if (selectionShown) {
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Brush()->SetColor(Focused() ? clHighlight : clBtnFace);
        canvas.FillRect(icon);
        // An item without a caption shows its selection on the icon alone.
        if (!item.Caption().IsEmpty())
            canvas.FillRect(label);
    }
    // The 3 pixels are the margin that icon_item_rect() put around the image.
    if (m_large_images != nullptr && item.ImageIndex() >= 0)
        m_large_images->Draw(&canvas, icon.Left + 3, icon.Top + 3, item.ImageIndex(), Enabled());
    if (item.Caption().IsEmpty())
        return;
    canvas.Brush()->SetStyle(bsClear);
    // In the last case the font keeps the colour it has, which may be one that the handler chose.
    canvas.Font()->SetColor(!Enabled() ? clGrayText : selectionShown && Focused() ? clHighlightText : canvas.Font()->Color());
    const int width = canvas.TextWidth(item.Caption());
    // The caption is centred in the cell: 40 wide in a cell of 72 starts 16 in. One that is too
    // wide starts at the label's left edge, so that its beginning stays visible.
    canvas.TextRect(label, std::max(label.Left, cell.Left + (cell.Width() - width) / 2), label.Top + 2, item.Caption());
}

#pragma once
// A list view in report view: a header of columns over rows of items. Column 0 of a row shows
// the item's state image, its small image and its caption; the other columns show its sub-items.
// One item at a time is selected (ItemIndex); with RowSelect the whole row shows it and answers
// the mouse, otherwise only column 0 does. Items can be drawn by the owner through
// OnCustomDrawItem, inserted, deleted and sorted. In icon view the items flow in rows of cells,
// each its large image over its caption, and with GroupView they come group by group (a group's
// header above its items when it has one; an item of no group is not shown). The small-icon and
// list views are kept but drawn as report.

#include "platform/vcl/BorderStyle.h"
#include "platform/vcl/Set.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TStrings.h"
#include "platform/vcl/TWinControl.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TCustomListView;
class TImageList;
class TListColumns;
class TListItems;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
// Where a point lies relative to the items (GetHitTestInfoAt).
enum THitTest { htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, htOnLabel, htOnRight,
                htOnStateIcon, htToLeft, htToRight };
using THitTests = Set<THitTest>;
enum TCustomDrawStateItem { cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused, cdsDefault, cdsHot,
                            cdsMarked, cdsIndeterminate };
using TCustomDrawState = Set<TCustomDrawStateItem>;
// Which part of an item DisplayRect answers.
enum TDisplayCode { drBounds, drIcon, drLabel, drSelectBounds };

// Compares two items, passed as their TListItem pointers, for CustomSort: below 0 when the first
// comes first.
using PFNLVCOMPARE = int (*)(LPARAM item1, LPARAM item2, LPARAM data);

class TListColumn {
public:
    TListColumn(TListColumns* owner, int index);

    TListColumns* Collection() const { return m_owner; }
    int Index() const { return m_index; }
    const UnicodeString& Caption() const { return m_caption; }
    void SetCaption(const UnicodeString& caption);
    // The width the column has: its own, kept within MinWidth and MaxWidth, or with AutoSize what
    // the other columns leave of the client width.
    int Width() const;
    void SetWidth(int width);
    // 0 sets no limit.
    int MinWidth() const { return m_min_width; }
    void SetMinWidth(int width);
    int MaxWidth() const { return m_max_width; }
    void SetMaxWidth(int width);
    bool AutoSize() const { return m_auto_size; }
    void SetAutoSize(bool autoSize);

private:
    friend class TListColumns;
    int own_width() const;

    TListColumns* m_owner;
    int m_index;
    UnicodeString m_caption;
    int m_width{50};
    int m_min_width{0};
    int m_max_width{0};
    bool m_auto_size{false};
};

class TListGroups;

class TListGroup {
public:
    explicit TListGroup(TListGroups* owner) : m_owner(owner) {}

    int GroupID() const { return m_group_id; }
    void SetGroupID(int id);
    // An empty header shows no header band.
    const UnicodeString& Header() const { return m_header; }
    void SetHeader(const UnicodeString& header);

private:
    TListGroups* m_owner;
    int m_group_id{0};
    UnicodeString m_header;
};

class TListGroups {
public:
    explicit TListGroups(TCustomListView* owner) : m_owner(owner) {}

    TListGroup* Add();
    int Count() const { return static_cast<int>(m_groups.size()); }
    // Indexes outside the list raise EListError.
    TListGroup* Items(int index) const;
    void Clear();

private:
    friend class TListGroup;
    void changed();

    TCustomListView* m_owner;
    std::vector<std::unique_ptr<TListGroup>> m_groups;
};

class TListColumns {
public:
    explicit TListColumns(TCustomListView* owner) : m_owner(owner) {}

    TCustomListView* Owner() const { return m_owner; }
    TListColumn* Add();
    int Count() const { return static_cast<int>(m_columns.size()); }
    // Indexes outside the list raise EListError.
    TListColumn* Items(int index) const;
    void Delete(int index);
    void Clear();

private:
    friend class TListColumn;
    void changed();
    int width_of(const TListColumn& column) const;

    TCustomListView* m_owner;
    std::vector<std::unique_ptr<TListColumn>> m_columns;
};

class TListItem {
public:
    explicit TListItem(TListItems* owner);
    TListItem(const TListItem&) = delete;
    TListItem& operator=(const TListItem&) = delete;

    TListItems* Owner() const { return m_owner; }
    TCustomListView* ListView() const;
    // The place in the list.
    int Index() const { return m_index; }
    const UnicodeString& Caption() const { return m_caption; }
    void SetCaption(const UnicodeString& caption);
    // The texts of columns 1, 2...
    TStrings* SubItems() { return &m_sub_items; }
    void* Data() const { return m_data; }
    void SetData(void* data) { m_data = data; }
    // The image of the state image list drawn before the item (-1 none).
    int StateIndex() const { return m_state_index; }
    void SetStateIndex(int index);
    // The image of the small image list, and in icon view of the large one (-1 none).
    int ImageIndex() const { return m_image_index; }
    void SetImageIndex(int index);
    // The group the item shows in while the list's GroupView is on.
    int GroupID() const { return m_group_id; }
    void SetGroupID(int id);
    bool Selected() const;
    void SetSelected(bool selected);
    bool Focused() const { return Selected(); }
    // The rectangle of a part of the item in the list's coordinates (empty for no part).
    TRect DisplayRect(TDisplayCode code) const;
    // Scrolls the item into view.
    void MakeVisible(bool partialOK);
    // Takes the item out of the list and frees it.
    void Delete();

private:
    friend class TListItems;
    void changed();

    TListItems* m_owner;
    int m_index{0};
    UnicodeString m_caption;
    TStringList m_sub_items;
    void* m_data{nullptr};
    int m_state_index{-1};
    int m_image_index{-1};
    int m_group_id{-1};
};

class TListItems {
public:
    explicit TListItems(TCustomListView* owner) : m_owner(owner) {}
    ~TListItems();

    TCustomListView* Owner() const { return m_owner; }
    // A new item at the end.
    TListItem* Add();
    // A new item at the index (at the end for -1 or an index past it).
    TListItem* Insert(int index);
    int Count() const { return static_cast<int>(m_items.size()); }
    // Indexes outside the list raise EListError.
    TListItem* Item(int index) const;
    // Frees the item; the selection goes when it was the selected one.
    void Delete(int index);
    void Clear();
    // The list repaints once, at the last EndUpdate.
    void BeginUpdate() { ++m_updating; }
    void EndUpdate();

private:
    friend class TCustomListView;
    friend class TListItem;
    void renumber(int from);
    void changed();

    TCustomListView* m_owner;
    std::vector<std::unique_ptr<TListItem>> m_items;
    int m_updating{0};
};

// Raised for an item about to be drawn: the canvas holds the font and brush it will be drawn
// with, which the handler may change. Clearing DefaultDraw leaves the item to the handler.
using TLVCustomDrawItemEvent =
    std::function<void(TCustomListView* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw)>;
// An item became selected, or stopped being selected.
using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;
// Compares two items for AlphaSort and for CustomSort without a function.
using TLVCompareEvent = std::function<void(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare)>;

class TCustomListView : public TWinControl {
public:
    explicit TCustomListView(TComponent* owner);
    ~TCustomListView() override;

    TListColumns* Columns() { return &m_columns; }
    TListItems* Items() { return &m_items; }
    TListGroups* Groups() { return &m_groups; }
    bool GroupView() const { return m_group_view; }
    void SetGroupView(bool on);

    TViewStyle ViewStyle() const { return m_view_style; }
    void SetViewStyle(TViewStyle style);
    TBorderStyle BorderStyle() const { return m_border_style; }
    void SetBorderStyle(TBorderStyle style);
    // Label editing is not offered, so the flag is only kept.
    bool ReadOnly() const { return m_read_only; }
    void SetReadOnly(bool readOnly) { m_read_only = readOnly; }
    bool RowSelect() const { return m_row_select; }
    void SetRowSelect(bool rowSelect);
    // Without the focus the selection is not shown while this is set.
    bool HideSelection() const { return m_hide_selection; }
    void SetHideSelection(bool hide);
    bool ShowColumnHeaders() const { return m_show_column_headers; }
    void SetShowColumnHeaders(bool show);
    // A click on a column header raises OnColumnClick.
    bool ColumnClick() const { return m_column_click; }
    void SetColumnClick(bool on) { m_column_click = on; }
    // Painting goes through an off-screen image on the system; here it is only kept.
    bool DoubleBuffered() const { return m_double_buffered; }
    void SetDoubleBuffered(bool on) { m_double_buffered = on; }
    // The image lists (not owned; let go when freed).
    TImageList* StateImages() const { return m_state_images; }
    void SetStateImages(TImageList* images);
    TImageList* SmallImages() const { return m_small_images; }
    void SetSmallImages(TImageList* images);
    TImageList* LargeImages() const { return m_large_images; }
    void SetLargeImages(TImageList* images);

    // The selected item's index, or -1. Selecting raises OnSelectItem for the item left, then for
    // the new one.
    int ItemIndex() const;
    void SetItemIndex(int index);
    TListItem* Selected() const { return m_selected; }
    void SetSelected(TListItem* item);
    TListItem* ItemFocused() const { return m_selected; }
    // The first row shown.
    TListItem* TopItem() const;
    // The rows that fit wholly below the header (at least 1).
    int VisibleRowCount() const;

    // The height of the column header (0 when it is not shown) and of one row, in pixels.
    int HeaderHeight() const;
    int RowHeight() const;
    // The item at the point of the client area, or null: in column 0 (on its images and caption),
    // or anywhere in the row's columns with RowSelect.
    TListItem* GetItemAt(int x, int y) const;
    THitTests GetHitTestInfoAt(int x, int y) const;

    // Sorts the items with the function, or without one as AlphaSort does; true when sorted.
    bool CustomSort(PFNLVCOMPARE sortProc, LPARAM data);
    // By OnCompare, or by caption ignoring case.
    bool AlphaSort();

    // The canvas items are drawn on, while they are.
    TCanvas* Canvas() { return &m_canvas; }

    TLVCustomDrawItemEvent OnCustomDrawItem;
    TLVSelectItemEvent OnSelectItem;
    TLVColumnClickEvent OnColumnClick;
    TLVCompareEvent OnCompare;

protected:
    void KeyDown(WORD& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    void DefaultHandler(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;
    void paint_control(TCanvas& canvas) override;
    // Raises OnCustomDrawItem; answers whether the list draws the item.
    virtual bool CustomDrawItem(TListItem* item, TCustomDrawState state);

private:
    friend class TListColumns;
    friend class TListGroups;
    friend class TListItem;
    friend class TListItems;

    // Where icon view puts each item (an empty rectangle for an item it does not show) and its
    // group headers, in client coordinates at the current scroll position.
    struct IconLayout {
        std::vector<TRect> cells;
        std::vector<std::pair<TRect, UnicodeString>> headers;
        // Cells in one row, and the height of everything from the top of the first row.
        int columns{1};
        int height{0};
    };
    bool icon_view() const { return m_view_style == vsIcon; }
    IconLayout icon_layout() const;
    int icon_cell_width() const;
    int icon_cell_height() const;
    TRect icon_item_rect(int index, TDisplayCode code) const;
    void set_icon_scroll(int offset);
    void paint_icons(TCanvas& canvas);
    void draw_icon_item(TCanvas& canvas, TListItem& item, const TRect& cell, bool selectionShown);

    int border() const;
    // The client width inside the border.
    int inner_width() const;
    // The left edge of each column and the right edge of the last, from the border.
    std::vector<int> column_edges() const;
    TRect item_rect(int index, TDisplayCode code) const;
    // Where column 0's state image, small image and caption start in a row.
    int state_left() const;
    int icon_left() const;
    int label_left() const;
    void item_removing(TListItem* item);
    void items_changed();
    void make_visible(int index);
    void set_top(int index);
    void paint_header(TCanvas& canvas);
    void paint_item(TCanvas& canvas, TListItem& item);
    void draw_item(TCanvas& canvas, TListItem& item, bool selectionShown, TColor text, TColor back);

    TListColumns m_columns{this};
    TListItems m_items{this};
    TCanvas m_canvas;
    TListItem* m_selected{nullptr};
    TImageList* m_state_images{nullptr};
    TImageList* m_small_images{nullptr};
    TImageList* m_large_images{nullptr};
    TListGroups m_groups{this};
    bool m_group_view{false};
    // Icon view's scroll position, in pixels from the top.
    int m_icon_scroll{0};
    TViewStyle m_view_style{vsIcon};
    TBorderStyle m_border_style{bsSingle};
    int m_top_index{0};
    bool m_read_only{false};
    bool m_row_select{false};
    bool m_hide_selection{true};
    bool m_show_column_headers{true};
    bool m_column_click{true};
    bool m_double_buffered{false};
};

class TListView : public TCustomListView {
public:
    explicit TListView(TComponent* owner) : TCustomListView(owner) {}
};

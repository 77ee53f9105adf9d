#pragma once
// An edit with a drop-down list of items. The user types in the edit part at its caret (a
// drop-down list has none: what is typed searches its items, open or closed, as TypedSearch
// says), Up and Down choose the item before or after, F4 and Alt+Down open and close the list,
// Home, End, Page Up and Page Down choose the first item, the last, or the one a page away in an
// open list (and in a drop-down list without an edit part, where no caret takes them), Enter
// closes an open one and keeps its choice, Escape closes it and puts back the selection it opened
// with. The owner-draw styles (the window's CBS_OWNERDRAWFIXED or CBS_OWNERDRAWVARIABLE) paint the
// items through DrawItem.

#include "platform/vcl/EditCaret.h"
#include "platform/vcl/OwnerDraw.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TStrings.h"
#include "platform/vcl/TWinControl.h"
#include "platform/vcl/TypedSearch.h"

#include <algorithm>

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner);

    using TControl::SetText;
    using TControl::Text;
    TStrings* Items() { return &m_items; }
    // The selected item, or -1; selecting one shows its text.
    int ItemIndex() const { return m_item_index; }
    void SetItemIndex(int index);
    TComboBoxStyle Style() const { return m_style; }
    void SetStyle(TComboBoxStyle style);
    // The selection in the edit part, 0-based.
    int SelStart() const { return m_caret.SelStart(); }
    void SetSelStart(int start);
    int SelLength() const { return m_caret.SelLength(); }
    void SetSelLength(int length);
    UnicodeString SelText() const;
    void SetSelText(const UnicodeString& text);
    void SelectAll();
    // The list is open.
    bool DroppedDown() const { return m_dropped_down; }
    void SetDroppedDown(bool dropped);
    // The rows the open list shows, which is also how far Page Up and Page Down move.
    int DropDownCount() const { return m_drop_down_count; }
    void SetDropDownCount(int count) { m_drop_down_count = std::max(1, count); }
    // Typing opens the list.
    bool AutoDropDown() const { return m_auto_drop_down; }
    void SetAutoDropDown(bool autoDropDown) { m_auto_drop_down = autoDropDown; }
    // The height of the items and of the edit part (CB_SETITEMHEIGHT with an index, or -1).
    int ItemHeight() const { return m_item_height; }
    void SetItemHeight(int height);
    int EditHeight() const { return m_edit_height; }
    TCanvas* Canvas() { return &m_canvas; }

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    void CreateParams(TCreateParams& params) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    // Leaving the control closes an open list with what it shows.
    void DoExit() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    // Typing, the caret keys, CB_SETITEMHEIGHT and WM_GETDLGCODE.
    void DefaultHandler(TMessage& message) override;
    void TextChanged() override;
    // Paints one owner-drawn item: OnDrawItem, or its text on the prepared canvas.
    virtual void DrawItem(int index, TRect rect, TOwnerDrawState state);
    virtual void Change();
    virtual void DropDown();
    virtual void CloseUp();
    void paint_control(TCanvas& canvas) override;
    bool owner_drawn();

private:
    // The items; clearing them, inside an update too, leaves no item selected.
    class ItemList : public TStringList {
    public:
        explicit ItemList(TComboBox& box) : m_box(box) {}
        void Clear() override;

    private:
        TComboBox& m_box;
    };

    void choose(int index);
    // Closes the list and puts back the selection it had when it opened.
    void cancel_drop_down();
    // Chooses the item that the letters typed so far name.
    void choose_by_letter(char16_t letter);
    void set_typed_text(const UnicodeString& text);
    void items_cleared();

    ItemList m_items{*this};
    TCanvas m_canvas;
    EditCaret m_caret;
    TypedSearch m_search;
    int m_item_index{-1};
    TComboBoxStyle m_style{csDropDown};
    bool m_dropped_down{false};
    bool m_auto_drop_down{false};
    int m_drop_down_count{8};
    int m_item_height{16};
    int m_edit_height{15};
    bool m_typing{false};
    int m_index_at_drop{-1};
    UnicodeString m_text_at_drop;
};

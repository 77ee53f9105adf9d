#pragma once
// A list of items, one selected, scrolled by its top row; what is typed searches the items'
// texts, as TypedSearch says. The window keeps the items as texts
// (LBS_HASSTRINGS), or with LBS_NODATA only a count (LB_SETCOUNT) and no texts at all; an
// owner-drawn list (LBS_OWNERDRAWFIXED or LBS_OWNERDRAWVARIABLE) has its rows painted through
// DrawItem, a variable one measured through MeasureItem. The styles are those of the window, as
// CreateParams made them from Style.

#include "platform/vcl/OwnerDraw.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TStrings.h"
#include "platform/vcl/TWinControl.h"
#include "platform/vcl/TypedSearch.h"

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };

class TCustomListBox : public TWinControl {
public:
    explicit TCustomListBox(TComponent* owner);

    TStrings* Items() { return &m_items; }
    // The rows of the window: its items, or with LBS_NODATA the count it was given.
    int Count();
    // The selected row, or -1; selecting one scrolls it into view.
    int ItemIndex() const { return m_item_index; }
    void SetItemIndex(int index);
    // The first visible row.
    int TopIndex() const { return m_top_index; }
    void SetTopIndex(int index);
    int ItemHeight() const { return m_item_height; }
    void SetItemHeight(int height);
    TListBoxStyle Style() const { return m_style; }
    void SetStyle(TListBoxStyle style);
    // The canvas the owner-drawn rows are painted on, while they are.
    TCanvas* Canvas() { return &m_canvas; }
    // The row at the client point, or -1.
    int ItemAtPos(TPoint point);
    // The rectangle of a row counted from the top row.
    TRect ItemRect(int index);

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    void CreateParams(TCreateParams& params) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    // Leaving the list starts a new search.
    void DoExit() override;
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    // LB_SETCOUNT, LB_GETTEXT, LB_GETTEXTLEN, LB_RESETCONTENT, WM_GETDLGCODE and typed characters.
    void DefaultHandler(TMessage& message) override;
    // Paints one owner-drawn row: OnDrawItem, or the row's text on the prepared canvas.
    virtual void DrawItem(int index, TRect rect, TOwnerDrawState state);
    virtual void MeasureItem(int index, int& height);
    void paint_control(TCanvas& canvas) override;

    bool owner_drawn();
    bool variable_height();
    bool has_no_data();
    int row_height(int index);

private:
    int visible_rows();
    // The row's text on the prepared canvas; nothing but the background for a list without texts.
    void draw_plain(int index, TRect rect);

    TStringList m_items;
    TCanvas m_canvas;
    TypedSearch m_search;
    int m_count{0};
    int m_item_index{-1};
    int m_top_index{0};
    int m_item_height{16};
    TListBoxStyle m_style{lbStandard};
};

class TListBox : public TCustomListBox {
public:
    explicit TListBox(TComponent* owner) : TCustomListBox(owner) {}
};

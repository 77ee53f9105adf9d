#pragma once
// The grid columns on the left of a plan: a collection the plan owns that lays the visible
// columns out from left to right, sizes them from sample texts and keeps the user's layout (order,
// widths, visibility) as one binary registry value of the current user.

#include "platform/vcl/TCollection.h"
#include "platform/vcl/UnicodeString.h"
#include "schedule/TEditorValue.h"

namespace KV {

class TColumns;
class TPlan;

class TColumn : public TCollectionItem {
public:
    explicit TColumn(TCollection* collection) : TCollectionItem(collection) {}

    // Copies the published properties; a source of another class copies nothing.
    void Assign(const TPersistent& source) override;
    // The caption.
    UnicodeString GetDisplayName() const override;
    // Sizes the column: FixedWidth, or 4 more than the wider of Mask and Caption as measured on
    // the plan's canvas (0 without a plan).
    virtual void UpdateWidth();

    const UnicodeString& Caption() const { return m_caption; }
    void setCaption(const UnicodeString& caption);
    const UnicodeString& Mask() const { return m_mask; }
    void setMask(const UnicodeString& mask);
    int Width() const { return m_width; }
    // A visible column changes the total width by the difference.
    void setWidth(int width);
    bool DrawTree() const { return m_draw_tree; }
    void setDrawTree(bool drawTree);
    bool Visible() const { return m_visible; }
    // Adds the width to the total or takes it off.
    void setVisible(bool visible);

    // The next visible column by index, or null.
    TColumn* Next() const;
    // The nearest visible column before this one, down to index 0 (`all`) or to the fixed count.
    TColumn* Prev(bool all) const;
    TColumns* getColumns() const;

    TEditorType Editor{etNone};
    // The ID of a column bound to this one in the column dialog; -1 none.
    int LinkedColumn{-1};
    // Set by the layout; a hidden column keeps its last one.
    int Left{0};
    // The width given at creation; 0 sizes the column from its texts.
    int FixedWidth{0};
    bool DefaultVisible{true};

private:
    friend class TColumns;

    UnicodeString m_caption;
    UnicodeString m_mask;
    int m_width{0};
    bool m_draw_tree{false};
    bool m_visible{true};
};

// Orders two columns: negative when a goes first.
using TColumnCompare = int (*)(const TColumn* a, const TColumn* b);

class TColumns : public TOwnedCollection {
public:
    explicit TColumns(TPersistent* owner, const TCollectionItemClass* itemClass = collection_item_class<TColumn>());

    TColumn* getItem(int index) const { return static_cast<TColumn*>(Items(index)); }
    void setItem(int index, TColumn* column) { SetItems(index, column); }
    // The column with that ID, or null.
    TColumn* getId(int id) const { return static_cast<TColumn*>(FindItemID(id)); }

    // A bare column.
    TColumn* Add();
    // A column sized from its caption and mask, from a fixed width, or from its caption alone;
    // `visible` also becomes its default visibility.
    TColumn* Add(const UnicodeString& caption, const UnicodeString& mask, bool visible);
    TColumn* Add(const UnicodeString& caption, const char16_t* mask, bool visible)
    {
        return Add(caption, UnicodeString(mask), visible);
    }
    TColumn* Add(const UnicodeString& caption, int width, bool visible);
    TColumn* Add(const UnicodeString& caption, bool visible);

    // Sorts the columns and lays them out.
    void Sort(TColumnCompare compare);
    // ID order: a's ID minus b's.
    static int compareId(const TColumn* a, const TColumn* b);
    // The creation order.
    void Default() { Sort(compareId); }
    // The first visible column from index 0 (`all`) or from the fixed count; null for none.
    TColumn* First(bool all) const;
    // The last visible column at or above that index; null for none.
    TColumn* Last(bool all) const;

    void setHeight(int height);
    TPlan* getPlan() const;
    // Lets the user choose the order and visibility of the columns in the column dialog; OK
    // applies them and repaints the plan.
    void ShowDialog();

    // Writes the layout under "Software\Korvinta\Common" of the current user as the binary
    // value `name`: per ID from 0 up, the column's position, width and visibility (1 or 0) as
    // three little-endian 32-bit numbers. Writes nothing when the key cannot be made or an ID
    // from 0 to Count - 1 has no column; registry errors are dropped.
    void Save(const UnicodeString& name);
    // Restores a layout that Save wrote for as many columns: false, changing nothing, when the
    // value is missing, of another size or not a layout (positions not each of 0 to Count - 1
    // once, a negative width, a missing ID). A width above kMaxStoredWidth is cut to it.
    bool Load(const UnicodeString& name);

    // A stored width above this loads as this, so the sum of many columns stays an int.
    static constexpr int kMaxStoredWidth = 32767;

    // Sum of the visible columns' widths: the grid's right edge.
    int Width{0};
    // Header height.
    int Height{50};
    // Smallest width a column can be dragged to.
    int MinWidth{15};
    // First column the keyboard and the first selection reach.
    int FixedCount{1};

protected:
    // Lays the visible columns out from 0, in order.
    void Update(TCollectionItem* item) override;
};

}

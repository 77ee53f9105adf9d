/*
 * Keeps the plan's grid columns and their layout: order, width, visibility and the left edge of
 * each visible one. The width and visibility setters of TColumn adjust the collection's total at
 * once and then report through Changed; outside a batch that leads to TColumns::Update, which
 * recomputes left edges and total and tells the plan. Save and Load carry the layout to and from
 * the registry as 12-byte records, and Load checks all of them before it changes a column.
 */
#include "schedule/TColumns.h"

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TRegistry.h"
#include "schedule/TPlan.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace KV {

namespace {

constexpr char16_t kLayoutKey[] = u"Software\\Korvinta\\Common";
// Position, width and visibility of one column.
constexpr int kRecordSize = 12;

void put_int(std::vector<unsigned char>& bytes, std::int32_t value)
{
    // Lowest byte first, through unsigned so that negative values shift in a defined way: 300 is
    // stored as the bytes 44, 1, 0, 0.
    auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<unsigned char>(bits >> shift));
}

std::int32_t get_int(const unsigned char* bytes)
{
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | bytes[i];
    return static_cast<std::int32_t>(bits);
}

struct StoredColumn {
    int position;
    int width;
    bool visible;
};

// Ends a batch of changes however the block is left.
class UpdateBatch {
public:
    // BeginUpdate holds back Update until the matching EndUpdate, so many index changes cost one
    // layout pass.
    explicit UpdateBatch(TCollection& collection) : m_collection(collection) { m_collection.BeginUpdate(); }
    ~UpdateBatch() { m_collection.EndUpdate(); }
    UpdateBatch(const UpdateBatch&) = delete;
    UpdateBatch& operator=(const UpdateBatch&) = delete;

private:
    TCollection& m_collection;
};

}

void TColumn::Assign(const TPersistent& source)
{
    const auto* other = dynamic_cast<const TColumn*>(&source);
    if (other == nullptr)
        return;
    // Copied directly, without the measuring that setCaption and setMask do, because the width
    // itself is taken over at the end.
    m_caption = other->m_caption;
    m_mask = other->m_mask;
    m_draw_tree = other->m_draw_tree;
    Editor = other->Editor;
    LinkedColumn = other->LinkedColumn;
    FixedWidth = other->FixedWidth;
    DefaultVisible = other->DefaultVisible;
    setVisible(other->m_visible);
    setWidth(other->m_width);
}

UnicodeString TColumn::GetDisplayName() const { return m_caption; }

void TColumn::UpdateWidth()
{
    // A fixed width other than 0 wins. Otherwise the wider text decides: mask 50 and caption 62
    // give 66. Without a plan there is nothing to measure with and the width becomes 0.
    int width = FixedWidth;
    if (width == 0) {
        TPlan* plan = getColumns() != nullptr ? getColumns()->getPlan() : nullptr;
        if (plan != nullptr)
            width = std::max(plan->TextWidth(m_mask), plan->TextWidth(m_caption)) + 4;
    }
    setWidth(width);
}

void TColumn::setCaption(const UnicodeString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    UpdateWidth();
}

void TColumn::setMask(const UnicodeString& mask)
{
    if (mask == m_mask)
        return;
    m_mask = mask;
    UpdateWidth();
}

void TColumn::setWidth(int width)
{
    if (width == m_width)
        return;
    // The total counts visible columns only, so a hidden one leaves it alone until setVisible adds
    // its width. This must come before m_width is overwritten, as it needs the old value.
    if (m_visible && getColumns() != nullptr)
        getColumns()->Width += width - m_width;
    m_width = width;
    Changed(false);
}

void TColumn::setDrawTree(bool drawTree)
{
    if (drawTree == m_draw_tree)
        return;
    m_draw_tree = drawTree;
    Changed(false);
}

void TColumn::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    if (getColumns() != nullptr)
        getColumns()->Width += visible ? m_width : -m_width;
    m_visible = visible;
    Changed(false);
}

TColumn* TColumn::Next() const
{
    TColumns* columns = getColumns();
    if (columns == nullptr)
        return nullptr;
    for (int i = Index() + 1; i < columns->Count(); ++i)
        if (columns->getItem(i)->Visible())
            return columns->getItem(i);
    return nullptr;
}

TColumn* TColumn::Prev(bool all) const
{
    TColumns* columns = getColumns();
    if (columns == nullptr)
        return nullptr;
    // With a FixedCount of 2, Prev(false) from index 2 finds nothing, while Prev(true) goes on to
    // columns 1 and 0.
    int lowest = all ? 0 : columns->FixedCount;
    for (int i = Index() - 1; i >= lowest; --i)
        if (columns->getItem(i)->Visible())
            return columns->getItem(i);
    return nullptr;
}

TColumns* TColumn::getColumns() const { return static_cast<TColumns*>(Collection()); }

TColumns::TColumns(TPersistent* owner, const TCollectionItemClass* itemClass) : TOwnedCollection(owner, itemClass) {}

TColumn* TColumns::Add() { return static_cast<TColumn*>(TCollection::Add()); }

TColumn* TColumns::Add(const UnicodeString& caption, const UnicodeString& mask, bool visible)
{
    TColumn* column = Add();
    // Set before UpdateWidth, because setWidth adds to the total only for a visible column.
    // Writing the fields directly measures the texts once instead of after each setter.
    column->m_visible = visible;
    column->DefaultVisible = visible;
    column->m_caption = caption;
    column->m_mask = mask;
    column->UpdateWidth();
    return column;
}

TColumn* TColumns::Add(const UnicodeString& caption, int width, bool visible)
{
    TColumn* column = Add();
    column->m_visible = visible;
    column->DefaultVisible = visible;
    column->m_caption = caption;
    // A width of 0 counts as no fixed width, and UpdateWidth then measures the texts.
    column->FixedWidth = width;
    column->UpdateWidth();
    return column;
}

TColumn* TColumns::Add(const UnicodeString& caption, bool visible)
{
    TColumn* column = Add();
    column->m_visible = visible;
    column->DefaultVisible = visible;
    column->m_caption = caption;
    column->UpdateWidth();
    return column;
}

void TColumns::Sort(TColumnCompare compare)
{
    // The order is worked out on a copy, as SetIndex moves the columns while the last loop runs.
    // The stable sort keeps equal columns in their present order.
    std::vector<TColumn*> order;
    for (int i = 0; i < Count(); ++i)
        order.push_back(getItem(i));
    std::stable_sort(order.begin(), order.end(),
                     [compare](const TColumn* a, const TColumn* b) { return compare(a, b) < 0; });
    UpdateBatch batch(*this);
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        order[static_cast<std::size_t>(i)]->SetIndex(i);
}

int TColumns::compareId(const TColumn* a, const TColumn* b) { return a->ID() - b->ID(); }

TColumn* TColumns::First(bool all) const
{
    for (int i = all ? 0 : FixedCount; i < Count(); ++i)
        if (getItem(i)->Visible())
            return getItem(i);
    return nullptr;
}

TColumn* TColumns::Last(bool all) const
{
    for (int i = Count() - 1; i >= (all ? 0 : FixedCount); --i)
        if (getItem(i)->Visible())
            return getItem(i);
    return nullptr;
}

void TColumns::setHeight(int height)
{
    if (height == Height)
        return;
    Height = height;
    if (TPlan* plan = getPlan())
        plan->Invalidate();
}

TPlan* TColumns::getPlan() const { return dynamic_cast<TPlan*>(GetOwner()); }

void TColumns::Update(TCollectionItem* item)
{
    (void)item;
    int total = 0;
    for (int i = 0; i < Count(); ++i) {
        TColumn* column = getItem(i);
        if (!column->Visible())
            continue;
        // Widths 50, hidden 30 and 70 give left edges 0 and 50 and a total of 120; the hidden
        // column keeps its old Left.
        column->Left = total;
        total += column->Width();
    }
    Width = total;
    if (TPlan* plan = getPlan())
        plan->columns_changed();
}

void TColumns::Save(const UnicodeString& name)
{
    std::vector<unsigned char> value;
    for (int id = 0; id < Count(); ++id) {
        // Records run by id, not by position, so Load can match them whatever the present order.
        // This needs ids 0 to Count() - 1 without gaps; with a gap nothing is saved.
        const TColumn* column = getId(id);
        if (column == nullptr)
            return;
        put_int(value, column->Index());
        put_int(value, column->Width());
        put_int(value, column->Visible() ? 1 : 0);
    }
    try {
        TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        if (!registry.OpenKey(kLayoutKey, true))
            return;
        registry.WriteBinaryData(name, value.data(), static_cast<int>(value.size()));
        registry.CloseKey();
    } catch (const Exception&) {
        // A layout that cannot be kept only costs the user the order of next time.
    }
}

bool TColumns::Load(const UnicodeString& name)
{
    const int count = Count();
    std::vector<unsigned char> value(static_cast<std::size_t>(count) * kRecordSize);
    try {
        TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        // The size must fit the present number of columns, 60 bytes for five, so a layout saved
        // with another count is refused. Passing false keeps a missing key from being created.
        if (!registry.OpenKey(kLayoutKey, false) || registry.GetDataSize(name) != static_cast<int>(value.size()))
            return false;
        registry.ReadBinaryData(name, value.data(), static_cast<int>(value.size()));
    } catch (const Exception&) {
        return false;
    }

    // The whole value is checked before anything moves, so a bad one leaves the layout as it is.
    std::vector<StoredColumn> stored;
    std::vector<TColumn*> at_position(static_cast<std::size_t>(count), nullptr);
    for (int id = 0; id < count; ++id) {
        const unsigned char* record = value.data() + static_cast<std::size_t>(id) * kRecordSize;
        StoredColumn column{get_int(record), get_int(record + 4), get_int(record + 8) != 0};
        // Positions from 0 to count - 1 without repeats fill every slot of at_position, so the
        // placing loop below meets no null.
        if (getId(id) == nullptr || column.position < 0 || column.position >= count || column.width < 0 ||
            at_position[static_cast<std::size_t>(column.position)] != nullptr)
            return false;
        at_position[static_cast<std::size_t>(column.position)] = getId(id);
        stored.push_back(column);
    }

    UpdateBatch batch(*this);
    // Placing the columns in ascending position leaves each placed column where it is while the
    // later ones move in behind it.
    for (int position = 0; position < count; ++position)
        at_position[static_cast<std::size_t>(position)]->SetIndex(position);
    for (int id = 0; id < count; ++id) {
        TColumn* column = getId(id);
        // Written past the setters: the end of the batch runs Update, which rebuilds Left and the
        // total from these values. Stored widths above kMaxStoredWidth are cut to it.
        column->m_width = std::min(stored[static_cast<std::size_t>(id)].width, kMaxStoredWidth);
        column->m_visible = stored[static_cast<std::size_t>(id)].visible;
    }
    return true;
}

}

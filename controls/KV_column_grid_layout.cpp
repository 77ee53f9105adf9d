// The column grid's layout store: the column order, widths, hidden columns, align column and
// one-line mode, written to and read from a grid entry of the layout configuration.

#include "controls/KV_column_grid.h"

#include "controls/GridsConfig.h"
#include "platform/vcl/SysUtils.h"

#include <algorithm>
#include <vector>

void KV_column_grid::ReadColumnsFromConfig()
{
    // The layout is looked up for a named grid only: with an empty Id, no configuration or the
    // model off, the columns stay as they are.
    if (m_model_on && GridsConfig != nullptr && !Id.IsEmpty())
        GridsConfig->LoadGridColumns(this);
}

void KV_column_grid::WriteColumnsToConfig()
{
    if (m_model_on && GridsConfig != nullptr && !Id.IsEmpty())
        GridsConfig->SaveGridColumns(this);
}

void KV_column_grid::SetColumnsToGridData(config::Grid* entry)
{
    // Only a yes or no is stored: whether the align column is the initial one. Any other align
    // column is stored as no and comes back as -1.
    entry->SetAlignCol(getAlignColId() == m_init.alignColId);
    entry->SetOneLineList(OneLineList());
    entry->Columns()->Clear();
    // The walk goes by display position, so the order of the items is the stored column order.
    // Widths and hidden flags are looked up by column id, not by position.
    for (int p = 0; p < ColCount(); ++p) {
        const int id = get_col_id(p);
        if (id < 0 || id >= Columns->Count())
            continue;
        config::Column* item = entry->Columns()->Add();
        item->SetId(Columns->getColumn(id)->Id);
        item->SetWidth(m_widths[static_cast<size_t>(id)]);
        item->SetHidden(getColHidden(id));
    }
}

void KV_column_grid::addMissingColumns(config::Grid* entry)
{
    for (int i = 0; i < Columns->Count(); ++i) {
        KV_column* column = Columns->getColumn(i);
        if (entry->findColumnById(column->Id) != nullptr)
            continue;
        // A missing column goes in at its own index, or at the end of a shorter list: column 5
        // missing from a list of two items lands at index 2.
        config::Column* item = entry->Columns()->Insert(std::min(i, entry->Columns()->Count()));
        item->SetId(column->Id);
        item->SetWidth(column->Width);
        item->SetHidden(column->Hidden);
    }
}

int KV_column_grid::getColumnIdFromString(const UnicodeString& id) const
{
    const AnsiString key(id);
    for (int i = 0; i < Columns->Count(); ++i) {
        if (Columns->getColumn(i)->Id == key)
            return i;
    }
    return -1;
}

// Applies a stored layout and also repairs the entry itself: items are deleted from it and added
// to it before any are used.
void KV_column_grid::SetColumnsFromGridData(config::Grid* entry)
{
    // Remembered before updates are held off, so that only a view that was valid is refreshed at
    // the end.
    const bool kept = validData();
    DontUpdateView();
    std::vector<TWinControl*> editors;
    saveColEditors(editors);
    setAlignColNumber(-1);

    const int count = std::min(ColCount(), Columns->Count());
    config::Columns* items = entry->Columns();
    // Unknown and repeated ids go first, so that a layout lacking a column gets it back even
    // when it holds as many items as the grid has columns.
    std::vector<bool> seen(static_cast<size_t>(count), false);
    for (int k = 0; k < items->Count();) {
        const int id = getColumnIdFromString(items->getColumn(k)->Id());
        // With stored ids A, B, A the second A is deleted. The index k then stays put, because the
        // next item has moved into its place.
        if (id < 0 || id >= count || seen[static_cast<size_t>(id)]) {
            items->Delete(k);
            continue;
        }
        seen[static_cast<size_t>(id)] = true;
        ++k;
    }
    // The items left are known and distinct, so equal counts mean that no column is missing.
    if (items->Count() != Columns->Count())
        addMissingColumns(entry);

    const AnsiString alignId(IntToStr(m_init.alignColId));
    // Columns with an id of count or more were inserted behind the others, so the first count
    // items hold only ids that fit the arrays.
    for (int k = 0; k < items->Count() && k < count; ++k) {
        config::Column* item = items->getColumn(k);
        const int id = getColumnIdFromString(item->Id());
        // The two arrays are inverses, position to id and id to position, and must change
        // together.
        m_positions[static_cast<size_t>(k)] = id;
        m_ids[static_cast<size_t>(id)] = k;
        if (!(entry->AlignCol() && item->Id() == alignId)) {
            // A stored width of -5 becomes 0, and one above the maximum is cut to it.
            set_width(id, std::clamp(item->Width(), 0, maxStoredColumnWidth));
            setColHidden(id, item->Hidden());
        }
    }
    setAlignColId(entry->AlignCol() ? m_init.alignColId : -1);
    setOneLineList(entry->OneLineList());

    restoreColEditors(editors);
    if (kept)
        UpdateView();
}


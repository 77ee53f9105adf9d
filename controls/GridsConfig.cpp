/*
 * Keeps the column layouts of grids as nested collections: GridsConfig owns Grids, each Grid entry
 * owns its Columns, and each Column holds one id, width and hidden flag. Loading and saving look
 * an entry up by the grid's Id and hand it to the grid, which does the actual transfer. Copying
 * runs down the same tree through the Assign methods, so a copied entry has columns of its own.
 * The PublishedProps tables expose the fields by name for streaming.
 */
#include "controls/GridsConfig.h"

#include "controls/KV_column_grid.h"

#include "platform/vcl/TypInfo.h"

namespace config {

void Column::Assign(const TPersistent& source)
{
    // A source of another class goes to the base Assign, which in the VCL raises a conversion
    // error.
    auto* other = dynamic_cast<const Column*>(&source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    m_id = other->m_id;
    m_width = other->m_width;
    m_hidden = other->m_hidden;
}

const TPropList* Column::PublishedProps() const
{
    using namespace published;
    // The defaults match the field initialisers; change both together, since VCL streaming omits a
    // value equal to its default.
    static const TPropList list(TCollectionItem::PublishedProps(), {
        ansi("Id", &Column::Id, &Column::SetId),
        integer("Width", &Column::Width, &Column::SetWidth, 0),
        boolean("Hidden", &Column::Hidden, &Column::SetHidden, false),
    });
    return &list;
}

// The item class fixed here is what makes the static_casts in Add, Insert and getColumn valid.
Columns::Columns(TPersistent* owner) : TOwnedCollection(owner, collection_item_class<Column>()) {}

Column* Columns::findColumnById(const AnsiString& id) const
{
    for (int i = 0; i < Count(); ++i) {
        if (getColumn(i)->Id() == id)
            return getColumn(i);
    }
    return nullptr;
}

Grid::Grid(TCollection* owner) : TCollectionItem(owner), m_columns(std::make_unique<config::Columns>(this)) {}

Grid::~Grid() = default;

void Grid::setColumns(config::Columns* value)
{
    // Assigning a collection to itself must be skipped: TCollection::Assign clears the target
    // before copying.
    if (value != nullptr && value != m_columns.get())
        m_columns->Assign(*value);
}

void Grid::Assign(const TPersistent& source)
{
    auto* other = dynamic_cast<const Grid*>(&source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    // The name is copied too, so FindGridConfig finds the copy under the same Id.
    m_name = other->m_name;
    setColumns(other->m_columns.get());
    m_align_col = other->m_align_col;
    m_align_col_fixed = other->m_align_col_fixed;
    m_one_line_list = other->m_one_line_list;
}

const TPropList* Grid::PublishedProps() const
{
    using namespace published;
    static const TPropList list(TCollectionItem::PublishedProps(), {
        wide("Name", &Grid::Name, &Grid::SetName),
        object("Columns", &Grid::Columns, &Grid::setColumns),
        boolean("AlignCol", &Grid::AlignCol, &Grid::SetAlignCol, true),
        boolean("AlignColFixed", &Grid::AlignColFixed, &Grid::SetAlignColFixed, false),
        boolean("OneLineList", &Grid::OneLineList, &Grid::SetOneLineList, false),
    });
    return &list;
}

Grids::Grids(TPersistent* owner) : TOwnedCollection(owner, collection_item_class<Grid>()) {}

Grid* Grids::Add(const UnicodeString& name)
{
    // No check for duplicates: FindGridConfig returns the first match, so a second entry of the
    // same name would stay hidden behind it.
    auto* grid = static_cast<Grid*>(TCollection::Add());
    grid->SetName(name);
    return grid;
}

Grid* Grids::FindGridConfig(const UnicodeString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (getGrid(i)->Name() == name)
            return getGrid(i);
    }
    return nullptr;
}

GridsConfig::GridsConfig(const UnicodeString& fileName)
    : KV_config(fileName), m_grids(std::make_unique<config::Grids>(this))
{
}

GridsConfig::~GridsConfig() = default;

void GridsConfig::setGrids(config::Grids* value)
{
    if (value != nullptr && value != m_grids.get())
        m_grids->Assign(*value);
}

void GridsConfig::LoadGridColumns(KV_column_grid* grid)
{
    if (Grid* entry = m_grids->FindGridConfig(grid->Id))
        grid->SetColumnsFromGridData(entry);
}

void GridsConfig::SaveGridColumns(KV_column_grid* grid)
{
    // Looking up before adding keeps one entry per Id when a layout is saved repeatedly.
    Grid* entry = m_grids->FindGridConfig(grid->Id);
    if (entry == nullptr)
        entry = m_grids->Add(grid->Id);
    grid->SetColumnsToGridData(entry);
}

const TPropList* GridsConfig::PublishedProps() const
{
    using namespace published;
    static const TPropList list(KV_config::PublishedProps(), {
        object("Grids", &GridsConfig::Grids, &GridsConfig::setGrids),
    });
    return &list;
}

}

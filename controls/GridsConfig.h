#pragma once
// Saved column layouts of column grids: per grid (by its Id) the columns in display order with
// their widths and hidden states, and the layout switches; kept in a configuration file.

#include "common/KV_config.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/TCollection.h"
#include "platform/vcl/UnicodeString.h"

#include <memory>

class KV_column_grid;

namespace config {

class Column : public TCollectionItem {
public:
    explicit Column(TCollection* owner) : TCollectionItem(owner) {}

    AnsiString Id() const { return m_id; }
    void SetId(const AnsiString& id) { m_id = id; }
    int Width() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    bool Hidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }

    void Assign(const TPersistent& source) override;
    const TPropList* PublishedProps() const override;

private:
    AnsiString m_id;
    int m_width{0};
    bool m_hidden{false};
};

// The columns of one grid, in display order.
class Columns : public TOwnedCollection {
public:
    explicit Columns(TPersistent* owner);

    Column* Add() { return static_cast<Column*>(TCollection::Add()); }
    Column* Insert(int index) { return static_cast<Column*>(TCollection::Insert(index)); }
    // Raises EListError outside the list.
    Column* getColumn(int index) const { return static_cast<Column*>(Items(index)); }
    // The first column of that Id (byte for byte), or null.
    Column* findColumnById(const AnsiString& id) const;
};

class Grid : public TCollectionItem {
public:
    explicit Grid(TCollection* owner);
    ~Grid() override;

    UnicodeString Name() const { return m_name; }
    void SetName(const UnicodeString& name) { m_name = name; }
    config::Columns* Columns() const { return m_columns.get(); }
    // Copies the items of `value` into the entry's own collection; null does nothing.
    void setColumns(config::Columns* value);
    bool AlignCol() const { return m_align_col; }
    void SetAlignCol(bool on) { m_align_col = on; }
    bool AlignColFixed() const { return m_align_col_fixed; }
    void SetAlignColFixed(bool on) { m_align_col_fixed = on; }
    bool OneLineList() const { return m_one_line_list; }
    void SetOneLineList(bool on) { m_one_line_list = on; }

    Column* findColumnById(const AnsiString& id) const { return m_columns->findColumnById(id); }

    void Assign(const TPersistent& source) override;
    const TPropList* PublishedProps() const override;

private:
    UnicodeString m_name;
    std::unique_ptr<config::Columns> m_columns;
    bool m_align_col{true};
    bool m_align_col_fixed{false};
    bool m_one_line_list{false};
};

class Grids : public TOwnedCollection {
public:
    explicit Grids(TPersistent* owner);

    // A new entry of that Name at the end.
    Grid* Add(const UnicodeString& name);
    // Raises EListError outside the list.
    Grid* getGrid(int index) const { return static_cast<Grid*>(Items(index)); }
    // The first entry of that Name (case counts), or null.
    Grid* FindGridConfig(const UnicodeString& name) const;
};

// The configuration component holding the layouts, one entry per grid Id.
class GridsConfig : public KV_config {
public:
    explicit GridsConfig(const UnicodeString& fileName);
    ~GridsConfig() override;

    config::Grids* Grids() const { return m_grids.get(); }
    // Copies the items of `value`; null does nothing.
    void setGrids(config::Grids* value);

    // The grid applies the entry named by its Id; without one nothing changes.
    void LoadGridColumns(KV_column_grid* grid);
    // The grid fills the entry named by its Id, appended when there is none yet.
    void SaveGridColumns(KV_column_grid* grid);

    const TPropList* PublishedProps() const override;

private:
    std::unique_ptr<config::Grids> m_grids;
};

}

#pragma once
// One worksheet of a workbook: its cells, rows, columns and merged areas. Columns and rows are
// 0-based; a position outside the sheet raises EXLSError.

#include "platform/vcl/TDateTime.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/xls/CellAddress.h"
#include "platform/xls/FormulaCalculator.h"
#include "platform/xls/TXLSCell.h"
#include "platform/xls/XLSTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
}

class TXLSReadWriteII5;
class TXLSWorksheet;

// A column of the sheet, as Columns(i) answers it; the sheet re-aims one object at every request.
// Widths are in pixels of a 7-pixel digit: what is set reads back unchanged.
class TXLSColumn {
public:
    int PixelWidth() const;
    void SetPixelWidth(int pixels);

private:
    friend class TXLSWorksheet;
    TXLSWorksheet* m_sheet{nullptr};
    int m_index{0};
};

// A row of the sheet, as Rows(i) answers it; heights are in pixels at 96 dots per inch.
class TXLSRow {
public:
    int PixelHeight() const;
    void SetPixelHeight(int pixels);

private:
    friend class TXLSWorksheet;
    TXLSWorksheet* m_sheet{nullptr};
    int m_index{0};
};

// The merged areas of the sheet.
class TXLSMergedCells {
public:
    int Count() const { return static_cast<int>(m_areas.size()); }
    // An index out of range raises EXLSError.
    xls::CellRange Item(int index) const;
    // Adds the area (corners in any order); an area that overlaps one already there raises
    // EXLSError, since spreadsheet programs refuse such a file.
    void Add(int column1, int row1, int column2, int row2);

private:
    friend class TXLSWorksheet;
    friend class TXLSReadWriteII5;
    std::vector<xls::CellRange> m_areas;
};

class TXLSWorksheet {
public:
    TXLSWorksheet(TXLSReadWriteII5* book, const UnicodeString& name);
    ~TXLSWorksheet();
    TXLSWorksheet(const TXLSWorksheet&) = delete;
    TXLSWorksheet& operator=(const TXLSWorksheet&) = delete;

    const UnicodeString& Name() const { return m_name; }
    // Renames the sheet; an empty name or one another sheet has raises EXLSError. References to
    // the old name are not rewritten.
    void SetName(const UnicodeString& name);

    // Cell values. Each keeps the cell's format; a date gets a date number format unless it has one.
    void SetAsString(int column, int row, const UnicodeString& text);
    void SetAsInteger(int column, int row, std::int64_t value);
    void SetAsFloat(int column, int row, double value);
    void SetAsDateTime(int column, int row, TDateTime value);
    // A formula without its leading "="; its value is computed by the workbook's Calculate.
    void SetAsFormula(int column, int row, const UnicodeString& formula);

    // What a cell holds; a formula cell answers the kind of its computed value.
    TXLSCellType CellType(int column, int row) const;
    // The text of a text cell or the code of an error; a number as general text; empty otherwise.
    UnicodeString AsString(int column, int row) const;
    // The number (1 or 0 for a boolean); 0 for anything else.
    double AsFloat(int column, int row) const;
    // The formula without "=", empty when the cell holds none.
    UnicodeString AsFormula(int column, int row) const;

    // The formatting object of the cell, re-aimed at every call.
    TXLSCell* GetCell(int column, int row);
    TXLSColumn* Columns(int index);
    TXLSRow* Rows(int index);
    TXLSMergedCells* MergedCells() { return &m_merged; }

    // Inserts `count` empty rows in front of `row`. The new rows take the formats and height of the
    // row above; the rows below move down, and so do the references to them on every sheet, the
    // merged areas, the workbook's names and the sheet's conditional formats and validations.
    void InsertRows(int row, int count);

    // The stored form of the sheet, for the workbook. A cell is small: what few cells have (a
    // formula, its array range, a formatted text) lies apart.
    struct Cell {
        struct Extra {
            std::string formula;   // without "="
            std::string arrayRef;  // the range of an array formula
            std::string rich;      // the XML of a formatted text, kept while the text stays
        };
        xls::CellValue value;
        int style{-1};  // -1: none written
        std::unique_ptr<Extra> extra;

        Cell() = default;
        Cell(const Cell& other) : value(other.value), style(other.style), extra(other.extra ? std::make_unique<Extra>(*other.extra) : nullptr) {}
        Cell(Cell&&) noexcept = default;
        Cell& operator=(const Cell& other)
        {
            if (this != &other)
                *this = Cell(other);
            return *this;
        }
        Cell& operator=(Cell&&) noexcept = default;
        ~Cell() = default;

        const std::string& formula() const { return extra ? extra->formula : empty_text(); }
        const std::string& arrayRef() const { return extra ? extra->arrayRef : empty_text(); }
        const std::string& rich() const { return extra ? extra->rich : empty_text(); }
        Extra& more()
        {
            if (!extra)
                extra = std::make_unique<Extra>();
            return *extra;
        }

    private:
        static const std::string& empty_text()
        {
            static const std::string none;
            return none;
        }
    };
    // The cells of a row by column, in one array: most rows are written left to right.
    class Cells {
    public:
        using Entry = std::pair<int, Cell>;
        using iterator = std::vector<Entry>::iterator;
        using const_iterator = std::vector<Entry>::const_iterator;
        iterator begin() { return m_entries.begin(); }
        iterator end() { return m_entries.end(); }
        const_iterator begin() const { return m_entries.begin(); }
        const_iterator end() const { return m_entries.end(); }
        bool empty() const { return m_entries.empty(); }
        std::size_t size() const { return m_entries.size(); }
        iterator find(int column);
        const_iterator find(int column) const;
        // Pointers to cells of the row stay valid until a cell is added. A row that must grow
        // takes room for at least `width` cells at once.
        std::pair<iterator, bool> try_emplace(int column, std::size_t width = 0);
        Cell& operator[](int column) { return try_emplace(column).first->second; }

    private:
        std::vector<Entry> m_entries;
    };
    struct Row {
        Cells cells;
        double height{-1.0};  // points; below 0: the default
        int style{-1};
        bool hidden{false};
        std::vector<std::pair<std::string, std::string>> attributes;  // the ones not modelled
    };
    // One record for the columns first..last (the key of m_columns), as a `col` element keeps them.
    struct Column {
        int last{0};
        double width{-1.0};  // characters; below 0: the default
        int style{-1};
        bool hidden{false};
        std::vector<std::pair<std::string, std::string>> attributes;
    };

    struct SharedString {
        std::string text;
        std::string rich;
        friend auto operator<=>(const SharedString&, const SharedString&) = default;
    };
    struct SharedStrings {
        std::vector<SharedString> items;
        std::map<SharedString, int> index;
        int uses{0};
        // The text's place in the table, where it is added when new; counts a use.
        int share(const std::string& text, const std::string& rich);

    private:
        // The text shared last: cells alike often stand side by side.
        const SharedString* m_last{nullptr};
        int m_lastIndex{0};
    };

private:
    friend class TXLSReadWriteII5;
    friend class TXLSCell;
    friend class TXLSColumn;
    friend class TXLSRow;

    static void check_position(int column, int row);
    Cell& cell(int column, int row);
    const Cell* find_cell(int column, int row) const;
    const Row* find_row(int row) const;
    // The format a cell shows: its own, else its row's, else its column's.
    int style_of(int column, int row) const;
    // The format of a cell of the row without one of its own.
    int inherited_style(const Row* line, int column) const;
    // The record that covers the 0-based column, or null.
    const Column* column_at(int index) const;
    // The column's own record, cut out of the range that held it.
    Column& own_column(int index);
    // Makes a record start at `index` where a range runs across it.
    void split_columns(int index);
    void set_value(int column, int row, xls::CellValue value);
    // The part's XML into the model; EXLSError when it is not well-formed.
    void read_xml(const std::string& xml, const std::vector<SharedString>& strings);
    // The part's XML from the model; its texts are added to `strings`.
    std::string write_xml(SharedStrings& strings);
    // The sheet's own part of an insertion: rows, merged areas, formats and validations.
    void move_rows(int row, int count);

    // The cell last found or made: settings come cell by cell, several for one cell. The row
    // last used stays known as well, since cells come row by row.
    struct LastCell {
        int column{-1};
        int row{-1};
        Cell* cell{nullptr};
        int rowIndex{-1};
        Row* line{nullptr};
        // The cell count of the row used before `line`: rows written one after another tend to
        // be alike, so a row that grows takes that room at once.
        std::size_t width{0};
    };
    void forget_last_cell() { m_last = {}; }
    // The row, made when missing; it becomes the last row.
    Row& row_of(int row);

    TXLSReadWriteII5* m_book;
    mutable LastCell m_last;
    UnicodeString m_name;
    std::string m_part;  // the part's name in the package
    std::unique_ptr<pugi::xml_document> m_xml;  // everything of the part but what is modelled
    std::map<int, Row> m_rows;
    std::map<int, Column> m_columns;  // by the first column of each range
    TXLSMergedCells m_merged;
    double m_defaultWidth{8.43};
    double m_defaultHeight{15.0};
    TXLSCell m_cell;
    TXLSColumn m_column;
    TXLSRow m_row;
};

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

    // The stored form of the sheet, for the workbook.
    struct Cell {
        xls::CellValue value;
        std::string formula;   // without "="
        std::string arrayRef;  // the range of an array formula
        std::string rich;      // the XML of a formatted text, kept while the text stays
        int style{-1};         // -1: none written
    };
    struct Row {
        std::map<int, Cell> cells;
        double height{-1.0};  // points; below 0: the default
        int style{-1};
        bool hidden{false};
        std::vector<std::pair<std::string, std::string>> attributes;  // the ones not modelled
    };
    struct Column {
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
    };

private:
    friend class TXLSReadWriteII5;
    friend class TXLSCell;
    friend class TXLSColumn;
    friend class TXLSRow;

    static void check_position(int column, int row);
    Cell& cell(int column, int row);
    const Cell* find_cell(int column, int row) const;
    // The format a cell shows: its own, else its row's, else its column's.
    int style_of(int column, int row) const;
    void set_value(int column, int row, xls::CellValue value);
    // The part's XML into the model; EXLSError when it is not well-formed.
    void read_xml(const std::string& xml, const std::vector<SharedString>& strings);
    // The part's XML from the model; its texts are added to `strings`.
    std::string write_xml(SharedStrings& strings);
    // The sheet's own part of an insertion: rows, merged areas, formats and validations.
    void move_rows(int row, int count);

    TXLSReadWriteII5* m_book;
    UnicodeString m_name;
    std::string m_part;  // the part's name in the package
    std::unique_ptr<pugi::xml_document> m_xml;  // everything of the part but what is modelled
    std::map<int, Row> m_rows;
    std::map<int, Column> m_columns;
    TXLSMergedCells m_merged;
    double m_defaultWidth{8.43};
    double m_defaultHeight{15.0};
    TXLSCell m_cell;
    TXLSColumn m_column;
    TXLSRow m_row;
};

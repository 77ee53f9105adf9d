#pragma once
// The spreadsheet component: a workbook read from and written to XLSX files. A new component
// holds an empty workbook with the one sheet "Sheet1". What the component does not model (other
// parts, drawings, themes, views, page set-up) is kept as it was read. Errors raise EXLSError.

#include "platform/vcl/UnicodeString.h"
#include "platform/xls/TXLSWorksheet.h"
#include "platform/xls/XLSTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace xls {
class XlsStyles;
}

class TXLSReadWriteII5 {
public:
    TXLSReadWriteII5();
    ~TXLSReadWriteII5();
    TXLSReadWriteII5(const TXLSReadWriteII5&) = delete;
    TXLSReadWriteII5& operator=(const TXLSReadWriteII5&) = delete;

    // Replaces the workbook by the file's; on failure the component holds the empty workbook.
    void LoadFromFile(const UnicodeString& fileName);
    // Writes the workbook through a temporary file beside the target that then takes its name,
    // so a failure leaves an existing file as it was.
    void SaveToFile(const UnicodeString& fileName);

    const UnicodeString& Filename() const { return m_fileName; }
    void SetFilename(const UnicodeString& fileName) { m_fileName = fileName; }
    // Writes to Filename.
    void Write() { SaveToFile(m_fileName); }
    // Only the one version is written.
    void SetVersion(TXLSVersion) {}

    int Count() const { return static_cast<int>(m_sheets.size()); }
    // The worksheet at 0-based `index`; EXLSError out of range.
    TXLSWorksheet* Items(int index);
    // Appends a worksheet; a name already used raises.
    TXLSWorksheet* Add(const UnicodeString& name);

    // Computes every formula of the workbook and keeps the values with the cells.
    void Calculate();

    // Defines a name ("Print_Area" is stored as the program-defined "_xlnm.Print_Area") for the
    // workbook, or for one sheet by its index; a definition is a formula without "=".
    void AddName(const UnicodeString& name, const UnicodeString& definition, int sheet = -1);
    // The definition of the name, empty when it is not defined.
    UnicodeString NameDefinition(const UnicodeString& name, int sheet = -1) const;

    xls::XlsStyles& styles() { return *m_styles; }

private:
    friend class TXLSWorksheet;
    struct Book;

    void reset();
    void load_package();
    void save_package();
    // Moves the references below `row` of `sheet` everywhere in the workbook.
    void insert_rows(TXLSWorksheet* sheet, int row, int count);
    int sheet_index(const std::string& name) const;
    void rename(TXLSWorksheet* sheet, const UnicodeString& name);

    std::unique_ptr<Book> m_book;
    std::unique_ptr<xls::XlsStyles> m_styles;
    std::vector<std::unique_ptr<TXLSWorksheet>> m_sheets;
    UnicodeString m_fileName;
};

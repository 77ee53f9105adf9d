#pragma once
// A reader of ';'-separated text files in the system's ANSI code page, or in UTF-8 or UTF-16 when
// the file begins with that byte-order mark (UTF-16 also without it, told by its NUL bytes), one
// row per line and one text per field: the status lists and the colour table of the status
// colouring.

#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cpp {
class PluginBase;
}

class CSV : public std::ifstream {
public:
    // An empty matrix and no open file.
    explicit CSV(cpp::PluginBase* plugin);
    ~CSV() override;

    // Opens the file and reads it into the matrix. A missing file, or one whose extension is not
    // ".csv", is reported and changes nothing.
    void readCSV(const UnicodeString& path);
    // Opens the file as readCSV does, without reading it; false when it was refused.
    bool openCSV(const UnicodeString& path);
    // Whether the extension is ".csv", in these letters.
    static bool isCSV(const UnicodeString& path);
    // Reads the open file again from its start; one row per line, one text per ';'-separated field.
    // Empty fields at the end of a line are kept only up to the line's first kKeptFields fields.
    void addDataToMatrix();
    static constexpr std::size_t kKeptFields = 3;
    // Reads the open file again from its start into one text, converted once; answers its number
    // of rows. Nothing without a file. A file whose bytes do not follow its byte-order mark, or
    // that holds NUL bytes without being UTF-16, cannot be read: it is closed, and there are no
    // rows.
    std::size_t readText();
    // Calls `visit` with each row's fields of the text read last, as addDataToMatrix keeps them,
    // in file order. The fields view that text: valid until it is read again or the reader is
    // destroyed.
    using RowVisitor = std::function<void(std::span<const std::u16string_view>)>;
    void forEachRow(const RowVisitor& visit) const;
    // Reads the open file again as readText does and notes where each row begins, so that any
    // row's fields can be had later without a text kept for each: the colour table is read so.
    // Answers the number of rows. A text of 2^32 units or more cannot be noted: it is closed,
    // and there are no rows.
    std::size_t readRows();
    // The number of rows noted by readRows.
    std::size_t rowCount() const { return m_rowStarts.size(); }
    // Calls `visit` with each field of row `index` of those noted, as forEachRow gives them and
    // valid as long, until it answers false; nothing past the last row.
    using FieldVisitor = std::function<bool(std::u16string_view)>;
    void forEachField(std::size_t index, const FieldVisitor& visit) const;
    // The first `most` of those fields.
    void rowFields(std::size_t index, std::vector<std::u16string_view>& fields,
                   std::size_t most = static_cast<std::size_t>(-1)) const;
    // The rows read, in file order.
    const std::vector<std::vector<UnicodeString>>& getMatrixCSV() const { return matrixCSV; }
    bool checkIfFileOpened() const { return is_open(); }
    // Closes the file when it is open; the matrix stays.
    void closeFile();

    // Reports a missing file with the plug-in's texts; null reports nothing.
    cpp::PluginBase* plugin{nullptr};
    std::vector<std::vector<UnicodeString>> matrixCSV;

private:
    std::u16string m_text;
    // Where each row of m_text begins, for readRows: four bytes a row, as a row may be a byte.
    std::vector<std::uint32_t> m_rowStarts;
};

#pragma once
// A reader of ';'-separated text files in the system's ANSI code page, or in UTF-8 or UTF-16 when
// the file begins with that byte-order mark (UTF-16 also without it, told by its NUL bytes), one
// row per line and one text per field: the status lists and the colour table of the status
// colouring.

#include "platform/vcl/UnicodeString.h"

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
};

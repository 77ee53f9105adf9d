// The status list: any file reads into rows without a crash, each row's cells taken from one line,
// the rows noted as the colour table notes them split into the same cells, and the file is left
// as it was.
#include "fuzz/FuzzSupport.h"

#include "parameters/CSV.h"

#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view content = fuzz::text_of(data, size);
    auto path = fuzz::write_file("status.csv", content);
    {
        CSV csv(nullptr);
        csv.readCSV(UnicodeString(fuzz::wide(path)));
        std::size_t cells = 0;
        for (const auto& row : csv.getMatrixCSV())
            cells += row.size();
        // A cell needs at least its separator or its line's end, but an empty file may give one.
        FUZZ_CHECK(cells <= content.size() + 1);
        // Read as the colour table is, the rows split again give the same fields.
        const std::vector<std::vector<UnicodeString>> matrix = csv.getMatrixCSV();
        if (csv.checkIfFileOpened()) {
            FUZZ_CHECK(csv.readRows() == matrix.size());
            std::vector<std::u16string_view> fields;
            for (std::size_t row = 0; row < matrix.size(); ++row) {
                csv.rowFields(row, fields);
                FUZZ_CHECK(fields.size() == matrix[row].size());
                for (std::size_t i = 0; i < fields.size(); ++i)
                    FUZZ_CHECK(UnicodeString(fields[i]) == matrix[row][i]);
            }
        }
    }
    FUZZ_CHECK(fuzz::read_file(path) == content);
    return 0;
}

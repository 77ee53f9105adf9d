// The status list: any file reads into rows without a crash, each row's cells taken from one line,
// and the file is left as it was.
#include "fuzz/FuzzSupport.h"

#include "parameters/CSV.h"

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
    }
    FUZZ_CHECK(fuzz::read_file(path) == content);
    return 0;
}

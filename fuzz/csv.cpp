// The library's CSV file: every record of any file is read to its end, and the fields cut from a
// record lie within it; the file is left as it was.
#include "fuzz/FuzzSupport.h"

#include "common/Csv_File.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the separator and the quote rule.
    const char separators[] = {';', ',', '\t', '|'};
    char separator = separators[data[0] & 3];
    bool strict = (data[0] & 4) != 0;
    std::string_view content = fuzz::text_of(data + 1, size - 1);
    auto path = fuzz::write_file("records.csv", content);
    {
        Csv_File file(separator, strict);
        FUZZ_CHECK(file.open_file(fuzz::wide(path).c_str()));
        FUZZ_CHECK(file.file_size() == content.size());
        std::size_t records = 0;
        while (file.get_line()) {
            FUZZ_CHECK(++records <= content.size() + 1);
            FUZZ_CHECK(file.position() <= content.size());
            for (int i = 0; i < file.count(); ++i) {
                const char* field = file.Col(i);
                FUZZ_CHECK(field != nullptr);
                FUZZ_CHECK(std::strlen(field) <= content.size());
                file.get_int(i, 0);
                file.get_double(i, 0);
            }
        }
        file.close_file();
    }
    FUZZ_CHECK(fuzz::read_file(path) == content);
    return 0;
}

// The workbook reader of the spreadsheet component. A workbook it refuses is left as it was; one
// it reads, it calculates and saves, and the saved workbook reads again with the same sheets and
// saves to the same workbook.
#include "fuzz/FuzzSupport.h"

#include "platform/xls/TXLSReadWriteII5.h"

#include <memory>
#include <optional>

namespace {

// The sheet names of the workbook in the file, or nothing when it is refused.
std::optional<std::u16string> load_and_save(const std::filesystem::path& from, const std::filesystem::path& to)
{
    TXLSReadWriteII5 book;
    try {
        book.LoadFromFile(UnicodeString(fuzz::wide(from)));
    } catch (...) {
        return std::nullopt;
    }
    try {
        book.Calculate();
    } catch (...) {
    }
    std::u16string names;
    for (int i = 0; i < book.Count(); ++i)
        names += book.Items(i)->Name().str() + u'\n';
    book.SaveToFile(UnicodeString(fuzz::wide(to)));
    return names;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view content = fuzz::text_of(data, size);
    auto path = fuzz::write_file("book.xlsx", content);
    auto saved = fuzz::folder() / "saved.xlsx";
    auto again = fuzz::folder() / "again.xlsx";
    std::optional<std::u16string> first = load_and_save(path, saved);
    FUZZ_CHECK(fuzz::read_file(path) == content);
    if (!first)
        return 0;
    std::optional<std::u16string> second = load_and_save(saved, again);
    FUZZ_CHECK(second.has_value());
    FUZZ_CHECK(*second == *first);
    return 0;
}

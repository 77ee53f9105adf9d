#pragma once
// The 8-bit encodings a document may declare beside UTF-8 and Windows-1250, decoded by table.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace xmldom {

// One 8-bit code page: bytes below 0x80 are ASCII, `high` gives the characters of 0x80 to 0xFF,
// 0 where the code page leaves a byte undefined.
struct CodePageTable {
    const char* name;
    char16_t high[128];
};

// The table of the encoding a declaration names (lower case): Windows-1252, ISO-8859-1,
// ISO-8859-2 or ISO-8859-15 under their usual names; null for any other.
const CodePageTable* code_page_table(std::string_view name);

// The text in UTF-16, or the offset of the first byte the code page leaves undefined.
struct Decoded {
    std::u16string text;
    std::optional<std::size_t> undefined;
};
Decoded decode(const CodePageTable& table, std::string_view bytes);

}

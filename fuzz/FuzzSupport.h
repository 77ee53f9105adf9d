#pragma once
// What the fuzz targets share: a private folder for the files a reader reads, the bytes of such a
// file, and the check that stops the run with a finding when a promise of a reader breaks.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// A folder of this process's own, made at the first call and removed at exit.
const std::filesystem::path& folder();
// Writes the bytes as the file `name` of folder(), replacing it; its path.
std::filesystem::path write_file(const std::string& name, std::string_view bytes);
// The whole file, or an empty string when it cannot be read.
std::string read_file(const std::filesystem::path& path);
// The path as UTF-16, for the readers that take the platform's wide names.
std::u16string wide(const std::filesystem::path& path);
// The input as text.
inline std::string_view text_of(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Prints what broke and aborts, which libFuzzer reports as a finding with its input.
[[noreturn]] void fail(const char* what, const char* file, int line);

}

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::fuzz::fail(#condition, __FILE__, __LINE__);                                          \
    } while (false)

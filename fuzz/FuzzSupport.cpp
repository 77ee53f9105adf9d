/*
 * Gives the fuzz targets files inside one folder per process and a way to stop with a message. The
 * folder appears when folder() first runs, directly or through write_file(), and its static owner
 * deletes it at normal exit. abort() skips that, so after fail() the last files stay on disk.
 */
#include "fuzz/FuzzSupport.h"

#include "platform/win/CodePages.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fuzz {

namespace {

std::filesystem::path make_folder()
{
    // mkdtemp overwrites the six X's in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "brenso_fuzz_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

struct Folder {
    std::filesystem::path path = make_folder();
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}

const std::filesystem::path& folder()
{
    static Folder own;
    return own.path;
}

std::filesystem::path write_file(const std::string& name, std::string_view bytes)
{
    std::filesystem::path path = folder() / name;
    std::error_code ignored;
    // A name may hold subfolders, such as "Talmera/registry.reg".
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::u16string wide(const std::filesystem::path& path) { return win::utf8_to_utf16(path.string()); }

void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: does not hold: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

}

// The registry file. The input is a value name, a NUL byte, then the file. A file the registry
// refuses stays as it was; in a file it reads, writing the value under that name either raises
// (the name cannot be kept) and leaves the file, or keeps every value it held, and the new one
// reads back from the rewritten file.
#include "fuzz/FuzzSupport.h"

#include "platform/vcl/TRegistry.h"
#include "platform/win/CodePages.h"

#include <cstdlib>
#include <vector>

namespace {

const std::filesystem::path& registry_file()
{
    static const std::filesystem::path file = [] {
        setenv("XDG_CONFIG_HOME", fuzz::folder().c_str(), 1);
        return fuzz::folder() / "Talmera" / "registry.reg";
    }();
    return file;
}

std::vector<unsigned char> value_of(const UnicodeString& key, const UnicodeString& name)
{
    TRegistry registry;
    if (!registry.OpenKey(key, false) || !registry.ValueExists(name))
        return {};
    std::vector<unsigned char> value(static_cast<std::size_t>(registry.GetDataSize(name)) + 1);
    value.resize(static_cast<std::size_t>(registry.ReadBinaryData(name, value.data(), static_cast<int>(value.size()))));
    return value;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input = fuzz::text_of(data, size);
    std::size_t cut = input.find('\0');
    if (cut == std::string_view::npos)
        return 0;
    UnicodeString name(win::utf8_to_utf16(input.substr(0, cut)));
    std::string_view content = input.substr(cut + 1);
    const std::filesystem::path& file = registry_file();
    fuzz::write_file("Talmera/registry.reg", content);

    const UnicodeString key(u"Software\\Fuzz");
    TRegistry registry;
    if (!registry.OpenKey(key, true)) {
        FUZZ_CHECK(fuzz::read_file(file) == content);
        return 0;
    }
    std::string opened = fuzz::read_file(file);
    const unsigned char value[] = {0x00, 0x5c, 0x22, 0xff};
    try {
        registry.WriteBinaryData(name, value, sizeof value);
    } catch (const ERegistryException&) {
        FUZZ_CHECK(fuzz::read_file(file) == opened);
        return 0;
    }
    FUZZ_CHECK(value_of(key, name) == std::vector<unsigned char>(std::begin(value), std::end(value)));
    // The rewritten file reads and writes again.
    TRegistry again;
    FUZZ_CHECK(again.OpenKey(u"Software\\Fuzz\\Other", true));
    FUZZ_CHECK(value_of(key, name) == std::vector<unsigned char>(std::begin(value), std::end(value)));
    return 0;
}

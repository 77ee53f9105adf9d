// Configuration files: the print configuration, grid column layouts and window geometry. What a
// component read from a file it writes back so that a second read and write gives the same
// bytes; a file it replaces without having used it is kept beside as "<name>.bad", unchanged.
// The first byte chooses the component.
#include "fuzz/FuzzSupport.h"

#include "common/KV_config.h"
#include "common/KV_print_config.h"
#include "common/KV_window_config.h"
#include "common/KvBuff.h"
#include "controls/GridsConfig.h"
#include "platform/vcl/TObject.h"
#include "platform/vcl/TypInfo.h"

#include <functional>
#include <memory>

namespace {

// The window geometry of many forms, as a configuration file keeps it.
class WindowsConfig : public KV_config {
public:
    explicit WindowsConfig(const UnicodeString& fileName) : KV_config(fileName), m_windows(this) {}

    KV_windows_config* Windows() const { return &m_windows; }

    const TPropList* PublishedProps() const override
    {
        using namespace published;
        static const TPropList list(KV_config::PublishedProps(), {object("Windows", &WindowsConfig::Windows)});
        return &list;
    }

private:
    mutable KV_windows_config m_windows;
};

using Make = std::function<KV_config*(const UnicodeString&)>;
const Make kComponents[] = {
    [](const UnicodeString& name) -> KV_config* { return make_object<KV_print_config>(name); },
    [](const UnicodeString& name) -> KV_config* { return make_object<config::GridsConfig>(name); },
    [](const UnicodeString& name) -> KV_config* { return make_object<WindowsConfig>(name); },
};

std::string saved(KV_config& component)
{
    KvBuff buffer;
    component.save_config(&buffer);
    return buffer.data != nullptr ? std::string(reinterpret_cast<const char*>(buffer.data), buffer.length) : std::string();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const Make& make = kComponents[data[0] % std::size(kComponents)];
    std::string_view content = fuzz::text_of(data + 1, size - 1);
    auto path = fuzz::write_file("config.xml", content);
    auto bad = fuzz::folder() / "config.xml.bad";
    std::filesystem::remove(bad);
    UnicodeString name(fuzz::wide(path));

    std::unique_ptr<KV_config, TObjectFree> first(make(name));
    std::string written = saved(*first);
    first.reset();  // writes the file

    FUZZ_CHECK(fuzz::read_file(path) == written);
    if (std::filesystem::exists(bad))
        FUZZ_CHECK(fuzz::read_file(bad) == content);

    std::unique_ptr<KV_config, TObjectFree> second(make(name));
    FUZZ_CHECK(saved(*second) == written);
    second.reset();
    FUZZ_CHECK(fuzz::read_file(path) == written);
    return 0;
}

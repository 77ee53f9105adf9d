// The plan control's stored column layout. The input is the stored value for as many columns as
// it has whole records. A layout that loads gives a grid width that is the sum of the visible
// widths, and saves to a layout that loads into the same columns; a refused one changes nothing.
#include "fuzz/FuzzSupport.h"

#include "platform/vcl/TRegistry.h"
#include "schedule/TColumns.h"

#include <cstdlib>

namespace {

constexpr int kRecordSize = 12;

void use_own_registry()
{
    static bool done = [] {
        setenv("XDG_CONFIG_HOME", fuzz::folder().c_str(), 1);
        return true;
    }();
    (void)done;
}

void add_columns(KV::TColumns& columns, int count)
{
    for (int i = 0; i < count; ++i)
        columns.Add(u"column", 10 + i, i % 3 != 2);
}

// Each column by ID: position, width and visibility.
std::string layout_of(const KV::TColumns& columns)
{
    std::string out;
    for (int id = 0; id < columns.Count(); ++id) {
        KV::TColumn* column = columns.getId(id);
        out += std::to_string(column->Index()) + ":" + std::to_string(column->Width()) + ":" +
               (column->Visible() ? "v " : "h ");
    }
    return out;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int count = static_cast<int>(size / kRecordSize);
    if (count < 1 || count > 16)
        return 0;
    use_own_registry();
    std::filesystem::remove(fuzz::folder() / "Talmera" / "registry.reg");
    {
        TRegistry registry;
        FUZZ_CHECK(registry.OpenKey(u"Software\\Korvinta\\Common", true));
        registry.WriteBinaryData(u"Layout", data, count * kRecordSize);
    }
    KV::TColumns columns(nullptr);
    add_columns(columns, count);
    std::string before = layout_of(columns);
    if (!columns.Load(u"Layout")) {
        FUZZ_CHECK(layout_of(columns) == before);
        return 0;
    }
    long long sum = 0;
    for (int id = 0; id < count; ++id) {
        KV::TColumn* column = columns.getId(id);
        FUZZ_CHECK(column->Width() >= 0);
        if (column->Visible())
            sum += column->Width();
    }
    FUZZ_CHECK(columns.Width == sum);
    columns.Save(u"Again");
    KV::TColumns again(nullptr);
    add_columns(again, count);
    FUZZ_CHECK(again.Load(u"Again"));
    FUZZ_CHECK(layout_of(again) == layout_of(columns));
    return 0;
}

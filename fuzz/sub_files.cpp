// The project's sub-files (truck library, transport list, the three filter sets' format,
// parameters, group configurations, the status list's path): a document a reader accepts is
// written back, read again and written again; both writes must be the same bytes, so nothing it
// read was lost or changed on the way. The first byte chooses the reader.
#include "fuzz/FuzzSupport.h"

#include "core/AssemblyInfoSource.h"
#include "core/PropertyFilterList.h"
#include "core/TransportList.h"
#include "core/TruckLibrary.h"
#include "parameters/GroupConfigList.h"
#include "parameters/ParasmeterList.h"
#include "platform/vcl/Streams.h"
#include "platform/xmldom/XMLDocument.h"

#include <functional>
#include <memory>
#include <optional>

namespace {

class NoAssemblies : public AssemblyInfoSource {
public:
    const AssemblyInfo& getAssemblyInfo(std::uint64_t) override { return m_none; }

private:
    AssemblyInfo m_none;
};

std::unique_ptr<TMemoryStream> stream_of(std::string_view bytes)
{
    auto stream = std::make_unique<TMemoryStream>();
    stream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream->SetPosition(0);
    return stream;
}

std::string bytes_of(TMemoryStream& stream)
{
    const char* bytes = static_cast<const char*>(stream.Memory());
    return bytes != nullptr ? std::string(bytes, static_cast<std::size_t>(stream.Size())) : std::string();
}

// A reader as read-then-write: the written bytes, or nothing when the reader refused (false or
// an exception).
using ReadWrite = std::function<std::optional<std::string>(std::string_view)>;

template <class Body>
std::optional<std::string> guarded(Body body)
{
    try {
        return body();
    } catch (...) {
        return std::nullopt;
    }
}

const char kLibrary[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TruckLibrary Version=\"1\">"
                        "<Truck id=\"1\"><name>A</name><maxLoad>24000</maxLoad><maxLength>13600</maxLength></Truck>"
                        "<Truck id=\"7\"><name>B</name><maxLoad>1100</maxLoad><maxLength>8000</maxLength></Truck>"
                        "</TruckLibrary>";

std::optional<std::string> truck_library(std::string_view bytes)
{
    return guarded([&]() -> std::optional<std::string> {
        TruckLibrary library;
        if (!library.Load(stream_of(bytes).get(), false))
            return std::nullopt;
        TMemoryStream out;
        library.Save(&out);
        return bytes_of(out);
    });
}

// The truck library the transport list is read with: a fixed one for each input, then the one the
// save before wrote, as reopening a saved project reads both files of that save.
std::string g_trucks;

// The library is saved first, as a project save does; a save numbers the trucks anew, and the
// list's truck references follow the new numbers.
std::optional<std::string> transport_list(std::string_view bytes)
{
    return guarded([&]() -> std::optional<std::string> {
        TruckLibrary library;
        library.Load(stream_of(g_trucks).get(), false);
        NoAssemblies assemblies;
        TransportList list;
        if (!list.Load(stream_of(bytes).get(), library, &assemblies))
            return std::nullopt;
        TMemoryStream trucks;
        TMemoryStream out;
        list.Save(library, &trucks, &out);
        g_trucks = bytes_of(trucks);
        return bytes_of(out);
    });
}

std::optional<std::string> filters(std::string_view bytes)
{
    return guarded([&]() -> std::optional<std::string> {
        PropertyFilterList list;
        if (!list.Load(stream_of(bytes).get()))
            return std::nullopt;
        TMemoryStream out;
        list.Save(&out);
        return bytes_of(out);
    });
}

std::optional<std::string> parameters(std::string_view bytes)
{
    return guarded([&]() -> std::optional<std::string> {
        ParasmeterList list;
        if (!list.load(stream_of(bytes).get()))
            return std::nullopt;
        TMemoryStream out;
        list.save(&out);
        return bytes_of(out);
    });
}

std::optional<std::string> group_configurations(std::string_view bytes)
{
    auto path = fuzz::write_file("groupConfigs.xml", bytes);
    std::optional<std::string> written = guarded([&]() -> std::optional<std::string> {
        GroupConfigList list;
        list.load(UnicodeString(fuzz::wide(path)));
        auto out = fuzz::folder() / "groupConfigs.out.xml";
        list.save(UnicodeString(fuzz::wide(out)));
        return fuzz::read_file(out);
    });
    if (!written)
        FUZZ_CHECK(fuzz::read_file(path) == bytes);
    return written;
}

// The "mainCSV" sub-file: one element "path" whose text is the status list's path.
std::optional<std::string> main_csv(std::string_view bytes)
{
    return guarded([&]() -> std::optional<std::string> {
        IXMLDocument in = NewXMLDocument();
        in.LoadFromStream(stream_of(bytes).get());
        IXMLNode root = in.DocumentElement();
        if (!root || root.NodeName() != UnicodeString(u"path"))
            return std::nullopt;
        IXMLDocument out = NewXMLDocument();
        out.SetActive(true);
        out.SetEncoding(u"UTF-8");
        out.AddChild(u"path").SetText(root.Text());
        TMemoryStream stream;
        out.SaveToStream(&stream);
        return bytes_of(stream);
    });
}

const ReadWrite kReaders[] = {truck_library, transport_list, filters, parameters, group_configurations, main_csv};

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const ReadWrite& read_write = kReaders[data[0] % std::size(kReaders)];
    g_trucks = kLibrary;
    std::optional<std::string> first = read_write(fuzz::text_of(data + 1, size - 1));
    if (!first)
        return 0;
    std::optional<std::string> second = read_write(*first);
    FUZZ_CHECK(second.has_value());
    FUZZ_CHECK(*second == *first);
    return 0;
}

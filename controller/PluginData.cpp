#include "controller/Plugin.h"

#include "controller/TlmSubDirectory.h"
#include "core/FastIterator.h"
#include "core/FilterResults.h"
#include "core/PropertyCache.h"
#include "host/ChildNodes.h"
#include "host/ColorValue.h"
#include "host/DocumentComparison.h"
#include "host/DocumentGate.h"
#include "host/PluginTLMReader.h"
#include "host/RootElement.h"
#include "host/ViewerApi.h"
#include "host/ZipFile.h"
#include "parameter_ui/Tfrm_choose_properties.h"
#include "parameter_ui/Tfrm_coloring_settings.h"
#include "parameter_ui/Tfrm_filter.h"
#include "parameter_ui/Tfrm_params.h"
#include "parameter_ui/Tfrm_values.h"
#include "parameters/GroupConfigList.h"
#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TApplication.h"
#include "platform/win/CodePages.h"
#include "platform/win/MessageBoxes.h"
#include "platform/xmldom/XMLDocument.h"
#include "platform/xmldom/XMLValue.h"
#include "transport_ui/Tfrm_transport_details.h"
#include "transport_ui/Tfrm_transport_list.h"
#include "transport_ui/Tfrm_truck_library.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

const char16_t* const TlmSubDirectory = u"kutarn/";

namespace {

// The file names of the three filter sets' presets, in the order of the sets.
const char16_t* const kFilterPresets[] = {u"filtersWholeAssamblies.xml", u"filtersMainElements.xml", u"filtersDefault.xml"};

// The colours of the default transports 1 to 20.
constexpr auto rgb = ColorValue::of;
constexpr ColorValue kTransportColors[20] = {
    rgb(255, 128, 128), rgb(255, 255, 128), rgb(128, 255, 128), rgb(0, 128, 255),   rgb(255, 128, 255),
    rgb(0, 128, 128),   rgb(255, 128, 0),   rgb(0, 0, 255),     rgb(128, 64, 64),   rgb(128, 255, 0),
    rgb(255, 0, 128),   rgb(128, 255, 255), rgb(128, 0, 255),   rgb(246, 193, 68),  rgb(91, 192, 150),
    rgb(74, 86, 116),   rgb(255, 0, 0),     rgb(111, 221, 255), rgb(157, 111, 255), rgb(176, 176, 176),
};

// The preset folder of an exporter kind; null for none.
const char16_t* preset_folder(int exporterKind)
{
    switch (exporterKind) {
    case kTeklaExporter:
        return u"tekla/";
    case kAvevaBocadExporter:
        return u"bocad/";
    case kBocadExporter:
        return u"bocad_1/";
    default:
        return nullptr;
    }
}

PropertyFilterList* filter_set(Plugin& p, int index)
{
    PropertyFilterList* sets[] = {&p.filtersWholeAssamblies, &p.filtersMainElements, &p.filtersDefault};
    return sets[index];
}

// Reads a file of the plug-in folder, or the user's copy of it, through the gate. The planner is
// told, once a run, of a file that is there and cannot be read exactly.
xml::ReadKind read_folder_file(Plugin& p, const UnicodeString& path, const std::function<bool(TStream*)>& load,
                               const std::function<void(TStream*)>& save, const xml::ReadBackRules& rules = {})
{
    const xml::GateResult read = xml::read_file_through_gate(path, load, save, rules);
    if (read.kind == xml::ReadKind::Unreadable || read.kind == xml::ReadKind::Inexact)
        p.tellUnreadFile(path);
    return read.kind;
}

// Reads filter set `index` from its preset of the exporter `kind`. A missing preset, or one that
// cannot be read, leaves the set empty; one read but not exactly keeps what was read. False, with
// the set as it was, for a kind without presets.
bool load_preset(Plugin& p, int kind, int index)
{
    const char16_t* folder = preset_folder(kind);
    if (folder == nullptr)
        return false;
    PropertyFilterList* set = filter_set(p, index);
    const UnicodeString path = p.getUserOrDefaultFile((std::u16string(folder) + kFilterPresets[index]).c_str());
    const xml::ReadKind read =
        read_folder_file(p, path, [set](TStream* s) { return set->Load(s); }, [set](TStream* s) { set->Save(s); });
    if (read == xml::ReadKind::Missing || read == xml::ReadKind::Unreadable)
        set->Clear();
    return true;
}

// A project file of the host: the extension from the last dot, upper-cased, is ".TLM".
bool is_project_file(const UnicodeString& path)
{
    std::u16string_view text(path.c_str(), static_cast<std::size_t>(path.Length()));
    std::size_t dot = text.rfind(u'.');
    if (dot == std::u16string_view::npos)
        return false;
    return UnicodeString(std::u16string(text.substr(dot))).UpperCase() == UnicodeString(u".TLM");
}

// The "mainCSV" sub-file: a document whose one element "path" holds the main status list's path.
void save_main_csv(Plugin& p, TStream* stream)
{
    xml::RootElement written = xml::new_root(u"path");
    written.node.SetText(p.statusColors.getPathToMainCSV());
    written.document.SaveToStream(stream);
}

// One sub-file of the project: how it is written (none for the truck library and the transport
// list, which the plan writes as a pair) and how it is read. A read answers false for a document of
// another kind, an empty one among them. Where looking at the data fills in what it shows anyway,
// `shown` writes it without that, as a save compares it with what the load left; elsewhere the
// data is compared as written.
struct SubFile {
    const char16_t* name;
    void (*save)(Plugin&, TStream*);
    bool (*load)(Plugin&, TStream*);
    void (*shown)(Plugin&, TStream*){nullptr};
};

const SubFile kTruckLibrary{
    u"truckLibrary", nullptr,
    // Read aside first: a library that fails to read leaves the one before, and its transports on it.
    [](Plugin& p, TStream* s) { return p.transportList.ReplaceTrucks(p.truckLibrary, s); }};
const SubFile kTransportList{
    u"transportList", nullptr,
    [](Plugin& p, TStream* s) {
        // The list reads whole or keeps what it had; a document it refuses leaves the plug-in's
        // list empty, so that none of the default transports passes for the project's.
        bool read = false;
        try {
            read = p.transportList.Load(s, p.truckLibrary, &p);
        } catch (...) {
            p.transportList.Clear();
            throw;
        }
        if (!read)
            p.transportList.Clear();
        return read;
    }};
const SubFile kFiltersWholeAssamblies{
    u"filtersWholeAssamblies", [](Plugin& p, TStream* s) { p.filtersWholeAssamblies.Save(s); },
    [](Plugin& p, TStream* s) { return p.filtersWholeAssamblies.Load(s); }};
const SubFile kFiltersMainElements{
    u"filtersMainElements", [](Plugin& p, TStream* s) { p.filtersMainElements.Save(s); },
    [](Plugin& p, TStream* s) { return p.filtersMainElements.Load(s); }};
const SubFile kFiltersDefault{
    u"filtersDefault", [](Plugin& p, TStream* s) { p.filtersDefault.Save(s); },
    [](Plugin& p, TStream* s) { return p.filtersDefault.Load(s); }};
const SubFile kParameters{
    u"parameters", [](Plugin& p, TStream* s) { p.parameterList.saveStored(s); },
    [](Plugin& p, TStream* s) {
        // Names the editor refuses when typed are refused from a project too, and the list stays.
        ParasmeterList read;
        if (!read.load(s) || read.hasUnusableNames())
            return false;
        p.parameterList.swap(read);
        return true;
    },
    // A configuration looked at gets an entry for every group: the planner has changed nothing.
    [](Plugin& p, TStream* s) { p.parameterList.saveShown(s); }};
const SubFile kMainCSV{u"mainCSV", save_main_csv, [](Plugin& p, TStream* s) {
                           p.statusColors.loadedFromProject = true;
                           p.statusColors.loadFromTLM(s);
                           return true;
                       }};

const SubFile* const kSaveOrder[] = {&kTruckLibrary,        &kTransportList, &kFiltersWholeAssamblies,
                                     &kFiltersMainElements, &kFiltersDefault, &kParameters,
                                     &kMainCSV};
// The transport list comes after the truck library it refers to.
const SubFile* const kLoadOrder[] = {&kFiltersWholeAssamblies, &kFiltersMainElements, &kFiltersDefault, &kParameters,
                                     &kTruckLibrary,           &kTransportList,       &kMainCSV};

// The truck library and the transport list name their trucks by the numbers of one save: the
// two are read, kept and written as a pair.
bool in_truck_pair(const SubFile* sub) { return sub == &kTruckLibrary || sub == &kTransportList; }

// A truck number as a stored document gives it, read as the list and the library read it: a
// decimal number that is a whole number within 64 bits, however spelt ("2", "02", "2.0", " 2 ").
// None for anything else ("-1", "T4", "1.5", a number past 64 bits, an empty text).
std::optional<std::uint64_t> truck_number(std::string_view text)
{
    try {
        return XMLValue(UnicodeString::FromUtf8(text)).ToUInt64();
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// The ids of a truck library document's trucks, in their order, as written there.
std::vector<std::string> truck_ids(const std::string& document)
{
    TMemoryStream stream;
    stream.WriteBuffer(document.data(), static_cast<std::int64_t>(document.size()));
    stream.SetPosition(0);
    std::vector<std::string> ids;
    const xml::RootElement read = xml::read_root(&stream, u"TruckLibrary");
    for (IXMLNode truck : read.node.children(u"Truck"))
        ids.push_back(win::utf16_to_utf8(truck.Attributes(u"id").Text().str()));
    return ids;
}

std::string list_read_back(const std::string& list, const std::string& written,
                           const std::map<std::uint64_t, std::string>& renumbered);

// Whether the truck library and the transport list as stored (`stored`, the list absent when the
// project has none) come back whole in what a save writes now (`written`). A save numbers the
// trucks anew, so the stored numbers are compared through the places of their trucks. Empty when
// they do; otherwise what does not.
std::string pair_read_back(const std::map<const SubFile*, std::string>& stored,
                           const std::map<const SubFile*, std::string>& written)
{
    const std::string& library = stored.at(&kTruckLibrary);
    const std::vector<std::string> storedIds = truck_ids(library);
    const std::vector<std::string> writtenIds = truck_ids(written.at(&kTruckLibrary));
    if (storedIds.size() != writtenIds.size())
        return "the library's trucks are not written back one for one";
    std::map<std::uint64_t, std::string> renumbered{{0, "0"}};
    for (std::size_t i = 0; i < storedIds.size(); ++i) {
        std::optional<std::uint64_t> id = truck_number(storedIds[i]);
        // The library's reader refuses a truck numbered 0 or twice; this holds whatever it lets by.
        if (!id || *id == 0 || !renumbered.emplace(*id, writtenIds[i]).second)
            return "the truck number \"" + storedIds[i] + "\" is no key of one truck";
    }
    xml::ReadBackRules libraryRules;
    libraryRules.ignoredAttributes = {{"TruckLibrary", "pairing"}, {"Truck", "id"}};
    if (xml::Comparison same = xml::compare_read_back(library, written.at(&kTruckLibrary), libraryRules); !same)
        return same.difference;
    auto list = stored.find(&kTransportList);
    if (list == stored.end())
        return {};
    return list_read_back(list->second, written.at(&kTransportList), renumbered);
}

// Whether a transport list as stored comes back whole in what a save writes now (`written`), its
// truck numbers read as the numbers `renumbered` gives them. Empty when it does; otherwise what
// does not.
std::string list_read_back(const std::string& list, const std::string& written,
                           const std::map<std::uint64_t, std::string>& renumbered)
{
    xml::ReadBackRules listRules;
    listRules.ignoredAttributes = {{"TransportList", "pairing"}};
    listRules.mappedParent = "Transport";
    listRules.mappedElement = "truck";
    listRules.map = [&renumbered](std::string_view text) -> std::optional<std::string> {
        std::optional<std::uint64_t> id = truck_number(text);
        auto found = id ? renumbered.find(*id) : renumbered.end();
        if (found == renumbered.end())
            return std::nullopt;
        return found->second;
    };
    return xml::compare_read_back(list, written, listRules).difference;
}

// The content of one sub-file as a save would write it now. The truck library and the transport
// list are written together, by one operation of the plan, the first time either is asked for;
// `pair` holds both for the save that asks.
std::string write_sub_file(Plugin& p, const SubFile* sub, std::map<const SubFile*, std::string>& pair)
{
    if (in_truck_pair(sub)) {
        if (pair.empty()) {
            TMemoryStream trucks;
            TMemoryStream list;
            p.transportList.Save(p.truckLibrary, &trucks, &list);
            pair[&kTruckLibrary] = xml::bytes_of(trucks);
            pair[&kTransportList] = xml::bytes_of(list);
        }
        return pair.at(sub);
    }
    TMemoryStream stream;
    sub->save(p, &stream);
    return xml::bytes_of(stream);
}

// A sub-file's data as a save compares it with what the load left, `written` being what a save
// would write now.
std::string compared_form(Plugin& p, const SubFile* sub, const std::string& written)
{
    if (sub->shown == nullptr)
        return written;
    TMemoryStream stream;
    sub->shown(p, &stream);
    return xml::bytes_of(stream);
}

// Every sub-file's data as a save compares it, in the save order. `pair` holds the truck library
// and the transport list as written now, when they were written already.
std::map<std::u16string, std::string> compared_all(Plugin& p, std::map<const SubFile*, std::string> pair = {})
{
    std::map<std::u16string, std::string> contents;
    for (const SubFile* sub : kSaveOrder)
        contents[sub->name] = compared_form(p, sub, write_sub_file(p, sub, pair));
    return contents;
}

// The index of the filter set a sub-file holds; -1 for the other sub-files.
int filter_set_of(const SubFile* sub)
{
    const SubFile* const sets[] = {&kFiltersWholeAssamblies, &kFiltersMainElements, &kFiltersDefault};
    auto found = std::find(std::begin(sets), std::end(sets), sub);
    return found != std::end(sets) ? static_cast<int>(found - std::begin(sets)) : -1;
}

// What the window refreshes after a sub-file was read (or, for the parameters, looked for).
void refresh_after(const SubFile* sub, bool found)
{
    if (sub == &kParameters)
        refreshWindow(frm_choose_properties);
    else if (sub == &kTruckLibrary && found)
        refreshWindow(frm_truck_library);
    else if (sub == &kTransportList && found)
        refreshWindow(frm_transport_list);
}

// 1 Tekla, 2 AVEVA Bocad, 3 Bocad, by the property-set names; a later matching name wins.
int recognise_exporter(property::Cache& cache)
{
    int kind = kNoExporter;
    for (const char16_t* name : cache.setNames) {
        if (name == nullptr)
            continue;
        std::u16string_view text(name);
        if (text.find(u"Tekla") != std::u16string_view::npos)
            kind = kTeklaExporter;
        else if (text.find(u"AVEVA_Bocad") != std::u16string_view::npos)
            kind = kAvevaBocadExporter;
        else if (text.find(u"Bocad") != std::u16string_view::npos)
            kind = kBocadExporter;
    }
    return kind;
}

// A filter set whose sub-file failed takes the presets of the model's exporter `kind`, as an
// exported model's load gives them; for no exporter it keeps what it `held`, and the default set
// is emptied.
void fall_back_to_presets(Plugin& p, int kind, int index, std::vector<PropertyFilter> held)
{
    if (load_preset(p, kind, index))
        return;
    PropertyFilterList* set = filter_set(p, index);
    if (set == &p.filtersDefault)
        set->Clear();
    else
        set->filters = std::move(held);
}

// One sub-file as the project holds it.
struct StoredSubFile {
    bool found{false};
    bool bounded{false};  // within the bound of any plan's sub-file
    bool whole{false};    // read to its stated size
    TMemoryStream bytes;
};

// Reads the plug-in's sub-files of the open project. A sub-file that fails does not stop the
// others; it is kept as the project stores it until the data it held is replaced, and one
// "error.load" tells the user. A filter set missing from a project that holds the plug-in's other
// sub-files fails as a damaged one does.
// Answers the truck library and the transport list as a save writes them after the read, when it
// wrote them to compare them: nothing of the plan changes before the load ends.
std::map<const SubFile*, std::string> read_sub_files(Plugin& p)
{
    std::map<const SubFile*, std::string> written;
    PluginTLMReader reader(p.pluginHandle, TlmSubDirectory);
    // All are read first: whether one is missing depends on the others.
    std::map<const SubFile*, StoredSubFile> stored;
    bool savedWithPlugin = false;
    for (const SubFile* sub : kLoadOrder) {
        StoredSubFile& read = stored[sub];
        read.found = reader.begin_read_tlm(sub->name);
        if (!read.found)
            continue;
        savedWithPlugin = true;
        unsigned int size = reader.get_tlm_size();
        // A sub-file past the bound is made to exhaust memory, not by the plug-in: it is not
        // read, and the project's own copy stays.
        read.bounded = size <= kMaxSubFileSize;
        unsigned int got = 0;
        if (read.bounded) {
            read.bytes.SetSize(size);
            got = size != 0 ? reader.read_tlm(read.bytes.Memory(), size) : 0;
        }
        read.whole = read.bounded && got == size;
    }

    bool failed = false;
    bool libraryRead = false;
    std::optional<int> exporter;
    // The whole bytes of each sub-file of the pair that the project has.
    std::map<const SubFile*, std::string> pairBytes;
    for (const SubFile* sub : kLoadOrder) {
        StoredSubFile& read = stored[sub];
        TMemoryStream& stream = read.bytes;
        const int filters = filter_set_of(sub);
        // The weights of the loads come through the filters: without its set, every load of the
        // plan would read 0 with no word. Without its parameters, the project would show those of
        // the project opened before.
        const bool missing = !read.found && (filters >= 0 || sub == &kParameters) && savedWithPlugin;
        if (read.found || missing) {
            if (in_truck_pair(sub) && read.whole)
                pairBytes[sub] = xml::bytes_of(stream);
            // A transport list pairs only with the truck library of its own project; the ids of
            // any other library would put its transports on unrelated trucks.
            if (sub == &kTransportList && !libraryRead)
                p.truckLibrary.ForgetIds();
            std::vector<PropertyFilter> before;
            bool shownAsRead = false;
            if (filters >= 0)
                before = filter_set(p, filters)->filters;
            try {
                if (missing)
                    throw EReadError(u"The project lacks the sub-file.");
                if (!read.bounded)
                    throw EReadError(u"The sub-file is larger than any plan.");
                if (!read.whole)
                    throw EReadError(u"The sub-file was read short.");
                if (!sub->load(p, &stream))
                    throw EReadError(u"The sub-file holds no document of its kind.");
                // Without the project's library every transport is on no truck: the list comes
                // back whole only where it names none (a truck it names would be written back as
                // 0) and holds nothing else the reader passed over. Beside a library read, the
                // pair's read-back below compares both.
                if (sub == &kTransportList && !libraryRead) {
                    static_cast<void>(write_sub_file(p, &kTransportList, written));
                    std::string difference = list_read_back(xml::bytes_of(stream), written.at(&kTransportList), {{0, "0"}});
                    if (!difference.empty()) {
                        shownAsRead = true;
                        throw EReadError(UnicodeString::FromUtf8(difference.c_str()));
                    }
                }
                libraryRead = libraryRead || sub == &kTruckLibrary;
                // A value read as a default, an entry given twice or an element passed over would
                // be written back as something else: what was read is shown, the stored bytes
                // kept. The pair is compared once both are read.
                if (!in_truck_pair(sub)) {
                    std::map<const SubFile*, std::string> none;
                    const xml::Comparison same = xml::compare_read_back(xml::bytes_of(stream), write_sub_file(p, sub, none),
                                                                        GroupConfigList::readBackRules());
                    if (!same) {
                        shownAsRead = true;
                        throw EReadError(UnicodeString::FromUtf8(same.difference.c_str()));
                    }
                }
            } catch (...) {
                failed = true;
                Plugin::KeptSubFile& kept = p.keptSubFiles[sub->name];
                // A missing sub-file is kept absent: the project has no copy to write back.
                kept.inProject = read.found;
                kept.complete = read.found && read.whole;
                if (kept.complete)
                    kept.stored = xml::bytes_of(stream);
                // The weights of the loads, and every other value the plan's rules read, come
                // through the filters: a set that failed to read is put right before the
                // transports are read. One read whole but not exactly is shown as read.
                if (filters >= 0 && !shownAsRead) {
                    if (!exporter)
                        exporter = recognise_exporter(*p.getPropertyCache());
                    fall_back_to_presets(p, *exporter, filters, std::move(before));
                }
                // Parameters that could not be read give way to the plug-in folder's, not to
                // those of the project opened before.
                if (sub == &kParameters && !shownAsRead)
                    p.LoadDefaultParameters();
            }
        }
        // A project's parameters are its own or the plug-in folder's, never those of the project
        // opened before, also where the project holds no data of the plug-in at all.
        if (sub == &kParameters && !read.found && !missing)
            p.LoadDefaultParameters();
        refresh_after(sub, read.found);
    }

    // A library read without a list of its own replaced the trucks the default transports were
    // made on: they are made anew on its first truck, as a new model's are.
    if (libraryRead && !stored[&kTransportList].found) {
        p.transportList.Clear();
        if (!p.truckLibrary.trucks.empty())
            p.FillTransportList();
        refreshWindow(frm_transport_list);
    }

    // The pair read whole must come back whole: a truck's value read as a default would be
    // written over what the project stores.
    if (libraryRead && !p.keptSubFiles.contains(kTruckLibrary.name) && !p.keptSubFiles.contains(kTransportList.name)) {
        static_cast<void>(write_sub_file(p, &kTruckLibrary, written));
        if (!pair_read_back(pairBytes, written).empty()) {
            failed = true;
            for (const SubFile* sub : {&kTruckLibrary, &kTransportList}) {
                Plugin::KeptSubFile& kept = p.keptSubFiles[sub->name];
                kept.inProject = stored[sub].found;
                if (auto bytes = pairBytes.find(sub); bytes != pairBytes.end()) {
                    kept.stored = bytes->second;
                    kept.complete = true;
                }
            }
        }
    }

    // When one of the pair failed, the other is kept as the project has it too (or kept absent),
    // so that a save cannot write a list numbered against other trucks than its library's.
    bool libraryKept = p.keptSubFiles.contains(kTruckLibrary.name);
    if (libraryKept != p.keptSubFiles.contains(kTransportList.name)) {
        const SubFile* other = libraryKept ? &kTransportList : &kTruckLibrary;
        Plugin::KeptSubFile& kept = p.keptSubFiles[other->name];
        kept.inProject = stored[other].found;
        if (auto bytes = pairBytes.find(other); bytes != pairBytes.end()) {
            kept.stored = bytes->second;
            kept.complete = true;
        }
    }

    if (!p.keptSubFiles.empty()) {
        std::map<std::u16string, std::string> now = compared_all(p, written);
        for (auto& [name, kept] : p.keptSubFiles)
            kept.asLoaded = now[name];
    }
    if (failed)
        p.message_box("error.load", MB_ICONERROR);
    return written;
}

// The sub-files whose data a window chooses: the list the chooser shows, the parameters for the
// parameter list editor.
std::vector<const SubFile*> sub_files_reported_by(Plugin& p, TForm* reporter)
{
    if (reporter != nullptr && reporter == frm_choose_properties) {
        const SubFile* const sets[] = {&kFiltersWholeAssamblies, &kFiltersMainElements, &kFiltersDefault};
        for (int i = 0; i < 3; ++i)
            if (frm_choose_properties->currentList == filter_set(p, i))
                return {sets[i]};
        return {};
    }
    if (reporter != nullptr && reporter == frm_params)
        return {&kParameters};
    return {};
}

// What a planner knows as one kind of data: the sub-files that hold it, in the save order; the
// question asked before a save replaces what the project stores of it and the plug-in could not
// read; and its name when a save could not write it. The truck library and the transport list
// are written together or not at all, every other sub-file on its own.
struct DataKind {
    std::vector<const SubFile*> subFiles;
    bool together;
    const char* question;
    const char* name;
};

const DataKind kDataKinds[] = {
    {{&kTruckLibrary, &kTransportList}, true, "question.replaceTransportList", "notSaved.transportList"},
    {{&kFiltersWholeAssamblies, &kFiltersMainElements, &kFiltersDefault},
     false,
     "question.replaceFilters",
     "notSaved.filters"},
    {{&kParameters}, false, "question.replaceParameters", "notSaved.parameters"},
    {{&kMainCSV}, false, "question.replaceStatusPath", "notSaved.statusPath"},
};

// The open project's sub-files as a save meets them: written through the host, and read back
// when a write of the pair must be undone.
class ProjectWrites {
public:
    explicit ProjectWrites(void* handle) : m_writer(handle, TlmSubDirectory), m_reader(handle, TlmSubDirectory) {}

    // Writes the sub-file whole; false when the host does not take it. One past the bound is
    // never offered: no project could read it back.
    bool write(const SubFile* sub, const std::string& content)
    {
        if (content.size() > kMaxSubFileSize)
            return false;
        if (!m_writer.begin_write_tlm(sub->name) ||
            !m_writer.write_tlm(const_cast<char*>(content.data()), static_cast<unsigned int>(content.size())))
            return false;
        m_written[sub->name] = content;
        return true;
    }

    // What the host took of each sub-file: the project's file holds it once the host writes it.
    std::map<std::u16string, std::string>& written() { return m_written; }

    // Whether the project holds a copy of the sub-file within the bound, as it stood before this
    // save.
    bool has_copy(const SubFile* sub)
    {
        return m_reader.begin_read_tlm(sub->name) && m_reader.get_tlm_size() <= kMaxSubFileSize;
    }

    // That copy, when it reads whole.
    std::optional<std::string> copy(const SubFile* sub)
    {
        if (!has_copy(sub))
            return std::nullopt;
        std::string bytes(m_reader.get_tlm_size(), '\0');
        if (!bytes.empty() && m_reader.read_tlm(bytes.data(), static_cast<unsigned int>(bytes.size())) != bytes.size())
            return std::nullopt;
        return bytes;
    }

    // A sub-file with the content a save writes.
    using Content = std::pair<const SubFile*, const std::string*>;

    // Writes both documents of the pair or, as far as the host lets it, neither: the one the
    // project can be given back goes first, and is written again as stored when the other fails.
    bool write_pair(Content library, Content list)
    {
        if (library.second->size() > kMaxSubFileSize || list.second->size() > kMaxSubFileSize)
            return false;
        Content first = library;
        Content second = list;
        if (!has_copy(library.first) && has_copy(list.first))
            std::swap(first, second);
        if (!write(first.first, *first.second))
            return false;
        if (write(second.first, *second.second))
            return true;
        if (std::optional<std::string> stored = copy(first.first))
            static_cast<void>(write(first.first, *stored));
        return false;
    }

private:
    PluginTLMWriter m_writer;
    PluginTLMReader m_reader;
    std::map<std::u16string, std::string> m_written;
};

// One sub-file in a save: what it holds now, as written and as compared with what the load left,
// its entry among the kept sub-files (null for none), and whether the save keeps what the project
// stores rather than writing it anew.
struct Saving {
    const SubFile* sub;
    Plugin::KeptSubFile* kept;
    std::string now;
    std::string compared{};
    bool keep{false};
};

// Saves the sub-files of one kind; false when one of them could not be written, whose copy in
// the project then stays as it was. A kept sub-file stays as stored while the planner has changed
// nothing it holds and the data is still what the load left; the pair stays only while both do.
// Before one the project holds is replaced, the planner is asked, once for the kind.
bool save_kind(Plugin& p, const DataKind& kind, std::map<const SubFile*, std::string>& pair, ProjectWrites& project)
{
    // The pair is one unit, every other sub-file a unit of its own.
    std::vector<std::vector<Saving>> units;
    for (const SubFile* sub : kind.subFiles) {
        if (units.empty() || !kind.together)
            units.emplace_back();
        auto kept = p.keptSubFiles.find(sub->name);
        units.back().push_back({sub, kept != p.keptSubFiles.end() ? &kept->second : nullptr, {}});
    }

    bool saved = true;
    std::vector<bool> replacesUnread(units.size(), false);
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::vector<Saving>& unit = units[i];
        try {
            for (Saving& saving : unit) {
                saving.now = write_sub_file(p, saving.sub, pair);
                // Only a kept sub-file is compared with what the load left.
                if (saving.kept != nullptr)
                    saving.compared = compared_form(p, saving.sub, saving.now);
            }
        } catch (...) {
            // Nothing of a unit whose writer raised is written.
            unit.clear();
            saved = false;
            continue;
        }
        const bool keep = std::all_of(unit.begin(), unit.end(), [](const Saving& s) {
            return s.kept != nullptr && !s.kept->chosen && s.kept->asLoaded == s.compared;
        });
        for (Saving& saving : unit)
            saving.keep = keep;
        replacesUnread[i] = !keep && std::any_of(unit.begin(), unit.end(), [](const Saving& s) {
            return s.kept != nullptr && s.kept->inProject;
        });
    }

    // No keeps what the project stores; the data shown becomes what later saves compare with. No
    // is the default: a key pressed without reading loses nothing.
    if (std::find(replacesUnread.begin(), replacesUnread.end(), true) != replacesUnread.end() &&
        !p.confirm_message(kind.question, MB_DEFBUTTON2)) {
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (!replacesUnread[i])
                continue;
            for (Saving& saving : units[i]) {
                // Both of the pair are kept or neither is.
                assert(saving.kept != nullptr);
                saving.keep = true;
                saving.kept->chosen = false;
                saving.kept->asLoaded = saving.compared;
            }
        }
    }

    for (std::vector<Saving>& unit : units) {
        // What each sub-file of the unit writes: its data now, the bytes stored, or nothing.
        std::vector<ProjectWrites::Content> contents;
        for (const Saving& saving : unit) {
            if (!saving.keep)
                contents.emplace_back(saving.sub, &saving.now);
            else if (saving.kept->complete)
                contents.emplace_back(saving.sub, &saving.kept->stored);
        }
        bool written = true;
        if (contents.size() == 2)
            written = project.write_pair(contents[0], contents[1]);
        else if (contents.size() == 1)
            written = project.write(contents[0].first, *contents[0].second);
        saved = saved && written;
        // The data written anew, or agreed to, is the planner's: it is no longer kept.
        for (const Saving& saving : unit)
            if (!saving.keep && saving.kept != nullptr)
                p.keptSubFiles.erase(saving.sub->name);
    }
    return saved;
}

}

void Plugin::resolveSave()
{
    if (!handedSave)
        return;
    HandedSave handed = std::move(*handedSave);
    handedSave.reset();
    // The host tells nothing after a save: what its project holds now says whether the file was
    // written. A host that has not written it still gives the sub-files it opened with.
    PluginTLMReader reader(pluginHandle, TlmSubDirectory);
    const bool reached = std::all_of(handed.written.begin(), handed.written.end(), [&reader](const auto& sub) {
        if (!reader.begin_read_tlm(sub.first.c_str()) || reader.get_tlm_size() != sub.second.size())
            return false;
        std::string bytes(sub.second.size(), '\0');
        return bytes.empty() || (reader.read_tlm(bytes.data(), static_cast<unsigned int>(bytes.size())) == bytes.size() &&
                                 bytes == sub.second);
    });
    if (reached) {
        for (auto& [name, form] : handed.forms)
            projectForms[name] = std::move(form);
    } else {
        // The file still holds what it held, and the host's mark is what it was before that save,
        // or, where the host could not be read back at all, anything: the next mark is told.
        needSaveUnknown = true;
    }
}

void Plugin::markByContent()
{
    // Only what the project's file holds may clear the mark.
    resolveSave();
    const bool chosen = std::any_of(keptSubFiles.begin(), keptSubFiles.end(), [](const auto& kept) { return kept.second.chosen; });
    dataWasChanged(chosen || compared_all(*this) != projectForms);
}

void Plugin::dataChosen(TForm* reporter)
{
    for (const SubFile* sub : sub_files_reported_by(*this, reporter)) {
        if (auto kept = keptSubFiles.find(sub->name); kept != keptSubFiles.end())
            kept->second.chosen = true;
    }
    dataChanged(reporter);
}

void Plugin::on_model_load()
{
    vcl_kv::PluginBase::on_model_load();
    // Everything read from the previous model goes before anything reads the new one.
    propertyCache.reset();
    objectTree.reset();
    m_assemblyInfoResults.reset();
    assemblyInfoCache.clear();
    m_panelShownBySelection = {};
    m_panelFilled = {};
    if (frm_choose_properties != nullptr)
        frm_choose_properties->onModelLoad();
    if (frm_params != nullptr)
        frm_params->onModelLoad();

    bool added = viewer::file_was_added(pluginHandle);
    for (auto& [parameter, gui] : parameterGuis) {
        if (gui.valuesWindow != nullptr)
            gui.valuesWindow->Hide();
        if (gui.filterWindow != nullptr)
            gui.filterWindow->Hide();
        if (added)
            continue;
        if (gui.valuesWindow != nullptr)
            gui.valuesWindow->releaseGroups();
        parameter->groups.clear();
    }
    if (added)
        return;

    // A new project: its first change must mark it again.
    needSave = false;
    needSaveUnknown = false;
    handedSave.reset();
    keptSubFiles.clear();
    // The details window lets go of its transport before the transport is freed.
    if (frm_transport_details != nullptr) {
        frm_transport_details->transport = nullptr;
        frm_transport_details->Hide();
    }
    transportList.Clear();
    refreshWindow(frm_transport_list);
    LoadDefaultTruckLibrary();
    refreshWindow(frm_truck_library);
    if (!truckLibrary.trucks.empty()) {
        FillTransportList();
        refreshWindow(frm_transport_list);
    }
    const char16_t* path = viewer::get_loaded_ifc_path(pluginHandle);
    modelPath = path != nullptr ? UnicodeString(path) : UnicodeString();
    bool project = is_project_file(modelPath);
    // The project's plan, the selection and the exporter's recognition below need both.
    buildModelCaches();
    std::map<const SubFile*, std::string> plan;
    if (project)
        plan = read_sub_files(*this);

    updateGroupButtons();
    assemblyInfoCache.clear();
    on_selection_change();

    exporterKind = kNoExporter;
    exporterKind = recognise_exporter(*getPropertyCache());
    if (!modelPath.IsEmpty() && !project) {
        LoadFilters();
        // The assembly values depend on the whole-assembly filters just replaced.
        assemblyInfoCache.clear();
    }
    // The chooser's rows follow the lists the load replaced, shown or not.
    if (frm_choose_properties != nullptr)
        frm_choose_properties->UpdateData();
    // What the project holds from now on: a change is what differs from it.
    projectForms = compared_all(*this, std::move(plan));
}

void Plugin::on_save_tlm()
{
    vcl_kv::PluginBase::on_save_tlm();
    // A save before this one that is still unsettled is settled first: its mark decides this one's.
    resolveSave();
    ProjectWrites project(pluginHandle);
    std::map<const SubFile*, std::string> pair;
    std::u16string notSaved;
    std::vector<const DataKind*> saved;
    for (const DataKind& kind : kDataKinds) {
        if (save_kind(*this, kind, pair, project))
            saved.push_back(&kind);
        else
            notSaved += u"\n" + std::u16string(get_text(kind.name));
    }
    // Once the host has written its file, the project holds what was written, or kept at the
    // planner's word: the data as it stands is then no change of it. What was not written still
    // differs. Until the project is read back (resolveSave) the mark compares with what the file
    // held before, so a change taken back after a save that never reached the file keeps the mark.
    const std::map<std::u16string, std::string> now = compared_all(*this);
    HandedSave handed;
    handed.written = std::move(project.written());
    for (const DataKind* kind : saved)
        for (const SubFile* sub : kind->subFiles)
            handed.forms[sub->name] = now.at(sub->name);
    handedSave = std::move(handed);
    if (!notSaved.empty()) {
        // The mark stays: what was not written is still to be saved.
        std::u16string text = get_text("error.notSaved") + notSaved;
        Application->MessageBox(text.c_str(), pluginName.c_str(), MB_ICONERROR);
        return;
    }
    // The host clears its mark only when it writes the file.
    if (needSave || needSaveUnknown) {
        viewer::need_save_tlm(pluginHandle, false);
        needSave = false;
        needSaveUnknown = false;
    }
}

void Plugin::LoadFilters()
{
    // Each set is read on its own: a preset that fails empties only its set.
    for (int i = 0; i < 3; ++i) {
        if (!load_preset(*this, exporterKind, i)) {
            filtersDefault.Clear();
            return;
        }
    }
}

void Plugin::SaveFilters()
{
    const char16_t* folder = preset_folder(exporterKind);
    try {
        for (int i = 0; i < 3; ++i) {
            std::u16string name = std::u16string(folder != nullptr ? folder : u"") + kFilterPresets[i];
            TMemoryStream stream;
            filter_set(*this, i)->Save(&stream);
            stream.SaveToFile(get_user_data_file(name.c_str()));
        }
    } catch (...) {
        // Presets that cannot be written stay as they were; nothing asks for them to be reported.
    }
}

void Plugin::LoadDefaultTruckLibrary()
{
    // A default file that cannot be read leaves no trucks, rather than those of the model before.
    // Its numbers bind no list: a write numbers them anew.
    xml::ReadBackRules rules;
    rules.ignoredAttributes = {{"TruckLibrary", "pairing"}, {"Truck", "id"}};
    const xml::ReadKind read = read_folder_file(
        *this, getDefaultFile(u"truckLibrary.tlf"), [this](TStream* s) { return transportList.ReplaceTrucks(truckLibrary, s); },
        [this](TStream* s) { truckLibrary.Save(s); }, rules);
    if (read == xml::ReadKind::Missing || read == xml::ReadKind::Unreadable)
        transportList.ClearTrucks(truckLibrary);
}

void Plugin::LoadDefaultParameters()
{
    // A file with names the ribbon cannot tell apart is no parameter file either.
    ParasmeterList read;
    const xml::ReadKind result = read_folder_file(
        *this, getDefaultFile(u"parameters.xml"), [&read](TStream* s) { return read.load(s) && !read.hasUnusableNames(); },
        [&read](TStream* s) { read.save(s); }, GroupConfigList::readBackRules());
    parameterList.clear();
    if (result == xml::ReadKind::Exact || result == xml::ReadKind::Inexact)
        parameterList.swap(read);
}

void Plugin::tellUnreadFile(const UnicodeString& path)
{
    if (!toldFiles.insert(path.str()).second)
        return;
    const std::u16string text = xml::unread_file_text(get_text("error.loadFile"), path);
    Application->MessageBox(text.c_str(), pluginName.c_str(), MB_ICONERROR);
}

void Plugin::LoadDefaults()
{
    LoadFilters();
    LoadDefaultParameters();
    LoadDefaultTruckLibrary();
}

void Plugin::FillTransportList()
{
    assert(!truckLibrary.trucks.empty());
    Truck& truck = *truckLibrary.trucks.front();
    for (ColorValue color : kTransportColors)
        transportList.AddTransport(truckLibrary, truck)->color = color;
}

void Plugin::buildModelCaches()
{
    if (propertyCache || objectTree)
        return;
    property::Cache::Collector names;
    property::FastIterator rows(pluginHandle);
    objectTree = std::make_unique<cpp::ObjectTree<ObjData>>(pluginHandle, property::Cache::objectIds(pluginHandle),
                                                            [&](std::uint64_t id) {
                                                                rows.begin(id, 0);
                                                                names.add(rows);
                                                            });
    propertyCache = names.finish();
}

property::Cache* Plugin::getPropertyCache()
{
    if (!propertyCache)
        propertyCache = std::make_unique<property::Cache>(pluginHandle);
    return propertyCache.get();
}

cpp::ObjectTree<ObjData>* Plugin::getObjectTree()
{
    if (!objectTree)
        objectTree = std::make_unique<cpp::ObjectTree<ObjData>>(pluginHandle);
    return objectTree.get();
}

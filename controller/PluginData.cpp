#include "controller/Plugin.h"

#include "core/ColorValue.h"
#include "core/PropertyCache.h"
#include "controller/TlmSubDirectory.h"
#include "host/PluginTLMReader.h"
#include "host/ViewerApi.h"
#include "parameter_ui/Tfrm_choose_properties.h"
#include "parameter_ui/Tfrm_coloring_settings.h"
#include "parameter_ui/Tfrm_filter.h"
#include "parameter_ui/Tfrm_params.h"
#include "parameter_ui/Tfrm_values.h"
#include "platform/vcl/Streams.h"
#include "platform/win/MessageBoxes.h"
#include "platform/xmldom/XMLDocument.h"
#include "transport_ui/Tfrm_transport_details.h"
#include "transport_ui/Tfrm_transport_list.h"
#include "transport_ui/Tfrm_truck_library.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <set>
#include <string_view>

const char16_t* const TlmSubDirectory = u"kutarn/";

namespace {

// The file names of the three filter sets' presets, in the order of the sets.
const char16_t* const kFilterPresets[] = {u"filtersWholeAssamblies.xml", u"filtersMainElements.xml", u"filtersDefault.xml"};

// The colours of the default transports 1 to 20, red in the lowest byte, alpha 255.
constexpr std::uint32_t rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return red | green << 8 | blue << 16 | 0xFF000000u;
}
const std::uint32_t kTransportColors[20] = {
    rgb(255, 128, 128), rgb(255, 255, 128), rgb(128, 255, 128), rgb(0, 128, 255),   rgb(255, 128, 255),
    rgb(0, 128, 128),   rgb(255, 128, 0),   rgb(0, 0, 255),     rgb(128, 64, 64),   rgb(128, 255, 0),
    rgb(255, 0, 128),   rgb(128, 255, 255), rgb(128, 0, 255),   rgb(246, 193, 68),  rgb(91, 192, 150),
    rgb(74, 86, 116),   rgb(255, 0, 0),     rgb(111, 221, 255), rgb(157, 111, 255), rgb(176, 176, 176),
};

// The preset folder of an exporter kind; null for none.
const char16_t* preset_folder(int exporterKind)
{
    switch (exporterKind) {
    case 1:
        return u"tekla/";
    case 2:
        return u"bocad/";
    case 3:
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

// Refills a window from the plug-in data when it is open.
template <typename Window>
void refresh(Window* window)
{
    if (window != nullptr && window->Visible())
        window->UpdateData();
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
void save_main_csv(Plugin&, TStream* stream)
{
    IXMLDocument document = NewXMLDocument();
    document.SetActive(true);
    document.SetEncoding(u"UTF-8");
    IXMLNode root = document.AddChild(u"path");
    root.SetText(frm_coloring_settings != nullptr ? frm_coloring_settings->getPathToMainCSV() : UnicodeString());
    document.SaveToStream(stream);
}

// One sub-file of the project: how it is written and how it is read.
struct SubFile {
    const char16_t* name;
    void (*save)(Plugin&, TStream*);
    void (*load)(Plugin&, TStream*);
};

const SubFile kTruckLibrary{
    u"truckLibrary", [](Plugin& p, TStream* s) { p.truckLibrary.Save(s); },
    [](Plugin& p, TStream* s) { p.truckLibrary.Load(s, false); }};
const SubFile kTransportList{
    u"transportList", [](Plugin& p, TStream* s) { p.transportList.Save(s); },
    [](Plugin& p, TStream* s) { p.transportList.Load(s, p.truckLibrary, &p); }};
const SubFile kFiltersWholeAssamblies{
    u"filtersWholeAssamblies", [](Plugin& p, TStream* s) { p.filtersWholeAssamblies.Save(s); },
    [](Plugin& p, TStream* s) { p.filtersWholeAssamblies.Load(s); }};
const SubFile kFiltersMainElements{
    u"filtersMainElements", [](Plugin& p, TStream* s) { p.filtersMainElements.Save(s); },
    [](Plugin& p, TStream* s) { p.filtersMainElements.Load(s); }};
const SubFile kFiltersDefault{
    u"filtersDefault", [](Plugin& p, TStream* s) { p.filtersDefault.Save(s); },
    [](Plugin& p, TStream* s) { p.filtersDefault.Load(s); }};
const SubFile kParameters{
    u"parameters", [](Plugin& p, TStream* s) { p.parameterList.save(s); },
    [](Plugin& p, TStream* s) { p.parameterList.load(s); }};
const SubFile kMainCSV{u"mainCSV", save_main_csv, [](Plugin&, TStream* s) {
                           if (frm_coloring_settings == nullptr)
                               return;
                           frm_coloring_settings->loadedFromProject = true;
                           frm_coloring_settings->loadFromTLM(s);
                       }};

// The truck library comes before the transport list, whose truck ids are the library's numbers
// of the same save.
const SubFile* const kSaveOrder[] = {&kTruckLibrary,        &kTransportList, &kFiltersWholeAssamblies,
                                     &kFiltersMainElements, &kFiltersDefault, &kParameters,
                                     &kMainCSV};
// The transport list comes after the truck library it refers to.
const SubFile* const kLoadOrder[] = {&kFiltersWholeAssamblies, &kFiltersMainElements, &kFiltersDefault, &kParameters,
                                     &kTruckLibrary,           &kTransportList,       &kMainCSV};

std::string content_of(TMemoryStream& stream)
{
    const char* bytes = static_cast<const char*>(stream.Memory());
    return bytes != nullptr ? std::string(bytes, static_cast<std::size_t>(stream.Size())) : std::string();
}

// Every sub-file as a save would write it now, in the save order.
std::map<std::u16string, std::string> serialise_all(Plugin& p)
{
    std::map<std::u16string, std::string> contents;
    for (const SubFile* sub : kSaveOrder) {
        TMemoryStream stream;
        sub->save(p, &stream);
        contents[sub->name] = content_of(stream);
    }
    return contents;
}

// What the window refreshes after a sub-file was read (or, for the parameters, looked for).
void refresh_after(const SubFile* sub, bool found)
{
    if (sub == &kParameters)
        refresh(frm_choose_properties);
    else if (sub == &kTruckLibrary && found)
        refresh(frm_truck_library);
    else if (sub == &kTransportList && found)
        refresh(frm_transport_list);
}

// Every transport rides on a truck of the library or on its empty truck, and each truck of the
// library counts the transports on it.
void bind_transports_to_library(Plugin& p)
{
    std::set<Truck*> library(p.truckLibrary.trucks.begin(), p.truckLibrary.trucks.end());
    for (TruckLibrary::TruckItem* truck : p.truckLibrary.trucks)
        truck->useCount = 0;
    for (Transport* transport : p.transportList.transports) {
        if (library.contains(transport->truck))
            transport->truck->add_use();
        else
            transport->truck = &p.truckLibrary.emptyTruck;
    }
}

// Reads the plug-in's sub-files of the open project. A sub-file that fails does not stop the
// others; it is kept as the project stores it until the data it held is replaced, and one
// "error.load" tells the user.
void read_sub_files(Plugin& p)
{
    PluginTLMReader reader(p.pluginHandle, TlmSubDirectory);
    bool failed = false;
    std::string transportListBytes;
    for (const SubFile* sub : kLoadOrder) {
        bool found = reader.begin_read_tlm(sub->name);
        if (found) {
            unsigned int size = reader.get_tlm_size();
            TMemoryStream stream;
            stream.SetSize(size);
            unsigned int got = size != 0 ? reader.read_tlm(stream.Memory(), size) : 0;
            if (sub == &kTransportList)
                transportListBytes = content_of(stream);
            try {
                if (got != size)
                    throw EReadError(u"The sub-file was read short.");
                sub->load(p, &stream);
            } catch (...) {
                failed = true;
                Plugin::KeptSubFile& kept = p.keptSubFiles[sub->name];
                kept.complete = got == size;
                if (kept.complete)
                    kept.stored = content_of(stream);
            }
        }
        // No transport may point at a truck of the library just replaced, even for a moment.
        if (sub == &kTruckLibrary && found)
            bind_transports_to_library(p);
        refresh_after(sub, found);
    }

    // Transports read against a library that failed lost their trucks, so the stored list is
    // kept with the library.
    if (p.keptSubFiles.contains(kTruckLibrary.name) && !transportListBytes.empty() &&
        !p.keptSubFiles.contains(kTransportList.name))
        p.keptSubFiles[kTransportList.name] = {transportListBytes, true, {}};

    // A list read without a library of its own counted on the default trucks anew.
    bind_transports_to_library(p);
    if (!p.keptSubFiles.empty()) {
        std::map<std::u16string, std::string> now = serialise_all(p);
        for (auto& [name, kept] : p.keptSubFiles)
            kept.asLoaded = now[name];
    }
    if (failed)
        p.message_box("error.load", MB_ICONERROR);
}

// 1 Tekla, 2 AVEVA Bocad, 3 Bocad, by the property-set names; a later matching name wins.
int recognise_exporter(property::Cache& cache)
{
    int kind = 0;
    for (const char16_t* name : cache.setNames) {
        if (name == nullptr)
            continue;
        std::u16string_view text(name);
        if (text.find(u"Tekla") != std::u16string_view::npos)
            kind = 1;
        else if (text.find(u"AVEVA_Bocad") != std::u16string_view::npos)
            kind = 2;
        else if (text.find(u"Bocad") != std::u16string_view::npos)
            kind = 3;
    }
    return kind;
}

}

void Plugin::on_model_load()
{
    vcl_kv::PluginBase::on_model_load();
    // Everything read from the previous model goes before anything reads the new one.
    propertyCache.reset();
    objectTree.reset();
    assemblyInfoCache.clear();
    if (frm_choose_properties != nullptr)
        frm_choose_properties->onModelLoad();
    if (frm_params != nullptr)
        frm_params->onModelLoad();

    bool added = viewer::file_was_added(pluginHandle);
    for (auto& [parameter, gui] : parameterGuis) {
        if (!added)
            parameter->groups.clear();
        if (gui.valuesWindow != nullptr)
            gui.valuesWindow->Hide();
        if (gui.filterWindow != nullptr)
            gui.filterWindow->Hide();
    }
    if (added)
        return;

    // A new project: its first change must mark it again.
    needSave = false;
    keptSubFiles.clear();
    transportList.Clear();
    refresh(frm_transport_list);
    LoadDefaultTruckLibrary();
    refresh(frm_truck_library);
    if (!truckLibrary.trucks.empty()) {
        FillTransportList();
        refresh(frm_transport_list);
    }
    if (frm_transport_details != nullptr && frm_transport_details->Visible())
        frm_transport_details->Hide();

    const char16_t* path = viewer::get_loaded_ifc_path(pluginHandle);
    modelPath = path != nullptr ? UnicodeString(path) : UnicodeString();
    bool project = is_project_file(modelPath);
    if (project)
        read_sub_files(*this);

    updateGroupButtons();
    assemblyInfoCache.clear();
    on_selection_change();

    exporterKind = 0;
    exporterKind = recognise_exporter(*getPropertyCache());
    if (!modelPath.IsEmpty() && !project) {
        LoadFilters();
        // The assembly values depend on the whole-assembly filters just replaced.
        assemblyInfoCache.clear();
    }
}

void Plugin::on_save_tlm()
{
    PluginTLMWriter writer(pluginHandle, TlmSubDirectory);
    try {
        // A kept transport list refers to the trucks of the stored library; once that library is
        // replaced, the list goes with the trucks it now has.
        bool libraryReplaced = false;
        for (const SubFile* sub : kSaveOrder) {
            TMemoryStream stream;
            sub->save(*this, &stream);
            std::string content = content_of(stream);

            auto kept = keptSubFiles.find(sub->name);
            bool keep = kept != keptSubFiles.end() && kept->second.asLoaded == content &&
                        !(sub == &kTransportList && libraryReplaced);
            if (sub == &kTruckLibrary)
                libraryReplaced = kept != keptSubFiles.end() && !keep;
            if (keep && !kept->second.complete)
                continue;  // the project's own copy stays
            if (keep)
                content = kept->second.stored;

            if (!writer.begin_write_tlm(sub->name))
                throw 1;
            if (!writer.write_tlm(content.data(), static_cast<unsigned int>(content.size())))
                throw 1;
            if (kept != keptSubFiles.end() && !keep)
                keptSubFiles.erase(kept);
        }
        if (needSave) {
            viewer::need_save_tlm(pluginHandle, false);
            needSave = false;
        }
    } catch (...) {
        message_box("error.save", MB_ICONERROR);
    }
}

void Plugin::LoadFilters()
{
    const char16_t* folder = preset_folder(exporterKind);
    if (folder == nullptr) {
        filtersDefault.Clear();
        return;
    }
    for (int i = 0; i < 3; ++i) {
        PropertyFilterList* set = filter_set(*this, i);
        try {
            TFileStream stream(getUserOrDefaultFile((std::u16string(folder) + kFilterPresets[i]).c_str()), fmOpenRead);
            set->Load(&stream);
        } catch (...) {
            // A missing or unreadable preset leaves its set empty; the next one is still read.
            set->Clear();
        }
    }
}

void Plugin::SaveFilters()
{
    const char16_t* folder = preset_folder(exporterKind);
    try {
        for (int i = 0; i < 3; ++i) {
            std::u16string name = std::u16string(folder != nullptr ? folder : u"") + kFilterPresets[i];
            TFileStream stream(get_user_data_file(name.c_str()), fmCreate);
            filter_set(*this, i)->Save(&stream);
        }
    } catch (...) {
        // Presets that cannot be written stay as they were; nothing asks for them to be reported.
    }
}

void Plugin::LoadDefaultTruckLibrary()
{
    try {
        TFileStream stream(getDefaultFile(u"truckLibrary.tlf"), fmOpenRead);
        truckLibrary.Load(&stream, false);
    } catch (...) {
        truckLibrary.Clear();
    }
}

void Plugin::LoadDefaultParameters()
{
    try {
        TFileStream stream(getDefaultFile(u"parameters.xml"), fmOpenRead);
        parameterList.load(&stream);
    } catch (...) {
        parameterList.clear();
    }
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
    Truck* truck = truckLibrary.trucks.front();
    for (std::uint32_t color : kTransportColors) {
        auto transport = std::make_unique<Transport>();
        transport->number = static_cast<std::int32_t>(transportList.transports.size()) + 1;
        transport->truck = truck;
        transport->color = color_from_value(color);
        transportList.transports.push_back(std::move(transport));
        truck->add_use();
    }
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

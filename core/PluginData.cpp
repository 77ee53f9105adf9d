/*
 * Fills the plug-in's filter sets, parameters and truck library from preset files, and builds its
 * property cache and object tree on first request. LoadDefaults runs the three loaders in turn;
 * each catches its own failures and leaves its target empty, so one bad file does not stop the
 * next loader.
 */
#include "core/Plugin.h"

#include "core/PropertyCache.h"
#include "platform/vcl/Streams.h"

namespace {

// The file names of the three filter sets' presets, in the order of the sets.
const char16_t* const kFilterPresets[] = {u"filtersWholeAssamblies.xml", u"filtersMainElements.xml", u"filtersDefault.xml"};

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

}

void Plugin::on_model_load() { vcl_kv::PluginBase::on_model_load(); }

void Plugin::on_save_tlm() {}

void Plugin::LoadFilters()
{
    const char16_t* folder = preset_folder(exporterKind);
    if (folder == nullptr) {
        filtersDefault.Clear();
        return;
    }
    PropertyFilterList* sets[] = {&filtersWholeAssamblies, &filtersMainElements, &filtersDefault};
    // The index pairs each set with its preset name, so both arrays must keep the same order: for
    // exporterKind 2, i = 1 reads bocad/filtersMainElements.xml into filtersMainElements.
    for (std::size_t i = 0; i < std::size(sets); ++i) {
        try {
            TFileStream stream(getUserOrDefaultFile((std::u16string(folder) + kFilterPresets[i]).c_str()), fmOpenRead);
            // Load raises on malformed XML before it clears anything, so without the handler's
            // Clear the set would keep its earlier filters.
            sets[i]->Load(&stream);
        } catch (...) {
            // A missing or unreadable preset leaves its set empty; the next one is still read.
            sets[i]->Clear();
        }
    }
}

void Plugin::SaveFilters() {}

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

void Plugin::FillTransportList() {}

property::Cache* Plugin::getPropertyCache()
{
    // The first call pays for a walk over every object of the model; later ones return the same
    // cache, which the plug-in still owns.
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

#pragma once
// The single plug-in object and the controller of the whole plug-in: it implements the windows'
// context (which holds the plan and what the windows share) and holds the rest of the plug-in
// data, the ids of every ribbon and context-menu control it created, and the selection state.
// Its operations are defined by concern: start-up here (Plugin.cpp), then PluginCommands.cpp,
// PluginSelection.cpp, PluginAssignment.cpp, PluginData.cpp and PluginValueGroups.cpp.

#include "context/PluginContext.h"
#include "core/Assembly.h"
#include "core/AssemblyInfo.h"
#include "core/AssemblyInfoSource.h"
#include "core/ObjData.h"
#include "core/ObjectTree.h"
#include "controller/ParameterGui.h"
#include "core/PropertyFilterList.h"
#include "core/TransportList.h"
#include "core/TruckLibrary.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

class FilterResults;

class Plugin : public PluginContext {
public:
    // In place of a group id: a button outside every ribbon group, a drop-down entry or a
    // context control.
    static constexpr std::uint32_t kNoGroup = 0xFFFFFFFFu;

    explicit Plugin(HINSTANCE module);
    // Frees the caches and the plug-in data; the windows went at unload.
    ~Plugin() override;

    // Start-up and shut-down.
    int get_api_version_minor() override;
    void get_plugin_info(viewer::PluginInfo* info) override;
    // Builds the ribbon and context controls, the windows and the defaults, and reads the settings.
    void on_plugin_load(void* handle, HWND window) override;
    // Saves the settings, then destroys the windows.
    void on_plugin_unload() override;

    // Ribbon and context-menu commands.
    void on_button_click(int id) override;
    void on_context_menu() override;
    // Rebuilds the ribbon drop-downs of all parameters; the old controls are hidden.
    void updateGroupButtons() override;
    // Frees the parameter's windows and drops its entry of parameterGuis.
    void forgetParameter(Parameter* parameter) override;
    void releaseValueGroups(Parameter* parameter) override;
    void valueGroupsReordered(Parameter* parameter, TForm* by) override;
    // Pushes the settings to the selection buttons and refreshes the property panel.
    void UpdateGui() { UpdateGui(false); }
    // The same after a selection event: the panel is not filled again with what it shows.
    void UpdateGui(bool afterSelectionEvent);
    // The button part of UpdateGui alone.
    void UpdateRibbon();
    // The filter set of the current selection type.
    PropertyFilterList* getCurrentFilterList();

    // Selection handling.
    void on_selection_change() override;
    void on_hover() override;
    void on_plugin_message(const char16_t* text, viewer::PluginMessage* message) override;
    void on_tab_sheet_placement(viewer::TabSheetPlacement* placement) override;
    // Replaces the host selection by the selected assemblies (or their main elements).
    void SetSelection();
    // Adds the selectable ones among `ids` to the host selection.
    void select(const std::vector<std::uint64_t>& ids) override;
    // Makes the objects active and visible and selects only them, zooming to them when asked and
    // there are any; then reports the selection change.
    void showSelectedObjects(const std::vector<std::uint64_t>& ids, bool zoom) override;
    void hideObjects(const std::vector<std::uint64_t>& ids) override;
    // Reads the host selection into `selection`.
    void getSelected();
    // `out` becomes the ids of `in` that are not frozen, in order.
    void filterFrozen(const std::vector<std::uint64_t>& in, std::vector<std::uint64_t>& out);
    // Removes the objects the host reports as not visible.
    void filterVisible(std::vector<std::uint64_t>& ids);
    // The assembly that contains the object; allObjectsId when none does.
    std::uint64_t TryGetAssembly(std::uint64_t id);
    // Fills the assembly's elements and main element from its id.
    void GetAllElements(Assembly& assembly);
    // The same, the main element only when asked for: the first time an assembly's largest
    // element is measured costs the bounds of each of its elements.
    void GetAllElements(Assembly& assembly, bool withMainElement);
    // The id with the largest bounding box, the first of equal ones; allObjectsId for none.
    std::uint64_t GetLargest(const std::vector<std::uint64_t>& ids);
    // The squared diagonal of the object's bounding box.
    double GetSize(std::uint64_t id);
    // The cached values of an assembly.
    const AssemblyInfo& getAssemblyInfo(std::uint64_t id) override;
    void readAssemblyInfos(const std::vector<std::uint64_t>& ids,
                           const std::function<void(std::size_t, const AssemblyInfo&)>& take) override;

    // Assignment and change reporting.
    // Puts the selected assemblies on `target`, or takes them off every transport for null;
    // true when transports changed.
    bool AssignSelectedAssembliesToTransport(Transport* target) override;
    void SetObjectColor(std::uint64_t id, ColorValue color) override;
    // Colours each object of a change of the plan, in its order, as SetObjectColor does.
    void SetObjectColors(const TransportList::Recolor& recolor) override;
    void SetObjectColors(const std::vector<TransportList::Recolor>& recolors) override;
    // Registers the window held in `slot`, a global or a parameter's window; the slot becomes null
    // when the window is freed, by whoever frees it.
    template <typename Window>
    void holdWindow(Window*& slot)
    {
        registerWindow(slot, [&slot] { slot = nullptr; });
    }
    // The window in `slot`, made with this controller and `args` and registered (holdWindow) when
    // the slot is empty.
    template <typename Window, typename... Args>
    Window* makeWindow(Window*& slot, Args... args)
    {
        if (slot == nullptr) {
            slot = make_object<Window>(this, args...);
            holdWindow(slot);
        }
        return slot;
    }
    // Shows the window in `slot`, made on first use as makeWindow does.
    template <typename Window, typename... Args>
    void showWindow(Window*& slot, Args... args)
    {
        makeWindow(slot, args...)->Show();
    }
    // A window (or null for the controller) reports changed plug-in data.
    void dataChanged(TForm* reporter) override;
    void dataChosen(TForm* reporter) override;
    void dataWasChanged(bool changed);
    void ShowTransportDetails(Transport* transport) override;
    void removeTransports(const TransportList::TransportFilter& leaving) override;
    void HideWindowsForAnimation() override;
    void ShowWindowsAfterAnimation() override;

    // Loading and saving plug-in data.
    void on_model_load() override;
    void on_save_tlm() override;
    // Loads the three filter sets from the presets of the recognised exporter.
    void LoadFilters();
    void SaveFilters();
    // Reads the plug-in folder's "truckLibrary.tlf"; the library is empty when it cannot.
    void LoadDefaultTruckLibrary();
    // Reads the plug-in folder's "parameters.xml"; the list is empty when it cannot.
    void LoadDefaultParameters();
    void LoadDefaults();
    // Appends the 20 default transports on the first truck.
    void FillTransportList();
    // Built on first use after a model load.
    property::Cache* getPropertyCache() override;
    cpp::ObjectTree<ObjData>* getObjectTree();

    // Value groups and status colouring.
    void updateValues(Parameter* parameter) override;
    void updateUncategorized(Parameter* parameter);
    void applyValueConfig(Parameter* parameter, int index) override;
    void configureParameters(Parameter* parameter) override;
    void colorize();

    // Ribbon and context controls, as the host numbered them; 0 until created.
    std::uint32_t tabId{0};
    std::uint32_t groupSelectionId{0};
    std::uint32_t btnSelectAssemblyId{0};
    std::uint32_t btnSelectMainId{0};
    std::uint32_t btnSelectDefaultId{0};
    std::uint32_t btnSelectOnlyVisibleId{0};
    std::uint32_t btnChoosePropertiesId{0};
    std::uint32_t groupTrucksId{0};
    std::uint32_t btnTruckLibraryId{0};
    std::uint32_t btnTransportListId{0};
    std::uint32_t btnShowUnassignedId{0};
    std::uint32_t btnSelectUnassignedId{0};
    std::uint32_t btnShowOnlyAssembliesId{0};
    std::uint32_t groupStatusId{0};
    std::uint32_t btnShowStatusId{0};
    std::uint32_t btnColoringSettingsId{0};
    std::uint32_t groupGroupsId{0};
    std::uint32_t btnConfigureGroupsId{0};
    std::uint32_t btnContextSetGroupId{0};
    std::uint32_t btnContextUnassignId{0};
    std::uint32_t btnMatchTransportsId{0};

    // False while an unreadable settings file could not be moved aside: unload leaves it alone.
    bool saveSettings{true};
    // The settings document as the settings file holds it (what the settings read at load write,
    // or what unload wrote last): unload writes the file only when the settings write otherwise,
    // so a file nobody changed stays byte for byte, with what its reader does not know.
    std::string settingsAsStored;
    // Offer only the transports that can still take the selection.
    bool matchTransports{false};
    // The loaded model file, as the host reported it at the last model load.
    UnicodeString modelPath;
    // Whether the host has been told that the project needs a save.
    bool needSave{false};
    // Whether the host's mark may differ from `needSave`: after a save the plug-in could not see
    // reach the file, the next mark is told to the host whatever it is.
    bool needSaveUnknown{false};
    // The per-transport context entries; null for a hidden one.
    std::map<int, Transport*> contextButtons;
    // The current selection after filtering.
    std::vector<std::uint64_t> selection;
    std::map<Parameter*, ParameterGui> parameterGuis;
    // Every control made for the parameters, hidden at the next rebuild.
    std::vector<int> parameterButtonIds;
    std::unique_ptr<property::Cache> propertyCache;
    std::unique_ptr<cpp::ObjectTree<ObjData>> objectTree;
    std::unordered_map<std::uint64_t, AssemblyInfo> assemblyInfoCache;

    // A sub-file of the open project that failed to load (or is missing), or the partner of a
    // truck library or transport list that did. While the plug-in's data for it is still what the
    // load left (`asLoaded`, as a save compares it: what a window fills in as it shows the data
    // does not count), saves write the `stored` bytes back unchanged, or, when they could not be
    // read whole or the project has no such sub-file, leave the project's copy alone. A save that
    // would replace a copy the project holds (`inProject`) asks the planner first; No keeps the
    // copy and takes the data shown as the new `asLoaded`, so the next save asks again only after
    // a further change.
    struct KeptSubFile {
        std::string stored;
        bool complete{false};
        bool inProject{false};
        std::string asLoaded;
        // The planner chose the data anew (Plugin::dataChosen): the stored bytes give way.
        bool chosen{false};
    };
    std::map<std::u16string, KeptSubFile> keptSubFiles;
    // Each sub-file's data as a save compares it, as the project holds it: as opened, or as last
    // saved. The project needs a save exactly while the data differs from it, whichever window
    // reported a change, so a report on a look marks nothing.
    std::map<std::u16string, std::string> projectForms;
    // What the last save handed to the host, until it is known whether the host wrote its file:
    // the bytes of each sub-file the host took and each saved sub-file's data as a save compares
    // it. The host tells nothing after a save; resolveSave reads the project back to learn it.
    struct HandedSave {
        std::map<std::u16string, std::string> written;
        std::map<std::u16string, std::string> forms;
    };
    std::optional<HandedSave> handedSave;
    // Settles the last save: when the project holds what it handed over, that becomes what the
    // project holds (`projectForms`); otherwise the host's mark is unknown (`needSaveUnknown`).
    void resolveSave();
    // Tells the planner, once a run for each file, that a file of the plug-in folder could not be
    // read exactly; the plug-in never writes over it.
    void tellUnreadFile(const UnicodeString& path);
    std::set<std::u16string> toldFiles;
    // Which of the truck library, the transport list and the details window a player hid, by the
    // variables that hold them: a window freed meanwhile is null there and does not come back.
    std::array<bool, 3> hiddenForAnimation{};
    // Marks the project changed when its data differs from `projectForms`, and clears the mark
    // when it is that again.
    void markByContent();
    // The whole-assembly filters changed: the parameters that classify by them lose their value
    // groups, and the windows shown that need them classify again.
    void classifyingFiltersChanged();

private:
    // Before transports are freed: when `leaving` takes the transport the details window shows,
    // the window's open edit ends on it and the window lets it go and hides.
    void releaseTransports(const TransportList::TransportFilter& leaving);
    // Builds the object tree and the property cache of a new model in one walk over its objects,
    // each object asked for its rows and its children together; either that exists stays.
    void buildModelCaches();
    // Whether the property panel's filters read the main elements of the selected assemblies.
    bool panelReadsMainElements();
    // The selected assemblies' main elements, measured where the property panel's filters read
    // them; then the panel shows the selection. With `sameSelectionSkips` a refresh that would
    // show exactly what the previous selection event showed is left out.
    // `planChanged`: only the plan's data changed, so a panel whose selection and filters are
    // still those of its last fill refreshes its transport row alone.
    void updatePropertyPanel(bool sameSelectionSkips = false, bool planChanged = false);
    // The whole-assembly filters that fill AssemblyInfo, ready to be evaluated anew. Kept while
    // the filters stay the same, since it learns the host's names; dropped at every model load.
    FilterResults& assemblyInfoResults();

    // What the panel was last filled from by a selection event: a click raises a second event
    // (the plug-in's own selection) that usually changes nothing the panel shows. Cleared by
    // every other refresh, by the next selection event and by a model load, so it only ever
    // spares the second of two back-to-back events.
    struct PanelInputs {
        bool valid{false};
        int type{-1};
        const PropertyFilterList* list{nullptr};
        std::vector<std::uint64_t> assemblies;  // each id followed by its main element or 0
        std::vector<std::uint64_t> ids;         // empty when the panel shows no id
        std::vector<PropertyFilter> filters;    // the list's filters as evaluated
        bool operator==(const PanelInputs&) const = default;
    };
    PanelInputs m_panelShownBySelection;
    // What the panel's filter rows were last evaluated over, whichever refresh did it.
    PanelInputs m_panelFilled;

    std::unique_ptr<FilterResults> m_assemblyInfoResults;
    std::vector<PropertyFilter> m_assemblyInfoFilters;
    // The field each of the results fills, by its place among the fields.
    std::vector<std::uint8_t> m_assemblyInfoFields;
    // While a list of assemblies is read the filters cannot change: they are compared with the
    // ones the results were made for at the list's first read only.
    bool m_assemblyInfoListRead{false};
    bool m_assemblyInfoFiltersChecked{false};
    // The assembly whose values are being read, kept so that its lists keep their room from one
    // assembly to the next.
    Assembly m_assemblyInfoAssembly;
};

// The settings file in the user data folder.
extern const char16_t* const ConfigFileName;

// Set by the host's delete message: the next selection change is ignored once.
extern bool after_delete;

// Refills a window from the plug-in data when it is open.
template <typename Window>
void refreshWindow(Window* window)
{
    if (window != nullptr && window->Visible())
        window->UpdateData();
}

#pragma once
// What a window needs of the plug-in, and nothing more: the plan (transports and trucks), the
// settings and the status colour table, the parameters and property filters, the selection, the
// host handle with asking and reporting (the window-aware base), the assemblies' cached values,
// and the few commands a window starts. The controller (`Plugin`) implements it; the windows know
// the plug-in only through it.

#include "controls/VclKvPluginBase.h"
#include "core/Assembly.h"
#include "core/AssemblyInfoSource.h"
#include "core/PropertyFilterList.h"
#include "core/TransportList.h"
#include "core/TruckLibrary.h"
#include "host/ColorValue.h"
#include "parameters/Config.h"
#include "parameters/ParasmeterList.h"
#include "parameters/StatusColorTable.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <set>
#include <vector>

class Parameter;
class TForm;
class Transport;
struct Truck;

namespace property {
class Cache;
}

// What exported the model, told by its property sets; `PluginContext::exporterKind` holds one.
enum ExporterKind : int { kNoExporter = 0, kTeklaExporter = 1, kAvevaBocadExporter = 2, kBocadExporter = 3 };

class PluginContext : public vcl_kv::PluginBase, public AssemblyInfoSource {
public:
    PluginContext(HINSTANCE module, const UnicodeString& name);
    ~PluginContext() override;

    // Reporting: a window (or null for the controller) reports changed plug-in data.
    virtual void dataChanged(TForm* reporter) = 0;
    // The planner chose the data the window shows anew, wholesale (a preset, a file loaded): a
    // save replaces what the project stores of it even where the data is what the project held.
    virtual void dataChosen(TForm* reporter) { dataChanged(reporter); }

    // The selection.
    // Adds the selectable ones among `ids` to the host selection.
    virtual void select(const std::vector<std::uint64_t>& ids) = 0;
    // Makes the objects active and visible and selects only them, zooming to them when asked and
    // there are any; then reports the selection change.
    virtual void showSelectedObjects(const std::vector<std::uint64_t>& ids, bool zoom) = 0;
    // Empties the host selection and hides the objects; selects nothing and reports no selection
    // change.
    virtual void hideObjects(const std::vector<std::uint64_t>& ids) = 0;

    // The plan.
    // Puts the selected assemblies on `target`, or takes them off every transport for null;
    // true when transports changed.
    virtual bool AssignSelectedAssembliesToTransport(Transport* target) = 0;
    virtual void SetObjectColor(std::uint64_t id, ColorValue color) = 0;
    // Colours each object of a change of the plan, in its order, as SetObjectColor does.
    virtual void SetObjectColors(const TransportList::Recolor& recolor) = 0;
    virtual void SetObjectColors(const std::vector<TransportList::Recolor>& recolors) = 0;
    // Whether a transport is bound to `truck` (Truck::used).
    bool IsTruckUsed(const Truck* truck) const;
    // Opens the details window on the transport.
    virtual void ShowTransportDetails(Transport* transport) = 0;
    // Deletes the transports `leaving` takes (TransportList::RemoveTransports) and gives their
    // assemblies the unassigned colour. A details window showing one of them ends its open edit,
    // lets the transport go and hides first.
    virtual void removeTransports(const TransportList::TransportFilter& leaving) = 0;
    // Hides the transport windows shown (the list, the details, the truck library) while a player
    // plays; ShowWindowsAfterAnimation shows again those it hid that still exist.
    virtual void HideWindowsForAnimation() = 0;
    virtual void ShowWindowsAfterAnimation() {}

    // Properties, parameters and value groups.
    // Built on first use after a model load.
    virtual property::Cache* getPropertyCache() = 0;
    // Rebuilds the ribbon drop-downs of all parameters; the old controls are hidden.
    virtual void updateGroupButtons() = 0;
    // Frees the parameter's windows and forgets its ribbon controls.
    virtual void forgetParameter(Parameter* parameter) = 0;
    // Before the parameter's groups are cleared: its values window lets them go.
    virtual void releaseValueGroups(Parameter* parameter) = 0;
    // The parameter's groups changed order in the window `by`: its other windows, whose rows
    // stand for the groups by their places, show the new order at once.
    virtual void valueGroupsReordered(Parameter* parameter, TForm* by) = 0;
    virtual void updateValues(Parameter* parameter) = 0;
    virtual void applyValueConfig(Parameter* parameter, int index) = 0;
    virtual void configureParameters(Parameter* parameter) = 0;

    // The property sheet's tab, as the host numbered it; 0 until created.
    std::uint32_t tabSheetId{0};
    Config settings;
    // Their main elements are filled where they are looked at: in main-element selection, and
    // when the property panel's filters read main elements.
    std::set<Assembly> selectedAssemblies;
    // The plug-in's own pseudo property set: a parameter of this set is classified by the
    // whole-assembly filter named by its property.
    UnicodeString assemblyPropertySetName{u" Brenso - Assembly"};
    PropertyFilterList filtersWholeAssamblies;
    PropertyFilterList filtersMainElements;
    PropertyFilterList filtersDefault;
    ParasmeterList parameterList;
    // The colours of the production statuses and the path of the main status list.
    StatusColorTable statusColors;
    TruckLibrary truckLibrary;
    TransportList transportList;
    // The exporting system recognised at model load: 0 none, 1 Tekla, 2 AVEVA Bocad, 3 Bocad.
    int exporterKind{kNoExporter};
};

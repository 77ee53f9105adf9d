#pragma once
// The property panel: the values of the chosen properties for the current selection, a row for
// the size of the selection and one for the transports the selected assemblies ride on. It sits
// docked in the plug-in's tab sheet or floats in its holder window.

#include "controls/VclKvWindow.h"
#include "core/Assembly.h"
#include "core/FilterResults.h"
#include "parameters/Config.h"
#include "platform/vcl/Types.h"

#include <cstdint>
#include <set>
#include <vector>

class GridCellData;
class KV_tree_grid;
class PluginContext;
class PropertyFilterList;
class TCanvas;
class TcxImageList;
class TMenuItem;
class TPopupMenu;

class Tfrm_properties : public vcl_kv::Window {
public:
    explicit Tfrm_properties(PluginContext* plugin);

    // Refills the panel from currentList for the selection type, the selected assemblies and the
    // selected object ids: the count row, the filter results, the transport row.
    void UpdateData(Config::SelectionType selectionType, const std::set<Assembly>& assemblies,
                    const std::vector<std::uint64_t>& ids);
    // Appends the results of currentList over the assemblies and the ids, then the transport row
    // when any of the assemblies rides on a transport.
    void ApplyFilter(const std::set<Assembly>& assemblies, const std::vector<std::uint64_t>& ids);
    // Sets the row count from the rows (at least one data row) and redraws.
    void updateGrid();
    // Replaces only the transport row, from the plan as it stands: for a change of the plan that
    // leaves the selection and the filters as the last UpdateData had them.
    void UpdateTransportRow(const std::set<Assembly>& assemblies);

    // Handlers.
    void gridSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
    void gridCellData(TObject* Sender, GridCellData& cell);
    void gridCellFinish(TObject* Sender, TCanvas* canvas, TRect rect, GridCellData& cell);
    // The header's first cell takes the docked panel out into its holder; other header cells
    // do nothing.
    void gridClickHead(TObject* Sender, int col, int row);
    void Copyvalue1Click(TObject* Sender);

    // The filters evaluated; the controller sets it before each refresh.
    PropertyFilterList* currentList{nullptr};
    // True while the panel sits in the plug-in's tab sheet.
    bool docked{true};
    // The plug-in, as its windows know it; the base's own pointer to the same object is of the
    // base type.
    PluginContext* plugin{nullptr};
    // The names of the count row by selection type: assemblies, elements, geometry.
    std::vector<UnicodeString> textSelected;
    UnicodeString textTransport;
    // The data rows in display order.
    std::vector<FilterResults::Result> rows;
    // The ids of the last refresh.
    std::vector<std::uint64_t> selectedIds;

    KV_tree_grid* grid{nullptr};
    TPopupMenu* popup{nullptr};
    TMenuItem* Copyvalue1{nullptr};
    TcxImageList* image_list{nullptr};

private:
    void build_form();
    // Appends the transport row when any of the assemblies rides on a transport.
    void appendTransportRow(const std::set<Assembly>& assemblies);

    // The count row and the filter results, which come before the transport row.
    std::size_t m_filterRows{0};
};

// The plug-in's one property panel: null until the controller makes it and again once
// freed (at the latest at unload).
extern Tfrm_properties* frm_properties;

#pragma once
// The transport list window: the transports of the plan, edited in a grid.

#include "controls/VclKvDialog.h"
#include "core/TransportDetails.h"
#include "parameters/SortType.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <map>
#include <vector>

class Plugin;
class Transport;
class TXLSWorksheet;

// One row of a transport workbook: the first item of a group of items that look alike, and how
// many items the group holds.
struct ItemCount {
    std::uint64_t count{0};
    const TransportDetails::TransportItem* item{nullptr};
};

// The order in which export items are merged: items that tie on every key are one row. Items of
// different transports never tie, also when the transports share a number: their places in the
// export (`positions`, by transport) tell them apart.
class MergeTransportDetails {
public:
    MergeTransportDetails() = default;
    explicit MergeTransportDetails(const std::map<const Transport*, int>* positions) : m_positions(positions) {}
    bool operator()(const TransportDetails::TransportItem* a, const TransportDetails::TransportItem* b) const;

private:
    const std::map<const Transport*, int>* m_positions{nullptr};
};

// The merged rows of an export, in merge order until sorted by a preset.
class ItemVector : public std::vector<ItemCount> {
public:
    // Merges the items of the transports, taken in order and each in its loading order.
    static ItemVector Merge(const std::vector<Transport*>& transports);

    static bool ProfileCompare(const ItemCount& a, const ItemCount& b);
    static bool LengthCompare(const ItemCount& a, const ItemCount& b);
    static bool PosCompare(const ItemCount& a, const ItemCount& b);
    // A stable sort by the preset; Default and unknown presets keep the merge order.
    void SortBy(SortType type);
};

// The text with every character a file name cannot hold replaced by "_".
UnicodeString FilterName(const UnicodeString& name);
// `base` cut to at most 251 characters, and further so that it and `tail` together stay within
// 255 bytes of a file name; no character is split. Then `tail` appended.
UnicodeString FitFileName(const UnicodeString& base, const UnicodeString& tail);
// Writes empty texts with thin black borders into `count` cells of the 0-based row from
// `firstColumn` rightwards; nothing for a count of 0 or less.
void SetCellBorders(TXLSWorksheet* sheet, int row, int firstColumn, int count);
// The value as one CSV field: enclosed in double quotes, with its quotes doubled, when it holds
// the separator, a double quote, CR or LF; else unchanged.
UnicodeString filter_csv_value(const UnicodeString& value, char16_t separator);

class Tfrm_transport_list : public vcl_kv::Dialog {
public:
    explicit Tfrm_transport_list(Plugin* plugin);

    // Refills the window from the transport list.
    void UpdateData();
    // The selection changed; called whether the window is visible or not.
    void OnSelectionChange();

    // Exports. The workbook and file errors raise; the callers report them.
    // One transport's workbook from "template.xlsx", to `path` with its extension made ".xlsx";
    // opened with the shell afterwards when `open` is set.
    void ExportToExcel(Transport* transport, UnicodeString path, bool open);
    // The transports in one workbook, one column each in the vector's order.
    void ExportToExcelMany(std::vector<Transport*> transports, UnicodeString path, bool open);
    // One workbook per transport into `folder`, under the hourglass cursor, named by
    // ExportFileName; a name met again gets " (2)", " (3)" ... The first failure ends the run and
    // raises; the workbooks written stay.
    void ExportToExcelFolder(const std::vector<Transport*>& transports, const UnicodeString& folder);
    // The list workbook of every transport of the plan from "template_list.xlsx", to `path` with
    // its extension made ".xlsx", then opened with the shell.
    void ExportTransportList(UnicodeString path);
    // The items of the transports as a UTF-16 CSV file, each transport's items by item number;
    // the transports' own item order is left as it is.
    void ExportCsv(const std::vector<Transport*>& transports, const UnicodeString& path);

    // The transports, in list order, that are selected and hold items.
    std::vector<Transport*> SelectedTransportsWithItems() const;
    // Orders the plan's transports by number and refills the window; the project is not marked
    // as changed.
    void SortTransportsByNumber();
    // The names the save dialogs propose.
    static UnicodeString ExportFileName(const Transport* transport);
    UnicodeString ExportManyFileName();
    UnicodeString TransportListFileName();
    UnicodeString CsvFileName();

    // The controller; the base's own pointer to the same object is of the base type.
    Plugin* plugin{nullptr};

private:
    // The loaded model's file name with or without its extension; empty without a model.
    UnicodeString ModelFileName(bool withExtension);
    void OpenWithShell(const UnicodeString& path);
};

#pragma once
// The transport exports' own tools: the merged rows of a transport workbook, the file names the
// save dialogs propose, the workbook's bordered cells and the CSV fields. The exports themselves
// are the transport list window's (Tfrm_transport_list).

#include "core/TransportDetails.h"
#include "parameters/SortType.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <map>
#include <vector>

class Transport;
class TXLSWorksheet;

// One row of a transport workbook: the first item of a group of items that look alike, how many
// items the group holds, and whether any of them is overloaded. The row stands for all its items,
// so an overloaded twin of an earlier item still marks it.
struct ItemCount {
    std::uint64_t count{0};
    const TransportDetails::TransportItem* item{nullptr};
    bool overloaded{false};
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

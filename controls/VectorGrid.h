#pragma once
// The grid-model interface: a list window describes its columns (fields), rows (items) and cells
// (values) through it, and the grid window reads and edits the data only through it. Items and
// fields are 0-based; callers ask only for indexes below the counts.

#include "platform/vcl/TColor.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/OleAutomation.h"

#include <cstdint>

class TStrings;

namespace vcl_kv {

// How the cells of a field are shown and edited; any other value, 0 included, is plain text
// without an editor.
enum FieldType : std::int32_t {
    ftString = 1,
    ftUInt = 2,
    ftCombo = 3,
    ftDate = 4,
    ftCheck = 5,
    ftColor = 6,
};

// A colour of PrintData that leaves the cell's own colour.
constexpr TColor kPrintColorNotSet = static_cast<TColor>(0x20000000);

// The text and look of one cell, filled by PrintValue.
struct PrintData {
    UnicodeString text;
    TColor textColor{kPrintColorNotSet};
    TColor backColor{kPrintColorNotSet};
    bool italic{false};
    bool bold{false};
};

// The identity QueryInterface answers for the grid model.
inline constexpr GUID IID_VectorGrid{0x5B7E2C41, 0x8D3A, 0x4F19, {0x9A, 0x62, 0x1C, 0x0E, 0x7B, 0x44, 0xD2, 0x95}};

class VectorGrid {
public:
    virtual HRESULT QueryInterface(const GUID& iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    virtual std::uint64_t GetFieldCount() = 0;
    // The column caption, a display text.
    virtual UnicodeString GetFieldName(std::uint64_t field) = 0;
    // A text whose drawn width gives the column width.
    virtual UnicodeString GetFieldMask(std::uint64_t field) = 0;
    virtual FieldType GetFieldType(std::uint64_t field) = 0;
    // The column takes the grid's spare width.
    virtual bool AlignField(std::uint64_t field) = 0;
    virtual bool CanSort(std::uint64_t field) = 0;
    virtual void Sort(std::uint64_t field, bool ascending) = 0;

    virtual std::uint64_t GetItemCount() = 0;
    virtual void Select(std::uint64_t item, bool selected) = 0;
    virtual bool IsSelected(std::uint64_t item) = 0;
    virtual bool CanDeleteItem(std::uint64_t item) = 0;
    virtual void DeleteItem(std::uint64_t item) = 0;
    // Inserts a new item after the given one.
    virtual void InsertItem(std::uint64_t item) = 0;
    virtual bool CanMoveItemUp(std::uint64_t item) = 0;
    // True when moved.
    virtual bool MoveItemUp(std::uint64_t item) = 0;
    virtual bool CanMoveItemDown(std::uint64_t item) = 0;
    virtual bool MoveItemDown(std::uint64_t item) = 0;

    virtual void PrintValue(std::uint64_t item, std::uint64_t field, PrintData& data) = 0;
    virtual bool CanEditValue(std::uint64_t item, std::uint64_t field) = 0;
    virtual void SetValueString(std::uint64_t item, std::uint64_t field, UnicodeString value) = 0;
    // Numbers, check states (0 or 1), whole days, and colours whose top byte is set when chosen.
    virtual void SetValueUInt(std::uint64_t item, std::uint64_t field, std::uint32_t value) = 0;
    virtual std::uint32_t GetValueUInt(std::uint64_t item, std::uint64_t field) = 0;
    virtual void SetValueComboIndex(std::uint64_t item, std::uint64_t field, int index) = 0;
    virtual int GetValueComboIndex(std::uint64_t item, std::uint64_t field) = 0;
    // A text cell offers a list of suggestions.
    virtual bool HasValueComboItems(std::uint64_t item, std::uint64_t field) = 0;
    virtual void GetValueComboItems(std::uint64_t item, std::uint64_t field, TStrings* items) = 0;

    // After the grid changed rows, selection or content.
    virtual void OnGridUpdate(bool anySelected, std::uint64_t currentItem, bool byUser) = 0;
    virtual void OnGridDoubleClick() = 0;

protected:
    ~VectorGrid() = default;
};

}

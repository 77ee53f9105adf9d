/*
 * Answers the grid window's questions from plain vectors that a test fills and reads directly.
 * Value writes and sort requests add a line to `calls`, while updates and double clicks end up in
 * `reports` and `doubleClicks`; a change of selection only alters the item. An item has a text
 * slot and a number slot for each field, and the printed text comes from the text slot except in
 * combo fields. `fields` must be filled before add_items, which sizes the slots by it. Looking up
 * a value past the end throws std::out_of_range from at().
 */
#pragma once
// A grid model held in memory that records the calls the grid window makes on it.

#include "controls/VectorGrid.h"
#include "platform/vcl/TStrings.h"

#include <string>
#include <vector>

namespace test_support {

class GridModelFake : public vcl_kv::VectorGrid {
public:
    struct FieldDef {
        UnicodeString name;
        vcl_kv::FieldType type;
        bool sortable{true};
        bool editable{true};
    };
    struct Item {
        std::vector<UnicodeString> texts;  // by field
        std::vector<std::uint32_t> numbers;  // by field
        bool selected{false};
        vcl_kv::PrintData look;  // the colours and font styles the model gives every field's text
    };
    struct Report {
        bool anySelected;
        std::uint64_t current;
        bool byUser;
    };

    HRESULT QueryInterface(const GUID&, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count is constant because the test holds the model as a plain object: no number of
    // Release calls destroys it.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    std::uint64_t GetFieldCount() override { return fields.size(); }
    UnicodeString GetFieldName(std::uint64_t f) override { return fields.at(f).name; }
    UnicodeString GetFieldMask(std::uint64_t) override { return u"0000"; }
    vcl_kv::FieldType GetFieldType(std::uint64_t f) override { return fields.at(f).type; }
    bool AlignField(std::uint64_t f) override { return f == 0; }
    bool CanSort(std::uint64_t f) override { return fields.at(f).sortable; }
    // Logs the request and leaves `items` in their order, so rows stay where they are after a
    // sort.
    void Sort(std::uint64_t f, bool ascending) override { record("Sort", f, ascending ? "up" : "down"); }

    std::uint64_t GetItemCount() override { return items.size(); }
    void Select(std::uint64_t i, bool on) override { items.at(i).selected = on; }
    bool IsSelected(std::uint64_t i) override { return items.at(i).selected; }
    bool CanDeleteItem(std::uint64_t) override { return true; }
    void DeleteItem(std::uint64_t) override {}
    void InsertItem(std::uint64_t) override {}
    bool CanMoveItemUp(std::uint64_t) override { return false; }
    bool MoveItemUp(std::uint64_t) override { return false; }
    bool CanMoveItemDown(std::uint64_t) override { return false; }
    bool MoveItemDown(std::uint64_t) override { return false; }

    void PrintValue(std::uint64_t i, std::uint64_t f, vcl_kv::PrintData& data) override
    {
        ++printed;
        const vcl_kv::PrintData& look = items.at(i).look;
        data.textColor = look.textColor;
        data.backColor = look.backColor;
        data.italic = look.italic;
        data.bold = look.bold;
        data.text = text(i, f);
        // A combo field prints the choice its number points at. With the default choices 1 gives
        // "low", and 3 or more gives an empty text.
        if (fields.at(f).type == vcl_kv::ftCombo) {
            const std::uint32_t n = number(i, f);
            data.text = n < choices.size() ? choices[n] : UnicodeString();
        }
    }
    bool CanEditValue(std::uint64_t, std::uint64_t f) override { return fields.at(f).editable; }
    void SetValueString(std::uint64_t i, std::uint64_t f, UnicodeString value) override
    {
        // The empty value keeps the text out of the log: for field 0 the line reads
        // "SetValueString(0)".
        record("SetValueString", f, "");
        slot_text(i, f) = value;
    }
    void SetValueUInt(std::uint64_t i, std::uint64_t f, std::uint32_t value) override
    {
        record("SetValueUInt", f, std::to_string(value));
        slot_number(i, f) = value;
    }
    std::uint32_t GetValueUInt(std::uint64_t i, std::uint64_t f) override { return number(i, f); }
    void SetValueComboIndex(std::uint64_t i, std::uint64_t f, int index) override
    {
        record("SetValueComboIndex", f, std::to_string(index));
        // An index of -1 is stored as 4294967295, which GetValueComboIndex turns back into -1 and
        // PrintValue shows as an empty text.
        slot_number(i, f) = static_cast<std::uint32_t>(index);
    }
    int GetValueComboIndex(std::uint64_t i, std::uint64_t f) override { return static_cast<int>(number(i, f)); }
    bool HasValueComboItems(std::uint64_t, std::uint64_t f) override
    {
        // Combo fields offer the choices at all times, text fields only while `suggestions` is
        // set.
        return fields.at(f).type == vcl_kv::ftCombo || (fields.at(f).type == vcl_kv::ftString && suggestions);
    }
    void GetValueComboItems(std::uint64_t, std::uint64_t, TStrings* list) override
    {
        for (const UnicodeString& c : choices)
            list->Add(c);
    }

    void OnGridUpdate(bool anySelected, std::uint64_t current, bool byUser) override
    {
        reports.push_back(Report{anySelected, current, byUser});
    }
    void OnGridDoubleClick() override { ++doubleClicks; }

    // Items with empty values; the first `selected` are marked.
    void add_items(std::size_t count)
    {
        // Each new item gets one text and one number slot per field known at this moment, and
        // starts unselected. Items already held stay, so a second call appends.
        for (std::size_t n = 0; n < count; ++n)
            items.push_back(Item{std::vector<UnicodeString>(fields.size()), std::vector<std::uint32_t>(fields.size()), false, {}});
    }
    std::vector<bool> selection() const
    {
        std::vector<bool> marks;
        for (const Item& item : items)
            marks.push_back(item.selected);
        return marks;
    }
    UnicodeString text(std::uint64_t i, std::uint64_t f) { return slot_text(i, f); }
    std::uint32_t number(std::uint64_t i, std::uint64_t f) { return slot_number(i, f); }
    UnicodeString& slot_text(std::uint64_t i, std::uint64_t f) { return items.at(i).texts.at(f); }
    std::uint32_t& slot_number(std::uint64_t i, std::uint64_t f) { return items.at(i).numbers.at(f); }

    std::vector<FieldDef> fields;
    std::vector<Item> items;
    std::vector<UnicodeString> choices{u"flat", u"low", u"box"};
    bool suggestions{false};
    std::vector<Report> reports;
    // Grows until the test clears it, in the order the calls came.
    std::vector<std::string> calls;
    int printed{0};
    int doubleClicks{0};

private:
    void record(const char* name, std::uint64_t f, const std::string& value)
    {
        // Builds "Sort(0,up)", or "SetValueString(0)" when the value is empty. Tests compare these
        // strings whole or by their start, so the format is part of what they check.
        calls.push_back(std::string(name) + "(" + std::to_string(f) + (value.empty() ? "" : "," + value) + ")");
    }
};

}

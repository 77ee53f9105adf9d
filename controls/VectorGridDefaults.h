#pragma once
// The grid-model interface with the answers of a list that only shows its items: nothing can be
// deleted, inserted, moved or edited, no cell offers a list, and the notifications are ignored. A
// window overrides what it shows (the count, the selection marks, the cell texts) and what it
// really edits or moves, and nothing else.

#include "controls/VectorGrid.h"

namespace vcl_kv {

class VectorGridDefaults : public VectorGrid {
public:
    // Keeps the order.
    void Sort(std::uint64_t field, bool ascending) override;

    bool CanDeleteItem(std::uint64_t item) override;
    void DeleteItem(std::uint64_t item) override;
    void InsertItem(std::uint64_t item) override;
    // False: nothing moves.
    bool CanMoveItemUp(std::uint64_t item) override;
    bool MoveItemUp(std::uint64_t item) override;
    bool CanMoveItemDown(std::uint64_t item) override;
    bool MoveItemDown(std::uint64_t item) override;

    bool CanEditValue(std::uint64_t item, std::uint64_t field) override;
    void SetValueString(std::uint64_t item, std::uint64_t field, UnicodeString value) override;
    void SetValueUInt(std::uint64_t item, std::uint64_t field, std::uint32_t value) override;
    // 0.
    std::uint32_t GetValueUInt(std::uint64_t item, std::uint64_t field) override;
    void SetValueComboIndex(std::uint64_t item, std::uint64_t field, int index) override;
    // -1: no entry.
    int GetValueComboIndex(std::uint64_t item, std::uint64_t field) override;
    bool HasValueComboItems(std::uint64_t item, std::uint64_t field) override;
    void GetValueComboItems(std::uint64_t item, std::uint64_t field, TStrings* items) override;

    void OnGridUpdate(bool anySelected, std::uint64_t currentItem, bool byUser) override;
    void OnGridDoubleClick() override;

protected:
    ~VectorGridDefaults() = default;
};

}

/*
 * Answers every call with a constant or an empty body and keeps no state, so no order of calls
 * matters here. The Can answers are not tied to the actions beside them: a class that overrides
 * CanDeleteItem to return true must override DeleteItem too, or the deletion does nothing.
 */
#include "controls/VectorGridDefaults.h"

namespace vcl_kv {

void VectorGridDefaults::Sort(std::uint64_t, bool) {}

bool VectorGridDefaults::CanDeleteItem(std::uint64_t) { return false; }

void VectorGridDefaults::DeleteItem(std::uint64_t) {}

void VectorGridDefaults::InsertItem(std::uint64_t) {}

bool VectorGridDefaults::CanMoveItemUp(std::uint64_t) { return false; }

bool VectorGridDefaults::MoveItemUp(std::uint64_t) { return false; }

bool VectorGridDefaults::CanMoveItemDown(std::uint64_t) { return false; }

bool VectorGridDefaults::MoveItemDown(std::uint64_t) { return false; }

bool VectorGridDefaults::CanEditValue(std::uint64_t, std::uint64_t) { return false; }

void VectorGridDefaults::SetValueString(std::uint64_t, std::uint64_t, UnicodeString) {}

void VectorGridDefaults::SetValueUInt(std::uint64_t, std::uint64_t, std::uint32_t) {}

std::uint32_t VectorGridDefaults::GetValueUInt(std::uint64_t, std::uint64_t) { return 0; }

void VectorGridDefaults::SetValueComboIndex(std::uint64_t, std::uint64_t, int) {}

// Not 0, which would be the index of a first entry.
int VectorGridDefaults::GetValueComboIndex(std::uint64_t, std::uint64_t) { return -1; }

bool VectorGridDefaults::HasValueComboItems(std::uint64_t, std::uint64_t) { return false; }

// Leaves the list untouched, so entries already in it stay.
void VectorGridDefaults::GetValueComboItems(std::uint64_t, std::uint64_t, TStrings*) {}

void VectorGridDefaults::OnGridUpdate(bool, std::uint64_t, bool) {}

void VectorGridDefaults::OnGridDoubleClick() {}

}

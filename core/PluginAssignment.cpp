/*
 * These operations ignore their arguments: the assignment and the truck query answer false, the
 * others return at once.
 */
#include "core/Plugin.h"

bool Plugin::AssignSelectedAssembliesToTransport(Transport*) { return false; }

void Plugin::SetObjectColor(std::uint64_t, const viewer::Color&) {}

bool Plugin::IsTruckUsed(Truck*) { return false; }

void Plugin::dataChanged(TForm*) {}

void Plugin::dataWasChanged(bool) {}

void Plugin::ShowTransportDetails(Transport*) {}

void Plugin::HideWindowsForAnimation() {}

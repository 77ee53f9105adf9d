/*
 * Keeps the plug-in and the parameter handed in, and answers false for every id.
 */
#include "core/FilteringAlgorithm.h"

FilteringAlgorithm::FilteringAlgorithm(Plugin* plugin, Parameter* parameter) : plugin(plugin), parameter(parameter) {}

bool FilteringAlgorithm::filterPropoerties(std::uint64_t) { return false; }

bool FilteringAlgorithm::filterCustomPropoerties(std::uint64_t) { return false; }

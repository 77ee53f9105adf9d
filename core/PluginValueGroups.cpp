/*
 * The parameter update and colouring steps are empty and change nothing.
 */
#include "core/Plugin.h"

void Plugin::updateValues(Parameter*) {}

void Plugin::updateUncategorized(Parameter*) {}

void Plugin::applyValueConfig(Parameter*, int) {}

void Plugin::configureParameters(Parameter*) {}

void Plugin::colorize() {}

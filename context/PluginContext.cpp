/*
 * Builds the plug-in state that windows share.
 */
#include "context/PluginContext.h"

#include "core/Truck.h"

// The statusColors constructor must not reach truckLibrary or transportList through `this`: they
// are constructed later.
PluginContext::PluginContext(HINSTANCE module, const UnicodeString& name)
    : vcl_kv::PluginBase(module, name), statusColors(this)
{
}

PluginContext::~PluginContext() = default;

// `truck` must not be null.
bool PluginContext::IsTruckUsed(const Truck* truck) const { return truck->used(); }

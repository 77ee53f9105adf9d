/*
 * Passes construction on to vcl::PluginBase and adds no behaviour here.
 */
#include "host/VclKvPluginBase.h"

namespace vcl_kv {

PluginBase::PluginBase(HINSTANCE module, const UnicodeString& name) : vcl::PluginBase(module, name) {}

PluginBase::~PluginBase() = default;

}

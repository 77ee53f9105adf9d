/*
 * Adapts a UnicodeString name to the character pointer cpp::PluginBase takes.
 */
#include "host/VclPluginBase.h"

namespace vcl {

PluginBase::PluginBase(HINSTANCE module, const UnicodeString& name)
    : cpp::PluginBase(module, name.IsEmpty() ? nullptr : name.c_str())
{
}

PluginBase::~PluginBase() = default;

}

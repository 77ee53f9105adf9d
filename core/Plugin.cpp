/*
 * Names the plug-in to the host, reports 44 as its minor API version, and adds a web page and a
 * description to what the base class fills in.
 */
#include "core/Plugin.h"

#include "host/PluginEntry.h"

namespace {
const char16_t kWebPage[] = u"https://talmera.example/plugins";
const char16_t kDescription[] = u"Brenso Plugin is dedicated to transporting precast elements.";
}

Plugin::Plugin(HINSTANCE module) : vcl_kv::PluginBase(module, u"Brenso Plugin") {}

Plugin::~Plugin() = default;

int Plugin::get_api_version_minor() { return 44; }

void Plugin::get_plugin_info(viewer::PluginInfo* info)
{
    vcl_kv::PluginBase::get_plugin_info(info);
    // The base class has already been called by now, even for a null info.
    if (info == nullptr)
        return;
    info->webPage = kWebPage;
    info->description = kDescription;
}

cpp::PluginBase* create_plugin(HINSTANCE module) { return new Plugin(module); }

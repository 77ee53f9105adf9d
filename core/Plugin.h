#pragma once
// The single plug-in object and the controller of the whole plug-in.

#include "host/VclKvPluginBase.h"

class Plugin : public vcl_kv::PluginBase {
public:
    explicit Plugin(HINSTANCE module);
    ~Plugin() override;

    int get_api_version_minor() override;
    void get_plugin_info(viewer::PluginInfo* info) override;
};

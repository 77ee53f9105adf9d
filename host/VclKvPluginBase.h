#pragma once
// The plug-in base that connects the plug-in to the shared control library.

#include "host/VclPluginBase.h"

namespace vcl_kv {

class PluginBase : public vcl::PluginBase {
public:
    PluginBase(HINSTANCE module, const UnicodeString& name);
    ~PluginBase() override;
};

}

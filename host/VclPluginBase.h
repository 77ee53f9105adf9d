#pragma once
// The plug-in base that knows the plug-in's windows.

#include "host/CppPluginBase.h"
#include "platform/vcl/UnicodeString.h"

namespace vcl {

class PluginBase : public cpp::PluginBase {
public:
    // An empty name stands for a null one.
    PluginBase(HINSTANCE module, const UnicodeString& name);
    ~PluginBase() override;
};

}

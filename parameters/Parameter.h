#pragma once
// One classification parameter: the property whose values split the model into value groups,
// the parameter's group configurations and its groups.

#include "parameters/GroupConfigList.h"
#include "parameters/GroupList.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <vector>

class Parameter {
public:
    Parameter() = default;
    // Tells OnDestroy first.
    virtual ~Parameter()
    {
        if (OnDestroy)
            OnDestroy(*this);
    }

    Parameter(const Parameter&) = delete;
    Parameter& operator=(const Parameter&) = delete;

    UnicodeString name;
    UnicodeString description;
    // Shown as "images/<iconNr>.png" from the plug-in folder.
    std::int32_t iconNr{-1};
    bool fromProperty{false};
    UnicodeString propertySet;
    UnicodeString propertyName;
    std::vector<UnicodeString> filters;
    UnicodeString secondPropertySet;
    UnicodeString secondPropertyName;
    GroupConfigList groupConfigs;
    // Derived from the model by the classification; never stored.
    GroupList groups;
    // Called as the parameter is freed, so that whoever keeps something for it by its address can
    // let that go before the address is used again.
    std::function<void(Parameter&)> OnDestroy;
};

#pragma once
// The values of one assembly that transports copy: 0 or empty for what the model does not have.

#include "platform/vcl/UnicodeString.h"

struct AssemblyInfo {
    double weight{0.0};
    double width{0.0};
    double height{0.0};
    double length{0.0};
    double area{0.0};
    UnicodeString name;
    UnicodeString profile;
    UnicodeString pos;
    UnicodeString phase;
};

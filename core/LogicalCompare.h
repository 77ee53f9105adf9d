#pragma once
// The order of texts shown to people: numbers inside texts by value, letters without regard to case.

#include "platform/vcl/UnicodeString.h"

struct LogicalCompare {
    bool operator()(const UnicodeString& a, const UnicodeString& b) const;
};

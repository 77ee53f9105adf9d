#pragma once
// The order of texts shown to people: numbers inside texts by value, letters without regard to case.

#include "platform/vcl/UnicodeString.h"

struct LogicalCompare {
    bool operator()(const UnicodeString& a, const UnicodeString& b) const;
    // The same order for a sort by several keys: below 0 when `a` goes first, 0 for texts of equal
    // rank, above 0 when `b` goes first.
    static int order(const UnicodeString& a, const UnicodeString& b);
};

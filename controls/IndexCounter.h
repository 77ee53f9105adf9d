#pragma once
// Spreadsheet-style labels: "A" ... "Z", then "AA", "BB" ... "ZZ", then "AAA" and so on.

#include "platform/vcl/UnicodeString.h"

class IndexCounter {
public:
    // The current label; then moves on to the next.
    UnicodeString get_text();

private:
    char16_t m_letter{u'A'};
    int m_count{1};
};

#pragma once
// Shows the hourglass while a long step runs; the cursor from before comes back when the guard
// goes, also when the step throws.

#include "platform/vcl/Cursors.h"

class HourGlassCursor {
public:
    HourGlassCursor();
    ~HourGlassCursor();
    HourGlassCursor(const HourGlassCursor&) = delete;
    HourGlassCursor& operator=(const HourGlassCursor&) = delete;

private:
    TCursor m_previous;
};

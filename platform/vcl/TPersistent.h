#pragma once
// An object whose state can be copied from another of its kind.

#include "platform/vcl/TObject.h"

class TPersistent : public TObject {
public:
    // Copies `source`'s state; the base knows no state and copies nothing.
    virtual void Assign(const TPersistent& source) { (void)source; }
};

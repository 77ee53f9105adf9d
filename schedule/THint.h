#pragma once
// The plan's window for the full text of a cell, white and hidden until a hint is shown.

#include "platform/vcl/TCustomControl.h"

namespace KV {

class THint : public TCustomControl {
public:
    explicit THint(TComponent* owner);
};

}

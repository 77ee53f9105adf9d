#pragma once
// Finding the control under a point of the screen.

#include "platform/vcl/Types.h"

class TControl;

// The innermost visible control under the screen point, looking through the visible forms from the
// one made last; disabled controls count only with `allowDisabled`. Null when no form is there.
TControl* FindDragTarget(const TPoint& position, bool allowDisabled);

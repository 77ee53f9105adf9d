#pragma once
// What owner-drawn menus, list boxes and combo boxes tell their owners about an item.

#include "platform/vcl/Set.h"
#include "platform/vcl/Types.h"

#include <functional>

class TWinControl;

enum TOwnerDrawStateItem {
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odHotLight,
    odInactive,
    odNoAccel,
    odNoFocusRect,
    odComboBoxEdit
};
using TOwnerDrawState = Set<TOwnerDrawStateItem>;
// Paints item `Index` into `Rect` of the control's canvas, which is prepared for the state.
using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
// Answers the height of item `Index` of a variable owner-drawn list.
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;

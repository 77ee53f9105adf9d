#pragma once
// The column of view buttons at the right of the transport list and the details window.

#include "controls/ButtonRow.h"

class KV_custom_button;

// Square 30-pixel buttons, top down: select the shown assemblies and zoom to them. Answers the row
// for any further button (the list adds one that hides the rest).
ButtonRow view_buttons(TComponent* owner, TWinControl* parent, TImageList* images, KV_custom_button*& highlight,
                       TNotifyEvent onHighlight, KV_custom_button*& zoomTo, TNotifyEvent onZoomTo);

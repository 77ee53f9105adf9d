#pragma once
// What every window of the plug-in is built with: its font, and the grid frame that shows its
// list.

#include "platform/vcl/OwnedObject.h"

class TControl;
class TWinControl;

namespace vcl_kv {
class PluginBase;
class Tfrm_grid;
class VectorGrid;
}

// The windows' font: "Tahoma" of height -11.
void set_window_font(TControl* window);

// A grid frame showing `model`, placed into `panel` (client-aligned there) and shown; the caller
// holds it and localises it with its window.
owned_object<vcl_kv::Tfrm_grid> make_grid_frame(vcl_kv::PluginBase* base, vcl_kv::VectorGrid* model, TWinControl* panel);

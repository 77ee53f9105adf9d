#pragma once
// What every window of the plug-in is built with: its font, the grid frame that shows its list,
// and the grid a window draws itself.

#include "platform/vcl/OwnedObject.h"

class KV_tree_grid;
class TComponent;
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

// A window's own grid, named "grid" and owned by `owner`: it fills `parent`, has no border and
// leaves its cells to the window's drawing; the caller sets the rest.
KV_tree_grid* make_window_grid(TComponent* owner, TWinControl* parent);

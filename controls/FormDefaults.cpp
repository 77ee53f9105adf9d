/*
 * Gives windows their common font and builds the grids they show, each placed into its parent
 * before it is returned.
 */
#include "controls/FormDefaults.h"

#include "controls/KV_tree_grid.h"
#include "controls/Tfrm_grid.h"
#include "controls/WindowKit.h"
#include "platform/vcl/TControl.h"
#include "platform/vcl/TFont.h"

void set_window_font(TControl* window)
{
    window->Font()->SetName(u"Tahoma");
    // A negative height measures the characters without internal leading: 11 pixels, about 8
    // points at 96 dpi.
    window->Font()->SetHeight(-11);
}

owned_object<vcl_kv::Tfrm_grid> make_grid_frame(vcl_kv::PluginBase* base, vcl_kv::VectorGrid* model, TWinControl* panel)
{
    auto frame = make_owned<vcl_kv::Tfrm_grid>(base, model);
    frame->SetParent(panel);
    frame->Show();
    return frame;
}

KV_tree_grid* make_window_grid(TComponent* owner, TWinControl* parent)
{
    auto* grid = make_named<KV_tree_grid>(owner, u"grid");
    grid->SetParent(parent);
    grid->SetAlign(alClient);
    grid->setShowBorder(false);
    grid->SetDefaultDrawing(false);
    return grid;
}

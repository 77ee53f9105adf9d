#include "controls/FormDefaults.h"

#include "controls/Tfrm_grid.h"
#include "platform/vcl/TControl.h"
#include "platform/vcl/TFont.h"

void set_window_font(TControl* window)
{
    window->Font()->SetName(u"Tahoma");
    window->Font()->SetHeight(-11);
}

owned_object<vcl_kv::Tfrm_grid> make_grid_frame(vcl_kv::PluginBase* base, vcl_kv::VectorGrid* model, TWinControl* panel)
{
    auto frame = make_owned<vcl_kv::Tfrm_grid>(base, model);
    frame->SetParent(panel);
    frame->Show();
    return frame;
}

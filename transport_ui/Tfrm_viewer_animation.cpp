/*
 * Joins a frame source to a small tool window. The constructor builds the controls, gives the run
 * a default length and shows frame 0. After that, user actions arrive through overrides such as
 * track and stop, which pass them to the member `animation`. UpdateControls carries the player's
 * state back to the controls.
 */
#include "transport_ui/Tfrm_viewer_animation.h"

#include "controls/FormDefaults.h"
#include "controls/WindowKit.h"
#include "controls/KV_Panel.h"
#include "controls/VclKvPluginBase.h"
#include "host/ViewerApi.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TSpinEdit.h"

#include <algorithm>

Tfrm_viewer_animation::Tfrm_viewer_animation(vcl_kv::PluginBase* plugin, AnimationFrames* frames)
    : vcl_kv::Dialog(plugin, nullptr), animation(frames, plugin->pluginHandle, this)
{
    SetName(u"frm_viewer_animation");
    SetCaption(u"txtAnimation");
    SetBorderStyle(bsToolWindow);
    set_window_font(this);
    SetClientWidth(411);
    SetClientHeight(34);
    OnShow = [this](TObject* s) { FormShow(s); };

    // Comes before the label, which is placed on KV_Panel1 and measured from edt_time.
    build_player(*this, *this, pluginHandle);
    Label1 = make_named<TLabel>(this, u"Label1");
    Label1->SetParent(KV_Panel1);
    Label1->SetCaption(u"[s]");
    Label1->SetBounds(edt_time->Left() + edt_time->Width() + 4, 10, 20, 13);

    localize();
    SetCaption(getText("txtAnimation"));
    // By default two frames take a second: 21 frames give 10 seconds. A single frame halves to 0,
    // so the lower bound makes it 1.
    animation.totalTime = static_cast<std::uint32_t>(std::max<std::uint64_t>(1, animation.GetFramesCount() / 2));
    animation.SetCurrentFrameNr(0);
    viewer::invalidate(pluginHandle);
}

void Tfrm_viewer_animation::FormShow(TObject*)
{
    placeOnFirstShow(TopCentered);
    UpdateControls();
}

void Tfrm_viewer_animation::UpdateControls()
{
    show_player();
    SetCaption(animation.GetCurrentFrameTitle());
}

bool Tfrm_viewer_animation::track(std::uint64_t n)
{
    if (FormState().Contains(fsModal))
        animation.PlayToFrame(n);
    else
        animation.SetCurrentFrameNr(n);
    return true;
}

bool Tfrm_viewer_animation::stop()
{
    animation.Stop();
    return true;
}

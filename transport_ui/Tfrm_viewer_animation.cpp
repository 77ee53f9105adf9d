#include "transport_ui/Tfrm_viewer_animation.h"

#include "controller/Plugin.h"
#include "controls/FormHelpers.h"
#include "controls/KV_Panel.h"
#include "controls/KV_custom_button.h"
#include "controls/PlayerPictures.h"
#include "host/ViewerApi.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TSpinEdit.h"
#include "platform/vcl/TTrackBar.h"

#include <algorithm>

Tfrm_viewer_animation::Tfrm_viewer_animation(Plugin* plugin, AnimationFrames* frames)
    : vcl_kv::Dialog(plugin, nullptr), animation(frames, plugin->pluginHandle, this)
{
    SetName(u"frm_viewer_animation");
    SetCaption(u"txtAnimation");
    SetBorderStyle(bsToolWindow);
    Font()->SetName(u"Tahoma");
    Font()->SetHeight(-11);
    SetClientWidth(411);
    SetClientHeight(34);
    OnShow = [this](TObject* s) { FormShow(s); };

    build_player(*this);
    Label1 = make_named<TLabel>(this, u"Label1");
    Label1->SetParent(KV_Panel1);
    Label1->SetCaption(u"[s]");
    Label1->SetBounds(edt_time->Left() + edt_time->Width() + 4, 10, 20, 13);

    btn_start->OnClick = [this](TObject* s) { btn_startClick(s); };
    btn_play->OnClick = [this](TObject* s) { btn_playClick(s); };
    btn_end->OnClick = [this](TObject* s) { btn_endClick(s); };
    trackbar->OnChange = [this](TObject* s) { trackbarChange(s); };
    edt_time->OnChange = [this](TObject* s) { edt_timeChange(s); };

    localize();
    SetCaption(getText("txtAnimation"));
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
    show_player(animation.GetFramesCount(), animation.GetLastFrameNr(), animation.GetCurrentFrameNr(),
                animation.IsPlaying(), static_cast<int>(animation.totalTime));
    SetCaption(animation.GetCurrentFrameTitle());
}

void Tfrm_viewer_animation::trackbarChange(TObject*)
{
    const auto position = static_cast<std::uint64_t>(std::max(0, trackbar->Position()));
    if (FormState().Contains(fsModal))
        animation.PlayToFrame(position);
    else
        animation.SetCurrentFrameNr(position);
    viewer::invalidate(pluginHandle);
    UpdateControls();
}

void Tfrm_viewer_animation::edt_timeChange(TObject*) { animation.totalTime = static_cast<std::uint32_t>(edt_time->Value()); }

void Tfrm_viewer_animation::btn_startClick(TObject*)
{
    animation.SetCurrentFrameNr(0);
    viewer::invalidate(pluginHandle);
    UpdateControls();
}

void Tfrm_viewer_animation::btn_endClick(TObject*)
{
    animation.SetCurrentFrameNr(animation.GetLastFrameNr());
    viewer::invalidate(pluginHandle);
    UpdateControls();
}

void Tfrm_viewer_animation::btn_playClick(TObject*)
{
    if (animation.IsPlaying()) {
        btn_play->setImageIndex(player_picture::kPlay);
        animation.Stop();
    } else {
        btn_play->setImageIndex(player_picture::kStop);
        animation.Play();
    }
    UpdateControls();
}

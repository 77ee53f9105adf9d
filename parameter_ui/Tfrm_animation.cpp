#include "parameter_ui/Tfrm_animation.h"

#include "controller/Plugin.h"
#include "controls/KV_custom_button.h"
#include "controls/PlayerPictures.h"
#include "host/ViewerApi.h"
#include "parameters/Group.h"
#include "parameters/Parameter.h"
#include "platform/vcl/TSpinEdit.h"
#include "platform/vcl/TTrackBar.h"

#include <algorithm>
#include <memory>

Tfrm_animation::Tfrm_animation(Plugin* plugin, Parameter* parameter)
    : vcl_kv::Dialog(plugin, nullptr), parameter(parameter), plugin(plugin), animation(plugin->pluginHandle, this)
{
    SetName(u"frm_animation");
    SetCaption(u"txtAnimation");
    SetBorderStyle(bsToolWindow);
    Font()->SetName(u"Tahoma");
    Font()->SetHeight(-11);
    SetClientWidth(388);
    SetClientHeight(33);
    OnShow = [this](TObject* s) { FormShow(s); };

    build_player(*this);
    btn_start->OnClick = [this](TObject* s) { btn_startClick(s); };
    btn_play->OnClick = [this](TObject* s) { btn_playClick(s); };
    btn_end->OnClick = [this](TObject* s) { btn_endClick(s); };
    trackbar->OnChange = [this](TObject* s) { trackbarChange(s); };
    edt_time->OnChange = [this](TObject* s) { edt_timeChange(s); };

    localize();
    SetCaption(UnicodeString(getText("txtAnimation")) + u" - " + parameter->name);

    // Frame k shows the k-th group that has objects, so an empty group takes no frame.
    animation.frames.push_back(std::make_unique<PluginFrame>(pluginHandle));
    const GroupList& groups = parameter->groups;
    for (std::size_t index = 0; index < groups.size(); ++index) {
        if (groups[index]->uncategorized)
            break;
        if (groups[index]->count() > 0)
            animation.frames.push_back(std::make_unique<PluginFrame>(pluginHandle, static_cast<std::ptrdiff_t>(index)));
    }
    animation.totalTime = static_cast<std::int32_t>(std::max<std::size_t>(1, animation.frames.size() / 2));
}

void Tfrm_animation::FormShow(TObject*)
{
    placeOnFirstShow(TopCentered);
    update();
}

void Tfrm_animation::update()
{
    const std::uint64_t count = animation.getFramesCount();
    show_player(count, count > 0 ? count - 1 : 0, animation.getCurrentFrameIndex(), animation.isPlaying(),
                animation.totalTime);
}

void Tfrm_animation::trackbarChange(TObject*)
{
    const auto position = static_cast<std::uint64_t>(std::max(0, trackbar->Position()));
    if (position == animation.getCurrentFrameIndex())
        return;
    animation.setFrameNr(position);
    viewer::invalidate(pluginHandle);
    update();
}

void Tfrm_animation::btn_startClick(TObject*)
{
    animation.setFrameNr(0);
    viewer::invalidate(pluginHandle);
    update();
}

void Tfrm_animation::btn_endClick(TObject*)
{
    animation.setFrameNr(animation.getFramesCount());
    viewer::invalidate(pluginHandle);
    update();
}

void Tfrm_animation::btn_playClick(TObject*)
{
    if (animation.isPlaying()) {
        btn_play->setImageIndex(player_picture::kPlay);
        animation.stop();
        return;
    }
    btn_play->setImageIndex(player_picture::kStop);
    animation.play();
    update();
}

void Tfrm_animation::edt_timeChange(TObject*) { animation.totalTime = edt_time->Value(); }

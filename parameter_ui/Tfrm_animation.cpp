/*
 * Builds the player window and its frames from the Parameter's groups, then answers the shared
 * player controls by passing their requests to the animation. update brings the controls in line
 * with the animation's state.
 */
#include "parameter_ui/Tfrm_animation.h"

#include "controls/FormDefaults.h"
#include "controls/VclKvPluginBase.h"
#include "host/ViewerApi.h"
#include "parameters/Group.h"
#include "parameters/Parameter.h"

#include <algorithm>
#include <memory>

Tfrm_animation::Tfrm_animation(vcl_kv::PluginBase* plugin, Parameter* parameter)
    : vcl_kv::Dialog(plugin, nullptr), parameter(parameter), plugin(plugin), animation(plugin->pluginHandle, this)
{
    SetName(u"frm_animation");
    SetCaption(u"txtAnimation");
    SetBorderStyle(bsToolWindow);
    set_window_font(this);
    SetClientWidth(388);
    SetClientHeight(33);
    OnShow = [this](TObject* s) { FormShow(s); };

    build_player(*this, *this, pluginHandle);

    localize();
    SetCaption(UnicodeString(getText("txtAnimation")) + u" - " + parameter->name);

    // Frame k shows the k-th group that has objects, so an empty group takes no frame.
    animation.frames.push_back(std::make_unique<PluginFrame>(pluginHandle));
    const GroupList& groups = parameter->groups;
    // Groups A with 3 objects, B with none and C with 2 give three frames: the reset frame, A with
    // index 0 and C with index 2. The list index is stored because skipped groups make frame
    // numbers and group indexes differ.
    for (std::size_t index = 0; index < groups.size(); ++index) {
        if (groups[index]->uncategorized)
            break;
        if (groups[index]->count() > 0)
            animation.frames.push_back(std::make_unique<PluginFrame>(pluginHandle, static_cast<std::ptrdiff_t>(index)));
    }
    // Half a second per frame in whole seconds, at least one: 9 frames give 4, a lone reset frame
    // gives 1.
    animation.totalTime = static_cast<std::uint32_t>(std::max<std::size_t>(1, animation.frames.size() / 2));
}

void Tfrm_animation::FormShow(TObject*)
{
    placeOnFirstShow(TopCentered);
    update();
}

void Tfrm_animation::update() { show_player(); }

std::uint64_t Tfrm_animation::last_frame()
{
    const std::uint64_t count = animation.getFramesCount();
    // Without the test, 0 - 1 would wrap to the largest unsigned value.
    return count > 0 ? count - 1 : 0;
}

bool Tfrm_animation::track(std::uint64_t n)
{
    if (n == animation.getCurrentFrameIndex())
        return false;
    animation.setFrameNr(n);
    return true;
}

bool Tfrm_animation::stop()
{
    animation.stop();
    return false;
}

/*
 * Builds the pop-up menu with the options of an animation, copies the pressed options into an
 * animation and plays it in a modal window. The menu has to be built before the options are read,
 * since they are taken straight from its buttons. The options have to be applied before playing,
 * because the title depends on whether the animation runs in reverse.
 */
#include "transport_ui/AnimationMenu.h"

#include "context/PluginContext.h"
#include "controls/WindowKit.h"
#include "platform/dx/TdxBarCustomPopupMenu.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/vcl/OwnedObject.h"
#include "transport_ui/Tfrm_viewer_animation.h"
#include "transport_ui/TransportListAnimation.h"
#include "transport_ui/TransportPictures.h"

#include <initializer_list>
#include <string>

void AnimationMenu::build_animation_menu(TComponent* owner, Scope scope, int transparentGroup)
{
    auto entry = [owner](auto* made, const char16_t* name, bool withHint) {
        made->SetCaption(name);
        made->SetHint(withHint ? UnicodeString(name) + u".hint" : UnicodeString(name));
        return made;
    };
    auto separator = [owner, &entry](const char16_t* name) {
        return entry(make_named<TdxBarSeparator>(owner, name), name, false);
    };
    auto option = [owner, &entry](const char16_t* name) {
        TdxBarButton* made = entry(make_named<TdxBarButton>(owner, name), name, true);
        made->SetButtonStyle(bsChecked);
        made->SetCloseSubMenuOnClick(false);
        return made;
    };

    popup_animation = make_named<TdxRibbonPopupMenu>(owner, u"popup_animation");
    sep_options = separator(u"sep_options");
    btn_reverse = option(u"btn_reverse");
    btn_clear_background = option(u"btn_clear_background");
    if (scope == Scope::List)
        btn_part_per_part = option(u"btn_part_per_part");
    btn_transparent_before = option(u"btn_transparent_before");
    if (scope == Scope::List)
        btn_transparent_after = option(u"btn_transparent_after");
    // The shared group index makes the two options release each other, and AllowAllUp lets a
    // pressed one be released by clicking it again. In the transport scope the second pointer is
    // still null and is skipped.
    for (TdxBarButton* transparent : {btn_transparent_before, btn_transparent_after}) {
        if (transparent == nullptr)
            continue;
        transparent->SetGroupIndex(transparentGroup);
        transparent->SetAllowAllUp(true);
    }
    if (scope == Scope::Transport)
        btn_transparent_before->SetDown(true);
    sep_animation = separator(u"sep_animation");
    btn_play = entry(make_named<TdxBarButton>(owner, u"btn_play"), u"btn_play", true);
    btn_play->SetImageIndex(command_picture::kPlay);

    TdxBarItemLinks* links = popup_animation->ItemLinks();
    // The order of this list is the order in the menu. Items the scope did not make are null and
    // get no link.
    for (TdxBarItem* item : std::initializer_list<TdxBarItem*>{sep_options, btn_reverse, btn_clear_background,
                                                              btn_part_per_part, btn_transparent_before,
                                                              btn_transparent_after, sep_animation, btn_play}) {
        if (item != nullptr)
            links->Add(item);
    }
    // The link exists only after the loop has added the item, so this cannot move further up.
    if (scope == Scope::List)
        links->FindByItem(btn_transparent_before)->SetBeginGroup(true);
}

void AnimationMenu::apply_animation_options(TransportListAnimation& animation) const
{
    animation.reverse = btn_reverse->Down();
    animation.clearBackground = btn_clear_background->Down();
    animation.transparentBefore = btn_transparent_before->Down();
    // Without this button, transparentAfter keeps the value the animation came with. The state of
    // btn_part_per_part is not copied here.
    if (btn_transparent_after != nullptr)
        animation.transparentAfter = btn_transparent_after->Down();
}

// The player holds a pointer to `animation`, so the caller has to keep it alive until this
// returns, which is after the player has closed.
void AnimationMenu::play_animation(vcl_kv::Dialog& window, PluginContext* plugin, TransportListAnimation& animation,
                                   const char* titleKey)
{
    // The player goes before the animation it plays.
    auto player = make_owned<Tfrm_viewer_animation>(plugin, &animation);
    window.Hide();
    plugin->HideWindowsForAnimation();
    // In reverse, the key "animation_transport" becomes "animation_transport_reverse". The joined
    // string is a temporary that lasts until getText has returned.
    animation.title = window.getText(animation.reverse ? (std::string(titleKey) + "_reverse").c_str() : titleKey);
    player->ShowModal();
    // The windows the plug-in hid come back, then `window`, which keeps the keys.
    plugin->ShowWindowsAfterAnimation();
    window.Show();
}

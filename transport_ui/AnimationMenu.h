#pragma once
// The animation pop-up menu of the transport windows and its play handler. A window derives from
// it next to its form, builds the menu and binds btn_play to its own handler, which brings the
// items into their loading order and then plays through play_animation.
//
// Both menus hold, in order: "sep_options"; the latching options "btn_reverse" and
// "btn_clear_background"; the scope's further options; "sep_animation" and "btn_play". Each option
// keeps the menu open when clicked; each entry's hint is its name followed by ".hint", a
// separator's is its name.

class PluginContext;
class TComponent;
class TdxBarButton;
class TdxBarSeparator;
class TdxRibbonPopupMenu;
class TransportListAnimation;

namespace vcl_kv {
class Dialog;
}

struct AnimationMenu {
    enum class Scope {
        // The whole list: "btn_part_per_part", then, as a group of their own that may also have
        // neither down, "btn_transparent_before" and "btn_transparent_after".
        List,
        // One transport: "btn_transparent_before", which may be released, pressed at first.
        Transport,
    };

    TdxRibbonPopupMenu* popup_animation{nullptr};
    TdxBarSeparator* sep_options{nullptr};
    TdxBarButton* btn_reverse{nullptr};
    TdxBarButton* btn_clear_background{nullptr};
    // Null in a transport's menu.
    TdxBarButton* btn_part_per_part{nullptr};
    TdxBarButton* btn_transparent_before{nullptr};
    // Null in a transport's menu.
    TdxBarButton* btn_transparent_after{nullptr};
    TdxBarSeparator* sep_animation{nullptr};
    TdxBarButton* btn_play{nullptr};

    // Builds the menu and its items, all owned by `owner`. `transparentGroup` is the group index
    // of the transparent options: groups span all buttons of a form.
    void build_animation_menu(TComponent* owner, Scope scope, int transparentGroup);
    // Copies the pressed states of the menu's options into the animation's options.
    void apply_animation_options(TransportListAnimation& animation) const;
    // Plays the animation in a modal player window. Made first, the player shows frame 0; then
    // `window` and the plug-in's other transport windows hide, the animation's title becomes the
    // text of `titleKey` (with "_reverse" appended when it plays in reverse), and once the player
    // closes, the windows it hid show again (those still there), `window` last. The view keeps the
    // last frame shown.
    static void play_animation(vcl_kv::Dialog& window, PluginContext* plugin, TransportListAnimation& animation,
                               const char* titleKey);
};

#pragma once
// A plug-in window shown as a free-standing dialog: a top-level window owned by the host window or
// by an owner form, so it stays above it; it can be placed over the host's 3D view.

#include "controls/VclWindow.h"

namespace vcl {

class Dialog : public Window {
public:
    // Where setPosition places the dialog over the host's 3D view.
    enum Position : int {
        Centered = 0,     // centred on the view
        TopCentered = 1,  // centred across, 20 pixels below the view's top
        TopLeft = 2,      // 20 pixels inside the view's left and top edges
    };

    // Owned by `owner`'s window, or by the host window when `owner` is null.
    Dialog(vcl::PluginBase* base, TForm* owner);
    // No owner window is set.
    Dialog(vcl::PluginBase* base, int);

    // Any other value leaves the dialog where it is.
    void setPosition(Position position);
    // The caption (even an empty one, as the empty key), then the controls.
    void localize() override;

protected:
    // The form's parameters without WS_CHILD: a popup owned by its parent window.
    void CreateParams(TCreateParams& params) override;
};

}

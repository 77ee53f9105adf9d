#pragma once
// A plug-in pane embedded in other forms, styled by the theme updater; its captions also pass
// through the text localizer. Both are set by the plug-in at load and cleared at unload.

#include "controls/Localizer.h"
#include "controls/UpdateDesign.h"
#include "controls/VclWindow.h"

#include <functional>

namespace vcl_kv {

class PluginBase;

class Window : public vcl::Window {
public:
    explicit Window(vcl_kv::PluginBase* base);

    static UpdateDesign* updateDesign;
    static Localizer* localizer;

    // Restyles the window, in place of the form's own after-construction step.
    void AfterConstruction() override;
    void updateLook() override;
    void onGuiColorsChange(bool touchMode) override;
    void setControlCaptionAndHint(vcl::TControlAccess* control) override;
    void setComponentCaptionAndHint(TComponent* component) override;
};

// The shared steps of vcl_kv windows and dialogs.
void update_look(TForm* form);
// The localizer first (when installed), then the window's own rule; a hint the localizer already
// translated is not translated again.
void localize_control(vcl::TControlAccess* control, const std::function<void(vcl::TControlAccess*, bool)>& windowRule);
void localize_component(TComponent* component, const std::function<void(TComponent*)>& windowRule);

}

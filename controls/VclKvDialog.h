#pragma once
// The base of the plug-in's free-standing windows: a dialog styled by the theme updater, with its
// captions also passing through the localizer, and a hook to remember its place and size.

#include "controls/VclDialog.h"
#include "controls/VclKvWindow.h"

class KV_windows_config;

namespace vcl_kv {

class Dialog : public vcl::Dialog {
public:
    Dialog(vcl_kv::PluginBase* base, TForm* owner);
    Dialog(vcl_kv::PluginBase* base, int);
    // Stores the geometry first.
    ~Dialog() override;

    // Where dialogs keep their geometry, by form name; the plug-in installs none, and while it is
    // null the geometry hooks do nothing.
    static KV_windows_config* windowsConfig;

    // Restores the geometry, then restyles, in place of the form's own after-construction step.
    void AfterConstruction() override;
    void updateLook() override;
    void onGuiColorsChange(bool touchMode) override;
    void setControlCaptionAndHint(vcl::TControlAccess* control) override;
    void setComponentCaptionAndHint(TComponent* component) override;
    // Applies the saved geometry of the form's name, if any, and keeps the form where it is put.
    virtual void loadGeometry();
    // Records the form's geometry under its name.
    virtual void saveGeometry();

protected:
    // On the first show only: places the window over the host's view, unless its saved geometry
    // was restored, and clears firstShow. True on that first show.
    bool placeOnFirstShow(Position position);

    // Until the first show has placed the window.
    bool firstShow{true};

private:
    bool m_geometryRestored{false};
};

}

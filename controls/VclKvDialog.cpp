#include "controls/VclKvDialog.h"

#include "controls/VclKvPluginBase.h"

namespace vcl_kv {

KV_windows_config* Dialog::windowsConfig = nullptr;

Dialog::Dialog(vcl_kv::PluginBase* base, TForm* owner) : vcl::Dialog(base, owner) {}

Dialog::Dialog(vcl_kv::PluginBase* base, int marker) : vcl::Dialog(base, marker) {}

Dialog::~Dialog() { saveGeometry(); }

void Dialog::AfterConstruction()
{
    loadGeometry();
    updateLook();
}

void Dialog::updateLook() { update_look(this); }

void Dialog::onGuiColorsChange(bool) { updateLook(); }

void Dialog::setControlCaptionAndHint(vcl::TControlAccess* control)
{
    localize_control(control, [this](vcl::TControlAccess* c, bool withHint) { applyCaptionAndHint(c, withHint); });
}

void Dialog::setComponentCaptionAndHint(TComponent* component)
{
    localize_component(component, [this](TComponent* c) { vcl::Dialog::setComponentCaptionAndHint(c); });
}

// The geometry store arrives with its own class; until then nothing can install one, so there is
// nothing to restore or record.
void Dialog::loadGeometry() {}
void Dialog::saveGeometry() {}

}

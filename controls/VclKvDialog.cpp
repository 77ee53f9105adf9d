/*
 * Ties a dialog's geometry to its lifetime: applied after construction and recorded in the
 * destructor, both under the form's name. Styling and localising go through the helpers shared
 * with the embedded windows, which take the base class's rule as a callback.
 */
#include "controls/VclKvDialog.h"

#include "common/KV_window_config.h"
#include "controls/VclKvPluginBase.h"

namespace vcl_kv {

KV_windows_config* Dialog::windowsConfig = nullptr;

Dialog::Dialog(vcl_kv::PluginBase* base, TForm* owner) : vcl::Dialog(base, owner) {}

Dialog::Dialog(vcl_kv::PluginBase* base, int marker) : vcl::Dialog(base, marker) {}

// The call is virtual, but in a destructor it resolves to this class's version: an override in a
// derived class does not run.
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

void Dialog::loadGeometry()
{
    if (windowsConfig == nullptr)
        return;
    // The name is the lookup key, so it must be set by now and still be the same at destruction.
    if (KV_window_config* item = windowsConfig->find_item(AnsiString(Name()))) {
        item->get(this);
        // The platform must not move the form again, nor must the first show.
        SetPosition(poDesigned);
        m_geometryRestored = true;
    }
}

bool Dialog::placeOnFirstShow(Position position)
{
    if (!firstShow)
        return false;
    firstShow = false;
    if (!m_geometryRestored)
        setPosition(position);
    // True even when restored geometry kept setPosition from running.
    return true;
}

void Dialog::saveGeometry()
{
    if (windowsConfig != nullptr)
        windowsConfig->destruct_form(AnsiString(Name()), this, AnsiString());
}

}

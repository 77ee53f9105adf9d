/*
 * Holds the updater and localizer shared by windows and dialogs, and the free functions through
 * which both restyle and translate. The two classes derive from different vcl bases, so each
 * passes its own base rule as a callback and the order of steps stays in one place.
 */
#include "controls/VclKvWindow.h"

#include "controls/VclKvPluginBase.h"

namespace vcl_kv {

UpdateDesign* Window::updateDesign = nullptr;
Localizer* Window::localizer = nullptr;

Window::Window(vcl_kv::PluginBase* base) : vcl::Window(base) {}

void Window::AfterConstruction() { updateLook(); }

void Window::updateLook() { update_look(this); }

void Window::onGuiColorsChange(bool) { updateLook(); }

void Window::setControlCaptionAndHint(vcl::TControlAccess* control)
{
    localize_control(control, [this](vcl::TControlAccess* c, bool withHint) { applyCaptionAndHint(c, withHint); });
}

void Window::setComponentCaptionAndHint(TComponent* component)
{
    localize_component(component, [this](TComponent* c) { vcl::Window::setComponentCaptionAndHint(c); });
}

void update_look(TForm* form)
{
    if (Window::updateDesign != nullptr)
        Window::updateDesign->updateForm(form);
}

void localize_control(vcl::TControlAccess* control, const std::function<void(vcl::TControlAccess*, bool)>& windowRule)
{
    bool hintDone = false;
    if (Window::localizer != nullptr && control != nullptr && control->control() != nullptr) {
        Window::localizer->setControlCaptionAndHint(control);
        hintDone = Localizer::translatesHint(control->control());
    }
    // When the localizer did the hint, withHint is false and the rule handles the caption alone.
    // The rule also runs for a null control, so it must accept one.
    windowRule(control, !hintDone);
}

void localize_component(TComponent* component, const std::function<void(TComponent*)>& windowRule)
{
    if (Window::localizer != nullptr)
        Window::localizer->setComponentCaptionAndHint(component);
    windowRule(component);
}

}

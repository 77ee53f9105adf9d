/*
 * Gives a form the plug-in's handles, the host's colour and texts, and access to the active
 * control of the form around it. Localising walks the child controls depth first and hands them to
 * one virtual rule, and the owned components to another, so a derived class can change what
 * happens to an item without repeating the walk.
 */
#include "controls/VclWindow.h"

#include "controls/TextKeys.h"
#include "controls/VclPluginBase.h"
#include "host/ViewerApi.h"
#include "platform/vcl/TAction.h"
#include "platform/vcl/TMenuItem.h"

#include <typeinfo>

namespace vcl {

Window::Window(vcl::PluginBase* base) : Frame() { take_handles(base); }

Window::Window(vcl::PluginBase* base, int marker) : Frame(marker) { take_handles(base); }

void Window::take_handles(vcl::PluginBase* base)
{
    plugin = base;
    // Without a plug-in both handles stay null.
    if (base != nullptr) {
        hostWindow = base->hostWindow;
        pluginHandle = base->pluginHandle;
    }
}

void Window::onGuiColorsChange(bool) { SetColor(static_cast<TColor>(viewer::get_gui_color(pluginHandle, 1))); }

void Window::localize() { localizeControl(this); }

const char16_t* Window::getText(const char* key) { return vcl_kv::host_text(pluginHandle, key); }

const char16_t* Window::getText(const UnicodeString& text) { return vcl_kv::text_for(pluginHandle, text); }

void Window::localizeControl(TWinControl* control)
{
    if (control == nullptr)
        return;
    for (int i = 0; i < control->ControlCount(); ++i) {
        TControl* child = control->Controls(i);
        // The accessor lives for this one pass of the loop, so an override of the rule must not
        // keep its address.
        TControlAccess access(child);
        setControlCaptionAndHint(&access);
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            localizeControl(windowed);
    }
    // This runs at each level of the recursion, so components owned by a nested pane are reached
    // too. Owned controls turn up here as well; this class's rule passes over them by their class.
    for (int i = 0; i < control->ComponentCount(); ++i)
        setComponentCaptionAndHint(control->Components(i));
}

void Window::setControlCaptionAndHint(TControlAccess* control) { applyCaptionAndHint(control, true); }

void Window::applyCaptionAndHint(TControlAccess* control, bool withHint)
{
    if (control == nullptr || control->control() == nullptr)
        return;
    if (UnicodeString caption = control->Caption(); !caption.IsEmpty())
        control->SetCaption(getText(caption));
    if (!withHint)
        return;
    if (UnicodeString hint = control->Hint(); !hint.IsEmpty())
        control->SetHint(getText(hint));
}

void Window::setComponentCaptionAndHint(TComponent* component)
{
    if (component == nullptr)
        return;
    // The exact match is what makes the static_cast valid; an object of a class derived from
    // TMenuItem fails both tests and keeps its texts.
    if (typeid(*component) == typeid(TMenuItem)) {
        auto* item = static_cast<TMenuItem*>(component);
        if (UnicodeString caption = item->Caption(); !caption.IsEmpty())
            item->SetCaption(getText(caption));
        if (UnicodeString hint = item->Hint(); !hint.IsEmpty())
            item->SetHint(getText(hint));
    } else if (typeid(*component) == typeid(TAction)) {
        auto* action = static_cast<TAction*>(component);
        if (UnicodeString caption = action->Caption(); !caption.IsEmpty())
            action->SetCaption(getText(caption));
        if (UnicodeString hint = action->Hint(); !hint.IsEmpty())
            action->SetHint(getText(hint));
    }
}

TWinControl* Window::getActiveControl()
{
    TCustomForm* form = GetParentForm(this);
    return form != nullptr ? form->ActiveControl() : nullptr;
}

void Window::setActiveControl(TWinControl* control)
{
    TCustomForm* form = GetParentForm(this);
    if (form == nullptr)
        return;
    // An embedded pane is a form too; only a top-level form skips the walk.
    bool topLevel =
        control != nullptr && control->Parent() == nullptr && dynamic_cast<TCustomForm*>(control) != nullptr;
    if (control != nullptr && !topLevel) {
        // An enabled edit on a hidden panel passes the first step and returns at the panel,
        // leaving the active control as it was. The walk ends before the form itself, whose own
        // state is not tested.
        for (TControl* c = control; c != nullptr && c != form; c = c->Parent()) {
            if (!c->Visible() || !c->Enabled())
                return;
        }
    }
    // A null control arrives here without the walk.
    form->SetActiveControl(control);
}

}

#pragma once
// A plug-in window: knows the host window, the plug-in handle and the plug-in that made it, turns
// text keys in its controls' captions and hints into the host's language texts, and follows the
// host's colours. It neither registers nor unregisters itself with the plug-in.

#include "controls/TControlAccess.h"
#include "controls/VclFrame.h"
#include "platform/vcl/TWinControl.h"

namespace vcl {

class PluginBase;

class Window : public Frame {
public:
    // The plug-in must be loaded: the handles are copied now.
    explicit Window(vcl::PluginBase* base);
    Window(vcl::PluginBase* base, int);

    // The host's new colours; the window takes host colour 1.
    virtual void onGuiColorsChange(bool touchMode);
    // Replaces the text keys of the window's controls and components.
    virtual void localize();
    // Caption and hint, each when not empty, replaced by getText.
    virtual void setControlCaptionAndHint(vcl::TControlAccess* control);
    // The same for the exact classes TMenuItem and TAction; other components are left alone.
    virtual void setComponentCaptionAndHint(TComponent* component);

    // The host's text of a key; an empty text for a null key.
    const char16_t* getText(const char* key);
    // The host's text when `text` is a key (it survives the ANSI round trip), else `text` itself.
    // Either pointer is valid until the next host text call: copy it at once.
    const char16_t* getText(const UnicodeString& text);

    // Localises the children of `control` (recursing into windowed ones), then the components it owns.
    void localizeControl(TWinControl* control);
    // The active control of the window's top-level form, or null without one.
    TWinControl* getActiveControl();
    // Makes `control` the active control of the window's top-level form, unless it or a control on
    // the way up to that form is hidden or disabled; null clears the active control.
    void setActiveControl(TWinControl* control);

protected:
    // The caption-and-hint rule, with the hint step skipped when `withHint` is false.
    void applyCaptionAndHint(vcl::TControlAccess* control, bool withHint);

    HWND hostWindow{nullptr};
    void* pluginHandle{nullptr};
    vcl::PluginBase* plugin{nullptr};

private:
    void take_handles(vcl::PluginBase* base);
};

}

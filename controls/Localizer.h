#pragma once
// The text localizer: replaces text keys in what the window bases' caption-and-hint rule does not
// reach: tab and list texts, the ribbon's captions, and the captions of bar items and bars. A text
// is a key when it survives conversion to the ANSI code page and back; any other text stays.
// It dispatches on the exact class: derived classes are left alone.

#include "controls/TControlAccess.h"
#include "platform/vcl/TComponent.h"

namespace vcl_kv {

class Localizer {
public:
    explicit Localizer(void* pluginHandle) : m_plugin_handle(pluginHandle) {}

    void* pluginHandle() const { return m_plugin_handle; }

    // The host's text for a key, or the text itself when it is not a key. The pointer is valid
    // until the next host text call, or while `text` lives.
    const char16_t* getText(const UnicodeString& text) const;

    void setControlCaptionAndHint(vcl::TControlAccess* control) const;
    void setComponentCaptionAndHint(TComponent* component) const;

    // True when setControlCaptionAndHint translates the control's hint itself.
    static bool translatesHint(const TControl* control);

    // Caption and hint of a bar item, each when not empty, through the item's own accessors.
    template <typename Item>
    void setCaptionAndHint(Item* item) const
    {
        if (item == nullptr)
            return;
        if (UnicodeString caption = item->Caption(); !caption.IsEmpty())
            item->SetCaption(getText(caption));
        if (UnicodeString hint = item->Hint(); !hint.IsEmpty())
            item->SetHint(getText(hint));
    }

private:
    void* m_plugin_handle;
};

}

/*
 * Turns a text into what the user sees: one that survives the trip through the ANSI code page is
 * looked up with the host as a key, another is returned unchanged.
 */
#include "controls/TextKeys.h"

#include "host/ViewerApi.h"
#include "platform/win/CodePages.h"

namespace vcl_kv {

const char16_t* host_text(void* pluginHandle, const char* key)
{
    if (key == nullptr)
        return u"";
    const char16_t* text = viewer::get_text(pluginHandle, key);
    return text != nullptr ? text : u"";
}

const char16_t* text_for(void* pluginHandle, const UnicodeString& text)
{
    std::string ansi = win::utf16_to_ansi(text.str());
    if (win::ansi_to_utf16(ansi) != text.str())
        return text.c_str();
    return host_text(pluginHandle, ansi.c_str());
}

}

#pragma once
// The rule by which windows and the localizer tell text keys from display texts: a text that
// survives conversion to the system's ANSI code page and back is a key and is looked up in the
// host's language texts; any other text is shown as it is.

#include "platform/vcl/UnicodeString.h"

namespace vcl_kv {

// The host's text for an 8-bit key; an empty text for a null key or when the host has none.
const char16_t* host_text(void* pluginHandle, const char* key);
// The host's text when `text` is a key (the empty text is the empty key), else `text` itself.
// The pointer is valid until the next host text call, or while `text` lives.
const char16_t* text_for(void* pluginHandle, const UnicodeString& text);

}

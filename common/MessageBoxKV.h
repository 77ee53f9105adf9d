#pragma once
// The library's message dialog, which belongs to the control library above this one. The control
// library installs its dialog here when it starts; until then (and in this library's own tests) a
// message goes to the platform's plain message box, which shows no check box and knows only its
// standard buttons.

#include "platform/win/WinTypes.h"

class TStrings;
class UnicodeString;

// Flags as for a message box (buttons in the low four bits, icon in bits 4 to 7). Null or empty
// button lists give the standard buttons; a null `flag` hides the "do not show again" check box,
// otherwise its state is written there. Answers the button pressed (IDOK, IDYES...).
int MessageBoxKV(const UnicodeString& text, const UnicodeString& caption, UINT flags,
                 const TStrings* button_names = nullptr, const TStrings* button_texts = nullptr,
                 bool* flag = nullptr);

using MessageBoxKVFunction = int (*)(const UnicodeString& text, const UnicodeString& caption, UINT flags,
                                     const TStrings* button_names, const TStrings* button_texts, bool* flag);
// Installs the dialog and answers the one installed before; null goes back to the plain box.
MessageBoxKVFunction set_message_box_kv(MessageBoxKVFunction dialog);

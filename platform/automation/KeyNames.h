#pragma once
// Keys as a script names them: "Enter", "F2", "Shift+Tab", "Ctrl+A".

#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

#include <vector>

struct KeyStroke {
    WORD key{0};
    // Held while the key is pressed, in the order written (VK_SHIFT, VK_CONTROL, VK_MENU).
    std::vector<WORD> modifiers;
};

// The names a script may use, for messages.
inline constexpr const char16_t* kKeyNamesHelp =
    u"Enter, Escape, Tab, Space, Backspace, Left, Right, Up, Down, Home, End, PageUp, PageDown, Insert, Delete, F1 to "
    u"F12, a letter or a digit";

// False when the text names no key, or a modifier without a key.
bool parse_key_stroke(const UnicodeString& text, KeyStroke& stroke);

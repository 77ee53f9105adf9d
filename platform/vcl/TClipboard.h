#pragma once
// The process clipboard as text (CF_UNICODETEXT).

#include "platform/vcl/UnicodeString.h"

class TClipboard {
public:
    // The clipboard's text; empty when it holds none.
    UnicodeString AsText() const;
    // Empties the clipboard and puts the text on it.
    void SetAsText(const UnicodeString& text);
    bool HasFormat(unsigned format) const;
    void Clear();
};

// The one clipboard object of the program.
TClipboard* Clipboard();

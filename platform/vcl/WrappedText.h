#pragma once
// Measuring text that breaks into lines, without a window to draw on.

#include "platform/vcl/TFont.h"
#include "platform/vcl/UnicodeString.h"

// The height of the text broken into lines at the width (at least 1 pixel), in the font.
int wrapped_text_height(const TFont& font, const UnicodeString& text, int width);

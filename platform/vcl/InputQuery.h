#pragma once
// The small dialog that asks the user for one line of text.

#include "platform/vcl/UnicodeString.h"

// Shows `caption` and `prompt` with an edit preset with `value`. True when the user confirms,
// `value` then holding the text entered; false when the user cancels, `value` unchanged. Without
// a user at the screen it is cancelled.
bool InputQuery(const UnicodeString& caption, const UnicodeString& prompt, UnicodeString& value);

#pragma once
// The platform's other UTF-16 string, which here is the same type as UnicodeString.

#include "platform/vcl/UnicodeString.h"

using WideString = UnicodeString;

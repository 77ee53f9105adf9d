#pragma once
// A stream over a copy of a module's resource.

#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinTypes.h"

class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

class TResourceStream : public TMemoryStream {
public:
    // EResNotFound ("Resource NAME not found") when the module has no such resource.
    TResourceStream(HINSTANCE instance, const UnicodeString& name, LPCWSTR type);
};

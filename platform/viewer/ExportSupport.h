#pragma once
// Shared by the files that export the host API: each exported function, declared in
// HostExports.h, records its call in the current viewer's call log and finds the calling plug-in
// by its handle.

#include "platform/viewer/HostExports.h"
#include "platform/viewer/Viewer.h"
#include "platform/win/CodePages.h"

#include <string>
#include <vector>

#define HOST_API extern "C" DLL_EXPORT

namespace talmera::exports {

// The viewer and the calling plug-in; either is null when the call cannot reach one.
struct Call {
    Viewer* viewer{nullptr};
    LoadedPlugin* plugin{nullptr};
};

// The arguments of a call as the log shows them.
using Args = std::vector<std::string>;

// Answers the viewer and the plug-in that owns the handle, and records the call while the log
// records. `args` formats the arguments and is called only then: most calls are made with the
// log off, and formatting would cost more than many answers.
template <typename FormatArgs>
Call record(void* handle, const char* name, FormatArgs&& args)
{
    Call call;
    call.viewer = Viewer::current();
    if (call.viewer == nullptr)
        return call;
    if (call.viewer->calls().recording())
        call.viewer->calls().record(name, args());
    call.plugin = call.viewer->plugin_for(handle);
    return call;
}

inline Call record(void* handle, const char* name)
{
    return record(handle, name, [] { return Args{}; });
}

// How arguments appear in the call log.
inline std::string text_arg(const char16_t* text) { return text != nullptr ? '"' + win::utf16_to_utf8(text) + '"' : "null"; }
inline std::string text_arg(const char* text) { return text != nullptr ? '"' + std::string(text) + '"' : "null"; }
template <typename Function>
std::string callback_arg(Function callback)
{
    return callback != nullptr ? "callback" : "null";
}
template <typename Number>
std::string number_arg(Number value)
{
    return std::to_string(value);
}
inline std::string bool_arg(bool value) { return value ? "true" : "false"; }

}

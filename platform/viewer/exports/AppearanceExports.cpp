// The host API's appearance functions: colour theme, GUI colours, view rectangle, touch mode.

#include "platform/viewer/ExportSupport.h"

#include <cstdint>

using namespace talmera;
using namespace talmera::exports;

HOST_API std::uint32_t viewer_api_get_gui_color(void* h, int index)
{
    // The record carries the viewer that the answer is read from. It is null when no viewer can
    // answer, and the colour is then 0.
    Call call = record(h, "get_gui_color", [&] { return Args{number_arg(index)}; });
    return call.viewer != nullptr ? call.viewer->appearance().gui_color(index) : 0;
}

HOST_API int viewer_api_get_gui_theme(void* h)
{
    Call call = record(h, "get_gui_theme");
    return call.viewer != nullptr ? call.viewer->appearance().theme() : 0;
}

HOST_API void viewer_api_get_view_rect(void* h, ViewRect* rect)
{
    Call call = record(h, "get_view_rect");
    // The rectangle is written even without a viewer, as four zeros, so the caller does not go on
    // with unset values.
    if (rect != nullptr)
        *rect = call.viewer != nullptr ? call.viewer->appearance().view_rect() : ViewRect{0, 0, 0, 0};
}

HOST_API bool viewer_api_is_touch_mode(void* h)
{
    Call call = record(h, "is_touch_mode");
    return call.viewer != nullptr && call.viewer->appearance().touch_mode();
}

/*
 * Expands the function table several times: into null pointers, into wrappers that test their
 * pointer before calling, and into the lookups that fill the pointers. The load functions must run
 * before a wrapper can reach the host. Two functions are kept outside the table and have their own
 * loader.
 */
#include "host/ViewerApi.h"

#include "platform/win/Modules.h"

#include <type_traits>

namespace viewer {

namespace {

// For void the return statement is discarded at compile time, so one wrapper macro serves
// functions with and without a result.
template <typename Result>
Result zero()
{
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}

}

#define VIEWER_DEFINE_POINTER(result, name, parameters, arguments) result(*p_##name) parameters = nullptr;
#define VIEWER_DEFINE_NAME(name) HostFunction p_##name = nullptr;
VIEWER_API_LIST(VIEWER_DEFINE_POINTER, VIEWER_DEFINE_NAME)
#undef VIEWER_DEFINE_POINTER
#undef VIEWER_DEFINE_NAME

#define VIEWER_DEFINE_WRAPPER(result, name, parameters, arguments) \
    result name parameters { return p_##name != nullptr ? p_##name arguments : zero<result>(); }
#define VIEWER_NO_WRAPPER(name)
VIEWER_API_LIST(VIEWER_DEFINE_WRAPPER, VIEWER_NO_WRAPPER)
#undef VIEWER_DEFINE_WRAPPER
#undef VIEWER_NO_WRAPPER

void (*p_get_project_and_coordinate_center)(PluginHandle, Vector3d*, Vector3d*) = nullptr;
HostFunction p_add_del_or_change_property = nullptr;

void get_project_and_coordinate_center(PluginHandle h, Vector3d* project, Vector3d* center)
{
    if (p_get_project_and_coordinate_center != nullptr)
        p_get_project_and_coordinate_center(h, project, center);
}

#define VIEWER_COUNT(...) +1
// Each table entry expands to +1, so three entries would give 0 +1 +1 +1 = 3. Adding or removing
// an entry without changing kApiFunctionCount stops the build.
static_assert(0 VIEWER_API_LIST(VIEWER_COUNT, VIEWER_COUNT) == kApiFunctionCount);
#undef VIEWER_COUNT

}

namespace {

bool g_viewer_functions_loaded = false;
bool g_plugin_kv_functions_loaded = false;

// The host's functions have their own types; the export lookup answers a generic pointer.
template <typename Function>
Function host_function(HMODULE module, const char* name)
{
    // A name that is not found gives null, which survives both casts and is what the wrappers test
    // for.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}

void load_viewer_functions()
{
    if (g_viewer_functions_loaded)
        return;
    // Set before the lookups and not cleared here, so names that were not found are not tried
    // again.
    g_viewer_functions_loaded = true;

    // A null name means the executable of the process, not this module.
    HMODULE module = GetModuleHandleW(nullptr);
#define VIEWER_RESOLVE(result, name, parameters, arguments) \
    viewer::p_##name = host_function<decltype(viewer::p_##name)>(module, #name);
#define VIEWER_RESOLVE_NAME(name) viewer::p_##name = host_function<viewer::HostFunction>(module, #name);
    VIEWER_API_LIST(VIEWER_RESOLVE, VIEWER_RESOLVE_NAME)
#undef VIEWER_RESOLVE
#undef VIEWER_RESOLVE_NAME
}

void load_viewer_plugin_kv_functions()
{
    if (g_plugin_kv_functions_loaded)
        return;
    // A flag of its own keeps either loader from suppressing the other.
    g_plugin_kv_functions_loaded = true;

    HMODULE module = GetModuleHandleW(nullptr);
    viewer::p_get_project_and_coordinate_center = host_function<decltype(viewer::p_get_project_and_coordinate_center)>(
        module, "get_project_and_coordinate_center");
    viewer::p_add_del_or_change_property = host_function<viewer::HostFunction>(module, "add_del_or_change_property");
}

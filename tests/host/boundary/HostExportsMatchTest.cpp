// The host's exports against the plug-in's list of host functions. C linkage lets a drifted
// signature link and then pass the wrong bytes, so every function that the list gives a shape
// and the host exports is compared here, at compile time: the same count of parameters, each
// passed as the same bytes. A function the host does not export stays unresolved and is passed
// over.

#include "host/ViewerApiList.h"
#include "host/ViewerTypes.h"
#include "platform/viewer/HostExports.h"

#include <cstdint>
#include <type_traits>

namespace boundary_check {

// The records that cross the boundary, each declared on both sides.
template <typename Host, typename Plugin>
constexpr bool kSameRecord = false;
#define SAME_RECORD(name)                                                                               \
    template <>                                                                                         \
    constexpr bool kSameRecord<talmera::name, viewer::name> = true;                                     \
    static_assert(sizeof(talmera::name) == sizeof(viewer::name) && alignof(talmera::name) == alignof(viewer::name));
SAME_RECORD(ApiVersion)
SAME_RECORD(PluginInfo)
SAME_RECORD(TabSheetPlacement)
SAME_RECORD(PluginMessage)
SAME_RECORD(Vector3d)
SAME_RECORD(Color)
SAME_RECORD(ObjectState)
SAME_RECORD(ObjectInfo)
SAME_RECORD(PropertySetData)
SAME_RECORD(Bounds)
SAME_RECORD(Camera)
SAME_RECORD(HoveredPos)
SAME_RECORD(ViewRect)
#undef SAME_RECORD
// Passed only by pointer, complete on neither side.
template <>
constexpr bool kSameRecord<talmera::TabSheetChange, viewer::TabSheetChange> = true;

template <typename T>
using Integer = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;

template <typename Host, typename Plugin>
constexpr bool same_bytes();

template <typename HostResult, typename... HostParameters, typename PluginResult, typename... PluginParameters>
constexpr bool same_function(HostResult (*)(HostParameters...), PluginResult (*)(PluginParameters...))
{
    if constexpr (sizeof...(HostParameters) != sizeof...(PluginParameters))
        return false;
    else
        return same_bytes<HostResult, PluginResult>() && (same_bytes<HostParameters, PluginParameters>() && ...);
}

// Whether a value of the host's type passes as a value of the plug-in's: the same type, an enum
// on the same integer, a record declared on both sides, or pointers to any of these (functions
// included) with the same constness.
template <typename Host, typename Plugin>
constexpr bool same_bytes()
{
    if constexpr (std::is_same_v<Host, Plugin>) {
        return true;
    } else if constexpr (std::is_enum_v<Host> || std::is_enum_v<Plugin>) {
        return std::is_same_v<Integer<Host>, Integer<Plugin>>;
    } else if constexpr (std::is_pointer_v<Host> && std::is_pointer_v<Plugin>) {
        using HostTarget = std::remove_pointer_t<Host>;
        using PluginTarget = std::remove_pointer_t<Plugin>;
        if constexpr (std::is_function_v<HostTarget> && std::is_function_v<PluginTarget>)
            return same_function(static_cast<Host>(nullptr), static_cast<Plugin>(nullptr));
        else if constexpr (std::is_function_v<HostTarget> || std::is_function_v<PluginTarget>)
            return false;
        else
            return std::is_const_v<HostTarget> == std::is_const_v<PluginTarget> &&
                   same_bytes<std::remove_cv_t<HostTarget>, std::remove_cv_t<PluginTarget>>();
    } else if constexpr (std::is_class_v<Host> && std::is_class_v<Plugin>) {
        return kSameRecord<Host, Plugin>;
    } else {
        return false;
    }
}

// What the list names but the host does not export.
struct NotExported {};

template <typename Host, typename Plugin>
constexpr bool exported_as()
{
    if constexpr (std::is_same_v<Host, const NotExported*>)
        return true;
    else
        return same_bytes<Host, Plugin>();
}

// The checks catch what they are meant to.
static_assert(same_bytes<void (*)(void*, talmera::Visibility), void (*)(void*, viewer::VisibleType)>());
static_assert(!same_bytes<void (*)(void*, talmera::Bounds*), void (*)(void*, viewer::ObjectInfo*)>());
static_assert(!same_bytes<void (*)(void*, const talmera::Camera*), void (*)(void*, viewer::Camera*)>());
static_assert(!same_bytes<void (*)(void*, std::uint32_t), void (*)(void*, std::uint64_t)>());
static_assert(!same_bytes<void (*)(void*, bool), void (*)(void*, bool, int)>());
static_assert(!same_bytes<std::uint32_t (*)(void*), int (*)(void*)>());
static_assert(
    !same_bytes<void (*)(void*, talmera::EventCallback), void (*)(void*, viewer::TabSheetPlacementCallback)>());

}

// Qualified lookup finds an exported function where the host declares one, and only otherwise
// these stand-ins.
namespace not_exported {
#define NOT_EXPORTED_FUNCTION(result, name, parameters, arguments) \
    inline constexpr boundary_check::NotExported viewer_api_##name{};
#define NOT_EXPORTED_NAME(name)
VIEWER_API_LIST(NOT_EXPORTED_FUNCTION, NOT_EXPORTED_NAME)
#undef NOT_EXPORTED_FUNCTION
#undef NOT_EXPORTED_NAME
}
using namespace not_exported;

namespace viewer {
#define CHECK_FUNCTION(result, name, parameters, arguments)                                            \
    static_assert(boundary_check::exported_as<decltype(&::viewer_api_##name), result(*) parameters>(), \
                  "the host exports viewer_api_" #name " with another shape than the plug-in calls it");
#define CHECK_NAME(name)
VIEWER_API_LIST(CHECK_FUNCTION, CHECK_NAME)
#undef CHECK_FUNCTION
#undef CHECK_NAME
}

// The lookup sees the host's declarations, so the checks above are not passed over.
static_assert(!std::is_same_v<decltype(&::viewer_api_select_many), const boundary_check::NotExported*>);
static_assert(std::is_same_v<decltype(&::viewer_api_get_element_pos), const boundary_check::NotExported*>);

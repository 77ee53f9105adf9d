#pragma once
// The host's side of the plug-in API: the records it exchanges with a plug-in, the shapes of the
// callbacks a plug-in registers, and the functions a plug-in module exports.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <cstdint>

namespace talmera {

using ObjectId = std::uint64_t;

struct ApiVersion {
    std::int32_t major;
    std::int32_t minor;
};

struct PluginInfo {
    const char16_t* name;
    const char16_t* producer;
    const char16_t* web_page;
    const char16_t* email;
    const char16_t* description;
    const char16_t* folder;
};

struct TabSheetPlacement {
    std::uint32_t id;
    HWND parent;
    std::int32_t client_width;
    std::int32_t client_height;
};

struct PluginMessage {
    std::int32_t code;
};

struct TabSheetChange;

// The screen rectangle of the 3D view.
struct ViewRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};
static_assert(sizeof(ViewRect) == 16 && offsetof(ViewRect, bottom) == 12);

static_assert(sizeof(ApiVersion) == 8);
static_assert(sizeof(PluginInfo) == 48);
static_assert(sizeof(TabSheetPlacement) == 24 && offsetof(TabSheetPlacement, client_width) == 16);

using EventCallback = void (*)();
using TabSheetPlacementCallback = void (*)(TabSheetPlacement*);
using TabSheetChangeCallback = void (*)(TabSheetChange*);
using PluginMessageCallback = bool (*)(const char16_t*, PluginMessage*);

// What a plug-in module exports.
using DllMainFunction = BOOL (*)(HINSTANCE, DWORD, void*);
using GetApiVersionFunction = void (*)(const ApiVersion*, ApiVersion*);
using GetPluginInfoFunction = void (*)(PluginInfo*);
using PluginLoadFunction = void (*)(void*, HWND);
using PluginVoidFunction = void (*)();
using DragEnterFunction = int (*)(const char*, int, int);
using DragOverFunction = int (*)(int, int, int);
using DropFunction = int (*)(const char*, int, int, int);
using ModelLoadV2Function = bool (*)(bool);

// The events a plug-in registers callbacks for, each named after its registration function.
enum class HostEvent {
    measure_change,
    model_clear,
    selection_change,
    hover,
    draw,
    draw_object_click,
    context_menu,
    gallery_item_context_menu,
    tab_change,
    property_change,
    object_list_changed,
    model_load,
    save_tlm,
};

}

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

// The model's records.
struct Vector3d {
    double x;
    double y;
    double z;
};

// Red in the lowest byte; passed by value as one 32-bit integer. Alpha 0 asks for the object's own colour.
struct Color {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    std::uint8_t alpha;
};

// How an object is shown, as set_object_visible passes it.
enum class Visibility : std::int32_t { hidden = 0, visible = 1, transparent = 2 };

struct ObjectState {
    std::int32_t visibility;
    std::uint8_t flag;  // 1 while the object is active
};

struct ObjectInfo {
    std::int32_t status;  // 1 when the object exists
    std::uint8_t reserved1[20];
    const char* type_name;
    std::uint8_t reserved2[8];
    ObjectId parent_id;
};

// One row of an object's property listing: a set's header row (kind 1) or one of its properties (kind 0).
struct PropertySetData {
    std::int32_t kind;
    std::uint8_t reserved1[20];
    const char16_t* name;
    std::uint8_t reserved2[8];
    std::int32_t value_type;  // 0 text, 1 real, 2 integer, 3 boolean
    const char16_t* text;
    double number;
    const char* unit;
};

struct Bounds {
    Vector3d min;
    Vector3d max;
};

struct Camera {
    Vector3d position;
    Vector3d direction;
    Vector3d up;
    double factor;
    std::int32_t mode;
};

struct HoveredPos {
    ObjectId id;
    std::uint8_t reserved[24];
};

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
static_assert(sizeof(Vector3d) == 24);
static_assert(sizeof(Color) == 4 && offsetof(Color, alpha) == 3);
static_assert(sizeof(Visibility) == 4);
static_assert(sizeof(ObjectState) == 8 && offsetof(ObjectState, flag) == 4);
static_assert(sizeof(ObjectInfo) == 48 && offsetof(ObjectInfo, type_name) == 24 && offsetof(ObjectInfo, parent_id) == 40);
static_assert(sizeof(PropertySetData) == 72 && offsetof(PropertySetData, name) == 24 &&
              offsetof(PropertySetData, value_type) == 40 && offsetof(PropertySetData, text) == 48 &&
              offsetof(PropertySetData, number) == 56 && offsetof(PropertySetData, unit) == 64);
static_assert(sizeof(Bounds) == 48 && offsetof(Bounds, max) == 24);
static_assert(sizeof(Camera) == 88 && offsetof(Camera, direction) == 24 && offsetof(Camera, up) == 48 &&
              offsetof(Camera, factor) == 72 && offsetof(Camera, mode) == 80);
static_assert(sizeof(HoveredPos) == 32);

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

#pragma once
// The records and callback shapes that cross the boundary to the host viewer. Their byte
// layouts are the host's and must not change.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <cstdint>

namespace viewer {

using PluginHandle = void*;
using ObjectId = std::uint64_t;

struct ApiVersion {
    std::int32_t major;
    std::int32_t minor;
};

struct PluginInfo {
    const char16_t* name;
    const char16_t* producer;
    const char16_t* webPage;
    const char16_t* email;
    const char16_t* description;  // may be null
    const char16_t* folder;
};

struct TabSheetPlacement {
    std::uint32_t id;
    HWND parent;
    std::int32_t clientWidth;
    std::int32_t clientHeight;
};

struct PluginMessage {
    std::int32_t code;
};

struct Vector3d {
    double x;
    double y;
    double z;
};

// Red in the lowest byte; an alpha of 0 stands for the object's own colour.
struct Color {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    std::uint8_t alpha;
};

struct ColorRGB {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

enum VisibleType : std::int32_t { Hidden = 0, Visible = 1, Transparent = 2 };

struct ObjectState {
    std::int32_t visibility;  // 0 when hidden
    std::uint8_t flag;
};

struct ObjectInfo {
    std::int32_t status;  // non-zero when the object exists
    std::uint8_t reserved1[20];
    const char* typeName;  // the IFC entity name, 8-bit; may be null
    std::uint8_t reserved2[8];
    ObjectId parentId;
};

enum PropertyRowKind : std::int32_t { PropertyRow = 0, PropertySetRow = 1 };
enum PropertyValueType : std::int32_t { TextValue = 0, RealValue = 1, IntegerValue = 2, BooleanValue = 3 };

// One row of an object's property listing.
struct PropertySetData {
    std::int32_t kind;
    std::uint8_t reserved1[20];
    const char16_t* name;
    std::uint8_t reserved2[8];
    std::int32_t valueType;
    const char16_t* text;  // for text values
    double number;         // for real, integer and boolean values
    const char* unit;      // 8-bit; may be null
};

struct Property2 {
    std::uint8_t reserved[16];
    std::int32_t valueType;
    union {
        const char16_t* text;
        double number;
    } value;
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

struct ViewRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// What get_hovered_pos fills: the object under the mouse pointer first.
struct HoveredPos {
    ObjectId id;
    std::uint8_t reserved[24];
};

struct ElementPos {
    ObjectId id;
    double x;
    double y;
    double z;
};

// Passed to or by handlers that do nothing with them.
struct TabSheetChange;
struct PropertyDef_1;
struct PropertyData;

using EventCallback = void (*)();
using TabSheetPlacementCallback = void (*)(TabSheetPlacement*);
using TabSheetChangeCallback = void (*)(TabSheetChange*);
using PluginMessageCallback = bool (*)(const char16_t*, PluginMessage*);

static_assert(sizeof(bool) == 1);
static_assert(sizeof(ApiVersion) == 8 && offsetof(ApiVersion, minor) == 4);
static_assert(sizeof(PluginInfo) == 48 && offsetof(PluginInfo, description) == 32 && offsetof(PluginInfo, folder) == 40);
static_assert(sizeof(TabSheetPlacement) == 24 && offsetof(TabSheetPlacement, parent) == 8 &&
              offsetof(TabSheetPlacement, clientWidth) == 16 && offsetof(TabSheetPlacement, clientHeight) == 20);
static_assert(sizeof(PluginMessage) == 4);
static_assert(sizeof(Vector3d) == 24);
static_assert(sizeof(Color) == 4 && offsetof(Color, alpha) == 3);
static_assert(sizeof(ObjectState) == 8 && offsetof(ObjectState, flag) == 4);
static_assert(sizeof(ObjectInfo) == 48 && offsetof(ObjectInfo, typeName) == 24 && offsetof(ObjectInfo, parentId) == 40);
static_assert(sizeof(PropertySetData) == 72 && offsetof(PropertySetData, name) == 24 &&
              offsetof(PropertySetData, valueType) == 40 && offsetof(PropertySetData, text) == 48 &&
              offsetof(PropertySetData, number) == 56 && offsetof(PropertySetData, unit) == 64);
static_assert(sizeof(Property2) == 32 && offsetof(Property2, valueType) == 16 && offsetof(Property2, value) == 24);
static_assert(sizeof(Bounds) == 48 && offsetof(Bounds, max) == 24);
static_assert(sizeof(Camera) == 88 && offsetof(Camera, direction) == 24 && offsetof(Camera, up) == 48 &&
              offsetof(Camera, factor) == 72 && offsetof(Camera, mode) == 80);
static_assert(sizeof(ViewRect) == 16 && offsetof(ViewRect, bottom) == 12);
static_assert(sizeof(HoveredPos) == 32);
static_assert(sizeof(ElementPos) == 32);

}

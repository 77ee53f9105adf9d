#pragma once
// The parameter list editor, run modally by the controller.

#include "controls/VclKvDialog.h"

#include <cstdint>

class Plugin;
class ParasmeterList;

class Tfrm_params : public vcl_kv::Dialog {
public:
    explicit Tfrm_params(Plugin* plugin);

    // The model changed: the property names offered must be collected again.
    void onModelLoad();

    // The parameter whose row becomes current at the next refresh; -1 for none.
    std::int32_t startIndex{-1};
    // The list changed since the editor was last shown; the controller then rebuilds the ribbon.
    bool listChanged{false};
    // The controller; the base's own pointer to the same object is of the base type.
    Plugin* plugin{nullptr};
    // The controller's list, edited in place.
    ParasmeterList* parameters{nullptr};
    bool cacheDirty{true};
};

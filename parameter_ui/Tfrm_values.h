#pragma once
// The values window of one parameter: its value groups, and commands that act on them in the view.

#include "controls/VclKvDialog.h"

class Parameter;
class Plugin;

class Tfrm_values : public vcl_kv::Dialog {
public:
    Tfrm_values(Plugin* plugin, Parameter* parameter);

    // Classifies the parameter when it has no groups, then refreshes the window.
    void UpdateData();

    Parameter* parameter{nullptr};
    // The controller; the base's own pointer to the same object is of the base type.
    Plugin* plugin{nullptr};
};

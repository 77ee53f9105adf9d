#pragma once
// The floating window that holds the property panel while it is not docked. Closing it docks the
// panel again in the plug-in's tab sheet.

#include "controls/VclKvDialog.h"
#include "platform/vcl/TCustomForm.h"

class PluginContext;

class Tfrm_properties_holder : public vcl_kv::Dialog {
public:
    explicit Tfrm_properties_holder(PluginContext* plugin);

    // Handlers.
    // Docks the panel: the tab sheet is shown and activated, and its placement re-parents it.
    void FormClose(TObject* Sender, TCloseAction& Action);
    // The panel fills the client area.
    void FormResize(TObject* Sender);
    void FormShow(TObject* Sender);

    // The plug-in, as its windows know it; the base's own pointer to the same object is of the
    // base type.
    PluginContext* plugin{nullptr};
};

// The plug-in's one holder of the property panel: null until the controller makes it and again
// once freed (at the latest at unload).
extern Tfrm_properties_holder* frm_properties_holder;

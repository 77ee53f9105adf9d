/*
 * Gives the floating property panel a window of its own and keeps the panel at the window's client
 * size. It works through the panel's docked flag: closing sets it, and resizing then leaves the
 * panel alone.
 */
#include "parameter_ui/Tfrm_properties_holder.h"

#include "context/PluginContext.h"
#include "controls/FormDefaults.h"
#include "host/ViewerApi.h"
#include "parameter_ui/Tfrm_properties.h"

Tfrm_properties_holder* frm_properties_holder = nullptr;

Tfrm_properties_holder::Tfrm_properties_holder(PluginContext* plugin) : vcl_kv::Dialog(plugin, nullptr), plugin(plugin)
{
    SetName(u"frm_properties_holder");
    SetBorderStyle(bsSizeToolWin);
    SetClientWidth(285);
    SetClientHeight(291);
    SetConstraints(TSizeConstraints{300, 300, 0, 0});
    set_window_font(this);
    SetCaption(u"brenso_properties");
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
    OnResize = [this](TObject* sender) { FormResize(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
    localize();
}

void Tfrm_properties_holder::FormClose(TObject*, TCloseAction&)
{
    // Set before the tab sheet is shown, so the panel already counts as docked when the sheet
    // appears.
    if (frm_properties != nullptr)
        frm_properties->docked = true;
    viewer::show_tab_sheet(pluginHandle, plugin->tabSheetId, true);
    viewer::activate_tab_sheet(pluginHandle, plugin->tabSheetId);
}

void Tfrm_properties_holder::FormResize(TObject*)
{
    // A docked panel belongs to the tab sheet, so this window must not change its size.
    if (frm_properties == nullptr || frm_properties->docked)
        return;
    frm_properties->SetClientWidth(ClientWidth());
    frm_properties->SetClientHeight(ClientHeight());
}

void Tfrm_properties_holder::FormShow(TObject*)
{
    placeOnFirstShow(TopLeft);
}

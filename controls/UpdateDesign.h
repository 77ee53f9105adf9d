#pragma once
// The theme updater: follows the host's colour theme in the plug-in's windows. Its restyling
// comes with the look of the library's controls; until then it keeps the plug-in handle and
// changes nothing.

class TForm;

namespace vcl_kv {

class UpdateDesign {
public:
    explicit UpdateDesign(void* pluginHandle) : m_plugin_handle(pluginHandle) {}

    void* pluginHandle() const { return m_plugin_handle; }
    // The host's theme changed.
    void skinChanged() {}
    // Restyles the form and its controls.
    void updateForm(TForm* form) { (void)form; }

private:
    void* m_plugin_handle;
};

}

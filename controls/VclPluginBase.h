#pragma once
// The plug-in base that knows the plug-in's windows: it destroys the registered ones at unload and
// tells them of colour changes. It also shows message boxes by text key and finds data files.

#include "host/CppPluginBase.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/MessageBoxes.h"

#include <functional>
#include <memory>
#include <set>

namespace vcl {

class Window;

class PluginBase : public cpp::PluginBase {
public:
    // An empty name stands for a null one.
    PluginBase(HINSTANCE module, const UnicodeString& name);
    // Forgets the registered windows without destroying them: unload has done that.
    ~PluginBase() override;

    // Destroys every registered window, in the set's order, and empties the set. A window freed
    // by another one on the way (its owner) is not met again.
    void on_plugin_unload() override;
    // Tells every registered window of the new colours and the host's touch mode.
    void on_gui_colors_change() override;
    // A model or project opened by the host: an edit still open in a window was typed for the
    // plan about to be replaced and is dropped, unless the model was only added to the project.
    void on_model_load() override;
    // A ribbon or context-menu command may change the plan: open edits end on their own rows
    // first.
    void on_button_click(int id) override;
    // The host is about to read the plan into the project: open edits end on their own rows
    // first, so the project holds what the cells show.
    void on_save_tlm() override;
    // The host is about to show the view's context menu, whose entries name the plan's data: open
    // edits end on their own rows first, so the menu shows what its commands will act on.
    void on_context_menu() override;

    // A null window is ignored; a window registered twice is kept once. However the window is
    // freed (closed with free-on-close, freed by its owner or by the plug-in), it leaves the set,
    // and then `onFree` runs, so that whoever holds the window can forget it.
    void registerWindow(vcl::Window* window, std::function<void()> onFree = {});
    // Takes the window out of the set; its `onFree` no longer runs.
    void unregisterWindow(vcl::Window* window);

    // The key's text in a message box captioned with the plug-in's name; the answer is dropped.
    void message_box(const char* key, UINT flags);
    // The key's text as a yes/no question; true for yes. A question whose Yes replaces or deletes
    // what cannot be had back passes MB_DEFBUTTON2, so that Enter answers No.
    bool confirm_message(const char* key, UINT defaultButton = MB_DEFBUTTON1);
    // The user's copy of the file when one exists, else the file in the plug-in folder (existing
    // or not); empty for a null name.
    UnicodeString getUserOrDefaultFile(const char16_t* name);
    // The file in the plug-in folder, existing or not; empty for a null name.
    UnicodeString getDefaultFile(const char16_t* name);

    // The registered windows, by address. Not owned until unload.
    std::set<vcl::Window*> windows;

private:
    class WindowWatch;
    // Told by each registered window when it is freed.
    std::unique_ptr<WindowWatch> m_watch;
};

}

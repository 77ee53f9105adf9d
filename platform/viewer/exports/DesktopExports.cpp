// The desktop services every module of this program finds by name: shell requests, the spooler's
// printers and the viewer's window that a modal window disables, kept by the current viewer.

#include "platform/viewer/ExportSupport.h"
#include "platform/viewer/HostExports.h"

using namespace talmera;

extern "C" DLL_EXPORT int platform_desktop_shell_execute(const char16_t* operation, const char16_t* file,
                                                         const char16_t* parameters, const char16_t* directory, int)
{
    Viewer* viewer = Viewer::current();
    if (viewer == nullptr || file == nullptr)
        return 0;
    auto text = [](const char16_t* value) { return value != nullptr ? std::u16string(value) : std::u16string(); };
    viewer->desktop().record_shell_request({text(operation), text(file), text(parameters), text(directory)});
    return 1;
}

extern "C" DLL_EXPORT const char16_t* platform_desktop_printers()
{
    Viewer* viewer = Viewer::current();
    return viewer != nullptr ? viewer->desktop().spooler_text().c_str() : nullptr;
}

extern "C" DLL_EXPORT void platform_desktop_turn()
{
    if (Viewer* viewer = Viewer::current())
        viewer->desktop().take_turn();
}

extern "C" DLL_EXPORT void platform_desktop_enable_windows(int enable)
{
    if (Viewer* viewer = Viewer::current())
        viewer->enable_main_window(enable != 0);
}

// The host API of tab sheets, host panels, message boxes and the open-file dialog. Dialogs are
// answered by the viewer's scripted answers.

#include "platform/viewer/ExportSupport.h"

#include <cstdint>

using namespace talmera;
using namespace talmera::exports;

namespace {

// A null pointer from the plug-in becomes an empty string here, because building a std::u16string
// from null is undefined. The dialogs and tab sheets therefore cannot tell a null text from an
// empty one.
std::u16string text_of(const char16_t* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

}

HOST_API std::uint32_t viewer_api_create_tab_sheet(void* h, const char16_t* caption, bool flag)
{
    Call call = record(h, "create_tab_sheet", [&] { return Args{text_arg(caption), bool_arg(flag)}; });
    // Testing the plug-in alone is enough only while record never sets a plug-in without its
    // viewer, since call.viewer is used unchecked. The flag goes into the record but not to
    // create.
    return call.plugin != nullptr ? call.viewer->tab_sheets().create(h, text_of(caption)) : 0;
}

HOST_API void viewer_api_activate_tab_sheet(void* h, std::uint32_t sheet)
{
    // The Call is declared inside the if, so it lives until the sheet has been activated.
    if (Call call = record(h, "activate_tab_sheet", [&] { return Args{number_arg(sheet)}; }); call.plugin != nullptr)
        call.viewer->tab_sheets().activate(sheet);
}

HOST_API void viewer_api_show_tab_sheet(void* h, std::uint32_t sheet, bool shown)
{
    Call call = record(h, "show_tab_sheet", [&] { return Args{number_arg(sheet), bool_arg(shown)}; });
    if (call.plugin != nullptr)
        call.viewer->tab_sheets().show(sheet, shown);
}

HOST_API void viewer_api_show_ifc_structure_grid(void* h, bool shown)
{
    if (Call call = record(h, "show_ifc_structure_grid", [&] { return Args{bool_arg(shown)}; }); call.plugin != nullptr)
        call.viewer->tab_sheets().show_structure_grid(shown);
}

HOST_API int viewer_api_message_box(void* h, const char16_t* caption, const char16_t* text, std::uint32_t flags)
{
    Call call = record(h, "message_box", [&] { return Args{text_arg(caption), text_arg(text), number_arg(flags)}; });
    // Without a plug-in no box is asked for, and the 0 differs from the kIdCancel that
    // platform_desktop_message_box answers without a viewer.
    return call.plugin != nullptr ? call.viewer->dialogs().message_box(text_of(caption), text_of(text), flags) : 0;
}

HOST_API void viewer_api_set_open_dialog_params(void* h, const char16_t* filter, const char16_t* text)
{
    Call call = record(h, "set_open_dialog_params", [&] { return Args{text_arg(filter), text_arg(text)}; });
    if (call.plugin != nullptr)
        call.viewer->dialogs().set_open_dialog_params(text_of(filter), text_of(text));
}

HOST_API bool viewer_api_open_file_dialog(void* h, bool flag)
{
    Call call = record(h, "open_file_dialog", [&] { return Args{bool_arg(flag)}; });
    // The flag is only recorded; open_file_dialog runs the same way for either value.
    return call.plugin != nullptr && call.viewer->dialogs().open_file_dialog();
}

HOST_API const char16_t* viewer_api_get_open_dialog_file_nr(void* h, std::uint32_t index)
{
    Call call = record(h, "get_open_dialog_file_nr", [&] { return Args{number_arg(index)}; });
    // The index is passed on unchecked, so a number out of range is for open_dialog_file to
    // handle. Null is the answer when the handle has no plug-in.
    return call.plugin != nullptr ? call.viewer->dialogs().open_dialog_file(index) : nullptr;
}

// The screen's user for every module of this program: plug-ins' own message boxes are answered
// from the same script as the host's.
extern "C" DLL_EXPORT int platform_desktop_message_box(const char16_t* text, const char16_t* caption, std::uint32_t flags)
{
    // There is no handle to look a plug-in up by, so the viewer is fetched directly and nothing is
    // recorded here.
    Viewer* viewer = Viewer::current();
    if (viewer == nullptr)
        return kIdCancel;
    // This function takes the text before the caption, while the viewer's message_box takes the
    // caption first, so the two change places in this call.
    return viewer->dialogs().message_box(text_of(caption), text_of(text), flags);
}

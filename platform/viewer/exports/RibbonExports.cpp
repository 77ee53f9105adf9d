// The host API of the ribbon and the context menu. Ids the plug-in passes that name no control,
// or a control of the wrong kind, change nothing; creating under such an id answers 0.

#include "platform/viewer/ExportSupport.h"

#include <cstdint>

using namespace talmera;
using namespace talmera::exports;

namespace {

// A group id as the plug-in means it: -1 stands for no group.
std::string group_arg(std::uint32_t group) { return group == Ribbon::kNoGroup ? "-1" : number_arg(group); }

// Null becomes an empty string, so a plug-in that passes null for a caption, hint or image path
// clears that text.
std::u16string text_of(const char16_t* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

// The exports for plain, radio and dropdown buttons share this path and differ only in the kind
// and in the name under which the call is recorded.
std::uint32_t create_button(void* h, const char* name, RibbonControlKind kind, std::uint32_t group,
                            EventCallback on_click)
{
    Call call = record(h, name, [&] { return Args{group_arg(group), callback_arg(on_click)}; });
    // The plug-in's handle goes along with the callback, so the ribbon receives both together. A
    // group of kNoGroup is passed on as it is; only the record shows it as -1.
    return call.plugin != nullptr ? call.viewer->ribbon().create_button(kind, group, h, on_click) : 0;
}

// The button of that id, or null; the call is recorded either way.
template <typename FormatArgs>
RibbonControl* button_for(void* h, const char* name, std::uint32_t id, FormatArgs&& args)
{
    // The id is put in front of the caller's own arguments, so callers must not list it
    // themselves. Setting the text of button 7 is thus recorded as 7, caption, hint.
    Call call = record(h, name, [&] {
        Args all = args();
        all.insert(all.begin(), number_arg(id));
        return all;
    });
    if (call.plugin == nullptr)
        return nullptr;
    // The lookup can give null for an unknown id, so the kind is read only after the null test.
    // Tabs and groups are turned away, while every other kind passes, which makes radio, dropdown
    // and submenu controls count as buttons for the setters below.
    RibbonControl* control = call.viewer->ribbon().control(id);
    bool is_button = control != nullptr && control->kind != RibbonControlKind::tab &&
                     control->kind != RibbonControlKind::group;
    return is_button ? control : nullptr;
}

}

HOST_API std::uint32_t viewer_api_create_tab(void* h, const char16_t* caption)
{
    Call call = record(h, "create_tab", [&] { return Args{text_arg(caption)}; });
    // The 0 given without a plug-in is the same answer as for a failed creation, so a plug-in has
    // one value to test before using the id as a parent.
    return call.plugin != nullptr ? call.viewer->ribbon().create_tab(text_of(caption)) : 0;
}

HOST_API std::uint32_t viewer_api_create_group(void* h, std::uint32_t tab, const char16_t* caption)
{
    Call call = record(h, "create_group", [&] { return Args{number_arg(tab), text_arg(caption)}; });
    return call.plugin != nullptr ? call.viewer->ribbon().create_group(tab, text_of(caption)) : 0;
}

HOST_API std::uint32_t viewer_api_create_button(void* h, std::uint32_t group, EventCallback on_click)
{
    return create_button(h, "create_button", RibbonControlKind::button, group, on_click);
}

HOST_API std::uint32_t viewer_api_create_radio_button(void* h, std::uint32_t group, EventCallback on_click)
{
    return create_button(h, "create_radio_button", RibbonControlKind::radio, group, on_click);
}

HOST_API std::uint32_t viewer_api_create_dropdown_button(void* h, std::uint32_t group, EventCallback on_click)
{
    return create_button(h, "create_dropdown_button", RibbonControlKind::dropdown, group, on_click);
}

HOST_API std::uint32_t viewer_api_create_sub_button(void* h, std::uint32_t group, bool flag)
{
    Call call = record(h, "create_sub_button", [&] { return Args{group_arg(group), bool_arg(flag)}; });
    // A submenu gets no click callback, unlike the kinds made through the helper above. The flag
    // is recorded and otherwise has no effect on the control.
    return call.plugin != nullptr ? call.viewer->ribbon().create_button(RibbonControlKind::submenu, group, h, nullptr)
                                  : 0;
}

HOST_API void viewer_api_begin_control_group(void* h)
{
    if (Call call = record(h, "begin_control_group"); call.plugin != nullptr)
        call.viewer->ribbon().begin_control_group();
}

HOST_API void viewer_api_add_button(void* h, std::uint32_t parent, std::uint32_t button)
{
    // Both ids go to the ribbon unchecked by this function, so sorting out unknown ids or wrong
    // kinds is left to add_button there.
    Call call = record(h, "add_button", [&] { return Args{number_arg(parent), number_arg(button)}; });
    if (call.plugin != nullptr)
        call.viewer->ribbon().add_button(parent, button);
}

HOST_API void viewer_api_add_separator(void* h, std::uint32_t parent, int flag)
{
    Call call = record(h, "add_separator", [&] { return Args{number_arg(parent), number_arg(flag)}; });
    // Only the parent reaches the ribbon; the flag ends in the record.
    if (call.plugin != nullptr)
        call.viewer->ribbon().add_separator(parent);
}

HOST_API void viewer_api_set_button_text(void* h, std::uint32_t id, const char16_t* caption, const char16_t* hint)
{
    // The id is left out of this list because button_for adds it in front.
    auto args = [&] { return Args{text_arg(caption), text_arg(hint)}; };
    if (RibbonControl* button = button_for(h, "set_button_text", id, args)) {
        // Caption and hint are replaced together. A plug-in that wants to change just one has to
        // pass the other again, since null would empty it.
        button->caption = text_of(caption);
        button->hint = text_of(hint);
    }
}

HOST_API void viewer_api_set_button_image(void* h, std::uint32_t id, const char16_t* path)
{
    // The path is only stored as text; the image is not opened here, so a wrong path goes
    // unnoticed at this point.
    if (RibbonControl* button = button_for(h, "set_button_image", id, [&] { return Args{text_arg(path)}; }))
        button->image = text_of(path);
}

HOST_API void viewer_api_set_button_small_image(void* h, std::uint32_t id, const char16_t* path)
{
    if (RibbonControl* button = button_for(h, "set_button_small_image", id, [&] { return Args{text_arg(path)}; }))
        button->small_image = text_of(path);
}

HOST_API void viewer_api_set_button_down(void* h, std::uint32_t id, bool down)
{
    // The state is stored for whatever kind button_for lets through, not just for radio buttons,
    // and only this one control is written.
    if (RibbonControl* button = button_for(h, "set_button_down", id, [&] { return Args{bool_arg(down)}; }))
        button->down = down;
}

HOST_API void viewer_api_show_button(void* h, std::uint32_t id, bool shown)
{
    if (RibbonControl* button = button_for(h, "show_button", id, [&] { return Args{bool_arg(shown)}; }))
        button->visible = shown;
}

HOST_API void viewer_api_add_context_button(void* h, std::uint32_t id)
{
    // This does not go through button_for, so the id's kind is not tested before the ribbon gets
    // it.
    if (Call call = record(h, "add_context_button", [&] { return Args{number_arg(id)}; }); call.plugin != nullptr)
        call.viewer->ribbon().add_context_button(id);
}

// The viewer's operations on its user interface and its project file: what a user does in the
// host's window, as tests and the session runner ask for it.

#include "platform/viewer/IfcReader.h"
#include "platform/viewer/Viewer.h"

#include <filesystem>

namespace talmera {

namespace {

std::string absolute_path(const std::string& path)
{
    // Gives a path one absolute spelling with forward slashes, so it no longer depends on the
    // working directory. From /work, "a/../b.x" becomes "/work/b.x". The ".." is resolved in the
    // text alone, without following links on disk.
    return std::filesystem::absolute(path).lexically_normal().generic_string();
}

// Runs the pressed control's callback with its id as the clicked button.
ActionResult deliver_click(Viewer& viewer, ActionResult pressed, const RibbonControl* control)
{
    // The callers start with a null control, so after a failed press it must not be read.
    if (!pressed)
        return pressed;
    // The callback belongs to the owning plug-in, so it may run only while that plug-in is still
    // in the viewer's list.
    if (viewer.plugin_for(control->owner) == nullptr)
        return ActionResult::failure("the plug-in of control " + std::to_string(control->id) + " is gone");
    if (control->on_click != nullptr) {
        // The earlier id is put back instead of 0, because a callback may itself deliver a click.
        // If the callback of control 12 clicks control 15, clicked_button answers 15 during the
        // inner callback and 12 again after it.
        int previous = viewer.clicked_button();
        viewer.set_clicked_button(static_cast<int>(control->id));
        control->on_click();
        viewer.set_clicked_button(previous);
    }
    return ActionResult::success();
}

}

ActionResult Viewer::click_button(std::uint32_t id)
{
    const RibbonControl* control = nullptr;
    ActionResult pressed = m_ribbon.press_in_ribbon(id, control);
    return deliver_click(*this, std::move(pressed), control);
}

ActionResult Viewer::click_button(const std::u16string& caption, const std::u16string& within)
{
    std::uint32_t id = 0;
    // The caption is only turned into an id here; pressing and delivery go through the overload
    // that takes an id.
    if (ActionResult found = m_ribbon.find_in_ribbon(caption, within, id); !found)
        return found;
    return click_button(id);
}

const std::vector<std::uint32_t>& Viewer::open_context_menu()
{
    // The plug-ins add their entries from the context_menu callbacks, so these must run between
    // begin and end.
    m_ribbon.begin_context_menu();
    for (const auto& plugin : m_plugins)
        plugin->fire(HostEvent::context_menu);
    m_ribbon.end_context_menu();
    return m_ribbon.context_menu();
}

ActionResult Viewer::click_context_entry(std::uint32_t id)
{
    const RibbonControl* control = nullptr;
    ActionResult pressed = m_ribbon.press_in_context_menu(id, control);
    return deliver_click(*this, std::move(pressed), control);
}

ActionResult Viewer::click_context_entry(const std::u16string& caption, const std::u16string& within)
{
    std::uint32_t id = 0;
    if (ActionResult found = m_ribbon.find_in_context_menu(caption, within, id); !found)
        return found;
    return click_context_entry(id);
}

int Viewer::deliver_tab_sheet_placements()
{
    int delivered = 0;
    for (const TabSheetPlacement& placement : m_tab_sheets.take_placements()) {
        LoadedPlugin* owner = plugin_for(m_tab_sheets.sheet(placement.id)->owner);
        // A placement whose owner is gone, or for which place_tab_sheet answers false, is left out
        // of the count.
        if (owner != nullptr && owner->place_tab_sheet(placement))
            ++delivered;
    }
    return delivered;
}

ActionResult Viewer::open_project(const std::string& path)
{
    std::string project_path = absolute_path(path);
    ProjectContents contents;
    if (ActionResult read = read_project_file(project_path, contents); !read)
        return read;
    // The project file and the model are both read into locals, and the viewer's own state is
    // touched only after both reads have succeeded.
    auto model = std::make_unique<Model>();
    IfcReadResult loaded = IfcReader::read_file(contents.model_path, *model);
    if (!loaded)
        return ActionResult::failure("cannot open the project " + project_path + ": its model " + contents.model_path +
                                     ": " + loaded.message());

    // Must come before install_model, whose model_load callbacks may already ask the project for
    // its contents.
    m_project.project_opened(project_path, std::move(contents));
    install_model(std::move(model), std::move(loaded.warnings));
    return ActionResult::success();
}

ActionResult Viewer::save_project_as(const std::string& path)
{
    std::string project_path = absolute_path(path);
    // Checked before begin_save, so a refused save raises no event and leaves no save begun.
    if (m_project.model_path().empty())
        return ActionResult::failure("cannot save the project " + project_path + ": no model is loaded");
    // The order matters: plug-ins write their sub-files during save_tlm, so the contents are
    // collected only after the last callback. end_save also runs when writing failed and is told
    // the outcome, so that each begun save is ended.
    m_project.begin_save();
    for (const auto& plugin : m_plugins)
        plugin->fire(HostEvent::save_tlm);
    ActionResult written = write_project_file(project_path, m_project.contents_to_save());
    m_project.end_save(static_cast<bool>(written), project_path);
    return written;
}

}

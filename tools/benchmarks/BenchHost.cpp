/*
 * Sets up a complete in-process session for measurements: temporary folders, the plug-in's data,
 * the loaded plug-in and an open synthetic model. The constructor goes through these in a fixed
 * order, since the plug-in loads from the prepared folder and the samples are drawn before the
 * model is handed to the viewer. The id lists it leaves behind are what the operations work on.
 */
#include "BenchHost.h"

#include "host/PluginEntry.h"
#include "host/ViewerApi.h"
#include "platform/viewer/PluginModule.h"

#include <filesystem>
#include <set>
#include <stdexcept>

namespace {

// n ids taken evenly from `from`, all of them when it holds fewer.
std::vector<std::uint64_t> spread(const std::vector<std::uint64_t>& from, std::size_t n)
{
    if (from.size() <= n)
        return from;
    std::vector<std::uint64_t> out;
    out.reserve(n);
    // Multiplying before dividing keeps the steps even: 2500 ids and n = 1000 give the indexes 0,
    // 2, 5, 7, up to 2497. No index repeats, because the source is longer than n here.
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(from[i * from.size() / n]);
    return out;
}

}

BenchHost::BenchHost(int assemblies)
    : m_size(assemblies),
      m_data_home("XDG_DATA_HOME", (m_folder.path() / "local").string()),
      m_config_home("XDG_CONFIG_HOME", (m_folder.path() / "config").string()),
      m_module((m_folder.path() / "plugins" / "brenso.so").u16string())
{
    load_viewer_functions();
    std::filesystem::path plugin_folder = m_folder.path() / "plugins" / "brenso_data";
    std::filesystem::create_directories(plugin_folder.parent_path());
    std::filesystem::copy(std::filesystem::path(BRENSO_PLUGIN_DIR) / "brenso_data", plugin_folder,
                          std::filesystem::copy_options::recursive);

    m_viewer.calls().set_recording(false);
    talmera::LoadedPlugin& host = m_viewer.add_plugin(talmera::PluginModule::running_program(m_module.handle()));
    // The order matters: plugin is tested only after attach succeeded, and load runs only once it
    // is set.
    if (!host.attach() || plugin == nullptr || !host.load(m_viewer.main_window()))
        throw std::runtime_error("the plug-in did not load");

    talmera::SyntheticModel built = talmera::SyntheticModel::build(assemblies);
    all_ids = built.model->all_ids();
    this->assemblies.assign(built.assemblies.begin(), built.assemblies.end());
    std::vector<std::uint64_t> parts(built.parts.begin(), built.parts.end());
    clicked_parts = spread(parts, kSample);
    // Several clicked parts can share a parent; the set keeps each parent once while the vector
    // keeps the order of first sight.
    std::set<std::uint64_t> seen;
    for (std::uint64_t part : clicked_parts) {
        std::uint64_t unit = built.model->find(part)->parent;
        if (seen.insert(unit).second)
            clicked_assemblies.push_back(unit);
    }
    chosen_assemblies = spread(this->assemblies, kSample);

    std::string count = std::to_string(assemblies);
    m_model_path = u"/models/precast_" + std::u16string(count.begin(), count.end()) + u".ifc";
    // The model is moved away here, so ids and parents have to be looked up above.
    m_viewer.open_model(std::move(built.model), m_model_path);
    m_viewer.process_events();
}

// Runs before the members are destroyed, so the plug-ins go while the viewer, the user and the
// folder still exist.
BenchHost::~BenchHost() { m_viewer.remove_plugins(); }

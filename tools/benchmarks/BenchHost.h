#pragma once
// The host stand-in with the real controller loaded in-process, as the host loads the module,
// and a synthetic precast model of a given size open in it. Its plug-in folder is a copy of the
// build's and its user data lies in a temporary folder. The call log is switched off, so host
// calls cost what they cost in a session, less the recording.

#include "BenchUser.h"
#include "controller/Plugin.h"
#include "host/PluginEntry.h"
#include "platform/testing/FakeModule.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/viewer/SyntheticModel.h"
#include "platform/viewer/Viewer.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

class BenchHost {
public:
    // The number of clicked parts and of chosen assemblies the operations work on.
    static constexpr std::size_t kSample = 1000;

    explicit BenchHost(int assemblies);
    ~BenchHost();
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    int size() const { return m_size; }
    talmera::Viewer& viewer() { return m_viewer; }
    talmera::Model& model() { return *m_viewer.model(); }
    Plugin& controller() { return *static_cast<Plugin*>(plugin); }
    void* handle() { return controller().pluginHandle; }
    BenchUser& user() { return m_user; }
    // The loaded model's path, as the host reports it.
    const std::u16string& model_path() const { return m_model_path; }
    // A temporary folder for the files an operation reads.
    std::filesystem::path folder() const { return m_folder.path(); }

    // Every object of the model, root first.
    std::vector<std::uint64_t> all_ids;
    std::vector<std::uint64_t> assemblies;
    // kSample parts spread evenly over the model, and the assemblies they belong to, each once.
    std::vector<std::uint64_t> clicked_parts;
    std::vector<std::uint64_t> clicked_assemblies;
    // kSample assemblies spread evenly over the model (all of them in a smaller model).
    std::vector<std::uint64_t> chosen_assemblies;

private:
    int m_size;
    test_support::TemporaryFolder m_folder;
    test_support::ScopedEnvironment m_data_home;
    test_support::ScopedEnvironment m_config_home;
    test_support::FakeModule m_module;
    BenchUser m_user;
    talmera::Viewer m_viewer;
    std::u16string m_model_path;
};

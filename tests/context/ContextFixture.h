/*
 * Lets a window be tested against a plug-in whose answers are fixed and whose incoming calls can
 * be read back. The fixture lays out a temporary plug-in folder, registers a module with the
 * viewer, then builds the context and loads it with the host's handle; teardown unloads it before
 * anything it relies on goes away. A window calls the virtual methods of PluginContext, and the
 * overrides note the call instead of doing the controller's work. A test then compares the two
 * lists with what the window should have asked.
 */
#pragma once
// A window's plug-in as the window sees it and nothing more: a context loaded into the host
// stand-in that keeps the plan, the settings and the status colour table, and writes down what
// the windows report and ask of it. The window libraries' own tests link it without the
// controller and without the other window library.

#include "common/Localization.h"
#include "context/PluginContext.h"
#include "host/ViewerApi.h"
#include "platform/testing/FakeModule.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowTest.h"
#include "platform/viewer/Viewer.h"

#include <memory>
#include <string>
#include <vector>

namespace test_support {

// The names of commands are kept but not their arguments, so a test can check which calls came and
// in what order, not for which objects.
class TestContext : public PluginContext {
public:
    using PluginContext::PluginContext;

    // Each command a window gave, by name, in order; `reporters` the windows that reported.
    std::vector<std::string> commands;
    // The pointers are not owned and may outlive their windows, so compare them but do not follow
    // them. A null reporter is recorded too.
    std::vector<TForm*> reporters;

    void dataChanged(TForm* reporter) override { reporters.push_back(reporter); }
    void select(const std::vector<std::uint64_t>&) override { commands.push_back("select"); }
    void showSelectedObjects(const std::vector<std::uint64_t>&, bool) override
    {
        commands.push_back("showSelectedObjects");
    }
    void hideObjects(const std::vector<std::uint64_t>&) override { commands.push_back("hideObjects"); }
    bool AssignSelectedAssembliesToTransport(Transport*) override
    {
        commands.push_back("AssignSelectedAssembliesToTransport");
        // False stands for "nothing was assigned", so a window under test takes the path of a
        // refused or cancelled assignment.
        return false;
    }
    void SetObjectColor(std::uint64_t, ColorValue) override { commands.push_back("SetObjectColor"); }
    // Both overloads write the same name, so the list does not tell one recolouring from a batch.
    void SetObjectColors(const TransportList::Recolor&) override { commands.push_back("SetObjectColors"); }
    void SetObjectColors(const std::vector<TransportList::Recolor>&) override { commands.push_back("SetObjectColors"); }
    void ShowTransportDetails(Transport*) override { commands.push_back("ShowTransportDetails"); }
    // The plan's part is done, so that the plan stays as the window leaves it.
    void removeTransports(const TransportList::TransportFilter& leaving) override
    {
        commands.push_back("removeTransports");
        // The result is dropped on purpose: no object is recoloured here, as the controller would
        // do.
        static_cast<void>(transportList.RemoveTransports(leaving));
    }
    void HideWindowsForAnimation() override { commands.push_back("HideWindowsForAnimation"); }
    property::Cache* getPropertyCache() override { return nullptr; }
    void updateGroupButtons() override { commands.push_back("updateGroupButtons"); }
    void forgetParameter(Parameter*) override { commands.push_back("forgetParameter"); }
    void releaseValueGroups(Parameter*) override { commands.push_back("releaseValueGroups"); }
    void valueGroupsReordered(Parameter*, TForm*) override { commands.push_back("valueGroupsReordered"); }
    void updateValues(Parameter*) override { commands.push_back("updateValues"); }
    void applyValueConfig(Parameter*, int) override { commands.push_back("applyValueConfig"); }
    void configureParameters(Parameter*) override { commands.push_back("configureParameters"); }
    // Each id gets the same default-made info. The reference points into the context and is valid
    // as long as the context lives.
    const AssemblyInfo& getAssemblyInfo(std::uint64_t) override { return m_info; }
    void readAssemblyInfos(const std::vector<std::uint64_t>& ids,
                           const std::function<void(std::size_t, const AssemblyInfo&)>& take) override
    {
        // The callback receives the position in ids, not the id itself, and has run for the whole
        // list before the method returns.
        for (std::size_t i = 0; i < ids.size(); ++i)
            take(i, m_info);
    }

private:
    AssemblyInfo m_info;
};

class ContextFixture : public WindowTest {
protected:
    void SetUp() override
    {
        load_viewer_functions();
        // The language file is put in place before the context is built and loaded.
        m_folder.write("plugins/brenso_data/lang.en", "error.trucks=A truck in use stays.\n"
                                                     "new_truck=New truck\n"
                                                     "message.SpecifyCorrectPath=Choose a status list.\n");
        m_host = &m_viewer.add_plugin(talmera::PluginModule::running_program(m_module.handle()));
        m_context = std::make_unique<TestContext>(m_module.handle(), u"Brenso Plugin");
        m_context->on_plugin_load(m_host->handle(), m_viewer.main_window());
        // Loading makes host calls of its own. Clearing them leaves a test with just the calls it
        // causes.
        m_viewer.calls().clear();
    }

    void TearDown() override
    {
        // The unload runs while the context, the viewer and the folder still exist; destroying the
        // context first would leave nothing to unload.
        m_context->on_plugin_unload();
        m_context.reset();
        // The event is set globally, so it is cleared here and cannot carry over into the next
        // case.
        SetLocalizationEvent(nullptr);
        WindowTest::TearDown();
    }

    std::filesystem::path plugin_folder() const { return m_folder.path() / "plugins" / "brenso_data"; }

    // The folder has to stay the first member: the initialisers below build their paths from it,
    // and being destroyed last it outlives the objects that use those paths.
    TemporaryFolder m_folder;
    // Both home variables point into the temporary folder, which keeps a run apart from the
    // settings of the user who starts it.
    ScopedEnvironment m_data_home{"XDG_DATA_HOME", (m_folder.path() / "local").string()};
    ScopedEnvironment m_config_home{"XDG_CONFIG_HOME", (m_folder.path() / "config").string()};
    FakeModule m_module{(m_folder.path() / "plugins" / "brenso.so").u16string()};
    talmera::Viewer m_viewer;
    // Not owned: this is the address of the entry that add_plugin returned.
    talmera::LoadedPlugin* m_host{nullptr};
    std::unique_ptr<TestContext> m_context;
};

}

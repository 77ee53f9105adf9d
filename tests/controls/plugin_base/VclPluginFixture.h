#pragma once
// A vcl_kv plug-in base loaded into the host stand-in, with a language file in its plug-in folder,
// a scripted user and a virtual clock. Unloaded again after each test.

#include "common/Localization.h"
#include "controls/VclKvPluginBase.h"
#include "host/ViewerApi.h"
#include "platform/testing/FakeModule.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowTest.h"
#include "platform/viewer/Viewer.h"

#include <memory>
#include <string>

namespace test_support {

class VclPluginFixture : public WindowTest {
protected:
    void SetUp() override
    {
        load_viewer_functions();
        m_folder.write("plugins/example_data/lang.en", language_file());
        m_host = &m_viewer.add_plugin(talmera::PluginModule::running_program(m_module.handle()));
        m_plugin = std::make_unique<vcl_kv::PluginBase>(m_module.handle(), u"Example");
        m_plugin->on_plugin_load(m_host->handle(), m_viewer.main_window());
        m_viewer.calls().clear();
    }

    void TearDown() override
    {
        if (m_plugin) {
            m_plugin->on_plugin_unload();
            m_plugin.reset();
        }
        // The plug-in's text callback stays installed after unload and answers empty texts; the
        // next test in this process starts from the library's own texts.
        SetLocalizationEvent(nullptr);
        WindowTest::TearDown();
    }

    // The texts of the plug-in's language file, one "key=text" a line.
    virtual std::string language_file() const { return ""; }

    // How often the plug-in asked the host for the text of `key`.
    std::size_t text_requests(const std::string& key) const
    {
        std::size_t count = 0;
        for (const auto& call : const_cast<talmera::Viewer&>(m_viewer).calls().calls_named("get_text"))
            count += call.args.size() == 1 && call.args[0] == '"' + key + '"';
        return count;
    }

    TemporaryFolder m_folder;
    ScopedEnvironment m_data_home{"XDG_DATA_HOME", (m_folder.path() / "local").string()};
    FakeModule m_module{(m_folder.path() / "plugins" / "example.so").u16string()};
    talmera::Viewer m_viewer;
    talmera::LoadedPlugin* m_host{nullptr};
    std::unique_ptr<vcl_kv::PluginBase> m_plugin;
};

}

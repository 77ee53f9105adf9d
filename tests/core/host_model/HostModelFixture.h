#pragma once
// A host stand-in with a model built in code, and a plug-in handle it knows, for the core's
// readers of the model.

#include "host/ViewerApi.h"
#include "platform/testing/FakeModule.h"
#include "platform/viewer/Viewer.h"

#include <gtest/gtest.h>

#include <memory>

class HostModelFixture : public testing::Test {
protected:
    HostModelFixture() { load_viewer_functions(); }

    // Builds the model with `build`, loads it and forgets the calls made so far.
    template <typename Build>
    void load_model(Build build)
    {
        auto model = std::make_unique<talmera::Model>();
        model->add_root(1);
        build(*model);
        m_viewer.open_model(std::move(model), u"/models/test.ifc");
        m_viewer.calls().clear();
    }

    talmera::Model& model() { return *m_viewer.model(); }
    std::size_t calls_named(const std::string& name) { return m_viewer.calls().calls_named(name).size(); }

    test_support::FakeModule m_module{u"/plugins/brenso.so"};
    talmera::Viewer m_viewer;
    void* m_handle{m_viewer.add_plugin(talmera::PluginModule::running_program(m_module.handle())).handle()};
};

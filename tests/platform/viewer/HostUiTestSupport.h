#pragma once
// A viewer with plug-ins whose callbacks are plain functions of the test, which call the exported
// host API as a plug-in does.

#include "platform/viewer/HostExports.h"
#include "platform/viewer/Viewer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace host_ui_test {

// A plug-in of the running program, added to the viewer under its own handle.
inline talmera::LoadedPlugin& add_plugin(talmera::Viewer& viewer)
{
    static char module_tag = 0;
    return viewer.add_plugin(talmera::PluginModule::running_program(reinterpret_cast<HMODULE>(&module_tag)));
}

// Fails the test when a dialog went unanswered or an answer was left over.
inline void expect_dialogs_answered(talmera::Viewer& viewer)
{
    for (const auto& dialog : viewer.dialogs().unexpected())
        ADD_FAILURE() << "unexpected " << dialog.to_string();
    EXPECT_EQ(viewer.dialogs().answers_left(), 0u);
}

}

// The smallest model file the host reads: a project and nothing in it.
inline constexpr const char* kMinimalIfc = "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n"
                                           "#1= IFCPROJECT('x',$,'P',$,$,$,$,$,$);\n"
                                           "ENDSEC;\nEND-ISO-10303-21;\n";

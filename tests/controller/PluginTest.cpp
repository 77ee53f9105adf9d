/*
 * Builds the plug-in on a fake module and checks the API version and descriptive texts it reports.
 */
#include "controller/Plugin.h"
#include "platform/testing/FakeModule.h"

#include <gtest/gtest.h>

TEST(PluginTest, IdentifiesItselfToTheHost)
{
    test_support::FakeModule module(u"/opt/talmera/plugins_x64/brenso.so");
    Plugin plugin(module.handle());
    EXPECT_EQ(plugin.get_api_version_major(), 5);
    EXPECT_EQ(plugin.get_api_version_minor(), 44);

    viewer::PluginInfo info{};
    plugin.get_plugin_info(&info);
    EXPECT_EQ(std::u16string(info.name), u"Brenso Plugin");
    // The data folder sits in "plugins" although the module was loaded from "plugins_x64".
    EXPECT_EQ(std::u16string(info.folder), u"/opt/talmera/plugins/brenso_data/");
    ASSERT_NE(info.description, nullptr);
    EXPECT_NE(std::u16string(info.description).find(u"precast"), std::u16string::npos);
    for (const char16_t* field : {info.producer, info.webPage, info.email}) {
        // Stops the test here, since the next line reads through the pointer.
        ASSERT_NE(field, nullptr);
        EXPECT_NE(field[0], u'\0');
    }
}

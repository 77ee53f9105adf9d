// Sub-files read and written through the host stand-in's project.

#include "host/PluginTLMReader.h"
#include "host/ViewerApi.h"
#include "platform/testing/FakeModule.h"
#include "platform/viewer/Viewer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PluginTLMReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        load_viewer_functions();
        talmera::ProjectContents contents;
        contents.model_path = "/models/hall.ifc";
        contents.sub_files["kutarn/transportList"] = "<transportList/>";
        m_viewer.project().project_opened("/models/hall.tlm", contents);
    }

    test_support::FakeModule m_module{u"/plugins/brenso.so"};
    talmera::Viewer m_viewer;
    // Must stay last: its initializer uses both m_viewer and m_module, and members are built in
    // the order they are declared.
    void* m_handle{m_viewer.add_plugin(talmera::PluginModule::running_program(m_module.handle())).handle()};
};

TEST_F(PluginTLMReaderTest, ReadsThePrefixedSubFile)
{
    PluginTLMReader reader(m_handle, u"kutarn/");
    ASSERT_TRUE(reader.begin_read_tlm(u"transportList"));
    // The size belongs to the sub-file that begin_read_tlm just opened, here 16 characters.
    std::string content(reader.get_tlm_size(), '\0');
    reader.read_tlm(content.data(), static_cast<unsigned>(content.size()));
    EXPECT_EQ(content, "<transportList/>");
    EXPECT_FALSE(reader.begin_read_tlm(u"parameters"));

    auto asked = m_viewer.calls().calls_named("begin_read_tlm");
    // The failed lookup was recorded too, so a missing name still costs a host call.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].args[0], "\"kutarn/transportList\"");
}

TEST_F(PluginTLMReaderTest, NullNamesNeverReachTheHostAndEmptyNamesArriveEmpty)
{
    PluginTLMReader reader(m_handle, u"kutarn/");
    PluginTLMWriter writer(m_handle, u"kutarn/");
    EXPECT_FALSE(reader.begin_read_tlm(nullptr));
    EXPECT_FALSE(writer.begin_write_tlm(nullptr));
    // Null is refused before the host is called, so the record stays empty and the next test call
    // is number one.
    EXPECT_TRUE(m_viewer.calls().calls().empty());

    PluginTLMReader bare(m_handle, u"");
    // Empty prefix plus empty name still reaches the host, recorded as a bare pair of quotes.
    bare.begin_read_tlm(u"");
    ASSERT_EQ(m_viewer.calls().calls().size(), 1u);
    EXPECT_EQ(m_viewer.calls().calls()[0].args[0], "\"\"");
}

TEST_F(PluginTLMReaderTest, WritesDuringASave)
{
    m_viewer.project().begin_save();
    PluginTLMWriter writer(m_handle, u"kutarn/");
    std::string trucks = "<truckLibrary/>";
    ASSERT_TRUE(writer.begin_write_tlm(u"truckLibrary"));
    EXPECT_TRUE(writer.write_tlm(trucks.data(), static_cast<unsigned>(trucks.size())));
    // Read before end_save, while the save is still running.
    EXPECT_EQ(m_viewer.project().contents_to_save().sub_files.at("kutarn/truckLibrary"), trucks);
    m_viewer.project().end_save(false, "");
}

}

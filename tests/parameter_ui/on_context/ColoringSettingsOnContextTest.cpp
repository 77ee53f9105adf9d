// The colouring settings window on the plug-in's context alone: it shows the context's status
// colour table, and the path it takes lands in that table and is reported to the context.

#include "tests/context/ContextFixture.h"

#include "controls/KV_tree_grid.h"
#include "parameter_ui/Tfrm_coloring_settings.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class ColoringSettingsOnContextTest : public test_support::ContextFixture {
protected:
    Tfrm_coloring_settings& open()
    {
        std::ofstream(plugin_folder() / "coloring.csv", std::ios::binary) << "Planned;Planned;160,160,255\n"
                                                                              "Done;Delivered;0,170,0\n";
        m_context->statusColors.open(UnicodeString((plugin_folder() / "coloring.csv").u16string()));
        m_window = make_object<Tfrm_coloring_settings>(m_context.get());
        m_context->registerWindow(m_window);
        m_window->Show();
        process_messages();
        return *m_window;
    }

    // Clicks into the edit box, types the path over what it shows, key by key, and clicks OK.
    void choose(const std::filesystem::path& path)
    {
        user_input::click(*m_window->edit_path, {5, 5});
        user_input::key('A', VK_CONTROL);
        user_input::type(UnicodeString(path.u16string()));
        process_messages();
        ASSERT_EQ(m_window->edit_path->Text().str(), path.u16string());
        user_input::click(*m_window->btn_ok, {5, 5});
        process_messages();
    }

    Tfrm_coloring_settings* m_window{nullptr};
};

TEST_F(ColoringSettingsOnContextTest, ShowsTheContextsTableAndTakesAListIntoIt)
{
    Tfrm_coloring_settings& window = open();
    EXPECT_EQ(window.grid->RowCount() - window.grid->FixedRows(), 2);

    const std::filesystem::path list = m_folder.path() / "status.csv";
    std::ofstream(list) << "Planned;W-1\n";
    choose(list);
    EXPECT_EQ(m_context->statusColors.getPathToMainCSV().str(), list.u16string());
    EXPECT_FALSE(window.Visible());
    EXPECT_EQ(m_context->reporters, std::vector<TForm*>{&window});
}

TEST_F(ColoringSettingsOnContextTest, AMissingListIsRefusedThroughTheContextAndChangesNothing)
{
    Tfrm_coloring_settings& window = open();
    const UnicodeString before = m_context->statusColors.getPathToMainCSV();
    m_viewer.dialogs().queue_message_box_answer(talmera::kIdOk);
    choose(m_folder.path() / "missing.csv");
    // The host's box, captioned with the plug-in's name.
    const auto boxes = m_viewer.calls().calls_named("message_box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args.at(0), "\"Brenso Plugin\"");
    EXPECT_EQ(boxes[0].args.at(1), "\"Choose a status list.\"");
    EXPECT_EQ(m_context->statusColors.getPathToMainCSV(), before);
    EXPECT_TRUE(window.Visible());
    EXPECT_TRUE(m_context->reporters.empty());
}

}

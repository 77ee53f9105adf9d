// Message boxes and the open-file dialog, answered by the script the way a user would answer them.

#include "HostUiTestSupport.h"

#include <iterator>
#include <string>

namespace {

class ScriptedDialogsTest : public testing::Test {
protected:
    void SetUp() override { m_handle = host_ui_test::add_plugin(m_viewer).handle(); }

    talmera::Viewer m_viewer;
    void* m_handle{nullptr};
};

TEST_F(ScriptedDialogsTest, MessageBoxTakesTheQueuedAnswerWhenTheBoxHasThatButton)
{
    struct Case {
        std::uint32_t flags;
        int queued;
        int expected;
    };
    const Case cases[] = {
        {0x33, talmera::kIdNo, talmera::kIdNo},          // warning, yes/no/cancel
        {0x33, talmera::kIdCancel, talmera::kIdCancel},  // warning, yes/no/cancel
        {0x24, talmera::kIdYes, talmera::kIdYes},        // question, yes/no
        {0x30, talmera::kIdOk, talmera::kIdOk},          // warning, OK
        {0x01, talmera::kIdCancel, talmera::kIdCancel},  // OK/cancel
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.flags);
        m_viewer.dialogs().queue_message_box_answer(item.queued);
        EXPECT_EQ(viewer_api_message_box(m_handle, u"Brenso Plugin", u"Go on?", item.flags), item.expected);
    }
    host_ui_test::expect_dialogs_answered(m_viewer);
}

TEST_F(ScriptedDialogsTest, UnansweredOrMisansweredBoxTakesItsDefaultButtonAndIsReported)
{
    // No answer queued: the default button, the second one with MB_DEFBUTTON2.
    EXPECT_EQ(viewer_api_message_box(m_handle, u"Brenso Plugin", u"Save?", 0x04), talmera::kIdYes);
    EXPECT_EQ(viewer_api_message_box(m_handle, u"Brenso Plugin", u"Remove?", 0x104), talmera::kIdNo);
    // An answer the box cannot give is used up and reported.
    m_viewer.dialogs().queue_message_box_answer(talmera::kIdYes);
    EXPECT_EQ(viewer_api_message_box(m_handle, u"Brenso Plugin", u"Could not open the file", 0x10), talmera::kIdOk);

    const auto& unexpected = m_viewer.dialogs().unexpected();
    ASSERT_EQ(unexpected.size(), 3u);
    EXPECT_EQ(unexpected[0].to_string(),
              "message box \"Brenso Plugin\" \"Save?\" flags 4 answered 6: no answer was queued");
    EXPECT_EQ(unexpected[1].answer, talmera::kIdNo);
    EXPECT_EQ(unexpected[2].text, u"Could not open the file");
    EXPECT_EQ(unexpected[2].reason, "the queued answer 6 is not a button of the box");
    EXPECT_EQ(m_viewer.dialogs().answers_left(), 0u);
}

// The second and third defaults of sets where they differ from the first.
TEST_F(ScriptedDialogsTest, AnUnansweredBoxTakesTheDefaultButtonItWasGivenAmongThree)
{
    struct Case {
        std::uint32_t flags;
        int answer;
    };
    const Case cases[] = {
        {0x023, talmera::kIdYes},    // question, yes/no/cancel
        {0x123, talmera::kIdNo},     // question, yes/no/cancel, second default
        {0x223, talmera::kIdCancel}, // question, yes/no/cancel, third default
        {0x102, talmera::kIdRetry},  // abort/retry/ignore, second default
        {0x202, talmera::kIdIgnore}, // abort/retry/ignore, third default
        {0x101, talmera::kIdCancel}, // OK/cancel, second default
        {0x105, talmera::kIdCancel}, // retry/cancel, second default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(viewer_api_message_box(m_handle, u"Brenso Plugin", u"Go on?", c.flags), c.answer);
    }
    const auto& unexpected = m_viewer.dialogs().unexpected();
    ASSERT_EQ(unexpected.size(), std::size(cases));
    EXPECT_EQ(unexpected[2].answer, talmera::kIdCancel);
}

TEST_F(ScriptedDialogsTest, OpenDialogChoosesTheQueuedFileOrIsCancelled)
{
    viewer_api_set_open_dialog_params(m_handle, u"CSV files|*.csv|All Files|*.*", u"");
    EXPECT_EQ(m_viewer.dialogs().open_dialog_filter(), u"CSV files|*.csv|All Files|*.*");

    m_viewer.dialogs().queue_open_file(u"/home/planner/Stav výroby.csv");
    m_viewer.dialogs().queue_open_file(std::nullopt);
    ASSERT_TRUE(viewer_api_open_file_dialog(m_handle, false));
    EXPECT_EQ(std::u16string(viewer_api_get_open_dialog_file_nr(m_handle, 0)), u"/home/planner/Stav výroby.csv");
    EXPECT_EQ(viewer_api_get_open_dialog_file_nr(m_handle, 1), nullptr);

    EXPECT_FALSE(viewer_api_open_file_dialog(m_handle, false));
    EXPECT_EQ(viewer_api_get_open_dialog_file_nr(m_handle, 0), nullptr);
    host_ui_test::expect_dialogs_answered(m_viewer);

    // Nothing queued: cancelled, and reported.
    EXPECT_FALSE(viewer_api_open_file_dialog(m_handle, false));
    ASSERT_EQ(m_viewer.dialogs().unexpected().size(), 1u);
    EXPECT_EQ(m_viewer.dialogs().unexpected()[0].kind, "open file dialog");
}

}

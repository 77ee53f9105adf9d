// Open and save dialogs answered by the scripted user: default extension and the overwrite prompt.

#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TOpenDialog.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/DialogItems.h"
#include "platform/win/MessageBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Gives each test its own temporary folder, so the files a test writes there decide whether a name
// counts as existing. Answers are queued on m_user before Execute, which takes them in the order
// they were queued.
class FileDialogsTest : public test_support::WindowTest {
protected:
    UnicodeString path(const char* name) const { return UnicodeString::FromUtf8((m_folder.path() / name).string()); }
    test_support::TemporaryFolder m_folder;
};

TEST_F(FileDialogsTest, SaveAddsTheDefaultExtensionAndAsksBeforeReplacing)
{
    m_folder.write("old.xml", "<a/>");
    TSaveDialog dialog(nullptr);
    dialog.SetFilter(u"XML|*.xml");
    dialog.SetDefaultExt(u"xml");
    TOpenOptions options = dialog.Options();
    // Starts from the current options, so the prompt is added to the defaults instead of replacing
    // them.
    dialog.SetOptions(options << ofOverwritePrompt);

    m_user.answer_dialog(path("old"));  // exists once the extension is added: "no" asks again
    m_user.answer_message_box(IDNO);
    m_user.answer_dialog(path("new.csv"));  // an extension of its own stays
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), path("new.csv"));
    // Question 0 is the file dialog answered with "old", question 1 the overwrite prompt, and the
    // "no" leads to a second file dialog.
    EXPECT_EQ(m_user.questions().at(1).kind, test_support::ScriptedUser::Kind::MessageBox);

    m_user.answer_dialog(path("old"));
    m_user.answer_message_box(IDYES);
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), path("old.xml"));

    m_user.answer_dialog(std::nullopt);
    EXPECT_FALSE(dialog.Execute());
    // Cancelling leaves the name accepted by the run before.
    EXPECT_EQ(dialog.FileName(), path("old.xml"));
}

TEST_F(FileDialogsTest, OpenAddsTheExtensionOnlyWhenTheNameAsGivenIsNoFile)
{
    m_folder.write("plain", "x");
    TOpenDialog dialog(nullptr);
    dialog.SetDefaultExt(u"xml");
    m_user.answer_dialog(path("plain"));
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), path("plain"));
    // Neither "missing" nor "missing.xml" exists, yet Execute succeeds: these options do not
    // demand an existing file.
    m_user.answer_dialog(path("missing"));
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), path("missing.xml"));
}

}

namespace {

// Keeps the messages its window got.
class WatchedDialog : public TSaveDialog {
public:
    using TSaveDialog::TSaveDialog;
    std::vector<UINT> messages;
    std::vector<WPARAM> commands;

protected:
    void WndProc(TMessage& message) override
    {
        // The base handles the message first, so one sent to this window during that handling is
        // recorded before the outer one.
        TSaveDialog::WndProc(message);
        messages.push_back(message.Msg);
        // WParam holds the control id in its low word and the notification code in its high word.
        if (message.Msg == WM_COMMAND)
            commands.push_back(message.WParam);
    }
};

}

TEST_F(FileDialogsTest, TemplateControlsLiveInTheDialogWindowWhileItRuns)
{
    win::DialogTemplate extra;
    extra.items.push_back({7, BS_AUTOCHECKBOX, u"Keep", RECT{0, 0, 50, 10}});
    win::add_dialog_template(u"Watched_Template", extra);
    WatchedDialog dialog(nullptr);
    // The case differs from the registered name, so finding control 7 below also shows that the
    // lookup ignores case.
    dialog.SetTemplate(u"WATCHED_TEMPLATE");
    dialog.SetFilter(u"A|*.a|B|*.b");

    HWND seen = nullptr;
    m_user.answer_file_dialog(path("x.b"), 2, std::nullopt, [&](HWND window) {
        // Kept because dialog.Handle() is null once Execute returns.
        seen = window;
        EXPECT_EQ(window, dialog.Handle());
        EXPECT_EQ(win::dialog_item_text(window, 7), u"Keep");
        EXPECT_EQ(IsDlgButtonChecked(window, 7), BST_UNCHECKED);
        EXPECT_TRUE(win::click_dialog_item(window, 7));
        EXPECT_EQ(IsDlgButtonChecked(window, 7), BST_CHECKED);
        EXPECT_EQ(GetDlgItem(window, 1), nullptr);
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FilterIndex(), 2);
    EXPECT_EQ(dialog.Handle(), nullptr);
    EXPECT_FALSE(IsWindow(seen));
    // The lists are never cleared, so these counts must be checked before the second Execute.
    EXPECT_EQ(std::count(dialog.messages.begin(), dialog.messages.end(), WM_SHOWWINDOW), 1);
    EXPECT_EQ(dialog.commands, (std::vector<WPARAM>{MAKEWPARAM(7, BN_CLICKED)}));

    // A template nobody registered adds no controls; a plain answer keeps the filter offered.
    dialog.SetTemplate(u"missing");
    m_user.answer_dialog(path("y.a"));
    EXPECT_TRUE(dialog.Execute());
    // The 2 is left from the first run, although "y.a" would fit filter 1.
    EXPECT_EQ(dialog.FilterIndex(), 2);
}

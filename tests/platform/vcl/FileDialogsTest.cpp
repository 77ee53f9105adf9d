// Open and save dialogs answered by the scripted user: default extension and the overwrite prompt.

#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TOpenDialog.h"
#include "platform/win/MessageBoxes.h"

#include <gtest/gtest.h>

namespace {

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
    dialog.SetOptions(options << ofOverwritePrompt);

    m_user.answer_dialog(path("old"));  // exists once the extension is added: "no" asks again
    m_user.answer_message_box(IDNO);
    m_user.answer_dialog(path("new.csv"));  // an extension of its own stays
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), path("new.csv"));
    EXPECT_EQ(m_user.questions().at(1).kind, test_support::ScriptedUser::Kind::MessageBox);

    m_user.answer_dialog(path("old"));
    m_user.answer_message_box(IDYES);
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), path("old.xml"));

    m_user.answer_dialog(std::nullopt);
    EXPECT_FALSE(dialog.Execute());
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
    m_user.answer_dialog(path("missing"));
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), path("missing.xml"));
}

}

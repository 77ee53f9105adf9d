// Which folder dialog the user meets: the newer one, starting in the folder field, from major
// version 6 on; the shell's folder browser, starting nowhere, before that.

#include "controls/Folder_Dialog.h"

#include "platform/testing/WindowTest.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/UserInteraction.h"
#include "platform/win/FolderBrowser.h"
#include "platform/win/MessageBoxes.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A user who notes where each folder question started and answers it with a set folder.
class StartRecordingUser : public UserInteraction {
public:
    // Construction puts this object in the application's place for the user and keeps the one it
    // replaced; destruction puts that one back. Two of these must therefore end in the reverse
    // order of their making. Copying is deleted because a copy's destructor would restore the
    // previous user too early.
    StartRecordingUser() : m_previous(Application->user()) { Application->set_user(this); }
    ~StartRecordingUser() override { Application->set_user(m_previous); }
    StartRecordingUser(const StartRecordingUser&) = delete;
    StartRecordingUser& operator=(const StartRecordingUser&) = delete;

    int message_box(const UnicodeString&, const UnicodeString&, UINT) override { return IDCANCEL; }
    int show_modal(TCustomForm&) override { return mrCancel; }
    // The value arrives holding the start folder and leaves holding the answer, so it is noted
    // before it is overwritten. Without an answer the call returns false, as on a cancel, and
    // leaves the value alone.
    bool common_dialog(CommonDialog kind, const UnicodeString& title, UnicodeString& value) override
    {
        kinds.push_back(kind);
        titles.push_back(title);
        starts.push_back(value);
        if (!answer)
            return false;
        value = *answer;
        return true;
    }

    std::optional<UnicodeString> answer;
    std::vector<CommonDialog> kinds;
    std::vector<UnicodeString> titles;
    std::vector<UnicodeString> starts;

private:
    UserInteraction* m_previous{nullptr};
};

struct VersionCase {
    int major;
    bool newer;
};

// GoogleTest finds this by its name and signature and uses it to print the parameter in place of
// its raw bytes.
void PrintTo(const VersionCase& c, std::ostream* out) { *out << "version " << c.major; }

class FolderDialogStartTest : public test_support::WindowTest, public testing::WithParamInterface<VersionCase> {
protected:
    void SetUp() override
    {
        win_testing::set_major_version(GetParam().major);
        // The version field is static and outlives a single dialog. Resetting it to 0 before and
        // after each case keeps the version of one case from deciding the dialog of the next.
        Folder_Dialog::m_windows_version = 0;
    }
    void TearDown() override
    {
        win_testing::set_major_version(0);
        Folder_Dialog::m_windows_version = 0;
        WindowTest::TearDown();
    }
};

TEST_P(FolderDialogStartTest, TheNewerDialogStartsInTheFolderFieldAndTheBrowserNowhere)
{
    StartRecordingUser user;
    TForm parent(nullptr);
    Folder_Dialog dialog(&parent);
    dialog.title = u"Target folder";
    dialog.folder = u"/start";
    user.answer = UnicodeString(u"/data/exports");
    EXPECT_TRUE(dialog.execute());
    EXPECT_EQ(dialog.folder, u"/data/exports");
    // This is an assertion that stops the test, since the lines below index the first entry.
    ASSERT_EQ(user.starts.size(), 1u);
    EXPECT_EQ(user.kinds[0], CommonDialog::Folder);
    EXPECT_EQ(user.titles[0], u"Target folder");
    EXPECT_EQ(user.starts[0], GetParam().newer ? u"/start" : u"");

    // A path longer than the browser's buffer cannot be handed back by it; the newer dialog can.
    UnicodeString deep(std::u16string(u"/") + std::u16string(300, u'd'));
    // The path is 301 characters long: the slash and 300 letters. For version 5 the call answers
    // false and the folder keeps the first answer, for 6 and 10 it takes the long path.
    user.answer = deep;
    EXPECT_EQ(dialog.execute(), GetParam().newer);
    EXPECT_EQ(dialog.folder, GetParam().newer ? deep : UnicodeString(u"/data/exports"));
}

INSTANTIATE_TEST_SUITE_P(Systems, FolderDialogStartTest,
                         testing::Values(VersionCase{5, false}, VersionCase{6, true}, VersionCase{10, true}),
                         [](const testing::TestParamInfo<VersionCase>& info) {
                             // A test name suffix may hold only letters, digits and underscores
                             // and must be unique, which gives Version5, Version6 and Version10.
                             return "Version" + std::to_string(info.param.major);
                         });

}

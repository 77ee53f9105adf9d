/*
 * Exercises general helpers: number parsing, text conversion, Windows error messages, memory
 * figures, sounds, dialogs and input routing. The tests drive them through a simulated keyboard,
 * clock, message box and shell, which record calls and hand back prepared answers. These records
 * outlive a single test, so a test clears what it is about to count and releases the keys it
 * pressed. An answer has to be queued before the call that opens a dialog.
 */
#include "common/SystemUtilities.h"

#include "common/KvStr.h"
#include "common/MessageBoxKV.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/MemoryManager.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TMouse.h"
#include "platform/vcl/TPanel.h"
#include "platform/win/Clock.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Security.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/Sound.h"

#include "DesktopUser.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// FormatSettings is global, so the fixture saves it before a test and writes it back afterwards.
// Otherwise the separator set here would change how later tests read numbers.
class SeparatorTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = FormatSettings; }
    void TearDown() override { FormatSettings = m_saved; }

private:
    TFormatSettings m_saved;
};

// str_to_double accepts the separator from FormatSettings and leaves the target alone on failure.
// str_to_double_ex also accepts a dot and writes 0 when it fails. With a comma set, "1.5" is
// refused by the first and gives 1.5 in the second.
TEST_F(SeparatorTest, TextToDoubleWithTheLocaleSeparator)
{
    struct Case {
        const char* text;
        char16_t separator;
        bool converts;
        double value;
        bool converts_ex;  // with '.' taken as the separator too
        double value_ex;
    };
    // The tolerance goes one way: with the dot set, "1,5" fails in both parsers. Blanks around a
    // number are skipped, a blank inside it is refused, and "1e400" fails because it is beyond the
    // range of a double.
    const Case cases[] = {
        {"1,5", u',', true, 1.5, true, 1.5},       {"1.5", u',', false, 0, true, 1.5},
        {"-2,25", u',', true, -2.25, true, -2.25}, {" 3 ", u',', true, 3, true, 3},
        {"1e3", u',', true, 1000, true, 1000},     {"1e400", u',', false, 0, false, 0},
        {"abc", u',', false, 0, false, 0},         {"", u',', false, 0, false, 0},
        {"1 000", u',', false, 0, false, 0},       {"1.2,5", u',', false, 0, false, 0},
        {"1.5", u'.', true, 1.5, true, 1.5},       {"1,5", u'.', false, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FormatSettings.DecimalSeparator = c.separator;
        UnicodeString wide(AnsiString(c.text));
        for (bool use_wide : {false, true}) {
            // No row holds -7, so finding it afterwards proves that a failed conversion did not
            // write to the target.
            double value = -7;
            bool done = use_wide ? str_to_double(wide.c_str(), &value) : str_to_double(c.text, &value);
            EXPECT_EQ(done, c.converts);
            EXPECT_DOUBLE_EQ(value, c.converts ? c.value : -7);
            value = -7;
            done = use_wide ? str_to_double_ex(wide.c_str(), &value) : str_to_double_ex(c.text, &value);
            EXPECT_EQ(done, c.converts_ex);
            EXPECT_DOUBLE_EQ(value, c.value_ex);
        }
    }
    FormatSettings.DecimalSeparator = u',';
    // Without a target nothing converts; without a text the target is only cleared.
    EXPECT_FALSE(str_to_double("1,5", nullptr));
    EXPECT_FALSE(str_to_double(u"1,5", nullptr));
    EXPECT_FALSE(str_to_double_ex("1,5", nullptr));
    EXPECT_FALSE(str_to_double_ex(u"1,5", nullptr));
    double cleared = -7;
    EXPECT_FALSE(str_to_double_ex(static_cast<const char*>(nullptr), &cleared));
    EXPECT_EQ(cleared, 0);
    cleared = -7;
    EXPECT_FALSE(str_to_double_ex(static_cast<const char16_t*>(nullptr), &cleared));
    EXPECT_EQ(cleared, 0);
    KvStr text{};
    text.set("2,5");
    EXPECT_DOUBLE_EQ(str_to_double_def(text, 9), 2.5);
    text.set("two");
    EXPECT_DOUBLE_EQ(str_to_double_def(text, 9), 9);
    text.destroy();
    EXPECT_DOUBLE_EQ(str_to_double_def(text, 9), 9);
}

TEST(SystemUtilitiesTest, TextHelpers)
{
    struct Letters {
        int number;
        const char16_t* expected;
    };
    // Numbers become letters as in spreadsheet columns, in base 26 without a zero digit. 27 is 1 *
    // 26 + 1, so AA; 702 is 26 * 26 + 26, so ZZ; 703 needs a third letter. Zero and negative
    // numbers give an empty text.
    const Letters letters[] = {{0, u""}, {-5, u""}, {1, u"A"},     {26, u"Z"},    {27, u"AA"},
                               {28, u"AB"}, {52, u"AZ"}, {702, u"ZZ"}, {703, u"AAA"}, {INT_MAX, u"FXSHRXW"}};
    for (const Letters& c : letters)
        EXPECT_EQ(number_to_letters(c.number), UnicodeString(c.expected)) << c.number;

    UnicodeString text(u"a-b_c-");
    EXPECT_EQ(remove_chars(text, u'-', u'_'), UnicodeString(u"abc"));

    // The expected bytes are Windows-1250. The literal is split before the d because a hex escape
    // swallows the hex digits that follow it, and d is one.
    EXPECT_STREQ(char_from_string(UnicodeString(u"Łódź")), "\xA3\xF3" "d\x9F");
    EXPECT_STREQ(char_from_wchar(u"x€"), "x\x80");
    EXPECT_STREQ(char_from_wchar(nullptr), "");

    // Longer than any fixed buffer of the library's formatters.
    std::u16string long_text(5000, u'x');
    UnicodeString formatted = string_printf(u"%s-%d-%hs", long_text.c_str(), 42, "\xB9");
    // The x's, "-42-" and one letter make 5005 characters. SubString counts from 1, so position
    // 4999 is the last x but one, and the ten characters asked for are cut to the seven that
    // remain.
    EXPECT_EQ(formatted.Length(), 5000 + 5);
    EXPECT_EQ(formatted.SubString(4999, 10), UnicodeString(u"xx-42-ą"));

    int values[] = {INT_MIN, 1};
    EXPECT_EQ(cmp_int_int(&values[0], &values[1]), INT_MAX);
    int sorted[] = {3, -1, 2};
    std::qsort(sorted, 3, sizeof(int), [](const void* a, const void* b) { return cmp_int_int(a, b); });
    EXPECT_EQ(sorted[0], -1);
    EXPECT_EQ(sorted[2], 3);
}

TEST(SystemUtilitiesTest, SystemQueries)
{
    EXPECT_FALSE(is_ctrl_pressed());
    win_testing::set_key_down(VK_CONTROL, true);
    win_testing::set_key_down(VK_MENU, true);
    EXPECT_TRUE(is_ctrl_pressed());
    EXPECT_TRUE(is_alt_pressed());
    EXPECT_FALSE(is_shift_pressed());
    win_testing::set_key_down(VK_CONTROL, false);
    win_testing::set_key_down(VK_MENU, false);

    EXPECT_EQ(get_windows_error_message(5, true), UnicodeString(u"5: Access is denied.\r\n"));
    EXPECT_EQ(get_windows_error_message(32, false),
              UnicodeString(u"The process cannot access the file because it is being used by another process.\r\n"));
    // A code without a system text gives an empty result, even with the number prefix asked for.
    EXPECT_TRUE(get_windows_error_message(12345, true).IsEmpty());
    SetLastError(2);
    EXPECT_EQ(get_last_error_message(false), UnicodeString(u"The system cannot find the file specified.\r\n"));

    desktop_user::boxes().clear();
    SetLastError(183);
    show_win_last_error();
    ASSERT_EQ(desktop_user::boxes().size(), 1u);
    EXPECT_EQ(desktop_user::boxes()[0].caption, u"WinError");
    EXPECT_EQ(desktop_user::boxes()[0].text, u"Cannot create a file when that file already exists.\r\n");
    EXPECT_EQ(desktop_user::boxes()[0].flags, MB_OK);

    EXPECT_FALSE(is_admin());
    win_testing::set_administrator(true);
    EXPECT_TRUE(is_admin());
    win_testing::set_administrator(false);
    EXPECT_FALSE(is_wow_64());
    EXPECT_FALSE(is_wow_64());

    // The helper creates the file as well as naming it, so the caller has to delete it, as unlink
    // does below.
    UnicodeString temporary = get_temporary_filename();
    ASSERT_FALSE(temporary.IsEmpty());
    char16_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    EXPECT_TRUE(temporary.StartsWith(UnicodeString(folder) + u"tmp"));
    std::string path = AnsiString(temporary).str();
    EXPECT_EQ(::access(path.c_str(), F_OK), 0);
    ::unlink(path.c_str());
}

TEST(SystemUtilitiesTest, MemoryUsageSaturates)
{
    auto state = std::make_unique<TMemoryManagerState>();
    state->SmallBlockTypeStates[0].InternalBlockSize = 16;
    state->SmallBlockTypeStates[0].AllocatedBlockCount = 10;
    state->TotalAllocatedMediumBlockSize = 100;
    state->TotalAllocatedLargeBlockSize = 1000;
    // 10 small blocks of 16 bytes are 160, plus 100 and 1000. The total is an int: the 3 GiB set
    // next exceed INT_MAX, so the sum stops there instead of turning negative.
    EXPECT_EQ(total_memory_usage(*state), 1260);
    state->TotalAllocatedLargeBlockSize = std::size_t{3} << 30;
    EXPECT_EQ(total_memory_usage(*state), INT_MAX);
    EXPECT_GE(get_total_memory_usage(), 0);

    // The live figure is the platform's state summed: with 8 MiB held it cannot read as nothing
    // wherever the platform reports its heap.
    std::vector<char> held(std::size_t{8} << 20, 'x');
    GetMemoryManagerState(*state);
    int platform = total_memory_usage(*state);
    // The two readings are taken at different moments and the heap may change in between, hence
    // the margin of 1 MiB.
    EXPECT_NEAR(get_total_memory_usage(), platform, 1 << 20);
    EXPECT_EQ(held.back(), 'x');
}

TEST(SystemUtilitiesTest, AlarmSoundsOncePerProcess)
{
    // The alarm takes time; on a virtual clock the test can expect exactly 1500 ms for it.
    test_support::VirtualClock clock;
    win_testing::clear_sounds();
    std::uint64_t start = GetTickCount64();
    win_beep();
    // Another test of this process may have sounded it already.
    if (!win_testing::sounds().empty()) {
        const auto& sounds = win_testing::sounds();
        ASSERT_EQ(sounds.size(), 103u);
        EXPECT_FALSE(sounds[0].tone);
        EXPECT_EQ(sounds[0].type, 0xFFFFFFFFu);
        EXPECT_EQ(sounds[100].frequency, 1000u);
        EXPECT_EQ(sounds[101].frequency, 500u);
        EXPECT_EQ(sounds[102].frequency, 1500u);
        EXPECT_EQ(sounds[102].duration, 500u);
        EXPECT_EQ(GetTickCount64() - start, 1500u);
    }
    // Emptying the record first makes the check hold whether or not the first call sounded.
    win_testing::clear_sounds();
    win_beep();
    EXPECT_TRUE(win_testing::sounds().empty());
}

class UserInterfaceTest : public test_support::WindowTest {};

// A panel that notes the wheel messages it gets.
class WheelPanel : public TPanel {
public:
    using TPanel::TPanel;
    int wheels{0};
    void WndProc(TMessage& message) override
    {
        if (message.Msg == WM_MOUSEWHEEL)
            ++wheels;
        TPanel::WndProc(message);
    }
};

TEST_F(UserInterfaceTest, OpenFileDialogOffersTheExtension)
{
    // The answer is queued first, since the dialog asks for it during the call. The filter carries
    // the extension in capitals in its label and unchanged in its pattern.
    m_user.answer_dialog(UnicodeString(u"/data/plan.csv"));
    EXPECT_EQ(get_open_file_name(u"csv"), UnicodeString(u"/data/plan.csv"));
    ASSERT_EQ(m_user.questions().size(), 1u);
    EXPECT_EQ(m_user.questions()[0].text, UnicodeString(u"Plik CSV|*.csv"));
    m_user.answer_dialog(std::nullopt);
    EXPECT_TRUE(get_open_file_name(u"xml").IsEmpty());
}

TEST_F(UserInterfaceTest, ShellOpenIsRecorded)
{
    win_testing::clear_shell_executions();
    shell_execute_open(u"mailto:plan@example.com");
    ASSERT_EQ(win_testing::shell_executions().size(), 1u);
    const auto& run = win_testing::shell_executions()[0];
    EXPECT_EQ(run.operation, u"open");
    EXPECT_EQ(run.file, u"mailto:plan@example.com");
    EXPECT_EQ(run.show, SW_SHOWNORMAL);
}

TEST_F(UserInterfaceTest, WheelGoesToTheControlUnderTheCursor)
{
    TForm form(nullptr, 0);
    form.SetBounds(100, 100, 300, 200);
    auto* panel = new WheelPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 10, 50, 50);
    // Even a disabled control gets the wheel message: the count below rises to 1.
    panel->SetEnabled(false);
    form.Show();

    // The high word of wParam is the wheel movement, 120 for one notch. The window handle is null,
    // so the target has to come from the cursor position.
    MSG wheel{nullptr, WM_MOUSEWHEEL, 120u << 16, 0, 0, {}};
    TPoint inside = panel->ClientToScreen(TPoint{5, 5});
    Mouse->SetCursorPos(inside);
    bool handled = false;
    pass_mouse_wheel_message_to_control(wheel, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(panel->wheels, 1);

    // The form starts at (100, 100), so this point lies outside it and handled stays false.
    Mouse->SetCursorPos(TPoint{5, 5});
    handled = false;
    pass_mouse_wheel_message_to_control(wheel, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(panel->wheels, 1);
    form.Hide();
}

TEST_F(UserInterfaceTest, ClearingAnEditFiresNoChange)
{
    TEdit edit(nullptr);
    int changes = 0;
    edit.OnChange = [&](TObject*) { ++changes; };
    edit.SetText(u"12");
    EXPECT_EQ(changes, 1);
    // The handler is silenced just for the clearing: the count stays at 1, and the next SetText
    // raises it to 2, so the handler is still attached.
    clear_edit_without_on_change(edit);
    EXPECT_TRUE(edit.Text().IsEmpty());
    EXPECT_EQ(changes, 1);
    edit.SetText(u"3");
    EXPECT_EQ(changes, 2);
}

int g_dialog_calls = 0;

// Returns an answer and sets the flag, so the test can see both travel back through MessageBoxKV.
// The flag is optional and may be null.
int fake_dialog(const UnicodeString&, const UnicodeString&, UINT, const TStrings*, const TStrings*, bool* flag)
{
    ++g_dialog_calls;
    if (flag != nullptr)
        *flag = true;
    return IDNO;
}

TEST(MessageBoxKVTest, GoesToTheInstalledDialogElseToThePlainBox)
{
    desktop_user::boxes().clear();
    desktop_user::answers().clear();
    g_dialog_calls = 0;
    MessageBoxKVFunction previous = set_message_box_kv(fake_dialog);
    bool again = false;
    EXPECT_EQ(MessageBoxKV(u"Sure?", u"Plan", MB_YESNO, nullptr, nullptr, &again), IDNO);
    EXPECT_TRUE(again);
    EXPECT_EQ(g_dialog_calls, 1);
    EXPECT_TRUE(desktop_user::boxes().empty());

    // Installing a dialog hands back the one it replaces. The plain box is expected after this
    // line, so the test relies on no other dialog being installed when it starts.
    EXPECT_EQ(set_message_box_kv(previous), fake_dialog);
    desktop_user::answers().push_back(IDYES);
    EXPECT_EQ(MessageBoxKV(u"Sure?", u"Plan", MB_YESNO | MB_ICONQUESTION), IDYES);
    ASSERT_EQ(desktop_user::boxes().size(), 1u);
    EXPECT_EQ(desktop_user::boxes()[0].caption, u"Plan");
    EXPECT_EQ(desktop_user::boxes()[0].flags, MB_YESNO | MB_ICONQUESTION);
}

}

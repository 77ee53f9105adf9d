// Command line, system texts, the clock's dates, sounds, keys, the token's groups and the print
// spooler.

#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/VirtualClock.h"
#include "platform/win/Clock.h"
#include "platform/win/CommandLine.h"
#include "platform/win/Input.h"
#include "platform/win/Security.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/Sound.h"
#include "platform/win/Spooler.h"
#include "platform/win/SystemColors.h"
#include "platform/win/SystemMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// The override is state of the whole process, so the test ends by passing null, which brings back
// the real command line for the tests after it.
TEST(CommandLineTest, TheProcessArgumentsOrWhatATestSets)
{
    // Copied into a string before the override, so the last check compares with the original text
    // and not with whatever the returned pointer shows by then.
    std::u16string own = GetCommandLineW();
    EXPECT_NE(own.find(u"platform_win_test"), std::u16string::npos);
    win_testing::set_command_line(u"prog \"a b\"");
    EXPECT_EQ(std::u16string(GetCommandLineW()), u"prog \"a b\"");
    win_testing::set_command_line(nullptr);
    EXPECT_EQ(std::u16string(GetCommandLineW()), own);
}

TEST(SystemMessagesTest, TextsOfTheCodesTheStandInsSet)
{
    // Each text must end in a carriage return and a line feed, which callers that show it on one
    // line have to strip.
    const DWORD codes[] = {0, 2, 3, 4, 5, 32, 80, 183};
    for (DWORD code : codes) {
        SCOPED_TRACE(code);
        // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function stores the address of a new block in
        // this pointer, which is why its own address is passed, cast to a string pointer. The
        // caller owns the block and releases it with LocalFree.
        char16_t* text = nullptr;
        DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, code, 0,
                                      reinterpret_cast<LPWSTR>(&text), 0, nullptr);
        ASSERT_NE(text, nullptr);
        EXPECT_GT(length, 10u);
        EXPECT_EQ(std::u16string(text).substr(length - 2), u"\r\n");
        LocalFree(text);
    }
    // Without the allocate flag the size counts characters of the caller's buffer. A text that
    // does not fit gives 0 and an error, not a shortened text.
    char16_t small[8];
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5, 0, small, 8, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    char16_t fits[32];
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5, 0, fits, 32, nullptr), 19u);
    EXPECT_EQ(std::u16string(fits), u"Access is denied.\r\n");
    // The text's 19 characters and the terminating NUL fit exactly; one fewer is too small.
    char16_t exact[20];
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5, 0, exact, 20, nullptr), 19u);
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5, 0, exact, 19, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // A code without a text also returns 0, so only the last error tells it from a buffer that is
    // too small.
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 1234, 0, fits, 32, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
}

// Dates convert to milliseconds since 1970 and back on each side of a month's and a year's end,
// the leap days of 2000 and 2024 and the 1st of March of 2100, which has none, included.
TEST(ClockTest, DatesConvertOnEachSideOfTheMonthEnds)
{
    struct Case {
        SYSTEMTIME time;
        std::int64_t milliseconds;
    };
    // The third field of a SYSTEMTIME is the day of the week, with Sunday as 0, so the 1st of
    // January 1970 carries 4 for Thursday. The two rows of 2000 are one second apart: 951868799000
    // plus 1000 is 951868800000. The row of 1969 lies a day before the start and needs a negative
    // count.
    const Case cases[] = {
        {{1970, 1, 4, 1, 0, 0, 0, 0}, 0},
        {{1969, 12, 3, 31, 0, 0, 0, 0}, -86400000},
        {{2000, 2, 2, 29, 23, 59, 59, 0}, 951868799000},
        {{2000, 3, 3, 1, 0, 0, 0, 0}, 951868800000},
        {{2023, 3, 3, 1, 12, 30, 15, 500}, 1677673815500},
        {{2024, 2, 4, 29, 0, 0, 0, 0}, 1709164800000},
        {{2024, 3, 5, 1, 0, 0, 0, 0}, 1709251200000},
        {{2024, 12, 2, 31, 0, 0, 0, 0}, 1735603200000},
        {{2100, 3, 1, 1, 0, 0, 0, 0}, 4107542400000},
    };
    // GetLocalTime reads this clock, so the way back from milliseconds to a date can be checked
    // without real time.
    test_support::VirtualClock clock(0);
    for (const Case& c : cases) {
        const SYSTEMTIME& t = c.time;
        SCOPED_TRACE(std::to_string(t.wYear) + "-" + std::to_string(t.wMonth) + "-" + std::to_string(t.wDay));
        EXPECT_EQ(win::milliseconds_since_1970(t), c.milliseconds);
        // The clock is set in whole seconds, so the milliseconds are added by advancing it. For
        // the row of 2023 that is 500 on top of 12:30:15.
        clock.set_local_time(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
        clock.advance(t.wMilliseconds);
        SYSTEMTIME back{};
        GetLocalTime(&back);
        EXPECT_EQ(back.wYear, t.wYear);
        EXPECT_EQ(back.wMonth, t.wMonth);
        EXPECT_EQ(back.wDay, t.wDay);
        EXPECT_EQ(back.wDayOfWeek, t.wDayOfWeek);
        EXPECT_EQ(back.wHour, t.wHour);
        EXPECT_EQ(back.wSecond, t.wSecond);
        EXPECT_EQ(back.wMilliseconds, t.wMilliseconds);
    }
}

// A clock made while another stands in puts that one back when it ends, not real time.
TEST(ClockTest, ANestedVirtualClockPutsBackTheClockItFound)
{
    // The two start values are far apart, so a reading shows which clock is in place.
    test_support::VirtualClock outer(5000);
    {
        test_support::VirtualClock inner(10);
        EXPECT_EQ(GetTickCount64(), 10u);
        // Sleep moves only the clock that stands in: the inner one goes from 10 to 15, while the
        // outer one still reads 5000 afterwards.
        Sleep(5);
        EXPECT_EQ(inner.now_milliseconds(), 15u);
    }
    EXPECT_EQ(GetTickCount64(), 5000u);
    Sleep(3);
    EXPECT_EQ(outer.now_milliseconds(), 5003u);
}

// A variable set for a scope gets its value back, or is taken out again when it had none.
TEST(ScopedEnvironmentTest, AVariableGetsBackWhatItHadOrGoesAgain)
{
    const char* name = "BRENSO_SCOPED_VARIABLE";
    // Removed first so that the outer scope finds no value. Only then does its end have to take
    // the variable out, rather than set it to something.
    unsetenv(name);
    {
        test_support::ScopedEnvironment outer(name, "outer");
        {
            test_support::ScopedEnvironment inner(name, "inner");
            EXPECT_STREQ(std::getenv(name), "inner");
        }
        EXPECT_STREQ(std::getenv(name), "outer");
    }
    EXPECT_EQ(std::getenv(name), nullptr);
}

// The recorded sounds are shared by the process, so the list is cleared before the counts are
// checked and again at the end.
TEST(SoundTest, TonesTakeTheirTimeOnTheClock)
{
    test_support::VirtualClock clock(0);
    win_testing::clear_sounds();
    // A message beep is recorded without being a tone and takes no time. The tone after it moves
    // the clock by its 250 milliseconds, so the total is exactly 250.
    MessageBeep(0xFFFFFFFF);
    Beep(440, 250);
    EXPECT_EQ(GetTickCount64(), 250u);
    ASSERT_EQ(win_testing::sounds().size(), 2u);
    EXPECT_FALSE(win_testing::sounds()[0].tone);
    EXPECT_EQ(win_testing::sounds()[1].frequency, 440u);
    win_testing::clear_sounds();
}

TEST(ShellExecuteTest, RequestsAreRecordedNotRun)
{
    win_testing::clear_shell_executions();
    HINSTANCE result = ShellExecuteW(nullptr, u"open", u"/tmp/plan.xlsx", nullptr, u"/tmp", SW_SHOW);
    // ShellExecuteW reports success as a value above 32 dressed as an instance handle, so the
    // result is compared as a number and never used as a handle.
    EXPECT_GT(reinterpret_cast<std::uintptr_t>(result), 32u);
    // A request without a file fails and leaves no record, which is why one entry is expected
    // after two calls.
    EXPECT_LE(reinterpret_cast<std::uintptr_t>(ShellExecuteW(nullptr, u"open", nullptr, nullptr, nullptr, 1)), 32u);
    ASSERT_EQ(win_testing::shell_executions().size(), 1u);
    EXPECT_EQ(win_testing::shell_executions()[0].directory, u"/tmp");
    win_testing::clear_shell_executions();
}

TEST(KeyboardTest, KeysHeldByATest)
{
    // GetKeyState returns a signed 16-bit value whose top bit means the key is down, so a held key
    // reads as negative.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    win_testing::set_key_down(VK_SHIFT, true);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    win_testing::set_key_down(VK_SHIFT, false);
    // Released; only the toggle bit may remain, as on Windows.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    // A number outside the virtual key codes reads as neither down nor toggled.
    EXPECT_EQ(GetKeyState(1000), 0);
}

TEST(SecurityTest, OnlyTheAdministratorsGroupAndOnlyWhenSet)
{
    // Sub-authorities 32 and 544 under the NT authority name the built-in administrators group,
    // and 32 and 545 the users group.
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr, users = nullptr, too_many = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, 32, 544, 0, 0, 0, 0, 0, 0, &administrators));
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, 32, 545, 0, 0, 0, 0, 0, 0, &users));
    // A SID made this way takes at most eight sub-authorities, so nine are refused and the output
    // pointer stays null.
    EXPECT_FALSE(AllocateAndInitializeSid(&nt, 9, 0, 0, 0, 0, 0, 0, 0, 0, &too_many));
    EXPECT_EQ(too_many, nullptr);
    // Starts as TRUE so that the first check proves the call wrote FALSE. The return value only
    // says that the check worked; the answer is in this variable.
    BOOL member = TRUE;
    ASSERT_TRUE(CheckTokenMembership(nullptr, administrators, &member));
    EXPECT_FALSE(member);
    win_testing::set_administrator(true);
    ASSERT_TRUE(CheckTokenMembership(nullptr, administrators, &member));
    EXPECT_TRUE(member);
    // Being an administrator answers for that one group only; the users group still reads as not a
    // member.
    ASSERT_TRUE(CheckTokenMembership(nullptr, users, &member));
    EXPECT_FALSE(member);
    // The setting outlives the test unless it is taken back.
    win_testing::set_administrator(false);
    EXPECT_EQ(FreeSid(administrators), nullptr);
    FreeSid(users);
}

TEST(SpoolerTest, DefaultPrinterAndLevelTwoRecords)
{
    // With no printers set there is no default, which is a different error from a buffer that is
    // too small.
    DWORD size = 0;
    EXPECT_FALSE(GetDefaultPrinterW(nullptr, &size));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    win_testing::set_printers({{u"Plotter", u"USB1:", u"HPGL", PRINTER_ATTRIBUTE_WORK_OFFLINE, PRINTER_STATUS_PAUSED}},
                              u"Plotter");
    EXPECT_FALSE(GetDefaultPrinterW(nullptr, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // The size counts characters with the NUL: seven letters of Plotter and one more make 8.
    EXPECT_EQ(size, 8u);
    std::vector<char16_t> name(size);
    ASSERT_TRUE(GetDefaultPrinterW(name.data(), &size));
    EXPECT_EQ(std::u16string(name.data()), u"Plotter");

    HANDLE printer = nullptr;
    EXPECT_FALSE(OpenPrinterW(u"Nobody", &printer, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    ASSERT_TRUE(OpenPrinterW(u"Plotter", &printer, nullptr));
    DWORD needed = 0;
    EXPECT_FALSE(GetPrinterW(printer, 2, nullptr, 0, &needed));
    // The strings lie in the same buffer as the record, so the size in bytes covers both: 8, 6 and
    // 5 characters with their NULs, 19 in all, or 38 bytes.
    EXPECT_EQ(needed, sizeof(PRINTER_INFO_2W) + (8 + 6 + 5) * sizeof(char16_t));
    EXPECT_FALSE(GetPrinterW(printer, 1, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
    // Two records give room for one record and the strings it points to, and keep the buffer
    // aligned for the structure. The string pointers lead into this buffer, so it has to outlive
    // their use.
    std::vector<PRINTER_INFO_2W> buffer(2);
    ASSERT_TRUE(GetPrinterW(printer, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed));
    EXPECT_EQ(std::u16string(buffer[0].pPrinterName), u"Plotter");
    EXPECT_EQ(std::u16string(buffer[0].pPortName), u"USB1:");
    EXPECT_EQ(std::u16string(buffer[0].pDriverName), u"HPGL");
    EXPECT_EQ(buffer[0].Attributes, PRINTER_ATTRIBUTE_WORK_OFFLINE);
    EXPECT_EQ(buffer[0].Status, PRINTER_STATUS_PAUSED);
    EXPECT_TRUE(ClosePrinter(printer));
    win_testing::clear_printers();
}

// A test sets one colour of the table; an index outside it sets nothing and reads as 0.
TEST(SystemColorsTest, OnlyAnIndexOfTheTableIsSetAndRead)
{
    // Keeps the colours as they were, both to show that the bad indexes changed no neighbour and
    // to check the reset at the end.
    std::vector<COLORREF> before;
    for (int index = 0; index <= COLOR_BTNFACE; ++index)
        before.push_back(GetSysColor(index));
    win_testing::set_sys_color(-1, RGB(1, 2, 3));
    win_testing::set_sys_color(100000, RGB(1, 2, 3));
    for (int index = 0; index <= COLOR_BTNFACE; ++index)
        EXPECT_EQ(GetSysColor(index), before[static_cast<std::size_t>(index)]) << index;
    EXPECT_EQ(GetSysColor(100000), 0u);
    win_testing::set_sys_color(COLOR_BTNFACE, RGB(1, 2, 3));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(1, 2, 3));
    win_testing::reset_sys_colors();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), before[COLOR_BTNFACE]);
}

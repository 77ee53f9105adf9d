// Command line, system texts, sounds, keys, the token's groups and the print spooler.

#include "platform/testing/VirtualClock.h"
#include "platform/win/CommandLine.h"
#include "platform/win/Input.h"
#include "platform/win/Security.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/Sound.h"
#include "platform/win/Spooler.h"
#include "platform/win/SystemMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

TEST(CommandLineTest, TheProcessArgumentsOrWhatATestSets)
{
    std::u16string own = GetCommandLineW();
    EXPECT_NE(own.find(u"platform_win_test"), std::u16string::npos);
    win_testing::set_command_line(u"prog \"a b\"");
    EXPECT_EQ(std::u16string(GetCommandLineW()), u"prog \"a b\"");
    win_testing::set_command_line(nullptr);
    EXPECT_EQ(std::u16string(GetCommandLineW()), own);
}

TEST(SystemMessagesTest, TextsOfTheCodesTheStandInsSet)
{
    const DWORD codes[] = {0, 2, 3, 4, 5, 32, 80, 183};
    for (DWORD code : codes) {
        SCOPED_TRACE(code);
        char16_t* text = nullptr;
        DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, code, 0,
                                      reinterpret_cast<LPWSTR>(&text), 0, nullptr);
        ASSERT_NE(text, nullptr);
        EXPECT_GT(length, 10u);
        EXPECT_EQ(std::u16string(text).substr(length - 2), u"\r\n");
        LocalFree(text);
    }
    char16_t small[8];
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5, 0, small, 8, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    char16_t fits[32];
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5, 0, fits, 32, nullptr), 19u);
    EXPECT_EQ(std::u16string(fits), u"Access is denied.\r\n");
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 1234, 0, fits, 32, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
}

TEST(SoundTest, TonesTakeTheirTimeOnTheClock)
{
    test_support::VirtualClock clock(0);
    win_testing::clear_sounds();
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
    EXPECT_GT(reinterpret_cast<std::uintptr_t>(result), 32u);
    EXPECT_LE(reinterpret_cast<std::uintptr_t>(ShellExecuteW(nullptr, u"open", nullptr, nullptr, nullptr, 1)), 32u);
    ASSERT_EQ(win_testing::shell_executions().size(), 1u);
    EXPECT_EQ(win_testing::shell_executions()[0].directory, u"/tmp");
    win_testing::clear_shell_executions();
}

TEST(KeyboardTest, KeysHeldByATest)
{
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    win_testing::set_key_down(VK_SHIFT, true);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    win_testing::set_key_down(VK_SHIFT, false);
    // Released; only the toggle bit may remain, as on Windows.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(1000), 0);
}

TEST(SecurityTest, OnlyTheAdministratorsGroupAndOnlyWhenSet)
{
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr, users = nullptr, too_many = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, 32, 544, 0, 0, 0, 0, 0, 0, &administrators));
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, 32, 545, 0, 0, 0, 0, 0, 0, &users));
    EXPECT_FALSE(AllocateAndInitializeSid(&nt, 9, 0, 0, 0, 0, 0, 0, 0, 0, &too_many));
    EXPECT_EQ(too_many, nullptr);
    BOOL member = TRUE;
    ASSERT_TRUE(CheckTokenMembership(nullptr, administrators, &member));
    EXPECT_FALSE(member);
    win_testing::set_administrator(true);
    ASSERT_TRUE(CheckTokenMembership(nullptr, administrators, &member));
    EXPECT_TRUE(member);
    ASSERT_TRUE(CheckTokenMembership(nullptr, users, &member));
    EXPECT_FALSE(member);
    win_testing::set_administrator(false);
    EXPECT_EQ(FreeSid(administrators), nullptr);
    FreeSid(users);
}

TEST(SpoolerTest, DefaultPrinterAndLevelTwoRecords)
{
    DWORD size = 0;
    EXPECT_FALSE(GetDefaultPrinterW(nullptr, &size));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    win_testing::set_printers({{u"Plotter", u"USB1:", u"HPGL", PRINTER_ATTRIBUTE_WORK_OFFLINE, PRINTER_STATUS_PAUSED}},
                              u"Plotter");
    EXPECT_FALSE(GetDefaultPrinterW(nullptr, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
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
    EXPECT_EQ(needed, sizeof(PRINTER_INFO_2W) + (8 + 6 + 5) * sizeof(char16_t));
    EXPECT_FALSE(GetPrinterW(printer, 1, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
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

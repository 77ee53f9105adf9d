/*
 * Checks that a module handle yields its file's path and that folder numbers yield directories.
 * The module tests pass buffers of different sizes, since the size decides whether the whole path
 * comes back. The folder test changes environment variables between calls, so a lookup has to read
 * them when it is called; the scopes put them back afterwards.
 */
#include "platform/testing/FakeModule.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/win/Modules.h"
#include "platform/win/ShellFolders.h"

#include <gtest/gtest.h>

#include <string>

using test_support::FakeModule;
using test_support::ScopedEnvironment;

TEST(ModulesTest, ModuleFileNameReportsTruncation)
{
    FakeModule module(u"/opt/viewer/plugins/brenso.so");
    char16_t buffer[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameW(module.handle(), buffer, MAX_PATH), 29u);
    EXPECT_EQ(std::u16string(buffer), u"/opt/viewer/plugins/brenso.so");

    // Eight units hold seven characters and the terminating NUL. A cut path returns the buffer
    // size, 8, not the path's length.
    char16_t small[8];
    EXPECT_EQ(GetModuleFileNameW(module.handle(), small, 8), 8u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(small), u"/opt/vi");
}

TEST(ModulesTest, RunningProgramHasAPathAndNoUnexportedApi)
{
    HMODULE program = GetModuleHandleW(nullptr);
    ASSERT_NE(program, nullptr);
    char16_t buffer[4096];
    DWORD length = GetModuleFileNameW(program, buffer, 4096);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(buffer[0], u'/');
    // This program exports no host API, so nothing resolves.
    EXPECT_EQ(GetProcAddress(program, "get_selected_id"), nullptr);
}

TEST(ModulesTest, KnownFoldersFollowXdg)
{
    struct Case {
        int csidl;
        const char* variable;
        const char* value;
        const char16_t* expected;
    };
    // A trailing slash is dropped, a list gives its first directory, and an empty list falls back
    // to a fixed one.
    const Case cases[] = {
        {CSIDL_LOCAL_APPDATA, "XDG_DATA_HOME", "/home/u/data/", u"/home/u/data"},
        {CSIDL_APPDATA, "XDG_CONFIG_HOME", "/home/u/config", u"/home/u/config"},
        {CSIDL_COMMON_APPDATA, "XDG_DATA_DIRS", "/srv/share:/usr/share", u"/srv/share"},
        {CSIDL_COMMON_APPDATA, "XDG_DATA_DIRS", "", u"/usr/local/share"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        ScopedEnvironment environment(c.variable, c.value);
        char16_t path[MAX_PATH];
        ASSERT_EQ(SHGetFolderPathW(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
        EXPECT_EQ(std::u16string(path), c.expected);
    }

    // An empty XDG_DATA_HOME counts as unset, so the path is built from HOME.
    ScopedEnvironment noData("XDG_DATA_HOME", "");
    ScopedEnvironment home("HOME", "/home/u");
    char16_t path[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(std::u16string(path), u"/home/u/.local/share");

    // The slash and 300 letters exceed the 260 characters of MAX_PATH, so the call fails instead
    // of cutting the path.
    ScopedEnvironment tooLong("XDG_DATA_HOME", "/" + std::string(300, 'x'));
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), E_FAIL);
}

/*
 * Checks the byte order and case folding of _stricmp and the results of _commit on an open and on
 * a closed descriptor.
 */
#include "platform/testing/TemporaryFolder.h"
#include "platform/win/CRuntime.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

TEST(CRuntimeTest, StricmpFoldsOnlyAsciiLetters)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // '[' is 0x5B, between 'Z' and 'a', so its place before "A" shows that letters fold to lower
    // case. 0xB3 after "a" shows that bytes compare as unsigned.
    const Case cases[] = {
        {".XML", ".xml", 0},   {"abc", "abd", -1}, {"ABD", "abc", 1}, {"", "", 0},      {"a", "", 1},
        {"", "a", -1},         {"[", "a", -1},     {"[", "A", -1},     {"\xA3", "\xB3", -1},  // Ł and ł stay apart
        {"\xB3", "a", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        int result = _stricmp(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

TEST(CRuntimeTest, CommitFlushesAnOpenFileAndRefusesAClosedOne)
{
    test_support::TemporaryFolder folder;
    auto path = folder.write("log.txt", "text");
    int handle = open(path.c_str(), O_WRONLY);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(_commit(handle), 0);
    close(handle);
    errno = 0;
    // Nothing is opened after the close, so the number is still unused.
    EXPECT_EQ(_commit(handle), -1);
    EXPECT_EQ(errno, EBADF);
}

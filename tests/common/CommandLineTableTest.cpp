/*
 * Checks how a command line is split into win_argc and win_argv and how get_prog_arg finds a
 * switch in them. Each test sets a line, loads the table and reads it back, so a load must come
 * before any lookup.
 */
#include "common/CommandLineTable.h"

#include "platform/win/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CommandLineTableTest : public ::testing::Test {
protected:
    void load(const char16_t* line)
    {
        win_testing::set_command_line(line);
        win_args_load();
    }
    std::vector<std::u16string> arguments() const
    {
        std::vector<std::u16string> all;
        for (int i = 0; i < win_argc; ++i)
            all.push_back(win_argv[i]);
        // As in C's argv, a null pointer follows the last argument.
        if (win_argv != nullptr) {
            EXPECT_EQ(win_argv[win_argc], nullptr);
        }
        return all;
    }
    // The table is process-wide, so the line of one test is replaced before the next.
    void TearDown() override { load(nullptr); }
};

TEST_F(CommandLineTableTest, SplitsAtBlanksAndQuotes)
{
    struct Case {
        const char16_t* line;
        std::vector<std::u16string> expected;
    };
    // Only blanks separate; a tab stays in its argument. A quote opens a group only at the start
    // of an argument, and its closing quote ends the argument even with no blank after it.
    const Case cases[] = {
        {u"\"C:/Program Files/app.exe\" a  \"b c\"d", {u"C:/Program Files/app.exe", u"a", u"b c", u"d"}},
        {u"  prog   x  ", {u"prog", u"x"}},
        {u"prog a\tb", {u"prog", u"a\tb"}},
        {u"prog ab\"c d\"", {u"prog", u"ab\"c", u"d\""}},
        {u"prog \"open to the end", {u"prog", u"open to the end"}},
        {u"prog \"\"", {u"prog", u""}},
    };
    for (const Case& c : cases) {
        load(c.line);
        EXPECT_EQ(arguments(), c.expected);
    }
    load(u"");
    EXPECT_EQ(win_argc, 0);
    EXPECT_EQ(win_argv, nullptr);
}

TEST_F(CommandLineTableTest, ProgramSwitchesFollowSlashOrDash)
{
    load(u"prog /x -yvalue /Dpath");
    struct Case {
        char letter;
        const char16_t* expected;
    };
    // Letters match by case, and a switch without a value gives an empty text, not null.
    const Case cases[] = {{'y', u"value"}, {'x', u""}, {'D', u"path"}, {'d', nullptr}, {'z', nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        const char16_t* found = get_prog_arg(c.letter);
        if (c.expected == nullptr)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_EQ(std::u16string(found != nullptr ? found : u"(null)"), c.expected);
    }
    // The first argument is the program, so it is not searched even when it looks like a switch.
    load(u"/zprog /x");
    EXPECT_EQ(get_prog_arg('z'), nullptr);
    load(u"/x");
    EXPECT_EQ(get_prog_arg('x'), nullptr);
    load(u"prog -q");  // the program and one switch
    EXPECT_NE(get_prog_arg('q'), nullptr);
}

}

// Reading a session script: one action a line, quoted arguments, comments, and the line numbers
// that every message about the script points to.

#include "platform/viewer/SessionScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using talmera::ScriptLine;

struct SplitCase {
    const char* text;
    std::vector<std::string> words;
    const char* error;
};

const SplitCase kSplitCases[] = {
    {"", {}, ""},
    {"  Whole \t Assign  ", {"Whole", "Assign"}, ""},
    {"\"Transport list\" in \"Trucks\"", {"Transport list", "in", "Trucks"}, ""},
    {"\"\"", {""}, ""},
    {R"("say \"hi\" \\ back" x)", {R"(say "hi" \ back)", "x"}, ""},
    // A backslash before anything else stays, so paths and keys pass unchanged.
    {R"("a\b" c\d)", {R"(a\b)", R"(c\d)"}, ""},
    // A quote inside a word is part of it.
    {"it's 5\"", {"it's", "5\""}, ""},
    {"\"1 - Semi", {}, "a double quote is not closed"},
    {R"("ends with \")", {}, "a double quote is not closed"},
    {"\"glued\"text", {}, "a closing double quote is followed by more text without a blank"},
};

TEST(SessionScriptTest, SplitsArgumentsAtBlanksAndKeepsQuotedBlanks)
{
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> words{"left over"};
        std::string error;
        EXPECT_EQ(talmera::split_script_words(c.text, words, error), std::string(c.error).empty());
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(error, c.error);
    }
}

TEST(SessionScriptTest, SkipsCommentsAndBlankLinesAndCountsEveryLine)
{
    std::string script = "\xEF\xBB\xBF# a session\r\n"
                         "\r\n"
                         "   open plan.tlm\r\n"
                         "  # indented comment\n"
                         "click \"Transport list\" in Trucks\n"
                         "expect   transport 1: truck \"Semi\", 2 items  \n"
                         "click \"broken\n"
                         "events";
    std::vector<ScriptLine> lines = talmera::parse_session_script(script);
    ASSERT_EQ(lines.size(), 5u);

    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].action, "open");
    EXPECT_EQ(lines[0].words, std::vector<std::string>{"plan.tlm"});

    EXPECT_EQ(lines[1].number, 5);
    EXPECT_EQ(lines[1].words, (std::vector<std::string>{"Transport list", "in", "Trucks"}));

    // The rest of the line, as written, for actions that take it whole.
    EXPECT_EQ(lines[2].number, 6);
    EXPECT_EQ(lines[2].rest, "transport 1: truck \"Semi\", 2 items");

    // A quoting error stays on its line for the runner to judge.
    EXPECT_EQ(lines[3].number, 7);
    EXPECT_EQ(lines[3].split_error, "a double quote is not closed");
    EXPECT_TRUE(lines[3].words.empty());

    EXPECT_EQ(lines[4].number, 8);
    EXPECT_EQ(lines[4].action, "events");
    EXPECT_TRUE(lines[4].rest.empty());
}

}

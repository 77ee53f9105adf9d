/*
 * Tests the error boxes, the wide formatter, the level-filtered log, file commit and line
 * splitting. Tests that show boxes go through the fixture, which empties the shared lists; they
 * push their answers before the call and then look at the recorded boxes by index. Routines that
 * end the process run in a gtest child process, whose memory the test cannot see, so their box is
 * checked through the standard error echo.
 */
#include "common/ErrorOutput.h"

#include "common/WideFormat.h"

#include "DesktopUser.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace {

// These references are bound during static initialisation, which works in whatever order the files
// are linked because the accessors create their lists on first call.
auto& g_boxes = desktop_user::boxes();
auto& g_answers = desktop_user::answers();

constexpr unsigned kIconError = 0x10;
constexpr unsigned kTopmost = 0x40000;
constexpr int kIdCancel = 2;

class ErrorOutputTest : public ::testing::Test {
protected:
    // Indexes such as g_boxes[0] count from the start of the test, and an answer left over from
    // another test would go to the wrong box.
    void SetUp() override
    {
        g_boxes.clear();
        g_answers.clear();
    }
    // The log settings outlive the fixture object, so they go back to level 1 with the echo off.
    void TearDown() override { log_level_set(1, true, false); }
};

TEST_F(ErrorOutputTest, AssertionCancelledShowsFourLinesAndGoesOn)
{
    // The answer must be queued before the call; with an empty queue the box would return 1, not
    // 2.
    g_answers.push_back(kIdCancel);
    EXPECT_EQ(kv_assertfail("x > 0", "grid", 12), kIdCancel);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, u"\nAssertion failed: x > 0\nfile grid, line 12\n");
    EXPECT_EQ(g_boxes[0].caption, u"Error Exit");
    EXPECT_EQ(g_boxes[0].flags, 0x01u | kIconError | kTopmost);

    g_answers.push_back(kIdCancel);
    // The literal is split before "d" because a hex escape takes every hex digit that follows, and
    // "d" is one. The bytes B3 F3 64 9F become "łódź" in the box.
    kv_assertfail_comments("p", "list", 3, "\xB3\xF3""d\x9F");  // Windows-1250 text passes as it is
    EXPECT_EQ(g_boxes[1].text, u"\nAssertion failed: p\nfile list, line 3\nłódź\n");
}

// Turns a plain argument list into the va_list that the tested function takes. The result is held
// in a variable because va_end has to run before the return. Answer 2 gives true, answer 1 gives
// false.
bool print_error_exit(const char16_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    bool cancelled = kvtxlib_vprint_error_exit(format, arguments);
    va_end(arguments);
    return cancelled;
}

TEST_F(ErrorOutputTest, ListFormLeavesTheDecisionToTheCaller)
{
    g_answers.push_back(kIdCancel);
    EXPECT_TRUE(print_error_exit(u"file %s", u"a.xml"));
    g_answers.push_back(1);
    EXPECT_FALSE(print_error_exit(u"file %s", u"b.xml"));  // OK does not end the process here
    ASSERT_EQ(g_boxes.size(), 2u);
    EXPECT_EQ(g_boxes[1].text, u"file b.xml");
    EXPECT_EQ(g_boxes[1].caption, u"Error Exit");

    g_answers.push_back(kIdCancel);
    // 2000 units come out as 1023 here, while error_message further down cuts at 511.
    print_error_exit(u"%s", std::u16string(2000, u'x').c_str());
    EXPECT_EQ(g_boxes[2].text.size(), 1023u);
}

TEST_F(ErrorOutputTest, ErrorExitConfirmedEndsTheProcessWithCode22)
{
    // The echo flag is set inside the child process only, so later tests stay silent. SetUp left
    // the queue empty, so the box gets 1, which confirms the exit. The flags add up as 0x40000 +
    // 0x10 + 0x01 = 0x40011. The bars are escaped because a bare one means "or" in the pattern.
    EXPECT_EXIT(
        {
            desktop_user::echo_to_stderr() = true;
            error_exit(u"expand_%s", u"file");
        },
        ::testing::ExitedWithCode(22), "box: expand_file \\| Error Exit \\| 0x40011\n");
}

TEST_F(ErrorOutputTest, OutOfMemoryShowsItsTextUnderTheErrorCaptionAndEndsTheProcessWithCode1)
{
    // Here the flags lack the 0x01 of error_exit, giving 0x40010, and the exit code is 1 instead
    // of 22. The Polish text matches because the echo writes the box as UTF-8.
    EXPECT_EXIT(
        {
            desktop_user::echo_to_stderr() = true;
            dispaly_out_of_memory_and_exit();
        },
        ::testing::ExitedWithCode(1), "box: Brak dostępnej pamięci\\. \\| Błąd \\| 0x40010\n");
}

TEST_F(ErrorOutputTest, PlainBoxesReturnTheAnswerAndCutLongTexts)
{
    g_answers.push_back(kIdCancel);
    EXPECT_EQ(error_message(u"%s: %d", u"count", 7), kIdCancel);
    EXPECT_EQ(g_boxes[0].text, u"count: 7");
    EXPECT_EQ(g_boxes[0].caption, u"Error Exit");
    EXPECT_EQ(g_boxes[0].flags, 0x00u | kIconError | kTopmost);

    std::u16string longText(2000, u'x');
    // The queued answer is already used up, so this box gets the default 1; only the cut to 511
    // units matters.
    error_message(u"%s", longText.c_str());
    EXPECT_EQ(g_boxes[1].text.size(), 511u);

    g_answers.push_back(kIdCancel);
    EXPECT_EQ(dispaly_error(u"broken"), kIdCancel);
    EXPECT_EQ(g_boxes[2].text, u"broken");
    EXPECT_EQ(g_boxes[2].caption, u"Błąd");
    EXPECT_EQ(g_boxes[2].flags, 0x00u | kIconError | kTopmost);
}

TEST(WideFormatTest, FollowsTheWideConventions)
{
    struct Case {
        const char16_t* expected;
        std::u16string actual;
    };
    char16_t buffer[64];
    // Each result is copied out, because the whole table is built before the first comparison and
    // every call overwrites the same buffer. The 64 units include the terminator, so an expected
    // text must stay below that.
    auto format = [&](auto... arguments) {
        wide_format(buffer, 64, arguments...);
        return std::u16string(buffer);
    };
    // Precision cuts before width pads: "%12.10s" keeps ten of the twelve letters, then adds two
    // spaces in front. A negative width given through "*" pads on the right, so -4 with 7 gives "7
    // ". An unknown conversion such as "%y" is copied as it stands, and a null string prints as
    // "(null)".
    const Case cases[] = {
        {u"a ż b", format(u"a %s b", u"ż")},
        {u"a ł b", format(u"a %hs b", "\xB3")},
        {u"[  ab]", format(u"[%4s]", u"ab")},
        {u"[ab  ]", format(u"[%-4s]", u"ab")},
        {u"007 -3 ff 1.50", format(u"%03d %i %x %.2f", 7, -3, 255, 1.5)},
        {u"100% ż", format(u"100%% %c", u'ż')},
        {u"12345678901", format(u"%lld", 12345678901LL)},
        {u"[abcdefghij]", format(u"[%.10s]", u"abcdefghijkl")},
        {u"[  abcdefghij]", format(u"[%12.10s]", u"abcdefghijkl")},
        {u"[abcdefghij  ]", format(u"[%-12.10s]", u"abcdefghijkl")},
        {u"[abc]", format(u"[%.*s]", 3, u"abcdef")},
        {u"[ab]", format(u"[%.5s]", u"ab")},  // a precision beyond the text adds nothing
        {u"ą ł ż", format(u"%hc %C %lc", '\xB9', '\xB3', u'ż')},  // narrow characters in the ANSI code page
        {u"[   7|7   |7   ]", format(u"[%*d|%-*d|%*d]", 4, 7, 4, 7, -4, 7)},
        {u"[    ż]", format(u"[%5c]", u'ż')},
        {u"[ab  |  ab]", format(u"[%*s|%*s]", -4, u"ab", 4, u"ab")},
        {u"ł ó (null)", format(u"%S %ls %s", "\xB3", u"ó", static_cast<const char16_t*>(nullptr))},
        {u"-12345678901 %y", format(u"%I64d %y", -12345678901LL)},
        // Each length letter is read with its argument's width; "h" shortens 65537 to 1.
        {u"1.25|4000000000|-5|1|-3|3000000000",
         format(u"%.2Lf|%zu|%jd|%hx|%td|%ld", 1.25L, std::size_t{4000000000u}, std::intmax_t{-5}, 65537,
                std::ptrdiff_t{-3}, 3000000000L)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);

    char16_t small[4];
    // The result counts the units stored, without the terminator: 3 here, not the 6 that snprintf
    // would report for the full text.
    EXPECT_EQ(wide_format(small, 4, u"%s", u"abcdef"), 3u);
    EXPECT_EQ(std::u16string(small), u"abc");
}

// Measures a text without a buffer, by handing the arguments on as a va_list.
std::size_t needed_length(const char16_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::size_t length = wide_vformat_length(format, arguments);
    va_end(arguments);
    return length;
}

TEST(WideFormatTest, WideNumberFieldsAreWrittenWholeAndTheNeededLengthIsKnown)
{
    std::vector<char16_t> buffer(2000);
    // 599 spaces, the digit and the bar make 601 units, all of which must arrive despite the large
    // width. Below, "0." and 700 decimals make 702, and 520 + 1 makes 521.
    EXPECT_EQ(wide_format(buffer.data(), buffer.size(), u"%600d|", 7), 601u);
    std::u16string text(buffer.data());
    EXPECT_EQ(text, std::u16string(599, u' ') + u"7|");
    EXPECT_EQ(wide_format(buffer.data(), buffer.size(), u"%.700f", 0.5), 702u);
    EXPECT_EQ(wide_format(buffer.data(), buffer.size(), u"%-520lld|", 12LL), 521u);

    // 600 for the number, 1 for the bar and 2 for "ab" make 603.
    EXPECT_EQ(needed_length(u"%600d|%s", 7, u"ab"), 603u);
    EXPECT_EQ(needed_length(u"%s", std::u16string(3000, u'x').c_str()), 3000u);
    EXPECT_EQ(needed_length(u""), 0u);
    char16_t small[4];
    EXPECT_EQ(wide_format(small, 4, u"%600d", 7), 3u);
    // A null buffer is accepted with size 0, and nothing is counted as stored.
    EXPECT_EQ(wide_format(nullptr, 0, u"%d", 7), 0u);
}

TEST_F(ErrorOutputTest, LogLevelPrintPassesAtOrBelowTheLevelOnlyWithEcho)
{
    struct Case {
        int level;
        bool echo;
        bool written;
    };
    // The threshold stays at 1: level 2 is above it and dropped, 1 and 0 pass, and the last row
    // shows that a passing level still prints nothing without the echo.
    const Case cases[] = {{2, true, false}, {1, true, true}, {0, true, true}, {1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        log_level_set(1, true, c.echo);
        ::testing::internal::CaptureStdout();
        log_level_print(c.level, "n=%d", 5);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(!out.empty(), c.written);
        if (c.written) {
            // The first eight characters are the clock time, which changes from run to run, so the
            // comparison starts after them.
            EXPECT_EQ(out.substr(8), "  n=5\n");
        }
    }
}

TEST(CommitFileTest, AnOpenFileCommitsAndABadHandleSaysSo)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fputs("x", file), 1);
    // The flush moves the byte from the stdio buffer to the descriptor; the commit gets only the
    // descriptor and could not see it otherwise.
    EXPECT_EQ(std::fflush(file), 0);
    EXPECT_EQ(std_commit_file(fileno(file)), 0);
    std::fclose(file);
    EXPECT_EQ(std_commit_file(-1), -1);
}

TEST(LogLinesTest, FurtherLinesAreIndentedAndATrailingFeedLeavesAnEmptyLine)
{
    // The indent is ten spaces: eight for the time and two for the gap. The hour is padded with a
    // space, minutes and seconds with a zero.
    EXPECT_EQ(log_level_lines(9, 5, 3, "a\nb"), " 9:05:03  a\n          b\n");
    EXPECT_EQ(log_level_lines(13, 0, 0, "x\n"), "13:00:00  x\n          \n");
}

TEST(LineNoLengthTest, SplitsInPlaceAndMeasuresTheLongestLine)
{
    struct Case {
        const char* text;
        int count;
        int longest;
        const char* last;
    };
    // An empty text still counts as one line. In "ab\r\n" only the feed splits, so the carriage
    // return counts towards the length of 3 and an empty second line follows.
    const Case cases[] = {
        {"ab\ncde", 2, 3, "cde"},
        {"", 1, 0, ""},
        {"ab\r\n", 2, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The split writes into the text it is given, so each case works on its own modifiable
        // copy, which has to outlive the returned lines.
        std::string text = c.text;
        // Starting at -1 shows up an output that was never set, which 0 could hide for the empty
        // text.
        int count = -1;
        int longest = -1;
        char** lines = line_no_length(&count, &longest, text.data());
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(longest, c.longest);
        EXPECT_STREQ(lines[count - 1], c.last);
        // The lines lie in the text itself; one free releases what the call returned.
        std::free(lines);
    }
    std::u16string wide = u"łó\nd";
    int count = 0;
    int longest = 0;
    char16_t** lines = line_no_length(&count, &longest, wide.data());
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(count, 2);
    // The wide form measures in UTF-16 units: "łó" is 2, though it takes 4 bytes in UTF-8.
    EXPECT_EQ(longest, 2);
    EXPECT_EQ(std::u16string(lines[1]), u"d");
    std::free(lines);
}

}

/*
 * Formats messages into fixed stack buffers and shows them in message boxes, or writes them to
 * standard output as timed log lines. The boxes all go through show_box, and the two error-exit
 * functions share error_exit_box, differing in who acts on the answer. The log path runs from
 * log_level_print through log_level_lines to split_lines, filtered by the level and echo that
 * log_level_set stores.
 */
#include "common/ErrorOutput.h"

#include "common/Localization.h"
#include "common/WideFormat.h"
#include "platform/win/CRuntime.h"
#include "platform/win/Clock.h"
#include "platform/win/Desktop.h"
#include "platform/win/MessageBoxes.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr UINT kMbTopmost = 0x40000;
constexpr std::size_t kErrorExitSize = 1024;
constexpr std::size_t kErrorMessageSize = 512;
constexpr std::size_t kLogMessageSize = 518;
constexpr int kErrorExitCode = 22;

int g_log_level = 1;
[[maybe_unused]] bool g_log_flag = true;
bool g_log_echo = false;

int show_box(const char16_t* text, const char16_t* caption, UINT buttons)
{
    return MessageBoxW(nullptr, text, caption, buttons | MB_ICONERROR | kMbTopmost);
}

int error_exit_box(const char16_t* format, va_list arguments)
{
    char16_t text[kErrorExitSize];
    wide_vformat(text, kErrorExitSize, format, arguments);
    return show_box(text, u"Error Exit", MB_OKCANCEL);
}

// Works in two passes: the first turns line feeds into terminators and counts lines, the second
// walks from terminator to terminator noting starts. "ab\n\ncde" gives 3 lines, the middle one
// empty, and a longest length of 3. The starts point into `text`, so it must outlive the array,
// and the caller frees the array alone.
template<typename Char>
Char** split_lines(int* count, int* longest, Char* text)
{
    int lines = 1;
    for (Char* p = text; *p != 0; ++p) {
        if (*p == '\n') {
            *p = 0;
            ++lines;
        }
    }
    *count = lines;
    *longest = 0;
    auto** starts = static_cast<Char**>(std::calloc(static_cast<std::size_t>(lines), sizeof(Char*)));
    // The text is already cut at this point, so a caller that gets null no longer has its line
    // feeds.
    if (starts == nullptr)
        return nullptr;
    Char* p = text;
    for (int i = 0; i < lines; ++i) {
        starts[i] = p;
        int length = 0;
        while (p[length] != 0)
            ++length;
        if (length > *longest)
            *longest = length;
        p += length + 1;
    }
    return starts;
}

}

void kv_sleep(int milliseconds)
{
    // A negative value cast to the unsigned DWORD would become a pause of weeks, so it counts as
    // 0.
    Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
}

int error_exit(const char16_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int answer = error_exit_box(format, arguments);
    va_end(arguments);
    // Only Cancel lets the program go on; every other answer, including the 0 MessageBoxW gives
    // when it fails, ends the process. _Exit runs no destructors or atexit handlers, so buffered
    // output may be lost.
    if (answer == IDCANCEL)
        return IDCANCEL;
    std::_Exit(kErrorExitCode);
}

bool kvtxlib_vprint_error_exit(const char16_t* format, va_list arguments)
{
    // Leaves the decision to the caller, which suits code that must clean up before it stops.
    return error_exit_box(format, arguments) == IDCANCEL;
}

int kv_assertfail(const char* expression, const char* file, int line)
{
    // Returns only after Cancel, so the code behind a failed assertion must cope with being
    // resumed.
    return error_exit(u"\nAssertion failed: %hs\nfile %hs, line %d\n", expression, file, line);
}

int kv_assertfail_comments(const char* expression, const char* file, int line, const char* comment)
{
    return error_exit(u"\nAssertion failed: %hs\nfile %hs, line %d\n%hs\n", expression, file, line, comment);
}

int dispaly_error(const char16_t* text)
{
    return show_box(text, GetLocalizationText(TXT_WARNING_ERROR), MB_OK);
}

void dispaly_out_of_memory_and_exit()
{
    show_box(GetLocalizationText(TXT_ERROR_OUT_OF_MEMORY), GetLocalizationText(TXT_WARNING_ERROR), MB_OK);
    std::_Exit(1);
}

int error_message(const char16_t* format, ...)
{
    char16_t text[kErrorMessageSize];
    va_list arguments;
    va_start(arguments, format);
    wide_vformat(text, kErrorMessageSize, format, arguments);
    va_end(arguments);
    return show_box(text, u"Error Exit", MB_OK);
}

void log_print(const char16_t*, ...) {}
void log_shift_print(const char16_t*, ...) {}
void log_time_print(const char16_t*, ...) {}
void log_keep_buffer() {}
void log_memory_usage() {}

int log_flush_buffer()
{
    return -1;
}

int std_commit_file(int handle)
{
    return _commit(handle) == 0 ? 0 : -1;
}

void log_level_set(int level, bool flag, bool echo)
{
    g_log_level = level;
    g_log_flag = flag;
    g_log_echo = echo;
}

std::string log_level_lines(int hour, int minute, int second, const char* message)
{
    char time[32];
    // The time takes 8 characters, as in " 9:05:07", and two spaces follow; later lines are
    // indented by 10 to line up with the first.
    std::snprintf(time, sizeof time, "%2d:%02d:%02d", hour, minute, second);
    // Splitting writes into its text, so it gets a copy. The line pointers refer to that copy, and
    // freeing `lines` releases just the array.
    std::string copy = message != nullptr ? message : "";
    int count = 0;
    int longest = 0;
    char** lines = line_no_length(&count, &longest, copy.data());
    if (lines == nullptr)
        dispaly_out_of_memory_and_exit();
    std::string out = std::string(time) + "  " + lines[0] + "\n";
    for (int i = 1; i < count; ++i)
        out += std::string("          ") + lines[i] + "\n";
    std::free(lines);
    return out;
}

void log_level_print(int level, const char* format, ...)
{
    // Tested before formatting, so a suppressed message costs almost nothing. With the initial
    // level 1, a level 2 message is dropped even when the echo is on.
    if (level > g_log_level || !g_log_echo)
        return;
    char message[kLogMessageSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format != nullptr ? format : "", arguments);
    va_end(arguments);
    SYSTEMTIME local{};
    GetLocalTime(&local);
    std::fputs(log_level_lines(local.wHour, local.wMinute, local.wSecond, message).c_str(), stdout);
    std::fflush(stdout);
}

char** line_no_length(int* count, int* longest, char* text)
{
    return split_lines(count, longest, text);
}

char16_t** line_no_length(int* count, int* longest, char16_t* text)
{
    return split_lines(count, longest, text);
}

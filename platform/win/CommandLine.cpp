/*
 * Answers GetCommandLineW from an override when one is set, otherwise from a line built once out
 * of /proc/self/cmdline. Both texts live in function-local statics, which is what keeps the
 * returned pointer valid.
 */
#include "platform/win/CommandLine.h"

#include "platform/win/CodePages.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

std::optional<std::u16string>& override_text()
{
    static std::optional<std::u16string> text;
    return text;
}

// /proc/self/cmdline holds the arguments, each ended by a NUL.
std::u16string process_command_line()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    // Reads to the end of the stream, because files in /proc do not report a useful size
    // beforehand.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string line;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\0', start);
        // Accepts a last argument without its NUL.
        if (end == std::string::npos)
            end = all.size();
        std::u16string argument = win::utf8_to_utf16(std::string_view(all).substr(start, end - start));
        if (!line.empty())
            line += u' ';
        if (argument.find(u' ') != std::u16string::npos)
            line += u'"' + argument + u'"';
        else
            line += argument;
        start = end + 1;
    }
    return line;
}

}

LPCWSTR GetCommandLineW()
{
    if (override_text())
        return override_text()->c_str();
    // Built at the first call without an override; later overrides leave it unchanged.
    static const std::u16string own = process_command_line();
    return own.c_str();
}

namespace win_testing {
void set_command_line(LPCWSTR text)
{
    if (text != nullptr)
        override_text() = std::u16string(text);
    else
        override_text().reset();
}
}

/*
 * Splits the process's command line into a global table of heap copies and looks up one-letter
 * switches in it. A static object fills the table during initialisation and frees it at the end,
 * through the same load and free functions that others may call. Loading again replaces the table,
 * so pointers taken from it, switch values included, last only until then.
 */
#include "common/CommandLineTable.h"

#include "common/CStringCopy.h"
#include "common/ErrorOutput.h"
#include "platform/win/CommandLine.h"

#include <cstdlib>
#include <string>
#include <vector>

int win_argc = 0;
char16_t** win_argv = nullptr;

namespace {

std::vector<std::u16string> split(const std::u16string& line)
{
    std::vector<std::u16string> arguments;
    std::size_t i = 0;
    const std::size_t n = line.size();
    for (;;) {
        while (i < n && line[i] == u' ')
            ++i;
        if (i >= n)
            break;
        // A quote matters only as the first character: a"b c" gives a"b and c". Text directly
        // after a closing quote starts a new argument, and "" gives an empty one.
        if (line[i] == u'"') {
            std::size_t close = line.find(u'"', i + 1);
            std::size_t end = close == std::u16string::npos ? n : close;
            arguments.push_back(line.substr(i + 1, end - i - 1));
            i = close == std::u16string::npos ? n : close + 1;
        } else {
            std::size_t end = line.find(u' ', i);
            if (end == std::u16string::npos)
                end = n;
            arguments.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return arguments;
}

// Built when the library is loaded and freed when it is unloaded.
struct Table {
    Table() { win_args_load(); }
    ~Table() { win_args_free(); }
} g_table;

}

void win_args_load()
{
    win_args_free();
    const char16_t* line = GetCommandLineW();
    std::vector<std::u16string> arguments = split(line != nullptr ? line : u"");
    if (arguments.empty())
        return;
    // The extra zeroed entry is the null that ends the table.
    auto** table = static_cast<char16_t**>(std::calloc(arguments.size() + 1, sizeof(char16_t*)));
    if (table == nullptr)
        dispaly_out_of_memory_and_exit();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        table[i] = wcs_dup(arguments[i].c_str());
        if (table[i] == nullptr)
            dispaly_out_of_memory_and_exit();
    }
    // The globals are set only once the table is complete.
    win_argv = table;
    win_argc = static_cast<int>(arguments.size());
}

void win_args_free()
{
    if (win_argv != nullptr) {
        for (int i = 0; i < win_argc; ++i)
            std::free(win_argv[i]);
        std::free(win_argv);
    }
    // Clearing both makes a second call harmless, which loading relies on since it begins by
    // freeing.
    win_argv = nullptr;
    win_argc = 0;
}

const char16_t* get_prog_arg(char letter)
{
    if (win_argc < 2)
        return nullptr;
    // The letter is compared as a signed 8-bit character, as it was given.
    const auto wanted = static_cast<char16_t>(static_cast<signed char>(letter));
    for (int i = 1; i < win_argc; ++i) {
        const char16_t* argument = win_argv[i];
        // An empty argument fails the first test, so argument[1] is read only when it exists. With
        // the letter o, "/ofile" gives "file", and "/o" alone gives an empty text, not null.
        if ((argument[0] == u'/' || argument[0] == u'-') && argument[1] == wanted)
            return argument + 2;
    }
    return nullptr;
}

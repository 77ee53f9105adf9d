/*
 * Cuts a script into action lines and their arguments. parse_session_script takes the text line by
 * line, splits off the first word as the action and hands the trimmed remainder to
 * split_script_words. That split runs on each line it keeps, whatever the action, so `rest` and
 * `words` are both there for the caller to choose from.
 */
#include "platform/viewer/SessionScript.h"

namespace talmera {

namespace {

// The carriage return counts as a blank, so lines that end in \r\n lose it when trimmed.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

}

bool split_script_words(std::string_view text, std::vector<std::string>& words, std::string& error)
{
    words.clear();
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && is_blank(text[i]))
            ++i;
        if (i == text.size())
            return true;
        std::string word;
        // A quote opens a quoted argument only at its start: ab"c is one plain word with the quote
        // in it, while "" gives an empty argument.
        if (text[i] != '"') {
            while (i < text.size() && !is_blank(text[i]))
                word += text[i++];
            words.push_back(std::move(word));
            continue;
        }
        ++i;
        bool closed = false;
        while (i < text.size() && !closed) {
            char c = text[i++];
            if (c == '"') {
                closed = true;
            } else if (c == '\\' && i < text.size() && (text[i] == '"' || text[i] == '\\')) {
                // Before other characters a backslash is plain text: "C:\a" keeps it, but "C:\a\"
                // is not closed, as its last quote counts as escaped.
                word += text[i++];
            } else {
                word += c;
            }
        }
        if (!closed) {
            error = "a double quote is not closed";
            words.clear();
            return false;
        }
        if (i < text.size() && !is_blank(text[i])) {
            error = "a closing double quote is followed by more text without a blank";
            words.clear();
            return false;
        }
        words.push_back(std::move(word));
    }
}

std::vector<ScriptLine> parse_session_script(std::string_view text)
{
    // A byte order mark is what some editors put before the first line.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    std::vector<ScriptLine> lines;
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        // A last line without a newline leaves nothing; end + 1 would wrap to 0 there and read the
        // same line forever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (line.empty() || line.front() == '#')
            continue;

        ScriptLine parsed;
        parsed.number = number;
        std::size_t action_end = 0;
        while (action_end < line.size() && !is_blank(line[action_end]))
            ++action_end;
        parsed.action = std::string(line.substr(0, action_end));
        parsed.rest = std::string(trimmed(line.substr(action_end)));
        split_script_words(parsed.rest, parsed.words, parsed.split_error);
        lines.push_back(std::move(parsed));
    }
    return lines;
}

}

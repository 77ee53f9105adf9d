#pragma once
// A session script as text: one action a line, its arguments separated by blanks, an argument
// with blanks in double quotes ("\"" and "\\" inside quotes stand for a quote and a backslash).
// Blank lines and lines whose first character is '#' are skipped.

#include <string>
#include <string_view>
#include <vector>

namespace talmera {

struct ScriptLine {
    // From 1, counting every line of the script.
    int number{0};
    std::string action;
    // Everything after the action, trimmed and unchanged: the argument of actions that take the
    // rest of the line as one text.
    std::string rest;
    // The rest split into arguments; empty with `split_error` set when the quoting is broken.
    std::vector<std::string> words;
    std::string split_error;
};

// The action lines of a script, in order. Never fails: quoting errors are kept on their line,
// since an action that takes the rest of the line does not split it.
std::vector<ScriptLine> parse_session_script(std::string_view text);

// Splits text into arguments; false with `error` set on an unclosed quote or text glued to a
// closing quote.
bool split_script_words(std::string_view text, std::vector<std::string>& words, std::string& error);

}

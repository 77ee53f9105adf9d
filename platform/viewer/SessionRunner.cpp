/*
 * Runs a session script against a viewer and writes a transcript of what happened. run() parses
 * the script and checks every line before the first one acts, then run_next_line() looks up each
 * line's action by name and calls it. Actions share the runner's state: the position in the
 * script, the nesting depth, the lines last printed and the answers queued for dialogs. While an
 * action is still busy, run_inside_modal() can take the following lines from that same position
 * and run them nested. The first failure ends the run; unexpected dialogs and unused answers are
 * gathered and reported at the end.
 */
#include "platform/viewer/SessionRunner.h"

#include "platform/viewer/ProjectFile.h"
#include "platform/viewer/Viewer.h"
#include "platform/win/CodePages.h"
#include "platform/win/Spooler.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

namespace talmera {

namespace {

struct AnswerName {
    const char* name;
    int answer;
};
// The one-word answers, all meant for message boxes. check_answer() accepts only these as a lone
// word, and answer() looks up the id to queue here, so a new entry serves both.
constexpr AnswerName kAnswers[] = {{"yes", kIdYes}, {"no", kIdNo}, {"cancel", kIdCancel}, {"ok", kIdOk}};

std::u16string utf16(const std::string& text) { return win::utf8_to_utf16(text); }
std::string utf8(const std::u16string& text) { return win::utf16_to_utf8(text); }

// How a printer of the spooler stands, as a session names it.
struct PrinterState {
    const char* name;
    std::uint32_t attributes;
    std::uint32_t status;
};
// Being offline is an attribute of the printer while paused and error are status bits, which is
// why each state carries both numbers. Ready is the absence of either.
constexpr PrinterState kPrinterStates[] = {
    {"ready", 0, 0},
    {"offline", PRINTER_ATTRIBUTE_WORK_OFFLINE, 0},
    {"paused", 0, PRINTER_STATUS_PAUSED},
    {"error", 0, PRINTER_STATUS_ERROR},
};

// Returns null for an unknown name, which check_printer() uses to refuse the line. The pointer
// leads into the constant table, so it stays valid and nobody has to free it.
const PrinterState* printer_state(const std::string& name)
{
    for (const PrinterState& state : kPrinterStates) {
        if (name == state.name)
            return &state;
    }
    return nullptr;
}

std::string in_quotes(const std::string& text) { return '"' + text + '"'; }

// Strips blanks from both ends and keeps those inside. For "  a b " the first non-blank is at 2
// and the last at 4, so 4 - 2 + 1 = 3 characters remain. Text made up only of blanks gives an
// empty string; the early return is needed because npos is not a position substr accepts.
std::string trimmed(std::string_view text)
{
    const char* blanks = " \t\r\n\v\f";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

// Succeeds only if the whole text is one number that fits the type: "12x" stops early at the x and
// is refused, as are an empty text, a leading blank or plus sign and an overflow. An unsigned type
// refuses "-1" too. On a conversion error the value keeps what it held before.
template <typename Number>
bool parse_number(const std::string& text, Number& value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Works on the text of the path, so the file need not exist and symbolic links are not resolved.
// Run in /work, "a/../b.ifc" becomes "/work/b.ifc", with forward slashes on each platform.
std::string absolute_path(const std::string& path)
{
    return std::filesystem::absolute(path).lexically_normal().generic_string();
}

// CAPTION, or CAPTION in WITHIN.
std::string check_caption_within(const ScriptLine& line)
{
    if (line.words.size() == 1 || (line.words.size() == 3 && line.words[1] == "in"))
        return {};
    return "usage: " + line.action + " CAPTION [in WITHIN]";
}

// Used both as the usage of the action and as the message of check_answer(), so a wrong count of
// words and a wrong value give the same help.
constexpr const char* kAnswerUsage =
    "answer yes|no|cancel|ok, answer file|folder PATH, answer color #RRGGBB, answer text TEXT, "
    "answer dialog cancel, answer window ok|cancel, or answer menu CAPTION";

// Accepts exactly a hash and six hexadecimal digits, such as #1A2b3C. The cast to unsigned char is
// required because isxdigit is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool is_color(const std::string& text)
{
    return text.size() == 7 && text[0] == '#' &&
           std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// The number of words decides the kind: two words are a kind of dialog with its value, one word
// must be in kAnswers. So "yes" passes, while "window" alone or "yes file" gets the usage.
// answer() relies on this check and does not test its words again.
std::string check_answer(const ScriptLine& line)
{
    const std::string& what = line.words[0];
    if (line.words.size() == 2) {
        const std::string& value = line.words[1];
        bool fits = what == "file" || what == "folder" || what == "menu" || what == "text" ||
                    (what == "color" && is_color(value)) ||
                    (what == "dialog" && value == "cancel") || (what == "window" && (value == "ok" || value == "cancel"));
        return fits ? std::string() : std::string("usage: ") + kAnswerUsage;
    }
    bool known = std::any_of(std::begin(kAnswers), std::end(kAnswers),
                             [&](const AnswerName& answer) { return what == answer.name; });
    return known ? std::string() : std::string("usage: ") + kAnswerUsage;
}

// Reads the third word without testing the count, which holds because check_line() enforces the
// three to four words given in add_builtin_actions() before it calls a check. A fourth word can
// only be "default".
std::string check_printer(const ScriptLine& line)
{
    if (printer_state(line.words[2]) != nullptr && (line.words.size() == 3 || line.words[3] == "default"))
        return {};
    return "usage: printer NAME PORT ready|offline|paused|error [default]";
}

// The separator goes in front of a line once there is text already, so the result has no newline
// at its end.
std::string join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

}

SessionRunner::SessionRunner(Viewer& viewer, std::ostream& out)
    : m_viewer(viewer)
    , m_out(out)
{
    add_builtin_actions();
    add_builtin_printers();
    add_model_actions();
    add_window_actions();
    add_time_actions();
}

// The viewer is held by reference and the clock source is set outside this object, so both can
// outlive the runner and must not keep anything that belongs to it. The earlier clock source goes
// back only if the runner holds a clock of its own.
SessionRunner::~SessionRunner()
{
    detach_window_modules();
    m_viewer.desktop().set_turn(nullptr);
    if (m_clock != nullptr)
        win::set_clock_source(m_clock_before);
}

// The name is copied first because the action that holds it is moved from in the next statement.
// An action added under a name already in use replaces the earlier one, so a built-in can be
// overridden.
void SessionRunner::add_action(Action action)
{
    std::string name = action.name;
    m_actions[name] = std::move(action);
}

void SessionRunner::add_printer(std::string what, Printer printer) { m_printers[std::move(what)] = std::move(printer); }

// Output sits one step deeper than the script line that caused it: at depth 0 the line is echoed
// at column 0 and this text starts at column 2, and inside one modal window they move to 2 and 4.
void SessionRunner::say(const std::string& line) { m_out << std::string(2 * m_depth + 2, ' ') << line << "\n"; }

// Each entry gives the name, the usage, the least and greatest count of words, whether the action
// takes the rest of the line as it stands, an optional check and the function to run. Checks see a
// line before the script starts, so they may judge only its wording and not what earlier lines
// will have done.
void SessionRunner::add_builtin_actions()
{
    // Wraps a member function and this runner into a callable that takes just the line, so members
    // and lambdas fit the same table.
    auto bind = [this](ActionResult (SessionRunner::*member)(const ScriptLine&)) {
        return [this, member](const ScriptLine& line) { return (this->*member)(line); };
    };
    add_action({"open", "open PATH", 1, 1, false, nullptr, bind(&SessionRunner::open)});
    add_action({"click", "click CAPTION [in WITHIN]", 1, 3, false, check_caption_within, bind(&SessionRunner::click)});
    add_action({"click-id", "click-id ID", 1, 1, false,
                [](const ScriptLine& line) {
                    std::uint32_t id = 0;
                    return parse_number(line.words[0], id) ? std::string() : "usage: click-id ID (a control's number)";
                },
                [this](const ScriptLine& line) {
                    // Parsed again because the check kept its number to itself. The result can be
                    // ignored here: no line reaches this point unless the same parse has
                    // succeeded.
                    std::uint32_t id = 0;
                    parse_number(line.words[0], id);
                    if (ActionResult clicked = m_viewer.click_button(id); !clicked)
                        return clicked;
                    say("clicked #" + line.words[0]);
                    return ActionResult::success();
                }});
    add_action({"context", "context CAPTION [in WITHIN]", 1, 3, false, check_caption_within,
                bind(&SessionRunner::click_context)});
    add_action({"answer", kAnswerUsage, 1, 2, false, check_answer,
                bind(&SessionRunner::answer)});
    add_action({"save", "save PATH", 1, 1, false, nullptr, [this](const ScriptLine& line) {
                    if (ActionResult saved = m_viewer.save_project_as(line.words[0]); !saved)
                        return saved;
                    say("saved the project " + m_viewer.project().project_path());
                    return ActionResult::success();
                }});
    add_action({"remove-sub-file", "remove-sub-file PROJECT NAME", 2, 2, false, nullptr,
                bind(&SessionRunner::remove_sub_file)});
    add_action({"message", "message CODE [TEXT]", 1, 2, false,
                [](const ScriptLine& line) {
                    int code = 0;
                    if (parse_number(line.words[0], code))
                        return std::string();
                    return std::string("usage: message CODE [TEXT] (CODE a whole number)");
                },
                bind(&SessionRunner::message)});
    // The known names are read from m_printers when a line is checked, not when the action is
    // added, so printers registered later through add_printer() are accepted and listed too.
    add_action({"print", "print WHAT", 1, 1, false,
                [this](const ScriptLine& line) {
                    if (m_printers.contains(line.words[0]))
                        return std::string();
                    std::string known;
                    for (const auto& [what, printer] : m_printers)
                        known += (known.empty() ? "" : ", ") + what;
                    return "cannot print " + in_quotes(line.words[0]) + "; print one of: " + known;
                },
                bind(&SessionRunner::print)});
    // Takes the rest of the line unsplit, so an expected line may contain any number of words.
    // Both forms share expect() and differ only in whether the line must be present.
    add_action({"expect", "expect TEXT", 1, kAnyCount, true, nullptr,
                [this](const ScriptLine& line) { return expect(line, true); }});
    add_action({"expect-not", "expect-not TEXT", 1, kAnyCount, true, nullptr,
                [this](const ScriptLine& line) { return expect(line, false); }});
    add_action({"events", "events", 0, 0, false, nullptr, [this](const ScriptLine&) { return deliver_events(); }});
    // A path whose existence cannot be determined counts as absent, since exists() then returns
    // false and the error is not looked at. Moving m_next past the last line is what ends the loop
    // in run(), and m_skipped tells run() to report success.
    add_action({"needs", "needs PATH", 1, 1, false, nullptr, [this](const ScriptLine& line) {
                    std::error_code error;
                    if (std::filesystem::exists(line.words[0], error))
                        return ActionResult::success();
                    // Input that is not beside this checkout: the rest of the script is skipped.
                    m_skipped = "the file " + absolute_path(line.words[0]) + " is absent";
                    say("skipped: " + m_skipped);
                    m_next = m_lines.size();
                    return ActionResult::success();
                }});
    add_action({"printer", "printer NAME PORT ready|offline|paused|error [default]", 3, 4, false, check_printer,
                bind(&SessionRunner::add_printer_line)});
    // The number is optional. Zero is refused because requests are counted from 1, as the shell
    // printer shows them, and shell_open() subtracts one to get the index.
    add_action({"shell-open", "shell-open [N]", 0, 1, false,
                [](const ScriptLine& line) {
                    std::uint32_t number = 0;
                    if (line.words.empty() || (parse_number(line.words[0], number) && number > 0))
                        return std::string();
                    return std::string("usage: shell-open [N] (N counts the shell requests from 1)");
                },
                bind(&SessionRunner::shell_open)});
}

void SessionRunner::add_builtin_printers()
{
    // Printing empties the log of calls, so each print shows what was called since the one before.
    add_printer("calls", [this](std::string& out) {
        // Paths under the folder talmera runs in show relative to it, as scripts write them.
        std::error_code error;
        const std::string here = std::filesystem::current_path(error).string() + "/";
        for (const HostCall& call : m_viewer.calls().calls()) {
            std::string line = call.to_string();
            // Only a path directly after a quotation mark is shortened, and the mark itself stays:
            // run in /work, "/work/a.ifc" becomes "a.ifc". The search goes on from the same place
            // and each pass shortens the line, so the loop ends. If the current folder cannot be
            // determined, lines stay as they are.
            for (std::size_t at = 0; !error && (at = line.find("\"" + here, at)) != std::string::npos;)
                line.erase(at + 1, here.size());
            out += line + "\n";
        }
        m_viewer.calls().clear();
        return ActionResult::success();
    });
    add_printer("ribbon", [this](std::string& out) {
        out = m_viewer.ribbon().dump();
        return ActionResult::success();
    });
    // The dump has to be taken between opening and closing, while the menu is up. Closing it
    // leaves no menu open for the lines that follow.
    add_printer("context", [this](std::string& out) {
        // A right click to look at the menu, then Escape.
        m_viewer.open_context_menu();
        out = m_viewer.ribbon().dump_context_menu();
        m_viewer.ribbon().close_context_menu();
        return ActionResult::success();
    });
    add_printer("project", [this](std::string& out) { return print_project(out); });
    // Numbers the requests from 1 in the order the desktop holds them. These are the numbers
    // shell-open expects, so the two must keep counting alike.
    add_printer("shell", [this](std::string& out) {
        int number = 0;
        for (const ShellRequest& request : m_viewer.desktop().shell_requests())
            out += std::to_string(++number) + ": " + utf8(request.operation) + " " + utf8(request.file) + "\n";
        return ActionResult::success();
    });
    // The documents given to the shell to open, such as the exports' workbooks, one a line.
    add_printer("opened", [this](std::string& out) {
        for (const ShellRequest& request : m_viewer.desktop().shell_requests())
            if (request.operation == u"Open" || request.operation == u"open")
                out += utf8(request.file) + "\n";
        return ActionResult::success();
    });
}

// Gives an empty string for a line that may run, otherwise the message to show. The action must
// exist, as at() throws on an unknown name; run() tests that first. The count is tested before the
// action's own check, which may therefore index its words freely.
std::string SessionRunner::check_line(const ScriptLine& line) const
{
    const Action& action = m_actions.at(line.action);
    // Such an action never looks at the split words, so text that could not be split, recorded in
    // split_error, is no mistake here. Only a missing text is.
    if (action.takes_rest) {
        if (action.min_words > 0 && line.rest.empty())
            return "usage: " + action.usage;
    } else {
        if (!line.split_error.empty())
            return line.split_error;
        if (line.words.size() < action.min_words || line.words.size() > action.max_words)
            return "usage: " + action.usage;
    }
    return action.check ? action.check(line) : std::string();
}

// A mistake anywhere stops the script before it has changed anything, and all mistakes are
// reported together, one a line with script name and line number. After that the per-run state is
// reset, so one runner can run several scripts in turn.
ActionResult SessionRunner::run(std::string_view script, const std::string& name)
{
    std::vector<ScriptLine> lines = parse_session_script(script);
    std::vector<std::string> errors;
    for (const ScriptLine& line : lines) {
        std::string error =
            m_actions.contains(line.action) ? check_line(line) : "unknown action " + in_quotes(line.action);
        if (!error.empty())
            errors.push_back(name + ":" + std::to_string(line.number) + ": " + error);
    }
    if (!errors.empty())
        return ActionResult::failure(join(errors));

    // The plug-ins' windows answer to the script while it runs.
    attach_window_modules();
    // Detaches the window modules on every way out of run(), including the early return after a
    // failed line and an exception.
    struct Detach {
        SessionRunner* runner;
        ~Detach() { runner->detach_window_modules(); }
    } detach{this};
    m_name = name;
    m_skipped.clear();
    m_lines = std::move(lines);
    m_next = 0;
    m_depth = 0;
    m_modal_captions.clear();
    m_failure.clear();
    m_line = 0;
    m_printed.clear();
    m_printed_line = 0;
    m_answers.clear();
    m_unexpected.clear();
    m_presses.clear();
    // The viewer's dialog lists can already hold entries from before this script. Starting at
    // their present sizes keeps those out of this script's transcript and problems: with 3 boxes
    // already listed, the first one noted is at index 3.
    m_dialogs_seen = m_viewer.dialogs().unexpected().size();
    m_answered_seen = m_viewer.dialogs().answered().size();

    while (m_next < m_lines.size()) {
        if (!run_next_line())
            return ActionResult::failure(m_failure);
    }

    // A skipped script never reached its later lines, so answers still queued for them are no
    // mistake and the closing checks are left out.
    if (!m_skipped.empty())
        return ActionResult::success();
    std::vector<std::string> problems = end_of_script_problems();
    for (std::string& problem : problems)
        problem = name + ":" + problem;
    return problems.empty() ? ActionResult::success() : ActionResult::failure(join(problems));
}

// Returns false once the run has failed. The line is a reference into m_lines and is used again
// after the action returns, so m_lines must not change while an action runs. m_next moves on
// before the action starts, so lines nested in a modal window begin with the one after it.
bool SessionRunner::run_next_line()
{
    const ScriptLine& line = m_lines[m_next++];
    m_out << std::string(2 * m_depth, ' ') << line.number << "> " << line.action << (line.rest.empty() ? "" : " ")
          << line.rest << "\n";
    m_line = line.number;
    if (aimed_at_disabled_viewer(line.action))
        return true;
    ActionResult done = m_actions.at(line.action).run(line);
    // Nested lines may have set m_line to their own numbers; dialogs noted from here on belong to
    // this line again.
    m_line = line.number;
    note_new_dialogs();
    // A failure recorded by a nested line is kept, as it names the line that really failed; the
    // outer action's error would only hide it.
    if (!done && m_failure.empty())
        m_failure = m_name + ":" + std::to_string(line.number) + ": " + done.error;
    return m_failure.empty();
}

// True means the line was aimed at a window that takes no input, and it then counts as done
// without a failure, like a real click on a disabled window. Actions outside the list, such as
// answer, print and expect, still run, which lets a script work and look around while a modal
// window is up.
bool SessionRunner::aimed_at_disabled_viewer(const std::string& action)
{
    static const char* const kViewerActions[] = {"open", "click", "click-id", "context", "save", "select", "hover"};
    if (m_viewer.main_window_enabled() ||
        std::none_of(std::begin(kViewerActions), std::end(kViewerActions), [&](const char* name) { return action == name; }))
        return false;
    say("the viewer's window is disabled" +
        (m_modal_captions.empty() ? std::string() : " while the modal window " + in_quotes(m_modal_captions.back()) + " is shown") +
        ": nothing changes");
    return true;
}

// Returns the queued answer if there is one, and then runs no lines. Otherwise the script's next
// lines run here until still_open() says no, and the result is 0, meaning the window closed by
// itself. After a failure it returns kIdCancel so that the caller can unwind.
int SessionRunner::run_inside_modal(const std::string& caption, const std::function<bool()>& still_open)
{
    if (std::optional<int> answer = m_viewer.dialogs().take_window_answer()) {
        say("the modal window " + in_quotes(caption) + " answered " + (*answer == kIdOk ? "ok" : "cancel"));
        return *answer;
    }
    say("the modal window " + in_quotes(caption) + " is current; the next lines run inside it");
    int outer_line = m_line;
    ++m_depth;
    m_modal_captions.push_back(caption);
    // Asked again before each line, so the line that closes the window is the last to run inside
    // it and the next one belongs to the outer level. A script that runs out first would leave the
    // window waiting forever, so that is a failure, reported at the line that was running when the
    // window came up.
    while (m_failure.empty() && still_open()) {
        if (m_next >= m_lines.size()) {
            m_failure = m_name + ":" + std::to_string(outer_line) + ": the script ended inside the modal window " +
                        in_quotes(caption);
            break;
        }
        run_next_line();
    }
    // Caption, depth and line number are put back on failure as well, since the outer actions are
    // still on the stack and go on using them.
    m_modal_captions.pop_back();
    --m_depth;
    m_line = outer_line;
    if (!m_failure.empty())
        return kIdCancel;
    say("the modal window " + in_quotes(caption) + " closed");
    return 0;
}

// A dash stands for standard input. Files are read in binary mode so that their bytes reach the
// parser without newline translation.
ActionResult SessionRunner::run_file(const std::string& path)
{
    if (path == "-") {
        std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        return run(text, "(standard input)");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return ActionResult::failure("cannot read the script " + path);
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        return ActionResult::failure("cannot read the script " + path);
    return run(text, path);
}

// Reports the dialogs added since the last call, using two counters into lists that the viewer
// keeps growing. An unexpected dialog does not stop the script: it is stored with the current line
// number and turns up in end_of_script_problems().
void SessionRunner::note_new_dialogs()
{
    // Indexed by the Windows message box results, where 1 is OK and 7 is No; slot 0 is unused. An
    // answer outside 1 to 7 shows as a question mark.
    static const char* const kAnswerNames[] = {"", "ok", "cancel", "abort", "retry", "ignore", "yes", "no"};
    const std::vector<UnexpectedDialog>& answered = m_viewer.dialogs().answered();
    for (; m_answered_seen < answered.size(); ++m_answered_seen) {
        const UnexpectedDialog& box = answered[m_answered_seen];
        const char* name = box.answer >= 1 && box.answer <= 7 ? kAnswerNames[box.answer] : "?";
        std::string text = win::utf16_to_utf8(box.text);
        // Keeps a box with several lines of text on a single line of the transcript, so that the
        // indentation stays readable.
        std::replace(text.begin(), text.end(), '\n', ' ');
        say("message box \"" + text + "\" answered " + name);
    }
    const std::vector<UnexpectedDialog>& unexpected = m_viewer.dialogs().unexpected();
    for (; m_dialogs_seen < unexpected.size(); ++m_dialogs_seen) {
        std::string text = "unexpected " + unexpected[m_dialogs_seen].to_string();
        say(text);
        m_unexpected.emplace_back(m_line, std::to_string(m_line) + ": " + text);
    }
}

std::vector<std::string> SessionRunner::end_of_script_problems() const
{
    std::vector<std::pair<int, std::string>> problems = m_unexpected;

    // The answers are taken in order, so those left are the last ones queued of each kind.
    std::map<AnswerQueue, std::size_t> left{
        {AnswerQueue::box, m_viewer.dialogs().box_answers_left()},
        {AnswerQueue::dialog, m_viewer.dialogs().file_answers_left()},
        {AnswerQueue::window, m_viewer.dialogs().window_answers_left()},
        {AnswerQueue::menu, m_viewer.dialogs().menu_answers_left()},
    };
    const std::map<AnswerQueue, const char*> asker{{AnswerQueue::box, "message box"},
                                                   {AnswerQueue::dialog, "dialog"},
                                                   {AnswerQueue::window, "modal window"},
                                                   {AnswerQueue::menu, "popup menu"}};
    for (auto it = m_answers.rbegin(); it != m_answers.rend(); ++it) {
        std::size_t& count = left[it->queue];
        if (count == 0)
            continue;
        --count;
        problems.emplace_back(it->line, std::to_string(it->line) + ": the answer " + it->text + " was never used: no " +
                                            asker.at(it->queue) + " asked for it");
    }
    for (const QueuedPress& press : m_presses)
        problems.emplace_back(press.line, std::to_string(press.line) + ": the press of " + in_quotes(press.control) +
                                              " never came: the clock did not move on far enough");

    // Stable, so problems of the same line keep the order they were added in: unexpected dialogs,
    // then unused answers, then presses.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> lines;
    for (auto& problem : problems)
        lines.push_back(std::move(problem.second));
    return lines;
}

// The extension decides between a project, which the viewer opens itself, and a model, which needs
// the opener held in m_model_opener. Warnings from reading the model are shown for both and do not
// make the line fail.
ActionResult SessionRunner::open(const ScriptLine& line)
{
    const std::string& path = line.words[0];
    if (has_project_extension(path)) {
        if (ActionResult opened = m_viewer.open_project(path); !opened)
            return opened;
        say("opened the project " + m_viewer.project().project_path() + " with the model " +
            m_viewer.project().model_path());
    } else {
        if (!m_model_opener)
            return ActionResult::failure("cannot open the model " + path + ": this talmera has no model reader");
        if (ActionResult opened = m_model_opener(path); !opened)
            return opened;
        say("opened the model " + absolute_path(path));
    }
    for (const IfcReadWarning& warning : m_viewer.model_warnings())
        say("warning: " + warning.message());
    return ActionResult::success();
}

// Works on the project file itself and not on the project open in the viewer. The file is read
// whole, changed in memory and written back.
ActionResult SessionRunner::remove_sub_file(const ScriptLine& line)
{
    const std::string& path = line.words[0];
    const std::string& name = line.words[1];
    ProjectContents contents;
    if (ActionResult read = read_project_file(path, contents); !read)
        return read;
    // The name is erased from both collections, as the sum evaluates both sides. If neither held
    // it, the action fails before anything is written and the file keeps its contents.
    if (contents.sub_files.erase(name) + contents.packed_sub_files.erase(name) == 0)
        return ActionResult::failure("the project " + path + " has no sub-file " + in_quotes(name));
    if (ActionResult written = write_project_file(path, contents); !written)
        return written;
    say("removed the sub-file " + name + " from the project file " + absolute_path(path));
    return ActionResult::success();
}

// The caption is first resolved to a control id, narrowed by the third word if the line has the
// form CAPTION in WITHIN, and the click then goes by that id, just as for click-id.
ActionResult SessionRunner::click(const ScriptLine& line)
{
    std::u16string within = line.words.size() == 3 ? utf16(line.words[2]) : std::u16string();
    std::uint32_t id = 0;
    if (ActionResult found = m_viewer.ribbon().find_in_ribbon(utf16(line.words[0]), within, id); !found)
        return found;
    if (ActionResult clicked = m_viewer.click_button(id); !clicked)
        return clicked;
    say("clicked #" + std::to_string(id) + " " + in_quotes(line.words[0]));
    return ActionResult::success();
}

ActionResult SessionRunner::click_context(const ScriptLine& line)
{
    std::u16string within = line.words.size() == 3 ? utf16(line.words[2]) : std::u16string();
    m_viewer.open_context_menu();
    std::uint32_t id = 0;
    // A caption that is not found must not leave the menu open behind the failure, so it is closed
    // before returning.
    if (ActionResult found = m_viewer.ribbon().find_in_context_menu(utf16(line.words[0]), within, id); !found) {
        m_viewer.ribbon().close_context_menu();
        return ActionResult::failure("in the context menu: " + found.error);
    }
    if (ActionResult clicked = m_viewer.click_context_entry(id); !clicked)
        return clicked;
    say("clicked the context entry #" + std::to_string(id) + " " + in_quotes(line.words[0]));
    return ActionResult::success();
}

// Queues an answer ahead of the dialog that will ask for it, so the line has to stand before the
// one that brings the dialog up. Each branch also records the line and the queue in m_answers; the
// two must go together, or end_of_script_problems() would blame the wrong line. File, folder,
// colour, text and cancelled dialogs share one queue there.
ActionResult SessionRunner::answer(const ScriptLine& line)
{
    using Kind = ScriptedDialogs::DialogKind;
    const std::string& what = line.words[0];
    ScriptedDialogs& dialogs = m_viewer.dialogs();
    if (what == "file" || what == "folder") {
        // A real dialog hands back a full path.
        std::string path = absolute_path(line.words[1]);
        dialogs.queue_dialog_value(what == "file" ? Kind::open : Kind::folder, utf16(path));
        m_answers.push_back({m_line, AnswerQueue::dialog, what + " " + path});
        say("the next " + std::string(what == "file" ? "file" : "folder") + " dialog chooses " + path);
    } else if (what == "color") {
        dialogs.queue_dialog_value(Kind::color, utf16(line.words[1]));
        m_answers.push_back({m_line, AnswerQueue::dialog, "color " + line.words[1]});
        say("the next colour dialog chooses " + line.words[1]);
    } else if (what == "text") {
        dialogs.queue_dialog_value(Kind::input, utf16(line.words[1]));
        m_answers.push_back({m_line, AnswerQueue::dialog, "text " + in_quotes(line.words[1])});
        say("the next input dialog answers " + in_quotes(line.words[1]));
    } else if (what == "dialog") {
        dialogs.queue_dialog_cancel();
        m_answers.push_back({m_line, AnswerQueue::dialog, "dialog cancel"});
        say("the next dialog is cancelled");
    } else if (what == "window") {
        dialogs.queue_window_answer(line.words[1] == "ok" ? kIdOk : kIdCancel);
        m_answers.push_back({m_line, AnswerQueue::window, "window " + line.words[1]});
        say("the next modal window answers " + line.words[1]);
    } else if (what == "menu") {
        dialogs.queue_menu_answer(utf16(line.words[1]));
        m_answers.push_back({m_line, AnswerQueue::menu, "menu " + in_quotes(line.words[1])});
        say("the next popup menu clicks " + in_quotes(line.words[1]));
    } else {
        // check_answer() has made sure that the word is one of these names, so exactly one answer
        // is queued for the one recorded below.
        for (const AnswerName& answer : kAnswers) {
            if (what == answer.name)
                dialogs.queue_message_box_answer(answer.answer);
        }
        m_answers.push_back({m_line, AnswerQueue::box, what});
        say("the next message box answers " + what);
    }
    return ActionResult::success();
}

// Offers the message to each plug-in and does not stop at the first taker. An empty result means
// the plug-in takes no messages at all and is passed over, while a refusal still counts as
// delivered. The line succeeds even if nobody takes it.
ActionResult SessionRunner::message(const ScriptLine& line)
{
    int code = 0;
    parse_number(line.words[0], code);
    std::u16string text = line.words.size() == 2 ? utf16(line.words[1]) : std::u16string();
    bool delivered = false;
    for (const auto& plugin : m_viewer.plugins()) {
        std::optional<bool> taken = plugin->send_message(text, code);
        if (!taken)
            continue;
        delivered = true;
        say("message " + line.words[0] + (*taken ? " taken" : " refused"));
    }
    if (!delivered)
        say("message " + line.words[0] + ": no plug-in takes messages");
    return ActionResult::success();
}

// Keeps the printed lines, trimmed, for the expect lines that follow; each print replaces what the
// one before left. The "(nothing)" note is only said and not kept, so an expect cannot match it.
ActionResult SessionRunner::print(const ScriptLine& line)
{
    m_printed.clear();
    m_printed_line = 0;
    std::string text;
    if (ActionResult printed = m_printers.at(line.words[0])(text); !printed)
        return printed;
    std::istringstream lines(text);
    for (std::string printed; std::getline(lines, printed);) {
        say(printed);
        m_printed.push_back(trimmed(printed));
    }
    if (m_printed.empty())
        say("(nothing)");
    // Set only after the printer has succeeded, and even when it printed nothing. That lets
    // expect-not succeed on an empty print, while expect() still tells it apart from no print at
    // all, which is 0.
    m_printed_line = m_line;
    return ActionResult::success();
}

// Compares whole lines, ignoring blanks at the ends: "need save: yes" matches only that full line,
// and "need save" alone does not.
ActionResult SessionRunner::expect(const ScriptLine& line, bool present)
{
    if (m_printed_line == 0)
        return ActionResult::failure(line.action + " has nothing to look at: no print came before it");
    std::string wanted = trimmed(line.rest);
    bool found = std::find(m_printed.begin(), m_printed.end(), wanted) != m_printed.end();
    if (found == present)
        return ActionResult::success();
    std::string where = "what line " + std::to_string(m_printed_line) + " printed";
    return ActionResult::failure(present ? "expected the line " + in_quotes(wanted) + " in " + where
                                         : "did not expect the line " + in_quotes(wanted) + " in " + where);
}

// Adds up the viewer's own tab sheet placements and whatever the optional event pump reports.
// Without a pump only the first are counted.
ActionResult SessionRunner::deliver_events()
{
    int delivered = m_viewer.deliver_tab_sheet_placements();
    if (m_event_pump)
        delivered += m_event_pump();
    say("delivered " + std::to_string(delivered) + (delivered == 1 ? " event" : " events"));
    return ActionResult::success();
}

ActionResult SessionRunner::print_project(std::string& out)
{
    const Project& project = m_viewer.project();
    out += "project: " + (project.project_open() ? project.project_path() : std::string("none")) + "\n";
    out += "model: " + (project.model_path().empty() ? std::string("none") : project.model_path()) + "\n";
    for (const auto& [name, content] : project.sub_files())
        out += "sub-file " + name + ": " + std::to_string(content.size()) + " bytes\n";
    out += std::string("need save: ") + (project.need_save() ? "yes" : "no") + "\n";
    return ActionResult::success();
}

// Collects what the plug-ins would save without writing a project file. They are fired between
// begin_save() and end_save() as in a save, and the written data is copied out before the save is
// ended. The calls logged on the way are cut off again, so a later print of the calls does not
// show them.
std::map<std::string, std::string> SessionRunner::scratch_save()
{
    Project& project = m_viewer.project();
    std::size_t calls_before = m_viewer.calls().calls().size();
    bool need_save = project.need_save();
    project.begin_save();
    for (const auto& plugin : m_viewer.plugins())
        plugin->fire(HostEvent::save_tlm);
    std::map<std::string, std::string> written = project.written();
    project.end_save(false, {});
    // A plug-in may change its data as it is asked for it (an edit it ends first): that change is
    // still unsaved, whatever the mark said before.
    project.set_need_save(need_save || project.need_save());
    m_viewer.calls().truncate(calls_before);
    return written;
}

// The state is used without a null test because check_printer() has already refused lines with an
// unknown one. Four words can only mean that the last is "default".
ActionResult SessionRunner::add_printer_line(const ScriptLine& line)
{
    const PrinterState* state = printer_state(line.words[2]);
    bool is_default = line.words.size() == 4;
    m_viewer.desktop().add_printer({utf16(line.words[0]), utf16(line.words[1]), state->attributes, state->status},
                                   is_default);
    say("the spooler lists the printer " + in_quotes(line.words[0]) + ", " + line.words[2] +
        (is_default ? ", the default" : ""));
    return ActionResult::success();
}

// Without a number the latest request is opened: with three requests the number is 3 and the index
// 2. The number can be 0 only when there are no requests, as the check refuses a written 0;
// stopping there keeps the subtraction from wrapping round. The request is read by index only
// after the desktop has opened it.
ActionResult SessionRunner::shell_open(const ScriptLine& line)
{
    std::size_t count = m_viewer.desktop().shell_requests().size();
    std::uint32_t number = static_cast<std::uint32_t>(count);
    if (!line.words.empty())
        parse_number(line.words[0], number);
    if (number == 0)
        return ActionResult::failure("no document was given to the shell to open");
    if (ActionResult opened = m_viewer.desktop().open_shell_request(number - 1); !opened)
        return opened;
    say("opened " + utf8(m_viewer.desktop().shell_requests()[number - 1].file));
    return ActionResult::success();
}

}

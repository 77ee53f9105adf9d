#include "platform/viewer/SessionRunner.h"

#include "platform/viewer/ProjectFile.h"
#include "platform/viewer/Viewer.h"
#include "platform/win/CodePages.h"
#include "platform/win/Spooler.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <utility>

namespace talmera {

namespace {

struct AnswerName {
    const char* name;
    int answer;
};
constexpr AnswerName kAnswers[] = {{"yes", kIdYes}, {"no", kIdNo}, {"cancel", kIdCancel}, {"ok", kIdOk}};

std::u16string utf16(const std::string& text) { return win::utf8_to_utf16(text); }
std::string utf8(const std::u16string& text) { return win::utf16_to_utf8(text); }

// How a printer of the spooler stands, as a session names it.
struct PrinterState {
    const char* name;
    std::uint32_t attributes;
    std::uint32_t status;
};
constexpr PrinterState kPrinterStates[] = {
    {"ready", 0, 0},
    {"offline", PRINTER_ATTRIBUTE_WORK_OFFLINE, 0},
    {"paused", 0, PRINTER_STATUS_PAUSED},
    {"error", 0, PRINTER_STATUS_ERROR},
};

const PrinterState* printer_state(const std::string& name)
{
    for (const PrinterState& state : kPrinterStates) {
        if (name == state.name)
            return &state;
    }
    return nullptr;
}

std::string in_quotes(const std::string& text) { return '"' + text + '"'; }

std::string trimmed(std::string_view text)
{
    const char* blanks = " \t\r\n\v\f";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

template <typename Number>
bool parse_number(const std::string& text, Number& value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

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

std::string check_answer(const ScriptLine& line)
{
    if (line.words[0] == "file")
        return line.words.size() == 2 ? std::string() : "usage: answer file PATH";
    bool known = std::any_of(std::begin(kAnswers), std::end(kAnswers),
                             [&](const AnswerName& answer) { return line.words[0] == answer.name; });
    if (!known || line.words.size() != 1)
        return "usage: answer yes|no|cancel|ok, or answer file PATH";
    return {};
}

std::string check_printer(const ScriptLine& line)
{
    if (printer_state(line.words[2]) != nullptr && (line.words.size() == 3 || line.words[3] == "default"))
        return {};
    return "usage: printer NAME PORT ready|offline|paused|error [default]";
}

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
}

void SessionRunner::add_action(Action action)
{
    std::string name = action.name;
    m_actions[name] = std::move(action);
}

void SessionRunner::add_printer(std::string what, Printer printer) { m_printers[std::move(what)] = std::move(printer); }

void SessionRunner::say(const std::string& line) { m_out << "  " << line << "\n"; }

void SessionRunner::add_builtin_actions()
{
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
                    std::uint32_t id = 0;
                    parse_number(line.words[0], id);
                    if (ActionResult clicked = m_viewer.click_button(id); !clicked)
                        return clicked;
                    say("clicked #" + line.words[0]);
                    return ActionResult::success();
                }});
    add_action({"context", "context CAPTION [in WITHIN]", 1, 3, false, check_caption_within,
                bind(&SessionRunner::click_context)});
    add_action({"answer", "answer yes|no|cancel|ok, or answer file PATH", 1, 2, false, check_answer,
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
    add_action({"expect", "expect TEXT", 1, kAnyCount, true, nullptr,
                [this](const ScriptLine& line) { return expect(line, true); }});
    add_action({"expect-not", "expect-not TEXT", 1, kAnyCount, true, nullptr,
                [this](const ScriptLine& line) { return expect(line, false); }});
    add_action({"events", "events", 0, 0, false, nullptr, [this](const ScriptLine&) { return deliver_events(); }});
    add_action({"printer", "printer NAME PORT ready|offline|paused|error [default]", 3, 4, false, check_printer,
                bind(&SessionRunner::add_printer_line)});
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
    add_printer("calls", [this](std::string& out) {
        for (const HostCall& call : m_viewer.calls().calls())
            out += call.to_string() + "\n";
        m_viewer.calls().clear();
        return ActionResult::success();
    });
    add_printer("ribbon", [this](std::string& out) {
        out = m_viewer.ribbon().dump();
        return ActionResult::success();
    });
    add_printer("context", [this](std::string& out) {
        // A right click to look at the menu, then Escape.
        m_viewer.open_context_menu();
        out = m_viewer.ribbon().dump_context_menu();
        m_viewer.ribbon().close_context_menu();
        return ActionResult::success();
    });
    add_printer("project", [this](std::string& out) { return print_project(out); });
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

std::string SessionRunner::check_line(const ScriptLine& line) const
{
    const Action& action = m_actions.at(line.action);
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

    m_line = 0;
    m_printed.clear();
    m_printed_line = 0;
    m_answers.clear();
    m_unexpected.clear();
    m_dialogs_seen = m_viewer.dialogs().unexpected().size();
    m_answered_seen = m_viewer.dialogs().answered().size();

    for (const ScriptLine& line : lines) {
        m_out << line.number << "> " << line.action << (line.rest.empty() ? "" : " ") << line.rest << "\n";
        m_line = line.number;
        ActionResult done = m_actions.at(line.action).run(line);
        note_new_dialogs();
        if (!done)
            return ActionResult::failure(name + ":" + std::to_string(line.number) + ": " + done.error);
    }

    std::vector<std::string> problems = end_of_script_problems();
    for (std::string& problem : problems)
        problem = name + ":" + problem;
    return problems.empty() ? ActionResult::success() : ActionResult::failure(join(problems));
}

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

void SessionRunner::note_new_dialogs()
{
    static const char* const kAnswerNames[] = {"", "ok", "cancel", "abort", "retry", "ignore", "yes", "no"};
    const std::vector<UnexpectedDialog>& answered = m_viewer.dialogs().answered();
    for (; m_answered_seen < answered.size(); ++m_answered_seen) {
        const UnexpectedDialog& box = answered[m_answered_seen];
        const char* name = box.answer >= 1 && box.answer <= 7 ? kAnswerNames[box.answer] : "?";
        std::string text = win::utf16_to_utf8(box.text);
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
    std::size_t boxes_left = m_viewer.dialogs().box_answers_left();
    std::size_t files_left = m_viewer.dialogs().file_answers_left();
    for (auto it = m_answers.rbegin(); it != m_answers.rend(); ++it) {
        std::size_t& left = it->file ? files_left : boxes_left;
        if (left == 0)
            continue;
        --left;
        std::string dialog = it->file ? "open-file dialog" : "message box";
        problems.emplace_back(it->line, std::to_string(it->line) + ": the answer " + it->text + " was never used: no " +
                                            dialog + " asked for it");
    }

    std::stable_sort(problems.begin(), problems.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> lines;
    for (auto& problem : problems)
        lines.push_back(std::move(problem.second));
    return lines;
}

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

ActionResult SessionRunner::remove_sub_file(const ScriptLine& line)
{
    const std::string& path = line.words[0];
    const std::string& name = line.words[1];
    ProjectContents contents;
    if (ActionResult read = read_project_file(path, contents); !read)
        return read;
    if (contents.sub_files.erase(name) == 0)
        return ActionResult::failure("the project " + path + " has no sub-file " + in_quotes(name));
    if (ActionResult written = write_project_file(path, contents); !written)
        return written;
    say("removed the sub-file " + name + " from the project file " + absolute_path(path));
    return ActionResult::success();
}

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
    if (ActionResult found = m_viewer.ribbon().find_in_context_menu(utf16(line.words[0]), within, id); !found) {
        m_viewer.ribbon().close_context_menu();
        return ActionResult::failure("in the context menu: " + found.error);
    }
    if (ActionResult clicked = m_viewer.click_context_entry(id); !clicked)
        return clicked;
    say("clicked the context entry #" + std::to_string(id) + " " + in_quotes(line.words[0]));
    return ActionResult::success();
}

ActionResult SessionRunner::answer(const ScriptLine& line)
{
    if (line.words[0] == "file") {
        // A real dialog hands back a full path.
        std::string path = absolute_path(line.words[1]);
        m_viewer.dialogs().queue_open_file(utf16(path));
        m_answers.push_back({m_line, true, "file " + path});
        say("the next open-file dialog chooses " + path);
        return ActionResult::success();
    }
    for (const AnswerName& answer : kAnswers) {
        if (line.words[0] == answer.name)
            m_viewer.dialogs().queue_message_box_answer(answer.answer);
    }
    m_answers.push_back({m_line, false, line.words[0]});
    say("the next message box answers " + line.words[0]);
    return ActionResult::success();
}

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
    m_printed_line = m_line;
    return ActionResult::success();
}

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
    project.set_need_save(need_save);
    m_viewer.calls().truncate(calls_before);
    return written;
}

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

// The session script's actions on the plug-ins' own windows. Each plug-in carries its own copy of
// the platform, so its windows are reached through the automation entry its module exports; the
// runner attaches a host to it that answers the plug-in's modal windows, common dialogs, popup
// menus and message boxes from the script.

#include "platform/viewer/SessionRunner.h"
#include "platform/viewer/Viewer.h"
#include "platform/win/CodePages.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace talmera {

namespace {

std::string in_quotes(const std::string& text) { return '"' + text + '"'; }

// What one run of the module's entry reported.
struct Reports {
    SessionRunner* runner;
    // Where printed lines are gathered; null sends them to say() instead.
    std::string* printed;
    std::string error;
};

// The module calls this for each thing it reports, with the Reports of the current call as
// `context`. When a call reports several errors, the last one stays.
void report(void* context, int kind, const char* text)
{
    auto* reports = static_cast<Reports*>(context);
    if (kind == kAutomationPrinted && reports->printed != nullptr)
        *reports->printed += std::string(text) + "\n";
    else if (kind == kAutomationError)
        reports->error = text;
    else
        reports->runner->say(text);
}

// One row of the table that add_window_actions turns into script actions. The module carries the
// action out, so a row needs only its wording and its word counts.
struct WindowAction {
    const char* name;
    const char* usage;
    std::size_t min_words;
    std::size_t max_words;
};

constexpr WindowAction kWindowActions[] = {
    {"window", "window CAPTION", 1, 1},
    {"close", "close", 0, 0},
    {"press", "press CONTROL [in MENU], or press CONTROL after MS", 1, 3},
    {"type", "type TEXT [in CONTROL]", 1, 3},
    {"key", "key KEY...", 1, SessionRunner::kAnyCount},
    {"pick", "pick ENTRY in CONTROL", 3, 3},
    {"set", "set CONTROL VALUE", 2, 2},
    {"cell", "cell ROW COLUMN [shift|ctrl|right|middle], cell ROW check, or cell header COLUMN|check", 2, 3},
    {"edit", "edit ROW COLUMN VALUE", 3, 3},
    {"screenshot", "screenshot PATH", 1, 1},
};

// The forms with "in" check that the "in" is there.
std::string check_in(const ScriptLine& line, const char* usage)
{
    // Two words fit no form: the short one has one word, the one with "in" has three. So `type
    // abc` and `type abc in Name` pass, `type abc to Name` does not.
    if (line.words.size() == 2 || (line.words.size() == 3 && line.words[1] != "in"))
        return std::string("usage: ") + usage;
    return {};
}

// MS of `after MS`: whole milliseconds.
std::string check_delay(const std::string& ms)
{
    // At most nine digits, so 999999999 is the largest delay: std::stoull in the press action
    // cannot overflow on it, nor can the step to microseconds in queue_press.
    bool digits = !ms.empty() && ms.size() <= 9 &&
                  std::all_of(ms.begin(), ms.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? std::string() : "usage: press CONTROL after MS (MS whole milliseconds)";
}

}

// Registers the table's actions and the printers, then fills m_automation_host, which
// attach_window_modules hands to the modules. The host's callbacks capture nothing and get the
// runner back from `context`, so the runner must stay at its address while a module is attached.
void SessionRunner::add_window_actions()
{
    for (const WindowAction& action : kWindowActions) {
        std::string name = action.name;
        std::function<std::string(const ScriptLine&)> check;
        if (name == "press" || name == "type" || name == "pick") {
            const char* usage = action.usage;
            check = [usage](const ScriptLine& line) { return check_in(line, usage); };
        }
        // press has two forms of three words, so this replaces the check set above: `press OK
        // after 500` goes to check_delay, `press Copy in Edit` to check_in.
        if (name == "press") {
            check = [](const ScriptLine& line) {
                if (line.words.size() == 3 && line.words[1] == "after")
                    return check_delay(line.words[2]);
                return check_in(line, "press CONTROL [in MENU], or press CONTROL after MS");
            };
        }
        add_action({name, action.usage, action.min_words, action.max_words, false, check,
                    [this, name](const ScriptLine& line) {
                        // A delayed press does not reach the module from here; deliver_due_presses
                        // sends it as a plain press once it is due.
                        if (name == "press" && line.words.size() == 3 && line.words[1] == "after")
                            return queue_press(line.words[0], std::stoull(line.words[2]));
                        // The module gets the action's name as the first word: `key Tab Enter`
                        // arrives as key, Tab, Enter.
                        std::vector<std::string> words{name};
                        words.insert(words.end(), line.words.begin(), line.words.end());
                        return run_window_action(words, nullptr);
                    }});
    }
    // Capturing `what` as a pointer holds because the names are string literals.
    for (const char* what : {"window", "windows", "clipboard"}) {
        add_printer(what, [this, what](std::string& out) { return run_window_action({"print", what}, &out); });
    }
    add_printer("sheets", [this](std::string& out) { return print_sheets(out); });

    m_automation_host.context = this;
    // `window` has to stay valid until run_inside_modal returns, as still_open may be asked about
    // it up to then.
    m_automation_host.modal = [](void* context, const char* caption, int (*still_open)(void*), void* window) {
        return static_cast<SessionRunner*>(context)->run_inside_modal(
            caption, [still_open, window] { return still_open(window) != 0; });
    };
    m_automation_host.dialog = [](void* context, int kind, const char* title) -> const char* {
        auto* runner = static_cast<SessionRunner*>(context);
        static const char* const kNames[] = {"open file", "save file", "colour", "folder", "input"};
        const char* name = kind >= 0 && kind <= 4 ? kNames[kind] : "?";
        // The cast relies on DialogKind numbering its kinds from 0 to 4 in the order of kNames. A
        // kind outside that range is shown as "?" and passed on as 4.
        auto dialog_kind = static_cast<ScriptedDialogs::DialogKind>(kind >= 0 && kind <= 4 ? kind : 4);
        std::optional<std::u16string> value =
            runner->m_viewer.dialogs().common_dialog(dialog_kind, win::utf8_to_utf16(title));
        if (!value)
            return nullptr;
        // The module receives a pointer into this string, so it has to copy the value before the
        // next dialog or menu answer replaces it.
        runner->m_dialog_value = win::utf16_to_utf8(*value);
        runner->say(std::string("the ") + name + " dialog " + in_quotes(title) + " chose " + runner->m_dialog_value);
        return runner->m_dialog_value.c_str();
    };
    m_automation_host.menu = [](void* context, const char* name) -> const char* {
        auto* runner = static_cast<SessionRunner*>(context);
        std::optional<std::u16string> entry = runner->m_viewer.dialogs().popup_menu(win::utf8_to_utf16(name));
        if (!entry)
            return nullptr;
        // Shares the string with the dialogs, so an answer here ends the life of the pointer a
        // dialog returned earlier.
        runner->m_dialog_value = win::utf16_to_utf8(*entry);
        return runner->m_dialog_value.c_str();
    };
    // Text and caption change places on the way: the module passes the text first, the viewer's
    // message_box takes the caption first.
    m_automation_host.message_box = [](void* context, const char* text, const char* caption, unsigned flags) {
        auto* runner = static_cast<SessionRunner*>(context);
        return runner->m_viewer.dialogs().message_box(win::utf8_to_utf16(caption), win::utf8_to_utf16(text), flags);
    };
}

void SessionRunner::attach_window_modules()
{
    // Detaching first makes a second call harmless to the list: no module stands in it twice, and
    // m_current_module starts at 0 again.
    detach_window_modules();
    for (const auto& plugin : m_viewer.plugins()) {
        auto attach = reinterpret_cast<PlatformAutomationAttach>(plugin->module().symbol(kPlatformAutomationAttach));
        auto run = reinterpret_cast<PlatformAutomationRun>(plugin->module().symbol(kPlatformAutomationRun));
        // Both entries are needed; a plug-in that lacks one is passed over and the others still
        // attach.
        if (attach == nullptr || run == nullptr)
            continue;
        attach(&m_automation_host);
        m_window_modules.push_back({attach, run});
    }
}

void SessionRunner::detach_window_modules()
{
    // Null takes the place of the pointer to m_automation_host, which must not be used once the
    // runner is gone.
    for (const WindowModule& module : m_window_modules)
        module.attach(nullptr);
    m_window_modules.clear();
    m_current_module = 0;
}

ActionResult SessionRunner::print_sheets(std::string& out)
{
    for (const auto& sheet : m_viewer.tab_sheets().sheets()) {
        // The sheet's window is the host's; the plug-in module knows what it placed there.
        std::string placed;
        // Words are text, so the window travels as its address in decimal. `handle` has to outlive
        // the calls, since `words` points into it.
        std::string handle = std::to_string(reinterpret_cast<std::uintptr_t>(sheet->window()));
        const char* words[] = {"print", "placed", handle.c_str()};
        for (const WindowModule& module : m_window_modules) {
            // All modules add to the same `placed`. An error stays in this Reports and goes with
            // it, so it does not fail the print.
            Reports reports{this, &placed, {}};
            module.run(3, words, report, &reports);
        }
        if (!placed.empty() && placed.back() == '\n')
            placed.pop_back();
        // report() ends each printed line with a newline: two lines A and B lose the last newline
        // above and become "A;B" here, which keeps a sheet on one line.
        std::replace(placed.begin(), placed.end(), '\n', ';');
        out += "sheet " + std::to_string(sheet->id) + " " + in_quotes(win::utf16_to_utf8(sheet->caption)) + ": " +
               (sheet->visible ? "shown" : "hidden") + (m_viewer.tab_sheets().active() == sheet->id ? ", active" : "") +
               ", holds " + (placed.empty() ? std::string("nothing") : placed) + "\n";
    }
    return ActionResult::success();
}

ActionResult SessionRunner::run_window_action(const std::vector<std::string>& words, std::string* printed)
{
    if (m_window_modules.empty())
        return ActionResult::failure("no plug-in module offers its windows to the script");
    // These point into the strings of `words`, which must stay unchanged until the module has
    // returned.
    std::vector<const char*> arguments;
    for (const std::string& word : words)
        arguments.push_back(word.c_str());
    auto run_in = [&](std::size_t index, Reports& reports) {
        return m_window_modules[index].run(static_cast<int>(arguments.size()), arguments.data(), report, &reports) != 0;
    };

    // A window is looked for in every module, and its module takes the actions that follow.
    if (words[0] == "window" && m_window_modules.size() > 1) {
        std::string first_error;
        for (std::size_t index = 0; index < m_window_modules.size(); ++index) {
            // A new Reports for each try keeps one module's error from passing as another's.
            Reports reports{this, printed, {}};
            if (run_in(index, reports)) {
                m_current_module = index;
                return ActionResult::success();
            }
            if (first_error.empty())
                first_error = reports.error;
        }
        // No module knew the window: the first error that had a text is reported, and
        // m_current_module stays as it was.
        return ActionResult::failure(first_error);
    }
    // With a single module `window` comes here too, as there is nothing to search.
    Reports reports{this, printed, {}};
    if (!run_in(m_current_module, reports))
        return ActionResult::failure(reports.error);
    return ActionResult::success();
}

}

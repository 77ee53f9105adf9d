#pragma once
// Plays a session script against the viewer: a user's actions one line at a time (open, click,
// answer, save...), prints what happened, and checks `expect` lines against what the last
// `print` printed. The whole script is checked before its first line runs. A failing line stops
// the script; at its end every queued answer must have been used and no dialog may have come
// unexpected. Actions and printers are tables, so the model's actions join with add_action and
// add_printer, and the program adds printers of the plug-ins' own formats, which the host does
// not read.

#include "platform/automation/AutomationAbi.h"
#include "platform/viewer/ActionResult.h"
#include "platform/viewer/SessionClock.h"
#include "platform/viewer/SessionScript.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talmera {

class Viewer;

class SessionRunner {
public:
    static constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);

    // One action of the script language.
    struct Action {
        std::string name;
        // How the action is written, shown when a line does not match it.
        std::string usage;
        // How many arguments the line may have; with `takes_rest` the rest of the line is one
        // text, required when min_words is not 0.
        std::size_t min_words{0};
        std::size_t max_words{0};
        bool takes_rest{false};
        // Further checks of the arguments before the script runs: an error, or empty.
        std::function<std::string(const ScriptLine&)> check;
        std::function<ActionResult(const ScriptLine&)> run;
    };
    // Writes what `print WHAT` shows.
    using Printer = std::function<ActionResult(std::string& out)>;
    // Opens a file that is no project: a model file.
    using ModelOpener = std::function<ActionResult(const std::string& path)>;
    // Delivers the model's queued events; answers how many went out.
    using EventPump = std::function<int()>;

    // While a script runs, the runner drives the windows of every loaded plug-in that exports the
    // automation entry, and answers for the user there.
    SessionRunner(Viewer& viewer, std::ostream& out);
    ~SessionRunner();
    SessionRunner(const SessionRunner&) = delete;
    SessionRunner& operator=(const SessionRunner&) = delete;

    // Adds the action, or replaces the one of the same name.
    void add_action(Action action);
    void add_printer(std::string what, Printer printer);
    void set_model_opener(ModelOpener opener) { m_model_opener = std::move(opener); }
    void set_event_pump(EventPump pump) { m_event_pump = std::move(pump); }

    // Runs the script; `name` (its path) starts every message, as "name:line: what went wrong".
    ActionResult run(std::string_view script, const std::string& name);
    // Reads the script file, or standard input for "-", and runs it.
    ActionResult run_file(const std::string& path);

    Viewer& viewer() { return m_viewer; }
    // Why the last run skipped the rest of its script (a `needs` whose file is absent); empty
    // when it ran to its end or failed.
    const std::string& skipped() const { return m_skipped; }
    // What the plug-ins save at this moment, sub-file name to bytes, for printers of their
    // content. They save into a project that goes nowhere: no file is written, the open project
    // and its mark stay as they were, and the calls of this save are not the user's.
    std::map<std::string, std::string> scratch_save();
    // One line of what happened, under the echoed script line.
    void say(const std::string& line);

private:
    enum class AnswerQueue { box, dialog, window, menu };
    struct QueuedAnswer {
        int line;
        AnswerQueue queue;
        std::string text;
    };
    // A plug-in module whose windows the script drives.
    struct WindowModule {
        PlatformAutomationAttach attach;
        PlatformAutomationRun run;
    };

    void add_builtin_actions();
    void add_builtin_printers();
    // Opening model files, selecting, hovering, and printing the selection and the colours.
    void add_model_actions();
    // The plug-ins' windows: window, close, press, type, key, pick, set, cell, edit, screenshot,
    // print window and print windows.
    void add_window_actions();
    // Time: clock virtual, wait MS, and the presses queued with press CONTROL after MS.
    void add_time_actions();
    // Queues a press of the control in the current window until the clock has moved `ms` on.
    ActionResult queue_press(const std::string& control, std::uint64_t ms);
    // The screen's turn: the queued presses that are due, in order.
    void deliver_due_presses();
    void attach_window_modules();
    void detach_window_modules();
    // Runs the action in the plug-in module that has the current window (the first one that
    // knows the window for `window`); printed lines go to `printed` when given.
    ActionResult run_window_action(const std::vector<std::string>& words, std::string* printed);
    // Each tab sheet: id, caption, shown or hidden, active, and the plug-in window placed in it.
    ActionResult print_sheets(std::string& out);
    // A plug-in's modal window came up: the queued window answer, or the next lines run inside
    // the window, echoed indented, while it stays open. Answers the modal result, or 0.
    int run_inside_modal(const std::string& caption, const std::function<bool()>& still_open);
    // Runs the next line of the script; false when it failed (the failure is kept).
    bool run_next_line();
    // A line for the viewer's own window (open, click, click-id, context, save, select, hover)
    // while a plug-in's modal window has disabled it: says that nothing changes and answers true.
    bool aimed_at_disabled_viewer(const std::string& action);
    std::string check_line(const ScriptLine& line) const;
    void note_new_dialogs();
    std::vector<std::string> end_of_script_problems() const;

    ActionResult open(const ScriptLine& line);
    // Takes a sub-file out of a project file on disk, as another program might; the open
    // project is not touched.
    ActionResult remove_sub_file(const ScriptLine& line);
    ActionResult click(const ScriptLine& line);
    ActionResult click_context(const ScriptLine& line);
    ActionResult answer(const ScriptLine& line);
    ActionResult message(const ScriptLine& line);
    ActionResult print(const ScriptLine& line);
    ActionResult expect(const ScriptLine& line, bool present);
    ActionResult deliver_events();
    ActionResult add_printer_line(const ScriptLine& line);
    ActionResult shell_open(const ScriptLine& line);
    ActionResult print_project(std::string& out);

    Viewer& m_viewer;
    std::ostream& m_out;
    std::map<std::string, Action> m_actions;
    std::map<std::string, Printer> m_printers;
    ModelOpener m_model_opener;
    EventPump m_event_pump;

    std::vector<WindowModule> m_window_modules;
    std::size_t m_current_module{0};
    PlatformAutomationHost m_automation_host{};
    // The last value a plug-in's dialog took, kept for the module to read.
    std::string m_dialog_value;

    // The state of one run.
    std::string m_name;
    std::vector<ScriptLine> m_lines;
    std::size_t m_next{0};
    // How many modal windows the running line sits in.
    int m_depth{0};
    // Their captions, the innermost last.
    std::vector<std::string> m_modal_captions;
    // The first line that failed, as "name:line: what went wrong".
    std::string m_failure;
    std::string m_skipped;
    int m_line{0};
    std::vector<std::string> m_printed;
    int m_printed_line{0};
    std::vector<QueuedAnswer> m_answers;
    std::size_t m_dialogs_seen{0};
    std::size_t m_answered_seen{0};
    // Each unexpected dialog with the line that raised it.
    std::vector<std::pair<int, std::string>> m_unexpected;

    // Presses waiting for their time, in the order queued.
    struct QueuedPress {
        int line;
        std::string control;
        std::uint64_t due;  // in microseconds of the clock
        std::uint64_t queued;
    };
    std::vector<QueuedPress> m_presses;
    // The program's clock after clock virtual; real time before.
    std::unique_ptr<SessionClock> m_clock;
    // The clock `clock virtual` found, put back when the runner ends.
    win::ClockSource* m_clock_before{nullptr};
};

}

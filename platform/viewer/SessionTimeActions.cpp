// Time in a session: talmera keeps real time until the script says `clock virtual`; from then the
// program's one clock, which every loaded module asks, only moves on when something sleeps or the
// script waits. `wait MS` moves it on and lets every module handle what fell due (its timers, and
// the presses queued with `press CONTROL after MS`), as the screen's turn in each message pump does.

#include "platform/viewer/SessionRunner.h"
#include "platform/viewer/Viewer.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace talmera {

namespace {

std::string in_quotes(const std::string& text) { return '"' + text + '"'; }

bool parse_ms(const std::string& text, std::uint64_t& ms)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() && text.size() <= 9;
}

std::uint64_t now_microseconds() { return win::own_clock_source().now_microseconds(); }

}

void SessionRunner::add_time_actions()
{
    add_action({"clock", "clock virtual", 1, 1, false,
                [](const ScriptLine& line) {
                    return line.words[0] == "virtual" ? std::string() : std::string("usage: clock virtual");
                },
                [this](const ScriptLine&) {
                    if (m_clock == nullptr) {
                        m_clock = std::make_unique<SessionClock>(win::own_clock_source());
                        m_clock_before = win::set_clock_source(m_clock.get());
                    }
                    say("the clock is virtual: it moves on only when something sleeps or the script waits");
                    return ActionResult::success();
                }});
    add_action({"wait", "wait MS", 1, 1, false,
                [](const ScriptLine& line) {
                    std::uint64_t ms = 0;
                    return parse_ms(line.words[0], ms) ? std::string() : std::string("usage: wait MS (whole milliseconds)");
                },
                [this](const ScriptLine& line) {
                    std::uint64_t ms = 0;
                    parse_ms(line.words[0], ms);
                    win::own_clock_source().sleep(ms);
                    say("waited " + line.words[0] + " ms");
                    deliver_due_presses();
                    // Each module's pump delivers its due timers.
                    for (std::size_t index = 0; index < m_window_modules.size() && m_failure.empty(); ++index) {
                        const char* words[] = {"pump"};
                        m_window_modules[index].run(1, words, [](void*, int, const char*) {}, nullptr);
                    }
                    return ActionResult::success();
                }});
    m_viewer.desktop().set_turn([this] { deliver_due_presses(); });
}

ActionResult SessionRunner::queue_press(const std::string& control, std::uint64_t ms)
{
    std::uint64_t now = now_microseconds();
    m_presses.push_back({m_line, control, now + ms * 1000, now});
    say("the press of " + in_quotes(control) + " waits until the clock has moved " + std::to_string(ms) + " ms on");
    return ActionResult::success();
}

void SessionRunner::deliver_due_presses()
{
    while (m_failure.empty()) {
        std::uint64_t now = now_microseconds();
        auto due = std::find_if(m_presses.begin(), m_presses.end(), [now](const QueuedPress& p) { return p.due <= now; });
        if (due == m_presses.end())
            return;
        QueuedPress press = *due;
        m_presses.erase(due);
        say("after " + std::to_string((now - press.queued) / 1000) + " ms, the press queued on line " +
            std::to_string(press.line) + ":");
        if (ActionResult pressed = run_window_action({"press", press.control}, nullptr); !pressed)
            m_failure = m_name + ":" + std::to_string(press.line) + ": " + pressed.error;
    }
}

}

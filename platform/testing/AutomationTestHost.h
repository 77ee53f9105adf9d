#pragma once
// The driver of a window automation in a test: it answers what comes up while an action runs from
// answers the test queues, runs planned actions inside modal windows, and logs everything in
// order ("modal \"Caption\"", "> press OK", "said: ...", "error: ...", "dialog \"Title\"").
// Whatever comes with no answer queued is cancelled or closed and listed in `unanswered`.

#include "platform/automation/Automation.h"
#include "platform/win/CodePages.h"
#include "platform/win/MessageBoxes.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

class AutomationTestHost : public AutomationHost {
public:
    using Action = std::vector<UnicodeString>;

    // The next modal window ends at once with the result.
    void answer_modal(int result) { m_modals.push_back({result, {}}); }
    // The actions run inside the next modal window, one after another while it stays open.
    void inside_modal(std::vector<Action> actions) { m_modals.push_back({0, std::move(actions)}); }
    void answer_dialog(std::optional<UnicodeString> value) { m_dialogs.push_back(std::move(value)); }
    void answer_menu(UnicodeString caption) { m_menus.push_back(std::move(caption)); }
    void answer_message_box(int button) { m_boxes.push_back(button); }

    // Runs an action as the script does, logging it and what it reports; the error, or empty.
    UnicodeString run(const Action& action)
    {
        std::string line = ">";
        for (const UnicodeString& word : action)
            line += " " + utf8(word);
        log.push_back(line);
        UnicodeString error = automation->run(action, [this](bool printed, const UnicodeString& text) {
            (printed ? this->printed : log).push_back((printed ? "" : "said: ") + utf8(text));
        });
        if (!error.IsEmpty())
            log.push_back("error: " + utf8(error));
        return error;
    }

    int modal(const UnicodeString& caption, const std::function<bool()>& still_open) override
    {
        log.push_back("modal \"" + utf8(caption) + "\"");
        if (m_modals.empty()) {
            unanswered.push_back("modal \"" + utf8(caption) + "\"");
            return 2;
        }
        Modal plan = std::move(m_modals.front());
        m_modals.pop_front();
        if (plan.result != 0)
            return plan.result;
        for (const Action& action : plan.actions) {
            if (!still_open())
                break;
            run(action);
        }
        if (still_open()) {
            log.push_back("still open \"" + utf8(caption) + "\"");
            return 2;
        }
        log.push_back("closed \"" + utf8(caption) + "\"");
        return 0;
    }

    std::optional<UnicodeString> dialog(CommonDialog, const UnicodeString& title) override
    {
        log.push_back("dialog \"" + utf8(title) + "\"");
        if (m_dialogs.empty()) {
            unanswered.push_back("dialog \"" + utf8(title) + "\"");
            return std::nullopt;
        }
        std::optional<UnicodeString> value = std::move(m_dialogs.front());
        m_dialogs.pop_front();
        return value;
    }

    std::optional<UnicodeString> menu(const UnicodeString& name) override
    {
        log.push_back("menu \"" + utf8(name) + "\"");
        if (m_menus.empty()) {
            unanswered.push_back("menu \"" + utf8(name) + "\"");
            return std::nullopt;
        }
        UnicodeString caption = std::move(m_menus.front());
        m_menus.pop_front();
        return caption;
    }

    int message_box(const UnicodeString& text, const UnicodeString&, UINT flags) override
    {
        log.push_back("message box \"" + utf8(text) + "\"");
        if (m_boxes.empty()) {
            unanswered.push_back("message box \"" + utf8(text) + "\"");
            return win::default_message_box_answer(flags);
        }
        int button = m_boxes.front();
        m_boxes.pop_front();
        return button;
    }

    std::size_t unused_answers() const { return m_modals.size() + m_dialogs.size() + m_menus.size() + m_boxes.size(); }

    Automation* automation{nullptr};
    std::vector<std::string> log;
    std::vector<std::string> printed;
    std::vector<std::string> unanswered;

private:
    struct Modal {
        int result;
        std::vector<Action> actions;
    };
    static std::string utf8(const UnicodeString& text) { return win::utf16_to_utf8(text.str()); }

    std::deque<Modal> m_modals;
    std::deque<std::optional<UnicodeString>> m_dialogs;
    std::deque<UnicodeString> m_menus;
    std::deque<int> m_boxes;
};

}

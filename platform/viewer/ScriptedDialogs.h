#pragma once
// The host's message boxes and open-file dialog, answered by a script: tests and the session
// runner queue the answers in advance. A dialog with no answer queued takes its default (the
// default button; the open dialog is cancelled) and is listed as unexpected.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace talmera {

// The answers of a message box.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdAbort = 3;
constexpr int kIdRetry = 4;
constexpr int kIdIgnore = 5;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

struct UnexpectedDialog {
    std::string kind;  // "message box" or "open file dialog"
    std::u16string caption;
    std::u16string text;
    std::uint32_t flags{0};
    int answer{0};
    std::string reason;

    // One line for a report.
    std::string to_string() const;
};

class ScriptedDialogs {
public:
    // The next message box answers this (kIdYes, kIdNo, kIdCancel, kIdOk...).
    void queue_message_box_answer(int answer) { m_box_answers.push_back(answer); }
    // The next open-file dialog chooses this file; nullopt cancels it.
    void queue_open_file(std::optional<std::u16string> path) { m_file_answers.push_back(std::move(path)); }

    // Shows a message box: the next queued answer when it is one of the box's buttons; otherwise
    // the box's default button, and the box is listed as unexpected.
    int message_box(const std::u16string& caption, const std::u16string& text, std::uint32_t flags);

    void set_open_dialog_params(std::u16string filter, std::u16string text);
    const std::u16string& open_dialog_filter() const { return m_filter; }
    // Shows the open dialog: true when the queued answer chose a file.
    bool open_file_dialog();
    // The chosen file of the last open dialog (index 0 only); null when it was cancelled.
    const char16_t* open_dialog_file(std::uint32_t index) const;

    const std::vector<UnexpectedDialog>& unexpected() const { return m_unexpected; }
    // Every message box that took a queued answer, in order (its answer in `answer`, no reason).
    const std::vector<UnexpectedDialog>& answered() const { return m_answered; }
    void clear_unexpected() { m_unexpected.clear(); }
    // Answers queued and not yet taken.
    std::size_t answers_left() const { return m_box_answers.size() + m_file_answers.size(); }
    std::size_t box_answers_left() const { return m_box_answers.size(); }
    std::size_t file_answers_left() const { return m_file_answers.size(); }

private:
    std::deque<int> m_box_answers;
    std::deque<std::optional<std::u16string>> m_file_answers;
    std::u16string m_filter;
    std::u16string m_dialog_text;
    std::optional<std::u16string> m_chosen;
    std::vector<UnexpectedDialog> m_unexpected;
    std::vector<UnexpectedDialog> m_answered;
};

}

#pragma once
// The host's message boxes and open-file dialog, and the plug-ins' own common dialogs, modal
// windows and popup menus, answered by a script: tests and the session runner queue the answers
// in advance. A dialog with no answer queued takes its default (the default button; a common
// dialog is cancelled) and is listed as unexpected; a popup menu with none closes without a
// choice and is listed too.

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
    std::string kind;  // "message box", "open file dialog", "save file dialog", "colour dialog"...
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
    void queue_open_file(std::optional<std::u16string> path);

    // The plug-ins' common dialogs: kinds in the order of the platform's CommonDialog.
    enum class DialogKind { open, save, color, folder, input };
    // The next file dialog (the host's open dialog, a plug-in's open or save dialog), folder or
    // colour dialog chooses the value ("#RRGGBB" for a colour).
    void queue_dialog_value(DialogKind kind, std::u16string value);
    // The next common dialog of any kind is cancelled.
    void queue_dialog_cancel();
    // A plug-in's common dialog: the next queued answer when it fits the kind (a file answer fits
    // open and save); otherwise it is cancelled and listed as unexpected.
    std::optional<std::u16string> common_dialog(DialogKind kind, const std::u16string& title);

    // The next modal window of a plug-in ends at once with this modal result.
    void queue_window_answer(int result) { m_window_answers.push_back(result); }
    // The answer for a modal window that comes up, if one is queued.
    std::optional<int> take_window_answer();
    // The next popup menu a plug-in opens by itself clicks the entry of that caption.
    void queue_menu_answer(std::u16string caption) { m_menu_answers.push_back(std::move(caption)); }
    // A plug-in's popup menu: the caption to click, or nullopt (listed as unexpected).
    std::optional<std::u16string> popup_menu(const std::u16string& name);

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
    std::size_t answers_left() const
    {
        return m_box_answers.size() + m_file_answers.size() + m_window_answers.size() + m_menu_answers.size();
    }
    std::size_t box_answers_left() const { return m_box_answers.size(); }
    // Answers of common dialogs, the host's open dialog among them.
    std::size_t file_answers_left() const { return m_file_answers.size(); }
    std::size_t window_answers_left() const { return m_window_answers.size(); }
    std::size_t menu_answers_left() const { return m_menu_answers.size(); }

private:
    struct DialogAnswer {
        // Null for a cancel of any dialog.
        std::optional<DialogKind> kind;
        std::u16string value;
    };

    std::deque<int> m_box_answers;
    std::deque<DialogAnswer> m_file_answers;
    std::deque<int> m_window_answers;
    std::deque<std::u16string> m_menu_answers;
    std::u16string m_filter;
    std::u16string m_dialog_text;
    std::optional<std::u16string> m_chosen;
    std::vector<UnexpectedDialog> m_unexpected;
    std::vector<UnexpectedDialog> m_answered;
};

}

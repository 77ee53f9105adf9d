/*
 * Answers dialogs from queues filled beforehand, each taken from the front. Message boxes, common
 * dialogs, modal windows and popup menus have separate queues, so order matters only within one
 * queue. Message boxes, common dialogs and popup menus that find no usable answer fall back to a
 * default and leave an entry in m_unexpected.
 */
#include "platform/viewer/ScriptedDialogs.h"

#include "platform/win/CodePages.h"

#include <algorithm>

namespace talmera {

namespace {

constexpr std::uint32_t kButtonsMask = 0x0F;
constexpr std::uint32_t kDefaultButtonMask = 0xF00;

// The buttons of a box, left to right, by the low bits of its flags.
std::vector<int> buttons_of(std::uint32_t flags)
{
    // Values without a case of their own, 0 among them, give a box with a single OK button.
    switch (flags & kButtonsMask) {
    case 1:
        return {kIdOk, kIdCancel};
    case 2:
        return {kIdAbort, kIdRetry, kIdIgnore};
    case 3:
        return {kIdYes, kIdNo, kIdCancel};
    case 4:
        return {kIdYes, kIdNo};
    case 5:
        return {kIdRetry, kIdCancel};
    default:
        return {kIdOk};
    }
}

int default_button(std::uint32_t flags)
{
    std::vector<int> buttons = buttons_of(flags);
    // The index counts from the left: flags 0x104 mean Yes and No with index 1, so No. An index
    // beyond the last button falls back to the first.
    size_t index = (flags & kDefaultButtonMask) >> 8;
    return buttons[index < buttons.size() ? index : 0];
}

std::string quoted(const std::u16string& text) { return '"' + win::utf16_to_utf8(text) + '"'; }

}

std::string UnexpectedDialog::to_string() const
{
    std::string line = kind;
    // These strings must match the kinds that message_box and popup_menu record; other kinds are
    // reported as cancelled.
    if (kind == "message box") {
        line.append(" ").append(quoted(caption)).append(" ").append(quoted(text));
        line.append(" flags ").append(std::to_string(flags)).append(" answered ").append(std::to_string(answer));
    } else if (kind == "popup menu") {
        line.append(" ").append(quoted(text)).append(" closed");
    } else {
        line.append(" ").append(quoted(text)).append(" cancelled");
    }
    return line.append(": ").append(reason);
}

int ScriptedDialogs::message_box(const std::u16string& caption, const std::u16string& text, std::uint32_t flags)
{
    int answer = default_button(flags);
    std::string reason;
    if (m_box_answers.empty()) {
        reason = "no answer was queued";
    } else {
        int queued = m_box_answers.front();
        // The answer is used up even when it does not fit: a queued Yes for an OK-only box is
        // lost, and the box returns OK.
        m_box_answers.pop_front();
        std::vector<int> buttons = buttons_of(flags);
        if (std::find(buttons.begin(), buttons.end(), queued) != buttons.end()) {
            m_answered.push_back({"message box", caption, text, flags, queued, {}});
            return queued;
        }
        reason = "the queued answer " + std::to_string(queued) + " is not a button of the box";
    }
    m_unexpected.push_back({"message box", caption, text, flags, answer, reason});
    return answer;
}

void ScriptedDialogs::set_open_dialog_params(std::u16string filter, std::u16string text)
{
    m_filter = std::move(filter);
    m_dialog_text = std::move(text);
}

void ScriptedDialogs::queue_open_file(std::optional<std::u16string> path)
{
    // Shares the queue of the plug-ins' common dialogs, so the two must be queued in the order the
    // dialogs will appear.
    if (path)
        queue_dialog_value(DialogKind::open, std::move(*path));
    else
        queue_dialog_cancel();
}

void ScriptedDialogs::queue_dialog_value(DialogKind kind, std::u16string value)
{
    // A file answer serves open and save dialogs alike.
    m_file_answers.push_back({kind == DialogKind::save ? DialogKind::open : kind, std::move(value)});
}

void ScriptedDialogs::queue_dialog_cancel() { m_file_answers.push_back({std::nullopt, {}}); }

std::optional<std::u16string> ScriptedDialogs::common_dialog(DialogKind kind, const std::u16string& title)
{
    // Indexed by DialogKind, so the order must follow that enum.
    static const char* const kNames[] = {"open file dialog", "save file dialog", "colour dialog", "folder dialog",
                                         "input dialog"};
    // Save is folded into open just as in queue_dialog_value, while the report below still names
    // the real kind.
    DialogKind wanted = kind == DialogKind::save ? DialogKind::open : kind;
    std::string reason = "no answer was queued";
    if (!m_file_answers.empty()) {
        const DialogAnswer& next = m_file_answers.front();
        // An entry without a kind is a scripted cancel: it fits any dialog and is not listed as
        // unexpected. An answer of the wrong kind stays queued, so it blocks those behind it until
        // a fitting dialog comes.
        if (!next.kind || *next.kind == wanted) {
            std::optional<std::u16string> value;
            // Copied before pop_front, which destroys the entry next refers to.
            if (next.kind)
                value = next.value;
            m_file_answers.pop_front();
            return value;
        }
        reason = "the next answer is for another kind of dialog";
    }
    m_unexpected.push_back({kNames[static_cast<int>(kind)], {}, title, 0, kIdCancel, reason});
    return std::nullopt;
}

bool ScriptedDialogs::open_file_dialog()
{
    // Replaces the earlier choice even on a cancel, so pointers from open_dialog_file last only
    // until the next open dialog.
    m_chosen = common_dialog(DialogKind::open, m_filter);
    return m_chosen.has_value();
}

std::optional<int> ScriptedDialogs::take_window_answer()
{
    // Unlike the other dialogs, a missing answer is not listed here; the caller sees only nullopt.
    if (m_window_answers.empty())
        return std::nullopt;
    int result = m_window_answers.front();
    m_window_answers.pop_front();
    return result;
}

std::optional<std::u16string> ScriptedDialogs::popup_menu(const std::u16string& name)
{
    if (m_menu_answers.empty()) {
        m_unexpected.push_back({"popup menu", {}, name, 0, 0, "no answer was queued"});
        return std::nullopt;
    }
    std::u16string caption = std::move(m_menu_answers.front());
    m_menu_answers.pop_front();
    return caption;
}

const char16_t* ScriptedDialogs::open_dialog_file(std::uint32_t index) const
{
    return index == 0 && m_chosen ? m_chosen->c_str() : nullptr;
}

}

#pragma once
// The user at the screen in a test: answers message boxes, modal forms and common dialogs from a
// queue filled by the test, in order. A question with no answer of its kind next in the queue
// fails the test and takes its default answer. Installed into the application for its lifetime.

#include "platform/vcl/TColor.h"
#include "platform/vcl/Types.h"
#include "platform/vcl/UserInteraction.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace test_support {

class ScriptedUser : public UserInteraction {
public:
    enum class Kind { MessageBox, ModalForm, Dialog, PopupMenu };

    // One question the program asked, as the user saw it.
    struct Question {
        Kind kind;
        UnicodeString text;     // the message, or the form's caption, or the dialog's title
        UnicodeString caption;  // the message box's caption
        UINT flags{0};
        TPoint at;  // where a popup menu opened, in screen coordinates
    };

    ScriptedUser();
    ~ScriptedUser() override;
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // Presses the button (IDYES, IDNO, IDOK...) in the next message box.
    void answer_message_box(int button);
    // Leaves the next modal form with the result, after `act` has worked with the form.
    void answer_modal(int modalResult, std::function<void(TCustomForm&)> act = {});
    // Confirms the next common dialog with the value, or cancels it with nullopt.
    void answer_dialog(std::optional<UnicodeString> value);
    // Confirms the next common dialog (a colour, a folder) with what it offered, choosing nothing.
    void answer_dialog_as_offered();

    // Confirms the next open or save dialog with the path, or cancels it with nullopt. The user
    // first works with the dialog's window (`act`), then picks the filter (1-based; 0 keeps the
    // offered one) and, when `checkBox` is given, clicks the template's check box (control id 1)
    // if its state differs.
    void answer_file_dialog(std::optional<UnicodeString> path, int filterIndex = 0,
                            std::optional<bool> checkBox = std::nullopt, std::function<void(HWND)> act = {});

    // Chooses the colour in the next colour dialog, or cancels it with nullopt.
    void answer_color(std::optional<TColor> color);

    // Clicks the entry of that caption (at any depth) in the next popup menu, or closes the menu
    // without one for nullopt.
    void answer_popup(std::optional<UnicodeString> caption);
    // Clicks the entries of these captions (at any depth), in order, in the next bar popup menu,
    // then leaves it; an entry that is missing, or a menu closed before its entries are all
    // clicked, fails the test.
    void answer_bar_popup(std::vector<UnicodeString> captions);
    std::size_t unused_answers() const { return m_answers.size(); }
    const std::vector<Question>& questions() const { return m_questions; }

    int message_box(const UnicodeString& text, const UnicodeString& caption, UINT flags) override;
    int show_modal(TCustomForm& form) override;
    bool common_dialog(CommonDialog kind, const UnicodeString& title, UnicodeString& value) override;
    bool file_dialog(FileDialogQuestion& question) override;
    TMenuItem* popup_menu(TPopupMenu& menu, int x, int y) override;
    void bar_popup_menu(TdxBarCustomPopupMenu& menu, int x, int y) override;

private:
    struct Answer {
        Kind kind;
        int result{0};
        std::function<void(TCustomForm&)> act;
        std::optional<UnicodeString> value;
        std::vector<UnicodeString> entries;
        int filterIndex{0};
        std::optional<bool> checkBox;
        std::function<void(HWND)> windowAct;
        bool asOffered{false};  // a common dialog confirmed with the value it offered
    };

    // The next answer if it is of the kind; otherwise the test fails and nothing is answered.
    std::optional<Answer> take(Kind kind, const UnicodeString& what);

    std::deque<Answer> m_answers;
    std::vector<Question> m_questions;
    UserInteraction* m_previous{nullptr};
};

}

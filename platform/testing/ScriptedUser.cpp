/*
 * Stands in for the person at the screen by feeding prepared answers to the application's
 * questions. The answer methods append to one queue shared by all kinds of question. Each question
 * the application asks is first recorded, then take() hands out the front answer if its kind fits,
 * and the asking method turns it into a result, a value or clicks. Answers must therefore be
 * queued before the code under test runs, in the order its questions will come.
 */
#include "platform/testing/ScriptedUser.h"

#include "platform/dx/TdxBarCustomPopupMenu.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TColorDialog.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/win/DialogItems.h"
#include "platform/win/MessageBoxes.h"

#include <gtest/gtest.h>

namespace test_support {

namespace {

// Searches depth first, looking through an entry's submenu before its next sibling, so of two
// equal captions one inside an earlier submenu wins over a later top-level one. The starting item
// itself is not compared.
TMenuItem* find_entry(TMenuItem* item, const UnicodeString& caption)
{
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* entry = item->Items(i);
        if (entry->Caption() == caption)
            return entry;
        if (TMenuItem* found = find_entry(entry, caption))
            return found;
    }
    return nullptr;
}

const char* kind_name(ScriptedUser::Kind kind)
{
    switch (kind) {
    case ScriptedUser::Kind::MessageBox:
        return "message box";
    case ScriptedUser::Kind::ModalForm:
        return "modal form";
    case ScriptedUser::Kind::Dialog:
        return "dialog";
    case ScriptedUser::Kind::PopupMenu:
        return "popup menu";
    }
    return "?";
}

}

// Nested users must end in reverse order of their creation, since each puts back the one it found.
ScriptedUser::ScriptedUser() : m_previous(Application->user()) { Application->set_user(this); }

ScriptedUser::~ScriptedUser() { Application->set_user(m_previous); }

// Answer is filled by position here and in the methods below, so a field added in its middle must
// be added to each of these lists.
void ScriptedUser::answer_message_box(int button) { m_answers.push_back({Kind::MessageBox, button, {}, {}, {}, 0, {}, {}, false}); }

void ScriptedUser::answer_modal(int modalResult, std::function<void(TCustomForm&)> act)
{
    m_answers.push_back({Kind::ModalForm, modalResult, std::move(act), {}, {}, 0, {}, {}, false});
}

void ScriptedUser::answer_dialog(std::optional<UnicodeString> value)
{
    m_answers.push_back({Kind::Dialog, 0, {}, std::move(value), {}, 0, {}, {}, false});
}

// The flag is needed because an answer without a value otherwise means cancel. Only common_dialog
// looks at it.
void ScriptedUser::answer_dialog_as_offered() { m_answers.push_back({Kind::Dialog, 0, {}, {}, {}, 0, {}, {}, true}); }

void ScriptedUser::answer_file_dialog(std::optional<UnicodeString> path, int filterIndex, std::optional<bool> checkBox,
                                      std::function<void(HWND)> act)
{
    m_answers.push_back({Kind::Dialog, 0, {}, std::move(path), {}, filterIndex, checkBox, std::move(act), false});
}

// The colour travels as text because common_dialog hands over its value as a string.
void ScriptedUser::answer_color(std::optional<TColor> color)
{
    answer_dialog(color ? std::optional<UnicodeString>(ColorDialogText(*color)) : std::nullopt);
}

void ScriptedUser::answer_popup(std::optional<UnicodeString> caption)
{
    m_answers.push_back({Kind::PopupMenu, 0, {}, std::move(caption), {}, 0, {}, {}, false});
}

// Shares its kind with answer_popup, but bar_popup_menu reads the list of entries where popup_menu
// reads the single value.
void ScriptedUser::answer_bar_popup(std::vector<UnicodeString> captions)
{
    m_answers.push_back({Kind::PopupMenu, 0, {}, {}, std::move(captions), 0, {}, {}, false});
}

// A mismatch leaves the queue as it is: with a modal answer before a message box answer, an early
// message box fails the test, yet the form that follows still gets its own answer. The failure
// does not stop the test, so callers must cope with nullopt.
std::optional<ScriptedUser::Answer> ScriptedUser::take(Kind kind, const UnicodeString& what)
{
    if (m_answers.empty() || m_answers.front().kind != kind) {
        ADD_FAILURE() << "unexpected " << kind_name(kind) << " \"" << what << "\""
                      << (m_answers.empty() ? std::string(" (no answer left)")
                                            : std::string(" (next answer is for a ") + kind_name(m_answers.front().kind) + ")");
        return std::nullopt;
    }
    // The answer leaves the queue before the caller acts on it, so a question raised from within
    // its action meets the next answer.
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

int ScriptedUser::message_box(const UnicodeString& text, const UnicodeString& caption, UINT flags)
{
    m_questions.push_back({Kind::MessageBox, text, caption, flags, {}});
    auto answer = take(Kind::MessageBox, text);
    return answer ? answer->result : win::default_message_box_answer(flags);
}

int ScriptedUser::show_modal(TCustomForm& form)
{
    m_questions.push_back({Kind::ModalForm, form.Caption(), {}, 0, {}});
    auto answer = take(Kind::ModalForm, form.Caption());
    if (!answer)
        return mrCancel;
    if (answer->act)
        answer->act(form);
    return answer->result;
}

bool ScriptedUser::common_dialog(CommonDialog, const UnicodeString& title, UnicodeString& value)
{
    m_questions.push_back({Kind::Dialog, title, {}, 0, {}});
    auto answer = take(Kind::Dialog, title);
    // The offered value stays untouched in `value`, which serves as both input and output.
    if (answer && answer->asOffered)
        return true;
    if (!answer || !answer->value)
        return false;
    value = *answer->value;
    return true;
}

bool ScriptedUser::file_dialog(FileDialogQuestion& question)
{
    m_questions.push_back({Kind::Dialog, question.title, {}, 0, {}});
    auto answer = take(Kind::Dialog, question.title);
    if (!answer)
        return false;
    // Runs before the cancel check, so a test can work with the dialog's window and still cancel
    // it.
    if (answer->windowAct)
        answer->windowAct(question.window);
    if (!answer->value)
        return false;
    if (answer->filterIndex > 0)
        question.filterIndex = answer->filterIndex;
    // A click toggles the box, so it is made only when the state differs: a box already checked is
    // left alone when true is wanted.
    if (answer->checkBox && (IsDlgButtonChecked(question.window, 1) == BST_CHECKED) != *answer->checkBox) {
        if (!win::click_dialog_item(question.window, 1))
            ADD_FAILURE() << "the dialog \"" << question.title << "\" has no check box";
    }
    question.fileName = *answer->value;
    return true;
}

TMenuItem* ScriptedUser::popup_menu(TPopupMenu& menu, int x, int y)
{
    m_questions.push_back({Kind::PopupMenu, menu.Name(), {}, 0, TPoint{x, y}});
    auto answer = take(Kind::PopupMenu, menu.Name());
    if (!answer || !answer->value)
        return nullptr;
    TMenuItem* entry = find_entry(menu.Items(), *answer->value);
    if (entry == nullptr)
        ADD_FAILURE() << "the popup menu has no entry \"" << *answer->value << "\"";
    return entry;
}

void ScriptedUser::bar_popup_menu(TdxBarCustomPopupMenu& menu, int x, int y)
{
    m_questions.push_back({Kind::PopupMenu, menu.Name(), {}, 0, TPoint{x, y}});
    auto answer = take(Kind::PopupMenu, menu.Name());
    if (!answer)
        return;
    for (const UnicodeString& caption : answer->entries) {
        // Checked before each click because the previous one may have closed the menu. The last
        // entry may close it without failing the test.
        if (!menu.IsShowing()) {
            ADD_FAILURE() << "the bar popup menu closed before \"" << caption << "\" was clicked";
            return;
        }
        TdxBarItemLink* link = menu.FindLinkByCaption(caption);
        if (link == nullptr) {
            ADD_FAILURE() << "the bar popup menu has no entry \"" << caption << "\"";
            continue;
        }
        (void)menu.ClickItem(link);
    }
    menu.CloseUp();
}

}

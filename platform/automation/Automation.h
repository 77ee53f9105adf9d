#pragma once
// A module's windows driven as a user drives them: the forms and controls are found through the
// screen, and every action goes in as mouse and keyboard messages, so the windows' own handlers,
// focus moves and cell editors run. Hidden or disabled controls refuse. A window that a modal one
// has disabled takes no action aimed at it: the action says so and changes nothing; keys go to the
// focused control, which is in the modal window. While it exists the automation is the
// application's user: modal windows, common dialogs, popup menus and message boxes that an action
// does not answer itself go to its host.
//
// Actions, as words: window CAPTION | close | press CONTROL [in MENU] | type TEXT [in CONTROL] |
// key KEY... | pick ENTRY|TAB in CONTROL | pick #N in CONTROL | set CONTROL VALUE |
// cell ROW COLUMN [shift|ctrl|right|middle] |
// cell ROW check | cell header COLUMN|check | edit ROW COLUMN VALUE | print window |
// print windows | print clipboard | print placed HANDLE | screenshot PATH | pump (the module's
// queued messages and due timers, as the driving program's time passes).

#include "platform/automation/AutomationHost.h"
#include "platform/vcl/ComponentWeakRef.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/UserInteraction.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TCustomGrid;
class TcxTabControl;

class Automation : public UserInteraction {
public:
    // Reports a line of what happened (printed false) or of what a print printed (printed true).
    using Reporter = std::function<void(bool printed, const UnicodeString& line)>;

    // Becomes the application's user until destroyed.
    explicit Automation(AutomationHost& host);
    ~Automation() override;
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;

    // Runs one action; an empty answer when it was done, else why not.
    UnicodeString run(const std::vector<UnicodeString>& words, const Reporter& report);

    // The window actions go to; null when none was chosen or it went away.
    TCustomForm* current() const { return m_current.get(); }

    int message_box(const UnicodeString& text, const UnicodeString& caption, UINT flags) override;
    int show_modal(TCustomForm& form) override;
    bool common_dialog(CommonDialog kind, const UnicodeString& title, UnicodeString& value) override;
    TMenuItem* popup_menu(TPopupMenu& menu, int x, int y) override;
    void bar_popup_menu(TdxBarCustomPopupMenu& menu, int x, int y) override;

private:
    using Words = std::vector<UnicodeString>;

    UnicodeString window(const Words& words);
    UnicodeString close(const Words& words);
    UnicodeString press(const Words& words);
    UnicodeString type(const Words& words);
    UnicodeString key(const Words& words);
    UnicodeString pick(const Words& words);
    UnicodeString set(const Words& words);
    UnicodeString cell(const Words& words);
    UnicodeString edit(const Words& words);
    UnicodeString print(const Words& words);
    // The forms placed into the window of that handle (a number): caption, name, size.
    UnicodeString print_placed(const UnicodeString& handle);
    UnicodeString screenshot(const Words& words);
    UnicodeString pump_messages(const Words& words);

    // The current window, or why there is none.
    UnicodeString need_window(TCustomForm*& form) const;
    // The shown, enabled control of the current window by caption, hint or name, or why not.
    UnicodeString find_control(const UnicodeString& what, TControl*& found) const;
    // The grid actions work on: the focused one, else the first shown one.
    UnicodeString find_grid(TCustomGrid*& grid) const;
    // The grid column whose header shows the caption, or that the grid names so, or of that
    // number; or why not.
    UnicodeString find_column(TCustomGrid& grid, const UnicodeString& caption, int& col) const;
    // Scrolls the cell into view and clicks it with the button; `keys` are held meanwhile
    // (VK_SHIFT, VK_CONTROL).
    UnicodeString click_cell(TCustomGrid& grid, int col, int row, const std::vector<WORD>& keys,
                             TMouseButton button = mbLeft);
    void click(TControl& control);
    void click_at(TControl& control, TPoint point, const std::vector<WORD>& keys = {}, TMouseButton button = mbLeft);
    UnicodeString focus(TControl& control);
    // Puts the text in the focused edit as typed over its whole content.
    void replace_text(const UnicodeString& text);
    // Focuses the combo box, then picks the entry with the arrow keys; or clicks the tab of a tab
    // control.
    UnicodeString pick_in(TControl& control, const UnicodeString& entry);
    UnicodeString pick_tab(TcxTabControl& tabs, const UnicodeString& tab);
    // Clicks the list view's item of that number (from 0).
    UnicodeString pick_item(TControl& control, const UnicodeString& number);
    // Sets the value of a shown control the way its kind takes it.
    UnicodeString set_value(TControl& control, const UnicodeString& value);
    void pump();
    void say(const UnicodeString& line);
    // When the form takes no input (a modal window has disabled it), says that the line aimed at
    // it changes nothing and answers true.
    bool behind_modal(TCustomForm& form);
    // The same for the current window; false without one.
    bool current_behind_modal();
    // Where the keys go when the current window takes none: " in the window ..., which has the
    // keys"; empty when they go to the current window.
    UnicodeString keys_going_elsewhere() const;

    AutomationHost& m_host;
    UserInteraction* m_previous{nullptr};
    ComponentWeakRef<TCustomForm> m_current;
    const Reporter* m_report{nullptr};
    // Answers that the running action gives itself: the entry to click in the menu it opens,
    // and the value of the dialog it opens.
    std::optional<UnicodeString> m_menu_entry;
    bool m_menu_shown{false};
    // Why the menu entry the action or the host chose could not be clicked.
    UnicodeString m_menu_error;
    std::optional<UnicodeString> m_dialog_value;
    bool m_dialog_shown{false};
};

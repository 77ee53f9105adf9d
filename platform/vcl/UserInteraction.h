#pragma once
// The user at the screen: whoever answers message boxes, modal forms and common dialogs. Tests
// install a scripted user, the host stand-in its session script; without one, every question
// takes its default answer and is reported as debug output.

#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

class TCustomForm;
class TMenuItem;
class TPopupMenu;
class TdxBarCustomPopupMenu;

enum class CommonDialog { Open, Save, Color, Folder, InputQuery };

// An open or save dialog as the user meets it: its window, which holds the controls of the
// dialog's template, and the file name and filter it offers; the user's answer replaces those.
struct FileDialogQuestion {
    CommonDialog kind{CommonDialog::Open};
    UnicodeString title;
    HWND window{nullptr};
    UnicodeString fileName;
    // 1-based, as the filter's pairs.
    int filterIndex{1};
};

class UserInteraction {
public:
    virtual ~UserInteraction() = default;
    // The button pressed (IDOK, IDYES...) in a message box.
    virtual int message_box(const UnicodeString& text, const UnicodeString& caption, UINT flags) = 0;
    // The modal result with which the user leaves the form; the user may work with the form first.
    virtual int show_modal(TCustomForm& form) = 0;
    // True when the user confirms the dialog, with `value` (a path, a colour, a text) set;
    // false when the user cancels it.
    virtual bool common_dialog(CommonDialog kind, const UnicodeString& title, UnicodeString& value) = 0;
    // True when the user confirms the file dialog, with the question's file name and filter index
    // as chosen. The base asks common_dialog for the file name and keeps the filter.
    virtual bool file_dialog(FileDialogQuestion& question);
    // The entry the user clicks in a popup menu shown at the screen point, or null when the user
    // closes the menu without one. The base closes it.
    virtual TMenuItem* popup_menu(TPopupMenu& menu, int x, int y);
    // The user works with a bar popup menu shown at the screen point: clicks its entries while it
    // stays open (TdxBarCustomPopupMenu::ClickItem), then leaves it. The base leaves it at once.
    virtual void bar_popup_menu(TdxBarCustomPopupMenu& menu, int x, int y);
};

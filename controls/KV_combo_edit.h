#pragma once
// A multi-line edit with a drop-down list of its own: a top-most window holding a list box that
// can show several columns per row, drawn with gradients, searched by prefix as the user types
// (completion), and opened by the edit's button, by F4 or on entry.

#include "controls/KV_multi_edit.h"
#include "platform/vcl/OwnerDraw.h"
#include "platform/vcl/THintWindow.h"

class KV_list_box;

// Posted by the drop-down window to its edit when the window is being activated.
constexpr UINT WM_KV_DROP_DOWN_ACTIVATED = 2011;

// The pop-up that holds the list. It is never activated: an activation is reported to the edit
// (2011) instead; it has no border.
class KV_drop_down_window : public THintWindow {
public:
    KV_drop_down_window(TComponent* owner, TWinControl* edit);

    KV_list_box* list{nullptr};

    // Puts the list into the window, filling it, and shows the window.
    void Show() override;
    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    // The list covers the whole window.
    void Paint() override {}

private:
    TWinControl* m_edit;
};

// The change event of the drop-down: the list opened or closed.
using TOnMouseEnter = std::function<void(TObject* Sender)>;

class KV_combo_edit : public KV_multi_edit {
public:
    explicit KV_combo_edit(TComponent* owner);
    ~KV_combo_edit() override;

    KV_list_box* List() const { return m_list; }
    KV_drop_down_window* DropDownWindow() const { return m_drop_down; }

    // Rows that size the list window.
    int DropDownCount() const { return m_drop_down_count; }
    void SetDropDownCount(int count) { m_drop_down_count = count; }
    // The least width of the list window.
    int MinDropWidth() const { return m_min_drop_width; }
    void SetMinDropWidth(int width) { m_min_drop_width = width; }
    // Open the list on entry.
    bool AutoDropDown() const { return m_auto_drop_down; }
    void SetAutoDropDown(bool value) { m_auto_drop_down = value; }
    // Complete typed text from the list.
    bool AutoComplete() const { return m_auto_complete; }
    void SetAutoComplete(bool value) { m_auto_complete = value; }
    // In a grid, choosing an item ends the edit.
    bool ExitAfterCloseUp() const { return m_exit_after_close_up; }
    void SetExitAfterCloseUp(bool value) { m_exit_after_close_up = value; }

    bool DroppedDown() const { return m_dropped_down; }
    // Opens or closes the list; nothing while the edit's button is hidden.
    void setDroppedDown(bool open);
    // Places the list window under the edit, or above it where it would leave the desktop.
    void setDropDownPosition();
    // Selects the first item that begins with the text; false when there is none.
    bool SelectItem(const UnicodeString& text);
    // The first item, in list order, whose first column begins with the text (case counts); -1
    // for an empty text or when none does.
    int findItem(const UnicodeString& text);

    void listBoxOnMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void listBoxOnMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void listBoxOnMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void listBoxOnMeasureItem(TWinControl* control, int index, int& height);
    void listBoxOnDrawItem(TWinControl* control, int index, TRect rect, TOwnerDrawState state);
    void buttonOnClick(TObject* sender);

    void WndProc(TMessage& message) override;

    TOnMouseEnter OnDropDown;
    TOnMouseEnter OnDropUp;

protected:
    void createDropDownWindow();
    void createListBox();
    void Change() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char16_t& key) override;
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    void Resize() override;
    void type_char(char16_t key) override;

private:
    // The first-column text of an item.
    UnicodeString item_text(int index);
    // Shows the item's text in the edit, selected.
    void take_item(int index);
    // Focuses the edit, also when its form still counts it as the active control.
    void take_focus();
    // After a choice the grid (ending the edit) or the edit takes the focus.
    void focus_after_choice();

    int m_drop_down_count{14};
    int m_min_drop_width{250};
    bool m_auto_drop_down{false};
    bool m_auto_complete{true};
    bool m_exit_after_close_up{false};
    bool m_dropped_down{false};
    int m_last_x{-1};
    int m_last_y{-1};
    KV_list_box* m_list{nullptr};
    KV_drop_down_window* m_drop_down{nullptr};
    WORD m_last_key{0};
    HPEN m_separator_pen{nullptr};
    // Set while the focus passes between the edit and its own list.
    bool m_focus_with_list{false};
    // The Enter that chose an item types no line break.
    bool m_return_taken{false};
    // The selection a completion leaves, put back once the typed character is in.
    int m_completed_start{-1};
    int m_completed_length{0};
};

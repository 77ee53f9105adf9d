/*
 * Runs textual window actions, largely through the mouse and keyboard input a user would give. The
 * first word picks a handler in run, which finds its target, acts, lets the messages run and
 * reports; its answer is an error text, empty on success. While it lives, the object also stands
 * as the Application's user, so a menu, dialog or modal window opened by an action calls back into
 * it before that action has returned. An action can leave its answer in m_menu_entry or
 * m_dialog_value beforehand; without one, the callback asks the host.
 */
#include "platform/automation/Automation.h"

#include "platform/automation/GridCellReading.h"
#include "platform/automation/KeyNames.h"
#include "platform/automation/WindowPrinter.h"
#include "platform/dx/TcxColorComboBox.h"
#include "platform/dx/TcxTabControl.h"
#include "platform/dx/TdxBarCustomPopupMenu.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TClipboard.h"
#include "platform/vcl/TColorDialog.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomGrid.h"
#include "platform/vcl/TDateTimePicker.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TListView.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/TSpinEdit.h"
#include "platform/vcl/TTrackBar.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/WindowImage.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CodePages.h"
#include "platform/win/Input.h"
#include "platform/win/Activation.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <utility>

namespace {

UnicodeString quoted(const UnicodeString& text) { return u"\"" + text + u"\""; }

// The text has to match one of the three whole; a part of a caption finds nothing.
bool named(TControl& control, const UnicodeString& what)
{
    return readable_caption(control_text(control)) == what || control.Hint() == what || control.Name() == what;
}

// Every control under `parent`, depth first.
void collect(const TWinControl& parent, std::vector<TControl*>& controls)
{
    // A parent comes before its children, and siblings keep their order under the parent. The
    // searches take the first match, so this order decides between controls of the same name.
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* control = parent.Controls(i);
        controls.push_back(control);
        if (auto* window = dynamic_cast<TWinControl*>(control))
            collect(*window, controls);
    }
}

// The control and its parents are all visible, and all enabled.
bool shown(const TControl& control)
{
    for (const TControl* c = &control; c != nullptr; c = c->Parent()) {
        if (!c->Visible())
            return false;
    }
    return true;
}

bool enabled(const TControl& control)
{
    for (const TControl* c = &control; c != nullptr; c = c->Parent()) {
        if (!c->Enabled())
            return false;
    }
    return true;
}

// The modal window shown last, or null when none is shown.
TCustomForm* shown_modal()
{
    // With nested modal windows the one activated last is the one in front. A form without a
    // window handle ranks 0, and asking for its order must not create the handle, hence the test
    // before Handle.
    TCustomForm* found = nullptr;
    auto activated = [](TCustomForm* form) { return form->HandleAllocated() ? win::activation_order(form->Handle()) : 0; };
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* form = Screen->Forms(i);
        if (form->Modal() && form->Visible() && (found == nullptr || activated(form) > activated(found)))
            found = form;
    }
    return found;
}

// The whole text has to be a number: "12x" is refused because the parsing stops before its end,
// and so are an empty text and a number too large for int. A minus sign is accepted, so callers
// test the range themselves. `value` may already have been changed when the answer is false.
bool parse_count(const UnicodeString& text, int& value)
{
    std::string digits = win::utf16_to_utf8(text.str());
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
}

// "#RRGGBB" as a colour; false for anything else.
bool parse_color(const UnicodeString& text, TColor& color)
{
    std::string hex = win::utf16_to_utf8(text.str());
    if (hex.size() != 7 || hex[0] != '#')
        return false;
    unsigned rgb = 0;
    // Parsing into an unsigned number takes no sign, and the end test refuses a character that is
    // not a hexadecimal digit, so six digits must follow the #.
    auto [end, error] = std::from_chars(hex.data() + 1, hex.data() + hex.size(), rgb, 16);
    if (error != std::errc() || end != hex.data() + hex.size())
        return false;
    // TColor holds red in its lowest byte, so red and blue change places: #FF8000 is read as
    // 0xFF8000 and becomes 0x0080FF.
    color = TColor(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    return true;
}

bool parse_yes_no(const UnicodeString& text, bool& value)
{
    static const char16_t* const kYes[] = {u"yes", u"on", u"true", u"1"};
    static const char16_t* const kNo[] = {u"no", u"off", u"false", u"0"};
    UnicodeString lower = LowerCase(text);
    for (const char16_t* word : kYes) {
        // Assigns and answers true at once. The answer tells whether the word was understood, not
        // what it meant, which is why the "no" words need a separate return.
        if (lower == word)
            return value = true;
    }
    for (const char16_t* word : kNo) {
        if (lower == word) {
            value = false;
            return true;
        }
    }
    return false;
}

// Searches depth first, each entry before its submenu. An invisible entry is passed over with all
// below it, while a disabled one is still returned, so that the caller can say it is disabled
// instead of missing.
TMenuItem* find_entry(TMenuItem* item, const UnicodeString& caption)
{
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* entry = item->Items(i);
        if (!entry->Visible())
            continue;
        if (readable_caption(entry->Caption()) == caption || entry->Name() == caption)
            return entry;
        if (TMenuItem* found = find_entry(entry, caption))
            return found;
    }
    return nullptr;
}

// The column of the row's check: the grid's own check column, else a first shown column whose
// cell holds a check box (a grid that draws its row checks as cells).
bool row_check_column(TCustomGrid& grid, int row, int& col)
{
    // A check of -1 would mean that the cell has none; both an unchecked and a checked row pass
    // this test.
    if (grid.FixedCols() > 0 && read_grid_cell(grid, 0, row).check >= 0) {
        col = 0;
        return true;
    }
    // The search ends at the first shown column, whether or not it holds a box. A box in a later
    // column belongs to that column's values and is not taken for the row's check.
    for (int c = grid.FixedCols(); c < grid.ColCount(); ++c) {
        if (grid.ColWidths(c) <= 0)
            continue;
        if (read_grid_cell(grid, c, row).box < 0)
            return false;
        col = c;
        return true;
    }
    return false;
}

// The keys held around a click, Ctrl before Shift, released in reverse.
class HeldKeys {
public:
    explicit HeldKeys(const std::vector<WORD>& keys) : m_keys(keys)
    {
        for (WORD key : m_keys)
            user_input::key_down(key);
    }
    // The destructor releases the keys, so they come up as well when the input between raises;
    // otherwise later input would act as if Shift or Ctrl were held.
    ~HeldKeys()
    {
        for (auto it = m_keys.rbegin(); it != m_keys.rend(); ++it)
            user_input::key_up(*it);
    }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    std::vector<WORD> m_keys;
};

}

// The user registered before is remembered and put back by the destructor. Objects that overlap
// must therefore end in the reverse order of their making, or an ended one would be registered
// again.
Automation::Automation(AutomationHost& host) : m_host(host), m_previous(Application->user())
{
    Application->set_user(this);
}

Automation::~Automation() { Application->set_user(m_previous); }

UnicodeString Automation::run(const Words& words, const Reporter& report)
{
    if (words.empty())
        return u"no action";
    using Handler = UnicodeString (Automation::*)(const Words&);
    struct Entry {
        const char16_t* name;
        Handler handler;
    };
    // The names are compared exactly, case included. A new action needs a row here besides its
    // handler.
    static constexpr Entry kActions[] = {
        {u"window", &Automation::window}, {u"close", &Automation::close},   {u"press", &Automation::press},
        {u"type", &Automation::type},     {u"key", &Automation::key},       {u"pick", &Automation::pick},
        {u"set", &Automation::set},       {u"cell", &Automation::cell},     {u"edit", &Automation::edit},
        {u"print", &Automation::print},   {u"screenshot", &Automation::screenshot},
        {u"pump", &Automation::pump_messages},
    };
    // An action run inside a modal window that an outer action opened keeps the outer one's own
    // answers apart from its own.
    const Reporter* outer = m_report;
    std::optional<UnicodeString> outer_menu = std::exchange(m_menu_entry, std::nullopt);
    std::optional<UnicodeString> outer_dialog = std::exchange(m_dialog_value, std::nullopt);
    UnicodeString outer_error = std::exchange(m_menu_error, UnicodeString());
    // Kept by address for the length of this run, so that callbacks from windows can report to the
    // same receiver; the outer one is put back at the end.
    m_report = &report;
    Words rest(words.begin() + 1, words.end());
    // Stands as the answer when no row of the table matches; a handler's answer replaces it.
    UnicodeString error = u"unknown window action " + quoted(words[0]);
    try {
        for (const Entry& entry : kActions) {
            if (words[0] == entry.name) {
                error = (this->*entry.handler)(rest);
                break;
            }
        }
    } catch (const Exception& e) {
        // An error raised by a window's handler becomes the action's answer, which also lets the
        // restoring below take place.
        error = u"the window raised an error: " + e.Message();
    } catch (const std::exception& e) {
        error = u"the window raised an error: " + UnicodeString::FromUtf8(e.what());
    }
    // A menu callback runs inside the window's own code and cannot hand its error to the action,
    // so it leaves it in m_menu_error. It is taken here when the handler found nothing wrong
    // itself, and before the outer action's error is put back.
    if (error.IsEmpty())
        error = m_menu_error;
    m_menu_entry = std::move(outer_menu);
    m_dialog_value = std::move(outer_dialog);
    m_menu_error = std::move(outer_error);
    m_report = outer;
    return error;
}

void Automation::say(const UnicodeString& line)
{
    // Outside a run there is no receiver, and the line is dropped; a callback may come from a
    // window that no action opened.
    if (m_report != nullptr)
        (*m_report)(false, line);
}

// Handlers run in here and may open, close or free windows, so a pointer to a form or control held
// across the call needs a weak reference or a fresh lookup.
void Automation::pump() { Application->ProcessMessages(); }

// A window that takes no input is not an error: the line is reported and the caller returns an
// empty answer, so true means "already told, stop here".
bool Automation::behind_modal(TCustomForm& form)
{
    if (form_takes_input(form))
        return false;
    TCustomForm* modal = shown_modal();
    say(u"the window " + quoted(form.Caption()) + u" is disabled" +
        (modal != nullptr ? u" while the modal window " + quoted(modal->Caption()) + u" is shown" : UnicodeString()) +
        u": nothing changes");
    return true;
}

// Answers false when no window is current or it is hidden, which leaves those cases to need_window
// and its own error texts.
bool Automation::current_behind_modal()
{
    TCustomForm* form = m_current.get();
    return form != nullptr && form->Visible() && behind_modal(*form);
}

UnicodeString Automation::keys_going_elsewhere() const
{
    TCustomForm* form = m_current.get();
    TWinControl* focused = FindControl(GetFocus());
    TCustomForm* keys = focused != nullptr ? GetParentForm(focused) : nullptr;
    // Empty in the usual case, so callers can append the result without a test. Text appears when
    // the current window is disabled while another one holds the focus.
    if (form == nullptr || keys == nullptr || form_takes_input(*form))
        return {};
    return u" in the window " + quoted(keys->Caption()) + u", which has the keys";
}

// ---- finding ------------------------------------------------------------------------------------

UnicodeString Automation::need_window(TCustomForm*& form) const
{
    // The form is set even when it is hidden and an error is answered; callers test the error
    // before they use it.
    form = m_current.get();
    if (form == nullptr)
        return u"no window is current: choose one with window CAPTION";
    if (!form->Visible())
        return u"the window " + quoted(form->Caption()) + u" is no longer shown";
    return {};
}

UnicodeString Automation::find_control(const UnicodeString& what, TControl*& found) const
{
    TCustomForm* form = nullptr;
    if (UnicodeString error = need_window(form); !error.IsEmpty())
        return error;
    std::vector<TControl*> controls;
    collect(*form, controls);
    TControl* hidden = nullptr;
    TControl* disabled = nullptr;
    // A usable control wins over hidden or disabled ones of the same name, wherever they stand:
    // with a hidden OK before an enabled OK, the second is taken. The first hidden and the first
    // disabled match are remembered for the error text alone, and disabled is told before hidden.
    for (TControl* control : controls) {
        if (!named(*control, what))
            continue;
        if (!shown(*control))
            hidden = hidden != nullptr ? hidden : control;
        else if (!enabled(*control))
            disabled = disabled != nullptr ? disabled : control;
        else {
            found = control;
            return {};
        }
    }
    if (disabled != nullptr)
        return u"the control " + quoted(what) + u" is disabled";
    if (hidden != nullptr)
        return u"the control " + quoted(what) + u" is hidden";
    return u"the window " + quoted(form->Caption()) + u" has no control " + quoted(what);
}

UnicodeString Automation::find_grid(TCustomGrid*& grid) const
{
    TCustomForm* form = nullptr;
    if (UnicodeString error = need_window(form); !error.IsEmpty())
        return error;
    // The focused grid goes first, so that in a window with several grids an action stays with the
    // one in use. A grid focused in another window does not count.
    if (auto* focused = dynamic_cast<TCustomGrid*>(FindControl(GetFocus()));
        focused != nullptr && GetParentForm(focused) == form && shown(*focused)) {
        grid = focused;
        return {};
    }
    std::vector<TControl*> controls;
    collect(*form, controls);
    for (TControl* control : controls) {
        if (auto* candidate = dynamic_cast<TCustomGrid*>(control); candidate != nullptr && shown(*candidate)) {
            grid = candidate;
            // The first shown grid decides: when it is disabled the answer is an error, and later
            // grids are not tried.
            return enabled(*candidate) ? UnicodeString() : u"the grid " + quoted(candidate->Name()) + u" is disabled";
        }
    }
    return u"the window " + quoted(form->Caption()) + u" shows no grid";
}

UnicodeString Automation::find_column(TCustomGrid& grid, const UnicodeString& caption, int& col) const
{
    for (int c = 0; c < grid.ColCount(); ++c) {
        GridCellView header = read_grid_cell(grid, c, 0);
        // Captions are compared without the blanks around them; a column's id has to match exactly
        // and serves columns whose header shows no usable text.
        if (header.text.Trim() == caption.Trim() || (!header.column_id.IsEmpty() && header.column_id == caption)) {
            col = c;
            return grid.ColWidths(c) < 0 ? u"the column " + quoted(caption) + u" is hidden" : UnicodeString();
        }
    }
    // Headers were tried first, so a column captioned "2" wins over the column in place 2. The
    // number is the grid's own column index; 0, usually the check or row header, cannot be given
    // this way.
    if (int number = 0; parse_count(caption, number) && number >= 1 && number < grid.ColCount()) {
        col = number;
        return {};
    }
    return u"the grid " + quoted(grid.Name()) + u" has no column " + quoted(caption);
}

// ---- input --------------------------------------------------------------------------------------

void Automation::click_at(TControl& control, TPoint point, const std::vector<WORD>& keys, TMouseButton button)
{
    {
        // The inner block ends before the messages run, so the keys are already up when the
        // handlers of posted messages ask for their state.
        HeldKeys held(keys);
        user_input::click(control, point, button);
    }
    pump();
}

// Aims at the middle in the control's own coordinates: a button of 80 by 24 is clicked at 40, 12.
void Automation::click(TControl& control) { click_at(control, TPoint{control.Width() / 2, control.Height() / 2}); }

UnicodeString Automation::focus(TControl& control)
{
    auto* window = dynamic_cast<TWinControl*>(&control);
    if (window == nullptr || !window->CanFocus())
        return u"the control " + quoted(control.Name()) + u" cannot take the focus";
    // A control that has the focus is not clicked again, since a click can do more than focus: it
    // moves a caret or toggles a box.
    if (!window->Focused())
        click(control);
    // Tested once more after the click, as a handler can send the focus elsewhere or another
    // control can refuse to give it up.
    if (!window->Focused())
        return u"the control " + quoted(control.Name()) + u" did not take the focus";
    return {};
}

void Automation::replace_text(const UnicodeString& text)
{
    // Home followed by End with Shift held selects the line, and the first character typed
    // replaces the selection.
    user_input::key(VK_HOME);
    user_input::key_down(VK_SHIFT);
    user_input::key(VK_END);
    user_input::key_up(VK_SHIFT);
    // Typing nothing would leave the selected text in place, so an empty value is reached by
    // deleting it.
    if (text.IsEmpty())
        user_input::key(VK_DELETE);
    else
        user_input::type(text);
    pump();
}

UnicodeString Automation::pick_tab(TcxTabControl& tabs, const UnicodeString& tab)
{
    int target = -1;
    UnicodeString all;
    for (int i = 0; i < tabs.Tabs()->Count(); ++i) {
        UnicodeString caption = readable_caption(tabs.Tabs()->Strings(i));
        // The first of several equal captions is taken. The loop still runs on, because `all`
        // collects every caption for the error text.
        if (caption == tab && target < 0)
            target = i;
        all += (i == 0 ? u"" : u", ") + quoted(caption);
    }
    if (target < 0)
        return u"the tab control " + quoted(tabs.Name()) + u" has no tab " + quoted(tab) + u"; it has " +
               (all.IsEmpty() ? UnicodeString(u"none") : all);
    // The tab is clicked where it is drawn, as a user clicks it.
    TRect rect = tabs.TabRect(target);
    click_at(tabs, TPoint{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2});
    // A handler may refuse the change of tab, so the result is read back instead of assumed.
    if (tabs.TabIndex() != target)
        return u"the tab control " + quoted(tabs.Name()) + u" did not switch to " + quoted(tab);
    return {};
}

UnicodeString Automation::pick_in(TControl& control, const UnicodeString& entry)
{
    if (auto* tabs = dynamic_cast<TcxTabControl*>(&control))
        return pick_tab(*tabs, entry);
    auto* combo = dynamic_cast<TComboBox*>(&control);
    if (combo == nullptr)
        return u"the control " + quoted(control.Name()) + u" has no entries to pick";
    // Taking the focus comes first, as with a click: an enter handler may fill the list.
    if (UnicodeString error = focus(control); !error.IsEmpty())
        return error;
    // Looked up after the focus was taken, since an index found earlier could belong to a list
    // that the enter handler has since replaced.
    int target = combo->Items()->IndexOf(entry);
    if (target < 0) {
        UnicodeString entries;
        for (int i = 0; i < combo->Items()->Count(); ++i)
            entries += (i == 0 ? u"" : u", ") + quoted(combo->Items()->Strings(i));
        return u"the combo box " + quoted(control.Name()) + u" has no entry " + quoted(entry) + u"; it has " +
               (entries.IsEmpty() ? UnicodeString(u"none") : entries);
    }
    // One arrow at a time, as a user steps through the list; each step may change the entries.
    for (int steps = 0; combo->ItemIndex() != target && steps <= combo->Items()->Count(); ++steps) {
        user_input::key(combo->ItemIndex() < target ? VK_DOWN : VK_UP);
        pump();
    }
    if (combo->ItemIndex() != target)
        return u"the combo box " + quoted(control.Name()) + u" did not take " + quoted(entry);
    // Return accepts the entry and closes the list; it is sent just when the list is open, as
    // elsewhere it could press the window's default button.
    if (combo->DroppedDown()) {
        user_input::key(VK_RETURN);
        pump();
    }
    return {};
}

// Tries the kinds of control one after another, and each branch returns, so their order matters.
// Where the control can alter or refuse the input, the branch compares the outcome with the wish
// and answers an error when they differ.
UnicodeString Automation::set_value(TControl& control, const UnicodeString& value)
{
    if (auto* bar = dynamic_cast<TTrackBar*>(&control)) {
        int position = 0;
        if (!parse_count(value, position) || position < bar->Min() || position > bar->Max())
            return u"the track bar " + quoted(control.Name()) + u" takes a position from " + IntToStr(bar->Min()) +
                   u" to " + IntToStr(bar->Max()) + u", not " + quoted(value);
        // The thumb is dragged there, as the user moves it.
        const TRect from = bar->ThumbRect(bar->Position());
        const TRect to = bar->ThumbRect(position);
        const int y = (from.Top + from.Bottom) / 2;
        user_input::move_to(control, TPoint{(from.Left + from.Right) / 2, y});
        user_input::press();
        user_input::move_to(control, TPoint{(to.Left + to.Right) / 2, y});
        user_input::release();
        pump();
        // The bar rounds the mouse position to one of its own, and a handler may move it again, so
        // the position is read back.
        if (bar->Position() != position)
            return u"the track bar " + quoted(control.Name()) + u" stands at " + IntToStr(bar->Position()) +
                   u", not " + value;
        return {};
    }
    // Must come before the test for TCustomEdit: a spin edit is one as well in the VCL, and would
    // lose the check of its number there.
    if (auto* spin = dynamic_cast<TSpinEdit*>(&control)) {
        int number = 0;
        if (!parse_count(value, number))
            return u"the spin edit " + quoted(control.Name()) + u" takes a whole number, not " + quoted(value);
        if (UnicodeString error = focus(control); !error.IsEmpty())
            return error;
        replace_text(value);
        // The control may hold the number within its limits; a value it corrected is reported as
        // an error together with the one it kept.
        if (spin->Value() != number)
            return u"the spin edit " + quoted(control.Name()) + u" keeps " + IntToStr(spin->Value()) + u", not " + value;
        return {};
    }
    if (auto* edit = dynamic_cast<TCustomEdit*>(&control)) {
        if (edit->ReadOnly())
            return u"the edit " + quoted(control.Name()) + u" is read-only";
        if (UnicodeString error = focus(control); !error.IsEmpty())
            return error;
        replace_text(value);
        return {};
    }
    if (auto* colors = dynamic_cast<TcxColorComboBox*>(&control)) {
        TColor color = clNone;
        if (!parse_color(value, color))
            return u"a colour is written #RRGGBB, not " + quoted(value);
        const auto& custom = colors->CustomColors();
        for (std::size_t i = 0; i < custom.size(); ++i) {
            // A listed colour is chosen by its index and needs no dialog; with duplicates the
            // first one is taken.
            if (custom[i].color == color) {
                colors->SelectCustomColor(static_cast<int>(i));
                pump();
                return {};
            }
        }
        // A colour not in the list is chosen in the colour dialog.
        m_dialog_value = ColorDialogText(color);
        // The dialog opens inside ShowColorDialog and calls common_dialog, which takes the
        // prepared value and raises this flag. The value and the cleared flag must therefore be in
        // place before that call.
        m_dialog_shown = false;
        colors->ShowColorDialog();
        pump();
        if (!m_dialog_shown)
            return u"the colour combo box " + quoted(control.Name()) + u" does not list " + value +
                   u" and opens no colour dialog";
        return {};
    }
    if (auto* picker = dynamic_cast<TDateTimePicker*>(&control)) {
        if (UnicodeString error = focus(control); !error.IsEmpty())
            return error;
        user_input::type(value);
        pump();
        // The value has to be written as the picker shows it, because the comparison is one of
        // texts, not of dates.
        if (picker->Text() != value)
            return u"the date picker " + quoted(control.Name()) + u" shows " + quoted(picker->Text()) + u", not " +
                   quoted(value);
        return {};
    }
    if (auto* check = dynamic_cast<TCheckBox*>(&control)) {
        bool wanted = false;
        if (!parse_yes_no(value, wanted))
            return u"a check box is set yes or no, not " + quoted(value);
        // A click toggles, so the box is clicked just when its state differs; setting the same
        // value twice changes nothing.
        if (check->Checked() != wanted)
            click(control);
        return {};
    }
    if (dynamic_cast<TComboBox*>(&control) != nullptr)
        return pick_in(control, value);
    return u"cannot set the value of the " + UnicodeString::FromUtf8(control.ClassName()) + u" " +
           quoted(control.Name());
}

UnicodeString Automation::click_cell(TCustomGrid& grid, int col, int row, const std::vector<WORD>& keys,
                                     TMouseButton button)
{
    // Scrolled to as the scroll bars would.
    if (row >= grid.FixedRows() && (row < grid.TopRow() || row >= grid.TopRow() + grid.VisibleRowCount()))
        grid.SetTopRow(std::max(grid.FixedRows(), row - std::max(0, grid.VisibleRowCount() - 1)));
    // A column outside the view becomes the leftmost scrolling one. Fixed columns do not scroll
    // and are left out of the test.
    if (col >= grid.FixedCols() && (col < grid.LeftCol() || col >= grid.LeftCol() + grid.VisibleColCount()))
        grid.SetLeftCol(col);
    TRect rect = grid.CellRect(col, row);
    // An empty rectangle means the cell is still not drawn, and a click at its middle would land
    // on some other cell.
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return u"the cell cannot be brought into view";
    click_at(grid, TPoint{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2}, keys, button);
    return {};
}

// ---- actions ------------------------------------------------------------------------------------

UnicodeString Automation::window(const Words& words)
{
    if (words.size() != 1)
        return u"usage: window CAPTION";
    // A form's name is exact; a caption two windows share means the one activated last, as the
    // user would reach the window in front.
    TCustomForm* chosen = nullptr;
    TCustomForm* hidden = nullptr;
    // A visible form with this component name ends the search at once; captions are not looked at
    // then.
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* form = Screen->Forms(i);
        if (form->Name() == words[0] && form->Visible()) {
            chosen = form;
            break;
        }
    }
    auto activated = [](TCustomForm* form) { return form->HandleAllocated() ? win::activation_order(form->Handle()) : 0; };
    // Runs when no visible form has the name, to remember a hidden one for the error text. A
    // visible form with a matching caption can still be chosen after it.
    for (int i = 0; chosen == nullptr && i < Screen->FormCount(); ++i) {
        TCustomForm* form = Screen->Forms(i);
        if (form->Name() == words[0])
            hidden = form;
    }
    // The last part of the condition skips this loop for a form chosen by name, while one chosen
    // by caption can still be replaced by another activated later.
    for (int i = 0; i < Screen->FormCount() && (chosen == nullptr || chosen->Name() != words[0]); ++i) {
        TCustomForm* form = Screen->Forms(i);
        if (readable_caption(form->Caption()) != words[0])
            continue;
        if (!form->Visible())
            hidden = form;
        else if (chosen == nullptr || activated(form) > activated(chosen))
            chosen = form;
    }
    if (chosen == nullptr) {
        if (hidden != nullptr)
            return u"the window " + quoted(words[0]) + u" is hidden";
        UnicodeString open;
        for (int i = 0; i < Screen->FormCount(); ++i) {
            TCustomForm* form = Screen->Forms(i);
            // Forms placed inside another window are left out, since the list offers the windows a
            // user sees standing on their own.
            if (form->Visible() && form->Parent() == nullptr && form->placed_in() == nullptr)
                open += (open.IsEmpty() ? u"" : u", ") + quoted(readable_caption(form->Caption())) + u" (" + form->Name() + u")";
        }
        return u"no window " + quoted(words[0]) + u"; the open windows are " +
               (open.IsEmpty() ? UnicodeString(u"none") : open);
    }
    // Set before the modal test, so the window becomes current even when it is disabled, and later
    // actions are aimed at it instead of the window chosen before.
    m_current.reset(chosen);
    // A window that a modal one has disabled stays behind; the lines aimed at it change nothing.
    if (behind_modal(*chosen))
        return {};
    // Choosing a window brings it to the front, as a click on its caption does.
    if (GetActiveWindow() != chosen->Handle()) {
        SetActiveWindow(chosen->Handle());
        pump();
    }
    say(u"the window " + quoted(chosen->Caption()) + u" is current");
    return {};
}

UnicodeString Automation::close(const Words& words)
{
    if (!words.empty())
        return u"usage: close";
    TCustomForm* form = nullptr;
    if (UnicodeString error = need_window(form); !error.IsEmpty())
        return error;
    if (behind_modal(*form))
        return {};
    // Caption and weak reference are taken before the close message, as the form may be freed
    // while the messages run; the report needs the caption even then.
    UnicodeString caption = form->Caption();
    ComponentWeakRef<TCustomForm> closing(form);
    // The close box of the caption bar.
    PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
    // The close message was posted, not sent, so it is this call that lets the form act on it.
    pump();
    TCustomForm* left = closing.get();
    // Three outcomes count as closed: the form is freed, it is hidden, or it is modal with its
    // result set. In the last case it is still visible, because its modal loop can end just after
    // this action has returned.
    if (left != nullptr && left->Visible() && !(left->Modal() && left->ModalResult() != mrNone))
        say(u"the window " + quoted(caption) + u" stays open");
    else
        say(u"closed the window " + quoted(caption));
    return {};
}

UnicodeString Automation::press(const Words& words)
{
    if (words.size() != 1 && !(words.size() == 3 && words[1] == u"in"))
        return u"usage: press CONTROL [in MENU]";
    if (current_behind_modal())
        return {};
    if (words.size() == 1) {
        TControl* control = nullptr;
        if (UnicodeString error = find_control(words[0], control); !error.IsEmpty())
            return error;
        // Reported before the click, because the click may open a modal window and return when
        // that has closed; the lines of actions run inside it then follow this one.
        say(u"pressed " + quoted(words[0]));
        click(*control);
        return {};
    }
    TControl* opener = nullptr;
    if (UnicodeString error = find_control(words[2], opener); !error.IsEmpty())
        return error;
    // The menu opens during the click and takes the entry through popup_menu or bar_popup_menu, so
    // the entry, the flag and the error have to be set up first.
    m_menu_entry = words[0];
    m_menu_shown = false;
    m_menu_error = UnicodeString();
    say(u"pressed " + quoted(words[0]) + u" in " + quoted(words[2]));
    click(*opener);
    // The flag is raised by the callback that takes the entry; if it is still down, the click
    // opened no menu that asked for one.
    if (!m_menu_shown)
        return u"pressing " + quoted(words[2]) + u" opened no menu";
    return m_menu_error;
}

UnicodeString Automation::type(const Words& words)
{
    if (words.size() != 1 && !(words.size() == 3 && words[1] == u"in"))
        return u"usage: type TEXT [in CONTROL]";
    if (words.size() == 3) {
        if (current_behind_modal())
            return {};
        TControl* control = nullptr;
        if (UnicodeString error = find_control(words[2], control); !error.IsEmpty())
            return error;
        if (UnicodeString error = focus(*control); !error.IsEmpty())
            return error;
    } else {
        TCustomForm* form = nullptr;
        if (UnicodeString error = need_window(form); !error.IsEmpty())
            return error;
        // Behind a modal window the keys go to the modal window's focused control.
        TWinControl* focused = FindControl(GetFocus());
        // Focus in another window is accepted just when the current one is disabled. If the
        // current window could take input, typing would go to a window that was not meant.
        if (focused == nullptr || (GetParentForm(focused) != form && form_takes_input(*form)))
            return u"nothing in the window " + quoted(form->Caption()) + u" has the focus";
    }
    // Worked out before the typing, since the keys themselves can move the focus or close the
    // window they go to.
    const UnicodeString elsewhere = keys_going_elsewhere();
    // A line break, written \n, is the Enter key.
    std::u16string text;
    const std::u16string& written = words[0].str();
    for (std::size_t i = 0; i < written.size(); ++i) {
        // Backslash and n are two characters of the text; together they become one line break, and
        // the second is skipped below. A backslash before another character, or at the end, stays
        // as written.
        bool line_break = written[i] == u'\\' && i + 1 < written.size() && written[i + 1] == u'n';
        text += line_break ? u'\n' : written[i];
        i += line_break ? 1 : 0;
    }
    std::size_t start = 0;
    // Types the text piece by piece with Enter between. For a, break, b it types a, presses Enter,
    // and leaves b to the call after the loop; a text that ends in a break ends with Enter and an
    // empty piece.
    for (std::size_t end; (end = text.find(u'\n', start)) != std::u16string::npos; start = end + 1) {
        user_input::type(UnicodeString(text.substr(start, end - start)));
        user_input::key(VK_RETURN);
    }
    user_input::type(UnicodeString(text.substr(start)));
    pump();
    say(u"typed " + quoted(words[0]) + elsewhere);
    return {};
}

UnicodeString Automation::key(const Words& words)
{
    if (words.empty())
        return u"usage: key KEY...";
    // All words are parsed before the first key goes out, so an unknown name in the third word
    // does not leave two keys already pressed.
    std::vector<KeyStroke> strokes;
    for (const UnicodeString& word : words) {
        KeyStroke stroke;
        if (!parse_key_stroke(word, stroke))
            return u"unknown key " + quoted(word) + u"; keys are " + UnicodeString(kKeyNamesHelp) +
                   u", with Shift+, Ctrl+ or Alt+ before them";
        strokes.push_back(stroke);
    }
    TCustomForm* form = nullptr;
    if (UnicodeString error = need_window(form); !error.IsEmpty())
        return error;
    const UnicodeString elsewhere = keys_going_elsewhere();
    for (const KeyStroke& stroke : strokes) {
        {
            HeldKeys held(stroke.modifiers);
            // The key goes down and up while its modifiers are held; the inner block then releases
            // them before the messages run.
            user_input::key(stroke.key);
        }
        // Runs the messages after each stroke, so that a window opened by one key can take the
        // focus before the next key is sent.
        pump();
    }
    UnicodeString keys;
    for (const UnicodeString& word : words)
        keys += (keys.IsEmpty() ? u"" : u" ") + word;
    say(u"pressed the keys " + keys + elsewhere);
    return {};
}

UnicodeString Automation::pick_item(TControl& control, const UnicodeString& number)
{
    auto* list = dynamic_cast<TCustomListView*>(&control);
    if (list == nullptr)
        return u"the control " + quoted(control.Name()) + u" has no items to pick by number";
    int index = -1;
    // Numbers run from 0 here, as the list's own index does, unlike the grid rows of cell and
    // edit, which count from 1.
    if (!parse_count(number, index) || index < 0)
        return u"an item is picked by its number from 0, as #N, not " + quoted(u"#" + number);
    if (index >= list->Items()->Count())
        return u"the list view " + quoted(control.Name()) + u" has " + IntToStr(list->Items()->Count()) +
               u" items, not #" + number;
    // Scrolled to, then clicked, as a user does.
    TListItem* item = list->Items()->Item(index);
    // False asks for the whole item to be scrolled into view, not just a part of it, so that its
    // icon can be clicked.
    item->MakeVisible(false);
    const TRect rect = item->DisplayRect(drIcon);
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return u"the item #" + number + u" of " + quoted(control.Name()) + u" is not shown";
    ComponentWeakRef<TControl> clicked(&control);
    click_at(control, TPoint{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2});
    // The click may have ended the list's window.
    if (auto* still = dynamic_cast<TCustomListView*>(clicked.get()); still != nullptr && still->ItemIndex() != index)
        return u"the list view " + quoted(control.Name()) + u" did not take the item #" + number;
    return {};
}

UnicodeString Automation::pick(const Words& words)
{
    if (words.size() != 3 || words[1] != u"in")
        return u"usage: pick ENTRY in CONTROL, or pick #N in CONTROL";
    if (current_behind_modal())
        return {};
    TControl* control = nullptr;
    if (UnicodeString error = find_control(words[2], control); !error.IsEmpty())
        return error;
    // The characters of a UnicodeString count from 1, so [1] is the first and SubString from 2 is
    // the rest: "#12" gives "12". The # has this meaning in list views alone; in a combo box or
    // tab control "#1" is an ordinary caption.
    const bool byNumber = words[0].Length() > 1 && words[0][1] == u'#' && dynamic_cast<TCustomListView*>(control) != nullptr;
    UnicodeString error = byNumber ? pick_item(*control, words[0].SubString(2, words[0].Length() - 1))
                                   : pick_in(*control, words[0]);
    if (!error.IsEmpty())
        return error;
    say(u"picked " + quoted(words[0]) + u" in " + quoted(words[2]));
    return {};
}

UnicodeString Automation::set(const Words& words)
{
    if (words.size() != 2)
        return u"usage: set CONTROL VALUE";
    if (current_behind_modal())
        return {};
    TControl* control = nullptr;
    if (UnicodeString error = find_control(words[0], control); !error.IsEmpty())
        return error;
    if (UnicodeString error = set_value(*control, words[1]); !error.IsEmpty())
        return error;
    say(u"set " + quoted(words[0]) + u" to " + quoted(words[1]));
    return {};
}

UnicodeString Automation::cell(const Words& words)
{
    const UnicodeString usage =
        u"usage: cell ROW COLUMN [shift|ctrl|right|middle], cell ROW check, or cell header[:N] COLUMN|check";
    if (words.size() < 2 || words.size() > 3)
        return usage;
    if (current_behind_modal())
        return {};
    TCustomGrid* grid = nullptr;
    if (UnicodeString error = find_grid(grid); !error.IsEmpty())
        return error;
    int col = 0, row = 0;
    std::vector<WORD> keys;
    TMouseButton button = mbLeft;
    // "header:2" names the second fixed row.
    int headerRow = words[0] == u"header" ? 1 : 0;
    // "header:" has seven characters, so the number starts at the eighth: for "header:2" one
    // character is left, giving 2. A number of 0 or less falls through to the branch for ordinary
    // rows, where the word is no number and the usage is answered.
    if (words[0].Pos(u"header:") == 1 && !parse_count(words[0].SubString(8, words[0].Length() - 7), headerRow))
        return usage;
    if (headerRow > 0) {
        if (words.size() != 2)
            return usage;
        if (headerRow > 1 && headerRow > grid->FixedRows())
            return u"the grid " + quoted(grid->Name()) + u" has " + IntToStr(grid->FixedRows()) + u" header rows, not " +
                   IntToStr(headerRow);
        row = headerRow - 1;
        // For "check" the column stays 0, the place of the grid's own check column.
        if (words[1] != u"check") {
            if (UnicodeString error = find_column(*grid, words[1], col); !error.IsEmpty())
                return error;
        }
    } else {
        int number = 0;
        if (!parse_count(words[0], number) || number < 1)
            return usage;
        // Rows are given from 1 and start after the header rows: with two fixed rows, row 3 is
        // grid row 2 + 3 - 1 = 4.
        row = grid->FixedRows() + number - 1;
        if (row >= grid->RowCount())
            return u"the grid " + quoted(grid->Name()) + u" has " + IntToStr(grid->RowCount() - grid->FixedRows()) +
                   u" rows, not " + words[0];
        // With a third word "check" is not special, and the word is looked up as a column caption
        // like any other.
        if (words[1] == u"check" && words.size() == 2) {
            if (!row_check_column(*grid, row, col))
                return u"the grid " + quoted(grid->Name()) + u" has no row checks";
        } else if (UnicodeString error = find_column(*grid, words[1], col); !error.IsEmpty()) {
            return error;
        }
        if (words.size() == 3) {
            if (words[2] == u"shift")
                keys.push_back(VK_SHIFT);
            else if (words[2] == u"ctrl")
                keys.push_back(VK_CONTROL);
            else if (words[2] == u"right")
                button = mbRight;
            else if (words[2] == u"middle")
                button = mbMiddle;
            else
                return usage;
        }
    }
    if (UnicodeString error = click_cell(*grid, col, row, keys, button); !error.IsEmpty())
        return error;
    UnicodeString all;
    for (const UnicodeString& word : words)
        all += (all.IsEmpty() ? u"" : u" ") + word;
    say(u"clicked the cell " + all);
    return {};
}

UnicodeString Automation::edit(const Words& words)
{
    if (words.size() != 3)
        return u"usage: edit ROW COLUMN VALUE";
    if (current_behind_modal())
        return {};
    TCustomGrid* grid = nullptr;
    if (UnicodeString error = find_grid(grid); !error.IsEmpty())
        return error;
    int number = 0;
    if (!parse_count(words[0], number) || number < 1)
        return u"usage: edit ROW COLUMN VALUE (ROW counts from 1)";
    int row = grid->FixedRows() + number - 1;
    if (row >= grid->RowCount())
        return u"the grid " + quoted(grid->Name()) + u" has " + IntToStr(grid->RowCount() - grid->FixedRows()) +
               u" rows, not " + words[0];
    int col = 0;
    if (UnicodeString error = find_column(*grid, words[1], col); !error.IsEmpty())
        return error;
    const UnicodeString& value = words[2];
    UnicodeString what = u"the cell " + words[0] + u" " + quoted(words[1]);

    // A check box in the cell is clicked, not edited.
    if (int box = read_grid_cell(*grid, col, row).box; box >= 0) {
        bool wanted = false;
        if (!parse_yes_no(value, wanted))
            return what + u" is a check box: set it yes or no";
        if ((box == 1) != wanted) {
            if (UnicodeString error = click_cell(*grid, col, row, {}); !error.IsEmpty())
                return error;
        }
        // The cell is read again, since the grid may refuse the change or a handler may turn it
        // back.
        if ((read_grid_cell(*grid, col, row).box == 1) != wanted)
            return what + u" did not take " + quoted(value);
        say(u"set " + what + u" to " + value);
        return {};
    }

    if (UnicodeString error = click_cell(*grid, col, row, {}); !error.IsEmpty())
        return error;
    // A colour cell opens the colour dialog for its editor.
    TColor color = clNone;
    // Prepared before Enter, because the dialog would open while that key is handled. A colour is
    // put into the form the colour dialog answers with; other text is kept as it is, for a dialog
    // of another kind.
    m_dialog_value = parse_color(value, color) ? ColorDialogText(color) : value;
    m_dialog_shown = false;
    user_input::key(VK_RETURN);
    pump();
    if (m_dialog_shown) {
        say(u"set " + what + u" to " + value + u" in the dialog");
        return {};
    }
    // No dialog took the value, so it is withdrawn; otherwise the next dialog to open, perhaps
    // from the editor itself, would be answered with it.
    m_dialog_value.reset();
    TWinControl* editor = FindControl(GetFocus());
    // An editor shows itself by taking the focus from the grid within the same window; focus still
    // on the grid means that the cell cannot be edited.
    if (editor == nullptr || editor == grid || GetParentForm(editor) != GetParentForm(grid))
        return what + u" opens no editor";
    if (UnicodeString error = set_value(*editor, value); !error.IsEmpty())
        return error;
    // Enter ends the editing, as the user ends it.
    if (FindControl(GetFocus()) == editor) {
        user_input::key(VK_RETURN);
        pump();
    }
    say(u"edited " + what + u" to " + quoted(value));
    return {};
}

UnicodeString Automation::print(const Words& words)
{
    // Checked first, as this form takes a second word and the others do not.
    if (words.size() == 2 && words[0] == u"placed")
        return print_placed(words[1]);
    if (words.size() != 1 || (words[0] != u"window" && words[0] != u"windows" && words[0] != u"clipboard"))
        return u"usage: print window, print windows or print clipboard";
    std::vector<UnicodeString> lines;
    if (words[0] == u"clipboard") {
        lines.push_back(Clipboard()->HasFormat(CF_UNICODETEXT) ? u"clipboard: " + quoted(Clipboard()->AsText())
                                                                : UnicodeString(u"clipboard: empty"));
    } else if (words[0] == u"windows") {
        lines = WindowPrinter::windows();
    } else {
        TCustomForm* form = nullptr;
        if (UnicodeString error = need_window(form); !error.IsEmpty())
            return error;
        lines = WindowPrinter::window(*form);
    }
    for (const UnicodeString& line : lines)
        (*m_report)(true, line);
    return {};
}

UnicodeString Automation::pump_messages(const Words& words)
{
    if (!words.empty())
        return u"usage: pump";
    pump();
    return {};
}

UnicodeString Automation::print_placed(const UnicodeString& handle)
{
    std::string digits = win::utf16_to_utf8(handle.str());
    std::uintptr_t value = 0;
    // The handle is read as a decimal number. It is compared with the forms' parent windows and
    // not otherwise used, so a number that belongs to no window just prints nothing.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return u"usage: print placed HANDLE (a window handle as a number)";
    HWND window = reinterpret_cast<HWND>(value);
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* form = Screen->Forms(i);
        // Looks for forms set into a foreign window by its handle: such a form has no parent
        // control, but its ParentWindow is that window.
        if (form->Parent() != nullptr || form->ParentWindow() != window)
            continue;
        (*m_report)(true, quoted(form->Caption()) + u" (" + form->Name() + u") " + IntToStr(form->Width()) + u"x" +
                              IntToStr(form->Height()) + (form->Visible() ? u"" : u" hidden"));
    }
    return {};
}

UnicodeString Automation::screenshot(const Words& words)
{
    if (words.size() != 1)
        return u"usage: screenshot PATH";
    TCustomForm* form = nullptr;
    if (UnicodeString error = need_window(form); !error.IsEmpty())
        return error;
    if (!save_window_png(*form, win::utf16_to_utf8(words[0].str())))
        return u"cannot write the picture " + words[0];
    say(u"wrote the window " + quoted(form->Caption()) + u" to " + words[0]);
    return {};
}

// ---- the user -----------------------------------------------------------------------------------

int Automation::message_box(const UnicodeString& text, const UnicodeString& caption, UINT flags)
{
    return m_host.message_box(text, caption, flags);
}

int Automation::show_modal(TCustomForm& form)
{
    // The former window is held weakly while the modal one runs, since actions inside it may free
    // either of them.
    ComponentWeakRef<TCustomForm> outer(m_current.get());
    ComponentWeakRef<TCustomForm> modal(&form);
    // Makes the modal window current before the host takes over, so that the actions it runs
    // meanwhile are aimed at this window without naming it.
    m_current.reset(&form);
    // The host is given a question it can ask between actions: whether the window still waits for
    // an answer. It turns false once the form is freed, hidden or has a modal result.
    int answer = m_host.modal(form.Caption(), [&modal] {
        TCustomForm* shown = modal.get();
        return shown != nullptr && shown->Visible() && shown->ModalResult() == mrNone;
    });
    m_current.reset(outer.get());
    return answer;
}

bool Automation::common_dialog(CommonDialog kind, const UnicodeString& title, UnicodeString& value)
{
    // An answer prepared by an action is used up here, so a second dialog goes to the host; the
    // flag tells the waiting action that its dialog came.
    if (m_dialog_value) {
        value = *m_dialog_value;
        m_dialog_value.reset();
        m_dialog_shown = true;
        return true;
    }
    std::optional<UnicodeString> answer = m_host.dialog(kind, title);
    // No answer from the host is reported as a cancelled dialog, and `value` stays as it was.
    if (!answer)
        return false;
    TColor color = clNone;
    // A colour written as #RRGGBB is put into the dialog's own form, but just for colour dialogs;
    // in another dialog the same text may be a name and passes unchanged.
    value = kind == CommonDialog::Color && parse_color(*answer, color) ? ColorDialogText(color) : *answer;
    return true;
}

TMenuItem* Automation::popup_menu(TPopupMenu& menu, int, int)
{
    std::optional<UnicodeString> wanted;
    if (m_menu_entry) {
        wanted = std::move(m_menu_entry);
        // Moving the text out leaves the optional set, so the reset is what lets the entry answer
        // one menu alone.
        m_menu_entry.reset();
        m_menu_shown = true;
    } else {
        wanted = m_host.menu(menu.Name());
    }
    // Without a wish the menu closes with nothing chosen, which is no error.
    if (!wanted)
        return nullptr;
    TMenuItem* entry = find_entry(menu.Items(), *wanted);
    if (entry == nullptr)
        m_menu_error = u"the menu " + quoted(menu.Name()) + u" has no entry " + quoted(*wanted);
    else if (!entry->Enabled())
        m_menu_error = u"the menu entry " + quoted(*wanted) + u" is disabled";
    else
        say(u"clicked the menu entry " + quoted(*wanted));
    // A missing or disabled entry chooses nothing. The reason waits in m_menu_error, where press
    // or run picks it up.
    return entry != nullptr && entry->Enabled() ? entry : nullptr;
}

// Follows the same steps as popup_menu for the bar's own menu class, except that the entry is
// clicked here instead of being handed back to the caller.
void Automation::bar_popup_menu(TdxBarCustomPopupMenu& menu, int, int)
{
    std::optional<UnicodeString> wanted;
    if (m_menu_entry) {
        wanted = std::move(m_menu_entry);
        m_menu_entry.reset();
        m_menu_shown = true;
    } else {
        wanted = m_host.menu(menu.Name());
    }
    if (wanted) {
        TdxBarItemLink* link = menu.FindLinkByCaption(*wanted);
        if (link == nullptr || link->Item() == nullptr)
            m_menu_error = u"the menu " + quoted(menu.Name()) + u" has no entry " + quoted(*wanted);
        else if (!link->Item()->Enabled())
            m_menu_error = u"the menu entry " + quoted(*wanted) + u" is disabled";
        else {
            // Reported before the click, as the entry's handler may open a window whose actions
            // report lines of their own.
            say(u"clicked the menu entry " + quoted(*wanted));
            (void)menu.ClickItem(link);
        }
    }
    // Reached with or without a choice, so the menu does not stay open after a missing or disabled
    // entry either.
    menu.CloseUp();
}

/*
 * Renders live windows as indented text lines. A full print starts with the form's own line, walks
 * its controls recursively, goes on to the forms placed into it, and ends with the popup menus the
 * form owns. Each control gives one line, made of its kind, name, content and state marks, and a
 * grid adds its visible rows below, read through the grid cell readers. The helpers append to one
 * shared list of lines, so the order of calls is the order of the output, and each nesting level
 * adds two spaces.
 */
#include "platform/automation/WindowPrinter.h"

#include "platform/automation/GridCellReading.h"
#include "platform/dx/TcxColorComboBox.h"
#include "platform/dx/TcxPageControl.h"
#include "platform/dx/TcxTabControl.h"
#include "platform/dx/TdxBarCustomPopupMenu.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomGrid.h"
#include "platform/vcl/TDateTimePicker.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TListBox.h"
#include "platform/vcl/TListView.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/vcl/TRadioButton.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/TShape.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TSpinEdit.h"
#include "platform/vcl/TSplitter.h"
#include "platform/vcl/TTrackBar.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/EnabledWindows.h"

#include <cstdio>

namespace {

UnicodeString quoted(const UnicodeString& text) { return u"\"" + text + u"\""; }

UnicodeString caption_of(TControl& control) { return quoted(readable_caption(control_text(control))); }

// System colours are resolved to real RGB values first. The buffer holds exactly "#", six hex
// digits and the terminating NUL; pure red gives "#FF0000".
UnicodeString color_text(TColor color)
{
    COLORREF rgb = ColorToRGB(color);
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    return UnicodeString::FromUtf8(text);
}

UnicodeString check_mark(bool checked) { return checked ? u"[x]" : u"[ ]"; }

// The kind of a control and what it shows, as one line without its marks.
UnicodeString describe(TControl& control)
{
    UnicodeString name = control.Name().IsEmpty() ? UnicodeString(u"-") : control.Name();
    auto line = [&](const char16_t* kind, const UnicodeString& shows) {
        return UnicodeString(kind) + u" " + name + (shows.IsEmpty() ? UnicodeString() : u" " + shows);
    };
    // The first cast that matches decides the kind, so a derived class has to be tested before its
    // base. In the VCL memos and spin edits are custom edits too, and would be printed as plain
    // edits if that test came first.
    if (auto* check = dynamic_cast<TCheckBox*>(&control))
        return line(u"check box", caption_of(*check) + u" " + check_mark(check->Checked()));
    if (auto* radio = dynamic_cast<TRadioButton*>(&control))
        return line(u"radio button", caption_of(*radio) + u" " + check_mark(radio->Checked()));
    if (dynamic_cast<TButton*>(&control) != nullptr || dynamic_cast<TSpeedButton*>(&control) != nullptr)
        return line(u"button", caption_of(control));
    if (auto* bar = dynamic_cast<TTrackBar*>(&control))
        return line(u"track bar", IntToStr(bar->Position()) + u" of " + IntToStr(bar->Min()) + u".." + IntToStr(bar->Max()));
    if (dynamic_cast<TSpinEdit*>(&control) != nullptr)
        return line(u"spin edit", quoted(control_text(control)));
    if (dynamic_cast<TCustomMemo*>(&control) != nullptr)
        return line(u"memo", quoted(control_text(control)));
    if (dynamic_cast<TCustomEdit*>(&control) != nullptr)
        return line(u"edit", quoted(control_text(control)));
    if (dynamic_cast<TComboBox*>(&control) != nullptr)
        return line(u"combo", quoted(control_text(control)));
    if (auto* colors = dynamic_cast<TcxColorComboBox*>(&control))
        return line(u"colour combo", color_text(colors->ColorValue()));
    if (auto* picker = dynamic_cast<TDateTimePicker*>(&control))
        return line(u"date", quoted(picker->Text()));
    if (auto* view = dynamic_cast<TCustomListView*>(&control)) {
        TListItem* selected = view->Selected();
        UnicodeString shows = IntToStr(view->Items()->Count()) + u" items";
        // The index counts from 0, like the number by which the pick action chooses a list view
        // item.
        if (selected != nullptr)
            shows += u", selected #" + IntToStr(selected->Index()) +
                     (selected->Caption().IsEmpty() ? UnicodeString() : u" " + quoted(selected->Caption()));
        return line(u"list view", shows);
    }
    if (auto* list = dynamic_cast<TCustomListBox*>(&control))
        return line(u"list", IntToStr(list->Items()->Count()) + u" entries");
    if (dynamic_cast<TCustomGrid*>(&control) != nullptr)
        return line(u"grid", {});
    if (auto* tabs = dynamic_cast<TcxTabControl*>(&control)) {
        int index = tabs->TabIndex();
        // The index is checked against both ends before the lookup; with no tab selected the line
        // shows no tab caption.
        UnicodeString shows = index >= 0 && index < tabs->Tabs()->Count() ? quoted(tabs->Tabs()->Strings(index)) : UnicodeString();
        const TcxLookAndFeel& look = *tabs->LookAndFeel();
        if (!look.NativeStyle() && !look.SkinName().IsEmpty())
            shows += (shows.IsEmpty() ? u"" : u" ") + UnicodeString(u"skin ") + look.SkinName();
        return line(u"tabs", shows);
    }
    if (auto* pages = dynamic_cast<TcxPageControl*>(&control))
        return line(u"pages", pages->ActivePage() != nullptr ? caption_of(*pages->ActivePage()) : UnicodeString());
    if (dynamic_cast<TLabel*>(&control) != nullptr)
        return line(u"label", caption_of(control));
    if (dynamic_cast<TGroupBox*>(&control) != nullptr)
        return line(u"group", caption_of(control));
    if (dynamic_cast<TImage*>(&control) != nullptr)
        return line(u"image", {});
    if (auto* frame = dynamic_cast<TShape*>(&control))
        return line(u"shape", u"pen " + color_text(frame->Pen()->Color()));
    if (dynamic_cast<TSplitter*>(&control) != nullptr)
        return line(u"splitter", {});
    // Controls of the libraries above the platform are named by their class.
    UnicodeString kind = dynamic_cast<TPanel*>(&control) != nullptr && control.ClassName() == "TPanel"
                             ? UnicodeString(u"panel")
                             : UnicodeString::FromUtf8(control.ClassName());
    return kind + u" " + name + (control_text(control).IsEmpty() ? UnicodeString() : u" " + caption_of(control));
}

// These are the control's own flags, not those of its parents: a button on a hidden panel gets no
// "hidden" itself, and the reader has to look at the panel's line above it.
UnicodeString marks(TControl& control)
{
    UnicodeString text;
    if (!control.Enabled())
        text += u" disabled";
    if (!control.Visible())
        text += u" hidden";
    if (auto* button = dynamic_cast<TSpeedButton*>(&control); button != nullptr && button->Down())
        text += u" down";
    if (auto* window = dynamic_cast<TWinControl*>(&control); window != nullptr && window->Focused())
        text += u" focused";
    return text;
}

// The parts are joined by single spaces in a fixed order. A ticked cell with the red text "Total"
// gives "[x] Total (red)"; a cell with nothing to show gives an empty text.
UnicodeString cell_text(const GridCellView& view)
{
    UnicodeString text;
    auto add = [&text](const UnicodeString& part) { text += (text.IsEmpty() ? u"" : u" ") + part; };
    if (view.box >= 0)
        add(view.box == 1 ? u"[x]" : view.box == 2 ? u"[-]" : u"[ ]");
    if (!view.text.IsEmpty())
        add(view.text);
    if (view.red)
        add(u"(red)");
    if (view.filled)
        add(u"(fill " + color_text(view.fill) + u")");
    return text;
}

void print_grid(TCustomGrid& grid, const UnicodeString& indent, std::vector<UnicodeString>& lines)
{
    std::vector<int> cols;
    // Fixed columns and columns of no width are left out, so the header and the rows list the same
    // columns and their separators line up.
    for (int c = grid.FixedCols(); c < grid.ColCount(); ++c) {
        if (grid.ColWidths(c) > 0)
            cols.push_back(c);
    }
    auto cells = [&](int row) {
        UnicodeString text;
        for (std::size_t i = 0; i < cols.size(); ++i)
            text += (i == 0 ? u"" : u" | ") + cell_text(read_grid_cell(grid, cols[i], row));
        return text;
    };
    if (grid.FixedRows() > 0)
        lines.push_back(indent + u"header | " + cells(0));
    // The rows that show, from the top row down to the bottom of the client area.
    int y = 0;
    // The scrolling rows start below the fixed ones, so their heights and grid lines are counted
    // first. A negative height marks a hidden row and must not pull y upwards.
    for (int r = 0; r < grid.FixedRows(); ++r)
        y += std::max(0, grid.RowHeights(r)) + grid.GridLineWidth();
    int first = 0, last = 0;
    // The test looks at where a row begins, so a row cut off by the bottom edge is still printed.
    // With a 20 pixel header, 20 pixel rows, 1 pixel lines and a client height of 60, rows begin
    // at 21 and 42 and both are printed; the next would begin at 63 and ends the loop.
    for (int r = grid.TopRow(); r < grid.RowCount() && y < grid.ClientHeight(); ++r) {
        if (grid.RowHeights(r) < 0)
            continue;
        y += grid.RowHeights(r) + grid.GridLineWidth();
        // Rows are numbered from 1 after the fixed ones: with one fixed row, grid row 1 is printed
        // as row 1. That leaves 0 free to mean that no row has been printed yet.
        first = first == 0 ? r - grid.FixedRows() + 1 : first;
        last = r - grid.FixedRows() + 1;
        UnicodeString line = indent + u"row " + IntToStr(r - grid.FixedRows() + 1);
        if (grid.FixedCols() > 0) {
            // The row's check state is asked of column 0, and only where that is a fixed column. A
            // reader's -1 means the grid has no row checks, and nothing is printed.
            if (int check = read_grid_cell(grid, 0, r).check; check >= 0)
                line += u" " + check_mark(check == 1);
        }
        if (r == grid.Row())
            line += u" >";
        lines.push_back(line + u" " + cells(r));
    }
    // Rows the grid keeps out of sight (scrolled away, or below its bottom) are said, not hidden.
    int rows = 0;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
        rows += grid.RowHeights(r) < 0 ? 0 : 1;
    if (first > 0 && (first > 1 || last < rows))
        lines.push_back(indent + u"rows " + IntToStr(first) + u"-" + IntToStr(last) + u" of " + IntToStr(rows));
    // The bars as the window draws them, so a reader can tell that more rows or columns exist.
    // A shown grid has its window, as on the screen, and with it the bars its cells need.
    if (grid.Showing())
        grid.HandleNeeded();
    // A hidden grid may have no window yet. In the VCL, asking for Handle() creates one, so it is
    // asked only when the window already exists.
    if (grid.HandleAllocated()) {
        const bool vertical = win::scroll_bar_visible(grid.Handle(), SB_VERT);
        const bool horizontal = win::scroll_bar_visible(grid.Handle(), SB_HORZ);
        if (vertical || horizontal)
            lines.push_back(indent + u"scroll bars: " + (vertical ? u"vertical" : u"") + (vertical && horizontal ? u", " : u"") +
                            (horizontal ? u"horizontal" : u""));
    }
}

// Only entries without children are printed, each with the path of captions that leads to it:
// "Open" below "File" becomes "File > Open". A submenu adds just its prefix, and one whose entries
// are all hidden yields an empty part, which is dropped together with its comma.
UnicodeString menu_entries(TMenuItem* item, const UnicodeString& path)
{
    UnicodeString text;
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* entry = item->Items(i);
        if (!entry->Visible() || entry->Caption() == u"-")
            continue;
        UnicodeString caption = path + readable_caption(entry->Caption());
        UnicodeString part = entry->Count() > 0 ? menu_entries(entry, caption + u" > ")
                                                : quoted(caption) + (entry->Checked() ? u" [x]" : u"") +
                                                      (entry->Enabled() ? u"" : u" disabled");
        if (!part.IsEmpty())
            text += (text.IsEmpty() ? u"" : u", ") + part;
    }
    return text;
}

void print_controls(TWinControl& parent, const UnicodeString& indent, std::vector<UnicodeString>& lines)
{
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* control = parent.Controls(i);
        lines.push_back(indent + describe(*control) + marks(*control));
        // A grid's content is its cells, so the walk stops here and any child controls of the grid
        // are not listed.
        if (auto* grid = dynamic_cast<TCustomGrid*>(control)) {
            print_grid(*grid, indent + u"  ", lines);
            continue;
        }
        if (auto* window = dynamic_cast<TWinControl*>(control))
            print_controls(*window, indent + u"  ", lines);
    }
}

// A form that lies inside another window (a frame set into a panel of it) shows only while that
// window and every control between them show.
bool form_shown(const TControl& form)
{
    for (const TControl* c = &form; c != nullptr; c = c->Parent()) {
        if (!c->Visible())
            return false;
    }
    return true;
}

// A modal form could read: window "Orders" (OrderForm) 640x480 modal. The word "disabled" tells
// whether the form's window takes input at the moment, which is how a form blocked by a modal one
// shows up.
UnicodeString form_line(TCustomForm& form)
{
    UnicodeString line = u"window " + quoted(form.Caption()) + u" (" + form.Name() + u") " + IntToStr(form.Width()) +
                         u"x" + IntToStr(form.Height()) + (form_shown(form) ? u"" : u" hidden") +
                         (form.Modal() ? u" modal" : u"") + (form_takes_input(form) ? u"" : u" disabled");
    // A placed form names the control it was placed into. Otherwise a form with a parent names the
    // form around it, and a top-level form adds nothing.
    if (TWinControl* container = form.placed_in())
        line += u" in " + container->Name();
    else if (TCustomForm* outer = form.Parent() != nullptr ? GetParentForm(form.Parent()) : nullptr)
        line += u" in " + outer->Name();
    return line;
}

// The form, its controls and then the forms placed into it, each nested one indented further.
void print_form(TCustomForm& form, const UnicodeString& indent, std::vector<UnicodeString>& lines)
{
    lines.push_back(indent + form_line(form));
    print_controls(form, indent + u"  ", lines);
    for (TWinControl* placed : form.placed_controls()) {
        if (auto* inner = dynamic_cast<TCustomForm*>(placed))
            print_form(*inner, indent + u"  ", lines);
    }
}

}

// A form without a window counts as taking input. The handle test has to come first, since
// Handle() would create the window in the VCL.
bool form_takes_input(TCustomForm& form) { return !form.HandleAllocated() || win::takes_input(form.Handle()); }

// The length leaves out the terminating NUL, so the buffer gets one more character, and the count
// of characters copied then trims it. "Save" has length 4, is read into 5 characters and is cut
// back to 4.
UnicodeString control_text(TControl& control)
{
    std::u16string text(static_cast<std::size_t>(control.GetTextLen()) + 1, u'\0');
    text.resize(static_cast<std::size_t>(control.GetTextBuf(text.data(), static_cast<int>(text.size()))));
    return UnicodeString(text);
}

// An ampersand is dropped and the character after it is taken as it stands, so "&File" gives
// "File" and "Save && Close" gives "Save & Close". An ampersand at the very end has nothing to
// mark and is kept.
UnicodeString readable_caption(const UnicodeString& caption)
{
    std::u16string text;
    const std::u16string& raw = caption.str();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'&' && i + 1 < raw.size())
            ++i;
        text += raw[i];
    }
    return UnicodeString(text);
}

std::vector<UnicodeString> WindowPrinter::window(TCustomForm& form)
{
    std::vector<UnicodeString> lines;
    print_form(form, {}, lines);
    // Popup menus are components, not controls, so the walk over the controls does not meet them.
    // Only menus owned by this form are listed, not those of forms placed into it.
    for (int i = 0; i < form.ComponentCount(); ++i) {
        TComponent* component = form.Components(i);
        // Menus without entries (a bar manager's helpers) say nothing.
        if (auto* menu = dynamic_cast<TPopupMenu*>(component)) {
            if (UnicodeString entries = menu_entries(menu->Items(), {}); !entries.IsEmpty())
                lines.push_back(u"  menu " + menu->Name() + u": " + entries);
        } else if (auto* bar = dynamic_cast<TdxBarCustomPopupMenu*>(component)) {
            UnicodeString text;
            for (int l = 0; l < bar->ItemLinks()->Count(); ++l) {
                TdxBarItem* item = bar->ItemLinks()->Items(l)->Item();
                // A link may have no item behind it; such links are skipped before the caption is
                // read.
                if (item == nullptr)
                    continue;
                text += (text.IsEmpty() ? u"" : u", ") + quoted(item->Caption()) + (item->Enabled() ? u"" : u" disabled");
            }
            if (!text.IsEmpty())
                lines.push_back(u"  menu " + bar->Name() + u": " + text);
        }
    }
    return lines;
}

// Every form the screen knows gets its heading line only, hidden ones included, without
// indentation even when it lies inside another.
std::vector<UnicodeString> WindowPrinter::windows()
{
    std::vector<UnicodeString> lines;
    for (int i = 0; i < Screen->FormCount(); ++i)
        lines.push_back(form_line(*Screen->Forms(i)));
    return lines;
}

/*
 * Gives a date picker the library's focus colours, an Escape that brings back the old text, and
 * its link to an editors grid. DoEnter saves the text that KeyDown may put back; DoExit restores
 * the colours, then hands the exit to the grid capability. Keys go to the base picker first, then
 * to the capability. The grid keeps a plain pointer to the picker, so the destructor has it
 * removed.
 */
#include "controls/KV_date_picker.h"

#include "controls/EditorSupport.h"
#include "controls/KV_editors_grid.h"
#include "controls/Tdlg_message.h"
#include "common/Localization.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/Input.h"

KV_date_picker::KV_date_picker(TComponent* owner) : TDateTimePicker(owner) {}

KV_date_picker::~KV_date_picker()
{
    if (m_capability.grid != nullptr)
        m_capability.grid->RemoveEditor(this);
}

void KV_date_picker::set_combo_height(int height)
{
    m_combo_height = height;
    Perform(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
}

void KV_date_picker::set_color(int index, TColor colour)
{
    m_colors.at(static_cast<size_t>(index)) = colour;
    apply_colors(Focused());
}

void KV_date_picker::apply_colors(bool focused) { apply_focus_colors(*this, m_colors, focused); }

void KV_date_picker::select_next() { select_next_tab_stop(this); }

void KV_date_picker::CreateWnd()
{
    TDateTimePicker::CreateWnd();
    // The height belongs to the window, so a newly made window must be told again.
    Perform(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), m_combo_height);
}

void KV_date_picker::DoEnter()
{
    Update();
    m_aborted = false;
    apply_colors(true);
    save_contents();
    TDateTimePicker::DoEnter();
}

void KV_date_picker::DoExit()
{
    apply_colors(false);
    TDateTimePicker::DoExit();
    m_capability.do_exit();
}

void KV_date_picker::KeyDown(WORD& key, TShiftState shift)
{
    TDateTimePicker::KeyDown(key, shift);
    // The old text is back before the capability sees Escape, so an edit ended by that key closes
    // with it.
    if (key == VK_ESCAPE) {
        return_contents();
        m_aborted = true;
    }
    if (key == VK_UP || key == VK_DOWN)
        return;
    if (!m_capability.key_down(key, shift) && key == VK_RETURN)
        select_next();
}

void KV_date_picker::KeyPress(char16_t& key)
{
    TDateTimePicker::KeyPress(key);
    m_capability.key_press(key);
}

void KV_date_picker::typed_date_refused(const UnicodeString& typed)
{
    std::u16string text =
        GetLocalizationText("editor.invalid_date", u"\u201E%s\u201D nie jest dat\u0105; data pozostaje bez zmian.");
    if (std::size_t at = text.find(u"%s"); at != std::u16string::npos)
        text.replace(at, 2, typed.str());
    MessageBoxKV(text.c_str(), GetLocalizationText(TXT_WARNING_ERROR), 0);
}

void KV_date_picker::DefaultHandler(TMessage& message)
{
    TDateTimePicker::DefaultHandler(message);
    // Without these flags Windows would use Tab, Enter and Escape for dialog navigation before
    // KeyDown saw them.
    if (message.Msg == WM_GETDLGCODE && m_capability.grid != nullptr)
        message.Result |= DLGC_WANTALLKEYS | DLGC_WANTTAB;
}

#pragma once
// The library's own message box: the button set and icon of a platform message box (buttons in
// the low four bits of the flags, icon in the next four), Polish button captions a caller may
// replace, any number of extra buttons, caption prefixes that choose the cancel button ('#'), the
// default button ('$') and a shield mark ('~'), an optional "do not show again" check box, and a
// size that follows the message.

#include "controls/TSizeForm.h"

#include <memory>
#include <vector>

class KV_Panel;
class MessageBoxAccessible;
class TButton;
class TCheckBox;
class TImage;
class TLabel;
class TStringList;

// Shows the box and answers the result code of the button pressed: 1 OK, 2 cancel, 6 yes, 7 no,
// -1, -2... for the extra buttons in their order; closing the box answers the cancel button's.
// `extra_buttons` and `button_texts` are captions separated by '|' (null or empty for none);
// an empty entry of `button_texts` keeps the standard caption. Button sets other than 0, 1, 3 and
// 4 show one "OK" button. With `dont_show` given the check box is shown and its final state
// written there.
int MessageBoxKV(const char16_t* text, const char16_t* caption, int flags, const char16_t* extra_buttons = nullptr,
                 const char16_t* button_texts = nullptr, bool* dont_show = nullptr);

// Installs the box behind the non-visual library's message hook; the previous hook is kept and
// put back by `uninstall_message_box_kv`.
void install_message_box_kv();
void uninstall_message_box_kv();

class Tdlg_message : public TSizeForm {
public:
    Tdlg_message();
    ~Tdlg_message() override;
    Tdlg_message(const Tdlg_message&) = delete;
    Tdlg_message& operator=(const Tdlg_message&) = delete;

    // Lays the box out and shows it modally; answers the result code. The colour 0x1FFFFFFF
    // leaves the form's colour alone.
    int Execute(const char16_t* caption, const char16_t* text, int flags, const char16_t* extra_buttons,
                const char16_t* button_texts, TColor colour);

    void ButtonClick(TObject* sender);
    void FormShow(TObject* sender);
    void FormActivate(TObject* sender);

    // The pieces of the text between separators, empty ones included; an empty list for a null or
    // empty text.
    static std::unique_ptr<TStringList> SplitStringList(const char16_t* text, char16_t separator);
    // The captions with `count` empty entries appended.
    static std::unique_ptr<TStringList> PrepareButtonNames(const char16_t* text, int count);
    void MoveButtons(int dx);
    // Shows the icon of flags & 0xF0, or hides the icon panel.
    void SetDialogIcon(int icon_bits);
    // 32513 to 32516 for the error, question, warning and information bits; 0 for others.
    static int GetIconId(int icon_bits);
    // The system's message font, when it can be read.
    void ResetFont();
    // Colours every plain platform panel below the control, however deep.
    static void UpdateControlsParentColor(TWinControl* control, TColor colour);

    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    TButton* Buttons(int index) const { return m_buttons.at(static_cast<size_t>(index)).get(); }
    int LabelCount() const { return static_cast<int>(m_labels.size()); }
    TLabel* Labels(int index) const { return m_labels.at(static_cast<size_t>(index)).get(); }
    TButton* CancelButton() const { return m_cancel_button; }
    TButton* DefaultButton() const { return m_default_button; }
    const UnicodeString& MessageText() const { return m_text; }

    // WM_GETOBJECT for the client area answers the box's accessibility object, made (and
    // announced) on the first request; other object ids get 0. The rest goes to the form.
    void WndProc(TMessage& message) override;
    MessageBoxAccessible* accessibleObject() const { return m_accessible; }

    KV_Panel* pnl_btns{nullptr};
    TCheckBox* check_dont_show{nullptr};
    KV_Panel* pnl_main{nullptr};
    KV_Panel* pnl_icon{nullptr};
    TImage* image{nullptr};
    KV_Panel* pnl_message{nullptr};
    KV_Panel* pnl_space{nullptr};
    KV_Panel* pnl_line{nullptr};

private:
    // Builds the designed controls.
    void build_form();
    // Makes the buttons of the set and the extra buttons; answers the width they need.
    int PrepareButtons(int set, const char16_t* extra_buttons, const char16_t* button_texts);
    std::unique_ptr<TButton> CreateButton(int index, int standard_count, int set, const TStringList& extra,
                                          const TStringList& texts);
    // Makes one label a line; answers the client width chosen.
    int PrepareMessage(const char16_t* text, int buttons_width);
    int caption_width(const UnicodeString& caption);
    // The cancel button's result code.
    int cancel_result() const;

    int m_result{0};
    std::vector<std::unique_ptr<TButton>> m_buttons;
    TButton* m_cancel_button{nullptr};
    TButton* m_default_button{nullptr};
    TButton* m_last_standard{nullptr};
    std::vector<std::unique_ptr<TLabel>> m_labels;
    int m_buttons_width{0};
    int m_message_width{0};
    UnicodeString m_text;
    // One reference held from the first request until the dialog goes.
    MessageBoxAccessible* m_accessible{nullptr};
};

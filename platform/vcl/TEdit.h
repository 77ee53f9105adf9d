#pragma once
// A one-line text editor with a caret and a selection; TCustomEdit is what edit-like controls
// share, TCustomMemo the multi-line editor. The user types at the caret (replacing a selection),
// Backspace and Delete erase, Left, Right, Home and End move the caret (Shift selects), Ctrl+A
// selects the whole text of a one-line edit. A change
// of the text is notified to the parent window (WM_COMMAND with EN_CHANGE), which hands it back
// to the edit as its OnChange; an edit with no window to notify raises OnChange itself.

#include "platform/vcl/EditCaret.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TStrings.h"
#include "platform/win/ControlMessages.h"

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* owner);

    using TControl::SetText;
    using TControl::Text;
    bool ReadOnly() const { return m_read_only; }
    void SetReadOnly(bool readOnly) { m_read_only = readOnly; }
    int MaxLength() const { return m_max_length; }
    void SetMaxLength(int length) { m_max_length = length; }

    // The selection, 0-based; setting the start empties it, setting the length keeps the start.
    int SelStart() const { return m_caret.SelStart(); }
    void SetSelStart(int start);
    int SelLength() const { return m_caret.SelLength(); }
    void SetSelLength(int length);
    UnicodeString SelText() const;
    // Replaces the selection (inserts at the caret), the caret after the new text.
    void SetSelText(const UnicodeString& text);
    void SelectAll();
    void ClearSelection() { SetSelText(UnicodeString()); }

    // Set by the user's typing, cleared when the text is set from code.
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    // Select the whole text when the edit gets the focus (single-line edits only).
    bool AutoSelect() const { return m_auto_select; }
    void SetAutoSelect(bool autoSelect) { m_auto_select = autoSelect; }
    // The frame: bsNone, or bsSingle (sunken with Ctl3D, a flat line without).
    TBorderStyle BorderStyle() const { return m_border_style; }
    void SetBorderStyle(TBorderStyle style);
    bool Ctl3D() const { return m_ctl3d; }
    void SetCtl3D(bool ctl3d);
    // The blank kept at the left and right of the text (EM_SETMARGINS).
    int LeftMargin() const { return m_left_margin; }
    int RightMargin() const { return m_right_margin; }

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    // Multi-line edits raise OnChange for CM_TEXTCHANGED too, as their system control does.
    virtual bool IsMultiLine() const { return false; }
    void TextChanged() override;
    void DoEnter() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void WndProc(TMessage& message) override;
    // Typing, Backspace and the caret keys; WM_GETDLGCODE; EM_SETMARGINS, EM_SETSEL, EM_GETSEL.
    void DefaultHandler(TMessage& message) override;
    void paint_control(TCanvas& canvas) override;
    // The frame, and the background inside it.
    void paint_frame(TCanvas& canvas);
    // Where the text lies: the client area inside the frame and the margins.
    virtual TRect text_rect() const;
    // Puts a typed character into the text (after OnKeyPress let it through).
    virtual void type_char(char16_t key);
    // Sets the text as the user's own edit: the caret stays where it was put, Modified is set.
    void set_typed_text(const UnicodeString& text);
    EditCaret& caret() { return m_caret; }
    // The text is being changed by the user's typing rather than set from code.
    bool typing() const { return m_typing; }

private:
    bool m_read_only{false};
    int m_max_length{0};
    EditCaret m_caret;
    bool m_modified{false};
    bool m_auto_select{true};
    TBorderStyle m_border_style{bsSingle};
    bool m_ctl3d{true};
    int m_left_margin{0};
    int m_right_margin{0};
    bool m_typing{false};
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line editor: its text is its Lines joined by CR LF. Enter types a line break when it
// WantReturns (Ctrl+Enter always), Tab a tab when it WantTabs; otherwise the dialog keys go to
// the form. Lines wrap at the formatting rectangle's right edge while WordWrap is on.
class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* owner);

    // Changing the lines changes the text, and the other way round.
    TStrings* Lines() { return &m_lines; }
    bool WordWrap() const { return m_word_wrap; }
    void SetWordWrap(bool wrap);
    bool WantReturns() const { return m_want_returns; }
    void SetWantReturns(bool want) { m_want_returns = want; }
    bool WantTabs() const { return m_want_tabs; }
    void SetWantTabs(bool want) { m_want_tabs = want; }
    TScrollStyle ScrollBars() const { return m_scroll_bars; }
    void SetScrollBars(TScrollStyle bars);
    // The rectangle the text is laid out in (EM_SETRECTNP), in client coordinates.
    TRect FormattingRect() const { return text_rect(); }

protected:
    bool IsMultiLine() const override { return true; }
    void TextChanged() override;
    void KeyPress(char16_t& key) override;
    void DefaultHandler(TMessage& message) override;
    void paint_control(TCanvas& canvas) override;
    TRect text_rect() const override;
    void type_char(char16_t key) override;

private:
    TStringList m_lines;
    bool m_syncing{false};
    bool m_word_wrap{true};
    bool m_want_returns{true};
    bool m_want_tabs{false};
    TScrollStyle m_scroll_bars{ssNone};
    bool m_has_formatting_rect{false};
    TRect m_formatting_rect;
};

class TMemo : public TCustomMemo {
public:
    explicit TMemo(TComponent* owner) : TCustomMemo(owner) {}
};

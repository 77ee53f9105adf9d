#pragma once
// The library's multi-line edit: the behaviour of the one-line edits (focus colours, typing mode,
// Escape that restores the entry text, an exit event that can keep the focus, the button) on the
// platform's memo. In a grid it asks for every key, so Tab, Escape and (without WantReturns)
// Enter end the edit; FlushReturns reads and writes line breaks as spaces.

#include "controls/KV_edit_button.h"
#include "controls/KV_grid_capability.h"
#include "controls/KV_standard_edit.h"
#include "platform/vcl/TEdit.h"

#include <array>

class KV_multi_edit : public TCustomMemo {
public:
    explicit KV_multi_edit(TComponent* owner);
    ~KV_multi_edit() override;

    // The text, read and written through flush_return while FlushReturns is set.
    UnicodeString getText() const;
    void setText(const UnicodeString& text);
    UnicodeString Text() const { return getText(); }
    void SetText(const UnicodeString& text) { setText(text); }
    bool FlushReturns() const { return m_flush_returns; }
    // Switching it on converts the current text at once.
    void set_flush_ret(bool flush);
    // Runs of CR and LF become one space; trailing spaces and control characters go.
    static void flush_return(UnicodeString& text);

    KV_edit_button* Button() const { return m_button; }
    bool get_show_button() const;
    void set_show_button(bool show);
    bool ShowButton() const { return get_show_button(); }
    // Plain Up and Down leave the edit in a grid (Ctrl with them moves in the text); off: the
    // other way round.
    bool ArrowGoToNextCtrl() const { return m_arrow_go_to_next_ctrl; }
    void SetArrowGoToNextCtrl(bool go) { m_arrow_go_to_next_ctrl = go; }
    bool InsertMode() const { return m_insert_mode; }
    void set_insert_mode(bool insert) { m_insert_mode = insert; }
    bool Aborted() const { return m_aborted; }
    bool DefaultPopup() const { return m_default_popup; }
    void SetDefaultPopup(bool defaultPopup) { m_default_popup = defaultPopup; }

    // The colours, as those of KV_standard_edit.
    TColor get_color(int index) const { return m_colors.at(static_cast<size_t>(index)); }
    void set_color(int index, TColor colour);

    virtual void save_contents() { m_saved = getText(); }
    virtual void return_contents() { setText(m_saved); }
    void select_next();
    // Lays out the text rectangle (EM_SETRECTNP) and places the button.
    void SetEditRect();

    KV_grid_capability& grid_capability() { return m_capability; }

    TExpandEvent OnExit;

protected:
    void update_colors();
    void Change() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char16_t& key) override;
    void DefaultHandler(TMessage& message) override;
    void CreateWnd() override;
    void Resize() override;
    void paint_control(TCanvas& canvas) override;

private:
    bool m_entered{false};
    UnicodeString m_saved;
    UnicodeString m_overwrite;
    bool m_default_popup{false};
    KV_edit_button* m_button{nullptr};
    bool m_arrow_go_to_next_ctrl{false};
    std::array<TColor, 6> m_colors{clWindowText, clWindow, clWindowText, clWindow, cl3DDkShadow, cl3DDkShadow};
    bool m_flush_returns{false};
    bool m_insert_mode{true};
    bool m_save_pending{true};
    bool m_aborted{false};
    KV_grid_capability m_capability{this, [this] { DoExit(); }};
};

#pragma once
// The library's one-line edit: colours of its own while focused, insert or overwrite typing, a
// range of allowed characters, Escape that puts back the text of the entry (KV_line_edit), an
// exit event that can keep the focus, Enter that moves to the next tab stop, an optional button
// at the right edge (F4 clicks it) and a one-pixel border of its own. It can serve as the column
// editor of an editors grid.

#include "controls/KV_edit_button.h"
#include "controls/KV_grid_capability.h"
#include "platform/vcl/TEdit.h"

#include <array>

// The exit event of the library's controls: clearing `allow` keeps the focus in the control.
using TExpandEvent = std::function<void(TObject* Sender, bool& allow)>;

class KV_standard_edit : public TCustomEdit {
public:
    explicit KV_standard_edit(TComponent* owner);
    ~KV_standard_edit() override;

    KV_edit_button* Button() const { return m_button; }
    bool get_show_button() const;
    void set_show_button(bool show);
    bool ShowButton() const { return get_show_button(); }
    // The characters that may be typed; empty for all.
    const UnicodeString& CharRange() const { return m_char_range; }
    void SetCharRange(const UnicodeString& range) { m_char_range = range; }
    bool InsertMode() const { return m_insert_mode; }
    void set_insert_mode(bool insert) { m_insert_mode = insert; }
    // Escape was pressed since the edit was entered.
    bool Aborted() const { return m_aborted; }
    bool DefaultPopup() const { return m_default_popup; }
    void SetDefaultPopup(bool defaultPopup) { m_default_popup = defaultPopup; }

    // The colours: 0 normal text, 1 normal background, 2 focused text, 3 focused background,
    // 4 normal border, 5 focused border. Setting one applies the colours at once.
    TColor get_color(int index) const { return m_colors.at(static_cast<size_t>(index)); }
    void set_color(int index, TColor colour);
    TColor ColorNormFrgr() const { return get_color(0); }
    TColor ColorNormBkgr() const { return get_color(1); }
    TColor ColorActvFrgr() const { return get_color(2); }
    TColor ColorActvBkgr() const { return get_color(3); }
    TColor ColorNormBorder() const { return get_color(4); }
    TColor ColorActvBorder() const { return get_color(5); }

    // Drops a character outside CharRange (it becomes 0); ASCII control characters always pass.
    virtual void check_char_range(char16_t& key);
    virtual void save_contents() {}
    virtual void return_contents() {}
    // Focuses the next tab stop of the form.
    void select_next();
    // Places the text and the button for the current size and the button's visibility.
    void SetEditRect();

    KV_grid_capability& grid_capability() { return m_capability; }

    // Replaces the plain exit event.
    TExpandEvent OnExit;

protected:
    // Applies the colours for the focus state.
    void update_colors();
    void DoEnter() override;
    void DoExit() override;
    // What the edit does when it lets the focus go or keeps it: the line edit first notes whether
    // the text was changed.
    virtual void exit_colors() { update_colors(); }
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char16_t& key) override;
    void WndProc(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;
    void CreateWnd() override;
    void Resize() override;
    void paint_control(TCanvas& canvas) override;
    // Overwrite typing: the character replaces the selection or the character at the caret;
    // false when it is to be typed normally.
    bool overwrite(char16_t key);

    bool m_save_pending{true};
    bool m_aborted{false};

private:
    UnicodeString m_overwrite;
    KV_edit_button* m_button{nullptr};
    UnicodeString m_char_range;
    bool m_insert_mode{true};
    bool m_default_popup{false};
    std::array<TColor, 6> m_colors{clWindowText, clWindow, clWindowText, clWindow, cl3DDkShadow, cl3DDkShadow};
    KV_grid_capability m_capability{this, [this] { DoExit(); }};
};

#pragma once
// The library's date picker: focus colours, Escape that puts back the text of the entry (and sets
// Aborted), Enter that moves to the next control, and the grid link: Up and Down stay with the
// picker (they change the date), the other keys that end an edit end it. A typed date that names
// no day is refused with a message ("editor.invalid_date").

#include "controls/KV_grid_capability.h"
#include "platform/vcl/TDateTimePicker.h"

#include <array>

class KV_date_picker : public TDateTimePicker {
public:
    explicit KV_date_picker(TComponent* owner);
    ~KV_date_picker() override;

    bool Aborted() const { return m_aborted; }
    int ComboHeight() const { return m_combo_height; }
    void set_combo_height(int height);
    bool InsertMode() const { return m_insert_mode; }
    void set_insert_mode(bool insert) { m_insert_mode = insert; }
    // 0 normal text, 1 normal background, 2 focused text, 3 focused background.
    TColor get_color(int index) const { return m_colors.at(static_cast<size_t>(index)); }
    void set_color(int index, TColor colour);

    virtual void save_contents() { m_saved = Text(); }
    virtual void return_contents() { SetText(m_saved); }
    void select_next();

    KV_grid_capability& grid_capability() { return m_capability; }

protected:
    void CreateWnd() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char16_t& key) override;
    void DefaultHandler(TMessage& message) override;
    // Says in the library's message box that the typed text names no day and the date stays.
    void typed_date_refused(const UnicodeString& typed) override;

private:
    void apply_colors(bool focused);

    UnicodeString m_saved;
    int m_combo_height{15};
    bool m_aborted{false};
    std::array<TColor, 4> m_colors{clWindowText, clWindow, clWindowText, clWindow};
    bool m_insert_mode{true};
    KV_grid_capability m_capability{this, [this] { DoExit(); }};
};

#pragma once
// The library's combo box: owner-drawn items of variable height, focus colours, overwrite typing,
// Escape that puts back the text of the entry, Enter that moves to the next control, a settable
// height of the edit part, and the grid link: Up and Down change the item, also in a grid.

#include "controls/KV_grid_capability.h"
#include "platform/vcl/TComboBox.h"

#include <array>

class KV_combo : public TComboBox {
public:
    explicit KV_combo(TComponent* owner);
    ~KV_combo() override;

    bool AutoSelect() const { return m_auto_select; }
    void SetAutoSelect(bool autoSelect) { m_auto_select = autoSelect; }
    int ComboHeight() const { return m_combo_height; }
    // Stores the height and gives it to the edit part (CB_SETITEMHEIGHT with index -1).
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
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char16_t& key) override;
    void DefaultHandler(TMessage& message) override;
    // OnDrawItem alone, else the prepared background and the text 3 pixels in, vertically
    // centred, cut with an ellipsis.
    void DrawItem(int index, TRect rect, TOwnerDrawState state) override;

private:
    void apply_colors(bool focused);

    UnicodeString m_saved;
    UnicodeString m_overwrite;
    bool m_auto_select{true};
    int m_combo_height{15};
    std::array<TColor, 4> m_colors{clWindowText, clWindow, clWindowText, clWindow};
    bool m_insert_mode{true};
    KV_grid_capability m_capability{this, [this] { DoExit(); }};
};

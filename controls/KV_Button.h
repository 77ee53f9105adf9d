#pragma once
// A tile button on a panel: bevels and a gradient face in its colour set, a centred picture from
// one image list, an icon and (for a radio button) a check mark from a second, and a caption at
// the top in a font of its own. Pressing it makes it the checked one among its sibling buttons;
// pressing a checked one keeps it checked.

#include "controls/KV_Colors.h"
#include "platform/vcl/TPanel.h"

#include <functional>
#include <memory>

class TImageList;

enum BUTTON_TYPE { bt_BUTTON, bt_RADIO_BUTTON };
// The picture's vertical place.
enum ALIGN_TYPE { at_TOP, at_CENTER, at_BOTTOM };

using TOnMouseEnter = std::function<void(TObject* Sender)>;

class KV_Button : public TPanel {
public:
    explicit KV_Button(TComponent* owner);
    ~KV_Button() override;

    // The caption's font, the button's own (the control's font is not used).
    TFont* Font() { return m_font.get(); }
    // A change repaints the button.
    KV_Colors* Colors() { return m_colors.get(); }

    bool Checked() const { return m_checked; }
    // Checking unchecks the other KV_Buttons of the parent; repaints.
    void set_checked(bool value);
    BUTTON_TYPE Type() const { return m_type; }
    void SetType(BUTTON_TYPE type) { m_type = type; }
    ALIGN_TYPE ImageAlign() const { return m_image_align; }
    void SetImageAlign(ALIGN_TYPE align) { m_image_align = align; }

    // Both lists are watched and let go when freed; setting them does not repaint.
    TImageList* ImageList() const { return m_image_list; }
    void set_img_list(TImageList* list);
    TImageList* IconList() const { return m_icon_list; }
    void set_icon_list(TImageList* list);
    int ImageIndex() const { return m_image_index; }
    void set_img_i(int index);
    int ImageCheckIndex() const { return m_check_index; }
    void set_check_i(int index);
    int IconIndex() const { return m_icon_index; }
    void set_icon_i(int index);

    bool get_enabled() const { return Enabled(); }
    void set_enabled(bool value);

    void WndProc(TMessage& message) override;

    TOnMouseEnter OnMouseEnter;
    TOnMouseEnter OnMouseLeave;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Paint() override;

private:
    void watch(TImageList*& field, TImageList* list);

    std::unique_ptr<TFont> m_font;
    std::unique_ptr<KV_Colors> m_colors;
    bool m_checked{false};
    BUTTON_TYPE m_type{bt_BUTTON};
    ALIGN_TYPE m_image_align{at_CENTER};
    TImageList* m_image_list{nullptr};
    TImageList* m_icon_list{nullptr};
    int m_image_index{-1};
    int m_check_index{-1};
    int m_icon_index{-1};
};

#pragma once
// The small button at the right edge of the library's edits: a combo-box drop-down arrow, or a
// push button with an image, in the system's visual style when one is active and in the classic
// look otherwise.

#include "platform/vcl/TImageList.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TWinControl.h"

enum EDIT_BUTTON_type { EBT_COMBO = 0, EBT_IMAGE = 1 };

class KV_edit_button : public TSpeedButton {
public:
    // Parented to `owner`, as wide as a vertical scroll bar, with the arrow and its hint.
    explicit KV_edit_button(TWinControl* owner);
    ~KV_edit_button() override;

    EDIT_BUTTON_type Type() const { return m_type; }
    void set_type(EDIT_BUTTON_type type);
    // The images of an EBT_IMAGE button; a list that is freed is let go.
    TImageList* Images() const { return m_images; }
    void set_images(TImageList* images);
    int ImageIndex() const { return m_image_index; }
    void set_image_index(int index);
    // Both theme handles are open.
    bool get_visual_styles_enabled() const;
    bool IsVisualStylesEnabled() const { return get_visual_styles_enabled(); }

protected:
    void Paint() override;
    void drawThemedButton(bool down);
    void Notification(TComponent* component, TOperation operation) override;

private:
    void set_menu_hint();

    EDIT_BUTTON_type m_type{EBT_COMBO};
    TImageList* m_images{nullptr};
    int m_image_index{0};
};

#pragma once
// The library's flat tool button. It keeps the speed button's click, down and group behaviour
// but draws itself: the face comes from three painters shared by every button (empty until the
// look manager installs them), then the button draws an image (from its image list, else the
// glyph) and a one-line caption. It can size itself to its content, stand as a separator, and
// show a drop-down part at its end (or bottom) that opens its popup menu.

#include "platform/vcl/TSpeedButton.h"

#include <functional>

class TImageList;
class TMenuItem;

// Where a button stands in a row of joined buttons; kept for the painters.
enum KV_BUTTON_POS { BP_NONE, BP_LEFT, BP_CENTER, BP_RIGHT };

class KV_custom_button : public TSpeedButton {
public:
    // Draws a face of the button on the canvas.
    using Painter = std::function<void(KV_custom_button* button, TCanvas* canvas)>;
    // Shared by all buttons; a painter not installed is skipped.
    static Painter m_draw_normal;
    static Painter m_draw_hover;
    static Painter m_draw_down;

    explicit KV_custom_button(TComponent* owner);
    ~KV_custom_button() override;

    TImageList* ImageList() const { return m_image_list; }
    void setImageList(TImageList* list);
    int ImageIndex() const { return m_image_index; }
    void setImageIndex(int index);
    // When set, its sub-items are copied into the popup menu each time the drop-down opens.
    TMenuItem* MenuItem() const { return m_menu_item; }
    void setMenuItem(TMenuItem* item);
    bool Separator() const { return m_separator; }
    void setSeparator(bool separator);
    bool ShowCaption() const { return m_show_caption; }
    void setShowCaption(bool show);
    bool Selected() const { return m_selected; }
    void set_selected(bool selected);

    void SetAutoSize(bool autoSize) override;

    // Stored as they are (no repaint); the painters and the mouse read them. The drop-down part
    // is DropDownWidth pixels at the right end, or at the bottom when Vertical.
    int DropDownWidth() const { return m_drop_down_width; }
    void SetDropDownWidth(int width) { m_drop_down_width = width; }
    KV_BUTTON_POS Position() const { return m_position; }
    void SetPosition(KV_BUTTON_POS position) { m_position = position; }
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool vertical) { m_vertical = vertical; }
    // A disabled button that is down still gets the normal face before its content.
    bool DownWhenDisabled() const { return m_down_when_disabled; }
    void SetDownWhenDisabled(bool down) { m_down_when_disabled = down; }
    // A press anywhere opens the popup menu.
    bool WholeBtnDropDown() const { return m_whole_drop_down; }
    void SetWholeBtnDropDown(bool whole) { m_whole_drop_down = whole; }

    // True while the pointer is over the drop-down part.
    bool dropDownHovered() const { return m_drop_down_hovered; }

    bool canDrawCaption() const;
    bool hasAnyImage();
    // In client coordinates: the square image area at the left end when a caption is drawn,
    // else the client area less the drop-down part.
    TRect getImageRect();
    // The client area right of the image area, less the drop-down part.
    TRect getCaptionRect();

    void Paint() override;
    void drawBackground();
    void drawImage();
    void drawCaption();
    // With AutoSize (and not while loading): the width follows the image, the caption and the
    // drop-down part; a separator is 8 wide.
    void AdjustSize();

    void WndProc(TMessage& message) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;

private:
    // The length across the drop-down part and the point's place along it.
    int drop_size() const { return m_vertical ? Height() : Width(); }
    int drop_pos(int x, int y) const { return m_vertical ? y : x; }
    // `r` less the drop-down part at its bottom (vertical) or right end.
    void cut_drop_down_part(TRect& r) const;
    void fill_popup_from_menu_item();
    void open_drop_down(TMouseButton button, TShiftState shift, int x, int y);

    TImageList* m_image_list{nullptr};
    int m_image_index{-1};
    TMenuItem* m_menu_item{nullptr};
    bool m_separator{false};
    bool m_show_caption{true};
    bool m_selected{false};
    bool m_drop_down_hovered{false};
    int m_drop_down_width{10};
    KV_BUTTON_POS m_position{BP_NONE};
    bool m_vertical{false};
    bool m_down_when_disabled{true};
    bool m_whole_drop_down{false};
};

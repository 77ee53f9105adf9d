#pragma once
// Makes a window's tool buttons on one parent: each button is owned by the window, named, aligned,
// placed past the last one made on its side (so that the order holds however the parent aligns
// them) and shows a picture of the row's image list. Windows differ in the size of their buttons,
// auto-sizing and hints; those are the row's settings for the buttons made after them.
//
//   ButtonRow row(this, panelTop, images);
//   buttonAdd = row.add(u"buttonAdd", alLeft, 0, u"btn_add", u"btn_add.hint",
//                       [this](TObject* s) { buttonAddClick(s); });
//   separator = row.addSeparator(u"separator");

#include "platform/vcl/Events.h"
#include "platform/vcl/TControl.h"
#include "platform/vcl/UnicodeString.h"

class KV_custom_button;
class TImageList;
class TWinControl;

class ButtonRow {
public:
    ButtonRow(TComponent* owner, TWinControl* parent, TImageList* images);

    // A fixed size for the buttons made next; without one a button keeps the size it is made with.
    void setButtonSize(int width, int height);
    // The buttons made next size themselves to their picture and caption (the default) or keep
    // their size.
    void setAutoSize(bool autoSize) { m_auto_size = autoSize; }
    // The buttons made next show their hint where they have one (the default), or leave that to
    // their parent.
    void setShowHints(bool show) { m_show_hints = show; }
    // The buttons made next draw their caption (the default), or only their picture.
    void setShowCaptions(bool show) { m_show_captions = show; }

    // A button with the picture at that index (-1: none), the caption and the hint (either may be
    // empty) and the click handler (may be empty).
    KV_custom_button* add(const char16_t* name, TAlign align, int picture, const UnicodeString& caption,
                          const UnicodeString& hint, TNotifyEvent click = {});
    // A disabled separator 8 pixels wide; a vertical one draws its line across the row.
    KV_custom_button* addSeparator(const char16_t* name, bool vertical = false);

private:
    KV_custom_button* make(const char16_t* name, TAlign align);

    TComponent* m_owner;
    TWinControl* m_parent;
    TImageList* m_images;
    int m_width{0};
    int m_height{0};
    bool m_auto_size{true};
    bool m_show_hints{true};
    bool m_show_captions{true};
    // Where the next button on each side goes.
    int m_left{0};
    int m_right{0};
    int m_top{0};
};

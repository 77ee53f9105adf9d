/*
 * Creates tool buttons and separators and places them by running offsets kept in the row. Both
 * kinds go through make, so the order of the calls decides the order on the parent, and a changed
 * setting leaves earlier buttons as they were.
 */
#include "controls/ButtonRow.h"

#include "controls/WindowKit.h"
#include "controls/KV_custom_button.h"
#include "platform/vcl/TWinControl.h"

// The right side starts from the parent's client width at this moment, so the parent needs its
// width before the row is made.
ButtonRow::ButtonRow(TComponent* owner, TWinControl* parent, TImageList* images)
    : m_owner(owner), m_parent(parent), m_images(images), m_right(parent->ClientWidth())
{
}

void ButtonRow::setButtonSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

KV_custom_button* ButtonRow::add(const char16_t* name, TAlign align, int picture, const UnicodeString& caption,
                                 const UnicodeString& hint, TNotifyEvent click)
{
    KV_custom_button* button = make(name, align);
    button->SetCaption(caption);
    if (!m_show_captions)
        button->setShowCaption(false);
    button->SetHint(hint);
    if (m_show_hints)
        button->SetShowHint(!hint.IsEmpty());
    button->setImageList(m_images);
    button->setImageIndex(picture);
    button->SetAutoSize(m_auto_size);
    button->OnClick = std::move(click);
    return button;
}

KV_custom_button* ButtonRow::addSeparator(const char16_t* name, bool vertical)
{
    KV_custom_button* separator = make(name, alLeft);
    separator->setSeparator(true);
    separator->SetVertical(vertical);
    separator->SetAutoSize(m_auto_size);
    separator->SetEnabled(false);
    return separator;
}

KV_custom_button* ButtonRow::make(const char16_t* name, TAlign align)
{
    auto* button = make_named<KV_custom_button>(m_owner, name);
    button->SetParent(m_parent);
    const int width = m_width > 0 ? m_width : button->Width();
    const int height = m_height > 0 ? m_height : button->Height();
    int left = 0;
    int top = 0;
    switch (align) {
    case alRight:
        // Subtracted first, because the offset marks the left edge: in a parent 300 wide, buttons
        // of 38 go to 262 and then 224.
        m_right -= width;
        left = m_right;
        break;
    case alTop:
        top = m_top;
        m_top += height;
        break;
    default:
        left = m_left;
        m_left += width;
        break;
    }
    // The bounds come before the alignment, since the parent orders controls on the same side by
    // their position.
    button->SetBounds(left, top, width, height);
    button->SetAlign(align);
    return button;
}

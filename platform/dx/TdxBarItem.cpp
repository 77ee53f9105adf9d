/*
 * Handles an item's removal from menus and the latching of buttons. Buttons of a group find each
 * other through their shared owner.
 */
#include "platform/dx/TdxBarItem.h"

TdxBarItem::~TdxBarItem()
{
    // The loop relies on each deleted link taking itself out of m_links.
    while (!m_links.empty()) {
        TdxBarItemLink* link = m_links.back();
        link->Collection()->Delete(link->Index());
    }
}

void TdxBarButton::SetDown(bool down)
{
    if (down == m_down)
        return;
    if (!down && m_group_index != 0 && !m_allow_all_up)
        return;
    m_down = down;
    if (m_down)
        release_group_siblings();
}

void TdxBarButton::SetGroupIndex(int index)
{
    if (index == m_group_index)
        return;
    m_group_index = index;
    if (m_down)
        release_group_siblings();
}

void TdxBarButton::release_group_siblings()
{
    if (m_group_index == 0 || Owner() == nullptr)
        return;
    for (int i = 0; i < Owner()->ComponentCount(); ++i) {
        auto* other = dynamic_cast<TdxBarButton*>(Owner()->Components(i));
        if (other != nullptr && other != this && other->m_group_index == m_group_index)
            other->m_down = false;
    }
}

void TdxBarButton::Click()
{
    if (!Enabled())
        return;
    if (m_button_style == bsChecked) {
        if (m_group_index == 0)
            m_down = !m_down;
        else if (!m_down)
            SetDown(true);
        else if (m_allow_all_up)
            SetDown(false);
    }
    // Runs after the latch changes, so OnClick reads the new state.
    TdxBarItem::Click();
}

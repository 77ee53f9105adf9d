#include "platform/vcl/TMenuItem.h"

#include "platform/vcl/SysUtils.h"

#include <algorithm>

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem()
{
    while (!m_items.empty()) {
        TMenuItem* item = m_items.back();
        m_items.pop_back();
        item->m_parent = nullptr;
        delete item;
    }
    if (m_parent != nullptr)
        m_parent->Remove(this);
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
    return m_items[static_cast<size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item)
{
    if (item == nullptr || item == this || item->m_parent == this)
        return;
    if (item->m_parent != nullptr)
        item->m_parent->Remove(item);
    m_items.push_back(item);
    item->m_parent = this;
}

void TMenuItem::Remove(TMenuItem* item)
{
    if (item == nullptr || item->m_parent != this)
        return;
    std::erase(m_items, item);
    item->m_parent = nullptr;
}

void TMenuItem::Click()
{
    if (m_enabled && OnClick)
        OnClick(this);
}

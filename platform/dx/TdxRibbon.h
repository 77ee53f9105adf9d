#pragma once
// The ribbon: tabs, contexts (coloured groups of tabs) and the application button.

#include "platform/vcl/TCustomControl.h"

#include <memory>
#include <vector>

class TdxRibbonTab {
public:
    const UnicodeString& Caption() const { return m_caption; }
    void SetCaption(const UnicodeString& caption) { m_caption = caption; }

private:
    UnicodeString m_caption;
};

class TdxRibbonContext {
public:
    const UnicodeString& Caption() const { return m_caption; }
    void SetCaption(const UnicodeString& caption) { m_caption = caption; }

private:
    UnicodeString m_caption;
};

class TdxRibbonApplicationButton {
public:
    const UnicodeString& Text() const { return m_text; }
    void SetText(const UnicodeString& text) { m_text = text; }

private:
    UnicodeString m_text;
};

// An owning list of items, indexed from 0.
template <typename Item>
class TdxRibbonItems {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    Item* Items(int index) const
    {
        return index >= 0 && index < Count() ? m_items[static_cast<size_t>(index)].get() : nullptr;
    }
    Item* Add()
    {
        m_items.push_back(std::make_unique<Item>());
        return m_items.back().get();
    }

private:
    std::vector<std::unique_ptr<Item>> m_items;
};

class TdxRibbon : public TCustomControl {
public:
    explicit TdxRibbon(TComponent* owner);

    TdxRibbonItems<TdxRibbonTab>* Tabs() { return &m_tabs; }
    TdxRibbonItems<TdxRibbonContext>* Contexts() { return &m_contexts; }
    TdxRibbonApplicationButton* ApplicationButton() { return &m_application_button; }

protected:
    void Paint() override;

private:
    TdxRibbonItems<TdxRibbonTab> m_tabs;
    TdxRibbonItems<TdxRibbonContext> m_contexts;
    TdxRibbonApplicationButton m_application_button;
};

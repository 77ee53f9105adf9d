#pragma once
// The ribbon: tabs, contexts (coloured groups of tabs) and the application button.

#include "platform/dx/TdxCustomRibbonSkin.h"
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

// The ribbon's colour scheme: the skin it paints with. It holds a reference to the skin it is
// given and lets go of the one it replaces, freeing a skin nobody else holds.
class TdxRibbonColorScheme {
public:
    TdxRibbonColorScheme() = default;
    ~TdxRibbonColorScheme() { TdxCustomRibbonSkin::release_and_free(m_skin); }
    TdxRibbonColorScheme(const TdxRibbonColorScheme&) = delete;
    TdxRibbonColorScheme& operator=(const TdxRibbonColorScheme&) = delete;

    TdxCustomRibbonSkin* Skin() const { return m_skin; }
    void SetSkin(TdxCustomRibbonSkin* skin)
    {
        if (skin == m_skin)
            return;
        if (skin != nullptr)
            skin->AddRef();
        TdxCustomRibbonSkin::release_and_free(m_skin);
        m_skin = skin;
    }

private:
    TdxCustomRibbonSkin* m_skin{nullptr};
};

class TdxRibbon : public TCustomControl {
public:
    explicit TdxRibbon(TComponent* owner);

    TdxRibbonItems<TdxRibbonTab>* Tabs() { return &m_tabs; }
    TdxRibbonItems<TdxRibbonContext>* Contexts() { return &m_contexts; }
    TdxRibbonApplicationButton* ApplicationButton() { return &m_application_button; }
    TdxRibbonColorScheme* ColorScheme() { return &m_color_scheme; }

protected:
    void Paint() override;

private:
    TdxRibbonItems<TdxRibbonTab> m_tabs;
    TdxRibbonItems<TdxRibbonContext> m_contexts;
    TdxRibbonApplicationButton m_application_button;
    TdxRibbonColorScheme m_color_scheme;
};

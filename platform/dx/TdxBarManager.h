/*
 * Holds bars in a growing list and hands out plain pointers to them while keeping ownership. The
 * manager carries the list and the look-and-feel as direct members, so pointers to either are
 * valid only while the manager lives.
 */
#pragma once
// The owner of a form's bars; each bar has a caption.

#include "platform/dx/TcxLookAndFeel.h"
#include "platform/vcl/TComponent.h"

#include <memory>
#include <vector>

class TdxBar {
public:
    const UnicodeString& Caption() const { return m_caption; }
    void SetCaption(const UnicodeString& caption) { m_caption = caption; }

private:
    UnicodeString m_caption;
};

class TdxBars {
public:
    int Count() const { return static_cast<int>(m_bars.size()); }
    // Null outside 0..Count()-1.
    TdxBar* Items(int index) const
    {
        return index >= 0 && index < Count() ? m_bars[static_cast<size_t>(index)].get() : nullptr;
    }
    TdxBar* Add()
    {
        // Each bar is a separate heap object, so pointers returned earlier stay valid when the
        // vector reallocates.
        m_bars.push_back(std::make_unique<TdxBar>());
        return m_bars.back().get();
    }

private:
    std::vector<std::unique_ptr<TdxBar>> m_bars;
};

class TdxBarManager : public TComponent {
public:
    explicit TdxBarManager(TComponent* owner) : TComponent(owner) {}
    TdxBars* Bars() { return &m_bars; }
    TcxLookAndFeel* LookAndFeel() { return &m_look_and_feel; }

private:
    TdxBars m_bars;
    TcxLookAndFeel m_look_and_feel;
};

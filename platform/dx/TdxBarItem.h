#pragma once
// The items of bars and ribbon groups. Caption and hint go through virtual accessors, so that a
// change reaches every place the item is shown.

#include "platform/vcl/Events.h"
#include "platform/vcl/TComponent.h"

class TdxBarManager;

class TdxBarItem : public TComponent {
public:
    explicit TdxBarItem(TComponent* owner) : TComponent(owner) {}

    virtual UnicodeString Caption() const { return m_caption; }
    virtual void SetCaption(const UnicodeString& caption) { m_caption = caption; }
    virtual UnicodeString Hint() const { return m_hint; }
    virtual void SetHint(const UnicodeString& hint) { m_hint = hint; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    void Click()
    {
        if (m_enabled && OnClick)
            OnClick(this);
    }

    TNotifyEvent OnClick;

private:
    UnicodeString m_caption;
    UnicodeString m_hint;
    bool m_enabled{true};
};

class TdxBarButton : public TdxBarItem {
public:
    using TdxBarItem::TdxBarItem;
    bool Down() const { return m_down; }
    void SetDown(bool down) { m_down = down; }

private:
    bool m_down{false};
};

class TdxBarLargeButton : public TdxBarButton {
public:
    using TdxBarButton::TdxBarButton;
};

class TdxBarSubItem : public TdxBarItem {
public:
    using TdxBarItem::TdxBarItem;
};

class TdxBarStatic : public TdxBarItem {
public:
    using TdxBarItem::TdxBarItem;
};

class TdxBarSeparator : public TdxBarItem {
public:
    using TdxBarItem::TdxBarItem;
};

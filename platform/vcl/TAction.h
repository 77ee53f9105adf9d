#pragma once
// A command that menu items and buttons share: caption, hint, state and what it does.

#include "platform/vcl/Events.h"
#include "platform/vcl/TComponent.h"

class TAction : public TComponent {
public:
    explicit TAction(TComponent* owner) : TComponent(owner) {}

    const UnicodeString& Caption() const { return m_caption; }
    virtual void SetCaption(const UnicodeString& caption) { m_caption = caption; }
    const UnicodeString& Hint() const { return m_hint; }
    virtual void SetHint(const UnicodeString& hint) { m_hint = hint; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }

    // Runs OnExecute; false when the action is disabled or has nothing to run.
    virtual bool Execute();

    TNotifyEvent OnExecute;

private:
    UnicodeString m_caption;
    UnicodeString m_hint;
    bool m_enabled{true};
    bool m_checked{false};
};

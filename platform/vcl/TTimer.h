#pragma once
// A component that raises OnTimer every Interval milliseconds while Enabled, through a timer of a
// hidden window of its own; ticks come from the message pump by the platform clock.

#include "platform/vcl/Events.h"
#include "platform/vcl/TComponent.h"
#include "platform/win/WindowRecords.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Milliseconds between ticks; 0 stops the ticks. Setting it starts the count again.
    unsigned Interval() const { return m_interval; }
    void SetInterval(unsigned interval);

    TNotifyEvent OnTimer;

protected:
    virtual void Timer();

private:
    void update_timer();

    HWND m_window{nullptr};
    unsigned m_interval{1000};
    bool m_enabled{true};
};

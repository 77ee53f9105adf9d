/*
 * Turns the WM_TIMER messages of a private window into OnTimer; the constructor and both setters
 * go through update_timer, the one place that starts the ticks.
 */
#include "platform/vcl/TTimer.h"

namespace {

constexpr std::uintptr_t kTimerId = 1;

}

TTimer::TTimer(TComponent* owner) : TComponent(owner)
{
    m_window = win::create_window({}, [this](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message == WM_TIMER)
            Timer();
        return 0;
    });
    update_timer();
}

TTimer::~TTimer() { DestroyWindow(m_window); }

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    update_timer();
}

void TTimer::SetInterval(unsigned interval)
{
    if (interval == m_interval)
        return;
    m_interval = interval;
    update_timer();
}

void TTimer::Timer()
{
    if (OnTimer)
        OnTimer(this);
}

void TTimer::update_timer()
{
    // Stopped first in every case, so a new interval counts from now, and a disabled or
    // zero-interval timer stays stopped.
    KillTimer(m_window, kTimerId);
    if (m_enabled && m_interval != 0)
        SetTimer(m_window, kTimerId, m_interval, nullptr);
}

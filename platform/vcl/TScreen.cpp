/*
 * Keeps the screen's size, its monitors and the existing forms in one global object that Screen
 * points to. The size and the monitor list change together, so the first monitor has the screen's
 * size and the list is never empty, which DesktopRect relies on. The forms are plain pointers that
 * are not owned here, so a form must be removed before it is gone.
 */
#include "platform/vcl/TScreen.h"

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TCustomForm.h"

#include <algorithm>

TScreen::TScreen(TComponent* owner) : TComponent(owner) {}

void TScreen::set_size(int width, int height)
{
    m_width = width;
    m_height = height;
    m_monitors.assign(1, TMonitor(0, TRect(0, 0, width, height)));
}

const TMonitor* TScreen::Monitors(int index) const
{
    if (index < 0 || index >= MonitorCount())
        throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
    return &m_monitors[static_cast<size_t>(index)];
}

TRect TScreen::DesktopRect() const
{
    // Starts from a real monitor, since an empty rectangle would pull 0, 0 into the result.
    TRect desktop = m_monitors.front().BoundsRect();
    for (const TMonitor& monitor : m_monitors) {
        TRect r = monitor.BoundsRect();
        desktop = TRect(std::min(desktop.Left, r.Left), std::min(desktop.Top, r.Top), std::max(desktop.Right, r.Right),
                        std::max(desktop.Bottom, r.Bottom));
    }
    return desktop;
}

void TScreen::set_monitors(const std::vector<TRect>& bounds)
{
    if (bounds.empty()) {
        set_size(m_width, m_height);
        return;
    }
    m_monitors.clear();
    for (const TRect& r : bounds)
        m_monitors.emplace_back(static_cast<int>(m_monitors.size()), r);
    m_width = bounds.front().Width();
    m_height = bounds.front().Height();
}

TCustomForm* TScreen::Forms(int index) const
{
    if (index < 0 || index >= FormCount())
        throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
    return m_forms[static_cast<size_t>(index)];
}

// Walks the list from its end: with A, B and C added in that order and C hidden, the answer is B.
TCustomForm* TScreen::ActiveForm() const
{
    for (auto it = m_forms.rbegin(); it != m_forms.rend(); ++it) {
        if ((*it)->Visible())
            return *it;
    }
    return nullptr;
}

void TScreen::add_form(TCustomForm* form) { m_forms.push_back(form); }
void TScreen::remove_form(TCustomForm* form) { std::erase(m_forms, form); }

namespace {
TScreen g_screen(nullptr);
}

TScreen* Screen = &g_screen;

#pragma once
// The screen: its size and the forms that exist, in the order they were made.

#include "platform/vcl/Cursors.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/Types.h"

#include <vector>

class TCustomForm;

// One monitor of the desktop: its rectangle in desktop pixels.
class TMonitor {
public:
    TMonitor(int number, const TRect& bounds) : m_number(number), m_bounds(bounds) {}
    int MonitorNum() const { return m_number; }
    bool Primary() const { return m_number == 0; }
    TRect BoundsRect() const { return m_bounds; }
    TRect WorkareaRect() const { return m_bounds; }
    int Left() const { return m_bounds.Left; }
    int Top() const { return m_bounds.Top; }
    int Width() const { return m_bounds.Width(); }
    int Height() const { return m_bounds.Height(); }

private:
    int m_number;
    TRect m_bounds;
};


class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* owner);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int PixelsPerInch() const { return 96; }
    TRect WorkAreaRect() const { return TRect(0, 0, m_width, m_height); }
    // The mouse cursor shown over every window of the program.
    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor cursor) { m_cursor = cursor; }
    // For tests and sessions that need another screen; the screen becomes the only monitor.
    void set_size(int width, int height);

    // The monitors, the primary (at 0, 0 with the screen's size) first.
    int MonitorCount() const { return static_cast<int>(m_monitors.size()); }
    // Raises EListError outside the list.
    const TMonitor* Monitors(int index) const;
    // The bounding rectangle of all monitors.
    TRect DesktopRect() const;
    int DesktopLeft() const { return DesktopRect().Left; }
    int DesktopTop() const { return DesktopRect().Top; }
    int DesktopWidth() const { return DesktopRect().Width(); }
    int DesktopHeight() const { return DesktopRect().Height(); }
    // For tests: the monitors' rectangles, the primary first (its size becomes the screen's); an
    // empty list gives back one monitor of the screen's size.
    void set_monitors(const std::vector<TRect>& bounds);

    int FormCount() const { return static_cast<int>(m_forms.size()); }
    TCustomForm* Forms(int index) const;
    // The visible form shown last, or null.
    TCustomForm* ActiveForm() const;

    // Kept by the forms themselves.
    void add_form(TCustomForm* form);
    void remove_form(TCustomForm* form);

private:
    int m_width{1920};
    int m_height{1080};
    TCursor m_cursor{crDefault};
    std::vector<TCustomForm*> m_forms;
    std::vector<TMonitor> m_monitors{TMonitor(0, TRect(0, 0, 1920, 1080))};
};

extern TScreen* Screen;

#pragma once
// The screen: its size and the forms that exist, in the order they were made.

#include "platform/vcl/TComponent.h"
#include "platform/vcl/Types.h"

#include <vector>

class TCustomForm;

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crHourGlass = -11;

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
    // For tests and sessions that need another screen.
    void set_size(int width, int height);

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
};

extern TScreen* Screen;

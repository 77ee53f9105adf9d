#pragma once
// The mouse pointer's position on the screen, which input injection moves.

#include "platform/vcl/Types.h"

class TMouse {
public:
    TPoint CursorPos() const { return m_position; }
    void SetCursorPos(const TPoint& position) { m_position = position; }
    int WheelScrollLines() const { return 3; }

private:
    TPoint m_position;
};

extern TMouse* Mouse;

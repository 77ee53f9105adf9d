#pragma once
// The system's classic frame controls: push buttons and scroll-bar arrows drawn in the button
// colours, as controls without visual styles look.

#include "platform/win/DeviceContext.h"

constexpr UINT DFC_SCROLL = 3;
constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFCS_SCROLLCOMBOBOX = 0x0005;
constexpr UINT DFCS_BUTTONPUSH = 0x0010;
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_FLAT = 0x4000;

// Draws the part of the class into the rectangle: a raised (or, pushed, a sunken) button face;
// the combo-box arrow puts a black triangle on it, grey when inactive. FALSE for a null context,
// or a class or part it does not know.
BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state);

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

constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr UINT BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_ADJUST = 0x2000;

// Draws the outer, then the inner one-pixel edge on the sides `flags` names, in the button
// colours of a raised or sunken frame; BF_MIDDLE fills what is left with the button face and
// BF_ADJUST leaves that in `rect`. FALSE for a null context or rectangle.
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);

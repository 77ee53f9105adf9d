#pragma once
// The messages, styles and notification codes of the system's edit, list box and combo box
// controls, and the dialog codes a window answers to WM_GETDLGCODE.

#include "platform/win/Messages.h"

constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_CONTEXTMENU = 0x007B;

// What a window wants of the keys that dialogs use themselves.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// Edits. Notifications reach the parent in WM_COMMAND: the code in wParam's high word, the
// edit's window in lParam.
constexpr WORD EN_CHANGE = 0x0300;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_SETRECTNP = 0x00B4;
constexpr UINT EM_SETMARGINS = 0x00D3;
constexpr UINT EM_GETMARGINS = 0x00D4;
constexpr WPARAM EC_LEFTMARGIN = 0x0001;
constexpr WPARAM EC_RIGHTMARGIN = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
// Where a one-line edit lays its text: ES_LEFT is 0.
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
// Typing accepts digits only (text set from code is not checked).
constexpr DWORD ES_NUMBER = 0x2000;

// Buttons: the elevation shield beside the caption (lParam non-zero shows it).
constexpr UINT BCM_SETSHIELD = 0x160C;

// List boxes.
constexpr LRESULT LB_ERR = -1;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_SETCOUNT = 0x01A7;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_NODATA = 0x2000;

// Combo boxes. CB_SETITEMHEIGHT with index -1 sets the height of the edit part.
constexpr LRESULT CB_ERR = -1;
constexpr UINT CB_SETITEMHEIGHT = 0x0153;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;

// The WM_COMMAND wParam of a notification.
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return WPARAM(low) | (WPARAM(high) << 16); }

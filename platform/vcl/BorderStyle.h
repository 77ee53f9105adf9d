#pragma once
// The frames of forms; a control's frame (TBorderStyle) is one of the first two.

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

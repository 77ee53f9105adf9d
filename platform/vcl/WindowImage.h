#pragma once
// A picture of a window as it would look on the screen.

#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TWinControl.h"

#include <string>

// Paints the control with its children into a bitmap of its size and writes it as a PNG file;
// false when the file cannot be written or the control has no area.
bool save_window_png(TWinControl& control, const std::string& path);

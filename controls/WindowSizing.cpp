/*
 * Defines the one shared flag; it starts false, meaning no resize.
 */
#include "controls/WindowSizing.h"

bool is_window_sizing = false;

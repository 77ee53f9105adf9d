#pragma once
// Set while a library form is being resized, so that panels skip painting on every erase.

extern bool is_window_sizing;

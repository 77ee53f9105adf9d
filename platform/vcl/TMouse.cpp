/*
 * Holds the single pointer object that the global Mouse refers to.
 */
#include "platform/vcl/TMouse.h"

namespace {
TMouse g_mouse;
}

TMouse* Mouse = &g_mouse;

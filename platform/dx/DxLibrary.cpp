/*
 * Keeps one count, raised by start-ups and lowered towards zero.
 */
#include "platform/dx/DxLibrary.h"

namespace {
int g_count = 0;
}

void dxInitialize() { ++g_count; }

void dxFinalize()
{
    if (g_count > 0)
        --g_count;
}

int dx_initialize_count() { return g_count; }

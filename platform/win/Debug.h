#pragma once
#include "platform/win/WinTypes.h"

// Sends a diagnostic line to the debugger's output; here, standard error.
void OutputDebugStringW(LPCWSTR text);
void OutputDebugStringA(LPCSTR text);

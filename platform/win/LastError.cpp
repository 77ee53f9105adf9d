/*
 * Keeps the last error per thread, so a failure on one thread never overwrites another's code.
 */
#include "platform/win/WinTypes.h"

namespace {
thread_local DWORD t_last_error = ERROR_SUCCESS;
}

DWORD GetLastError() { return t_last_error; }
void SetLastError(DWORD error) { t_last_error = error; }

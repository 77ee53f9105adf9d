#pragma once
// The shell's string comparison for lists of names shown to people.

#include "platform/win/WinTypes.h"

// Compares two NUL-terminated texts the way the shell orders file names: runs of digits compare
// by their numeric value ("B2" before "B10"), everything else character by character without
// regard to the case of letters. Answers -1, 0 or 1; a null pointer counts as the empty text.
// Texts that differ only in letter case or in leading zeros of a number compare equal.
int StrCmpLogicalW(LPCWSTR a, LPCWSTR b);

#pragma once
// The C run-time's own functions that the standard library lacks, with their Windows names.

// Compares two NUL-terminated 8-bit texts with the ASCII letters folded to lower case: below 0,
// 0 or above 0, as strcmp.
int _stricmp(const char* a, const char* b);

// Makes the system write the buffers of an open file descriptor to disk: 0, or -1 with errno set.
int _commit(int handle);

#pragma once
// File names, folders and temporary files.

// Creates a new empty file with a unique name in the system's temporary folder, the name
// beginning with up to three characters of `prefix`, and writes its path into `out` (260
// characters). False when the folder or the file cannot be had; `out` is then undefined.
bool get_temporary_filename(char16_t* out, const char16_t* prefix);

#pragma once
// The run-time library's file and path functions. The path delimiter is '/'.

#include "platform/vcl/UnicodeString.h"

constexpr char16_t PathDelim = u'/';

// True for an existing file (not a folder); links are followed.
bool FileExists(const UnicodeString& fileName);
bool DirectoryExists(const UnicodeString& directory);
// Creates the folder and every missing folder above it; true when it exists afterwards.
bool ForceDirectories(const UnicodeString& directory);
bool DeleteFile(const UnicodeString& fileName);
// Renames or moves a file or folder; false when there is nothing to rename, a file or folder of
// the new name exists, or the move fails.
bool RenameFile(const UnicodeString& oldName, const UnicodeString& newName);

// The path made absolute against the current folder, with "." and ".." resolved.
UnicodeString ExpandFileName(const UnicodeString& fileName);
// The folder part including its trailing delimiter; empty when there is none.
UnicodeString ExtractFilePath(const UnicodeString& fileName);
UnicodeString ExtractFileName(const UnicodeString& fileName);
// The extension with its dot; empty when the name has none.
UnicodeString ExtractFileExt(const UnicodeString& fileName);
UnicodeString ChangeFileExt(const UnicodeString& fileName, const UnicodeString& extension);
UnicodeString IncludeTrailingPathDelimiter(const UnicodeString& path);

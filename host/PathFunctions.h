#pragma once
// The system's well-known folders, and file and folder names built from parts. Folder queries
// never throw: a folder the system cannot name is the empty string.

#include "platform/vcl/UnicodeString.h"

enum AppDataType { AppDataLocal = 0, AppDataRoaming = 1, AppDataCommon = 2 };

// The extension of temporary files.
extern const char16_t* const temp_extension;

UnicodeString get_known_folder_path(int csidl);
UnicodeString get_program_files_path();
UnicodeString get_program_files32_path();
UnicodeString get_common_documents_path();
// Any kind other than roaming and common selects the local folder.
UnicodeString get_app_data_path(AppDataType kind);
// With a trailing delimiter.
UnicodeString get_temp_path();

// `folder` and `name` joined; a non-empty `extension` (with or without its dot) then replaces the
// name's extension. Raises EArgumentException for characters not allowed in paths.
UnicodeString combine_filename(const UnicodeString& folder, const UnicodeString& name, const UnicodeString& extension);
// The two joined, ending with a delimiter.
UnicodeString combine_paths(const UnicodeString& first, const UnicodeString& second);
// As combine_paths, creating every missing folder of the result; the path is answered whether or
// not that worked.
UnicodeString combine_and_create_paths(const UnicodeString& first, const UnicodeString& second);
// The folder of `path` as a full path with a trailing delimiter; the current folder for a bare name.
UnicodeString extract_file_dir(const UnicodeString& path);
// A name in `folder` that no file has yet: `prefix` (or "temp") and 8 hexadecimal digits, with
// the extension. Empty when no free name can be found.
UnicodeString get_temp_filename(const UnicodeString& folder, const UnicodeString& extension, const UnicodeString& prefix);
// A name in `folder` made of a new UUID, with the extension.
UnicodeString get_guid_filename(const UnicodeString& folder, const UnicodeString& extension);

class EFileStreamError;
// The file name that a file-stream error's message quotes: the text between its first two double
// quotes; empty when the message holds fewer than two.
UnicodeString GetFilePath(const EFileStreamError& error);

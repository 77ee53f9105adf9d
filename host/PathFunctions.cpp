/*
 * Asks Windows for its standard folders and builds file and folder paths from parts. The joining
 * functions rest on TPath, and both generators of new names finish through combine_filename, so
 * extensions are treated alike. The generators only propose a name: no file stands under it when
 * they return, and the caller creates it.
 */
#include "host/PathFunctions.h"

#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/IOUtils.h"
#include "platform/vcl/Streams.h"
#include "platform/win/FileSystem.h"
#include "platform/win/ShellFolders.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

const char16_t* const temp_extension = u".temp";

UnicodeString get_known_folder_path(int csidl)
{
    char16_t buffer[MAX_PATH] = {};
    // Only S_OK counts. S_FALSE, which the shell gives for a valid folder id whose folder does not
    // exist, also ends as the empty string.
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer) != S_OK)
        return {};
    return UnicodeString(buffer);
}

UnicodeString get_program_files_path() { return get_known_folder_path(CSIDL_PROGRAM_FILES); }
UnicodeString get_program_files32_path() { return get_known_folder_path(CSIDL_PROGRAM_FILESX86); }
UnicodeString get_common_documents_path() { return get_known_folder_path(CSIDL_COMMON_DOCUMENTS); }

UnicodeString get_app_data_path(AppDataType kind)
{
    switch (kind) {
    case AppDataRoaming:
        return get_known_folder_path(CSIDL_APPDATA);
    case AppDataCommon:
        return get_known_folder_path(CSIDL_COMMON_APPDATA);
    default:
        return get_known_folder_path(CSIDL_LOCAL_APPDATA);
    }
}

UnicodeString get_temp_path()
{
    char16_t buffer[MAX_PATH] = {};
    DWORD length = GetTempPathW(MAX_PATH, buffer);
    // Zero is a failure. When the buffer is too short the call answers the length it needs instead
    // of filling it, so a length of MAX_PATH or more means there is no path to use.
    if (length == 0 || length >= MAX_PATH)
        return {};
    return UnicodeString(buffer);
}

UnicodeString combine_filename(const UnicodeString& folder, const UnicodeString& name, const UnicodeString& extension)
{
    UnicodeString result = TPath::Combine(folder, name);
    // The extension replaces what follows the last dot of the name: "v1.2" with ".temp" becomes
    // "v1.temp". An empty one leaves the name as it is.
    if (!extension.IsEmpty())
        result = TPath::ChangeExtension(result, extension);
    return result;
}

UnicodeString combine_paths(const UnicodeString& first, const UnicodeString& second)
{
    return IncludeTrailingPathDelimiter(TPath::Combine(first, second));
}

UnicodeString combine_and_create_paths(const UnicodeString& first, const UnicodeString& second)
{
    UnicodeString path = combine_paths(first, second);
    ForceDirectories(path);
    return path;
}

UnicodeString extract_file_dir(const UnicodeString& path)
{
    // A bare "a.xml" has an empty folder part, so "./" stands in for it and expands to the current
    // folder.
    UnicodeString folder = ExtractFilePath(path);
    return ExpandFileName(folder.IsEmpty() ? UnicodeString(u"./") : folder);
}

UnicodeString get_temp_filename(const UnicodeString& folder, const UnicodeString& extension, const UnicodeString& prefix)
{
    char digits[9];
    // Eight digits and the closing zero fill the nine characters exactly; 255 is padded to
    // "000000FF".
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(std::rand()));
    UnicodeString name = (prefix.IsEmpty() ? UnicodeString(u"temp") : prefix) + UnicodeString::FromUtf8(digits);
    UnicodeString candidate = combine_filename(folder, name, extension);
    if (!FileExists(candidate))
        return candidate;

    // Let the system find a free name, then give it our extension. The empty file the system
    // creates to reserve its name is removed again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char16_t reserved[MAX_PATH] = {};
        // A failure here, such as a folder that does not exist, ends the search at once, as
        // another attempt would meet the same.
        if (GetTempFileNameW(folder.c_str(), prefix.c_str(), 0, reserved) == 0)
            return {};
        DeleteFile(reserved);
        UnicodeString named = extension.IsEmpty() ? UnicodeString(reserved) : TPath::ChangeExtension(reserved, extension);
        // The system vouched only for the name with its own extension, so the changed name has to
        // be checked again.
        if (!FileExists(named))
            return named;
    }
    return {};
}

UnicodeString get_guid_filename(const UnicodeString& folder, const UnicodeString& extension)
{
    UUID uuid;
    // Any status but RPC_S_OK falls back to a temporary name, so the answer can be empty here too.
    if (UuidCreate(&uuid) != RPC_S_OK)
        return get_temp_filename(folder, extension, UnicodeString());
    char16_t* text = nullptr;
    UuidToStringW(&uuid, &text);
    UnicodeString name(text);
    // The RPC runtime allocated the text and must release it, which may happen only after the name
    // has been built from it.
    RpcStringFreeW(&text);
    return combine_filename(folder, name, extension);
}

UnicodeString GetFilePath(const EFileStreamError& error)
{
    const std::u16string_view message(error.Message().c_str(), static_cast<std::size_t>(error.Message().Length()));
    std::size_t first = message.find(u'"');
    if (first == std::u16string_view::npos)
        return {};
    std::size_t second = message.find(u'"', first + 1);
    if (second == std::u16string_view::npos)
        return {};
    // For the message Cannot open file "C:\a.xml" the quotes stand at 17 and 26, so the 8
    // characters from 18 on are taken.
    return UnicodeString(std::u16string(message.substr(first + 1, second - first - 1)));
}

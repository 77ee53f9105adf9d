/*
 * Wraps std::filesystem for UTF-16 names and splits paths by plain text search. Disk operations
 * pass an error_code and report failure through their result, while the Extract and Change
 * functions never touch the disk.
 */
#include "platform/vcl/FileFunctions.h"

#include "platform/win/CodePages.h"

#include <filesystem>

namespace {

std::filesystem::path native(const UnicodeString& path) { return std::filesystem::path(win::utf16_to_utf8(path.str())); }

UnicodeString from_native(const std::filesystem::path& path) { return UnicodeString(win::utf8_to_utf16(path.string())); }

// The position of the dot that starts the extension, or 0 when the name has none.
int extension_dot(const UnicodeString& fileName)
{
    // Searching for both characters at once keeps a dot in a folder name from counting: "a.b/c"
    // stops at the slash and gives 0. In ".profile" the dot is at 1, so the whole name is the
    // extension.
    int at = fileName.LastDelimiter(u"./");
    return (at > 0 && fileName[at] == u'.') ? at : 0;
}

}

bool FileExists(const UnicodeString& fileName)
{
    std::error_code error;
    return !fileName.IsEmpty() && std::filesystem::is_regular_file(native(fileName), error);
}

bool DirectoryExists(const UnicodeString& directory)
{
    std::error_code error;
    return !directory.IsEmpty() && std::filesystem::is_directory(native(directory), error);
}

bool ForceDirectories(const UnicodeString& directory)
{
    if (directory.IsEmpty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(native(directory), error);
    // create_directories returns false for a folder that already exists, so the result comes from
    // checking the disk afterwards.
    return DirectoryExists(directory);
}

bool DeleteFile(const UnicodeString& fileName)
{
    std::error_code error;
    // The check keeps folders out, since remove would also delete an empty one.
    return FileExists(fileName) && std::filesystem::remove(native(fileName), error);
}

bool RenameFile(const UnicodeString& oldName, const UnicodeString& newName)
{
    std::error_code error;
    // The new name is tested first because a POSIX rename silently replaces an existing file.
    if (oldName.IsEmpty() || newName.IsEmpty() || !std::filesystem::exists(native(oldName), error) ||
        std::filesystem::exists(native(newName), error))
        return false;
    std::filesystem::rename(native(oldName), native(newName), error);
    return !error;
}

UnicodeString ExpandFileName(const UnicodeString& fileName)
{
    if (fileName.IsEmpty())
        return {};
    // Normalising can add a trailing delimiter, as "a/.." does, so the result follows the input's
    // ending instead. The root "/" keeps its only character.
    bool trailing = fileName.EndsWith(u"/");
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(native(fileName), error).lexically_normal();
    UnicodeString result = from_native(absolute);
    if (trailing)
        result = IncludeTrailingPathDelimiter(result);
    else if (result.Length() > 1 && result.EndsWith(u"/"))
        result.SetLength(result.Length() - 1);
    return result;
}

UnicodeString ExtractFilePath(const UnicodeString& fileName)
{
    // With no delimiter the count is 0 and the result empty; "/a/b.txt" has its last one at 3 and
    // gives "/a/".
    return fileName.SubString(1, fileName.LastDelimiter(u"/"));
}

UnicodeString ExtractFileName(const UnicodeString& fileName)
{
    // With no delimiter this starts at 1 and returns the whole name.
    return fileName.SubString(fileName.LastDelimiter(u"/") + 1, fileName.Length());
}

UnicodeString ExtractFileExt(const UnicodeString& fileName)
{
    int dot = extension_dot(fileName);
    return dot > 0 ? fileName.SubString(dot, fileName.Length()) : UnicodeString();
}

UnicodeString ChangeFileExt(const UnicodeString& fileName, const UnicodeString& extension)
{
    int dot = extension_dot(fileName);
    UnicodeString stem = dot > 0 ? fileName.SubString(1, dot - 1) : fileName;
    return stem + extension;
}

UnicodeString IncludeTrailingPathDelimiter(const UnicodeString& path)
{
    return path.EndsWith(u"/") ? path : path + UnicodeString(PathDelim);
}

/*
 * Adds argument checks and joining rules on top of the plain file-name functions, throwing before
 * any result is built.
 */
#include "platform/vcl/IOUtils.h"

#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/SysUtils.h"

namespace {

void check_path(const UnicodeString& path)
{
    if (!TPath::HasValidPathChars(path))
        throw EArgumentException(UnicodeString(u"Invalid characters in path"));
}

}

UnicodeString TPath::Combine(const UnicodeString& path1, const UnicodeString& path2)
{
    // Both parts are checked first, so a bad one throws even if it would be dropped.
    check_path(path1);
    check_path(path2);
    if (path1.IsEmpty() || IsPathRooted(path2))
        return path2;
    if (path2.IsEmpty())
        return path1;
    return IncludeTrailingPathDelimiter(path1) + path2;
}

UnicodeString TPath::ChangeExtension(const UnicodeString& path, const UnicodeString& extension)
{
    check_path(path);
    // "bak" becomes ".bak", while an empty extension must not gain a dot.
    if (extension.IsEmpty() || extension.StartsWith(u"."))
        return ChangeFileExt(path, extension);
    return ChangeFileExt(path, UnicodeString(u".") + extension);
}

bool TPath::IsPathRooted(const UnicodeString& path) { return path.StartsWith(u"/"); }

bool TPath::HasValidPathChars(const UnicodeString& path) { return path.str().find(u'\0') == std::u16string::npos; }

#pragma once
// Path operations of the run-time library's TPath.

#include "platform/vcl/UnicodeString.h"

class TPath {
public:
    // Joins with one delimiter; an empty first part gives the second, a rooted second part is
    // taken alone. Raises EArgumentException for a part with characters not allowed in paths.
    static UnicodeString Combine(const UnicodeString& path1, const UnicodeString& path2);
    // Replaces (or adds) the extension; a dot is put in front of one that lacks it, and an empty
    // extension removes the name's own.
    static UnicodeString ChangeExtension(const UnicodeString& path, const UnicodeString& extension);
    static bool IsPathRooted(const UnicodeString& path);
    // False for a path holding a character no file name may contain (here, the NUL).
    static bool HasValidPathChars(const UnicodeString& path);
};

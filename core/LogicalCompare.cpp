#include "core/LogicalCompare.h"

#include "platform/win/ShellStrings.h"

bool LogicalCompare::operator()(const UnicodeString& a, const UnicodeString& b) const
{
    return StrCmpLogicalW(a.c_str(), b.c_str()) < 0;
}

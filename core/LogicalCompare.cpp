/*
 * Both forms rest on one StrCmpLogicalW call, so "part2" goes before "part10".
 */
#include "core/LogicalCompare.h"

#include "platform/win/ShellStrings.h"

bool LogicalCompare::operator()(const UnicodeString& a, const UnicodeString& b) const { return order(a, b) < 0; }

int LogicalCompare::order(const UnicodeString& a, const UnicodeString& b) { return StrCmpLogicalW(a.c_str(), b.c_str()); }

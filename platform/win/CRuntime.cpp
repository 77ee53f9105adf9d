/*
 * Supplies two Windows-named C run-time functions: a comparison that folds ASCII letters itself,
 * independent of locale, and a wrapper over fsync.
 */
#include "platform/win/CRuntime.h"

#include <unistd.h>

namespace {

int folded(char c)
{
    auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
}

}

int _stricmp(const char* a, const char* b)
{
    while (*a != '\0' && folded(*a) == folded(*b)) {
        ++a;
        ++b;
    }
    return folded(*a) - folded(*b);
}

int _commit(int handle) { return fsync(handle); }

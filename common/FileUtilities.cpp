#include "common/FileUtilities.h"

#include "platform/win/FileSystem.h"

bool get_temporary_filename(char16_t* out, const char16_t* prefix)
{
    char16_t folder[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH)
        return false;
    return GetTempFileNameW(folder, prefix, 0, out) != 0;
}

/*
 * Looks up an error code in a small constant table and hands its text out, either in the caller's
 * buffer or in a newly allocated one. An allocated text belongs to the caller until LocalFree
 * takes it back.
 */
#include "platform/win/SystemMessages.h"

#include <cstdlib>
#include <string_view>

namespace {

struct SystemText {
    DWORD code;
    std::u16string_view text;
};

constexpr SystemText kTexts[] = {
    {ERROR_SUCCESS, u"The operation completed successfully.\r\n"},
    {ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified.\r\n"},
    {ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified.\r\n"},
    {ERROR_TOO_MANY_OPEN_FILES, u"The system cannot open the file.\r\n"},
    {ERROR_ACCESS_DENIED, u"Access is denied.\r\n"},
    {ERROR_SHARING_VIOLATION, u"The process cannot access the file because it is being used by another process.\r\n"},
    {ERROR_FILE_EXISTS, u"The file exists.\r\n"},
    {ERROR_ALREADY_EXISTS, u"Cannot create a file when that file already exists.\r\n"},
};

}

DWORD FormatMessageW(DWORD flags, const void*, DWORD messageId, DWORD, LPWSTR buffer, DWORD size, va_list*)
{
    const SystemText* found = nullptr;
    if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) != 0) {
        for (const SystemText& entry : kTexts) {
            if (entry.code == messageId)
                found = &entry;
        }
    }
    // Without the FROM_SYSTEM flag no search takes place, so that call ends here as an unknown
    // code does.
    if (found == nullptr || buffer == nullptr) {
        SetLastError(found == nullptr ? ERROR_MR_MID_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::size_t length = found->text.size();
    char16_t* dest = buffer;
    if ((flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0) {
        // Must come from malloc, because LocalFree releases it with free. `size` plays no part in
        // this mode.
        dest = static_cast<char16_t*>(std::malloc((length + 1) * sizeof(char16_t)));
        if (dest == nullptr) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        *reinterpret_cast<LPWSTR*>(buffer) = dest;
    } else if (length + 1 > size) {
        // The NUL has to fit too: "Access is denied." with CR LF is 19 characters, so a `size` of
        // 19 fails and 20 is enough.
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    found->text.copy(dest, length);
    dest[length] = u'\0';
    return static_cast<DWORD>(length);
}

HLOCAL LocalFree(HLOCAL memory)
{
    // A null pointer is accepted, as free ignores it.
    std::free(memory);
    return nullptr;
}

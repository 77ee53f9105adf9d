/*
 * Writes debug text to standard error as UTF-8, adding a newline and flushing; null text is
 * ignored.
 */
#include "platform/win/Debug.h"

#include "platform/win/CodePages.h"

#include <cstdio>

void OutputDebugStringW(LPCWSTR text)
{
    if (text != nullptr)
        OutputDebugStringA(win::utf16_to_utf8(text).c_str());
}

void OutputDebugStringA(LPCSTR text)
{
    if (text == nullptr)
        return;
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

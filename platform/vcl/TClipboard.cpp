/*
 * Reads and writes the system clipboard as Unicode text. Reading, writing and clearing each open
 * the clipboard and close it again before returning; when opening fails, a read answers empty text
 * and the other two do nothing.
 */
#include "platform/vcl/TClipboard.h"

#include "platform/win/Clipboard.h"

#include <cstring>

UnicodeString TClipboard::AsText() const
{
    if (!OpenClipboard(nullptr))
        return {};
    UnicodeString text;
    if (auto* data = static_cast<HGLOBAL>(GetClipboardData(CF_UNICODETEXT))) {
        const auto* chars = static_cast<const char16_t*>(GlobalLock(data));
        std::size_t max = GlobalSize(data) / sizeof(char16_t);
        std::size_t length = 0;
        // The block can be larger than its text, so the scan ends at the first null or, without
        // one, at the block's end.
        while (length < max && chars[length] != u'\0')
            ++length;
        text = UnicodeString(std::u16string(chars, length));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void TClipboard::SetAsText(const UnicodeString& text)
{
    if (!OpenClipboard(nullptr))
        return;
    EmptyClipboard();
    // The terminator is copied too: three letters take (3 + 1) * 2 = 8 bytes.
    std::size_t bytes = (static_cast<std::size_t>(text.Length()) + 1) * sizeof(char16_t);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(data), text.c_str(), bytes);
    GlobalUnlock(data);
    // On success the system owns the block, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
}

bool TClipboard::HasFormat(unsigned format) const { return IsClipboardFormatAvailable(format) != FALSE; }

void TClipboard::Clear()
{
    if (!OpenClipboard(nullptr))
        return;
    EmptyClipboard();
    CloseClipboard();
}

TClipboard* Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}

/*
 * Implements a byte string over std::string, translating 1-based positions into the container's
 * 0-based ones. Out-of-range input is handled in two ways: element access throws, while the
 * editing and searching methods clamp or do nothing. Mutators return the string itself so calls
 * can be chained, whereas trimming and SubString build new strings. Both printf-style methods
 * share one formatter and differ only in where it starts writing.
 */
#include "platform/vcl/AnsiString.h"

#include "platform/vcl/SysUtils.h"
#include "platform/win/CodePages.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace {

// The cast matters where char is signed: bytes from 128 up, which hold accented letters, would be
// negative and count as blank.
bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

[[noreturn]] void range_error(int index, int length)
{
    throw ERangeError(UnicodeString(u"String index out of range (") + IntToStr(index) + u" of " + IntToStr(length) + u")");
}

void format_into(std::string& text, std::size_t start, const char* format, va_list arguments)
{
    // Formatting runs twice, first to measure and then to write. A va_list can't be reused once
    // vsnprintf has read it, so the measuring pass gets a copy.
    va_list measure;
    va_copy(measure, arguments);
    int n = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A formatting error leaves the text as it was.
    if (n < 0)
        return;
    // The extra byte holds the NUL that vsnprintf writes, and the last resize drops it. With start
    // 3 and n 2 the size goes to 6, then to 5.
    text.resize(start + static_cast<std::size_t>(n) + 1);
    std::vsnprintf(text.data() + start, static_cast<std::size_t>(n) + 1, format, arguments);
    text.resize(start + static_cast<std::size_t>(n));
}

}

AnsiString::AnsiString(const char* text)
{
    if (text != nullptr)
        m_text = text;
}

AnsiString::AnsiString(const char* text, int length)
{
    // Takes exactly this many bytes, embedded NULs included, so the caller's buffer must hold them
    // all.
    if (text != nullptr && length > 0)
        m_text.assign(text, static_cast<std::size_t>(length));
}

AnsiString::AnsiString(const UnicodeString& text) : m_text(win::utf16_to_ansi(text.str())) {}

char AnsiString::operator[](int index) const
{
    if (index < 1 || index > Length())
        range_error(index, Length());
    return m_text[static_cast<std::size_t>(index - 1)];
}

char& AnsiString::operator[](int index)
{
    if (index < 1 || index > Length())
        range_error(index, Length());
    return m_text[static_cast<std::size_t>(index - 1)];
}

AnsiString& AnsiString::SetLength(int length)
{
    m_text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return *this;
}

AnsiString AnsiString::SubString(int start, int count) const
{
    // Positions before the text use up part of the count: SubString(-1, 4) becomes start 1, count
    // 2.
    if (start < 1) {
        count += start - 1;
        start = 1;
    }
    if (count <= 0 || start > Length())
        return {};
    return AnsiString(m_text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count)));
}

int AnsiString::Pos(const AnsiString& sub) const
{
    if (sub.IsEmpty())
        return 0;
    std::size_t at = m_text.find(sub.m_text);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

AnsiString& AnsiString::Insert(const AnsiString& text, int index)
{
    // An index below 1 inserts at the front and one past the end appends: for "abc", index 10
    // gives min(9, 3) = 3.
    std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 1) - 1), m_text.size());
    m_text.insert(at, text.m_text);
    return *this;
}

AnsiString& AnsiString::Delete(int index, int count)
{
    // Only the start has to be valid, because erase stops at the end of the text: Delete(3, 10) on
    // "abcd" leaves "ab".
    if (index >= 1 && index <= Length() && count > 0)
        m_text.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
    return *this;
}

AnsiString AnsiString::Trim() const { return TrimLeft().TrimRight(); }

AnsiString AnsiString::TrimLeft() const
{
    std::size_t first = 0;
    while (first < m_text.size() && is_blank(m_text[first]))
        ++first;
    return AnsiString(m_text.substr(first));
}

AnsiString AnsiString::TrimRight() const
{
    std::size_t end = m_text.size();
    while (end > 0 && is_blank(m_text[end - 1]))
        --end;
    return AnsiString(m_text.substr(0, end));
}

AnsiString& AnsiString::sprintf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    format_into(m_text, 0, format, arguments);
    va_end(arguments);
    return *this;
}

AnsiString& AnsiString::cat_sprintf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    format_into(m_text, m_text.size(), format, arguments);
    va_end(arguments);
    return *this;
}

AnsiString::operator UnicodeString() const { return UnicodeString(win::ansi_to_utf16(m_text)); }

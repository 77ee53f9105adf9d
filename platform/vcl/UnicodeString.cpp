/*
 * Implements the string over a std::u16string, turning 1-based positions into 0-based offsets on
 * the way in and back on the way out, with 0 for "not found". Indexing raises an error when out of
 * range, while the editing and slicing methods clamp or do nothing. Trimming and case mapping
 * return new strings; Insert, Delete and SetLength change the string itself and return it for
 * chaining. Code page and number conversions are passed on to the win and SysUtils functions.
 */
#include "platform/vcl/UnicodeString.h"

#include "platform/vcl/SysUtils.h"
#include "platform/win/CodePages.h"

#include <ostream>

namespace {

bool is_blank(char16_t c) { return c <= u' '; }

// Case mapping for ASCII, Latin-1 and Latin Extended-A, the letters of the system's languages.
char16_t to_upper(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return char16_t(c - 32);
    // U+00F7 is the division sign, which sits among the letters but has no capital.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return char16_t(c - 32);
    // The capital of U+00FF lies outside Latin-1, so the offset of 32 does not apply.
    if (c == 0xFF)
        return 0x178;
    // In these two runs capitals are odd and small letters even: U+013A becomes U+0139. They must
    // be tested before the general range below, where the parity is reversed.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c % 2 == 0) ? char16_t(c - 1) : c;
    // The excluded characters have no partner next to them and stay as they are; U+0131 would
    // otherwise become U+0130, a different letter.
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F)
        return (c % 2 == 1) ? char16_t(c - 1) : c;
    return c;
}

char16_t to_lower(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return char16_t(c + 32);
    // Must come before the general range, which would turn this even code into U+0179.
    if (c == 0x178)
        return 0xFF;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c % 2 == 1) ? char16_t(c + 1) : c;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x17F)
        return (c % 2 == 0) ? char16_t(c + 1) : c;
    return c;
}

[[noreturn]] void range_error(int index, int length)
{
    throw ERangeError(UnicodeString(u"String index out of range (") + IntToStr(index) + u" of " + IntToStr(length) + u")");
}

}

UnicodeString::UnicodeString(const char16_t* text)
{
    if (text != nullptr)
        m_text = text;
}

UnicodeString::UnicodeString(const char16_t* text, int length)
{
    if (text != nullptr && length > 0)
        m_text.assign(text, static_cast<size_t>(length));
}

UnicodeString UnicodeString::FromAnsi(const char* ansi) { return ansi != nullptr ? FromAnsi(std::string_view(ansi)) : UnicodeString(); }
UnicodeString UnicodeString::FromAnsi(std::string_view ansi) { return UnicodeString(win::ansi_to_utf16(ansi)); }
UnicodeString UnicodeString::FromUtf8(const char* utf8) { return utf8 != nullptr ? FromUtf8(std::string_view(utf8)) : UnicodeString(); }
UnicodeString UnicodeString::FromUtf8(std::string_view utf8) { return UnicodeString(win::utf8_to_utf16(utf8)); }

char16_t UnicodeString::operator[](int index) const
{
    // Checked before the subtraction, since index 0 would wrap to a huge offset in size_t.
    if (index < 1 || index > Length())
        range_error(index, Length());
    return m_text[static_cast<size_t>(index - 1)];
}

char16_t& UnicodeString::operator[](int index)
{
    if (index < 1 || index > Length())
        range_error(index, Length());
    return m_text[static_cast<size_t>(index - 1)];
}

UnicodeString UnicodeString::SubString(int start, int count) const
{
    // Positions before the text use up part of the count: SubString(-1, 4) becomes start 1, count
    // 2. A count reaching past the end is cut by substr.
    if (start < 1) {
        count += start - 1;
        start = 1;
    }
    if (count <= 0 || start > Length())
        return {};
    return UnicodeString(m_text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

int UnicodeString::Pos(const UnicodeString& sub) const
{
    // find would report an empty text at offset 0, which would come out as position 1.
    if (sub.IsEmpty())
        return 0;
    size_t at = m_text.find(sub.m_text);
    return at == std::u16string::npos ? 0 : static_cast<int>(at) + 1;
}

int UnicodeString::LastDelimiter(const UnicodeString& delimiters) const
{
    size_t at = m_text.find_last_of(delimiters.m_text);
    return at == std::u16string::npos ? 0 : static_cast<int>(at) + 1;
}

bool UnicodeString::StartsWith(const UnicodeString& prefix) const { return m_text.starts_with(prefix.m_text); }

bool UnicodeString::EndsWith(const UnicodeString& suffix) const { return m_text.ends_with(suffix.m_text); }

UnicodeString UnicodeString::Trim() const { return TrimLeft().TrimRight(); }

UnicodeString UnicodeString::TrimLeft() const
{
    size_t first = 0;
    while (first < m_text.size() && is_blank(m_text[first]))
        ++first;
    return UnicodeString(m_text.substr(first));
}

UnicodeString UnicodeString::TrimRight() const
{
    size_t end = m_text.size();
    while (end > 0 && is_blank(m_text[end - 1]))
        --end;
    return UnicodeString(m_text.substr(0, end));
}

// Maps one code unit to one, so the length never changes; U+00DF, whose capital form is two
// letters, stays.
UnicodeString UnicodeString::UpperCase() const
{
    std::u16string out = m_text;
    for (char16_t& c : out)
        c = to_upper(c);
    return UnicodeString(std::move(out));
}

UnicodeString UnicodeString::LowerCase() const
{
    std::u16string out = m_text;
    for (char16_t& c : out)
        c = to_lower(c);
    return UnicodeString(std::move(out));
}

UnicodeString& UnicodeString::Insert(const UnicodeString& text, int index)
{
    if (index < 1)
        index = 1;
    // An index past the end appends; std::u16string::insert would throw there.
    size_t at = std::min(static_cast<size_t>(index - 1), m_text.size());
    m_text.insert(at, text.m_text);
    return *this;
}

UnicodeString& UnicodeString::Delete(int index, int count)
{
    // Unlike SubString, an index below 1 removes nothing at all; a count that is too large deletes
    // up to the end.
    if (index >= 1 && index <= Length() && count > 0)
        m_text.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
    return *this;
}

UnicodeString& UnicodeString::SetLength(int length)
{
    // Growing fills with NUL characters, which count towards Length(); a negative length empties
    // the text.
    m_text.resize(static_cast<size_t>(std::max(length, 0)));
    return *this;
}

int UnicodeString::ToInt() const { return StrToInt(*this); }

int UnicodeString::ToIntDef(int fallback) const { return StrToIntDef(*this, fallback); }

std::ostream& operator<<(std::ostream& out, const UnicodeString& text) { return out << win::utf16_to_utf8(text.str()); }

#pragma once
// The platform string: UTF-16 text with the VCL interface. Indexes are 1-based.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

class UnicodeString {
public:
    UnicodeString() = default;
    UnicodeString(const char16_t* text);  // a null pointer gives the empty string
    UnicodeString(const char16_t* text, int length);
    UnicodeString(std::u16string text) : m_text(std::move(text)) {}
    UnicodeString(std::u16string_view text) : m_text(text) {}
    UnicodeString(char16_t ch) : m_text(1, ch) {}
    // A number never becomes a character by accident (s += 20 would append U+0014): only a
    // char16_t is one. Numbers become text through IntToStr and FloatToStr.
    template <typename T>
        requires((std::is_arithmetic_v<T> || std::is_enum_v<T>) && !std::is_same_v<T, char16_t>)
    UnicodeString(T) = delete;
    // 8-bit text states its code page: FromAnsi or FromUtf8 (a u"" literal for text in the
    // source).
    UnicodeString(const char*) = delete;
    UnicodeString(const std::string&) = delete;

    // 8-bit text in the system's ANSI code page (Windows-1250), as the platform hands it over;
    // a null pointer gives the empty string.
    static UnicodeString FromAnsi(const char* ansi);
    static UnicodeString FromAnsi(std::string_view ansi);
    // UTF-8 bytes, as in source files and the program's own 8-bit texts; invalid sequences
    // become U+FFFD, a null pointer the empty string.
    static UnicodeString FromUtf8(const char* utf8);
    static UnicodeString FromUtf8(std::string_view utf8);

    int Length() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    // Never null: the empty string answers a pointer to a NUL.
    const char16_t* c_str() const { return m_text.c_str(); }
    const std::u16string& str() const { return m_text; }

    // 1-based; an index outside 1..Length() raises ERangeError.
    char16_t operator[](int index) const;
    char16_t& operator[](int index);

    // Up to `count` characters from the 1-based `start`; clamped to the text.
    UnicodeString SubString(int start, int count) const;
    // 1-based position of the first occurrence, 0 when absent or when `sub` is empty.
    int Pos(const UnicodeString& sub) const;
    // 1-based position of the last character that is one of `delimiters`, 0 when none.
    int LastDelimiter(const UnicodeString& delimiters) const;
    bool StartsWith(const UnicodeString& prefix) const;
    bool EndsWith(const UnicodeString& suffix) const;

    // Without leading and/or trailing characters up to and including the space.
    UnicodeString Trim() const;
    UnicodeString TrimLeft() const;
    UnicodeString TrimRight() const;
    UnicodeString UpperCase() const;
    UnicodeString LowerCase() const;

    UnicodeString& Insert(const UnicodeString& text, int index);
    UnicodeString& Delete(int index, int count);
    UnicodeString& SetLength(int length);

    // Locale-independent integer conversion; ToInt raises EConvertError on non-numeric text.
    int ToInt() const;
    int ToIntDef(int fallback) const;

    UnicodeString& operator+=(const UnicodeString& other)
    {
        m_text += other.m_text;
        return *this;
    }
    friend UnicodeString operator+(UnicodeString left, const UnicodeString& right) { return left += right; }
    friend bool operator==(const UnicodeString& a, const UnicodeString& b) { return a.m_text == b.m_text; }
    friend auto operator<=>(const UnicodeString& a, const UnicodeString& b) { return a.m_text <=> b.m_text; }

private:
    std::u16string m_text;
};

// Writes the text in UTF-8.
std::ostream& operator<<(std::ostream& out, const UnicodeString& text);

using String = UnicodeString;

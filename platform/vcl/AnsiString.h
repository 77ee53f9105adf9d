#pragma once
// The platform's 8-bit string: text in the system's ANSI code page (Windows-1250) with the VCL
// interface. Indexes are 1-based. It widens to UnicodeString on its own; narrowing a
// UnicodeString is spelled out, since characters outside Windows-1250 become '?'.

#include "platform/vcl/UnicodeString.h"

#include <compare>
#include <string>

class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* text);  // a null pointer gives the empty string
    AnsiString(const char* text, int length);
    AnsiString(std::string text) : m_text(std::move(text)) {}
    explicit AnsiString(const UnicodeString& text);

    int Length() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    // Never null: the empty string answers a pointer to a NUL.
    const char* c_str() const { return m_text.c_str(); }
    char* c_str() { return m_text.data(); }
    const std::string& str() const { return m_text; }

    // 1-based; an index outside 1..Length() raises ERangeError.
    char operator[](int index) const;
    char& operator[](int index);

    // Cuts, or pads with NULs.
    AnsiString& SetLength(int length);
    // Up to `count` characters from the 1-based `start`; clamped to the text.
    AnsiString SubString(int start, int count) const;
    // 1-based position of the first occurrence, 0 when absent or when `sub` is empty.
    int Pos(const AnsiString& sub) const;
    AnsiString& Insert(const AnsiString& text, int index);
    AnsiString& Delete(int index, int count);
    // Without leading and/or trailing characters up to and including the space.
    AnsiString Trim() const;
    AnsiString TrimLeft() const;
    AnsiString TrimRight() const;

    // printf-style; sprintf replaces the text, cat_sprintf appends to it.
    AnsiString& sprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    AnsiString& cat_sprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    operator UnicodeString() const;

    AnsiString& operator+=(const AnsiString& other)
    {
        m_text += other.m_text;
        return *this;
    }
    friend AnsiString operator+(AnsiString left, const AnsiString& right) { return left += right; }
    friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.m_text == b.m_text; }
    friend auto operator<=>(const AnsiString& a, const AnsiString& b) { return a.m_text <=> b.m_text; }

private:
    std::string m_text;
};

#pragma once
// The run-time library's exception class and string functions.

#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <exception>
#include <string>

// The platform's exception class: a message in UTF-16.
class Exception : public std::exception {
public:
    explicit Exception(const UnicodeString& message);
    const UnicodeString& Message() const { return m_message; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    UnicodeString m_message;
    std::string m_what;  // the message in UTF-8
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EListError : public Exception {
public:
    using Exception::Exception;
};

class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

class ERangeError : public Exception {
public:
    using Exception::Exception;
};

class EArgumentException : public Exception {
public:
    using Exception::Exception;
};

// The shortest general text of the value with up to 15 significant digits and the decimal
// separator of the formatting settings; exponents as "1,5E-5" and "1E20".
UnicodeString FloatToStr(double value);
// The value by a picture of digit places: '0' a digit always shown, '#' a digit shown when it
// counts, '.' the place of the decimal separator and ',' (anywhere before it) grouping of
// thousands, both from the formatting settings. Rounds half away from zero to the places after
// the point; other characters before the first place or after the last are copied as they are.
UnicodeString FormatFloat(const UnicodeString& format, double value);

// Reads a decimal number: blanks around it, an optional sign, digits with at most one decimal
// separator of the formatting settings, and an optional exponent ("E-5"). No thousands
// separators. False, with `value` untouched, for anything else or a value beyond the double range.
bool TextToFloat(const char16_t* text, double& value);
bool TextToFloat(const char* text, double& value);

UnicodeString IntToStr(int value);
UnicodeString IntToStr(std::int64_t value);
// Decimal, or hexadecimal after "$" or "0x"; leading blanks and a sign are allowed.
// StrToInt raises EConvertError for anything else or a value out of range.
int StrToInt(const UnicodeString& text);
int StrToIntDef(const UnicodeString& text, int fallback);
std::int64_t StrToInt64(const UnicodeString& text);

// UpperCase and LowerCase map ASCII letters only, the Ansi forms every letter they know.
UnicodeString UpperCase(const UnicodeString& text);
UnicodeString LowerCase(const UnicodeString& text);
UnicodeString AnsiUpperCase(const UnicodeString& text);
UnicodeString AnsiLowerCase(const UnicodeString& text);
UnicodeString Trim(const UnicodeString& text);
// Equal without regard to the case of ASCII letters.
bool SameText(const UnicodeString& a, const UnicodeString& b);

UnicodeString UTF8ToString(const std::string& utf8);
std::string UTF8Encode(const UnicodeString& text);


/*
 * Expands a printf-style format into UTF-16 units. The public functions wrap a destination in an
 * Output and run format_into over the format once. Text and character conversions are converted,
 * cut and padded here, while numeric ones are rebuilt as a small 8-bit format and given to
 * snprintf. Output stores only what fits but counts everything, so the same pass serves both for
 * writing and for measuring.
 */
#include "common/WideFormat.h"

#include "platform/win/CodePages.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Writes what fits into the destination and counts the whole text.
class Output {
public:
    Output(char16_t* dest, std::size_t size) : m_dest(dest), m_size(size) {}

    void put(char16_t unit)
    {
        // One unit is kept back for the terminator: with size 5, "abcdefg" stores 4 units while
        // m_needed reaches 7. With size 0 the test never passes, so a null destination is not
        // touched.
        if (m_length + 1 < m_size)
            m_dest[m_length++] = unit;
        ++m_needed;
    }
    void put(std::u16string_view text)
    {
        for (char16_t unit : text)
            put(unit);
    }
    void put_ascii(const std::string& text)
    {
        // The step through unsigned char keeps a byte above 127 from being sign-extended into a
        // unit of 0xFF80 or more.
        for (char c : text)
            put(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    std::size_t finish()
    {
        if (m_size > 0)
            m_dest[m_length] = u'\0';
        return m_length;
    }
    std::size_t needed() const { return m_needed; }

private:
    char16_t* m_dest;
    std::size_t m_size;
    std::size_t m_length{0};
    std::size_t m_needed{0};
};

// One numeric conversion by the C run-time, at whatever length it comes out.
template <typename Value>
std::string c_format(const std::string& conversion, Value value)
{
    // The first call only measures; the second writes into a buffer with room for the terminator,
    // which the final resize removes. Value must be the type the conversion expects, since
    // snprintf reads the argument by the format alone.
    int length = std::snprintf(nullptr, 0, conversion.c_str(), value);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), conversion.c_str(), value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Pads a text field to the width and cuts it to the precision, as %s does.
void put_text(Output& out, std::u16string text, int width, int precision, bool left)
{
    // Cutting comes before padding: "abcdef" with width 5 and precision 3 gives two blanks and
    // "abc". Both are counted in UTF-16 units, and the padding is blanks even under the 0 flag.
    if (precision >= 0 && text.size() > static_cast<std::size_t>(precision))
        text.resize(static_cast<std::size_t>(precision));
    std::size_t padding = width > 0 && text.size() < static_cast<std::size_t>(width)
                              ? static_cast<std::size_t>(width) - text.size()
                              : 0;
    if (!left)
        out.put(std::u16string(padding, u' '));
    out.put(text);
    if (left)
        out.put(std::u16string(padding, u' '));
}

void format_into(Output& out, const char16_t* format, va_list arguments)
{
    if (format == nullptr)
        return;
    va_list args;
    // Arguments are taken from a copy, so the caller's list stays at its start and can be used
    // once to measure and again to write.
    va_copy(args, arguments);
    for (const char16_t* p = format; *p != u'\0'; ++p) {
        if (*p != u'%') {
            out.put(*p);
            continue;
        }
        // Collect the conversion as an 8-bit format for the numeric cases.
        std::string narrow = "%";
        ++p;
        bool left = false;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0') {
            left = left || *p == u'-';
            narrow += static_cast<char>(*p++);
        }
        int width = -1;
        if (*p == u'*') {
            width = va_arg(args, int);
            if (width < 0) {
                // A negative width from the argument list means left alignment: -6 for "%*d"
                // builds "%-6d". The text cases read `left` and `width` instead of the built
                // format, so both forms are kept in step.
                left = true;
                width = -width;
                narrow += '-';
            }
            narrow += std::to_string(width);
            ++p;
        } else {
            while (*p >= u'0' && *p <= u'9') {
                // -1 stands for no width, so the first digit starts from 0: "12" goes from -1 to 1
                // to 12.
                width = (width < 0 ? 0 : width * 10) + (*p - u'0');
                narrow += static_cast<char>(*p++);
            }
        }
        int precision = -1;
        if (*p == u'.') {
            narrow += '.';
            ++p;
            // A point with no digits after it means precision 0, so "%.s" prints nothing.
            precision = 0;
            if (*p == u'*') {
                precision = va_arg(args, int);
                narrow += std::to_string(precision);
                ++p;
            } else {
                while (*p >= u'0' && *p <= u'9') {
                    precision = precision * 10 + (*p - u'0');
                    narrow += static_cast<char>(*p++);
                }
            }
        }
        std::string length;
        while (*p == u'h' || *p == u'l' || *p == u'L' || *p == u'z' || *p == u'j' || *p == u't')
            length += static_cast<char>(*p++);
        // I64 is the Windows run-time's spelling of ll. "%05I64d" therefore reaches snprintf as
        // "%05lld", and 42 comes out as "00042".
        if (*p == u'I' && p[1] == u'6' && p[2] == u'4') {
            length = "ll";
            p += 3;
        }
        char16_t conversion = *p;
        // The format ended inside a conversion. Leaving the loop here keeps its ++p from stepping
        // over the terminator; the unfinished conversion prints nothing.
        if (conversion == u'\0')
            break;
        switch (conversion) {
        case u'%':
            out.put(u'%');
            break;
        case u's':
        case u'S': {
            // Inside this case the name means the character width of the argument and hides the
            // format string collected above. The choice also decides which pointer type is taken
            // from the list.
            bool narrow = length == "h" || (conversion == u'S' && length != "l");
            std::u16string text;
            if (narrow) {
                const char* value = va_arg(args, const char*);
                text = value != nullptr ? win::ansi_to_utf16(value) : u"(null)";
            } else {
                const char16_t* value = va_arg(args, const char16_t*);
                text = value != nullptr ? std::u16string(value) : u"(null)";
            }
            put_text(out, std::move(text), width, precision, left);
            break;
        }
        case u'c':
        case u'C': {
            // A character passed through "..." arrives promoted to int, so it must be read as one.
            int value = va_arg(args, int);
            bool narrow = length == "h" || (conversion == u'C' && length != "l");
            char16_t unit = static_cast<char16_t>(value);
            if (narrow) {
                char byte[2] = {static_cast<char>(value), '\0'};
                unit = win::ansi_to_utf16(byte).front();
            }
            put_text(out, std::u16string(1, unit), width, -1, left);
            break;
        }
        case u'd':
        case u'i':
        case u'u':
        case u'o':
        case u'x':
        case u'X': {
            // The length decides the type read from the list. With h the argument is still read as
            // int, because of promotion, and the h left in the format makes snprintf narrow the
            // value.
            std::string full = narrow + length + static_cast<char>(conversion);
            if (length == "ll" || length == "j")
                out.put_ascii(c_format(full, va_arg(args, long long)));
            else if (length == "l")
                out.put_ascii(c_format(full, va_arg(args, long)));
            else if (length == "z" || length == "t")
                out.put_ascii(c_format(full, va_arg(args, std::size_t)));
            else
                out.put_ascii(c_format(full, va_arg(args, int)));
            break;
        }
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A': {
            // A float arrives as a double, so only L changes the type read. Other length letters
            // are left out: "%.2lf" is formatted as "%.2f".
            if (length == "L")
                out.put_ascii(c_format(narrow + "L" + static_cast<char>(conversion), va_arg(args, long double)));
            else
                out.put_ascii(c_format(narrow + static_cast<char>(conversion), va_arg(args, double)));
            break;
        }
        case u'p':
            out.put_ascii(c_format("%p", va_arg(args, void*)));
            break;
        // No argument is taken here, so the next conversion reads the value that was passed for
        // this one.
        default:
            // An unknown conversion is shown as written rather than guessed at.
            out.put(u'%');
            out.put(conversion);
            break;
        }
    }
    va_end(args);
}

}

std::size_t wide_vformat(char16_t* dest, std::size_t size, const char16_t* format, va_list arguments)
{
    Output out(dest, size);
    format_into(out, format, arguments);
    return out.finish();
}

std::size_t wide_vformat_length(const char16_t* format, va_list arguments)
{
    // With no room at all nothing is stored, and only the count of needed units grows.
    Output out(nullptr, 0);
    format_into(out, format, arguments);
    return out.needed();
}

std::size_t wide_format(char16_t* dest, std::size_t size, const char16_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::size_t length = wide_vformat(dest, size, format, arguments);
    va_end(arguments);
    return length;
}

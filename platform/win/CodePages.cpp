/*
 * Converts text between UTF-16, UTF-8 and Windows-1250. The two API functions check their
 * arguments, work out the source length, convert the whole text into a temporary string through
 * decode or encode, and let deliver copy it out or report its size. The functions in namespace win
 * do the conversions themselves and serve whole-text callers directly. Input that cannot be
 * converted does not stop a conversion: it becomes U+FFFD in Unicode output and '?' in ANSI
 * output.
 */
#include "platform/win/CodePages.h"

#include <algorithm>
#include <cstring>

namespace {

// Windows-1250, bytes 0x80 to 0xFF. Bytes the code page leaves undefined map to the same
// code point, as the system's conversion does.
constexpr char16_t kCp1250High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

char16_t ansi_char(unsigned char byte)
{
    return byte < 0x80 ? char16_t(byte) : kCp1250High[byte - 0x80];
}

// The byte for a UTF-16 unit, or -1 when Windows-1250 cannot hold it.
int ansi_byte(char16_t unit)
{
    if (unit < 0x80)
        return unit;
    // Searches the upper half of the table backwards from unit to byte: 0x20AC stands at index 0,
    // so it gives 0x80. ASCII has returned above and costs no search.
    for (int i = 0; i < 128; ++i) {
        if (kCp1250High[i] == unit)
            return 0x80 + i;
    }
    return -1;
}

// Expects a valid code point up to 0x10FFFF; the caller has already replaced surrogates. The lead
// byte holds the top bits and the following bytes six bits apiece: 0x20AC becomes E2 82 AC.
void append_utf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

void append_utf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += char16_t(cp);
    } else {
        // The remaining 20 bits are split into two halves of ten: 0x1F600 leaves 0xF600, which
        // gives the pair D83D DE00.
        cp -= 0x10000;
        out += char16_t(0xD800 + (cp >> 10));
        out += char16_t(0xDC00 + (cp & 0x3FF));
    }
}

bool is_ansi(UINT codePage) { return codePage == CP_ACP || codePage == CP_1250; }

std::u16string decode(UINT codePage, std::string_view text)
{
    return is_ansi(codePage) ? win::ansi_to_utf16(text) : win::utf8_to_utf16(text);
}

// Sets *usedDefault to true on a replacement but does not clear it, so the caller must start it at
// false. The UTF-8 branch leaves it untouched.
std::string encode(UINT codePage, std::u16string_view text, bool* usedDefault)
{
    if (!is_ansi(codePage))
        return win::utf16_to_utf8(text);
    std::string out;
    out.reserve(text.size());
    // Works unit by unit, so a surrogate pair becomes two question marks.
    for (char16_t unit : text) {
        int byte = ansi_byte(unit);
        if (byte < 0) {
            if (usedDefault != nullptr)
                *usedDefault = true;
            byte = '?';
        }
        out += char(byte);
    }
    return out;
}

template <typename Char>
size_t source_length(const Char* source, int length)
{
    // An explicit length is taken as it is: NULs inside it are converted like other characters,
    // and no terminator is added to the result.
    if (length >= 0)
        return size_t(length);
    size_t n = 0;
    while (source[n] != 0)
        ++n;
    return n + 1;  // the terminating NUL is converted too
}

// Hands over the whole result or nothing: a destination that is too small is left unwritten, not
// filled in part. Sizes count units of the destination type, and memcpy needs them in bytes.
template <typename Out>
int deliver(const Out& converted, typename Out::value_type* dest, int destSize)
{
    if (destSize == 0)
        return int(converted.size());
    if (dest == nullptr || converted.size() > size_t(destSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(dest, converted.data(), converted.size() * sizeof(typename Out::value_type));
    return int(converted.size());
}

}

UINT GetACP() { return CP_1250; }

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR source, int sourceLength, LPWSTR dest, int destSize)
{
    // The null check must come before source_length, which reads the source when the length is
    // negative.
    if (source == nullptr || (!is_ansi(codePage) && codePage != CP_UTF8) || destSize < 0)
        return 0;
    std::u16string converted = decode(codePage, std::string_view(source, source_length(source, sourceLength)));
    return deliver(converted, dest, destSize);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR source, int sourceLength, LPSTR dest, int destSize, LPCSTR,
                        BOOL* usedDefaultChar)
{
    if (source == nullptr || (!is_ansi(codePage) && codePage != CP_UTF8) || destSize < 0)
        return 0;
    bool usedDefault = false;
    std::string converted =
        encode(codePage, std::u16string_view(source, source_length(source, sourceLength)), &usedDefault);
    // Written on a length query too, and before deliver can fail. For UTF-8 it is FALSE, even
    // where a lone surrogate was replaced.
    if (usedDefaultChar != nullptr)
        *usedDefaultChar = usedDefault ? TRUE : FALSE;
    return deliver(converted, dest, destSize);
}

namespace win {

std::string utf16_to_utf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // Joins a high surrogate with the low one after it: D83D DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600. The bounds test comes before the look at the next unit, so a high
        // surrogate at the end counts as lone.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;  // a lone surrogate
        }
        append_utf8(out, cp);
    }
    return out;
}

std::u16string utf8_to_utf16(std::string_view text)
{
    // Most text (names, numbers, markup) is plain ASCII, which widens unit by unit.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::u16string(text.begin(), text.end());
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes the lead byte announces; -1 for a byte that cannot
        // start a sequence, such as a stray continuation byte.
        int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        // Makes sure the last continuation byte lies inside the text, so the loop below cannot
        // read past its end.
        bool valid = extra >= 0 && i + size_t(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (next & 0x3F);
        }
        // The smallest code point that needs each length. It rejects overlong forms: C0 80 decodes
        // to 0, below the 0x80 that two bytes must reach.
        constexpr char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        // valid is tested first because extra may be -1, which must not index the table.
        if (valid && (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)))
            valid = false;
        if (!valid) {
            append_utf16(out, 0xFFFD);
            // Skips just the lead byte, so the bytes after it are tried afresh: E2 41 gives U+FFFD
            // and then 'A', while a cut-off E2 82 gives two U+FFFD.
            ++i;
            continue;
        }
        append_utf16(out, cp);
        i += size_t(extra) + 1;
    }
    return out;
}

std::string utf16_to_ansi(std::u16string_view text) { return encode(CP_ACP, text, nullptr); }

std::u16string ansi_to_utf16(std::string_view text)
{
    // One unit per byte: sized once and filled, without a check of room per unit.
    std::u16string out(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = ansi_char(static_cast<unsigned char>(text[i]));
    return out;
}

}

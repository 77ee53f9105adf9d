/*
 * Groups integer digits in place with the no-break space 0xA0, and reads numbers, hexadecimal,
 * Roman numerals and search words out of text. put_commas and edit_commas both find the end of the
 * integer part, check the room and let group_before insert the spaces from right to left; the
 * caller's buffer has to hold the grown text. scan_int and scan_double stop at a grouping space,
 * so a grouped text goes through clear_all_commas first, while double_from_str skips the spaces
 * itself.
 */
#include "common/NumberText.h"

#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/TStrings.h"
#include "platform/vcl/UnicodeString.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template<typename Char>
std::size_t length_of(const Char* text)
{
    std::size_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

template<typename Char>
bool is_digit(Char c)
{
    return c >= '0' && c <= '9';
}

template<typename Char>
void insert_at(Char* text, std::size_t at, Char c)
{
    std::size_t length = length_of(text);
    std::memmove(text + at + 1, text + at, (length - at + 1) * sizeof(Char));
    text[at] = c;
}

// How many no-break spaces group_before would insert.
template<typename Char>
std::size_t groups_before(const Char* text, std::size_t end)
{
    std::size_t count = 0;
    for (std::size_t i = end; i >= 4 && is_digit(text[i - 4]); i -= 3)
        ++count;
    return count;
}

// Groups the digits ahead of `end` by three.
template<typename Char>
void group_before(Char* text, std::size_t end)
{
    if (end < 4)
        return;
    std::size_t i = end;
    // The character ahead of a full group has to be a digit, so "-123" gets no space after its
    // sign. Working leftwards keeps the earlier positions valid: "1234567" is split at 4, then at
    // 1.
    while (i >= 4 && is_digit(text[i - 4])) {
        insert_at(text, i - 3, static_cast<Char>(0xA0));
        i -= 3;
    }
}

template<typename Char>
Char* put_commas_of(Char* text, int capacity)
{
    std::size_t length = length_of(text);
    std::size_t end = length;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == ',')
            text[i] = '.';
        if (text[i] == '.') {
            end = i;
            break;
        }
    }
    // A text without room for its groups comes back ungrouped, but its first comma has already
    // become '.'. A capacity of 0 or less skips the test.
    if (capacity > 0) {
        std::size_t digits = 0;
        for (std::size_t i = 0; i < end; ++i)
            digits += is_digit(text[i]) ? 1 : 0;
        std::size_t groups = digits > 0 ? (digits - 1) / 3 : 0;
        long left = static_cast<long>(capacity) - static_cast<long>(length - end);
        if (left < static_cast<long>(digits + groups))
            return text;
        // A sign before the digits takes room too, so the grouped text never runs past the
        // capacity (which, as above, leaves the terminator out).
        if (length + groups > static_cast<std::size_t>(capacity))
            return text;
    }
    group_before(text, end);
    return text;
}

}

char* put_commas(char* text, int capacity) { return put_commas_of(text, capacity); }
char16_t* put_commas(char16_t* text, int capacity) { return put_commas_of(text, capacity); }

// Regroups a text while it is being edited: takes out the old spaces, puts in new ones and moves
// the cursor by the change in length. "1234" with the cursor at 4 becomes five characters with the
// cursor at 5.
int edit_commas(char* text, int* cursor, int capacity)
{
    const char kNoBreak = static_cast<char>(0xA0);
    std::size_t before = std::strlen(text);
    std::size_t out = 0;
    std::size_t mark = std::string::npos;
    for (std::size_t in = 0; text[in] != '\0'; ++in) {
        if (text[in] == kNoBreak)
            continue;
        // The last '.' counts as the mark, except one straight after a no-break space, which is
        // kept as plain text.
        if (text[in] == '.' && !(in > 0 && text[in - 1] == kNoBreak))
            mark = out;
        text[out++] = text[in];
    }
    text[out] = '\0';
    std::size_t end = mark != std::string::npos ? mark : out;
    // The + 1 is the terminator: this capacity includes it, unlike that of put_commas.
    if (capacity > 0 && out + groups_before(text, end) + 1 <= static_cast<std::size_t>(capacity))
        group_before(text, end);
    int after = static_cast<int>(std::strlen(text));
    if (cursor == nullptr || *cursor == 0)
        return after;
    *cursor += after - static_cast<int>(before);
    if (*cursor < 0)
        *cursor = 0;
    return *cursor;
}

// Writing never overtakes reading, so `dest` may be `source` itself.
char* clear_all_commas(char* dest, const char* source)
{
    char* out = dest;
    for (; *source != '\0'; ++source) {
        if (static_cast<unsigned char>(*source) != 0xA0)
            *out++ = *source;
    }
    *out = '\0';
    return dest;
}

// Text after the digits is ignored, and `value` is left alone on failure; "3000000000" is held to
// INT_MAX.
bool scan_int(const char* text, int* value)
{
    if (text == nullptr)
        return false;
    char* end = nullptr;
    long long number = std::strtoll(text, &end, 10);
    if (end == text)
        return false;
    *value = static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
    return true;
}

bool scan_double(const char* text, double* value)
{
    if (text == nullptr)
        return false;
    char* end = nullptr;
    double number = std::strtod(text, &end);
    if (end == text)
        return false;
    *value = number;
    return true;
}

char* change_comma_into_period(char* text)
{
    if (text == nullptr)
        return nullptr;
    for (char* p = text; *p != '\0'; ++p) {
        if (*p == ',')
            *p = '.';
    }
    return text;
}

double double_from_str(const UnicodeString& text)
{
    std::string copy;
    for (int i = 1; i <= text.Length(); ++i) {
        char16_t c = text[i];
        if (c == FormatSettings.DecimalSeparator)
            copy += '.';
        else if (c == FormatSettings.ThousandSeparator || c == u'\u00A0')
            continue;
        else if (c < 0x80)
            copy += static_cast<char>(c);
        else
            copy += '\x01';  // ends the number as any other character does
    }
    // Like "%lf": leading white space and a '+' sign are passed over.
    std::size_t start = copy.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string::npos)
        return 0;
    // from_chars rejects a leading '+', so it is skipped here, but not in "+-5", which then gives
    // 0 instead of -5.
    if (copy[start] == '+' && start + 1 < copy.size() && copy[start + 1] != '-')
        ++start;
    double value = 0;
    auto result = std::from_chars(copy.data() + start, copy.data() + copy.size(), value);
    return result.ec == std::errc() ? value : 0;
}

char* str_to_hex(char* dest, const void* bytes, std::size_t count)
{
    static const char kDigits[] = "0123456789ABCDEF";
    const auto* in = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < count; ++i) {
        dest[2 * i] = kDigits[in[i] >> 4];
        dest[2 * i + 1] = kDigits[in[i] & 0x0F];
    }
    dest[2 * count] = '\0';
    return dest;
}

// Expects the upper-case digits that str_to_hex writes ('A' - 55 is 10) and adds no terminator:
// "3F" gives the byte 63.
void* hex_to_str(void* dest, const char* text)
{
    auto value = [](char c) { return c >= 'A' ? c - 55 : c - '0'; };
    auto* out = static_cast<unsigned char*>(dest);
    // An odd last digit stands alone rather than pairing with the terminator.
    for (; text[0] != '\0' && text[1] != '\0'; text += 2)
        *out++ = static_cast<unsigned char>((value(text[0]) << 4) + value(text[1]));
    return dest;
}

// k only moves from M towards I, so letters have to come in falling order apart from the
// subtractive pairs: MCMXCIV adds 1000, 900, 90 and 4 to give 1994. A letter that finds no place
// gives -1, an empty text 0.
int roman2arabic(const char* text)
{
    static const char kLetters[] = "MDCLXVI";
    static const int kValues[] = {1000, 500, 100, 50, 10, 5, 1};
    int k = 0;
    int total = 0;
    const char* p = text;
    while (*p != '\0') {
        if (*p == kLetters[k]) {
            total += kValues[k];
            ++p;
            continue;
        }
        // CM, XC, IX: the smaller letter two places after k; CD, XL, IV: one place after k.
        int smaller = (k == 0 || k == 2 || k == 4) ? k + 2 : (k == 1 || k == 3 || k == 5) ? k + 1 : -1;
        if (smaller >= 0 && smaller < 7 && *p == kLetters[smaller] && p[1] == kLetters[k]) {
            total += kValues[k] - kValues[smaller];
            p += 2;
            ++k;
            continue;
        }
        if (++k >= 7)
            return -1;
    }
    return total;
}

// Splits at spaces and hands the caller a new list to delete. `any` marks a word as begun even
// when it has no characters, so a quoted empty part is still added.
TStringList* cut_search_mask(const UnicodeString& text)
{
    auto* words = new TStringList;
    std::u16string word;
    bool any = false;
    int i = 1;
    const int length = text.Length();
    while (i <= length) {
        char16_t c = text[i];
        if (c == u' ') {
            if (any)
                words->Add(UnicodeString(word));
            word.clear();
            any = false;
            ++i;
        } else if (c == u'"' && !any) {
            // A quoted part; a doubled quote inside stands for one quote.
            any = true;
            // A quote opens a quoted part only at the start of a word, and the word runs on after
            // it closes: "a b"c gives one word, a bc. An unclosed quote takes the rest of the
            // text.
            ++i;
            while (i <= length) {
                if (text[i] == u'"') {
                    if (i + 1 <= length && text[i + 1] == u'"') {
                        word += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                word += text[i++];
            }
        } else {
            any = true;
            word += c;
            ++i;
        }
    }
    if (any)
        words->Add(UnicodeString(word));
    return words;
}

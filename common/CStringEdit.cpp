/*
 * Edits and scans texts directly in the caller's buffer, without allocating. Removals go through a
 * filter that copies kept characters leftwards or through a memmove that closes the gap, while
 * insertions and padding rely on the caller having left enough room. Trimming and insertion are
 * templates shared by both character widths. The word functions build on each other: deleting a
 * word first finds its far end, then moves the tail over it, terminator included.
 */
#include "common/CStringEdit.h"

#include "common/PolishText.h"
#include "platform/vcl/UnicodeString.h"

#include <cstring>

namespace {

bool is_space(char c)
{
    // The cast keeps bytes from 0x80 up from becoming negative indexes into the table.
    return (w1250_ctype[static_cast<unsigned char>(c)] & kCtypeSpace) != 0;
}

// The blank and the no-break space share their low seven bits.
bool is_trailing_blank(char c)
{
    return (static_cast<unsigned char>(c) & 0x7F) == 0x20;
}

bool is_trailing_blank(char16_t c)
{
    // The high byte must be tested as well: U+0120 has the same low seven bits as a blank but is a
    // letter.
    return (c & 0xFF00) == 0 && (c & 0x7F) == 0x20;
}

template<typename Char>
std::size_t length_of(const Char* text)
{
    std::size_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

template<typename Char>
Char* trim_right_of(Char* text)
{
    if (text == nullptr)
        return nullptr;
    std::size_t length = length_of(text);
    while (length > 0 && is_trailing_blank(text[length - 1]))
        --length;
    text[length] = 0;
    return text;
}

template<typename Char>
Char* trim_of(Char* text)
{
    // Trimming the right side first leaves a text of blanks empty, so the scan below ends at once
    // and there is less to move.
    if (trim_right_of(text) == nullptr)
        return nullptr;
    std::size_t start = 0;
    while (text[start] == ' ')
        ++start;
    if (start > 0) {
        std::size_t length = length_of(text + start);
        std::memmove(text, text + start, (length + 1) * sizeof(Char));
    }
    return text;
}

template<typename Char>
Char* insert_at(Char* text, Char c, int position)
{
    // A position outside the text is moved to its nearest end. The buffer must have room for one
    // more character; the moved part, length - at + 1, includes the terminator.
    std::size_t length = length_of(text);
    std::size_t at = position < 0 ? 0 : static_cast<std::size_t>(position);
    if (at > length)
        at = length;
    std::memmove(text + at + 1, text + at, (length - at + 1) * sizeof(Char));
    text[at] = c;
    return text;
}

// Keeps the characters the predicate keeps, in order.
template<typename Keep>
char* filter(char* text, Keep keep)
{
    // Writing never gets ahead of reading, so a predicate may look at the characters after the
    // current one but not at those before it, which may be overwritten.
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in) {
        if (keep(in))
            *out++ = *in;
    }
    *out = '\0';
    return text;
}

}

char* delete_char(char* text, int position)
{
    std::size_t length = std::strlen(text);
    // The count takes in the terminator: deleting position 1 of "abcd" moves the three bytes of
    // "cd" and its end.
    if (position >= 0 && static_cast<std::size_t>(position) < length)
        std::memmove(text + position, text + position + 1, length - static_cast<std::size_t>(position));
    return text;
}

char* insert_char(char* text, char c, int position) { return insert_at(text, c, position); }
char16_t* insert_char(char16_t* text, char16_t c, int position) { return insert_at(text, c, position); }

char* del_chr(char* text, char c)
{
    // strchr would find the terminator when asked for '\0', and the move would then start at the
    // end of the text, so that case is excluded.
    char* at = c != '\0' ? std::strchr(text, c) : nullptr;
    if (at != nullptr)
        std::memmove(at, at + 1, std::strlen(at));
    return at;
}

char* str_chr_from_to(char* text, char c, char replacement)
{
    for (char* p = text; *p != '\0'; ++p) {
        if (*p == c)
            *p = replacement;
    }
    return text;
}

char* replace_chars(char* text, char c, char replacement)
{
    return str_chr_from_to(text, c, replacement);
}

char* remove_chars(char* text, char first, char second)
{
    if (text == nullptr)
        return nullptr;
    return filter(text, [&](const char* p) { return *p != first && *p != second; });
}

char* change_end_line_to_space(char* text)
{
    if (text == nullptr)
        return nullptr;
    // A line feed gives the blank and a carriage return gives nothing, so "a\r\nb" becomes "a b"
    // with a single blank.
    str_chr_from_to(text, '\n', ' ');
    return filter(text, [](const char* p) { return *p != '\r'; });
}

char* remove_all_spaces(char* text)
{
    return filter(text, [](const char* p) { return !is_space(*p); });
}

char* remove_duplicate_spaces(char* text)
{
    // A space goes only when another follows it: "a", blank, tab, "b" keeps the tab.
    return filter(text, [](const char* p) { return !is_space(p[0]) || !is_space(p[1]); });
}

void remove_multiple_spaces(UnicodeString& text, int first, int end)
{
    // Positions start at 1, so Length() + 1 is one past the last character.
    if (end < 0)
        end = text.Length() + 1;
    for (int i = first < 1 ? 1 : first; i < end && i <= text.Length(); ++i) {
        if (text[i] != u' ')
            continue;
        int run = 0;
        while (i + 1 + run <= text.Length() && text[i + 1 + run] == u' ')
            ++run;
        if (run > 0) {
            text.Delete(i + 1, run);
            // The limit follows the text that moved left. In "a   b" the run at 2 loses two blanks
            // and the limit drops from 6 to 4; otherwise characters from beyond the range would
            // come into it.
            end -= run;
        }
    }
}

char* trim_right(char* text) { return trim_right_of(text); }
char16_t* wtrim_right(char16_t* text) { return trim_right_of(text); }
char* trim(char* text) { return trim_of(text); }
char16_t* wtrim(char16_t* text) { return trim_of(text); }

char* center_string(char* text, int width)
{
    int length = static_cast<int>(std::strlen(text));
    if (length >= width)
        return text;
    // Length 3 in width 8 leaves 5 blanks, 2 on the right and 3 on the left. The text must be
    // moved before the left blanks are written, as they cover its old place.
    int right = (width - length) / 2;
    int left = width - length - right;
    std::memmove(text + left, text, static_cast<std::size_t>(length));
    std::memset(text, ' ', static_cast<std::size_t>(left));
    std::memset(text + left + length, ' ', static_cast<std::size_t>(right));
    text[width] = '\0';
    return text;
}

int insert_spaces_at_end(char* text, int size)
{
    if (size <= 0)
        return size - 1;
    // The bounded search copes with a buffer that has no terminator; its last character is then
    // replaced by one.
    int length = static_cast<int>(strnlen(text, static_cast<std::size_t>(size)));
    for (; length < size - 1; ++length)
        text[length] = ' ';
    text[size - 1] = '\0';
    return size - 1;
}

char* str_copy_expand(char* dest, const char* source, int width)
{
    int i = 0;
    for (; i < width && source != nullptr && source[i] != '\0'; ++i)
        dest[i] = source[i];
    // Goes on from where the copy stopped, so a null source gives blanks alone. dest must hold
    // width + 1 characters.
    for (; i < width; ++i)
        dest[i] = ' ';
    dest[width > 0 ? width : 0] = '\0';
    return dest;
}

char* str_set_empty(char* text)
{
    text[0] = '\0';
    return text;
}

char16_t* str_set_empty(char16_t* text)
{
    text[0] = u'\0';
    return text;
}

const char* skip_space(const char* text)
{
    while (*text == ' ')
        ++text;
    return *text != '\0' ? text : nullptr;
}

int len_without_spaces(const char* text)
{
    int count = 0;
    for (; *text != '\0'; ++text)
        count += *text != ' ';
    return count;
}

const char* skip_spaces(const char* text)
{
    while (*text != '\0' && is_space(*text))
        ++text;
    return text;
}

const char* skip_till_space(const char* text)
{
    while (*text != '\0' && !is_space(*text))
        ++text;
    return text;
}

const char* backskip_spaces(const char* text, int position)
{
    // Index 0 is never tested: it is the answer both when the search reaches it and when nothing
    // matches.
    for (int i = position; i > 0; --i) {
        if (!is_space(text[i]))
            return text + i;
    }
    return text;
}

const char* backskip_till_space(const char* text, int position)
{
    for (int i = position; i > 0; --i) {
        if (is_space(text[i]))
            return text + i;
    }
    return text;
}

// Passes the rest of the current word, then the spaces after it: in "ab  cd" position 1 leads to
// 4. From the last word it leads to the terminator. The position must lie within the text.
int find_next_word(const char* text, int position)
{
    int i = position;
    while (text[i] != '\0' && !is_space(text[i]))
        ++i;
    while (text[i] != '\0' && is_space(text[i]))
        ++i;
    return i;
}

int find_prev_word(const char* text, int position)
{
    // Starting one to the left lets a position at the beginning of a word lead to the word before:
    // in "ab  cd" 4 leads to 0, while 6 leads to 4. Leading spaces end the search at 0.
    int i = position > 0 ? position - 1 : 0;
    while (is_space(text[i])) {
        if (i == 0)
            return 0;
        --i;
    }
    while (i > 0 && !is_space(text[i - 1]))
        --i;
    return i;
}

char* del_next_word(char* text, int position)
{
    // The spaces after the word go with it, so "ab  cd" at position 0 becomes "cd".
    int end = find_next_word(text, position);
    std::memmove(text + position, text + end, std::strlen(text + end) + 1);
    return text;
}

int del_prev_word(char* text, int position)
{
    // Everything from the start of the previous word up to the position goes. The returned start
    // is where the position now belongs in the shortened text.
    int start = find_prev_word(text, position);
    std::memmove(text + start, text + position, std::strlen(text + position) + 1);
    return start;
}

bool str_is_empty(const char* text) { return text == nullptr || *text == '\0'; }
bool str_is_empty(const char16_t* text) { return text == nullptr || *text == u'\0'; }

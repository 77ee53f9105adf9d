/*
 * Cuts a line into fields in place: separators become terminators and the list of fields holds
 * pointers into the text. The caller's text is cut directly, a constant one after copying it into
 * m_line. A single pass tracks whether a quoted field is open and ignores separators there; only
 * afterwards are the quotes of each field removed. The number readers work on the finished fields.
 */
#include "common/Csv_Buffer.h"

#include "common/NumberText.h"

#include <cstring>

char* const Csv_Buffer::null = nullptr;

Csv_Buffer::Csv_Buffer(char separator_char, bool strict_quotes) : strict(strict_quotes), separator(separator_char) {}

void Csv_Buffer::set_buffer(char* text)
{
    fields.clear();
    if (text != nullptr && *text != '\0')
        cut_line_into_fields(text);
}

void Csv_Buffer::copy_into_buffer(const char* text)
{
    std::size_t length = text != nullptr ? std::strlen(text) : 0;
    // The text must not point into m_line, for instance at a field of the previous copy, because
    // assign overwrites it.
    m_line.assign(text, text + length);
    m_line.push_back('\0');
    set_buffer(m_line.data());
}

void Csv_Buffer::update_quotes(const char* position, bool& open, char separator_char)
{
    // Tells whether an even number of quotes has been met; no cut resets it.
    quote_parity = !quote_parity;
    if (!strict) {
        open = !open;
    } else if (!open) {
        open = true;
    } else {
        // A closing quote stands before a separator or the end of the line.
        const char* next = position + 1;
        // In strict mode with ';' the text "a"b"; stays open at the quote before b and closes at
        // the one before the separator.
        if (*next == separator_char || *next == '\0' || *next == '\n' || (next[0] == '\r' && next[1] == '\n'))
            open = false;
    }
}

void Csv_Buffer::cut_line_into_fields(char* text)
{
    fields.clear();
    if (text == nullptr)
        return;
    bool open = false;
    const char* in = text;
    char* out = text;
    char* field = text;
    while (*in != '\0') {
        char c = *in;
        // Dropping the backslash lets out fall behind in, never ahead, so the terminators written
        // do not reach unread text. With ';' as separator a\;b is one field, a;b.
        if (escapes && c == '\\' && in[1] == separator) {
            *out++ = separator;
            in += 2;
            continue;
        }
        if (quotes && c == quote)
            update_quotes(in, open, separator);
        if (c == separator && !open) {
            *out++ = '\0';
            fields.add(field);
            field = out;
            ++in;
            continue;
        }
        *out++ = c;
        ++in;
    }
    *out = '\0';
    // Only the last field is dropped when empty: "a;;" gives "a" and one empty field.
    if (*field != '\0')
        fields.add(field);
    for (int i = 0; i < fields.count; ++i)
        strip_quotes(static_cast<char*>(fields.items[i]));
}

void Csv_Buffer::strip_quotes(char* field) const
{
    std::size_t length = std::strlen(field);
    // The length test keeps a lone quote from counting as both ends. The field "a""b" first
    // becomes a""b, then a"b.
    if (length >= 2 && field[0] == quote && field[length - 1] == quote) {
        std::memmove(field, field + 1, length - 2);
        length -= 2;
        field[length] = '\0';
    }
    char* out = field;
    for (const char* in = field; *in != '\0'; ++in) {
        *out++ = *in;
        if (in[0] == quote && in[1] == quote)
            ++in;
    }
    *out = '\0';
}

// Rewrites the text as it scans, so it must be writable. Without strict the two quotes of a pair
// cancel out: "a\"b becomes "a""b and is still open. The result can be passed as open for the text
// that follows.
bool Csv_Buffer::open_at_end(char* text, bool open)
{
    for (char* at = text; *at != '\0'; ++at) {
        if (escapes && at[0] == '\\' && at[1] == quote) {
            // Two quote characters: a literal quote once the field is stripped.
            at[0] = quote;
            update_quotes(at, open, separator);
            ++at;
            update_quotes(at, open, separator);
            continue;
        }
        if (quotes && *at == quote)
            update_quotes(at, open, separator);
    }
    return open;
}

const char* Csv_Buffer::Col(int index) const
{
    return static_cast<const char*>(fields.get(index));
}

const char* Csv_Buffer::operator[](int index) const
{
    if (index < 0 || index >= fields.count)
        return null;
    return static_cast<const char*>(fields.items[index]);
}

int Csv_Buffer::get_int(int index, int fallback) const
{
    int value = fallback;
    return scan_int(Col(index), &value) ? value : fallback;
}

double Csv_Buffer::get_double(int index, double fallback)
{
    auto* field = static_cast<char*>(fields.get(index));
    if (field == nullptr)
        return fallback;
    // The comma is replaced in the field itself, so Col later shows "1.5" where "1,5" stood.
    change_comma_into_period(field);
    double value = fallback;
    return scan_double(field, &value) ? value : fallback;
}

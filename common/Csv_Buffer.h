#pragma once
// Csv_Buffer splits one line of 8-bit text into fields at a separator. Quoted fields may hold
// separators; two adjacent quotes in a field give one; a backslash directly before a separator
// makes it a plain character of its field. The fields point into the text last cut (the
// caller's, or the buffer's own copy) and stay valid until the next cut.

#include "common/Dptr_vct.h"

#include <vector>

class Csv_Buffer {
public:
    // With `strict`, a quote inside a quoted field closes it only before a separator or the end
    // of the line; otherwise every quote opens or closes.
    Csv_Buffer(char separator, bool strict);
    Csv_Buffer(const Csv_Buffer&) = delete;
    Csv_Buffer& operator=(const Csv_Buffer&) = delete;
    virtual ~Csv_Buffer() = default;

    // Cuts the caller's text in place; an empty or null text gives no fields.
    void set_buffer(char* text);
    // Cuts a copy of the text.
    void copy_into_buffer(const char* text);
    // Splits in one pass: each separator outside quotes ends a field (an empty last field is not
    // kept), then the quotes of every field are stripped.
    void cut_line_into_fields(char* text);
    // Drops one enclosing pair of quotes, then turns every pair of quotes into one, in place.
    void strip_quotes(char* field) const;
    // The quote rule for the quote character at `position`: flips the parity and opens or closes.
    void update_quotes(const char* position, bool& open, char separator);

    int count() const { return fields.count; }
    // Null for an index outside the fields.
    const char* Col(int index) const;
    const char* operator[](int index) const;
    // The field read as "%d" or (commas first turned into periods) "%lf"; the fallback for a
    // missing field or one without a number.
    int get_int(int index, int fallback) const;
    double get_double(int index, double fallback);

    // What operator[] answers beyond the fields.
    static char* const null;

    bool quotes{true};
    char quote{'"'};
    bool strict;
    char separator;
    bool quote_parity{true};
    bool escapes{true};

protected:
    // Whether the quote rule leaves the text inside an open quoted field at its end, starting in
    // the state `open`. A backslash before a quote becomes a quote, so the pair reads as one
    // literal quote.
    bool open_at_end(char* text, bool open = false);

    Dptr_vct fields;
    // The own copy of a line, or the record of a file; it grows to hold a whole line.
    std::vector<char> m_line;
};

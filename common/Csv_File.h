#pragma once
// Reads a delimited 8-bit file record by record. A record is one line, or several while a quoted
// field stays open (the line breaks stay in the field). Lines of any length are read whole.

#include "common/Csv_Buffer.h"

#include <cstdint>
#include <cstdio>

class Csv_File : public Csv_Buffer {
public:
    Csv_File(char separator, bool strict);
    ~Csv_File() override;

    // Opens the file for binary reading and takes its size; false when it cannot be opened.
    bool open_file(const char16_t* name);
    void close_file();
    // The next record cut into fields; false at the end of the file, and for a last record
    // whose quoted field never closes.
    bool get_line();
    // The next record in the line buffer, without its final line break: its length, and the
    // text in `out` (null, length -1, at the end or for a record that cannot be completed).
    long try_get_line(char** out);
    // Appends the next physical line after `length` characters; false when nothing was added.
    bool read_another_line(long& length);
    // Drops a final CR LF or LF; the new length.
    long cut_cr_nl(long length);
    // Whether the last character that is neither a terminator nor space-class is the separator.
    bool is_separator_at_end(const char* text, long length) const;
    // Whether the text ends inside an open quoted field.
    bool check_change_open_quotes(char* text) { return open_at_end(text); }

    std::uint32_t file_size() const { return m_size; }
    // The file position after the last record read.
    std::uint32_t position() const { return m_position; }

private:
    std::FILE* m_file{nullptr};
    std::uint32_t m_size{0};
    std::uint32_t m_position{0};
};

#pragma once
// The library's growable 8-bit (Windows-1250) text: one pointer to the text area of a C-heap block
// that records its capacity and length in the eight bytes in front of the characters. It has no
// constructor or destructor: it starts without a block and is released with destroy(). Copying
// the object shares the block; operator= copies the text. A missing block reads as the empty
// text. Every failed allocation ends the process through dispaly_out_of_memory_and_exit.

#include <cstddef>
#include <cstdint>

class AnsiString;
class TCustomEdit;
class TStrings;
class UnicodeString;

struct KvStr {
    char* text{nullptr};

    // The text, or "" without a block.
    const char* c_str() const { return text != nullptr ? text : ""; }
    int length() const;
    int capacity() const;

    KvStr& set(const char* value);
    KvStr& set(double value);
    KvStr& set(const AnsiString& value);
    // A one-line edit's text in Windows-1250.
    KvStr& set(const TCustomEdit& edit);
    // A multi-line edit's text, given by its lines: the lines joined by CR LF, in Windows-1250.
    KvStr& set(const TStrings& lines);
    KvStr& operator=(const KvStr& other);
    KvStr& operator=(const char16_t* value);
    // UTF-8 converted to Windows-1250; with `line_breaks` every line feed becomes "<br>". An
    // invalid text leaves the string unchanged.
    KvStr& set_utf8(const char* value, bool line_breaks);
    // The first `count` characters; a count of 0 or an empty text leaves the string unchanged.
    KvStr& set_substr(const char* value, int count);
    // The first size - 1 characters; a size below 1 empties the string.
    KvStr& set_size(const char* value, int size);
    KvStr& sprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The null-ended texts joined; a total length of 0 leaves the string unchanged.
    KvStr& cpyncat(const char* first, ...);
    KvStr& as_int(int value);
    KvStr& as_double(double value);

    KvStr& add(const char* value);
    KvStr& add(char c);
    KvStr& add(const char16_t* value);
    KvStr& add(const KvStr& other);
    KvStr& add(const void* bytes, int count);
    KvStr& add_sprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    KvStr& ncat(const char* first, ...);

    KvStr& reset();
    KvStr& reset(int count);
    KvStr& destroy();
    // Blanks (0x20) only.
    KvStr& trim();
    KvStr& trim_right();
    KvStr& delete_last_n_char(int count);
    // Sets `dest` to this text without carriage returns and line feeds.
    KvStr& delete_all_r_n_char(KvStr& dest) const;
    // Frees this block and takes the other's, leaving the other without one.
    KvStr& move_into(KvStr& other);

    // Room for `size` bytes of text; the caller sets length and text. Returns the text area.
    char* alloc_buff_size(int size);
    // Room for `length` characters, terminated there and recorded as the length.
    KvStr& set_buff_len(int length);
    // Room for `count` more characters; the text stays. Returns the text area.
    char* check_space(int count);

    // Locale-aware order of the system (Polish alphabet; case only breaks ties), or without case.
    int compare(const char* other) const;
    int compare(const KvStr& other) const;
    int compare(const AnsiString& other) const;
    int compare_i(const char* other) const;
    int compare_i(const KvStr& other) const;
    int compare_i(const AnsiString& other) const;
    int compare_i(const UnicodeString& other) const;
    bool equals(const char* other) const { return compare(other) == 0; }
    bool equals_i(const char* other) const { return compare_i(other) == 0; }
    // The member equality (C++ cannot hold it beside the free operators): byte equality with
    // null reading as empty; false for a null text.
    bool is_equal(const KvStr& other) const;
    bool is_equal(const char* other) const;
    // Ends with the text, without case; false without a block.
    bool ends_with(const char* suffix) const;
    // The first occurrence inside the text, or null; null when either side is null.
    const char* contains(const char* part) const;
    const char* contains(const KvStr& part) const;
};

// Reallocates a block or ends the program.
void* kvstr_realloc(void* block, std::size_t size);

// Byte equality when the right-hand text exists; a missing right-hand text equals only a string
// without a block.
bool operator==(const KvStr& left, const KvStr& right);
bool operator!=(const KvStr& left, const KvStr& right);
bool operator==(const KvStr& left, const char* right);
bool operator!=(const KvStr& left, const char* right);

// Empty from load to unload; a default argument for routines that take a KvStr.
extern KvStr kvstr_none;

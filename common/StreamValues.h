#pragma once
// Single values at the current position of an mmsm_ file (MemoryFiles.h, any kind), little-endian
// and without gaps: byte, bool (written 0 or 1, read true for any byte but 0), short (2), int and
// long (4), unsigned 32 (4), unsigned 64 (8), double (8). Texts are a count followed by data:
//
//   form                        count (what it counts)                 data after the count
//   mmsm_ char table            16-bit characters                      characters and NUL
//   mmsm_ wide table / string   16-bit bytes of UTF-16 text            those bytes and one zero byte
//   mmsm_ char str              16-bit characters (0: nothing after)   characters and NUL
//   std_ len str                16-bit bytes with the NUL (0: null)    characters and NUL
//   std_ len wstr               16-bit bytes with the 2-byte NUL       UTF-16LE and its terminator
//   std_ kvstr / string         16-bit characters (0: nothing after)   characters and NUL
//   std_ wstring                32-bit characters (0: nothing after)   UTF-16LE, no terminator
//
// A text whose count would not fit its 16 bits is refused: false, and nothing is written. A
// reader refuses a count beyond the bytes left in the file (false, the position behind the count,
// the target unchanged), so a broken count never makes it allocate or overrun.
//
// The mmsm_ readers answer whether every byte arrived; a short read copies the bytes that did
// arrive into the low-order bytes of the target. The std_ readers with an `ok` flag set it false
// when a value did not arrive whole (they never set it true), so one flag collects many reads;
// bytes that did not arrive count as 0.

#include <cstddef>
#include <cstdint>

class AnsiString;
class UnicodeString;
struct KvStr;

bool mmsm_read_byte(int handle, unsigned char* value);
bool mmsm_write_byte(int handle, unsigned char value);
bool mmsm_read_short(int handle, short* value);
bool mmsm_write_short(int handle, short value);
bool mmsm_read_int(int handle, int* value);
bool mmsm_write_int(int handle, int value);
bool mmsm_read_uint32(int handle, unsigned int* value);
bool mmsm_write_uint32(int handle, unsigned int value);
bool mmsm_read_uint64(int handle, unsigned long long* value);
bool mmsm_write_uint64(int handle, unsigned long long value);
// False is also what a missing byte gives.
bool mmsm_read_bool(int handle, bool* value);
bool mmsm_write_bool(int handle, bool value);
bool mmsm_read_double(int handle, double* value);
bool mmsm_write_double(int handle, double value);
bool mmsm_read_buffer(int handle, void* data, unsigned int count);
bool mmsm_write_buffer(int handle, const void* data, unsigned int count);

// Texts of at most 65,535 characters; a null text is refused.
bool mmsm_write_char_tbl(int handle, const char* text);
// Reads into `buffer` of `size` bytes; a count that does not fit (count + 1 > size) is refused.
bool mmsm_read_char_tbl(int handle, char* buffer, int size);
// Texts of at most 32,767 characters; a null text is refused.
bool mmsm_write_wchar_tbl(int handle, const char16_t* text);
// Reads into `buffer` of `size` characters (the count + 2 bytes must fit) and terminates it.
bool mmsm_read_wchar_tbl(int handle, char16_t* buffer, int size);
bool mmsm_write_string(int handle, const UnicodeString& text);
// A count of 0 gives the empty string.
bool mmsm_read_string(int handle, UnicodeString& text);
// A null or empty text writes the count 0 alone.
bool mmsm_write_char_str(int handle, const char* text);
// Frees *text and sets it to a new malloc'd text (null for the count 0). A refused count, or a
// block that cannot be allocated, answers false and leaves *text alone.
bool mmsm_read_char_str(int handle, char** text);

// Where a count read from a file sizes a block handed to the caller (mmsm_read_char_str), the
// block comes from this allocator: malloc unless replaced, so that a test can have it refused. Its
// blocks must be freeable with free(); null means the memory cannot be had.
using CountedBlockAllocator = void* (*)(std::size_t size);
// Installs `allocator` (null: malloc again) and answers the one it replaces.
CountedBlockAllocator set_counted_block_allocator(CountedBlockAllocator allocator);

// Reads one byte and, when it arrived and the flag holds, steps back over it.
unsigned char std_check_uchar(int handle, bool* ok);
unsigned char std_read_uchar(int handle, bool* ok);
bool std_write_uchar(int handle, unsigned char value);
bool std_read_bool(int handle, bool* value);
bool std_write_bool(int handle, bool value);
// Presets *value to 0.
bool std_read_int(int handle, int* value);
int std_read_int(int handle, bool* ok);
unsigned int std_read_uint32(int handle, bool* ok);
bool std_write_int(int handle, int value);
bool std_write_uint32(int handle, unsigned int value);
unsigned long long std_read_uint64(int handle, bool* ok);
bool std_write_uint64(int handle, unsigned long long value);
// Overwrites only the bytes that arrive.
bool std_read_short(int handle, short* value);
short std_read_short(int handle, bool* ok);
bool std_write_short(int handle, short value);
// Four bytes, sign-extended; a value outside the 32-bit range is refused by the writer.
bool std_read_long(int handle, long* value);
bool std_write_long(int handle, long value);
bool std_read_double(int handle, double* value);
bool std_write_double(int handle, const double* value);
// False for null data without touching the file.
bool std_read_buffer(int handle, void* data, unsigned int count);
bool std_write_buffer(int handle, const void* data, unsigned int count);
// Moves the position by `count` (back when negative); always true.
bool std_skip_buffer(int handle, int count);
// Moves the position back by `count`; the new position.
long long std_seek_back(int handle, int count);

// Texts of at most 65,534 characters (len str) or 32,766 (len wstr).
bool std_write_len_str(int handle, const char* text, bool* ok);
bool std_write_len_wstr(int handle, const char16_t* text, bool* ok);
// A count of `size` or more is refused with the data left unread; a count of 0 leaves the buffer
// alone and answers true.
bool std_read_len_str(int handle, char* buffer, int size, bool* ok);
// `size` in characters: the count must be below 2 * size.
bool std_read_len_wstr(int handle, char16_t* buffer, int size, bool* ok);
bool std_write_kvstr(int handle, const KvStr* text);
// A count of 0 empties a text that has a block.
bool std_read_kvstr(int handle, KvStr* text);
bool std_write_string(int handle, const AnsiString* text);
// A count of 0 leaves the string unchanged.
bool std_read_string(int handle, AnsiString* text);
bool std_write_wstring(int handle, const UnicodeString& text);
// A count of 0 leaves the string unchanged.
bool std_read_wstring(int handle, UnicodeString& text);

/*
 * Moves typed values and counted texts between memory and the current position of a file handle.
 * Fixed-size values go through read_value and write_value, which copy an object's bytes as they
 * lie in memory. Texts put a count in front, and a reader tests a count above 0 against the buffer
 * or the bytes left before it takes the data. All of it ends in read_some and write_all, where
 * mmsm_read and mmsm_write are called. Each call goes on where the last one stopped, so values
 * must be read in the order and form in which they were written.
 */
#include "common/StreamValues.h"

#include "common/KvStr.h"
#include "common/MemoryFiles.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// read_value and write_value swap no bytes, so the little-endian layout of the file, 258 stored as
// 02 01 in a short, holds only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "values are stored in memory order");

namespace {

// A larger count would be cut by the cast to 16 bits, 65,536 becoming 0, and would no longer match
// the data behind it.
constexpr unsigned long long kMaxCount16 = 0xFFFF;

// Bytes read (0 when nothing could be read).
unsigned long long read_some(int handle, void* data, unsigned long long count)
{
    if (count == 0)
        return 0;
    long long n = mmsm_read(handle, data, count);
    // A negative result must become 0 before the cast; -1 turned unsigned would be a huge count,
    // and read_value would copy far beyond its array.
    return n > 0 ? static_cast<unsigned long long>(n) : 0;
}

bool read_all(int handle, void* data, unsigned long long count)
{
    return read_some(handle, data, count) == count;
}

// Every typed write marks the file dirty, a direct one too, so saving it flushes it.
bool write_all(int handle, const void* data, unsigned long long count)
{
    // Comes before the write and does not depend on it, so an empty or failed write leaves the
    // mark too.
    mmsm_set_dirty(handle);
    if (count == 0)
        return true;
    return mmsm_write(handle, data, count) == static_cast<long long>(count);
}

unsigned long long bytes_left(int handle)
{
    unsigned long long length = mmsm_filelength(handle);
    unsigned long long at = mmsm_get_file_offset(handle);
    // With the position past the end the plain difference would wrap to a huge number, and a
    // broken count would pass the readers' tests.
    return at < length ? length - at : 0;
}

// Copies the bytes that arrive over the low-order bytes of the value.
template <class T>
bool read_value(int handle, T* value)
{
    unsigned char bytes[sizeof(T)];
    unsigned long long n = read_some(handle, bytes, sizeof(T));
    // Only the n bytes that arrived are copied: if CD AB is all that comes for an int holding
    // 0x11223344, it becomes 0x1122ABCD.
    std::memcpy(value, bytes, n);
    return n == sizeof(T);
}

// The value built from the bytes that arrive, the others 0; the flag collects the outcome.
template <class T>
T read_counted(int handle, bool* ok)
{
    T value{};
    // Reads even when the flag is already false, so the position moves on; after a failure the
    // values mean nothing until the caller has looked at the flag.
    bool whole = read_value(handle, &value);
    if (ok != nullptr)
        *ok = *ok && whole;
    return value;
}

// T sets the number of bytes in the file, so callers passing a constant name it: a bare 0 would be
// an int and take four bytes where a count needs two.
template <class T>
bool write_value(int handle, T value)
{
    return write_all(handle, &value, sizeof(T));
}

// Writes the 16-bit count, then count + 1 bytes of `data`: the text and the terminator byte after
// it. A count that 16 bits cannot hold is refused and nothing is written.
bool write_counted16(int handle, const void* data, unsigned long long count)
{
    // Tested before the first write, so a refusal leaves neither a lone count nor a dirty mark
    // behind.
    if (count > kMaxCount16)
        return false;
    bool whole = write_value(handle, static_cast<std::uint16_t>(count));
    // The call stands left of && so that the data is written even if the count failed. The text
    // "abc" becomes 03 00 61 62 63 00.
    return write_all(handle, data, count + 1) && whole;
}

// Zeroes the target first, so a count that is missing altogether reads as 0 and half a count as
// its low byte alone. mmsm_read_char_str relies on this when it looks at the count before the
// outcome.
bool read_count16(int handle, std::uint16_t* count)
{
    *count = 0;
    return read_value(handle, count);
}

// Adds one outcome to the caller's running flag; with a null flag the caller has the return value
// alone.
void collect(bool* ok, bool whole)
{
    if (ok != nullptr)
        *ok = *ok && whole;
}

// One pointer for the whole process; null stands for malloc, so nothing has to be installed before
// the first read.
CountedBlockAllocator g_counted_block_allocator = nullptr;

void* counted_block(std::size_t size)
{
    return g_counted_block_allocator != nullptr ? g_counted_block_allocator(size) : std::malloc(size);
}

}  // namespace

// To undo a replacement, install the returned pointer again, even when it is null.
CountedBlockAllocator set_counted_block_allocator(CountedBlockAllocator allocator)
{
    CountedBlockAllocator before = g_counted_block_allocator;
    g_counted_block_allocator = allocator;
    return before;
}

// In these pairs the parameter type picks T and with it the width in the file, so changing a type
// here changes the file format.
bool mmsm_read_byte(int handle, unsigned char* value) { return read_value(handle, value); }
bool mmsm_write_byte(int handle, unsigned char value) { return write_value(handle, value); }
bool mmsm_read_short(int handle, short* value) { return read_value(handle, value); }
bool mmsm_write_short(int handle, short value) { return write_value(handle, value); }
bool mmsm_read_int(int handle, int* value) { return read_value(handle, value); }
bool mmsm_write_int(int handle, int value) { return write_value(handle, value); }
bool mmsm_read_uint32(int handle, unsigned int* value) { return read_value(handle, value); }
bool mmsm_write_uint32(int handle, unsigned int value) { return write_value(handle, value); }
bool mmsm_read_uint64(int handle, unsigned long long* value) { return read_value(handle, value); }
bool mmsm_write_uint64(int handle, unsigned long long value) { return write_value(handle, value); }
bool mmsm_read_double(int handle, double* value) { return read_value(handle, value); }
bool mmsm_write_double(int handle, double value) { return write_value(handle, value); }

bool mmsm_read_bool(int handle, bool* value)
{
    // Read as an unsigned char because a bool may not hold a byte such as 2; the comparison turns
    // that into true.
    unsigned char byte = 0;
    bool whole = read_value(handle, &byte);
    *value = byte != 0;
    return whole;
}

bool mmsm_write_bool(int handle, bool value)
{
    // The named type keeps this to one byte; the conditional yields an int, which would write
    // four.
    return write_value<unsigned char>(handle, value ? 1 : 0);
}

bool mmsm_read_buffer(int handle, void* data, unsigned int count)
{
    return read_all(handle, data, count);
}

bool mmsm_write_buffer(int handle, const void* data, unsigned int count)
{
    // No count is stored with the bytes, so the reader has to know the length by other means.
    return write_all(handle, data, count);
}

bool mmsm_write_char_tbl(int handle, const char* text)
{
    if (text == nullptr)
        return false;
    return write_counted16(handle, text, std::strlen(text));
}

bool mmsm_read_char_tbl(int handle, char* buffer, int size)
{
    std::uint16_t count = 0;
    if (!read_count16(handle, &count))
        return false;
    // A buffer of 4 bytes takes a count of 3 at most, three characters and the terminator. The sum
    // is an int, so 65,535 + 1 does not wrap.
    if (buffer == nullptr || size < 1 || static_cast<int>(count) + 1 > size)
        return false;
    bool whole = read_all(handle, buffer, count + 1u);
    // Set again because the stored byte may be something else or may not have arrived.
    buffer[count] = '\0';
    return whole;
}

bool mmsm_write_wchar_tbl(int handle, const char16_t* text)
{
    if (text == nullptr)
        return false;
    // The length is doubled into bytes, but write_counted16 adds just one byte to it: u"AB" gives
    // the count 4, then 41 00 42 00 and a single 00, half of the terminator.
    return write_counted16(handle, text, std::char_traits<char16_t>::length(text) * 2);
}

bool mmsm_read_wchar_tbl(int handle, char16_t* buffer, int size)
{
    std::uint16_t count = 0;
    if (!read_count16(handle, &count))
        return false;
    // Both sides are bytes: room for 4 characters is 8 bytes, so a count of 6 fits with its 2-byte
    // terminator and 7 does not.
    if (buffer == nullptr || size < 1 || static_cast<long long>(count) + 2 > 2LL * size)
        return false;
    bool whole = read_all(handle, buffer, count + 1u);
    // The file holds half a terminator, so the whole unit is cleared here. A count of 4 clears
    // buffer[2]; an odd 5 clears buffer[3], behind the half character.
    buffer[(count + 1u) / 2] = 0;
    return whole;
}

bool mmsm_write_string(int handle, const UnicodeString& text)
{
    // Goes by c_str(), so the text ends at its first embedded NUL, whereas std_write_wstring
    // writes Length() characters.
    return mmsm_write_wchar_tbl(handle, text.c_str());
}

bool mmsm_read_string(int handle, UnicodeString& text)
{
    std::uint16_t count = 0;
    if (!read_count16(handle, &count))
        return false;
    if (count == 0) {
        // The one zero byte after the count.
        unsigned char zero = 0;
        // This byte must be consumed or the next read would start on it. If it is missing, the
        // text is still emptied but the answer is false.
        bool whole = read_value(handle, &zero);
        text = UnicodeString();
        return whole;
    }
    if (count + 1u > bytes_left(handle))
        return false;
    // One unit more than the text, as count + 1 bytes are read into it: a count of 4 gives three
    // units, 6 bytes for the 5 that are read, and resize cuts them to two.
    std::u16string value((count + 1u) / 2 + 1, u'\0');
    bool whole = read_all(handle, value.data(), count + 1u);
    value.resize((count + 1u) / 2);
    text = UnicodeString(std::move(value));
    return whole;
}

bool mmsm_write_char_str(int handle, const char* text)
{
    // Null counts as empty here, while mmsm_write_char_tbl refuses it. An empty text takes two
    // bytes in this form and three in the table form, so the readers are not interchangeable.
    std::size_t length = text != nullptr ? std::strlen(text) : 0;
    // An empty text is its count alone, without a terminator.
    if (length == 0)
        return write_value<std::uint16_t>(handle, 0);
    return write_counted16(handle, text, length);
}

bool mmsm_read_char_str(int handle, char** text)
{
    std::uint16_t count = 0;
    bool whole = read_count16(handle, &count);
    // Tested before the outcome: when no byte of the count arrives it is 0 as well, so *text is
    // freed and nulled although the answer is false.
    if (count == 0) {
        // The caller must set *text to null or to a block that free() accepts before the first
        // call.
        std::free(*text);
        *text = nullptr;
        return whole;
    }
    // Here whole is false when only the low byte of the count arrived and was not 0.
    if (!whole || count + 1u > bytes_left(handle))
        return false;
    auto* block = static_cast<char*>(counted_block(count + 1u));
    if (block == nullptr)
        return false;
    whole = read_all(handle, block, count + 1u);
    block[count] = '\0';
    // The old text is released only once its replacement exists, so the failures above leave the
    // caller's pointer valid. A short read still replaces it and answers false.
    std::free(*text);
    *text = block;
    return whole;
}

// ---- std_ ---------------------------------------------------------------------------------------

unsigned char std_check_uchar(int handle, bool* ok)
{
    unsigned char value = 0;
    bool whole = read_value(handle, &value);
    collect(ok, whole);
    // Given a flag, the flag decides, earlier failures included; without one, this read alone
    // does. Stepping back after a missing byte would land on a byte that this call never passed.
    if (ok != nullptr ? *ok : whole)
        mmsm_lseek(handle, static_cast<unsigned long long>(-1LL), 1);
    return value;
}

unsigned char std_read_uchar(int handle, bool* ok) { return read_counted<unsigned char>(handle, ok); }
bool std_write_uchar(int handle, unsigned char value) { return write_value(handle, value); }
bool std_read_bool(int handle, bool* value) { return mmsm_read_bool(handle, value); }
bool std_write_bool(int handle, bool value) { return mmsm_write_bool(handle, value); }

bool std_read_int(int handle, int* value)
{
    *value = 0;
    return read_value(handle, value);
}

// The pointer type picks the overload: an int* receives the value and the result is the outcome, a
// bool* collects the outcome and the result is the value.
int std_read_int(int handle, bool* ok) { return read_counted<int>(handle, ok); }
unsigned int std_read_uint32(int handle, bool* ok) { return read_counted<unsigned int>(handle, ok); }
bool std_write_int(int handle, int value) { return write_value(handle, value); }
bool std_write_uint32(int handle, unsigned int value) { return write_value(handle, value); }
unsigned long long std_read_uint64(int handle, bool* ok) { return read_counted<unsigned long long>(handle, ok); }
bool std_write_uint64(int handle, unsigned long long value) { return write_value(handle, value); }
bool std_read_short(int handle, short* value) { return read_value(handle, value); }
short std_read_short(int handle, bool* ok) { return read_counted<short>(handle, ok); }
bool std_write_short(int handle, short value) { return write_value(handle, value); }

bool std_read_long(int handle, long* value)
{
    // long has 4 or 8 bytes depending on the platform; the fixed type keeps the file the same.
    // Being signed it carries the sign over, so FF FF FF FF gives -1.
    std::int32_t stored = 0;
    bool whole = read_value(handle, &stored);
    *value = stored;
    return whole;
}

bool std_write_long(int handle, long value)
{
    // With a 64-bit long the cast would drop the upper half and store 4,294,967,297 as 1.
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    return write_value(handle, static_cast<std::int32_t>(value));
}

bool std_read_double(int handle, double* value) { return read_value(handle, value); }
bool std_write_double(int handle, const double* value) { return value != nullptr && write_value(handle, *value); }

bool std_read_buffer(int handle, void* data, unsigned int count)
{
    return data != nullptr && read_all(handle, data, count);
}

bool std_write_buffer(int handle, const void* data, unsigned int count)
{
    return data != nullptr && write_all(handle, data, count);
}

bool std_skip_buffer(int handle, int count)
{
    // Widened with its sign first, so that -4 reaches mmsm_lseek as the 64-bit pattern of -4.
    mmsm_lseek(handle, static_cast<unsigned long long>(static_cast<long long>(count)), 1);
    return true;
}

long long std_seek_back(int handle, int count)
{
    // Widened before the sign is turned, since the negative of INT_MIN does not fit an int.
    return mmsm_lseek(handle, static_cast<unsigned long long>(-static_cast<long long>(count)), 1);
}

bool std_write_len_str(int handle, const char* text, bool* ok)
{
    bool whole = false;
    if (text == nullptr) {
        whole = write_value<std::uint16_t>(handle, 0);
    } else {
        // The terminator is counted, so an empty text is 01 00 00 and a null one 00 00, and the
        // file keeps them apart.
        std::size_t bytes = std::strlen(text) + 1;
        if (bytes > kMaxCount16) {
            collect(ok, false);
            return false;
        }
        whole = write_value(handle, static_cast<std::uint16_t>(bytes));
        whole = write_all(handle, text, bytes) && whole;
    }
    collect(ok, whole);
    return whole;
}

bool std_write_len_wstr(int handle, const char16_t* text, bool* ok)
{
    bool whole = false;
    if (text == nullptr) {
        whole = write_value<std::uint16_t>(handle, 0);
    } else {
        // Both bytes of the terminator are counted: u"AB" gives 6, and 32,767 characters would
        // give 65,536, one too many for the count.
        std::size_t bytes = std::char_traits<char16_t>::length(text) * 2 + 2;
        if (bytes > kMaxCount16) {
            collect(ok, false);
            return false;
        }
        whole = write_value(handle, static_cast<std::uint16_t>(bytes));
        whole = write_all(handle, text, bytes) && whole;
    }
    collect(ok, whole);
    return whole;
}

bool std_read_len_str(int handle, char* buffer, int size, bool* ok)
{
    std::uint16_t count = 0;
    bool whole = read_count16(handle, &count);
    if (whole && count > 0) {
        if (buffer == nullptr || count >= size)
            whole = false;
        else
            whole = read_all(handle, buffer, count);
        // The stored terminator is data; a broken one must not leave the text open.
        if (whole)
            buffer[count - 1] = '\0';
    }
    collect(ok, whole);
    return whole;
}

bool std_read_len_wstr(int handle, char16_t* buffer, int size, bool* ok)
{
    std::uint16_t count = 0;
    bool whole = read_count16(handle, &count);
    if (whole && count > 0) {
        if (buffer == nullptr || count >= 2LL * size)
            whole = false;
        else
            whole = read_all(handle, buffer, count);
        // The index is that of the last unit touched: 6 bytes fill units 0 to 2 and the terminator
        // goes to 2. An odd 5 gives 2 as well and overwrites the half character.
        if (whole)
            buffer[(count - 1) / 2] = u'\0';
    }
    collect(ok, whole);
    return whole;
}

bool std_write_kvstr(int handle, const KvStr* text)
{
    // Null and empty are stored alike, so the reader cannot tell them apart.
    if (text == nullptr || text->c_str()[0] == '\0')
        return write_value<std::uint16_t>(handle, 0);
    return write_counted16(handle, text->c_str(), text->length());
}

bool std_read_kvstr(int handle, KvStr* text)
{
    std::uint16_t count = 0;
    if (!read_count16(handle, &count))
        return false;
    if (count == 0) {
        if (text->text != nullptr)
            text->reset();
        return true;
    }
    if (count + 1u > bytes_left(handle))
        return false;
    // The read fills count + 1 bytes from text->text on, so set_buff_len has to provide room for
    // the terminator besides the count.
    text->set_buff_len(count);
    bool whole = read_all(handle, text->text, count + 1u);
    text->text[count] = '\0';
    return whole;
}

bool std_write_string(int handle, const AnsiString* text)
{
    if (text == nullptr || text->IsEmpty())
        return write_value<std::uint16_t>(handle, 0);
    return write_counted16(handle, text->c_str(), static_cast<unsigned long long>(text->Length()));
}

bool std_read_string(int handle, AnsiString* text)
{
    std::uint16_t count = 0;
    if (!read_count16(handle, &count))
        return false;
    // A caller that wants an empty result for an empty text must clear *text beforehand.
    if (count == 0)
        return true;
    if (count + 1u > bytes_left(handle))
        return false;
    std::string value(count + 1u, '\0');
    bool whole = read_all(handle, value.data(), count + 1u);
    value.resize(count);
    *text = AnsiString(std::move(value));
    return whole;
}

bool std_write_wstring(int handle, const UnicodeString& text)
{
    // The count is in characters, not bytes: u"AB" is stored as 02 00 00 00 41 00 42 00.
    auto length = static_cast<std::uint32_t>(text.Length());
    bool whole = write_value(handle, length);
    if (length == 0)
        return whole;
    return write_all(handle, text.c_str(), 2ULL * length);
}

bool std_read_wstring(int handle, UnicodeString& text)
{
    std::uint32_t count = 0;
    if (!read_value(handle, &count))
        return false;
    if (count == 0)
        return true;
    // The product must be 64 bits wide; in 32 bits a count of 0x80000000 would double to 0 and
    // pass.
    if (2ULL * count > bytes_left(handle))
        return false;
    std::u16string value(count, u'\0');
    bool whole = read_all(handle, value.data(), 2ULL * count);
    text = UnicodeString(std::move(value));
    return whole;
}

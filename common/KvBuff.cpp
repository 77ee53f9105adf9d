/*
 * Holds a block of bytes to which values are appended at the end, at length, and from which they
 * are read back in the same order at cursor. The block is either owned and growable, or a view of
 * someone else's memory, which the append methods refuse with KvReadException. Appending goes
 * through reserve, the one place where the block grows. Readers check the bytes left before moving
 * the cursor and, depending on the method, report a shortage by throwing, by a fallback or by null
 * or false. Counted texts and blocks carry a 2-byte or 4-byte length in front, also when stored in
 * files.
 */
#include "common/KvBuff.h"

#include "common/CStringCopy.h"
#include "common/FileHandles.h"
#include "common/KvStr.h"
#include "common/Kv_Short_Date.h"
#include "common/MemoryFiles.h"
#include "common/StreamValues.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

// Values are copied byte for byte, and counted reads a 2-byte count straight into the low half of
// a 32-bit variable; both depend on this byte order.
static_assert(std::endian::native == std::endian::little, "values are stored in memory order");

namespace {

constexpr std::uint64_t kMaxLength = 0xFFFFFFFFu;
// Below this a block grows by what is asked, as small buffers always have.
constexpr std::uint32_t kGeometricFrom = 4096;

// The length of a UTF-16 text, read unit by unit without assuming its alignment.
std::size_t wide_length(const char16_t* text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t n = 0;
    while (bytes[2 * n] != 0 || bytes[2 * n + 1] != 0)
        ++n;
    return n;
}

// The offset of the first zero unit at or after `from` within `length` bytes, or -1.
long long find_wide_terminator(const unsigned char* data, std::uint64_t from, std::uint64_t length)
{
    // Steps by whole units from the starting offset, so two zero bytes belonging to neighbouring
    // units do not end the text: in 41 00 00 01 the middle zeros are skipped over.
    for (std::uint64_t at = from; at + 2 <= length; at += 2) {
        if (data[at] == 0 && data[at + 1] == 0)
            return static_cast<long long>(at);
    }
    return -1;
}

}  // namespace

KvBuff::KvBuff(int size)
{
    if (size > 0) {
        // The capacity is set only once the block exists, so a failed allocation leaves an empty
        // buffer that later appends can still try to grow.
        data = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(size)));
        if (data != nullptr)
            capacity = static_cast<std::uint32_t>(size);
    }
}

KvBuff::~KvBuff()
{
    // The memory of a view belongs to its provider and is left alone; the aligned copy made by
    // get_wstr is the buffer's own in either mode.
    if (owns)
        std::free(data);
    std::free(m_wide_copy);
}

void KvBuff::remove()
{
    // A view is left as it is; set_int_buffer is the call that drops a view and returns to an
    // owned block.
    if (!owns)
        return;
    std::free(data);
    data = nullptr;
    length = 0;
    capacity = 0;
    cursor = 0;
}

bool KvBuff::reserve(std::uint64_t count, bool doubling)
{
    if (!owns)
        throw KvReadException();
    // The comparison is strict, so an exact fit grows as well: with capacity 10 and length 6,
    // asking for 4 more enlarges the block to 14.
    if (length + count < capacity || count == 0)
        return true;
    // Doubling from an empty block gives capacities 2, 6, 14 and so on. Without it just the
    // requested count is added, until the block reaches 4096 bytes, where the next step is at
    // least 6144.
    std::uint64_t grown = doubling ? 2ULL * capacity + 2 : std::uint64_t{capacity} + count;
    // A large block grows by at least half again, so that a long run of small appends moves it
    // a few dozen times rather than once per append.
    if (capacity >= kGeometricFrom)
        grown = std::max(grown, std::uint64_t{capacity} + capacity / 2);
    if (grown < length + count)
        grown = length + count;
    // Length and capacity are 32-bit fields, so the total is checked in 64 bits before anything
    // changes. The larger step chosen above is then trimmed to the same limit.
    if (length + count > kMaxLength)
        return false;
    grown = std::min(grown, kMaxLength);
    // The result goes into a separate variable because a failed realloc leaves the old block
    // allocated; data, capacity and contents then remain usable.
    auto* block = static_cast<unsigned char*>(std::realloc(data, static_cast<std::size_t>(grown)));
    if (block == nullptr)
        return false;
    data = block;
    capacity = static_cast<std::uint32_t>(grown);
    return true;
}

void KvBuff::cpy(const void* bytes, int count)
{
    if (!owns)
        throw KvReadException();
    std::uint32_t n = count > 0 ? static_cast<std::uint32_t>(count) : 0;
    // The bytes may lie in this very block, which growing can move.
    const auto* source = static_cast<const unsigned char*>(bytes);
    // The place inside the block is kept as an offset, as the pointer itself is no longer valid
    // once realloc has moved the block.
    bool inside = source != nullptr && data != nullptr && source >= data && source < data + capacity;
    std::size_t offset = inside ? static_cast<std::size_t>(source - data) : 0;
    // Old contents count as gone from here on, so when memory cannot be had the buffer is left
    // empty. The bytes themselves are still in the block, which is why copying a part of it onto
    // its start works.
    length = 0;
    cursor = 0;
    if (n == 0 || !reserve(n, false))
        return;
    if (inside)
        source = data + offset;
    // memmove is needed because source and target can overlap. With a null source the length still
    // grows by the count and the bytes are left unset for the caller to fill.
    if (source != nullptr)
        std::memmove(data, source, n);
    length = n;
}

unsigned char* KvBuff::set_buff_len(int count)
{
    // Only room is made: the count is taken on top of the present length, and length itself does
    // not change.
    reserve(count > 0 ? static_cast<std::uint64_t>(count) : 0, false);
    return data;
}

void KvBuff::set_ext_buffer(const void* memory, std::uint32_t size)
{
    // An owned block is freed first, so the memory passed in must not lie inside it. The caller
    // must keep that memory alive as long as the view is used.
    if (owns)
        std::free(data);
    // A view is only ever read: the writers refuse it.
    data = static_cast<unsigned char*>(const_cast<void*>(memory));
    length = memory != nullptr ? size : 0;
    capacity = length;
    cursor = 0;
    owns = false;
}

void KvBuff::set_int_buffer()
{
    if (owns)
        std::free(data);
    data = nullptr;
    length = 0;
    capacity = 0;
    cursor = 0;
    owns = true;
}

void KvBuff::add(const void* bytes, int count)
{
    if (!owns)
        throw KvReadException();
    if (count <= 0)
        return;
    // The bytes may lie in this very block, which growing can move.
    const auto* source = static_cast<const unsigned char*>(bytes);
    bool inside = source != nullptr && data != nullptr && source >= data && source < data + capacity;
    std::size_t offset = inside ? static_cast<std::size_t>(source - data) : 0;
    // When the room cannot be had, nothing is appended and nothing is thrown; callers such as
    // add_mem notice it by the unchanged length.
    if (!reserve(static_cast<std::uint64_t>(count), false))
        return;
    if (inside)
        source = data + offset;
    if (source != nullptr)
        std::memmove(data + length, source, static_cast<std::size_t>(count));
    length += static_cast<std::uint32_t>(count);
}

unsigned char* KvBuff::add_mem(int count, const void* bytes)
{
    // The start is remembered as an offset because add may move the block. The returned pointer
    // holds only until the block next grows or is released.
    std::uint32_t before = length;
    add(bytes, count);
    if (data == nullptr || (count > 0 && length == before))
        return nullptr;
    return data + before;
}

int KvBuff::add_file_name(const char16_t* name)
{
    if (!owns)
        throw KvReadException();
    int file = kvfl_open(name, KVFL_O_RDONLY | KVFL_O_BINARY, 0);
    if (file < 0)
        return file;
    std::uint32_t size = kvfl_filelength(file);
    int added = 0;
    // A length of 0xFFFFFFFF is the failure answer. An empty file, a failed length, lack of memory
    // and a failed read all give 0, while a file that cannot be opened gives the negative result
    // of the open call.
    if (size != 0xFFFFFFFF && size > 0 && reserve(size, false)) {
        // A file that shrank meanwhile gives fewer bytes: only those count.
        int n = kvfl_read(file, data + length, size);
        if (n > 0) {
            length += static_cast<std::uint32_t>(n);
            added = n;
        }
    }
    kvfl_close(file);
    return added;
}

template <class T>
void KvBuff::put(T value)
{
    // Single bytes ask for doubling, since they tend to come in long runs. A view is refused
    // inside reserve, and when memory runs out the value is dropped with length unchanged.
    if (!reserve(sizeof(T), sizeof(T) == 1))
        return;
    std::memcpy(data + length, &value, sizeof(T));
    length += sizeof(T);
}

void KvBuff::add_bool(bool value) { put<unsigned char>(value ? 1 : 0); }
void KvBuff::add_uchar(unsigned char value) { put(value); }
void KvBuff::add_char(char value) { put(value); }
void KvBuff::add_short(short value) { put(value); }
void KvBuff::add_ushort(unsigned short value) { put(value); }
void KvBuff::add_int(int value) { put(value); }
void KvBuff::add_uint32(std::uint32_t value) { put(value); }
void KvBuff::add_uint64(std::uint64_t value) { put(value); }
void KvBuff::add_float(float value) { put(value); }
void KvBuff::add_double(double value) { put(value); }

void KvBuff::add_cstr(const char* text)
{
    // A null text is stored as an empty one, so get_cstr later answers an empty string and not
    // null.
    if (text == nullptr)
        return put<char>('\0');
    add(text, static_cast<int>(std::strlen(text) + 1));
}

void KvBuff::add_wstr(const char16_t* text)
{
    if (text == nullptr)
        return put<char16_t>(u'\0');
    add(text, static_cast<int>(2 * (wide_length(text) + 1)));
}

void KvBuff::add_ansi_str(const AnsiString& text)
{
    // The length is taken from the string object, so zeros within the text are stored too,
    // followed by the terminator.
    add(text.c_str(), text.Length() + 1);
}

void KvBuff::add_wide_str(const UnicodeString& text)
{
    add(text.c_str(), 2 * (text.Length() + 1));
}

bool KvBuff::add_len_cstr(const char* text)
{
    if (!owns)
        throw KvReadException();
    if (text == nullptr) {
        put<std::uint16_t>(0);
        return true;
    }
    std::size_t bytes = std::strlen(text) + 1;
    // The count includes the terminator and must fit in 16 bits, so the longest text is 65534
    // characters. The check comes before any write, so a refused text leaves the buffer unchanged.
    if (bytes > 0xFFFF)
        return false;
    put(static_cast<std::uint16_t>(bytes));
    add(text, static_cast<int>(bytes));
    return true;
}

bool KvBuff::add_len_wstr(const char16_t* text)
{
    if (!owns)
        throw KvReadException();
    if (text == nullptr) {
        put<std::uint16_t>(0);
        return true;
    }
    // The count is in bytes, not units: "ab" is stored as 6, four bytes of text and two of
    // terminator. The longest text that fits has 32766 units.
    std::size_t bytes = 2 * wide_length(text) + 2;
    if (bytes > 0xFFFF)
        return false;
    put(static_cast<std::uint16_t>(bytes));
    add(text, static_cast<int>(bytes));
    return true;
}

bool KvBuff::add_kv_str(const KvStr& text)
{
    if (text.text == nullptr) {
        if (!owns)
            throw KvReadException();
        put<std::uint16_t>(0);
        return true;
    }
    return add_len_cstr(text.c_str());
}

void KvBuff::add_kv_buff(const KvBuff& other)
{
    // The length is taken before the prefix is written, so adding a buffer to itself copies the
    // original bytes without the new prefix.
    std::uint32_t n = other.length;
    // Room for prefix and contents is asked for together, so a block that is too large is refused
    // before its prefix is written.
    if (!reserve(4ULL + n, false))
        return;
    put(n);
    add(other.data, static_cast<int>(n));
}

void KvBuff::add_kv_date(const Kv_Short_Date& date)
{
    put(date.date);
}

void KvBuff::add_guid(const kv::Guid& guid)
{
    if (!reserve(sizeof guid, false))
        return;
    std::memcpy(data + length, &guid, sizeof guid);
    length += sizeof guid;
}

// ---- readers ------------------------------------------------------------------------------------

template <class T>
bool KvBuff::take(T& value)
{
    // The cursor never passes length, so the unsigned subtraction cannot wrap. On a shortage
    // neither the value nor the cursor changes, which the readers with a fallback rely on.
    if (length - cursor < sizeof(T))
        return false;
    std::memcpy(&value, data + cursor, sizeof(T));
    cursor += sizeof(T);
    return true;
}

template <class T>
T KvBuff::take_or_throw()
{
    T value{};
    if (!take(value))
        throw KvReadException();
    return value;
}

// Any byte other than zero counts as true, though add_bool writes only 0 and 1.
bool KvBuff::get_bool() { return take_or_throw<unsigned char>() != 0; }
char KvBuff::get_char() { return take_or_throw<char>(); }
unsigned char KvBuff::get_uchar() { return take_or_throw<unsigned char>(); }
short KvBuff::get_short() { return take_or_throw<short>(); }
unsigned short KvBuff::get_ushort() { return take_or_throw<unsigned short>(); }
int KvBuff::get_int() { return take_or_throw<int>(); }
std::uint32_t KvBuff::get_uint32() { return take_or_throw<std::uint32_t>(); }
std::uint64_t KvBuff::get_uint64() { return take_or_throw<std::uint64_t>(); }
float KvBuff::get_float() { return take_or_throw<float>(); }
double KvBuff::get_double() { return take_or_throw<double>(); }

bool KvBuff::get_bool(bool fallback)
{
    unsigned char byte = 0;
    return take(byte) ? byte != 0 : fallback;
}

// take leaves the fallback as it is at the end.
char KvBuff::get_char(char fallback) { take(fallback); return fallback; }
unsigned char KvBuff::get_uchar(unsigned char fallback) { take(fallback); return fallback; }
unsigned short KvBuff::get_ushort(unsigned short fallback) { take(fallback); return fallback; }
int KvBuff::get_int(int fallback) { take(fallback); return fallback; }
std::uint32_t KvBuff::get_uint32(std::uint32_t fallback) { take(fallback); return fallback; }
std::uint64_t KvBuff::get_uint64(std::uint64_t fallback) { take(fallback); return fallback; }
float KvBuff::get_float(float fallback) { take(fallback); return fallback; }
double KvBuff::get_double(double fallback) { take(fallback); return fallback; }

kv::Guid KvBuff::get_guid(const kv::Guid& fallback)
{
    kv::Guid guid = fallback;
    take(guid);
    return guid;
}

void KvBuff::set_kv_date(Kv_Short_Date& date)
{
    std::uint16_t word = 0;
    // A missing date reads as 0 instead of throwing.
    date.date = take(word) ? word : 0;
}

const char* KvBuff::get_cstr()
{
    if (cursor >= length)
        return nullptr;
    // The search stops at length, so a text without its terminator gives null and leaves the
    // cursor in place. The returned pointer leads into the block itself and lasts only as long as
    // the block does; dup_cstr gives a copy.
    const void* end = std::memchr(data + cursor, 0, length - cursor);
    if (end == nullptr)
        return nullptr;
    const char* text = reinterpret_cast<const char*>(data + cursor);
    cursor = static_cast<std::uint32_t>(static_cast<const unsigned char*>(end) - data) + 1;
    return text;
}

char* KvBuff::dup_cstr()
{
    const char* text = get_cstr();
    return text != nullptr ? str_dup(text) : nullptr;
}

const char16_t* KvBuff::get_wstr()
{
    long long end = find_wide_terminator(data, cursor, length);
    if (end < 0)
        return nullptr;
    std::uint32_t from = cursor;
    cursor = static_cast<std::uint32_t>(end) + 2;
    // An empty text is consumed, so the cursor moves on by 2, yet the answer is null, as for a
    // missing terminator. Callers can tell the two apart by the cursor alone.
    if (end == from)
        return nullptr;
    const unsigned char* text = data + from;
    if (reinterpret_cast<std::uintptr_t>(text) % alignof(char16_t) == 0)
        return reinterpret_cast<const char16_t*>(text);
    // An odd place cannot be read as UTF-16 units: answer an aligned copy.
    std::size_t bytes = static_cast<std::size_t>(end - from) + 2;
    // The one copy is reused, so the next read from an odd place overwrites or moves the text
    // returned before.
    auto* copy = static_cast<char16_t*>(std::realloc(m_wide_copy, bytes));
    if (copy == nullptr)
        return nullptr;
    m_wide_copy = copy;
    std::memcpy(m_wide_copy, text, bytes);
    return m_wide_copy;
}

bool KvBuff::counted(std::uint32_t width, std::uint64_t& at, std::uint32_t& count, bool& inside) const
{
    // Reads a count of 2 or 4 bytes without moving the cursor, so each caller decides what is
    // consumed on failure. False means the count itself is cut short; a count that runs past the
    // end is reported through inside.
    if (length - cursor < width)
        return false;
    count = 0;
    std::memcpy(&count, data + cursor, width);
    // The sum is kept in 64 bits, so a huge 4-byte count cannot wrap round and seem to fit.
    at = std::uint64_t{cursor} + width;
    inside = at + count <= length;
    return true;
}

const char* KvBuff::get_len_cstr()
{
    std::uint64_t at = 0;
    std::uint32_t n = 0;
    bool inside = false;
    if (!counted(2, at, n, inside))
        throw KvReadException();
    // A zero count is what add_len_cstr writes for a null text, so it reads back as null; an empty
    // text has count 1.
    if (n == 0) {
        cursor = static_cast<std::uint32_t>(at);
        return nullptr;
    }
    // The last counted byte must be the terminator. The cursor moves only after this check, so a
    // throw leaves it on the count.
    if (!inside || data[at + n - 1] != 0)
        throw KvReadException();
    cursor = static_cast<std::uint32_t>(at + n);
    return reinterpret_cast<const char*>(data + at);
}

const char* KvBuff::get_len_cstr(const char* fallback)
{
    try {
        // The fallback covers only damaged or missing data; a stored null text still comes back as
        // null.
        return get_len_cstr();
    } catch (const KvReadException&) {
        return fallback;
    }
}

char* KvBuff::dup_len_cstr()
{
    const char* text = get_len_cstr();
    return text != nullptr ? str_dup(text) : nullptr;
}

const char16_t* KvBuff::get_len_wstr()
{
    std::uint64_t at = 0;
    std::uint32_t n = 0;
    bool inside = false;
    if (!counted(2, at, n, inside))
        return nullptr;
    if (n == 0) {
        cursor = static_cast<std::uint32_t>(at);
        return nullptr;
    }
    if (!inside || n % 2 != 0 || data[at + n - 1] != 0 || data[at + n - 2] != 0)
        return nullptr;
    // get_wstr answers null for an empty text, so this case is settled here to keep an empty text
    // apart from a null one.
    if (n == 2) {
        cursor = static_cast<std::uint32_t>(at + n);
        return u"";
    }
    // Read from the start of the text: the place of its first terminator is the one counted.
    std::uint32_t from = cursor;
    cursor = static_cast<std::uint32_t>(at);
    const char16_t* text = get_wstr();
    // A terminator earlier than the counted one means that count and text disagree. With the text
    // at 2 and a count of 8 the cursor must reach 10; if a zero unit at 4 stops it at 6, the read
    // is undone.
    if (cursor != at + n) {
        cursor = from;
        return nullptr;
    }
    return text;
}

char16_t* KvBuff::dup_len_wstr()
{
    const char16_t* text = get_len_wstr();
    return text != nullptr ? wcs_dup(text) : nullptr;
}

bool KvBuff::set_len_cstr(char* out, int size)
{
    if (out == nullptr || size < 1)
        return false;
    out[0] = '\0';
    std::uint64_t at = 0;
    std::uint32_t n = 0;
    bool inside = false;
    if (!counted(2, at, n, inside) || !inside)
        return false;
    // The whole stored text is consumed even if only part of it fits, so the next read starts at
    // the next value.
    cursor = static_cast<std::uint32_t>(at + n);
    if (n == 0)
        return true;
    std::uint32_t text = n - 1;
    // One place is kept for the terminator. For "hello", counted as 6, and an output size of 4,
    // text is 5 and fits is 3: the output is "hel" and the answer false.
    std::uint32_t fits = std::min<std::uint32_t>(text, static_cast<std::uint32_t>(size - 1));
    std::memcpy(out, data + at, fits);
    out[fits] = '\0';
    return fits == text;
}

bool KvBuff::set_len_wstr(char16_t* out, int size)
{
    if (out == nullptr || size < 1)
        return false;
    out[0] = u'\0';
    std::uint64_t at = 0;
    std::uint32_t n = 0;
    bool inside = false;
    if (!counted(2, at, n, inside) || !inside)
        return false;
    cursor = static_cast<std::uint32_t>(at + n);
    if (n == 0)
        return true;
    // Turns bytes into units less the terminator: a count of 12 gives 5 units. An odd count is
    // malformed; its whole units are still copied, but the answer is false.
    std::uint32_t text = n >= 2 ? (n - 2) / 2 : 0;
    std::uint32_t fits = std::min<std::uint32_t>(text, static_cast<std::uint32_t>(size - 1));
    std::memcpy(out, data + at, 2ULL * fits);
    out[fits] = u'\0';
    return fits == text && n % 2 == 0;
}

void KvBuff::set_kv_str(KvStr& text)
{
    std::uint64_t at = 0;
    std::uint32_t n = 0;
    bool inside = false;
    // On a bad count the text is reset and the cursor stays where it was, unlike in the overload
    // with a fallback.
    if (!counted(2, at, n, inside) || !inside) {
        text.reset();
        return;
    }
    cursor = static_cast<std::uint32_t>(at + n);
    text.set_size(reinterpret_cast<const char*>(data + at), static_cast<int>(n));
}

void KvBuff::set_kv_str(KvStr& text, const char* fallback)
{
    std::uint64_t at = 0;
    std::uint32_t n = 0;
    bool inside = false;
    if (!counted(2, at, n, inside)) {
        text.set(fallback);
        return;
    }
    // The count is consumed even when its text is null or runs past the end, so after such a
    // fallback the cursor stands right behind the count.
    cursor = static_cast<std::uint32_t>(at);
    if (n == 0 || !inside) {
        text.set(fallback);
        return;
    }
    cursor = static_cast<std::uint32_t>(at + n);
    text.set_size(reinterpret_cast<const char*>(data + at), static_cast<int>(n));
}

int KvBuff::set_ansi_str(AnsiString& text)
{
    std::uint32_t from = cursor;
    const char* value = get_cstr();
    text = AnsiString(value);
    // Answers the bytes consumed, terminator included: 4 for "abc", and 0 when no terminated text
    // is left.
    return static_cast<int>(cursor - from);
}

void KvBuff::set_wide_str(UnicodeString& text)
{
    long long end = find_wide_terminator(data, cursor, length);
    // Without a terminator the text keeps its old value, and get_wide_str depends on this to
    // return its fallback.
    if (end < 0)
        return;
    std::u16string value(static_cast<std::size_t>(end - cursor) / 2, u'\0');
    std::memcpy(value.data(), data + cursor, 2 * value.size());
    cursor = static_cast<std::uint32_t>(end) + 2;
    text = UnicodeString(std::move(value));
}

UnicodeString KvBuff::get_wide_str(const UnicodeString& fallback)
{
    UnicodeString text = fallback;
    set_wide_str(text);
    return text;
}

const unsigned char* KvBuff::get_mem(int count)
{
    // Negative counts are refused first, as the cast would turn them into huge unsigned values.
    if (count < 0 || length - cursor < static_cast<std::uint32_t>(count))
        return nullptr;
    const unsigned char* at = data + cursor;
    cursor += static_cast<std::uint32_t>(count);
    return at;
}

void KvBuff::set_mem(void* out, int count)
{
    if (count < 0 || length - cursor < static_cast<std::uint32_t>(count))
        throw KvReadException();
    // A null output skips the bytes: the cursor still moves past them.
    if (out != nullptr && count > 0)
        std::memcpy(out, data + cursor, static_cast<std::size_t>(count));
    cursor += static_cast<std::uint32_t>(count);
}

bool KvBuff::set_sub_buff(KvBuff& other)
{
    std::uint64_t at = 0;
    std::uint32_t n = 0;
    bool inside = false;
    if (!counted(4, at, n, inside))
        return false;
    if (!inside)
        throw KvReadException();
    // The other buffer becomes a view into this block, not a copy, so it must not be used after
    // this block grows, moves or is freed. Passing the buffer itself only skips the contents,
    // since making it a view of its own block would free that block first.
    if (&other != this)
        other.set_ext_buffer(data + at, n);
    cursor = static_cast<std::uint32_t>(at + n);
    // An empty block is consumed as well but answers false, as a missing count does.
    return n != 0;
}

// ---- length-prefixed blocks ----------------------------------------------------------------------

bool KvBuff::std_write_len_buff(int stream)
{
    bool counted = std_write_uint32(stream, length);
    if (length == 0)
        return counted;
    return std_write_buffer(stream, data, length);
}

int KvBuff::kvfl_write_len_buff(int file)
{
    kvfl_write(file, &length, sizeof length);
    return length == 0 ? 0 : kvfl_write(file, data, length);
}

template <class Read>
bool KvBuff::read_block(std::uint32_t n, Read read)
{
    // A view becomes an owned, empty buffer before reading, so the memory it showed is never
    // written to.
    if (!owns)
        set_int_buffer();
    length = 0;
    cursor = 0;
    if (n == 0)
        return true;
    if (!reserve(n, false))
        return false;
    bool arrived = read(data, n);
    // The length is set only after a full read, so a failed one leaves the buffer empty and not
    // half filled.
    if (arrived)
        length = n;
    return arrived;
}

bool KvBuff::std_read_len_buff(int stream)
{
    bool ok = true;
    std::uint32_t n = std_read_uint32(stream, &ok);
    if (!ok)
        return false;
    // The count is compared with what the stream still holds before any memory is asked for. The
    // minimum keeps the difference from wrapping: an offset beyond the end gives 0 bytes left.
    std::uint64_t left = mmsm_filelength(stream) - std::min(mmsm_filelength(stream), mmsm_get_file_offset(stream));
    if (n > left)
        return false;
    return read_block(n, [stream](void* into, std::uint32_t count) { return std_read_buffer(stream, into, count); });
}

bool KvBuff::kvfl_read_len_buff(int file)
{
    std::uint32_t n = 0;
    if (kvfl_read(file, &n, sizeof n) != static_cast<int>(sizeof n))
        return false;
    std::uint32_t size = kvfl_filelength(file);
    std::uint32_t at = kvfl_tell(file);
    // 0xFFFFFFFF marks a failed query. The position is compared with the size first, so that the
    // subtraction cannot wrap; a refused count leaves the buffer's old contents untouched.
    if (size == 0xFFFFFFFF || at == 0xFFFFFFFF || at > size || n > size - at)
        return false;
    return read_block(n, [file](void* into, std::uint32_t count) {
        return kvfl_read(file, into, count) == static_cast<int>(count);
    });
}

bool KvBuff::std_read_mem_len_buff(int stream)
{
    const void* count_bytes = mmsm_get_mem_buff(stream, sizeof(std::uint32_t));
    if (count_bytes == nullptr)
        return false;
    std::uint32_t n = 0;
    std::memcpy(&n, count_bytes, sizeof n);
    const void* block = mmsm_get_mem_buff(stream, n);
    if (block == nullptr)
        return false;
    // The block is viewed in place without copying, so the stream's memory must stay available
    // while this buffer is in use.
    set_ext_buffer(block, n);
    return n != 0;
}

int KvBuff::get_file_name(const char16_t* name)
{
    // Writes the buffer out to the named file, replacing what it held; an empty buffer leaves an
    // empty file and answers 0. A failed open gives its negative result.
    int file = kvfl_open(name, KVFL_O_WRONLY | KVFL_O_CREAT | KVFL_O_TRUNC | KVFL_O_BINARY, 0);
    if (file < 0)
        return file;
    int written = length == 0 ? 0 : kvfl_write(file, data, length);
    kvfl_close(file);
    return written;
}

// ---- Kv_Dyn_Buff --------------------------------------------------------------------------------

void* Kv_Dyn_Buff::make_space(std::uint32_t bytes)
{
    // The block only grows, so a smaller request gets the existing one. On failure the old block
    // and its size are kept, though the answer is null. Growing may move the block, which ends the
    // use of pointers handed out earlier.
    if (bytes > size) {
        void* grown = std::realloc(block, bytes);
        if (grown == nullptr)
            return nullptr;
        block = grown;
        size = bytes;
    }
    return block;
}

void Kv_Dyn_Buff::reset()
{
    std::free(block);
    // Clearing both fields lets the next make_space start afresh, since realloc on a null block
    // allocates a new one.
    block = nullptr;
    size = 0;
}

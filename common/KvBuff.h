#pragma once
// KvBuff: a growable byte buffer that appends values in their little-endian memory form, without
// gaps, and reads them back at a cursor; or a read-only view of someone else's memory.
// Kv_Dyn_Buff: a scratch block that only grows.
//
// The cursor is an offset from the start of the data, 0 on a new buffer, so it survives the
// block moving as writers grow it. Writers append at the end and never move the cursor; readers
// move it forward and never read outside the bytes in use: at the end the throwing readers raise
// KvReadException (the cursor stays), the readers with a default answer it, and the pointer
// readers answer null. Writing into a view raises KvReadException. A block that cannot grow
// (the heap, or a length beyond 32 bits) drops the write.

#include "common/Guid.h"

#include <cstdint>

class AnsiString;
class Kv_Short_Date;
class UnicodeString;
struct KvStr;

class KvReadException {};

class KvBuff {
public:
    KvBuff() = default;
    // An own buffer with a block of `size` bytes, none in use.
    explicit KvBuff(int size);
    KvBuff(const KvBuff&) = delete;
    KvBuff& operator=(const KvBuff&) = delete;
    virtual ~KvBuff();

    // Frees an own block: no data.
    void remove();
    // The content becomes the bytes; the cursor goes to the start.
    void cpy(const void* bytes, int count);
    // Room for `count` more bytes after the length; the data. The length stays.
    unsigned char* set_buff_len(int count);
    // Frees an own block and becomes a read-only view of the memory, the cursor at its start.
    void set_ext_buffer(const void* memory, std::uint32_t size);
    // Becomes an own, empty buffer without a block.
    void set_int_buffer();

    // Appends `count` bytes; with null bytes it only reserves them. Nothing for a count below 1.
    void add(const void* bytes, int count);
    // add, then the appended bytes inside the block (null without one).
    unsigned char* add_mem(int count, const void* bytes);
    // Appends the file's content; the bytes appended, or the open's negative result.
    int add_file_name(const char16_t* name);

    void add_bool(bool value);
    void add_uchar(unsigned char value);
    void add_char(char value);
    void add_short(short value);
    void add_ushort(unsigned short value);
    void add_int(int value);
    void add_uint32(std::uint32_t value);
    void add_uint64(std::uint64_t value);
    void add_float(float value);
    void add_double(double value);
    // The text and its terminator; null writes the terminator alone.
    void add_cstr(const char* text);
    void add_wstr(const char16_t* text);
    void add_ansi_str(const AnsiString& text);
    void add_wide_str(const UnicodeString& text);
    // A 16-bit count of the bytes with the terminator, then those bytes; null writes the count 0.
    // A text whose count would not fit 16 bits is refused: false, nothing written.
    bool add_len_cstr(const char* text);
    bool add_len_wstr(const char16_t* text);
    bool add_kv_str(const KvStr& text);
    // A 32-bit count, then the other buffer's bytes.
    void add_kv_buff(const KvBuff& other);
    void add_kv_date(const Kv_Short_Date& date);
    void add_guid(const kv::Guid& guid);

    bool get_bool();
    char get_char();
    unsigned char get_uchar();
    short get_short();
    unsigned short get_ushort();
    int get_int();
    std::uint32_t get_uint32();
    std::uint64_t get_uint64();
    float get_float();
    double get_double();

    bool get_bool(bool fallback);
    char get_char(char fallback);
    unsigned char get_uchar(unsigned char fallback);
    unsigned short get_ushort(unsigned short fallback);
    int get_int(int fallback);
    std::uint32_t get_uint32(std::uint32_t fallback);
    std::uint64_t get_uint64(std::uint64_t fallback);
    float get_float(float fallback);
    double get_double(double fallback);
    kv::Guid get_guid(const kv::Guid& fallback);
    // The next word into the date; the empty date at the end.
    void set_kv_date(Kv_Short_Date& date);

    // The terminated text at the cursor, inside the block; null when no terminator follows
    // within the data.
    const char* get_cstr();
    // A malloc'd copy of it.
    char* dup_cstr();
    // The terminated UTF-16 text at the cursor; null at the end and for the empty text (passed
    // over). At an odd place the text is answered from a copy that the next call replaces.
    const char16_t* get_wstr();
    // A counted text: null for the count 0; KvReadException when the count, the bytes or their
    // terminator are not within the data.
    const char* get_len_cstr();
    const char* get_len_cstr(const char* fallback);
    char* dup_len_cstr();
    // Null at the end, for the count 0 and for a count that does not hold a terminated text.
    const char16_t* get_len_wstr();
    char16_t* dup_len_wstr();
    // Copy a counted text into `out` of `size` characters, cut and terminated where it does not
    // fit (then false). At the end, or for a text outside the data, the empty text and false.
    bool set_len_cstr(char* out, int size);
    bool set_len_wstr(char16_t* out, int size);
    // A counted text into the KvStr; at the end or outside the data the KvStr is emptied.
    void set_kv_str(KvStr& text);
    // The same; the fallback where the count is missing or 0 or the bytes are not all there.
    void set_kv_str(KvStr& text, const char* fallback);
    // The terminated text at the cursor; the bytes used, terminator included. Without a
    // terminated text the string is emptied and 0 answered.
    int set_ansi_str(AnsiString& text);
    // The string stays as it was at the end.
    void set_wide_str(UnicodeString& text);
    UnicodeString get_wide_str(const UnicodeString& fallback);
    // The next `count` bytes inside the block; null when they are not all there.
    const unsigned char* get_mem(int count);
    // Copies the next `count` bytes to out (when not null); KvReadException when they are not
    // all there.
    void set_mem(void* out, int count);
    // Makes `other` a view of the counted block at the cursor; true for a block of at least one
    // byte. A count past the data raises KvReadException with `other` unchanged.
    bool set_sub_buff(KvBuff& other);

    // A 32-bit length and the data through the typed stream writers; the data's result.
    bool std_write_len_buff(int stream);
    // The same through kvfl_write; the bytes of data written.
    int kvfl_write_len_buff(int file);
    // Reads a length and that many bytes as the whole content (a view becomes an own buffer),
    // the cursor at the start. False, and nothing changed, when the length does not arrive or
    // exceeds the bytes left in the file.
    bool std_read_len_buff(int stream);
    bool kvfl_read_len_buff(int file);
    // Becomes a view of the counted block inside a memory file's image; false when the count or
    // the block cannot be had, or for an empty block.
    bool std_read_mem_len_buff(int stream);
    // Writes the data into the file, created or cut; the bytes written, or the open's negative
    // result.
    int get_file_name(const char16_t* name);

    // Makes this buffer the XML writer's sink (XmlWriter.h) and writes the prolog.
    void xml_set_buffer_for_save(const char** names, int count);

    std::uint32_t length{0};
    std::uint32_t capacity{0};
    unsigned char* data{nullptr};
    std::uint32_t cursor{0};
    bool owns{true};

private:
    // Room for `count` more bytes; false when the block cannot grow. Raises on a view.
    bool reserve(std::uint64_t count, bool doubling);
    // Makes the buffer an own, empty one and reads n bytes into it with `read(data, n)`; the
    // length is n only when they all arrived.
    template <class Read>
    bool read_block(std::uint32_t n, Read read);
    template <class T>
    void put(T value);
    template <class T>
    bool take(T& value);
    template <class T>
    T take_or_throw();
    // The counted text at the cursor: its bytes' offset and count; false when the count is not
    // there. `inside` tells whether the bytes lie within the data.
    bool counted(std::uint32_t width, std::uint64_t& at, std::uint32_t& count, bool& inside) const;

    char16_t* m_wide_copy{nullptr};
};

class Kv_Dyn_Buff {
public:
    Kv_Dyn_Buff() = default;
    Kv_Dyn_Buff(const Kv_Dyn_Buff&) = delete;
    Kv_Dyn_Buff& operator=(const Kv_Dyn_Buff&) = delete;
    ~Kv_Dyn_Buff() { reset(); }

    // The block, grown to exactly `bytes` when it holds fewer; null when it cannot grow.
    void* make_space(std::uint32_t bytes);
    void reset();

    std::uint32_t size{0};
    void* block{nullptr};
};

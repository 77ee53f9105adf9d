/*
 * Gives files opened directly and files held as memory images one set of read, write, seek and
 * resize calls. The runtime file handle doubles as the index into a table of slots, and the slot's
 * type decides whether a call goes to the runtime or to the image. Opening fills an image, by
 * plain reading or by inflating a packed body; changes then only mark it dirty until
 * mmsm_save_file writes it back, and mmsm_close drops it unsaved. On top of this, the KV_HEADER
 * functions check a file's header and keep a count of its users in it.
 */
#include "common/MemoryFiles.h"

#include "common/ErrorOutput.h"
#include "common/FileHandles.h"
#include "platform/win/RuntimeFiles.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

// Result of the latest KV open or create: 0 for success, negative for a failure. Closing leaves it
// alone, which lets kvfl_check_file close its handle first and answer it afterwards.
int kv_file_error = 0;

namespace {

// Image capacities are multiples of this, and read_whole reserves at least one block, even for an
// empty file.
constexpr std::uint64_t kBlock = 8192;
// Room added ahead of the position when a smaller write outgrows the image, so that a series of
// short writes does not reallocate each time.
constexpr std::uint64_t kStep = 1048576;
constexpr std::size_t kInflatePiece = 32768;
constexpr std::size_t kCopyStep = 65536;
// These two are byte positions inside the stored header, used where single bytes are touched
// without a KV_HEADER object. They must follow that structure's layout.
constexpr std::size_t kFlagsOffset = 8;
constexpr std::size_t kUserCountOffset = 7;

// Owns the slot array and each image buffer. All of it comes from malloc or realloc, so it has to
// go back through free. The destructor saves nothing: dirty images are lost at exit.
struct MemoryTable {
    KV_FH_str* slots{nullptr};
    int size{0};
    ~MemoryTable()
    {
        for (int i = 0; i < size; ++i)
            std::free(slots[i].buffer);
        std::free(slots);
    }
};

MemoryTable g_table;

// Rounds up to whole blocks: 1 and 8192 give 8192, 8193 gives 16384, and 0 stays 0.
std::uint64_t rounded(std::uint64_t size) { return (size + kBlock - 1) / kBlock * kBlock; }

// Answers null for a handle outside the table or with an unused slot, which is how the public
// calls tolerate bad handles. The pointer is good only until make_slot grows the table, because
// the array may move.
KV_FH_str* slot_of(int handle)
{
    if (handle < 0 || handle >= g_table.size || g_table.slots[handle].type == MMSM_FILE_NONE)
        return nullptr;
    return &g_table.slots[handle];
}

bool in_memory(const KV_FH_str* slot) { return slot != nullptr && slot->type != MMSM_FILE_DIRECT; }

// Grows the table so that the handle has a slot. With 3 slots and handle 7 it reallocates to 8 and
// zeroes the 5 new ones, so that they hold no stray buffer pointer for clear_slot to free. The
// reference is invalid after the next growth.
KV_FH_str& make_slot(int handle)
{
    if (handle >= g_table.size) {
        void* grown = std::realloc(g_table.slots, static_cast<std::size_t>(handle + 1) * sizeof(KV_FH_str));
        if (grown == nullptr)
            dispaly_out_of_memory_and_exit();
        g_table.slots = static_cast<KV_FH_str*>(grown);
        std::memset(g_table.slots + g_table.size, 0, static_cast<std::size_t>(handle + 1 - g_table.size) * sizeof(KV_FH_str));
        g_table.size = handle + 1;
    }
    return g_table.slots[handle];
}

void clear_slot(KV_FH_str& slot)
{
    std::free(slot.buffer);
    std::memset(&slot, 0, sizeof slot);
}

// Masks the first four bytes, lowest mask byte first. XOR undoes itself, so the same call serves
// packing and unpacking.
void apply_mask(unsigned char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < 4 && i < count; ++i)
        bytes[i] ^= static_cast<unsigned char>(kPackedBodyMask >> (8 * i));
}

// Needs at least nine readable bytes. The two letters are tested first, so that a flag bit in some
// unrelated file does not count as the packed mark.
bool is_packed(const unsigned char* header) { return header[0] == 'K' && header[1] == 'V' && (header[kFlagsOffset] & KV_HEADER::kPacked) != 0; }

// Reads the whole file into a new image.
void read_whole(int handle, KV_FH_str& slot)
{
    std::uint64_t length = kvfl_filelength(handle);
    mmsm_realoc__(&slot, std::max(length, kBlock));
    std::uint64_t done = 0;
    kvfl_lseek(handle, 0, 0);
    // One read may deliver fewer bytes than asked, so it repeats until the length is reached.
    while (done < length) {
        int n = kvfl_read(handle, slot.buffer + done, length - done);
        // A read that stops early leaves by the same exception as a failed allocation, so
        // mmsm_open handles both in one catch.
        if (n <= 0)
            throw std::bad_alloc();
        done += static_cast<std::uint64_t>(n);
    }
    slot.length = length;
}

// Undoes a half-finished open: the partial image is freed and the runtime handle closed. It
// answers -1 so that callers can return it directly.
int fail_open(int handle)
{
    if (KV_FH_str* slot = handle < g_table.size ? &g_table.slots[handle] : nullptr)
        clear_slot(*slot);
    kvfl_close(handle);
    return -1;
}

// The mode table of the KV_HEADER front ends: open flags and sharing.
struct Mode {
    int oflag;
    int shflag;
};
// Indexed by access & 3, so there must be four rows and their order is part of the interface.
constexpr Mode kModes[] = {{2, 0x40}, {2, 0x10}, {0, 0x20}, {0, 0x40}};

int kv_error_of_errno(int error)
{
    switch (error) {
    case 2:
    case 3:
    case 44:
        return -11;
    case 4:
        return -10;
    case 5:
        return -7;
    default:
        return -1;
    }
}

// The count is one byte and stops at its limits: 255 + 1 stays 255 and 0 - 1 stays 0. In a direct
// file the change is written and committed at once; in an image it only makes the slot dirty.
void change_user_count(int handle, int step)
{
    unsigned char count = 0;
    if (mmsm_lread(handle, kUserCountOffset, &count, 1) != 1)
        return;
    int changed = std::clamp(count + step, 0, 255);
    count = static_cast<unsigned char>(changed);
    mmsm_lwrite(handle, kUserCountOffset, &count, 1);
    if (mmsm_type(handle) == MMSM_FILE_DIRECT)
        kvfl_commit_file(handle);
}

}

int mmsm_open(const char16_t* name, MMSM_FILE_type type, int oflag, unsigned pmode)
{
    int handle = kvfl_open(name, oflag, pmode);
    if (handle < 0)
        return -1;
    KV_FH_str& slot = make_slot(handle);
    // The runtime hands out closed handle numbers again, so whatever an earlier file left under
    // this number has to go first.
    clear_slot(slot);
    slot.type = type;
    if (type == MMSM_FILE_DIRECT)
        return handle;
    try {
        if (type == MMSM_FILE_MEMORY) {
            read_whole(handle, slot);
            // This type keeps the file's bytes as they are and never inflates, so a packed file is
            // refused here; opening it takes the KV type.
            if (slot.length >= KV_HEADER::kSize && is_packed(slot.buffer))
                return fail_open(handle);
        } else {
            unsigned char header[KV_HEADER::kSize];
            // Only the header is needed to choose the way of loading. A file too short for a
            // header is taken as plain, and read_whole seeks back to the start itself.
            int n = kvfl_lread(handle, 0, header, sizeof header);
            if (n == static_cast<int>(sizeof header) && is_packed(header)) {
                if (!mmsm_unzip(handle))
                    return fail_open(handle);
            } else {
                read_whole(handle, slot);
            }
        }
    } catch (const std::bad_alloc&) {
        return fail_open(handle);
    }
    // Unpacking fills the image through mmsm_write__, which leaves the position at the end.
    slot.position = 0;
    slot.dirty = false;
    slot.changed = false;
    return handle;
}

int mmsm_sopen(const char16_t* name, MMSM_FILE_type type, int oflag, int shflag, unsigned pmode)
{
    if (type != MMSM_FILE_DIRECT)
        return mmsm_open(name, type, oflag | shflag, pmode);
    int handle = kvfl_sopen(name, oflag, shflag, pmode);
    if (handle < 0)
        return -1;
    KV_FH_str& slot = make_slot(handle);
    clear_slot(slot);
    slot.type = MMSM_FILE_DIRECT;
    return handle;
}

// Rebuilds the image from a packed file: the header and its extension are stored plain, followed
// by a zlib stream whose first four bytes are masked. A false answer can leave a partial image
// behind, which mmsm_open discards through fail_open. Running out of memory throws instead.
bool mmsm_unzip(int handle)
{
    KV_FH_str* slot = handle >= 0 && handle < g_table.size ? &g_table.slots[handle] : nullptr;
    if (slot == nullptr)
        return false;
    KV_HEADER header;
    if (kvfl_lread(handle, 0, &header, KV_HEADER::kSize) != static_cast<int>(KV_HEADER::kSize))
        return false;
    std::uint64_t head = header.size_of_ex();
    std::uint64_t file_length = kvfl_filelength(handle);
    if (file_length < head)
        return false;
    if (head > kMaxPackedImageSize)
        return false;
    // A first guess of four times the file size, within the limits: a 1000-byte file gets one
    // block of 8192, and one of 10000 bytes asks for 40000, which rounds to 40960.
    mmsm_realoc__(slot, std::clamp<std::uint64_t>(file_length * 4, kBlock, kMaxPackedImageSize));
    slot->length = 0;
    slot->position = 0;
    mmsm_write__(slot, &header, KV_HEADER::kSize);
    if (head > KV_HEADER::kSize) {
        std::vector<unsigned char> extension(head - KV_HEADER::kSize);
        if (kvfl_lread(handle, KV_HEADER::kSize, extension.data(), extension.size()) != static_cast<int>(extension.size()))
            return false;
        mmsm_write__(slot, extension.data(), extension.size());
    }
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    std::vector<unsigned char> in(kInflatePiece);
    std::vector<unsigned char> out(kInflatePiece);
    bool first = true;
    int status = Z_OK;
    kvfl_lseek(handle, static_cast<unsigned long long>(head), 0);
    while (status != Z_STREAM_END) {
        int n = kvfl_read(handle, in.data(), in.size());
        if (n <= 0)
            break;
        // The mask covers only the start of the stream, so later pieces must stay untouched.
        if (first)
            apply_mask(in.data(), static_cast<std::size_t>(n));
        first = false;
        stream.next_in = in.data();
        stream.avail_in = static_cast<uInt>(n);
        // A full output buffer means inflate may hold more data for the same input, so it is
        // called again before the next read. If nothing was left after all, it reports
        // Z_BUF_ERROR, which is therefore not treated as a failure.
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            status = inflate(&stream, Z_NO_FLUSH);
            std::size_t produced = out.size() - stream.avail_out;
            // The size limit is tested before the piece is stored, and as a subtraction, so that
            // no sum can overflow.
            if ((status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) ||
                produced > kMaxPackedImageSize - slot->length) {
                inflateEnd(&stream);
                return false;
            }
            // The image doubles as it fills, so a large body is copied a few times, not once per
            // megabyte.
            if (slot->length + produced > slot->capacity)
                mmsm_realoc__(slot, std::min(std::max(slot->length + produced, slot->capacity * 2), kMaxPackedImageSize));
            mmsm_write__(slot, out.data(), produced);
        } while (stream.avail_out == 0 && status != Z_STREAM_END);
    }
    inflateEnd(&stream);
    // Only a stream that reached its end, where zlib checks the sum, is the file's whole body.
    return status == Z_STREAM_END;
}

bool mmsm_close(int handle)
{
    if (handle >= 0 && handle < g_table.size)
        clear_slot(g_table.slots[handle]);
    return kvfl_close(handle);
}

// A clean slot counts as saved without touching the file. A memory image is written as it is and a
// KV image is packed; for a direct file only the commit remains. On failure the slot stays dirty,
// so the save can be tried again.
bool mmsm_save_file(int handle)
{
    KV_FH_str* slot = slot_of(handle);
    if (slot == nullptr)
        return false;
    if (!slot->dirty)
        return true;
    bool saved = true;
    if (slot->type == MMSM_FILE_MEMORY) {
        unsigned long long done = 0;
        kvfl_lseek(handle, 0, 0);
        while (saved && done < slot->length) {
            int n = kvfl_write(handle, slot->buffer + done, slot->length - done);
            saved = n > 0;
            done += n > 0 ? static_cast<unsigned long long>(n) : 0;
        }
        // Cuts off the old tail: an image shrunk from 10000 to 6000 bytes would otherwise leave
        // 4000 stale bytes in the file.
        saved = saved && kvfl_chsize(handle, slot->length) == 0;
    } else if (slot->type == MMSM_FILE_KV) {
        saved = mmsm_zip(handle, handle);
    }
    if (!saved)
        return false;
    kvfl_commit_file(handle);
    slot->dirty = false;
    // Remembers the change past the save, so mmsm_was_changed still answers true while
    // mmsm_is_dirty no longer does.
    slot->changed = true;
    return true;
}

// Writes the source image in the layout mmsm_unzip reads. The output goes straight to the runtime
// file of the destination, not into any image kept for it, which is why source and destination may
// be the same handle.
bool mmsm_zip(int destination, int source)
{
    KV_FH_str* slot = slot_of(source);
    if (!in_memory(slot) || slot->length < KV_HEADER::kSize)
        return false;
    // Without the library's magic the packed mark would not be seen on reading, and the file
    // would come back as its packed bytes: refuse rather than write what cannot be read.
    if (slot->buffer[0] != 'K' || slot->buffer[1] != 'V')
        return false;
    KV_HEADER header;
    std::memcpy(&header, slot->buffer, KV_HEADER::kSize);
    std::uint64_t head = header.size_of_ex();
    if (slot->length < head)
        return false;
    std::uint64_t rest = slot->length - head;
    // Takes the larger of two worst-case estimates, because compress2 fails if the buffer is too
    // small; for 100000 bytes the first gives 100112. compress2 then replaces packed_size with the
    // real size, which the write below relies on.
    uLongf packed_size = static_cast<uLongf>(std::max<std::uint64_t>(rest + rest / 1000 + 12, compressBound(static_cast<uLong>(rest))));
    unsigned char* packed = static_cast<unsigned char*>(std::malloc(packed_size));
    if (packed == nullptr)
        return false;
    bool done = compress2(packed, &packed_size, slot->buffer + head, static_cast<uLong>(rest), 1) == Z_OK;
    if (done) {
        apply_mask(packed, packed_size);
        // Set only once compression has succeeded. It is set in the image itself, so the image
        // keeps the mark afterwards.
        slot->buffer[kFlagsOffset] |= KV_HEADER::kPacked;
        done = kvfl_lwrite(destination, 0, slot->buffer, head) == static_cast<int>(head) &&
               kvfl_write(destination, packed, packed_size) == static_cast<int>(packed_size) &&
               kvfl_chsize(destination, head + packed_size) == 0;
        if (done)
            kvfl_commit_file(destination);
    }
    std::free(packed);
    return done;
}

// Concerns direct files only; an image reaches the disk through mmsm_save_file.
void mmsm_commit_file(int handle)
{
    KV_FH_str* slot = slot_of(handle);
    if (slot != nullptr && slot->type == MMSM_FILE_DIRECT)
        kvfl_commit_file(handle);
}

// An unknown handle answers 0, the same as the end of the file.
long long mmsm_read(int handle, void* data, unsigned long long count)
{
    KV_FH_str* slot = slot_of(handle);
    if (slot == nullptr)
        return 0;
    if (slot->type == MMSM_FILE_DIRECT)
        return kvfl_read(handle, data, count);
    return static_cast<long long>(mmsm_read__(slot, data, count));
}

// Moves the image's one position, shared by reading and writing, to the offset and then past the
// bytes read. A later mmsm_read continues from there.
long long mmsm_lread(int handle, unsigned long long offset, void* data, unsigned long long count)
{
    KV_FH_str* slot = slot_of(handle);
    if (slot == nullptr)
        return 0;
    if (slot->type == MMSM_FILE_DIRECT)
        return kvfl_lread(handle, offset, data, count);
    slot->position = offset;
    return static_cast<long long>(mmsm_read__(slot, data, count));
}

long long mmsm_write(int handle, const void* data, unsigned long long count)
{
    KV_FH_str* slot = slot_of(handle);
    if (slot == nullptr)
        return 0;
    if (slot->type == MMSM_FILE_DIRECT)
        return kvfl_write(handle, data, count);
    // Marked before the write, so the image counts as dirty even if growing it throws.
    slot->dirty = true;
    return static_cast<long long>(mmsm_write__(slot, data, count));
}

long long mmsm_lwrite(int handle, unsigned long long offset, const void* data, unsigned long long count)
{
    KV_FH_str* slot = slot_of(handle);
    if (slot == nullptr)
        return 0;
    if (slot->type == MMSM_FILE_DIRECT)
        return kvfl_lwrite(handle, offset, data, count);
    slot->dirty = true;
    slot->position = offset;
    return static_cast<long long>(mmsm_write__(slot, data, count));
}

long long mmsm_lseek(int handle, unsigned long long offset, int whence)
{
    KV_FH_str* slot = slot_of(handle);
    if (slot == nullptr)
        return -1;
    if (slot->type == MMSM_FILE_DIRECT) {
        std::uint32_t position = kvfl_lseek(handle, offset, whence);
        return position == 0xFFFFFFFF ? -1 : static_cast<long long>(position);
    }
    return mmsm_lseek__(handle, offset, whence);
}

long long mmsm_lseek__(int handle, unsigned long long offset, int whence)
{
    KV_FH_str* slot = slot_of(handle);
    if (slot == nullptr)
        return -1;
    // Not limited to the image: a position before the start stays there (reads answer 0), so a
    // bad seek back cannot land on real data.
    auto distance = static_cast<std::uint64_t>(static_cast<long long>(static_cast<std::int32_t>(offset & 0xFFFFFFFF)));
    // For whence 1 and 2 only the low 32 bits count, taken as a signed distance: 0xFFFFFFFC is -4,
    // so from the end of a 100-byte image it gives 96. For whence 0 the full offset is used.
    slot->position = whence == 0 ? offset : whence == 1 ? slot->position + distance : slot->length + distance;
    return static_cast<long long>(slot->position);
}

unsigned long long mmsm_get_file_offset(int handle)
{
    KV_FH_str* slot = slot_of(handle);
    if (slot == nullptr)
        return 0;
    if (slot->type == MMSM_FILE_DIRECT)
        return kvfl_tell(handle);
    return slot->position;
}

// Points into the image itself, so the pointer dies with the next reallocation or close. The limit
// is the capacity, not the length: bytes past the length are reserved room, not content. Whoever
// writes through it must call mmsm_set_dirty.
char* mmsm_get_file_buffer(int handle, unsigned long long offset)
{
    KV_FH_str* slot = slot_of(handle);
    if (!in_memory(slot) || offset > slot->capacity)
        return nullptr;
    return reinterpret_cast<char*>(slot->buffer + offset);
}

// Hands out the next bytes in place, all or nothing: with 10 bytes left, asking for 12 gives null
// and leaves the position where it was. Testing the position first keeps the subtraction from
// wrapping below zero.
void* mmsm_get_mem_buff(int handle, unsigned long long count)
{
    KV_FH_str* slot = slot_of(handle);
    if (!in_memory(slot) || slot->position > slot->length || slot->length - slot->position < count)
        return nullptr;
    void* at = slot->buffer + slot->position;
    slot->position += count;
    return at;
}

unsigned long long mmsm_filelength(int handle)
{
    KV_FH_str* slot = slot_of(handle);
    if (slot == nullptr)
        return 0;
    if (slot->type == MMSM_FILE_DIRECT)
        return kvfl_filelength(handle);
    return slot->length;
}

int mmsm_chsize(int handle, unsigned long long size)
{
    KV_FH_str* slot = slot_of(handle);
    if (slot == nullptr)
        return -1;
    if (slot->type == MMSM_FILE_DIRECT)
        return kvfl_chsize(handle, size);
    slot->dirty = true;
    if (size > slot->capacity)
        mmsm_realoc__(slot, size);
    // Shrinking keeps the old bytes in the buffer, so growing again has to zero them or they would
    // reappear as content. The position is not adjusted and may end up past the new length.
    if (size > slot->length)
        std::memset(slot->buffer + slot->length, 0, size - slot->length);
    slot->length = size;
    return 0;
}

void mmsm_realoc(int handle, unsigned long long size)
{
    // Never goes below the current length, so a small request trims spare room but no content.
    if (KV_FH_str* slot = slot_of(handle); in_memory(slot))
        mmsm_realoc__(slot, std::max<unsigned long long>(size, slot->length));
}

unsigned long long mmsm_read__(KV_FH_str* slot, void* data, unsigned long long count)
{
    // The position is unsigned, so one moved before the start is a huge number and is caught here
    // too.
    if (slot->position >= slot->length)
        return 0;
    // Shortened at the end: at position 96 of 100, a request for 10 copies 4.
    unsigned long long n = std::min<unsigned long long>(count, slot->length - slot->position);
    std::memcpy(data, slot->buffer + slot->position, n);
    slot->position += n;
    return n;
}

unsigned long long mmsm_write__(KV_FH_str* slot, const void* data, unsigned long long count)
{
    unsigned long long end = slot->position + count;
    // A position before the start (or an end past the address range) takes nothing.
    if (end < slot->position || static_cast<long long>(slot->position) < 0)
        return 0;
    // Small writes reserve ahead. At position 8000 with a capacity of 8192, writing 500 bytes asks
    // for 8000 + 1048576 = 1056576, rounded to 1056768. A write of kStep or more gets just its own
    // end, rounded up.
    if (end > slot->capacity)
        mmsm_realoc__(slot, count >= kStep ? end : slot->position + kStep);
    // A gap between the old end and the position reads as zeros.
    if (slot->position > slot->length)
        std::memset(slot->buffer + slot->length, 0, slot->position - slot->length);
    if (count > 0)
        std::memmove(slot->buffer + slot->position, data, count);
    slot->position = end;
    // Overwriting in the middle must not shorten the image.
    slot->length = std::max<std::uint64_t>(slot->length, end);
    return count;
}

// Sets the capacity only; keeping the length within it is the caller's part.
void mmsm_realoc__(KV_FH_str* slot, unsigned long long size)
{
    std::uint64_t capacity = rounded(size);
    // Handled apart because realloc with size 0 may answer null, which below would be taken for
    // lack of memory.
    if (capacity == 0) {
        std::free(slot->buffer);
        slot->buffer = nullptr;
        slot->capacity = 0;
        return;
    }
    void* grown = std::realloc(slot->buffer, capacity);
    // Checked before the slot is changed: a failed realloc leaves the old buffer valid and still
    // owned by the slot.
    if (grown == nullptr)
        throw std::bad_alloc();
    slot->buffer = static_cast<unsigned char*>(grown);
    slot->capacity = capacity;
}

// Needed after changes made through mmsm_get_file_buffer or mmsm_get_mem_buff, which the slot
// cannot notice.
void mmsm_set_dirty(int handle)
{
    if (KV_FH_str* slot = slot_of(handle))
        slot->dirty = true;
}

void mmsm_set_clean(int handle)
{
    if (KV_FH_str* slot = slot_of(handle))
        slot->dirty = false;
}

bool mmsm_is_dirty(int handle)
{
    KV_FH_str* slot = slot_of(handle);
    return slot != nullptr && slot->dirty;
}

bool mmsm_changed_lastly(int handle) { return mmsm_is_dirty(handle); }
// An unknown handle counts as clean, since it is not dirty.
bool mmsm_is_clean(int handle) { return !mmsm_is_dirty(handle); }

bool mmsm_was_changed(int handle)
{
    KV_FH_str* slot = slot_of(handle);
    return slot != nullptr && (slot->changed || slot->dirty);
}

// Sets both marks together, so false also forgets changes that were already saved.
void mmsm_set_changed(int handle, bool value)
{
    if (KV_FH_str* slot = slot_of(handle)) {
        slot->dirty = value;
        slot->changed = value;
    }
}

MMSM_FILE_type mmsm_type(int handle)
{
    KV_FH_str* slot = slot_of(handle);
    return slot != nullptr ? static_cast<MMSM_FILE_type>(slot->type) : MMSM_FILE_NONE;
}

// Answers 0 when done, 1 when writing or packing failed, 2 on a read error and 4 when the callback
// stopped the copy.
int mmsm_copy_file_h_h(int destination, int source, bool (*progress)(unsigned count, void* data), void* data)
{
    // A KV image is packed in one go, so the progress callback is not called for it.
    if (mmsm_type(source) == MMSM_FILE_KV)
        return mmsm_zip(destination, source) ? 0 : 1;
    mmsm_lseek(source, 0, 0);
    mmsm_lseek(destination, 0, 0);
    std::vector<unsigned char> buffer(kCopyStep);
    unsigned long long step = kCopyStep;
    int result = 0;
    for (;;) {
        long long n = mmsm_read(source, buffer.data(), step);
        if (n < 0) {
            result = 2;
            break;
        }
        if (n > 0 && mmsm_write(destination, buffer.data(), static_cast<unsigned long long>(n)) != n) {
            result = 1;
            break;
        }
        mmsm_set_dirty(destination);
        // Runs before the end test, so the callback also gets a last call with 0, and refusing
        // that one still gives 4.
        if (progress != nullptr && !progress(static_cast<unsigned>(n), data)) {
            result = 4;
            break;
        }
        if (n == 0)
            break;
        step = static_cast<unsigned long long>(n);
    }
    if (mmsm_type(destination) == MMSM_FILE_DIRECT)
        kvfl_commit_file(destination);
    return result;
}

// Moves the slot of `other`, image and all, to `handle`, whose own image is freed unsaved. The
// runtime files stay as they are.
void mmsm_change_file_handle(int handle, int other)
{
    if (handle < 0 || other < 0 || handle == other)
        return;
    // Growing for the larger number first puts both indexes inside the table.
    make_slot(std::max(handle, other));
    clear_slot(g_table.slots[handle]);
    g_table.slots[handle] = g_table.slots[other];
    // The buffer now belongs to the other slot; leaving the pointer here would free it twice.
    std::memset(&g_table.slots[other], 0, sizeof(KV_FH_str));
}

// Opens the file, checks its header and registers a user. On failure it answers -1, with the
// reason in kv_file_error and nothing left open.
int mmsm_open_kv_file(const char16_t* name, MMSM_FILE_type type, int access, KV_HEADER* header, int test_flags,
                      int version, KVFL_type file_type)
{
    kv_file_error = 0;
    errno = 0;
    int mode = access & 3;
    if (mode == 0 || mode == 1) {
        if (_waccess(name, 6) != 0) {
            kv_file_error = errno == ENOENT ? -1 : -9;
            return -1;
        }
    }
    int handle = mmsm_sopen(name, type, kModes[mode].oflag | 0x8000, kModes[mode].shflag, 0x180);
    if (handle < 0) {
        kv_file_error = kv_error_of_errno(errno);
        return -1;
    }
    kvfl_set_access_flags(handle, access);
    kvfl_set_status(handle, 0);
    KV_HEADER scratch;
    // The header is needed for the check even when the caller does not want it.
    KV_HEADER* target = header != nullptr ? header : &scratch;
    bool whole = mmsm_lread(handle, 0, target, KV_HEADER::kSize) == static_cast<long long>(KV_HEADER::kSize);
    kv_file_error = whole ? test_kv_header(target, test_flags, version, file_type) : -2;
    if (kv_file_error != 0) {
        // Uses the plain close, because this user has not been counted yet.
        mmsm_close(handle);
        return -1;
    }
    // close_kv_file tests the same two conditions, so that each raise is matched by one lowering;
    // change both together.
    if ((access & 0x100) == 0 && mode != 3) {
        change_user_count(handle, 1);
        // The caller's copy was read before the count went up, so it is raised separately, with
        // the same ceiling of 255.
        target->user_count = static_cast<std::uint8_t>(std::min(target->user_count + 1, 255));
    }
    return handle;
}

int close_kv_file(int handle)
{
    if (handle < 0)
        return 0;
    int access = kvfl_access_flags(handle);
    // A status other than 0 leaves the count as it stands; open and create both start with 0.
    if (kvfl_status(handle) == 0 && (access & 3) != 3 && (access & 0x100) == 0)
        change_user_count(handle, -1);
    mmsm_close(handle);
    return 0;
}

int mmsm_create_kv_file(const char16_t* name, MMSM_FILE_type type, KV_HEADER* header, int version, KVFL_type file_type)
{
    int oflag = 0x8302 | (type == MMSM_FILE_MEMORY ? KVFL_O_TEMPORARY : 0);
    int handle = mmsm_open(name, type, oflag, 0x180);
    if (handle < 0) {
        kv_file_error = -1;
        return -1;
    }
    // With these flags close_kv_file will lower the count, which matches the 1 put in the header
    // below.
    kvfl_set_access_flags(handle, 1);
    kvfl_set_status(handle, 0);
    // Fills in the caller's own header, which therefore must not be null; its remaining fields are
    // stored as passed.
    header->file_type = static_cast<std::uint8_t>(file_type);
    header->version = static_cast<std::int16_t>(version);
    header->user_count = 1;
    mmsm_lwrite(handle, 0, header, KV_HEADER::kSize);
    kv_file_error = 0;
    return handle;
}

// Mode 3 leaves the user count alone both ways, so checking does not alter the file. The answer is
// 0 for a file that passes, otherwise the error code.
int kvfl_check_file(const char16_t* name, int test_flags, KVFL_type file_type)
{
    KV_HEADER header;
    int handle = mmsm_open_kv_file(name, MMSM_FILE_DIRECT, 3, &header, test_flags, 0, file_type);
    if (handle >= 0)
        close_kv_file(handle);
    return kv_file_error;
}

int kvfl_get_access(int handle) { return kvfl_access_flags(handle) & 3; }

// Answers the old length, which is where the new space begins: growing 8192 bytes by 100 gives
// 8192. In an image the new bytes are zeros.
unsigned long long kvfl_expand_file(int handle, unsigned long long count)
{
    unsigned long long old = mmsm_filelength(handle);
    if (mmsm_chsize(handle, old + count) != 0)
        error_exit(u"expand_file");
    return old;
}

// Answers 3 if the first version is newer, 1 if it is older and 2 if they are equal. The
// sub-version counts only between equal main versions, so 2.1 against 1.9 gives 3.
int kvfl_compare_version(int version1, int sub_version1, int version2, int sub_version2)
{
    if (version1 != version2)
        return version1 > version2 ? 3 : 1;
    if (sub_version1 != sub_version2)
        return sub_version1 > sub_version2 ? 3 : 1;
    return 2;
}

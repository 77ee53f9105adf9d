#pragma once
// The mmsm_ files: one interface over a file read and written on disk (direct), one held whole in
// memory and written back on save, and one held in memory and kept on disk packed. The handles
// are those of the kvfl_ layer (FileHandles.h).
//
// The packed format: the 293-byte KV_HEADER with bit 7 of its flags byte set, its extension block
// unchanged, then the rest of the image as one zlib stream (compress2, level 1) whose first four
// bytes are XORed, as one little-endian 32-bit word, with kPackedBodyMask. A file counts as packed
// when it begins with "KV" and has that bit set; such a file must hold its header and extension
// block and a body that inflates to its end with a good checksum, or it does not open.

#include "common/KV_HEADER.h"

#include <cstdint>

enum MMSM_FILE_type { MMSM_FILE_NONE = 0, MMSM_FILE_DIRECT = 1, MMSM_FILE_MEMORY = 2, MMSM_FILE_KV = 3 };

// Ours: it only tells a packed body from a plain zlib stream at a glance.
constexpr std::uint32_t kPackedBodyMask = 0x4B56A55Au;

// The largest image a packed file unpacks to. The library's packed documents and plans are a few
// MB; a body that inflates past this is made to exhaust memory.
constexpr std::uint64_t kMaxPackedImageSize = 32ull << 20;

struct KV_FH_str {
    std::int32_t type;
    std::uint64_t position;
    unsigned char* buffer;
    std::uint64_t length;
    std::uint64_t capacity;
    bool dirty;
    bool changed;
};

// The last error of the KV_HEADER front ends: 0 success; -1 no such file or another failure; -2 to
// -6 the header test; -7 permission denied or the file in use; -9 the permission test failed;
// -10 too many open files; -11 no such file, path or folder.
extern int kv_file_error;

// -1 when the file cannot be opened, or (memory kinds) cannot be read into an image, or is packed
// where it must not be (MMSM_FILE_MEMORY) or packed badly (MMSM_FILE_KV).
int mmsm_open(const char16_t* name, MMSM_FILE_type type, int oflag, unsigned pmode);
// Sharing applies to direct files; the memory kinds open without sharing.
int mmsm_sopen(const char16_t* name, MMSM_FILE_type type, int oflag, int shflag, unsigned pmode);
// Builds the image of a packed file; false when it does not inflate whole, or its image would
// pass kMaxPackedImageSize.
bool mmsm_unzip(int handle);
// Frees the image and closes the file; unsaved changes are lost.
bool mmsm_close(int handle);

// Writes a dirty file back (a memory image whole, a packed one packed) and flushes it. False, and
// still dirty, when that fails.
bool mmsm_save_file(int handle);
// Packs the image of `source` into the kvfl_ file `destination`: compressed first, and only then
// header, extension block and body written and the file cut after them.
bool mmsm_zip(int destination, int source);
void mmsm_commit_file(int handle);

long long mmsm_read(int handle, void* data, unsigned long long count);
long long mmsm_lread(int handle, unsigned long long offset, void* data, unsigned long long count);
// Bytes between the old end and a write beyond it are zero.
long long mmsm_write(int handle, const void* data, unsigned long long count);
long long mmsm_lwrite(int handle, unsigned long long offset, const void* data, unsigned long long count);
// `offset` is signed 32-bit for whence 1 and 2; a position before the start becomes 0.
long long mmsm_lseek(int handle, unsigned long long offset, int whence);
long long mmsm_lseek__(int handle, unsigned long long offset, int whence);
unsigned long long mmsm_get_file_offset(int handle);
char* mmsm_get_file_buffer(int handle, unsigned long long offset);
// The image at the position, which moves on by `count`; null when fewer bytes remain.
void* mmsm_get_mem_buff(int handle, unsigned long long count);
unsigned long long mmsm_filelength(int handle);
// Bytes added are zero.
int mmsm_chsize(int handle, unsigned long long size);
void mmsm_realoc(int handle, unsigned long long size);
unsigned long long mmsm_read__(KV_FH_str* slot, void* data, unsigned long long count);
unsigned long long mmsm_write__(KV_FH_str* slot, const void* data, unsigned long long count);
void mmsm_realoc__(KV_FH_str* slot, unsigned long long size);

void mmsm_set_dirty(int handle);
void mmsm_set_clean(int handle);
bool mmsm_is_dirty(int handle);
bool mmsm_changed_lastly(int handle);
bool mmsm_is_clean(int handle);
bool mmsm_was_changed(int handle);
void mmsm_set_changed(int handle, bool value);
MMSM_FILE_type mmsm_type(int handle);

// 0 done; 1 a short write (or a packed copy that failed); 2 cut by a read error; 4 stopped by
// `progress`.
int mmsm_copy_file_h_h(int destination, int source, bool (*progress)(unsigned count, void* data), void* data);
void mmsm_change_file_handle(int handle, int other);

// Files with a KV_HEADER. `access` & 3 is the mode: 0 read and write shared, 1 read and write
// alone, 2 read shared for reading, 3 read shared (not counted); bit 8 leaves the user count alone.
int mmsm_open_kv_file(const char16_t* name, MMSM_FILE_type type, int access, KV_HEADER* header, int test_flags,
                      int version, KVFL_type file_type);
int close_kv_file(int handle);
int mmsm_create_kv_file(const char16_t* name, MMSM_FILE_type type, KV_HEADER* header, int version,
                        KVFL_type file_type);
int kvfl_check_file(const char16_t* name, int test_flags, KVFL_type file_type);
int kvfl_get_access(int handle);
unsigned long long kvfl_expand_file(int handle, unsigned long long count);
// 3 when the first pair is higher, 1 lower, 2 equal.
int kvfl_compare_version(int version1, int sub_version1, int version2, int sub_version2);

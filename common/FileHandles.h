#pragma once
// The kvfl_ file handles: small non-negative integers over the system's file handles, with the
// open and share flags of the C run-time, and a table that remembers the name each was opened
// with. A negative handle, or one the table never handed out, stands for no file and is answered
// harmlessly. Positions and sizes are 32-bit: a file of 4 GiB or more answers the failure values.
// Failures set errno to 2 (no such file or folder), 4 (too many open files) or 5 (permission
// denied, or the file is in use).

#include "platform/vcl/TDateTime.h"
#include "platform/win/WinTypes.h"

#include <cstdint>

class UnicodeString;

// The C run-time's open flags this layer reads.
constexpr int KVFL_O_RDONLY = 0x0;
constexpr int KVFL_O_WRONLY = 0x1;
constexpr int KVFL_O_RDWR = 0x2;
constexpr int KVFL_O_READ_DATA = 0x3;
constexpr int KVFL_O_CREAT = 0x100;
constexpr int KVFL_O_TRUNC = 0x200;
constexpr int KVFL_O_EXCL = 0x400;
constexpr int KVFL_O_BINARY = 0x8000;
constexpr int KVFL_O_TEMPORARY = 0x10000000;

// The system values of the flags.
DWORD get_desired_access(int oflag);
DWORD get_creation_disposition(int oflag);
DWORD get_flags_and_attributes(int oflag);
DWORD get_share_mode(int shflag);

// Opens without sharing; the handle, or -1 with errno 4 whatever the reason.
int kvfl_open(const char16_t* name, int oflag, unsigned pmode);
// Opens with the sharing of `shflag` (0x10 none, 0x20 read, 0x30 write, other both).
int kvfl_sopen(const char16_t* name, int oflag, int shflag, unsigned pmode);
// Takes a slot for a system handle opened elsewhere.
int register_file(HANDLE handle, const char16_t* name);
bool kvfl_close(int handle);

// Bytes read (0 at the end), -1 on failure; a count beyond the int range reads a shorter piece.
int kvfl_read(int handle, void* buffer, unsigned long long count);
int kvfl_write(int handle, const void* buffer, unsigned long long count);
int kvfl_lread(int handle, unsigned long long offset, void* buffer, unsigned long long count);
int kvfl_lwrite(int handle, unsigned long long offset, const void* buffer, unsigned long long count);
// `offset` is a signed 32-bit distance from the start (0), the position (1) or the end (2). The new
// position, or 0xFFFFFFFF.
std::uint32_t kvfl_lseek(int handle, unsigned long long offset, int whence);
std::uint32_t kvfl_tell(int handle);
// 0 for no file; 0xFFFFFFFF when the size cannot be had or does not fit 32 bits.
std::uint32_t kvfl_filelength(int handle);
// Grows or cuts the file to `size`, leaving the position there; 0, or -1.
int kvfl_chsize(int handle, unsigned long long size);
// Flushes to disk, unless the front ends marked the file read-only (access flags with 2).
void kvfl_commit_file(int handle);

// Whether a slot holds the name, compared as the file system compares names (case counts).
bool kvfl_is_opened(const char16_t* name);
// The lowest handle holding the name, or -1.
int kvfl_get_handle(const char16_t* name);
// The stored name; null for a free slot or no file.
const char16_t* kvfl_get_file_name(int handle);
// The creation time in UTC; 0 for no file or a failed call.
TDateTime kvfl_get_creation_time(int handle);
void kvfl_set_creation_time(int handle, TDateTime value);

// The access flags and header status the front ends of the memory and stream files keep per
// slot; 0 for a slot this layer opened. The getters answer 3 (read only) and -1 for no file.
void kvfl_set_access_flags(int handle, int flags);
int kvfl_access_flags(int handle);
void kvfl_set_status(int handle, int status);
int kvfl_status(int handle);

// Adds every byte of the file from `offset` on to `*sum`. False (the sum untouched when nothing
// could be read) when the buffer cannot be had or a read fails.
bool calc_file_checksum_uint32(int file, unsigned long long offset, unsigned* sum);
// Whether the file may be written: by the access flags of an open slot, else by opening it for
// appending (a file that did not exist is deleted again).
bool has_write_access(const char16_t* name);
// True when the file exists or could be created empty.
bool create_file(const char16_t* name);
// Deletes the plain files of the folder that match the mask; false at the first that cannot go.
bool remove_dir_files(const char16_t* folder, const char16_t* mask);
// Deletes the folder with everything in it, never following symbolic links; an empty name
// deletes nothing and answers false.
bool remove_directory_with_files(const UnicodeString& folder);

// The slots handed out and allocated, for tests of the table's growth.
int kvfl_table_count();
int kvfl_table_capacity();

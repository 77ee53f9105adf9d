#pragma once
// Files through the Windows API, on the Linux file system. Share modes are kept in this process
// per file identity (device and inode): an open that the other opens' sharing does not grant, or
// whose sharing does not grant what they hold, fails with ERROR_SHARING_VIOLATION before anything
// is truncated; so do deleting and renaming a file held open without FILE_SHARE_DELETE. Other
// processes are not seen. A file opened with FILE_FLAG_DELETE_ON_CLOSE goes when the last handle
// of its identity is closed. Creation times, which Linux does not let a program set, are kept in
// the user extended attribute "user.brenso.created" where the file system allows it, else for the
// life of the process; a file without one reports its birth time, else its modification time.

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_READ_DATA = 0x0001;
constexpr DWORD DELETE = 0x00010000;

constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD FILE_SHARE_DELETE = 0x4;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x100;
constexpr DWORD FILE_FLAG_DELETE_ON_CLOSE = 0x04000000;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
constexpr DWORD ERROR_HANDLE_EOF = 38;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// The security attributes and the template file are not used.
HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, void* overlapped);
// A null `distanceHigh` makes `distance` a signed 32-bit move; answers the new position's low 32
// bits, or INVALID_SET_FILE_POINTER with the last error set.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);
BOOL CloseHandle(HANDLE object);
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite);
BOOL DeleteFileW(LPCWSTR fileName);

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;
// Renames a file in one step; with MOVEFILE_REPLACE_EXISTING over an existing file (not a
// folder), which otherwise fails with ERROR_ALREADY_EXISTS. Either name held open without
// FILE_SHARE_DELETE fails with ERROR_SHARING_VIOLATION. Moves between file systems fail.
BOOL MoveFileExW(LPCWSTR existingName, LPCWSTR newName, DWORD flags);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime);

namespace win {

// The path of a UTF-16 file name on the file system (UTF-8).
std::string file_system_path(const char16_t* name);
// The last error for a failed system call's errno.
DWORD error_of_errno(int error);

// Opens as CreateFileW does and hands the descriptor to the C run-time; the share table keeps the
// open until release_descriptor, or until it finds the descriptor closed or reused. -1 with the
// last error set on failure.
int open_descriptor(const char16_t* name, DWORD access, DWORD share, DWORD disposition, DWORD flags);
// Closes the descriptor and ends its open (deleting a delete-on-close file at its last close).
int close_descriptor(int fd);
// Ends the open noted under a descriptor that was closed elsewhere (by fclose).
void forget_descriptor(int fd);
// Whether the file may be deleted or renamed now: no open of it lacks FILE_SHARE_DELETE. A path
// that names no file is allowed.
bool delete_allowed(const std::string& path);

}

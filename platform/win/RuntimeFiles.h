#pragma once
// The C run-time's wide file functions, their descriptors and path split and merge. Opens go
// through the share table of the file API (Files.h); errno carries the C run-time's numbers
// (ENOENT 2, EACCES 13 for a refused share or permission, EEXIST 17, EMFILE 24).

#include "platform/win/WinTypes.h"

#include <cstdio>

constexpr int _O_RDONLY = 0x0000;
constexpr int _O_WRONLY = 0x0001;
constexpr int _O_RDWR = 0x0002;
constexpr int _O_APPEND = 0x0008;
constexpr int _O_TEMPORARY = 0x0040;
constexpr int _O_CREAT = 0x0100;
constexpr int _O_TRUNC = 0x0200;
constexpr int _O_EXCL = 0x0400;
constexpr int _O_TEXT = 0x4000;
constexpr int _O_BINARY = 0x8000;

constexpr int _SH_DENYRW = 0x10;
constexpr int _SH_DENYWR = 0x20;
constexpr int _SH_DENYRD = 0x30;
constexpr int _SH_DENYNO = 0x40;

constexpr int _MAX_DRIVE = 3;
constexpr int _MAX_DIR = 256;
constexpr int _MAX_FNAME = 256;
constexpr int _MAX_EXT = 256;

// The sharing a share flag grants others: 0x10 none, 0x20 read, 0x30 write, any other both.
DWORD share_mode_of(int shflag);

int _wopen(const char16_t* name, int oflag, int pmode = 0);
int _wsopen(const char16_t* name, int oflag, int shflag, int pmode = 0);
// Modes "r", "w", "a", each with an optional "+" and "b" or "t"; shared for reading and writing.
std::FILE* _wfopen(const char16_t* name, const char16_t* mode);
// Closes a stream of _wfopen and ends its open in the share table.
int fclose_shared(std::FILE* stream);
// Mode 0 existence, 2 write, 4 read, 6 both: 0, or -1 with errno.
int _waccess(const char16_t* name, int mode);
// Refused with EACCES while the file is open without delete sharing.
int _wremove(const char16_t* name);
// Never replaces an existing target (EEXIST); refused with EACCES while the file is open without
// delete sharing.
int _wrename(const char16_t* oldName, const char16_t* newName);
int _wmkdir(const char16_t* name);
int _wchdir(const char16_t* name);
// The current folder; null (errno ERANGE) when it does not fit `size` characters.
char16_t* _wgetcwd(char16_t* buffer, int size);

int _read(int fd, void* buffer, unsigned count);
int _write(int fd, const void* buffer, unsigned count);
long _lseek(int fd, long offset, int origin);
long _filelength(int fd);
int _close(int fd);

// Splits a path into drive (always empty: there are no drive letters), folder (up to the last '/'
// or '\'), name and extension (from the last '.' of the file part); null parts are skipped. The
// buffers hold _MAX_DRIVE, _MAX_DIR, _MAX_FNAME and _MAX_EXT characters; longer parts are cut.
void _wsplitpath(const char16_t* path, char16_t* drive, char16_t* dir, char16_t* fname, char16_t* ext);
// Joins the parts: a drive's letter and ':', the folder with a '/' added when it ends in neither
// '/' nor '\', the name, the extension with a '.' put in front when it has none. Null parts are
// skipped. `path` holds MAX_PATH characters; what does not fit is cut.
void _wmakepath(char16_t* path, const char16_t* drive, const char16_t* dir, const char16_t* fname,
                const char16_t* ext);

constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
// Answers the mode before; there are no critical-error boxes to suppress here.
UINT SetErrorMode(UINT mode);

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_CDROM = 5;
// A fake drive list: C is a fixed drive whose root is "/"; tests add others.
DWORD GetLogicalDrives();
// The type of "X:\" (or "X:/", "X:"); DRIVE_NO_ROOT_DIR for a letter not in the list.
UINT GetDriveTypeA(LPCSTR rootPath);

constexpr UINT FO_DELETE = 0x0003;
constexpr WORD FOF_SILENT = 0x0004;
constexpr WORD FOF_NOCONFIRMATION = 0x0010;
constexpr WORD FOF_NOERRORUI = 0x0400;

struct SHFILEOPSTRUCTW {
    HWND hwnd;
    UINT wFunc;
    const char16_t* pFrom;  // paths, each ended by NUL, the list by a second NUL
    const char16_t* pTo;
    WORD fFlags;
    BOOL fAnyOperationsAborted;
    void* hNameMappings;
    const char16_t* lpszProgressTitle;
};
// FO_DELETE only: deletes each path with everything below it, never following symbolic links
// (a link is removed, not what it points to). 0 on success; an empty list or another operation
// answers ERROR_INVALID_PARAMETER, a path that cannot be deleted the system's error.
int SHFileOperationW(SHFILEOPSTRUCTW* operation);

namespace win_testing {
// Adds a drive of that type for the letter (A to Z), whose root is `root`; type 0 removes it.
void set_drive(char letter, UINT type);
}

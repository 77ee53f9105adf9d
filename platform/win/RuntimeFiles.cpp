/*
 * Provides the wide-character run-time file calls, path splitting and joining, and some drive and
 * shell calls on top of POSIX. _wopen, _wsopen and _wfopen all go through open_with, which turns
 * the run-time's flags into access, share and disposition values for win::open_descriptor and a
 * failure's last error into errno. Descriptors opened this way end through _close or
 * fclose_shared, so that the win layer hears of it. _wremove and _wrename ask win::delete_allowed
 * before they touch the entry. The drive table and the error mode are shared by the whole process.
 */
#include "platform/win/RuntimeFiles.h"

#include "platform/win/CodePages.h"
#include "platform/win/Files.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

namespace {

// Slot 0 is drive A and slot 25 is Z; a type of 0 means there is no such drive. Only C exists at
// first, until win_testing::set_drive changes the table.
std::array<UINT, 26>& drive_types()
{
    static std::array<UINT, 26> types = [] {
        std::array<UINT, 26> initial{};
        initial['C' - 'A'] = DRIVE_FIXED;
        return initial;
    }();
    return types;
}

UINT g_error_mode = 0;

// The C run-time's errno of the file API's last error.
int errno_of_last_error()
{
    // Must run before anything else sets the last error. Codes not listed, such as a sharing
    // violation, come out as EACCES.
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_DISK_FULL:
        return ENOSPC;
    default:
        return EACCES;
    }
}

DWORD access_of(int oflag)
{
    // The access mode is a number in the two low bits, not a set of flags, so it is masked and
    // compared as a whole.
    switch (oflag & 3) {
    case _O_WRONLY:
        return GENERIC_WRITE;
    case _O_RDWR:
        return GENERIC_READ | GENERIC_WRITE;
    default:
        return GENERIC_READ;
    }
}

DWORD disposition_of(int oflag)
{
    bool create = (oflag & _O_CREAT) != 0;
    bool truncate = (oflag & _O_TRUNC) != 0;
    // _O_EXCL counts only together with _O_CREAT, and then _O_TRUNC no longer matters, as a new
    // file is empty. Without it, _O_CREAT | _O_TRUNC gives CREATE_ALWAYS, and _O_TRUNC alone gives
    // TRUNCATE_EXISTING.
    if (create && (oflag & _O_EXCL) != 0)
        return CREATE_NEW;
    if (create)
        return truncate ? CREATE_ALWAYS : OPEN_ALWAYS;
    return truncate ? TRUNCATE_EXISTING : OPEN_EXISTING;
}

int open_with(const char16_t* name, int oflag, DWORD share)
{
    DWORD flags = (oflag & _O_TEMPORARY) != 0 ? FILE_FLAG_DELETE_ON_CLOSE : 0;
    int fd = win::open_descriptor(name, access_of(oflag), share, disposition_of(oflag), flags);
    if (fd < 0) {
        errno = errno_of_last_error();
        return -1;
    }
    // Neither access nor disposition can express appending, so it is set on the open descriptor;
    // each write then goes to the end of the file, wherever the offset was moved.
    if ((oflag & _O_APPEND) != 0)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_APPEND);
    return fd;
}

std::string path_of(const char16_t* name) { return win::file_system_path(name); }

template<typename Char>
std::size_t length_of(const Char* text)
{
    std::size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

// Copies a part into a buffer of `size` characters, cut to fit.
void put_part(char16_t* dest, std::u16string_view part, std::size_t size)
{
    // Null means the caller does not want this part. `size` counts the terminator and must be at
    // least 1, or size - 1 would wrap around.
    if (dest == nullptr)
        return;
    std::size_t n = std::min(part.size(), size - 1);
    part.copy(dest, n);
    dest[n] = u'\0';
}

// remove deletes files and emptied folders alike. A nonzero result stops the nftw walk and becomes
// its return value.
int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

}

DWORD share_mode_of(int shflag)
{
    // The deny modes are turned into what stays shared: denying writes leaves FILE_SHARE_READ, and
    // denying both leaves 0. Other values share both.
    switch (shflag & 0x70) {
    case _SH_DENYRW:
        return 0;
    case _SH_DENYWR:
        return FILE_SHARE_READ;
    case _SH_DENYRD:
        return FILE_SHARE_WRITE;
    default:
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    }
}

int _wopen(const char16_t* name, int oflag, int) { return open_with(name, oflag, FILE_SHARE_READ | FILE_SHARE_WRITE); }

int _wsopen(const char16_t* name, int oflag, int shflag, int) { return open_with(name, oflag, share_mode_of(shflag)); }

std::FILE* _wfopen(const char16_t* name, const char16_t* mode)
{
    if (name == nullptr || mode == nullptr || (mode[0] != u'r' && mode[0] != u'w' && mode[0] != u'a')) {
        errno = EINVAL;
        return nullptr;
    }
    bool plus = false;
    // The plus may stand anywhere after the first letter, so "rb+" and "r+b" mean the same; other
    // letters are ignored.
    for (const char16_t* p = mode + 1; *p != u'\0'; ++p)
        plus = plus || *p == u'+';
    int oflag = plus ? _O_RDWR : (mode[0] == u'r' ? _O_RDONLY : _O_WRONLY);
    if (mode[0] == u'w')
        oflag |= _O_CREAT | _O_TRUNC;
    if (mode[0] == u'a')
        oflag |= _O_CREAT | _O_APPEND;
    int fd = open_with(name, oflag, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (fd < 0)
        return nullptr;
    // fdopen does not create or truncate, since open_with has done that already; it needs only the
    // letter and the plus.
    std::string narrow(1, static_cast<char>(mode[0]));
    if (plus)
        narrow += '+';
    std::FILE* stream = fdopen(fd, narrow.c_str());
    if (stream == nullptr) {
        // Closing the descriptor may change errno, so the error of fdopen is kept across it.
        int error = errno;
        win::close_descriptor(fd);
        errno = error;
    }
    return stream;
}

int fclose_shared(std::FILE* stream)
{
    if (stream == nullptr)
        return EOF;
    // The descriptor is read first, because the stream is gone after fclose. fclose closes the
    // descriptor itself, hence win::forget_descriptor and not win::close_descriptor.
    int fd = fileno(stream);
    int result = std::fclose(stream);
    win::forget_descriptor(fd);
    return result;
}

int _waccess(const char16_t* name, int mode)
{
    // Bit 2 asks for writing and bit 4 for reading, so 6 asks for both; with neither, only
    // existence is tested.
    int wanted = F_OK;
    if ((mode & 2) != 0)
        wanted |= W_OK;
    if ((mode & 4) != 0)
        wanted |= R_OK;
    return access(path_of(name).c_str(), wanted) == 0 ? 0 : -1;
}

int _wremove(const char16_t* name)
{
    std::string path = path_of(name);
    if (!win::delete_allowed(path)) {
        errno = EACCES;
        return -1;
    }
    return ::unlink(path.c_str());
}

int _wrename(const char16_t* oldName, const char16_t* newName)
{
    std::string from = path_of(oldName);
    std::string to = path_of(newName);
    if (!win::delete_allowed(from)) {
        errno = EACCES;
        return -1;
    }
    // A plain rename would silently replace an existing target; with this flag the kernel refuses
    // it with EEXIST in a single step.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // These two can mean that the flag is not supported; any other error is the final answer.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the no-replace rename: the target is tested first.
    struct stat info {};
    // lstat does not follow links, so a dangling link also counts as a taken name.
    if (lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

int _wmkdir(const char16_t* name) { return ::mkdir(path_of(name).c_str(), 0777); }

int _wchdir(const char16_t* name) { return ::chdir(path_of(name).c_str()); }

char16_t* _wgetcwd(char16_t* buffer, int size)
{
    char path[PATH_MAX];
    if (getcwd(path, sizeof path) == nullptr)
        return nullptr;
    std::u16string wide = win::utf8_to_utf16(path);
    // `size` counts the terminator, so a path of 9 characters needs 10. A null buffer is refused;
    // none is allocated for the caller.
    if (buffer == nullptr || size <= 0 || wide.size() >= static_cast<std::size_t>(size)) {
        errno = ERANGE;
        return nullptr;
    }
    wide.copy(buffer, wide.size());
    buffer[wide.size()] = u'\0';
    return buffer;
}

// The count is capped at INT_MAX so that the result fits an int; a larger request ends as a short
// read.
int _read(int fd, void* buffer, unsigned count) { return static_cast<int>(::read(fd, buffer, std::min(count, INT_MAX + 0u))); }

int _write(int fd, const void* buffer, unsigned count)
{
    return static_cast<int>(::write(fd, buffer, std::min(count, INT_MAX + 0u)));
}

long _lseek(int fd, long offset, int origin) { return static_cast<long>(::lseek(fd, offset, origin)); }

long _filelength(int fd)
{
    struct stat info {};
    return fstat(fd, &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

int _close(int fd) { return win::close_descriptor(fd); }

void _wsplitpath(const char16_t* path, char16_t* drive, char16_t* dir, char16_t* fname, char16_t* ext)
{
    std::u16string_view all = path != nullptr ? std::u16string_view(path) : std::u16string_view();
    std::size_t slash = all.find_last_of(u"/\\");
    // The directory keeps its last slash, and the dot is sought only after it, so a dotted folder
    // gives no extension: "/a.d/b.tar.gz" splits into "/a.d/", "b.tar" and ".gz". The drive part
    // is left empty, and a drive letter before a slash stays in the directory.
    std::size_t name_start = slash == std::u16string_view::npos ? 0 : slash + 1;
    std::u16string_view file = all.substr(name_start);
    std::size_t dot = file.find_last_of(u'.');
    put_part(drive, u"", _MAX_DRIVE);
    put_part(dir, all.substr(0, name_start), _MAX_DIR);
    put_part(fname, dot == std::u16string_view::npos ? file : file.substr(0, dot), _MAX_FNAME);
    put_part(ext, dot == std::u16string_view::npos ? std::u16string_view() : file.substr(dot), _MAX_EXT);
}

void _wmakepath(char16_t* path, const char16_t* drive, const char16_t* dir, const char16_t* fname,
                const char16_t* ext)
{
    // Separators are added only where missing: "C", "a", "b" and "txt" make "C:a/b.txt". The text
    // is built apart from `path`, so `path` may also be one of the inputs, and is cut to MAX_PATH
    // - 1 characters at the end.
    std::u16string out;
    if (drive != nullptr && drive[0] != u'\0') {
        out += drive[0];
        out += u':';
    }
    if (dir != nullptr && dir[0] != u'\0') {
        out += dir;
        if (out.back() != u'/' && out.back() != u'\\')
            out += u'/';
    }
    if (fname != nullptr)
        out += fname;
    if (ext != nullptr && ext[0] != u'\0') {
        if (ext[0] != u'.')
            out += u'.';
        out += ext;
    }
    put_part(path, out, MAX_PATH);
}

UINT SetErrorMode(UINT mode)
{
    UINT previous = g_error_mode;
    g_error_mode = mode;
    return previous;
}

DWORD GetLogicalDrives()
{
    DWORD bits = 0;
    for (std::size_t i = 0; i < drive_types().size(); ++i) {
        if (drive_types()[i] != 0)
            bits |= DWORD{1} << i;
    }
    return bits;
}

UINT GetDriveTypeA(LPCSTR rootPath)
{
    // The characters are tested in order, so an empty text is never read past its terminator.
    if (rootPath == nullptr || rootPath[0] == '\0' || rootPath[1] != ':')
        return DRIVE_NO_ROOT_DIR;
    char letter = rootPath[0];
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 32);
    // The range test must come first, as it keeps the table index within 0 to 25.
    if (letter < 'A' || letter > 'Z' || drive_types()[static_cast<std::size_t>(letter - 'A')] == 0)
        return DRIVE_NO_ROOT_DIR;
    return drive_types()[static_cast<std::size_t>(letter - 'A')];
}

int SHFileOperationW(SHFILEOPSTRUCTW* operation)
{
    if (operation == nullptr || operation->wFunc != FO_DELETE || operation->pFrom == nullptr ||
        operation->pFrom[0] == u'\0')
        return static_cast<int>(ERROR_INVALID_PARAMETER);
    // pFrom is a run of names, each with its own NUL, ended by an empty name, so even a single
    // name needs a second NUL. An error ends the loop at once, and the entries before it stay
    // deleted.
    for (const char16_t* entry = operation->pFrom; *entry != u'\0'; entry += length_of(entry) + 1) {
        std::string path = path_of(entry);
        struct stat info {};
        // lstat sees a link to a folder as a link, so it is unlinked below and its target is not
        // walked.
        if (lstat(path.c_str(), &info) != 0)
            return static_cast<int>(ERROR_FILE_NOT_FOUND);
        if (!S_ISDIR(info.st_mode)) {
            if (!win::delete_allowed(path))
                return static_cast<int>(ERROR_SHARING_VIOLATION);
            if (::unlink(path.c_str()) != 0)
                return static_cast<int>(win::error_of_errno(errno));
            continue;
        }
        // Depth first and physical: links are removed themselves, never what they point to.
        if (nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS) != 0)
            return static_cast<int>(win::error_of_errno(errno));
    }
    return 0;
}

namespace win_testing {
void set_drive(char letter, UINT type)
{
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 32);
    // Other characters are ignored; a type of 0 takes the drive away.
    if (letter >= 'A' && letter <= 'Z')
        drive_types()[static_cast<std::size_t>(letter - 'A')] = type;
}
}

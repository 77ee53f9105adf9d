/*
 * Carries out Windows-style file calls with Linux system calls and adds the sharing rules Linux
 * lacks. Handle opens and C run-time descriptor opens both go through open_file, which checks the
 * new open against a table keyed by device and inode, then registers it there. Reads, writes,
 * seeks and time calls first look the handle up in the set of live objects and then use its
 * descriptor. Closing must end the registered open as well, because the last one to end carries
 * out a pending delete and removes the table entry. Deleting and renaming consult the same table.
 */
#include "platform/win/Files.h"

#include "platform/win/CodePages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace {

// 100-nanosecond steps from 1 January 1601 to 1 January 1970.
constexpr std::uint64_t kUnixEpochTicks = 116444736000000000ull;
constexpr const char* kCreationAttribute = "user.brenso.created";

// Names a file by what it is, not by its path, so two paths or hard links to one inode share one
// entry. The defaulted comparison gives the order the maps need and the inequality that sweep
// uses.
struct Identity {
    dev_t device;
    ino_t inode;
    auto operator<=>(const Identity&) const = default;
};

// One open of a file, by a handle or a C run-time descriptor.
struct Open {
    // Never reused within the process, so end_open removes exactly one entry even when several
    // opens of a file have the same access and sharing.
    std::uint64_t id;
    DWORD access;
    DWORD share;
    int descriptor;  // -1 for a handle's open
};

// The entry lasts as long as the file has a registered open; end_open erases it with the last one.
struct FileOpens {
    std::vector<Open> opens;
    std::string delete_path;  // set when an open asked to delete the file at the last close
};

// A HANDLE is a pointer to one of these. The identity and the open's id are kept here so that
// CloseHandle can still find the table entry once the descriptor is closed.
struct FileObject {
    int fd;
    Identity identity;
    std::uint64_t open_id;
};

std::map<Identity, FileOpens>& opens_by_file()
{
    static std::map<Identity, FileOpens> table;
    return table;
}

// Holds the handles that are open now. object_of searches it by pointer value, so a handle already
// closed is refused without its freed memory being read.
std::set<FileObject*>& file_objects()
{
    static std::set<FileObject*> objects;
    return objects;
}

// Creation times set where the file system keeps no attribute, for the life of the process.
std::map<Identity, std::uint64_t>& kept_creation_times()
{
    static std::map<Identity, std::uint64_t> times;
    return times;
}

// Leads from a descriptor number to its open, since the C run-time hands back only the number when
// it closes. Handle opens are not entered here.
std::map<int, std::pair<Identity, std::uint64_t>>& descriptor_opens()
{
    static std::map<int, std::pair<Identity, std::uint64_t>> opens;
    return opens;
}

std::uint64_t g_next_open = 1;

Identity identity_of(const struct stat& info) { return {info.st_dev, info.st_ino}; }

// FILE_READ_DATA counts as reading too, so an open that asks for that right alone still needs the
// others to share reading.
bool reads(DWORD access) { return (access & (GENERIC_READ | FILE_READ_DATA)) != 0; }
bool writes(DWORD access) { return (access & GENERIC_WRITE) != 0; }
bool deletes(DWORD access) { return (access & DELETE) != 0; }

// Sharing has to agree both ways: the first three tests ask whether the held open allows what the
// new one wants, the last three whether the new one allows what the held one has. For example, a
// reader holding the file with FILE_SHARE_READ blocks a GENERIC_WRITE open whatever that open
// shares; a new reader that shares nothing is blocked as well, because the holder reads.
bool conflict(const Open& held, DWORD access, DWORD share)
{
    return (reads(access) && (held.share & FILE_SHARE_READ) == 0) ||
           (writes(access) && (held.share & FILE_SHARE_WRITE) == 0) ||
           (deletes(access) && (held.share & FILE_SHARE_DELETE) == 0) ||
           (reads(held.access) && (share & FILE_SHARE_READ) == 0) ||
           (writes(held.access) && (share & FILE_SHARE_WRITE) == 0) ||
           (deletes(held.access) && (share & FILE_SHARE_DELETE) == 0);
}

// Drops the opens of C run-time descriptors that were closed, or now name another file.
void sweep(const Identity& identity)
{
    auto found = opens_by_file().find(identity);
    if (found == opens_by_file().end())
        return;
    std::vector<Open>& opens = found->second.opens;
    for (auto it = opens.begin(); it != opens.end();) {
        struct stat info {};
        // A failing fstat means the number is closed, and a different identity means it was handed
        // out again for another file. Opens with descriptor -1 belong to handles and stay until
        // CloseHandle ends them.
        bool gone = it->descriptor >= 0 && (fstat(it->descriptor, &info) != 0 || identity_of(info) != identity);
        if (gone) {
            descriptor_opens().erase(it->descriptor);
            // erase returns the next element, so the iterator moves forward only in the other
            // branch.
            it = opens.erase(it);
        } else {
            ++it;
        }
    }
}

// Answers true when the new open may go ahead. The sweep comes first, so that a descriptor closed
// behind the table's back, for instance by fclose, does not cause a false sharing violation.
bool shared_with_others(const Identity& identity, DWORD access, DWORD share)
{
    sweep(identity);
    auto found = opens_by_file().find(identity);
    if (found == opens_by_file().end())
        return true;
    for (const Open& held : found->second.opens) {
        if (conflict(held, access, share))
            return false;
    }
    return true;
}

// Ends one open; at the file's last open a pending delete happens.
void end_open(const Identity& identity, std::uint64_t open_id)
{
    auto found = opens_by_file().find(identity);
    if (found == opens_by_file().end())
        return;
    std::vector<Open>& opens = found->second.opens;
    std::erase_if(opens, [&](const Open& open) { return open.id == open_id; });
    // Stale descriptor opens are dropped before the emptiness test, otherwise one of them would
    // hold back the pending delete. The sweep empties the vector at most and leaves the map entry
    // in place, so `found` stays valid.
    sweep(identity);
    if (!found->second.opens.empty())
        return;
    if (!found->second.delete_path.empty()) {
        ::unlink(found->second.delete_path.c_str());
        // The file system may give the inode number to a new file later, which would then inherit
        // the kept creation time.
        kept_creation_times().erase(identity);
    }
    opens_by_file().erase(found);
}

// Tells a missing file from a missing folder, which ENOENT alone does not. For "a/b.txt" it tests
// "a", for "/b.txt" it tests "/", and a bare name lies in the current folder and passes.
bool parent_exists(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return true;
    std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    struct stat info {};
    return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// One tick is 100 nanoseconds: 1.5 seconds after the start of 1970 gives the epoch constant plus
// 15000000. What is left below 100 nanoseconds is dropped.
std::uint64_t ticks_of(const struct timespec& time)
{
    return kUnixEpochTicks + static_cast<std::uint64_t>(time.tv_sec) * 10000000ull +
           static_cast<std::uint64_t>(time.tv_nsec) / 100;
}

struct timespec timespec_of(std::uint64_t ticks)
{
    struct timespec time {};
    // Times before 1970 are clamped to its start, since the unsigned subtraction would otherwise
    // wrap to a huge value.
    std::uint64_t since = ticks > kUnixEpochTicks ? ticks - kUnixEpochTicks : 0;
    time.tv_sec = static_cast<time_t>(since / 10000000ull);
    // The remainder is below 10000000 ticks, so the product stays under one second: 15000000 ticks
    // past the epoch become 1 second and 500000000 nanoseconds.
    time.tv_nsec = static_cast<long>(since % 10000000ull * 100);
    return time;
}

FILETIME filetime_of(std::uint64_t ticks) { return {DWORD(ticks & 0xFFFFFFFF), DWORD(ticks >> 32)}; }
std::uint64_t ticks_of(const FILETIME& time) { return std::uint64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime; }

// Tries the sources from the most to the least exact: the stored attribute, the time kept in this
// process, the file system's birth time, and last the modification time. An attribute that is not
// exactly eight bytes long is passed over.
std::uint64_t creation_ticks(int fd, const Identity& identity, const struct stat& info)
{
    unsigned char bytes[8];
    if (fgetxattr(fd, kCreationAttribute, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes)) {
        std::uint64_t ticks = 0;
        // The lowest byte is stored first, so reading starts from the last one. This must mirror
        // the loop in set_creation_ticks whatever the machine's byte order.
        for (int i = 7; i >= 0; --i)
            ticks = ticks << 8 | bytes[i];
        return ticks;
    }
    if (auto kept = kept_creation_times().find(identity); kept != kept_creation_times().end())
        return kept->second;
    struct statx extended {};
    // The call can succeed on a file system that records no birth time, so the returned mask has
    // to be checked too.
    if (statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &extended) == 0 && (extended.stx_mask & STATX_BTIME) != 0) {
        struct timespec birth {};
        birth.tv_sec = extended.stx_btime.tv_sec;
        birth.tv_nsec = extended.stx_btime.tv_nsec;
        return ticks_of(birth);
    }
    return ticks_of(info.st_mtim);
}

void set_creation_ticks(int fd, const Identity& identity, std::uint64_t ticks)
{
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(ticks >> (8 * i));
    // Once the attribute is written the copy in memory is no longer needed; if the write fails,
    // the time lives in memory only.
    if (fsetxattr(fd, kCreationAttribute, bytes, sizeof bytes, 0) == 0)
        kept_creation_times().erase(identity);
    else
        kept_creation_times()[identity] = ticks;
}

// Each handle call starts here. A null, invalid, unknown or already closed handle gives null with
// ERROR_INVALID_HANDLE set, so callers need only return their failure value.
FileObject* object_of(HANDLE handle)
{
    auto* object = static_cast<FileObject*>(handle);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || file_objects().count(object) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object;
}

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
long days_from_civil(long year, unsigned month, unsigned day)
{
    // Counts years from March, which puts the leap day at the end of the year; January and
    // February therefore belong to the year before. For 1970-01-01 the year becomes 1969, the day
    // of the year 306 and the day of the era 135080, and 4 * 146097 + 135080 - 719468 is 0.
    year -= month <= 2;
    // Division rounds toward zero, so negative years are shifted by 399 to round down instead:
    // year -1 falls in era -1, not era 0.
    const long era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    // Gives the days before a month counted from March without a table: April is month 1 and (153
    // + 2) / 5 is 31, May is month 2 and (306 + 2) / 5 is 61.
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + static_cast<long>(day_of_era) - 719468;
}

void civil_from_days(long days, long& year, unsigned& month, unsigned& day)
{
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const auto day_of_era = static_cast<unsigned>(days - era * 146097);
    // The corrections take out the leap days so that dividing by 365 does not run into the next
    // year too early. Day 1460 is the 29 February that ends year 3: (1460 - 1) / 365 is 3, where
    // 1460 / 365 would give 4.
    const unsigned year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const unsigned mp = (5 * day_of_year + 2) / 153;
    day = day_of_year - (153 * mp + 2) / 5 + 1;
    // Turns the month counted from March back into a calendar month: 0 to 9 become March to
    // December, 10 and 11 become January and February, for which the year below goes up by one.
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<long>(year_of_era) + era * 400 + (month <= 2);
}

// The shared part of CreateFileW and the C run-time's opens: a descriptor and its registered open.
int open_file(const char16_t* name, DWORD access, DWORD share, DWORD disposition, DWORD flags, Identity& identity,
              std::uint64_t& open_id)
{
    if (name == nullptr || disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    std::string path = win::file_system_path(name);
    bool delete_on_close = (flags & FILE_FLAG_DELETE_ON_CLOSE) != 0;
    // A delete-on-close open counts as holding DELETE, so it is refused unless the other opens
    // share deletion, and later opens must share it in turn.
    DWORD held = access | (delete_on_close ? DELETE : 0);
    struct stat info {};
    bool exists = stat(path.c_str(), &info) == 0;
    // A folder, FIFO or device is no file of the program's: refused as Windows refuses a folder.
    if (exists && !S_ISREG(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    if (exists && disposition == CREATE_NEW) {
        SetLastError(ERROR_FILE_EXISTS);
        return -1;
    }
    if (!exists && (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING)) {
        // ERROR_PATH_NOT_FOUND means that the folder itself is missing.
        SetLastError(parent_exists(path) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        return -1;
    }
    // Sharing is settled before the file is touched, so a refused open truncates nothing.
    if (exists && !shared_with_others(identity_of(info), held, share)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return -1;
    }
    int mode = writes(access) ? (reads(access) ? O_RDWR : O_WRONLY) : O_RDONLY;
    // O_EXCL makes the system refuse a file that appeared after the look above, so CREATE_NEW
    // never opens an existing one. O_TRUNC is used for no disposition; truncation waits until
    // sharing is settled.
    if (disposition == CREATE_NEW)
        mode |= O_CREAT | O_EXCL;
    else if (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)
        mode |= O_CREAT;
    // Without blocking: a FIFO put in the file's place since the look above must not hang the open.
    int fd = ::open(path.c_str(), mode | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        DWORD error = win::error_of_errno(errno);
        if (error == ERROR_FILE_NOT_FOUND && !parent_exists(path))
            error = ERROR_PATH_NOT_FOUND;
        SetLastError(error);
        return -1;
    }
    // The system just handed out this number, so an open still noted under it is over.
    win::forget_descriptor(fd);
    // The name may have come to mean something else between the look and the open, so the type is
    // checked again on the descriptor, which can no longer change its file.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    // O_NONBLOCK was wanted for the open alone; reads and writes from here on use ordinary
    // blocking mode.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    identity = identity_of(info);
    // A name that was missing at the first look may by now lead to a file with registered opens,
    // and that case has not been checked yet.
    if (!exists && !shared_with_others(identity, held, share)) {
        ::close(fd);
        SetLastError(ERROR_SHARING_VIOLATION);
        return -1;
    }
    if (exists && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) && ftruncate(fd, 0) != 0) {
        DWORD error = win::error_of_errno(errno);
        ::close(fd);
        SetLastError(error);
        return -1;
    }
    // Registration comes last, after every step that can fail, so no failing path has a table
    // entry to undo. The open starts as a handle's, with -1; open_descriptor fills in the number.
    open_id = g_next_open++;
    FileOpens& file = opens_by_file()[identity];
    file.opens.push_back({open_id, held, share, -1});
    if (delete_on_close)
        file.delete_path = path;
    // The last error is set on success too: a caller learns from ERROR_ALREADY_EXISTS that
    // CREATE_ALWAYS or OPEN_ALWAYS found a file and did not make one.
    SetLastError(exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                         : ERROR_SUCCESS);
    return fd;
}

}

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, void*, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE)
{
    // open_file fills in both values, and the new object carries them until CloseHandle.
    Identity identity{};
    std::uint64_t open_id = 0;
    int fd = open_file(fileName, desiredAccess, shareMode, creationDisposition, flagsAndAttributes, identity, open_id);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    auto* object = new FileObject{fd, identity, open_id};
    file_objects().insert(object);
    return object;
}

// Repeats short reads until the count is met or the file ends. The end of the file is no failure:
// asking for 16 bytes where 10 are left returns TRUE with 10 in `read`, and the next call returns
// TRUE with 0. After an error `read` stays 0, even if some bytes had arrived.
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, void*)
{
    if (read != nullptr)
        *read = 0;
    FileObject* object = object_of(file);
    if (object == nullptr)
        return FALSE;
    std::size_t total = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (total < count) {
        ssize_t n = ::read(object->fd, bytes + total, count - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SetLastError(win::error_of_errno(errno));
            return FALSE;
        }
        if (n == 0)
            break;
        total += static_cast<std::size_t>(n);
    }
    if (read != nullptr)
        *read = static_cast<DWORD>(total);
    return TRUE;
}

// Repeats partial writes until all bytes are out. Unlike ReadFile, a failure part way reports how
// many bytes were written before it.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, void*)
{
    if (written != nullptr)
        *written = 0;
    FileObject* object = object_of(file);
    if (object == nullptr)
        return FALSE;
    std::size_t total = 0;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (total < count) {
        ssize_t n = ::write(object->fd, bytes + total, count - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (written != nullptr)
                *written = static_cast<DWORD>(total);
            // A write that takes nothing sets no errno, so it is reported as a full disk; going
            // round again could loop for ever.
            SetLastError(n < 0 ? win::error_of_errno(errno) : ERROR_DISK_FULL);
            return FALSE;
        }
        total += static_cast<std::size_t>(n);
    }
    if (written != nullptr)
        *written = static_cast<DWORD>(total);
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod)
{
    FileObject* object = object_of(file);
    if (object == nullptr)
        return INVALID_SET_FILE_POINTER;
    // With a high part the two halves form one signed 64-bit distance; without it the low part is
    // signed by itself. A `distance` of -1 thus moves back one byte when `distanceHigh` is null,
    // but forward 4294967295 bytes when it points to 0.
    off_t offset = distanceHigh != nullptr
                       ? static_cast<off_t>((std::uint64_t(std::uint32_t(*distanceHigh)) << 32) | std::uint32_t(distance))
                       : static_cast<off_t>(distance);
    int whence = moveMethod == FILE_CURRENT ? SEEK_CUR : moveMethod == FILE_END ? SEEK_END : SEEK_SET;
    off_t base = whence == SEEK_SET ? 0 : lseek(object->fd, 0, whence);
    if (base + offset < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    off_t position = lseek(object->fd, offset, whence);
    if (position < 0) {
        SetLastError(win::error_of_errno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh != nullptr)
        *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    // The low half of a valid position can equal INVALID_SET_FILE_POINTER, so the last error is
    // cleared for callers to tell the two apart.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position & 0xFFFFFFFF);
}

// Splits the size in two: 0x100000005 bytes give 1 in `sizeHigh` and 5 as the result. The last
// error is cleared because a low half of 0xFFFFFFFF looks like INVALID_FILE_SIZE.
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh)
{
    FileObject* object = object_of(file);
    struct stat info {};
    if (object == nullptr || fstat(object->fd, &info) != 0)
        return INVALID_FILE_SIZE;
    auto size = static_cast<std::uint64_t>(info.st_size);
    if (sizeHigh != nullptr)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFF);
}

// Makes the current position the file's end, so callers seek first. This cuts a longer file and
// extends a shorter one with zero bytes.
BOOL SetEndOfFile(HANDLE file)
{
    FileObject* object = object_of(file);
    if (object == nullptr)
        return FALSE;
    off_t position = lseek(object->fd, 0, SEEK_CUR);
    if (position < 0 || ftruncate(object->fd, position) != 0) {
        SetLastError(win::error_of_errno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file)
{
    FileObject* object = object_of(file);
    if (object == nullptr)
        return FALSE;
    // EINVAL means that the descriptor's file does not support syncing, which is taken as nothing
    // to flush.
    if (fsync(object->fd) != 0 && errno != EINVAL) {
        SetLastError(win::error_of_errno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL CloseHandle(HANDLE handle)
{
    FileObject* object = object_of(handle);
    if (object == nullptr)
        return FALSE;
    // The handle becomes invalid first. The descriptor is closed before end_open, which may unlink
    // the file, and the object is freed last because end_open still needs its identity and id.
    file_objects().erase(object);
    ::close(object->fd);
    end_open(object->identity, object->open_id);
    delete object;
    return TRUE;
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite)
{
    FileObject* object = object_of(file);
    struct stat info {};
    if (object == nullptr)
        return FALSE;
    if (fstat(object->fd, &info) != 0) {
        SetLastError(win::error_of_errno(errno));
        return FALSE;
    }
    if (creation != nullptr)
        *creation = filetime_of(creation_ticks(object->fd, object->identity, info));
    if (lastAccess != nullptr)
        *lastAccess = filetime_of(ticks_of(info.st_atim));
    if (lastWrite != nullptr)
        *lastWrite = filetime_of(ticks_of(info.st_mtim));
    return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite)
{
    FileObject* object = object_of(file);
    if (object == nullptr)
        return FALSE;
    if (creation != nullptr)
        set_creation_ticks(object->fd, object->identity, ticks_of(*creation));
    if (lastAccess != nullptr || lastWrite != nullptr) {
        struct timespec times[2];
        // UTIME_OMIT tells futimens to leave that time alone, so a null argument keeps the file's
        // present value; the seconds field is ignored then.
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_nsec = UTIME_OMIT;
        if (lastAccess != nullptr)
            times[0] = timespec_of(ticks_of(*lastAccess));
        if (lastWrite != nullptr)
            times[1] = timespec_of(ticks_of(*lastWrite));
        if (futimens(object->fd, times) != 0) {
            SetLastError(win::error_of_errno(errno));
            return FALSE;
        }
    }
    return TRUE;
}

BOOL MoveFileExW(LPCWSTR existingName, LPCWSTR newName, DWORD flags)
{
    if (existingName == nullptr || newName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string from = win::file_system_path(existingName);
    std::string to = win::file_system_path(newName);
    struct stat info {};
    // lstat looks at a symbolic link itself, as rename does, so a link whose target is gone can
    // still be moved or be found in the way.
    if (lstat(from.c_str(), &info) != 0) {
        SetLastError(win::error_of_errno(errno));
        return FALSE;
    }
    if (lstat(to.c_str(), &info) == 0) {
        if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        if (S_ISDIR(info.st_mode)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    // Both names are checked, since replacing a file removes the old one just as deleting it
    // would. A new name that does not exist yet passes.
    if (!win::delete_allowed(from) || !win::delete_allowed(to)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        SetLastError(win::error_of_errno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR fileName)
{
    if (fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path = win::file_system_path(fileName);
    struct stat info {};
    // A missing file is not caught here; it passes delete_allowed as well, and the failing unlink
    // then reports ERROR_FILE_NOT_FOUND.
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!win::delete_allowed(path)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    if (::unlink(path.c_str()) != 0) {
        SetLastError(win::error_of_errno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime)
{
    if (fileTime == nullptr || systemTime == nullptr)
        return FALSE;
    std::uint64_t ticks = ticks_of(*fileTime);
    // Values with the top bit set would be negative as signed 64-bit times and are refused.
    if (ticks >= 0x8000000000000000ull) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::uint64_t milliseconds = ticks / 10000;
    // Ticks count from 1601 while civil_from_days counts from 1970, so the day number of
    // 1601-01-01, which is -134774, is added.
    auto days = static_cast<long>(milliseconds / 86400000) + days_from_civil(1601, 1, 1);
    std::uint64_t in_day = milliseconds % 86400000;
    long year = 0;
    unsigned month = 0, day = 0;
    civil_from_days(days, year, month, day);
    systemTime->wYear = static_cast<WORD>(year);
    systemTime->wMonth = static_cast<WORD>(month);
    systemTime->wDay = static_cast<WORD>(day);
    // 1 January 1970 was a Thursday (4).
    long weekday = (days % 7 + 7 + 4) % 7;
    // The remainder is negative for days before 1970, hence the added 7: day -1 gives (-1 + 7 + 4)
    // % 7 = 3, a Wednesday.
    systemTime->wDayOfWeek = static_cast<WORD>(weekday);
    systemTime->wHour = static_cast<WORD>(in_day / 3600000);
    systemTime->wMinute = static_cast<WORD>(in_day / 60000 % 60);
    systemTime->wSecond = static_cast<WORD>(in_day / 1000 % 60);
    systemTime->wMilliseconds = static_cast<WORD>(in_day % 1000);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime)
{
    if (systemTime == nullptr || fileTime == nullptr)
        return FALSE;
    const SYSTEMTIME& t = *systemTime;
    // February has 29 here, and the leap test below takes the day away in ordinary years: 29
    // February passes for 2000 but not for 1900. The month's range is tested before it is used as
    // an index, so that order must stay. wDayOfWeek is not looked at.
    static constexpr unsigned kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (t.wYear % 4 == 0 && t.wYear % 100 != 0) || t.wYear % 400 == 0;
    bool valid = t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
                 t.wDay <= kDays[t.wMonth - 1] && (t.wMonth != 2 || t.wDay <= 28 || leap) && t.wHour < 24 &&
                 t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
    if (!valid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Both day numbers count from 1970, so their difference counts from 1601 and cannot be
    // negative after the check. One second past midnight on 1601-01-01 gives 1000 milliseconds, or
    // 10000000 ticks.
    long days = days_from_civil(t.wYear, t.wMonth, t.wDay) - days_from_civil(1601, 1, 1);
    std::uint64_t milliseconds = static_cast<std::uint64_t>(days) * 86400000ull + t.wHour * 3600000ull +
                                 t.wMinute * 60000ull + t.wSecond * 1000ull + t.wMilliseconds;
    *fileTime = filetime_of(milliseconds * 10000);
    return TRUE;
}

namespace win {

std::string file_system_path(const char16_t* name) { return name != nullptr ? utf16_to_utf8(name) : std::string(); }

// ENOENT becomes ERROR_FILE_NOT_FOUND even when a folder is missing; open_file refines that with
// parent_exists. Whatever is not listed, such as EXDEV from a rename between file systems, becomes
// ERROR_ACCESS_DENIED.
DWORD error_of_errno(int error)
{
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
        return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case ENOSPC:
        return ERROR_DISK_FULL;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    default:
        return ERROR_ACCESS_DENIED;
    }
}

int open_descriptor(const char16_t* name, DWORD access, DWORD share, DWORD disposition, DWORD flags)
{
    Identity identity{};
    std::uint64_t open_id = 0;
    int fd = open_file(name, access, share, disposition, flags, identity, open_id);
    if (fd < 0)
        return -1;
    // open_file registered the open as a handle's. Writing the number into it lets sweep test
    // whether the descriptor is still open.
    for (Open& open : opens_by_file()[identity].opens) {
        if (open.id == open_id)
            open.descriptor = fd;
    }
    descriptor_opens()[fd] = {identity, open_id};
    return fd;
}

int close_descriptor(int fd)
{
    // Closed first, so that a pending delete in end_open comes after the close. The result is that
    // of close; the open is ended even if close fails.
    int result = ::close(fd);
    forget_descriptor(fd);
    return result;
}

void forget_descriptor(int fd)
{
    auto found = descriptor_opens().find(fd);
    if (found == descriptor_opens().end())
        return;
    // Copies the pair before its map entry is erased, because end_open needs both values and its
    // sweep may erase from the same map.
    auto [identity, open_id] = found->second;
    descriptor_opens().erase(found);
    end_open(identity, open_id);
}

// Only the sharing of the held opens counts here, not their access: even a plain reader blocks the
// delete if it did not grant FILE_SHARE_DELETE.
bool delete_allowed(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return true;
    Identity identity = identity_of(info);
    sweep(identity);
    auto found = opens_by_file().find(identity);
    if (found == opens_by_file().end())
        return true;
    for (const Open& held : found->second.opens) {
        if ((held.share & FILE_SHARE_DELETE) == 0)
            return false;
    }
    return true;
}

}

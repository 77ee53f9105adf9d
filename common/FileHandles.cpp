/*
 * Maps small integers to system file handles through one process-wide table, kvfl_dsc. Opening
 * goes through open_with to take_slot, and the per-handle calls begin with slot_of, which turns
 * the integer back into its slot. A non-null name is what marks a slot as taken, so the steps that
 * take and release slots revolve around that field. The access flags and status are only stored
 * for the callers, although committing and has_write_access consult the flags. The last functions
 * work on whole files and folders by name.
 */
#include "common/FileHandles.h"

#include "common/CStringCopy.h"
#include "common/ErrorOutput.h"
#include "common/FileUtilities.h"
#include "common/MemoryFiles.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/Files.h"
#include "platform/win/RuntimeFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The slot owns `name`, a heap copy, and null there means the slot is free. Growth moves slots
// with realloc, so the struct must stay trivially copyable.
struct Slot {
    char16_t* name;
    int access_flags;
    int status;
    HANDLE handle;
};

struct HandleTable {
    Slot* slots{nullptr};
    int count{0};
    int capacity{0};
    int growth{1};
    int unused{0};

    ~HandleTable()
    {
        // Files still open are the owners' to close; only the table goes.
        std::free(slots);
        slots = nullptr;
        count = 0;
        capacity = 0;
    }
};

HandleTable kvfl_dsc;

constexpr std::size_t kChecksumBuffer = 32768;

// The single check behind the per-handle calls: negative, beyond the count and closed handles all
// give null. The pointer holds only until the table next grows, since realloc may move the slots.
Slot* slot_of(int handle)
{
    if (handle < 0 || handle >= kvfl_dsc.count || kvfl_dsc.slots[handle].name == nullptr)
        return nullptr;
    return &kvfl_dsc.slots[handle];
}

// Reuses the lowest free slot before adding one, so the numbers stay small and a closed handle's
// number soon stands for another file. The slot still counts as free until the caller sets its
// name; a second call before that would return the same index.
int get_first_empty_slot()
{
    for (int i = 0; i < kvfl_dsc.count; ++i) {
        if (kvfl_dsc.slots[i].name == nullptr) {
            kvfl_dsc.slots[i] = Slot{nullptr, 0, 0, INVALID_HANDLE_VALUE};
            return i;
        }
    }
    if (kvfl_dsc.count == kvfl_dsc.capacity) {
        // Starting from growth 1, the capacity runs 1, 3, 9, 27, since a full table adds twice its
        // count.
        int grown = kvfl_dsc.capacity + (kvfl_dsc.count == 0 ? kvfl_dsc.growth : 2 * kvfl_dsc.count);
        void* slots = std::realloc(kvfl_dsc.slots, static_cast<std::size_t>(grown) * sizeof(Slot));
        if (slots == nullptr)
            dispaly_out_of_memory_and_exit();
        kvfl_dsc.slots = static_cast<Slot*>(slots);
        std::memset(kvfl_dsc.slots + kvfl_dsc.capacity, 0,
                    static_cast<std::size_t>(grown - kvfl_dsc.capacity) * sizeof(Slot));
        kvfl_dsc.capacity = grown;
    }
    kvfl_dsc.slots[kvfl_dsc.count] = Slot{nullptr, 0, 0, INVALID_HANDLE_VALUE};
    return kvfl_dsc.count++;
}

int take_slot(HANDLE handle, const char16_t* name)
{
    int index = get_first_empty_slot();
    // A null name still gets an allocated copy, because a null name field would leave the slot
    // marked as free.
    char16_t* copy = wcs_dup(name != nullptr ? name : u"");
    if (copy == nullptr)
        dispaly_out_of_memory_and_exit();
    kvfl_dsc.slots[index].name = copy;
    kvfl_dsc.slots[index].handle = handle;
    return index;
}

// errno of the system's reason for a failed open.
int errno_of_open_error(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return 5;
    case ERROR_TOO_MANY_OPEN_FILES:
        return 4;
    default:
        return 2;
    }
}

int open_with(const char16_t* name, int oflag, DWORD share)
{
    HANDLE handle = CreateFileW(name, get_desired_access(oflag), share, nullptr, get_creation_disposition(oflag),
                                get_flags_and_attributes(oflag), nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // GetLastError is read straight after the failed call, before another system call can
        // replace the reason.
        errno = errno_of_open_error(GetLastError());
        return -1;
    }
    return take_slot(handle, name);
}

// A transfer of at most what the int result can report.
DWORD clamped(unsigned long long count) { return static_cast<DWORD>(count < INT_MAX ? count : INT_MAX); }

// Absolute positioning for the whole 32-bit range. An offset of 0x80000000 turns negative in the
// cast, but with `high` passed as 0 the system joins both halves and still lands at 2 GiB.
bool seek_to(HANDLE handle, unsigned long long offset)
{
    if (offset > 0xFFFFFFFFull)
        return false;
    LONG high = 0;
    DWORD low = SetFilePointer(handle, static_cast<LONG>(offset & 0xFFFFFFFF), &high, FILE_BEGIN);
    // 0xFFFFFFFF is both the failure value and a valid low half, so only the last error tells them
    // apart.
    return !(low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS);
}

bool same_name(const char16_t* a, const char16_t* b)
{
    // The terminator is compared too, so "ab" does not match "abc".
    return a != nullptr && b != nullptr && std::char_traits<char16_t>::compare(a, b, std::char_traits<char16_t>::length(a) + 1) == 0;
}

}

DWORD get_desired_access(int oflag)
{
    // Only the low two bits choose the access; the value 3 asks for the bare right to read data,
    // without the further rights in GENERIC_READ.
    switch (oflag & 3) {
    case 1:
        return GENERIC_WRITE;
    case 2:
        return GENERIC_READ | GENERIC_WRITE;
    case 3:
        return FILE_READ_DATA;
    default:
        return GENERIC_READ;
    }
}

DWORD get_creation_disposition(int oflag)
{
    // The mask keeps the create, truncate and exclusive bits: 0x302 gives 0x300, which creates the
    // file or empties an existing one. Exclusive matters only together with create, so 0x400 alone
    // simply opens an existing file.
    switch (oflag & 0x700) {
    case 0x100:
        return OPEN_ALWAYS;
    case 0x200:
    case 0x600:
        return TRUNCATE_EXISTING;
    case 0x300:
        return CREATE_ALWAYS;
    case 0x500:
    case 0x700:
        return CREATE_NEW;
    default:
        return OPEN_EXISTING;
    }
}

DWORD get_flags_and_attributes(int oflag)
{
    // A temporary file is removed by the system once its last handle closes, so kvfl_close also
    // deletes it.
    return (oflag & KVFL_O_TEMPORARY) != 0 ? FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_TEMPORARY : FILE_ATTRIBUTE_NORMAL;
}

DWORD get_share_mode(int shflag) { return share_mode_of(shflag); }

int kvfl_open(const char16_t* name, int oflag, unsigned)
{
    // Share mode 0 makes other attempts to open the file fail until this handle is closed.
    int handle = open_with(name, oflag, 0);
    // This open names no reason: every failure reads as too many open files. kvfl_sopen tells
    // the reasons apart.
    if (handle < 0)
        errno = 4;
    return handle;
}

int kvfl_sopen(const char16_t* name, int oflag, int shflag, unsigned)
{
    return open_with(name, oflag, get_share_mode(shflag));
}

// From here on the table closes the system handle through kvfl_close, so the caller must not close
// it as well.
int register_file(HANDLE handle, const char16_t* name) { return take_slot(handle, name); }

bool kvfl_close(int handle)
{
    Slot* slot = slot_of(handle);
    if (slot == nullptr)
        return false;
    CloseHandle(slot->handle);
    std::free(slot->name);
    // Clearing the name releases the slot. The count does not shrink, and the old flags and status
    // stay until get_first_empty_slot resets the slot for its next user.
    slot->name = nullptr;
    slot->handle = INVALID_HANDLE_VALUE;
    return true;
}

int kvfl_read(int handle, void* buffer, unsigned long long count)
{
    Slot* slot = slot_of(handle);
    // No file answers 0, the same as the end of the file, so a read loop over a bad handle ends
    // instead of reporting an error.
    if (slot == nullptr)
        return 0;
    DWORD read = 0;
    if (!ReadFile(slot->handle, buffer, clamped(count), &read, nullptr))
        return -1;
    return static_cast<int>(read);
}

int kvfl_write(int handle, const void* buffer, unsigned long long count)
{
    Slot* slot = slot_of(handle);
    if (slot == nullptr)
        return 0;
    DWORD written = 0;
    if (!WriteFile(slot->handle, buffer, clamped(count), &written, nullptr))
        return -1;
    return static_cast<int>(written);
}

int kvfl_lread(int handle, unsigned long long offset, void* buffer, unsigned long long count)
{
    Slot* slot = slot_of(handle);
    if (slot == nullptr)
        return 0;
    // The seek moves the file's one shared position, which ends up behind the bytes read; a later
    // plain kvfl_read continues from there.
    if (!seek_to(slot->handle, offset))
        return -1;
    return kvfl_read(handle, buffer, count);
}

int kvfl_lwrite(int handle, unsigned long long offset, const void* buffer, unsigned long long count)
{
    Slot* slot = slot_of(handle);
    if (slot == nullptr)
        return 0;
    if (!seek_to(slot->handle, offset))
        return -1;
    return kvfl_write(handle, buffer, count);
}

std::uint32_t kvfl_lseek(int handle, unsigned long long offset, int whence)
{
    Slot* slot = slot_of(handle);
    if (slot == nullptr)
        return 0xFFFFFFFF;
    DWORD method = whence == 1 ? FILE_CURRENT : whence == 2 ? FILE_END : FILE_BEGIN;
    // The low 32 bits are a signed distance, and `high` must carry its sign. For 10 bytes before
    // the end, 0xFFFFFFF6 with whence 2 needs a high half of -1. From the start, such a value
    // counts as negative, unlike in seek_to.
    LONG high = static_cast<LONG>(offset & 0xFFFFFFFF) < 0 ? -1 : 0;
    DWORD low = SetFilePointer(slot->handle, static_cast<LONG>(offset & 0xFFFFFFFF), &high, method);
    // After the call `high` holds the upper half of the new position, so a nonzero value means the
    // position does not fit the 32-bit result.
    if ((low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) || high != 0)
        return 0xFFFFFFFF;
    return low;
}

std::uint32_t kvfl_tell(int handle) { return kvfl_lseek(handle, 0, 1); }

std::uint32_t kvfl_filelength(int handle)
{
    Slot* slot = slot_of(handle);
    if (slot == nullptr)
        return 0;
    DWORD high = 0;
    DWORD low = GetFileSize(slot->handle, &high);
    // A failed GetFileSize already puts 0xFFFFFFFF in `low`, so both failures give the same
    // answer.
    return high != 0 ? 0xFFFFFFFF : low;
}

int kvfl_chsize(int handle, unsigned long long size)
{
    Slot* slot = slot_of(handle);
    // SetEndOfFile cuts or extends at the current position, so the seek has to come first.
    if (slot == nullptr || !seek_to(slot->handle, size))
        return -1;
    return SetEndOfFile(slot->handle) ? 0 : -1;
}

void kvfl_commit_file(int handle)
{
    Slot* slot = slot_of(handle);
    if (slot == nullptr || (slot->access_flags & 2) != 0)
        return;
    FlushFileBuffers(slot->handle);
}

bool kvfl_is_opened(const char16_t* name) { return kvfl_get_handle(name) >= 0; }

int kvfl_get_handle(const char16_t* name)
{
    for (int i = 0; i < kvfl_dsc.count; ++i) {
        if (same_name(kvfl_dsc.slots[i].name, name))
            return i;
    }
    return -1;
}

const char16_t* kvfl_get_file_name(int handle)
{
    Slot* slot = slot_of(handle);
    return slot != nullptr ? slot->name : nullptr;
}

TDateTime kvfl_get_creation_time(int handle)
{
    Slot* slot = slot_of(handle);
    FILETIME creation{};
    SYSTEMTIME time{};
    if (slot == nullptr || !GetFileTime(slot->handle, &creation, nullptr, nullptr) ||
        !FileTimeToSystemTime(&creation, &time))
        return TDateTime(0.0);
    // EncodeDate may throw for a date it rejects. The time is added as a fraction of the
    // 86,400,000 milliseconds in a day, so 06:00 adds 21,600,000 / 86,400,000 = 0.25.
    try {
        TDateTime day = EncodeDate(time.wYear, time.wMonth, time.wDay);
        return day.Val + (time.wHour * 3600000.0 + time.wMinute * 60000.0 + time.wSecond * 1000.0 + time.wMilliseconds) /
                             86400000.0;
    } catch (const std::exception&) {
        return TDateTime(0.0);
    }
}

void kvfl_set_creation_time(int handle, TDateTime value)
{
    Slot* slot = slot_of(handle);
    if (slot == nullptr)
        return;
    SYSTEMTIME time{};
    unsigned short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    // Both halves are decoded before anything is written, so a value that cannot be decoded leaves
    // the file's time as it was.
    try {
        value.DecodeDate(&year, &month, &day);
        value.DecodeTime(&hour, &minute, &second, &millisecond);
    } catch (const std::exception&) {
        return;
    }
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    time.wMilliseconds = millisecond;
    FILETIME creation{};
    if (SystemTimeToFileTime(&time, &creation))
        SetFileTime(slot->handle, &creation, nullptr, nullptr);
}

void kvfl_set_access_flags(int handle, int flags)
{
    if (Slot* slot = slot_of(handle))
        slot->access_flags = flags;
}

int kvfl_access_flags(int handle)
{
    Slot* slot = slot_of(handle);
    // The answer 3 contains the bit 2 that has_write_access and kvfl_commit_file take as
    // read-only.
    return slot != nullptr ? slot->access_flags : 3;
}

void kvfl_set_status(int handle, int status)
{
    if (Slot* slot = slot_of(handle))
        slot->status = status;
}

int kvfl_status(int handle)
{
    Slot* slot = slot_of(handle);
    return slot != nullptr ? slot->status : -1;
}

bool calc_file_checksum_uint32(int file, unsigned long long offset, unsigned* sum)
{
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[kChecksumBuffer]);
    if (buffer == nullptr)
        return false;
    // Sums into a local that wraps modulo 2^32 and is stored only after the end is reached. It
    // starts from the caller's value, so sums can be chained: 10 with bytes 1, 2 and 255 gives
    // 268.
    unsigned total = *sum;
    // `file` is passed to the mmsm_ calls, so it has to be a handle they accept.
    mmsm_lseek(file, offset, 0);
    for (;;) {
        long long n = mmsm_read(file, buffer.get(), kChecksumBuffer);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        for (long long i = 0; i < n; ++i)
            total += buffer[static_cast<std::size_t>(i)];
    }
    *sum = total;
    return true;
}

bool has_write_access(const char16_t* name)
{
    // An open file is judged by its flags because a second open could fail merely for sharing
    // reasons.
    int handle = kvfl_get_handle(name);
    if (handle >= 0)
        return (kvfl_access_flags(handle) & 2) == 0;
    // Asked before the trial open, since append mode creates a missing file and the answer would
    // then always be yes. Appending also leaves existing content alone.
    bool existed = is_file(name, 0);
    std::FILE* file = _wfopen(name, u"a");
    if (file == nullptr)
        return false;
    fclose_shared(file);
    if (!existed)
        _wremove(name);
    return true;
}

bool create_file(const char16_t* name)
{
    // This check must come first: mode "w" would empty a file that already exists.
    if (is_file(name, 0))
        return true;
    std::FILE* file = _wfopen(name, u"w");
    if (file == nullptr)
        return false;
    fclose_shared(file);
    return is_file(name, 0);
}

bool remove_dir_files(const char16_t* folder, const char16_t* mask)
{
    char16_t pattern[MAX_PATH];
    change_file_and_ext(pattern, folder != nullptr ? folder : u"", mask != nullptr ? mask : u"", u"");
    Find_File search(UnicodeString(pattern), 0);
    // A folder without a match counts as success, as there is nothing left to delete.
    if (!search.found())
        return true;
    do {
        char16_t file[MAX_PATH];
        // Each path is rebuilt from the pattern with the found name, so the search result needs no
        // folder of its own.
        change_file_and_ext(file, pattern, search.get_name(), u"");
        // The first failure stops the loop; files deleted before it stay deleted.
        if (_wremove(file) != 0)
            return false;
    } while (search.Next());
    return true;
}

bool remove_directory_with_files(const UnicodeString& folder)
{
    // An empty path must not reach the shell call, which deletes whatever its list names.
    if (folder.IsEmpty())
        return false;
    // pFrom is a list of names closed by an extra terminator; without it the shell would read on
    // past the path. The string must live until the call returns, as the structure holds only a
    // pointer.
    std::u16string list = folder.str() + u'\0' + u'\0';
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
    return SHFileOperationW(&operation) == 0;
}

// Counts slots ever handed out, including closed ones awaiting reuse, so it is not the number of
// open files.
int kvfl_table_count() { return kvfl_dsc.count; }
int kvfl_table_capacity() { return kvfl_dsc.capacity; }

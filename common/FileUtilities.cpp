/*
 * Builds, splits and repairs paths, makes and tests folders, and searches, opens, copies and
 * renames files. Most path functions take a C string into a std::u16string, cut it with split(),
 * rebuild it with merge() and write it back through put(), which refuses a result that does not
 * fit. Since the result is complete before put() writes, the output buffer may be the input
 * buffer. Questions about existing files go through Find_File, whose constructor already makes the
 * first search. Two functions share the static buffer g_result, so a pointer into it lasts only
 * until either runs again.
 */
#include "common/FileUtilities.h"

#include "common/CommandLineTable.h"
#include "common/FileHandles.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/CodePages.h"
#include "platform/win/FileSystem.h"
#include "platform/win/RuntimeFiles.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPath = MAX_PATH;
constexpr std::size_t kCopyBuffer = 65536;

// Written by extract_from_path() and extend_filename_to_current_path(); a caller that keeps the
// returned pointer must copy the text before either is called again.
char16_t g_result[kPath];

bool is_separator(char16_t c) { return c == u'/' || c == u'\\'; }

struct PathParts {
    std::u16string drive;
    std::u16string dir;
    std::u16string name;
    std::u16string ext;
};

// Cuts behind the last separator, then at the last dot of what follows: "/a/b.txt" gives dir
// "/a/", name "b", ext ".txt". The dot is searched in the file part only, so a dot in a folder
// name is never taken for an extension. A name such as ".cfg" has an empty name and the extension
// ".cfg". The drive stays empty.
PathParts split(std::u16string_view path)
{
    PathParts parts;
    std::size_t slash = path.find_last_of(u"/\\");
    std::size_t file_start = slash == std::u16string_view::npos ? 0 : slash + 1;
    parts.dir = path.substr(0, file_start);
    std::u16string_view file = path.substr(file_start);
    std::size_t dot = file.find_last_of(u'.');
    // With no dot, `dot` is npos and substr() takes the whole file part.
    parts.name = file.substr(0, dot);
    if (dot != std::u16string_view::npos)
        parts.ext = file.substr(dot);
    return parts;
}

// The reverse of split(): a null or empty part is left out, and a missing separator behind the
// folder or dot before the extension is added. Callers can therefore pass "/a/backup" or "txt"
// without checking their form.
std::u16string merge(const std::u16string* drive, const std::u16string* dir, const std::u16string* name,
                     const std::u16string* ext)
{
    std::u16string out;
    if (drive != nullptr && !drive->empty()) {
        out += (*drive)[0];
        out += u':';
    }
    if (dir != nullptr && !dir->empty()) {
        out += *dir;
        if (!is_separator(out.back()))
            out += u'/';
    }
    if (name != nullptr)
        out += *name;
    if (ext != nullptr && !ext->empty()) {
        if ((*ext)[0] != u'.')
            out += u'.';
        out += *ext;
    }
    return out;
}

std::u16string text(const char16_t* value) { return value != nullptr ? std::u16string(value) : std::u16string(); }

// Copies into a buffer of `size` characters; null when it does not fit.
char16_t* put(char16_t* out, const std::u16string& value, std::size_t size = kPath)
{
    // The size must stay below the buffer's so that the terminator fits: 259 characters go into
    // 260, 260 do not. On failure the buffer keeps its old content.
    if (out == nullptr || value.size() >= size)
        return nullptr;
    std::copy(value.begin(), value.end(), out);
    out[value.size()] = u'\0';
    return out;
}

bool folder_exists(const std::u16string& path)
{
    TSearchRec record;
    std::u16string bare = path;
    // The search is for the folder as an entry of its parent, so "/a/b/" is looked up as "/a/b".
    // The length test keeps a lone "/" from becoming empty.
    while (bare.size() > 1 && is_separator(bare.back()))
        bare.pop_back();
    bool found = FindFirst(UnicodeString(bare), faDirectory | faHidden | faSysFile, record) == 0 &&
                 (record.Attr & faDirectory) != 0;
    FindClose(record);
    // The root counts as present whatever the search gave.
    if (bare == u"/")
        return true;
    return found;
}

// Gives the current folder with a closing separator, so that a relative path can be appended
// directly. An empty string means the run-time call failed; drive_nb_ready() and get_current_dir()
// rely on that.
std::u16string current_dir()
{
    char16_t buffer[kPath];
    if (_wgetcwd(buffer, static_cast<int>(kPath)) == nullptr)
        return {};
    std::u16string dir = buffer;
    if (dir.empty() || !is_separator(dir.back()))
        dir += u'/';
    return dir;
}

std::u16string repaired(std::u16string path)
{
    // "/./" becomes "/"; "/name/../" becomes "/"; ".." right after the root stays at the root.
    bool changed = true;
    // Each removal can bring a new "/./" or "/../" together, so the scan starts again from the
    // front after each one. Every removal shortens the text, so the loop ends.
    while (changed) {
        changed = false;
        // Both patterns need a separator behind the dots, so a path ending in "/.." keeps it;
        // extend_path_to_current() appends one beforehand for this reason.
        for (std::size_t i = 0; i + 2 < path.size(); ++i) {
            if (is_separator(path[i]) && path[i + 1] == u'.' && is_separator(path[i + 2])) {
                // Takes the first separator and the dot, leaving the second separator: "/a/./b"
                // becomes "/a/b".
                path.erase(i, 2);
                changed = true;
                break;
            }
            if (is_separator(path[i]) && i + 3 < path.size() && path[i + 1] == u'.' && path[i + 2] == u'.' &&
                is_separator(path[i + 3])) {
                // Walks back to the start of the component before the "..". In "/a/../b", i is 2
                // and start is 1, so five characters go from index 1 and "/b" is left.
                std::size_t start = i;
                while (start > 0 && !is_separator(path[start - 1]))
                    --start;
                // The first component of a relative path goes like any other; a drive is the root.
                bool drive = i - start == 2 && path[start + 1] == u':';
                // With "/../b" there is no component before the separator, and in "C:/../b" it is
                // the drive; erasing three characters gives "/b" and "C:/b".
                if (i == start || drive) {
                    // Above the root: the ".." goes, the root stays.
                    path.erase(i, 3);
                } else {
                    path.erase(start, i + 4 - start);
                }
                changed = true;
                break;
            }
        }
    }
    return path;
}

}

// Searches at once, so found() and the getters can be used before any Next(). The object owns the
// record until its destructor.
Find_File::Find_File(const UnicodeString& pattern, int attributes) : m_record(new TSearchRec())
{
    m_found = FindFirst(pattern, attributes, *m_record) == 0;
}

Find_File::~Find_File()
{
    // Closes the search before the record that holds its state is freed, also when nothing
    // matched.
    FindClose(*m_record);
    delete m_record;
}

// Moves to the next match. After the last one m_found is false, and the getters return their
// "nothing found" values instead of the previous match.
bool Find_File::Next()
{
    m_found = FindNext(*m_record) == 0;
    return m_found;
}

// The pointer leads into the record, so copy the name before calling Next() or destroying the
// object.
const char16_t* Find_File::get_name() const { return m_found ? m_record->Name.c_str() : nullptr; }

// The cast through 32 unsigned bits drops the upper half of the size. From 2 GB up the int is
// negative, so only the exact value -1 may be read as "nothing found".
int Find_File::get_size() const { return m_found ? static_cast<int>(static_cast<std::uint32_t>(m_record->Size)) : -1; }

int Find_File::get_attributes() const { return m_found ? m_record->Attr : 0; }

void Find_File::GetDate(dos_date* out) const
{
    // Without a match the caller's record stays as it was; GetTime() does the same.
    if (out == nullptr || !m_found)
        return;
    unsigned short year = 0, month = 0, day = 0;
    m_record->TimeStamp.DecodeDate(&year, &month, &day);
    out->da_year = year;
    out->da_mon = static_cast<std::uint8_t>(month);
    out->da_day = static_cast<std::uint8_t>(day);
}

void Find_File::GetTime(dos_time* out) const
{
    if (out == nullptr || !m_found)
        return;
    unsigned short hour = 0, minute = 0, second = 0, millisecond = 0;
    m_record->TimeStamp.DecodeTime(&hour, &minute, &second, &millisecond);
    out->ti_hour = static_cast<std::uint8_t>(hour);
    out->ti_min = static_cast<std::uint8_t>(minute);
    out->ti_sec = static_cast<std::uint8_t>(second);
    // The field has one byte, so 999 milliseconds are stored as 231.
    out->ti_hund = static_cast<std::uint8_t>(millisecond & 0xFF);
}

bool Find_File::IsDirectory() const { return m_found && (m_record->Attr & faDirectory) != 0; }

int make_dir(const char16_t* path)
{
    std::u16string copy = text(path);
    if (copy.size() >= 264)
        return -1;
    // Only one closing separator goes, and never the one that is the whole path.
    if (copy.size() > 1 && is_separator(copy.back()))
        copy.pop_back();
    // A folder that is already there is a success, so callers need not test first.
    if (folder_exists(copy))
        return 0;
    return _wmkdir(copy.c_str()) == 0 ? 0 : -1;
}

// Each separator ends one level: "/a/b/c.txt" with has_file_name becomes "/a/b/", and the loop
// handles "/a", then "/a/b". The first level that cannot be made ends the work, and the levels
// made before it stay.
bool make_directories(const char16_t* path, bool has_file_name)
{
    std::u16string all = text(path);
    if (has_file_name)
        all = split(all).dir;
    else if (all.empty() || !is_separator(all.back()))
        all += u'/';
    if (all.size() >= kPath)
        return false;
    // The root (or, for a relative path, nothing) is there already.
    std::size_t from = !all.empty() && is_separator(all[0]) ? 1 : 0;
    bool testing = true;
    for (std::size_t i = from; i < all.size(); ++i) {
        if (!is_separator(all[i]) || i == 0)
            continue;
        std::u16string level = all.substr(0, i);
        // Once one level is missing, nothing below it can exist, so the remaining levels are made
        // without a test.
        if (testing && folder_exists(level))
            continue;
        testing = false;
        if (_wmkdir(level.c_str()) != 0)
            return false;
    }
    return true;
}

char16_t* change_file_and_ext(char16_t* out, const char16_t* path, const char16_t* name, const char16_t* extension)
{
    PathParts parts = split(text(path));
    // Null keeps the old part, while an empty string removes it: "/a/b.txt" with a null name and
    // ".temp" gives "/a/b.temp", and with "" gives "/a/b".
    std::u16string new_name = name != nullptr ? std::u16string(name) : parts.name;
    std::u16string new_ext = extension != nullptr ? std::u16string(extension) : parts.ext;
    return put(out, merge(&parts.drive, &parts.dir, &new_name, &new_ext));
}

char16_t* add_dir(char16_t* out, const char16_t* path, const char16_t* sub)
{
    PathParts parts = split(text(path));
    std::u16string dir = parts.dir + text(sub);
    return put(out, merge(&parts.drive, &dir, &parts.name, &parts.ext));
}

// Works in UTF-16 and converts back at the end. For "/a/b/f.txt" the folder "/a/b/" loses its
// closing separator, the last separator is then at 2, `removed` gets "b" and the result is
// "/a/f.txt". When no folder is taken out, `removed` is not written, so the caller should set it
// beforehand.
char* del_dir(char* out, const char* path, char* removed)
{
    std::u16string wide = win::ansi_to_utf16(path != nullptr ? path : "");
    PathParts parts = split(wide);
    std::u16string dir = parts.dir;
    if (!dir.empty())
        dir.pop_back();
    std::size_t last = dir.find_last_of(u"/\\");
    std::u16string result = wide;
    // For "/a/f.txt" the separator found is at 0, so the path stays whole.
    std::u16string folder;
    // The last folder goes unless it is the only one.
    if (last != std::u16string::npos && last > 0) {
        folder = dir.substr(last + 1);
        std::u16string shorter = dir.substr(0, last + 1);
        result = merge(&parts.drive, &shorter, &parts.name, &parts.ext);
    }
    std::string narrow = win::utf16_to_ansi(result);
    std::string removed_name = win::utf16_to_ansi(folder);
    // Both lengths are checked before either buffer is written, so a failure changes neither.
    if (narrow.size() >= kPath || removed_name.size() >= 256)
        return nullptr;
    std::memcpy(out, narrow.c_str(), narrow.size() + 1);
    if (removed != nullptr && !folder.empty())
        std::memcpy(removed, removed_name.c_str(), removed_name.size() + 1);
    return out;
}

// The parts are joined by merge(), so bits 4 and 8 together (12) turn "/a/b.txt" into "b.txt". The
// shared buffer is filled even when `out` is given.
char16_t* extract_from_path(char16_t* out, const char16_t* path, int parts)
{
    PathParts split_parts = split(text(path));
    std::u16string value = merge((parts & 1) != 0 ? &split_parts.drive : nullptr, (parts & 2) != 0 ? &split_parts.dir : nullptr,
                                 (parts & 4) != 0 ? &split_parts.name : nullptr,
                                 (parts & 8) != 0 ? &split_parts.ext : nullptr);
    if (put(g_result, value) == nullptr)
        return nullptr;
    if (out == nullptr)
        return g_result;
    return put(out, value);
}

// Returns a pointer into the caller's own text, so it lives as long as that text. A path that ends
// in '/' gives an empty string, not null.
const char16_t* get_file_name_ptr(const char16_t* path)
{
    if (path == nullptr || path[0] == u'\0')
        return nullptr;
    const char16_t* name = path;
    for (const char16_t* p = path; *p != u'\0'; ++p) {
        if (*p == u'/')
            name = p + 1;
    }
    return name;
}

bool is_full_file_name(const char16_t* path) { return path != nullptr && is_separator(path[0]); }

char16_t* make_full_file_name(char16_t* out, const char16_t* name)
{
    // The folder comes from the program's first argument; a folder inside `name` is dropped, so
    // "sub/x.dat" is looked for as "x.dat" beside the program. With no arguments the result is the
    // bare file name.
    PathParts program = split(win_argc > 0 ? std::u16string(win_argv[0]) : std::u16string());
    PathParts file = split(text(name));
    return put(out, merge(&program.drive, &program.dir, &file.name, &file.ext));
}

char16_t* make_backup_dir_file_name(char16_t* out, const char16_t* folder, const char16_t* file,
                                    const char16_t* extension)
{
    // Only the part up to the last separator counts as the folder: "/a/b/" leads to
    // "/a/b/backup/", but "/a/b" to "/a/backup/". A null extension is taken from this path, not
    // from `file`.
    PathParts parts = split(text(folder));
    std::u16string dir = parts.dir + u"backup";
    std::u16string backup = merge(&parts.drive, &dir, nullptr, nullptr);
    if (backup.size() >= kPath)
        return nullptr;
    if (!folder_exists(backup))
        make_dir(backup.c_str());
    std::u16string name = split(text(file)).name;
    std::u16string ext = extension != nullptr ? std::u16string(extension) : parts.ext;
    std::u16string dir_slash = dir + u'/';
    return put(out, merge(&parts.drive, &dir_slash, &name, &ext));
}

// Works in place and keeps the length. Separators are replaced too, so pass a single file name,
// not a path.
char16_t* strip_invalid_chars(char16_t* value)
{
    if (value == nullptr)
        return nullptr;
    for (char16_t* p = value; *p != u'\0'; ++p) {
        if (std::u16string_view(u"\n\r\"/:<>?\\|").find(*p) != std::u16string_view::npos)
            *p = u'_';
    }
    return value;
}

void path_ansi_to_wide(char16_t* out, const char* value, int max)
{
    if (out == nullptr || max <= 0)
        return;
    std::u16string wide = win::ansi_to_utf16(value != nullptr ? value : "");
    // Text that is too long is cut here instead of refused: with max 4, "abcdef" becomes "abc".
    std::size_t n = std::min(wide.size(), static_cast<std::size_t>(max - 1));
    std::copy(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(n), out);
    out[n] = u'\0';
}

bool get_temporary_filename(char16_t* out, const char16_t* prefix)
{
    char16_t folder[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, folder);
    // On success GetTempPathW returns the length without the terminator; when the buffer is too
    // small it returns the size needed, hence the upper test.
    if (length == 0 || length >= MAX_PATH)
        return false;
    // The number 0 makes the system choose a unique name and create the file, which then belongs
    // to the caller. `out` needs room for MAX_PATH characters.
    return GetTempFileNameW(folder, prefix, 0, out) != 0;
}

// Appends in place, so the buffer itself must have the full 260 characters, however short the text
// is. An empty path stays empty and does not become the root.
char16_t* to_path(char16_t* path)
{
    std::u16string value = text(path);
    if (!value.empty() && !is_separator(value.back()))
        value += u'/';
    return put(path, value);
}

char16_t* normalize_path(char16_t* out, const char16_t* path)
{
    std::u16string value = text(path);
    if (!value.empty() && !is_separator(value.back()))
        value += u'/';
    return put(out, value);
}

char16_t* get_current_dir(char16_t* out)
{
    std::u16string dir = current_dir();
    if (dir.empty())
        return nullptr;
    return put(out, dir);
}

int set_current_dir(const char16_t* path)
{
    if (path == nullptr || path[0] == u'\0')
        return 0;
    // Only the folder part is used: "/a/b.txt" and "/a/b" both lead to "/a", and "/a/b/" to
    // "/a/b". A bare file name has no folder, so nothing changes and the result is 0.
    std::u16string dir = split(path).dir;
    if (dir.empty())
        return 0;
    if (dir.size() > 1 && is_separator(dir.back()))
        dir.pop_back();
    return _wchdir(dir.c_str()) == 0 ? 0 : -1;
}

// Takes the whole path as the folder, unlike set_current_dir(), so "/a/b" leads to "/a/b".
int change_dir(const char16_t* path)
{
    if (path == nullptr || path[0] == u'\0')
        return 0;
    std::u16string dir = path;
    if (dir.size() > 1 && is_separator(dir.back()))
        dir.pop_back();
    return _wchdir(dir.c_str());
}

char16_t* extend_path_to_current(char16_t* path)
{
    std::u16string value = text(path);
    // Added before the path is repaired, so that a final ".." has the separator repaired() looks
    // for: ".." in "/a/b/" becomes "/a/b/../" and then "/a/".
    if (!value.empty() && !is_separator(value.back()))
        value += u'/';
    // A rooted path only gets its closing separator; its dot components are kept.
    if (!value.empty() && is_separator(value[0]))
        return put(path, value);
    std::u16string absolute = current_dir() + value;
    return put(path, repaired(absolute));
}

char16_t* repaire_path(char16_t* path)
{
    if (path == nullptr)
        return nullptr;
    return put(path, repaired(path));
}

// Only the folder goes through extend_path_to_current(), which would otherwise put a separator
// behind the file name. In "/a/", "b/f.txt" is split, "b/" becomes "/a/b/", and the name is joined
// again. The path is not touched until the last step.
char16_t* extend_filename_to_current_path(char16_t* path)
{
    if (path == nullptr)
        return nullptr;
    PathParts parts = split(path);
    char16_t folder[kPath];
    if (put(folder, parts.dir) == nullptr || extend_path_to_current(folder) == nullptr)
        return nullptr;
    std::u16string dir = folder;
    if (put(g_result, merge(nullptr, &dir, &parts.name, &parts.ext)) == nullptr)
        return nullptr;
    return put(path, g_result);
}

bool drive_nb_ready(int drive)
{
    if (drive == 0)
        return !current_dir().empty();
    if (drive < 1 || drive > 26)
        return false;
    // Number 3 gives "C:\".
    char root[] = {static_cast<char>('A' + drive - 1), ':', '\\', '\0'};
    // Only the fixed drive has a folder here: the file system's root.
    return GetDriveTypeA(root) == DRIVE_FIXED && folder_exists(u"/");
}

bool drive_ready(char letter)
{
    // Lower case is 32 above upper case in ASCII, so 'c' becomes 'C' and is passed on as drive 3.
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 32);
    if (letter < 'A' || letter > 'Z')
        return false;
    return drive_nb_ready(letter - 'A' + 1);
}

bool check_full_name_ready(const char16_t* path)
{
    if (path == nullptr)
        return false;
    // Two leading separators mark a network path, which has no drive to test. Reading path[1] is
    // in bounds because path[0] was not the terminator.
    if (is_separator(path[0]) && is_separator(path[1]))
        return true;
    return is_full_file_name(path) && drive_ready('C');
}

// Bit i of the mask stands for the letter 'A' + i, so the lowest letter wins. `letter` is written
// only when a drive is found.
bool find_cd_rom(char& letter)
{
    DWORD drives = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if ((drives & (DWORD{1} << i)) == 0)
            continue;
        char root[] = {static_cast<char>('A' + i), ':', '\\', '\0'};
        if (GetDriveTypeA(root) == DRIVE_CDROM) {
            letter = root[0];
            return true;
        }
    }
    return false;
}

int path_open(const char16_t* name, int oflag)
{
    char16_t path[kPath];
    if (make_full_file_name(path, name) == nullptr)
        return -1;
    return _wopen(path, oflag, 0);
}

int path_sopen(const char16_t* name, int oflag, int shflag)
{
    char16_t path[kPath];
    if (make_full_file_name(path, name) == nullptr)
        return -1;
    return _wsopen(path, oflag, shflag, 0);
}

int std_lread(int fd, unsigned long long offset, void* buffer, unsigned long long count)
{
    // _lseek takes a long, so a larger offset is refused before the cast could change it.
    if (offset > LONG_MAX || _lseek(fd, static_cast<long>(offset), SEEK_SET) < 0)
        return -1;
    // The run-time returns the count as an int, so one call moves at most INT_MAX bytes; callers
    // must compare the result with what they asked for. std_lwrite() has the same limits.
    return _read(fd, buffer, static_cast<unsigned>(std::min<unsigned long long>(count, INT_MAX)));
}

int std_lwrite(int fd, unsigned long long offset, const void* buffer, unsigned long long count)
{
    if (offset > LONG_MAX || _lseek(fd, static_cast<long>(offset), SEEK_SET) < 0)
        return -1;
    return _write(fd, buffer, static_cast<unsigned>(std::min<unsigned long long>(count, INT_MAX)));
}

// Copies from the start of both files, whatever their positions were, and leaves both handles
// open.
int kvfl_copy_file_h_h(int destination, int source)
{
    std::vector<unsigned char> buffer(kCopyBuffer);
    kvfl_lseek(source, 0, 0);
    kvfl_lseek(destination, 0, 0);
    unsigned long long step = kCopyBuffer;
    int result = 0;
    for (;;) {
        int read = kvfl_read(source, buffer.data(), step);
        if (read < 0) {
            result = 2;
            break;
        }
        if (read == 0)
            break;
        if (kvfl_write(destination, buffer.data(), static_cast<unsigned long long>(read)) != read) {
            result = 1;
            break;
        }
        // The next request is as large as the last read. For 100000 bytes the reads return 65536,
        // then 34464, then 0, which ends the loop.
        step = static_cast<unsigned long long>(read);
    }
    // Reached after errors too, so what was written before a failure is also committed.
    kvfl_commit_file(destination);
    return result;
}

int kvfl_copy_file_n_h(const char16_t* name, int source)
{
    int destination = kvfl_sopen(name, 0x8301, 0x40, 0);
    if (destination < 0)
        return 3;
    int result = kvfl_copy_file_h_h(destination, source);
    // Closes only the handle opened here; `source` stays with the caller.
    kvfl_close(destination);
    return result;
}

bool is_file(const char16_t* name, int attributes)
{
    // Keeps the system from showing an error box when a drive has no medium. The old mode is put
    // back right after the first search.
    UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    Find_File search(UnicodeString(name), attributes);
    SetErrorMode(mode);
    // One shared attribute bit is enough, and 0 accepts whatever was found.
    return search.found() && (attributes == 0 || (search.get_attributes() & attributes) != 0);
}

// Looks at the first match only: when it lacks the attributes the result is -1, even if a later
// match of a wildcard would have them.
int file_size(const char16_t* name, int attributes)
{
    Find_File search(UnicodeString(name), attributes);
    if (!search.found() || (attributes != 0 && (search.get_attributes() & attributes) == 0))
        return -1;
    return search.get_size();
}

int file_size_kb(const char16_t* name, int attributes)
{
    int size = file_size(name, attributes);
    // Going back to unsigned makes sizes from 2 GB up right again: 3221225472 bytes give 3145728.
    // The division rounds down, so 1023 bytes give 0.
    return size == -1 ? -1 : static_cast<int>(static_cast<std::uint32_t>(size) / 1024);
}

int file_size_date_time(const char16_t* name, int attributes, dos_date* date, dos_time* time)
{
    Find_File search(UnicodeString(name), attributes);
    if (!search.found() || (attributes != 0 && (search.get_attributes() & attributes) == 0))
        return -1;
    // Either record may be null, as the getters then do nothing. When the result is -1, neither is
    // written.
    search.GetDate(date);
    search.GetTime(time);
    return search.get_size();
}

bool file_enable_exclusive_open(const char16_t* name)
{
    char16_t temporary[kPath];
    if (name == nullptr || change_file_and_ext(temporary, name, nullptr, u".temp") == nullptr)
        return false;
    // "/a/b.txt" is renamed to "/a/b.temp" and back. If the second rename fails, the file keeps
    // the ".temp" name.
    if (_wrename(name, temporary) != 0)
        return false;
    return _wrename(temporary, name) == 0;
}

#pragma once
// File names, folders, drives and file searches on NUL-terminated UTF-16 buffers of 260
// characters (MAX_PATH) unless a function says otherwise. Paths use '/' ('\' is read as a
// separator too); there are no drive letters, so a rooted path stands where a drive and its root
// would. A result that would not fit its buffer is a failure (null, -1 or false), never written
// past the buffer. A path splits into a drive (always empty here), a folder up to and including
// the last separator, a name, and an extension from the last '.' of the file part.

#include "platform/vcl/TSearchRec.h"

#include <cstdint>

class UnicodeString;

// A date and a time of day, laid out as the C run-time's records.
struct dos_date {
    std::int32_t da_year;
    std::uint8_t da_day;
    std::uint8_t da_mon;
};
struct dos_time {
    std::uint8_t ti_min;
    std::uint8_t ti_hour;
    std::uint8_t ti_hund;  // the low byte of the milliseconds
    std::uint8_t ti_sec;
};

// A search over the directory entries matching a pattern.
class Find_File {
public:
    Find_File(const UnicodeString& pattern, int attributes);
    virtual ~Find_File();
    Find_File(const Find_File&) = delete;
    Find_File& operator=(const Find_File&) = delete;

    bool found() const { return m_found; }
    bool Next();
    // The match's name; null when nothing is found.
    const char16_t* get_name() const;
    // The match's size (low 32 bits), -1 when nothing is found.
    int get_size() const;
    int get_attributes() const;
    void GetDate(dos_date* out) const;
    void GetTime(dos_time* out) const;
    bool IsDirectory() const;

private:
    TSearchRec* m_record;
    bool m_found{false};
};

// Folders.
// 0 when the folder exists or was made; -1 otherwise (or for a path of 264 characters or more).
int make_dir(const char16_t* path);
// Makes every missing folder of the path (without its file name when `has_file_name`).
bool make_directories(const char16_t* path, bool has_file_name);

// Names.
// Folder of `path`, then `name` (null: the path's name) and `extension` (null: the path's; empty:
// none).
char16_t* change_file_and_ext(char16_t* out, const char16_t* path, const char16_t* name, const char16_t* extension);
// `sub` appended to the folder of `path`: /a/file.txt with b gives /a/b/file.txt.
char16_t* add_dir(char16_t* out, const char16_t* path, const char16_t* sub);
// The path without its last folder; that folder's name in `removed` (256 bytes) when given. A
// folder of one level or none stays.
char* del_dir(char* out, const char* path, char* removed);
// The parts with their bits in `parts` (1 drive, 2 folder, 4 name, 8 extension), in a shared
// buffer that is copied into `out` when given.
char16_t* extract_from_path(char16_t* out, const char16_t* path, int parts);
// Just behind the last separator, or the path itself; null for a null or empty path.
const char16_t* get_file_name_ptr(const char16_t* path);
// A rooted path.
bool is_full_file_name(const char16_t* path);
// The running program's folder with the name and extension of `name`.
char16_t* make_full_file_name(char16_t* out, const char16_t* name);
// A name in the sub-folder "backup" of `folder` (made when missing), with the name of `file` and
// `extension` (null: the current one).
char16_t* make_backup_dir_file_name(char16_t* out, const char16_t* folder, const char16_t* file,
                                    const char16_t* extension);
// Line feed, carriage return and " / : < > ? \ | become '_'; null gives null.
char16_t* strip_invalid_chars(char16_t* text);
// Windows-1250 text to UTF-16 into a buffer of `max` characters, always terminated.
void path_ansi_to_wide(char16_t* out, const char* text, int max);
// A new empty file with a unique name in the temporary folder (see the header of FileSystem).
bool get_temporary_filename(char16_t* out, const char16_t* prefix);

// Current folder and drives.
char16_t* to_path(char16_t* path);
char16_t* normalize_path(char16_t* out, const char16_t* path);
char16_t* get_current_dir(char16_t* out);
int set_current_dir(const char16_t* path);
int change_dir(const char16_t* path);
// A folder path made absolute against the current folder, in place, with dot components removed.
char16_t* extend_path_to_current(char16_t* path);
// Removes "." components and each component followed by ".."; ".." above the root stays at the root.
char16_t* repaire_path(char16_t* path);
char16_t* extend_filename_to_current_path(char16_t* path);
// Drive number 1 for A, 0 for the current drive; letters in either case.
bool drive_nb_ready(int drive);
bool drive_ready(char letter);
bool check_full_name_ready(const char16_t* path);
bool find_cd_rom(char& letter);

// C run-time descriptors of files in the program's folder.
int path_open(const char16_t* name, int oflag);
int path_sopen(const char16_t* name, int oflag, int shflag);
int std_lread(int fd, unsigned long long offset, void* buffer, unsigned long long count);
int std_lwrite(int fd, unsigned long long offset, const void* buffer, unsigned long long count);

// Copies between file handles: 0 done, 1 a short write, 2 cut by a read error; 3 (by name) when
// the destination cannot be created.
int kvfl_copy_file_h_h(int destination, int source);
int kvfl_copy_file_n_h(const char16_t* name, int source);

// Tests and sizes by name (wildcards allowed).
bool is_file(const char16_t* name, int attributes);
int file_size(const char16_t* name, int attributes);
int file_size_kb(const char16_t* name, int attributes);
int file_size_date_time(const char16_t* name, int attributes, dos_date* date, dos_time* time);
// Renames the file to ".temp" and back: false when either rename fails.
bool file_enable_exclusive_open(const char16_t* name);

#pragma once
// Zip archives (entry names in UTF-8) and single deflate streams.

#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

// An entry's header information, in the form Zip_Write_File::begin_write_file takes it.
struct zip_fileinfo_l {
    std::int32_t tm_sec{0};
    std::int32_t tm_min{0};
    std::int32_t tm_hour{0};
    std::int32_t tm_mday{0};
    std::int32_t tm_mon{0};   // January is 0
    std::int32_t tm_year{0};  // the full year
    std::uint64_t dosDate{0};
    std::uint64_t internal_fa{0};
    std::uint64_t external_fa{0};
};

// The largest entry the readers take whole. A transport list of 50 000 assemblies is about 10 MB
// as UTF-16; an entry past this is made to exhaust memory, not by the plug-in.
constexpr std::uint64_t kMaxSubFileSize = 64ull << 20;

// A zip archive open for reading, with one current entry. Never throws: an archive that did not
// open makes every operation fail. An archive with a NUL byte in an entry name is not opened.
class Zip_File {
public:
    Zip_File(const UnicodeString& path, const char* password);
    ~Zip_File();
    Zip_File(const Zip_File&) = delete;
    Zip_File& operator=(const Zip_File&) = delete;

    bool goto_first_file();
    bool goto_next_file();
    // Finds the first entry, in archive order, whose name matches: letter case ignored, '/' and
    // '\' alike, a '*' in the entry's name standing for any run of characters. When none matches,
    // the current entry stays.
    bool goto_file(const char* name);
    bool get_current_file_info();
    bool begin_read_current_file();
    bool begin_read_current_file(const char* password);
    void end_read_current_file();
    // Reads up to `size` bytes of the current entry, opening it when needed; continues where the
    // previous read stopped. 0 on a read error.
    unsigned long long read_current_file(void* buffer, unsigned long long size);
    bool unzip_current_file(const char16_t* path);
    bool unzip_current_file(const char16_t* path, const char* password);
    // Reads the entry as UTF-16 little-endian text. False, with `text` as it was, when the entry
    // is missing, larger than kMaxSubFileSize, holds other than the size it declares, or its
    // content is damaged.
    bool read_text_file(const char* name, UnicodeString& text);

    std::uint32_t number_of_entries() const { return m_entries; }
    // The UTF-8 name of the current entry.
    const char* current_name() const { return m_current_name; }
    // The uncompressed size the archive declares for the current entry.
    std::uint64_t current_size() const { return m_current_size; }
    // Whether the current entry's declared size is one to read whole: at most kMaxSubFileSize,
    // and one its compressed bytes can hold (deflate makes at most 1 032 bytes of one, so a
    // larger size is the archive's lie). No buffer is sized to any other.
    bool current_size_is_credible() const;
    const zip_fileinfo_l& current_info() const { return m_current_info; }

private:
    bool open_current(const char* password);
    const char* stored_password() const { return m_password ? m_password->c_str() : nullptr; }

    void* m_handle{nullptr};
    std::uint32_t m_entries{0};
    char m_current_name[260]{};
    std::uint64_t m_current_size{0};
    std::uint64_t m_current_compressed_size{0};
    bool m_entry_open{false};
    std::optional<std::string> m_password;
    UnicodeString m_path;
    zip_fileinfo_l m_current_info;
};

// A zip archive open for writing; entries are added one after the other. Construction throws
// std::runtime_error("zipOpen") when the archive cannot be opened; the destructor writes the
// central directory.
class Zip_Write_File {
public:
    Zip_Write_File(const UnicodeString* path, bool create, const char* password);
    ~Zip_Write_File();
    Zip_Write_File(const Zip_Write_File&) = delete;
    Zip_Write_File& operator=(const Zip_Write_File&) = delete;

    // Writes the central directory and closes the archive; false when that fails (or it was
    // closed before). The destructor closes an archive still open.
    bool close();
    // Start a deflated entry with a UTF-8 name; throw std::runtime_error("begin_write_file").
    void begin_write_file(const char* name, zip_fileinfo_l* info);
    void begin_write_file(const char* name, const char* password, zip_fileinfo_l* info);
    // Throws std::runtime_error("write_file").
    void write_file(const void* data, unsigned long long size);
    // The text's UTF-16 little-endian code units, after FF FE when `with_bom` is set.
    void write_text_file(const char* name, const UnicodeString& text, bool with_bom);

private:
    void* m_handle{nullptr};
    std::optional<std::string> m_password;
};

// Copies the entry `name` of `source` into a new entry of that name in `destination`.
bool zip_copy_file_to_from(Zip_Write_File* destination, Zip_File* source, const char* name);

// One zlib stream between files; zlib's codes (0, Z_ERRNO -1, Z_DATA_ERROR -3, or the code of a
// failed initialisation).
int unzip(std::FILE* in, std::FILE* out);
int unzip(const char16_t* source, const char16_t* destination);
int zip(std::FILE* in, std::FILE* out, int level);
int zip(const char16_t* source, const char16_t* destination, int level);
// One zlib stream between two kvfl_ file handles, with buffers of 128 KiB; the codes of unzip.
int unzip_into_from(int destination, int source);

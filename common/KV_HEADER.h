#pragma once
// The 293-byte header in front of the maker's own data files: the magic "KV", a file type,
// version and sub-version, the number of current openers, flags (bit 7: the body is packed), a
// kind name, the maker's notice, the size of an extension block that follows the header, and a
// description of four lines. Numbers are little-endian; the record has no gaps.

#include <cstddef>
#include <cstdint>

// A file type of the caller's own numbering.
enum KVFL_type : int { KVFL_ANY = 0 };

#pragma pack(push, 1)
struct KV_HEADER {
    static constexpr std::size_t kSize = 293;
    static constexpr std::uint8_t kPacked = 0x80;

    char magic[2];
    std::uint8_t file_type;
    std::int16_t version;
    std::uint16_t sub_version;
    std::uint8_t user_count;
    std::uint8_t flags;
    char kind_name[19];  // NUL-padded; 19 characters fill it without a terminator
    char notice[33];
    std::uint8_t reserved[6];
    std::uint16_t ex_size;
    char description[4][56];

    // "KV", the defaults' version, sub-version and kind name, the notice; zero elsewhere.
    KV_HEADER();
    KV_HEADER(KVFL_type type, int version, const char* name);
    void init();
    // The header and its extension block.
    unsigned long long size_of_ex() const { return kSize + ex_size; }

    static void set_defaults(int version, int sub_version, const char* name);
    static std::int16_t m_default_vers;
    static std::uint16_t m_default_sub_vers;
    static char m_default_name[20];
};
#pragma pack(pop)

static_assert(sizeof(KV_HEADER) == KV_HEADER::kSize);
static_assert(offsetof(KV_HEADER, flags) == 8);
static_assert(offsetof(KV_HEADER, kind_name) == 9);
static_assert(offsetof(KV_HEADER, notice) == 28);
static_assert(offsetof(KV_HEADER, ex_size) == 67);
static_assert(offsetof(KV_HEADER, description) == 69);

// Test flags: 1 the file type, 2 the version, 4 refuse a file in use.
// 0 accepted; -2 no "KV" magic; -3 another file type; -4 another version; -5 another version and
// in use; -6 in use.
int test_kv_header(const KV_HEADER* header, int flags, int version, KVFL_type type);
// Reads the open file's first 293 bytes into `header` and tests them (expected version 0); a file
// shorter than a header answers -2. -1 for no file. The result goes to kv_file_error too.
int get_kv_header(int handle, KV_HEADER* header, int flags, KVFL_type type);
// The same by name, through the open handle of that name or a shared read-only open; -1 when the
// file cannot be opened (kv_file_error holds the reason).
int get_kv_header(const char16_t* name, KV_HEADER* header, int flags, KVFL_type type);
// Writes the version into the open file, keeping its position; the bytes written.
int set_kv_header_vers(int handle, int version);
// Whether the notice names the maker.
bool has_korvinta_word(const KV_HEADER* header);
// The number in the kind name times 100 ("PLAN2.15" gives 215); 0 without one; -4, the header
// test's answer for a version it does not take, for a number beyond int.
int get_header_version(const KV_HEADER* header);

// Word-wraps the text into up to four lines of 55 characters.
void kvfl_pack_header_description(char (*description)[56], const char* text);
// The lines joined by blanks into `out` (224 bytes).
void kvfl_unpack_header_description(char* out, const char (*description)[56]);
// The lines joined by line feeds, up to the first empty one after the first; free() it.
char* strdup_full_header_description(const KV_HEADER* header);
// The name of the path, without folder and extension, as the description.
void kvfl_put_filename_into_header_dsc(KV_HEADER* header, const char16_t* path);
bool read_kv_header_desc(int handle, KV_HEADER* header);
bool write_kv_header_desc(int handle, const KV_HEADER* header);
// The named file's description into `out` (224 bytes); empty and false on failure.
bool kvfl_get_kv_header_desc(const char16_t* name, char* out);
// The same in a shared buffer that the next call overwrites; null on failure.
const char* kvfl_get_kv_header_desc(const char16_t* name);
// Packs the text into the named file's description.
bool kvfl_set_kv_header_desc(const char16_t* name, const char* text);

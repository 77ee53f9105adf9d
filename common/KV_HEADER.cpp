/*
 * Builds, tests and edits the fixed record at the front of a data file. Each read of a whole
 * header ends in test_read_header, which leaves its answer in kv_file_error as well. Work by file
 * name first reuses a handle already open for that name, and otherwise opens the file and closes
 * it again. Description text is wrapped into four fixed lines on the way in and joined on the way
 * out. The defaults are shared by the whole program, so set_defaults acts on headers initialised
 * after it.
 */
#include "common/KV_HEADER.h"

#include "common/CStringCopy.h"
#include "common/FileHandles.h"
#include "common/FileUtilities.h"
#include "common/MemoryFiles.h"
#include "common/WordWrap.h"
#include "platform/win/CodePages.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

std::int16_t KV_HEADER::m_default_vers = 1;
std::uint16_t KV_HEADER::m_default_sub_vers = 1;
char KV_HEADER::m_default_name[20] = "KV_FILE";

namespace {

// The maker's notice: 28 characters ending in the first year and a hyphen, then 2023.
constexpr char kNotice[] = "(C) Korvinta Software, 1998-2023";
// 32 characters and the terminator fill the 33-byte notice field exactly, so init() can copy the
// whole array.
static_assert(sizeof kNotice - 1 == 32);

constexpr std::size_t kDescriptionOffset = 69;
constexpr std::size_t kDescriptionSize = 4 * 56;

char g_description[kDescriptionSize];

// Clears the whole field first, so a shorter text leaves no old bytes behind. A text of the
// field's size or longer fills it without a terminator, so scans must be bounded by the field
// size. Null leaves it empty.
void copy_field(char* field, std::size_t size, const char* text)
{
    std::memset(field, 0, size);
    if (text != nullptr)
        std::memcpy(field, text, strnlen(text, size));
}

int test_read_header(int handle, KV_HEADER* header, int flags, KVFL_type type)
{
    long long read = mmsm_lread(handle, 0, header, KV_HEADER::kSize);
    // A short read is answered like a missing magic before any field is looked at, since the
    // record may be only partly filled.
    int result = read == static_cast<long long>(KV_HEADER::kSize) ? test_kv_header(header, flags, 0, type) : -2;
    kv_file_error = result;
    return result;
}

}

KV_HEADER::KV_HEADER() { init(); }

KV_HEADER::KV_HEADER(KVFL_type type, int version_number, const char* name)
{
    init();
    file_type = static_cast<std::uint8_t>(type);
    version = static_cast<std::int16_t>(version_number);
    if (name != nullptr)
        copy_field(kind_name, sizeof kind_name, name);
}

void KV_HEADER::init()
{
    // Clearing has to come first; it is also what zeroes the user count, flags, extension size and
    // description, which nothing below sets.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    magic[0] = 'K';
    magic[1] = 'V';
    version = m_default_vers;
    sub_version = m_default_sub_vers;
    copy_field(kind_name, sizeof kind_name, m_default_name);
    std::memcpy(notice, kNotice, sizeof kNotice);
}

void KV_HEADER::set_defaults(int version_number, int sub_version_number, const char* name)
{
    m_default_vers = static_cast<std::int16_t>(version_number);
    m_default_sub_vers = static_cast<std::uint16_t>(sub_version_number);
    std::memset(m_default_name, 0, sizeof m_default_name);
    // One byte less than the array, so the zeroed last byte still ends the name.
    if (name != nullptr)
        std::memcpy(m_default_name, name, strnlen(name, sizeof m_default_name - 1));
}

int test_kv_header(const KV_HEADER* header, int flags, int version, KVFL_type type)
{
    if (header->magic[0] != 'K' || header->magic[1] != 'V')
        return -2;
    if ((flags & 1) != 0 && header->file_type != static_cast<std::uint8_t>(type))
        return -3;
    // Being in use is combined with the version test: with flags 6 and one opener, a wrong version
    // gives -5 and a right one -6.
    bool in_use = (flags & 4) != 0 && header->user_count != 0;
    if ((flags & 2) != 0 && header->version != static_cast<std::int16_t>(version))
        return in_use ? -5 : -4;
    return in_use ? -6 : 0;
}

int get_kv_header(int handle, KV_HEADER* header, int flags, KVFL_type type)
{
    if (handle < 0)
        return -1;
    return test_read_header(handle, header, flags, type);
}

int get_kv_header(const char16_t* name, KV_HEADER* header, int flags, KVFL_type type)
{
    int open = kvfl_get_handle(name);
    if (open >= 0)
        return test_read_header(open, header, flags, type);
    int handle = mmsm_open_kv_file(name, MMSM_FILE_DIRECT, 3, header, flags, 0, type);
    if (handle < 0)
        return -1;
    int result = test_read_header(handle, header, flags, type);
    close_kv_file(handle);
    // Stored again after the close, so that the test's result stands there whatever the close left
    // behind.
    kv_file_error = result;
    return result;
}

int set_kv_header_vers(int handle, int version)
{
    unsigned long long position = mmsm_get_file_offset(handle);
    // Low byte first, as the file wants it: 0x0102 goes out as 02 01. Offset 3 is the version
    // field, behind the two magic bytes and the file type.
    unsigned char bytes[2] = {static_cast<unsigned char>(version & 0xFF), static_cast<unsigned char>((version >> 8) & 0xFF)};
    long long written = mmsm_lwrite(handle, 3, bytes, 2);
    mmsm_lseek(handle, position, 0);
    return static_cast<int>(written);
}

bool has_korvinta_word(const KV_HEADER* header)
{
    std::string notice(header->notice, strnlen(header->notice, 32));
    for (char& c : notice)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return notice.find("korvinta") != std::string::npos;
}

int get_header_version(const KV_HEADER* header)
{
    // The kind name and the byte after it, ended here so nothing beyond the header is read.
    char name[sizeof header->kind_name + 2] = {};
    std::memcpy(name, header->kind_name, sizeof header->kind_name);
    name[sizeof header->kind_name] = header->notice[0];
    const char* digit = nullptr;
    for (std::size_t i = 0; i < sizeof header->kind_name && name[i] != '\0'; ++i) {
        if (name[i] >= '0' && name[i] <= '9') {
            digit = name + i;
            break;
        }
    }
    // A full 19-character kind name may have its number start in the byte behind it. The notice
    // written by init() starts with a parenthesis there, so such headers give 0.
    if (digit == nullptr && strnlen(name, sizeof header->kind_name) == sizeof header->kind_name &&
        name[sizeof header->kind_name] >= '0' && name[sizeof header->kind_name] <= '9')
        digit = name + sizeof header->kind_name;
    if (digit == nullptr)
        return 0;
    // The half rounds to the nearest hundredth, since a product such as 2.15 * 100 need not be
    // exactly 215; the cast then cuts 215.5 to 215.
    double version = std::atof(digit) * 100 + 0.5;
    // A number beyond int is no version this library writes: refused as a version mismatch.
    if (!(version < static_cast<double>(std::numeric_limits<int>::max()) + 1))
        return -4;
    return static_cast<int>(version);
}

void kvfl_pack_header_description(char (*description)[56], const char* text)
{
    int count = 0;
    char** lines = cut_chr_string(text, 55, &count, " \n", 0);
    for (int i = 0; i < 4; ++i) {
        std::memset(description[i], 0, 56);
        // Lines past the wrapped count stay zeroed, and wrapped text beyond the fourth line is
        // dropped.
        if (i >= count || lines == nullptr)
            continue;
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::memcpy(description[i], line.c_str(), std::min<std::size_t>(line.size(), 55));
    }
    free_cut_string(lines);
}

void kvfl_unpack_header_description(char* out, const char (*description)[56])
{
    const char* all = description[0];
    std::size_t first = strnlen(all, kDescriptionSize);
    // A run of more than 56 bytes crosses from the first line into the second without a
    // terminator, so the block is taken as one unbroken text and no blanks are added. If all 224
    // bytes are used, the last gives way to the terminator.
    if (first > 56) {
        std::size_t n = std::min<std::size_t>(first, kDescriptionSize - 1);
        std::memcpy(out, all, n);
        out[n] = '\0';
        return;
    }
    std::string text(description[0], strnlen(description[0], 56));
    for (int i = 1; i < 4; ++i) {
        std::size_t n = strnlen(description[i], 56);
        if (n > 0)
            text += ' ' + std::string(description[i], n);
    }
    // A first line of 55 characters, three of 56 and the blanks make 226, so the cut to 223 keeps
    // text and terminator within 224 bytes.
    text.resize(std::min<std::size_t>(text.size(), kDescriptionSize - 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
}

char* strdup_full_header_description(const KV_HEADER* header)
{
    std::string text(header->description[0], strnlen(header->description[0], 56));
    for (int i = 1; i < 4; ++i) {
        std::size_t n = strnlen(header->description[i], 56);
        if (n == 0)
            break;
        text += '\n' + std::string(header->description[i], n);
    }
    return str_dup(text.c_str());
}

void kvfl_put_filename_into_header_dsc(KV_HEADER* header, const char16_t* path)
{
    char16_t name[MAX_PATH];
    if (extract_from_path(name, path, 4) == nullptr)
        name[0] = u'\0';
    kvfl_pack_header_description(header->description, win::utf16_to_ansi(name).c_str());
}

bool read_kv_header_desc(int handle, KV_HEADER* header)
{
    return mmsm_lread(handle, kDescriptionOffset, header->description, kDescriptionSize) ==
           static_cast<long long>(kDescriptionSize);
}

bool write_kv_header_desc(int handle, const KV_HEADER* header)
{
    return mmsm_lwrite(handle, kDescriptionOffset, header->description, kDescriptionSize) ==
           static_cast<long long>(kDescriptionSize);
}

bool kvfl_get_kv_header_desc(const char16_t* name, char* out)
{
    KV_HEADER header;
    if (get_kv_header(name, &header, 0, KVFL_ANY) != 0) {
        out[0] = '\0';
        return false;
    }
    kvfl_unpack_header_description(out, header.description);
    return true;
}

const char* kvfl_get_kv_header_desc(const char16_t* name)
{
    return kvfl_get_kv_header_desc(name, g_description) ? g_description : nullptr;
}

bool kvfl_set_kv_header_desc(const char16_t* name, const char* text)
{
    KV_HEADER header;
    // Only the description part of this local header is written, so its default version and names
    // never reach the file.
    kvfl_pack_header_description(header.description, text);
    int open = kvfl_get_handle(name);
    if (open >= 0)
        return write_kv_header_desc(open, &header);
    // The open gets a header of its own, so the packed text cannot be overwritten by it.
    KV_HEADER scratch;
    int handle = mmsm_open_kv_file(name, MMSM_FILE_DIRECT, 0, &scratch, 0, 0, KVFL_ANY);
    if (handle < 0)
        return false;
    bool written = write_kv_header_desc(handle, &header);
    close_kv_file(handle);
    return written;
}

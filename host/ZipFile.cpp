/*
 * Reads and writes zip archives through minizip, and runs single zlib streams between files or
 * file handles. A reader keeps one current entry: the goto methods move it and refresh the cached
 * name, sizes and header fields, and the read methods then take its bytes, opening it when needed.
 * Moving ends the read in progress first, so the bytes and the cached fields belong to the same
 * entry. A writer works in sequence: begin_write_file starts an entry, write_file adds to it, and
 * close finishes the archive. Extraction to a path goes through a scratch file that is committed
 * only after the last byte is written and the file is closed.
 */
#include "host/ZipFile.h"

#include "common/FileHandles.h"
#include "platform/win/CodePages.h"
#include "platform/win/FileReplacement.h"

#include <unzip.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

// The most that is handed to minizip in one call: its lengths are 32-bit and its read count comes
// back as an int, so a larger 64-bit size has to be split.
constexpr unsigned long long kPiece = 16ull * 1024 * 1024;
constexpr size_t kStreamChunk = 16 * 1024;
// Deflate codes at most 258 bytes in two bits; sizes up to a small block pass unchecked.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr std::uint64_t kAlwaysCredibleSize = 4096;

// Keeps "no password" (nullopt) apart from an empty password, which a plain string could not do.
std::optional<std::string> copy_password(const char* password)
{
    return password != nullptr ? std::optional<std::string>(password) : std::nullopt;
}

// The classes hold their handles as void*, so the header does not need minizip's types.
unzFile unz(void* handle) { return static_cast<unzFile>(handle); }
zipFile zipf(void* handle) { return static_cast<zipFile>(handle); }

// Folds ASCII only: 'A' (65) becomes 'a' (97). The bytes of a multi-byte UTF-8 character lie
// outside A to Z and pass unchanged, so accented letters match only in the same case.
char folded(char c)
{
    if (c == '\\')
        return '/';
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Whether the requested name matches an entry name in which '*' stands for any run of characters.
bool name_matches(const char* entry, const char* wanted)
{
    // `star` is the last '*' met and `resume` the place in `wanted` up to which it has swallowed
    // characters. On a mismatch the star takes one more character and matching restarts behind it.
    // With entry "a*c" and wanted "abbc", the star first takes nothing, then "b", then "bb", after
    // which 'c' meets 'c'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*wanted != '\0') {
        if (*entry == '*') {
            star = entry++;
            resume = wanted;
        } else if (*entry != '\0' && folded(*entry) == folded(*wanted)) {
            ++entry;
            ++wanted;
        } else if (star != nullptr) {
            entry = star + 1;
            wanted = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end may stand for an empty run, so "a*" matches "a".
    while (*entry == '*')
        ++entry;
    return *entry == '\0';
}

// A null path gives the same null result as a file that cannot be opened, so callers need one
// check only.
std::FILE* open_file(const char16_t* path, const char* mode)
{
    return path != nullptr ? std::fopen(win::utf16_to_utf8(path).c_str(), mode) : nullptr;
}

// Opens the source for reading and the destination for writing, runs `convert` on them and
// closes both; Z_ERRNO when either cannot be opened.
template <typename Convert>
int between_files(const char16_t* source, const char16_t* destination, Convert convert)
{
    // The source is opened first, so a missing source ends the call before the destination is
    // touched.
    std::FILE* in = open_file(source, "rb");
    if (in == nullptr)
        return Z_ERRNO;
    // The destination takes the place of what was there only when it is whole.
    win::FileReplacement replacement(destination != nullptr ? win::utf16_to_utf8(destination) : std::string());
    std::FILE* out = replacement ? std::fopen(replacement.scratch_path().c_str(), "wb") : nullptr;
    if (out == nullptr) {
        std::fclose(in);
        return Z_ERRNO;
    }
    int result = convert(in, out);
    std::fclose(in);
    bool closed = std::fclose(out) == 0;
    // The order matters: fclose flushes the last buffered bytes and can still fail, so the commit
    // comes after it and only when the conversion also succeeded. A failed conversion keeps its
    // own zlib code.
    if (result == Z_OK && !(closed && replacement.commit()))
        result = Z_ERRNO;
    return result;
}

// Whether no entry name holds a NUL byte: the names are handed on as C strings, which would cut
// such a name and give it another entry's name.
bool names_are_whole(unzFile zip)
{
    std::vector<char> name;
    bool whole = true;
    for (int status = unzGoToFirstFile(zip); whole && status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        name.resize(info.size_filename);
        // The first call gave the length, and this one fills a buffer of exactly that size. The
        // search runs over the full length, so a name of the three bytes 'a', NUL, 'b' is caught
        // where a C string would end after 'a'. An empty name has nothing to search and counts as
        // whole.
        whole = unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr,
                                        0) == UNZ_OK &&
                (name.empty() || std::memchr(name.data(), '\0', name.size()) == nullptr);
    }
    // Puts the archive back on its first entry, where opening it had left it.
    unzGoToFirstFile(zip);
    return whole;
}

}

Zip_File::Zip_File(const UnicodeString& path, const char* password) : m_password(copy_password(password)), m_path(path)
{
    m_handle = unzOpen64(win::utf16_to_utf8(path.str()).c_str());
    unz_global_info64 info;
    // If the open or this query fails, the entry count stays 0, and the goto methods then return
    // false.
    if (m_handle != nullptr && unzGetGlobalInfo64(unz(m_handle), &info) == UNZ_OK)
        m_entries = static_cast<std::uint32_t>(info.number_entry);
    // An archive with a name that cannot be handed on whole is refused as if it did not open.
    if (m_handle != nullptr && m_entries > 0 && !names_are_whole(unz(m_handle))) {
        // Leaves the same state as a failed open: a null handle and no entries.
        unzClose(unz(m_handle));
        m_handle = nullptr;
        m_entries = 0;
    }
}

Zip_File::~Zip_File()
{
    end_read_current_file();
    if (m_handle != nullptr)
        unzClose(unz(m_handle));
}

bool Zip_File::goto_first_file()
{
    // Without this, m_entry_open would stay set and read_current_file would go on reading the old
    // entry while the cached fields describe the new one.
    end_read_current_file();
    if (m_handle == nullptr || m_entries == 0)
        return false;
    // Success also requires the header to be cached, so name and sizes fit the new position.
    return unzGoToFirstFile(unz(m_handle)) == UNZ_OK && get_current_file_info();
}

bool Zip_File::goto_next_file()
{
    end_read_current_file();
    if (m_handle == nullptr || m_entries == 0)
        return false;
    // Past the last entry this is false, and the cached fields still describe that last entry.
    return unzGoToNextFile(unz(m_handle)) == UNZ_OK && get_current_file_info();
}

bool Zip_File::goto_file(const char* name)
{
    end_read_current_file();
    if (m_handle == nullptr || m_entries == 0 || name == nullptr)
        return false;
    // The search moves minizip's own position, so the old one is kept for the case that nothing
    // matches.
    unz64_file_pos before;
    bool had_position = unzGetFilePos64(unz(m_handle), &before) == UNZ_OK;
    char entry[260];
    // Walks the archive from its first entry wherever the current one is, so each lookup costs
    // time in proportion to the number of entries.
    for (int status = unzGoToFirstFile(unz(m_handle)); status == UNZ_OK; status = unzGoToNextFile(unz(m_handle))) {
        if (unzGetCurrentFileInfo64(unz(m_handle), nullptr, entry, sizeof entry, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        // minizip leaves a name that fills the buffer unterminated.
        entry[sizeof entry - 1] = '\0';
        if (name_matches(entry, name))
            return get_current_file_info();
    }
    // The loop read names into a local buffer, so the cached fields were not touched and fit the
    // restored position again.
    if (had_position)
        unzGoToFilePos64(unz(m_handle), &before);
    return false;
}

bool Zip_File::get_current_file_info()
{
    if (m_handle == nullptr)
        return false;
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(unz(m_handle), &info, m_current_name, sizeof m_current_name, nullptr, 0, nullptr, 0) !=
        UNZ_OK)
        return false;
    m_current_name[sizeof m_current_name - 1] = '\0';
    // Both sizes are what the archive declares, not what has been read; current_size_is_credible
    // and the readers compare against them.
    m_current_size = info.uncompressed_size;
    m_current_compressed_size = info.compressed_size;
    m_current_info.tm_sec = static_cast<std::int32_t>(info.tmu_date.tm_sec);
    m_current_info.tm_min = static_cast<std::int32_t>(info.tmu_date.tm_min);
    m_current_info.tm_hour = static_cast<std::int32_t>(info.tmu_date.tm_hour);
    m_current_info.tm_mday = static_cast<std::int32_t>(info.tmu_date.tm_mday);
    m_current_info.tm_mon = static_cast<std::int32_t>(info.tmu_date.tm_mon);
    m_current_info.tm_year = static_cast<std::int32_t>(info.tmu_date.tm_year);
    m_current_info.dosDate = info.dosDate;
    m_current_info.internal_fa = info.internal_fa;
    m_current_info.external_fa = info.external_fa;
    return true;
}

bool Zip_File::open_current(const char* password)
{
    // Reopening starts the entry again from its first byte.
    end_read_current_file();
    if (m_handle == nullptr)
        return false;
    int status = password != nullptr ? unzOpenCurrentFilePassword(unz(m_handle), password)
                                     : unzOpenCurrentFile(unz(m_handle));
    m_entry_open = status == UNZ_OK;
    return m_entry_open;
}

bool Zip_File::begin_read_current_file() { return open_current(stored_password()); }

bool Zip_File::begin_read_current_file(const char* password)
{
    // The password given here counts only when the archive was constructed with one; otherwise the
    // entry is opened without any.
    return open_current(m_password ? password : nullptr);
}

void Zip_File::end_read_current_file()
{
    // May be called at any time, also with no entry open. The result of closing, which carries the
    // CRC check, is dropped here; read_text_file closes the entry itself to see it.
    if (m_entry_open && m_handle != nullptr)
        unzCloseCurrentFile(unz(m_handle));
    m_entry_open = false;
}

unsigned long long Zip_File::read_current_file(void* buffer, unsigned long long size)
{
    // Opening on demand uses the stored password. To read with another one, call
    // begin_read_current_file(password) first.
    if (!m_entry_open && !begin_read_current_file())
        return 0;
    if (buffer == nullptr || size == 0)
        return 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    unsigned long long done = 0;
    // Goes on until the buffer is full or the entry ends: a request for 40 MiB is read in pieces
    // of at most 16 MiB.
    while (done < size) {
        auto piece = static_cast<unsigned>(std::min(kPiece, size - done));
        int read = unzReadCurrentFile(unz(m_handle), bytes + done, piece);
        // An error also discards the count of the pieces already read. The caller sees 0 both here
        // and at the entry's end, and tells them apart by comparing its total with current_size().
        if (read < 0)
            return 0;
        if (read == 0)
            break;
        done += static_cast<unsigned long long>(read);
    }
    return done;
}

bool Zip_File::unzip_current_file(const char16_t* path) { return unzip_current_file(path, stored_password()); }

bool Zip_File::unzip_current_file(const char16_t* path, const char* password)
{
    if (!begin_read_current_file(password))
        return false;
    win::FileReplacement replacement(path != nullptr ? win::utf16_to_utf8(path) : std::string());
    std::FILE* file = replacement ? std::fopen(replacement.scratch_path().c_str(), "wb") : nullptr;
    if (file == nullptr)
        return false;
    std::vector<unsigned char> chunk(kStreamChunk);
    for (;;) {
        int read = unzReadCurrentFile(unz(m_handle), chunk.data(), static_cast<unsigned>(chunk.size()));
        if (read < 0) {
            std::fclose(file);
            return false;
        }
        if (read == 0)
            break;
        // A short count means the bytes did not all reach the file, as on a full disk; returning
        // without the commit abandons the extraction.
        if (std::fwrite(chunk.data(), 1, static_cast<size_t>(read), file) != static_cast<size_t>(read)) {
            std::fclose(file);
            return false;
        }
    }
    // Closing comes before the commit because it flushes the last buffered bytes and may fail.
    bool closed = std::fclose(file) == 0;
    end_read_current_file();
    return closed && replacement.commit();
}

bool Zip_File::current_size_is_credible() const
{
    if (m_current_size > kMaxSubFileSize)
        return false;
    // Divides the declared size instead of multiplying the compressed one, which comes from the
    // archive and could overflow. A declared 2 064 000 bytes gives 2 000, so it passes with 2 000
    // compressed bytes and fails with 1 999.
    return m_current_size <= kAlwaysCredibleSize || m_current_size / kMaxDeflateRatio <= m_current_compressed_size;
}

bool Zip_File::read_text_file(const char* name, UnicodeString& text)
{
    // The order is needed: goto_file refreshes the sizes that the credibility check reads, and
    // only an entry that passes is opened.
    if (!goto_file(name) || !current_size_is_credible() || !begin_read_current_file())
        return false;
    try {
        // The buffer grows with what the entry yields, never to a size taken on trust.
        std::string bytes;
        std::vector<char> chunk(kStreamChunk);
        while (unsigned long long read = read_current_file(chunk.data(), chunk.size())) {
            // Checked before the append, so `bytes` never outgrows the declared size and the
            // subtraction cannot wrap. With 20 000 declared, the first 16 384 bytes go in and at
            // most 3 616 more are accepted.
            if (read > m_current_size - bytes.size())
                break;
            bytes.append(chunk.data(), static_cast<size_t>(read));
        }
        bool whole = bytes.size() == m_current_size;
        if (whole) {
            // Closing checks the CRC once the whole entry has been read.
            whole = unzCloseCurrentFile(unz(m_handle)) == UNZ_OK;
            // The entry is closed already; clearing the flag keeps end_read_current_file from
            // closing it twice.
            m_entry_open = false;
        }
        end_read_current_file();
        if (!whole)
            return false;
        // Each pair of bytes makes one unit, low byte first: 41 00 gives 0x0041. An odd last byte
        // is left out, and a leading FF FE stays in the text as the unit 0xFEFF. The casts to
        // unsigned char keep a byte of 0x80 or more from being sign-extended into the other half.
        std::u16string units(bytes.size() / 2, u'\0');
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                             static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        // Assigned last, so that every earlier failure leaves `text` as it was.
        text = UnicodeString(std::move(units));
        return true;
    } catch (const std::bad_alloc&) {
        end_read_current_file();
        return false;
    }
}

Zip_Write_File::Zip_Write_File(const UnicodeString* path, bool create, const char* password)
    : m_password(copy_password(password))
{
    std::string name = path != nullptr ? win::utf16_to_utf8(path->str()) : std::string();
    // With `create` set, a new archive takes the place of any file there; otherwise entries are
    // added to an existing archive.
    m_handle = zipOpen64(name.c_str(), create ? APPEND_STATUS_CREATE : APPEND_STATUS_ADDINZIP);
    if (m_handle == nullptr)
        throw std::runtime_error("zipOpen");
}

// The result is lost here, so a caller who must know whether the archive was completed calls
// close() first.
Zip_Write_File::~Zip_Write_File() { close(); }

bool Zip_Write_File::close()
{
    if (m_handle == nullptr)
        return false;
    bool closed = zipClose(zipf(m_handle), nullptr) == ZIP_OK;
    // Cleared whether or not closing succeeded, since zipClose releases the handle in both cases;
    // the destructor then has nothing left to close.
    m_handle = nullptr;
    return closed;
}

void Zip_Write_File::begin_write_file(const char* name, zip_fileinfo_l* info)
{
    // This form encrypts with the stored password; the other one uses exactly what it is given,
    // and null there means no encryption.
    begin_write_file(name, m_password ? m_password->c_str() : nullptr, info);
}

void Zip_Write_File::begin_write_file(const char* name, const char* password, zip_fileinfo_l* info)
{
    zip_fileinfo header{};
    if (info != nullptr) {
        header.tmz_date.tm_sec = static_cast<unsigned>(info->tm_sec);
        header.tmz_date.tm_min = static_cast<unsigned>(info->tm_min);
        header.tmz_date.tm_hour = static_cast<unsigned>(info->tm_hour);
        header.tmz_date.tm_mday = static_cast<unsigned>(info->tm_mday);
        header.tmz_date.tm_mon = static_cast<unsigned>(info->tm_mon);
        header.tmz_date.tm_year = static_cast<unsigned>(info->tm_year);
        // Minizip uses dosDate when it is not 0 and works the date out from the tm_ fields only
        // otherwise. Changing the tm_ fields of a header taken from current_info() therefore has
        // no effect unless dosDate is set to 0.
        header.dosDate = static_cast<std::uint32_t>(info->dosDate);
        header.internal_fa = static_cast<std::uint16_t>(info->internal_fa);
        header.external_fa = static_cast<std::uint32_t>(info->external_fa);
    }
    // Minizip ends an entry still open before it starts this one, so entries need no explicit end.
    // The negative window size selects raw deflate, as zip entries hold it, 0x0800 marks the name
    // as UTF-8, and the last argument allows an entry of more than 4 GiB.
    int status = zipOpenNewFileInZip4_64(zipf(m_handle), name, info != nullptr ? &header : nullptr, nullptr, 0,
                                         nullptr, 0, nullptr, Z_DEFLATED, 3, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                         password, 0, 0x0A2D, 0x0800, 1);
    if (status != ZIP_OK)
        throw std::runtime_error("begin_write_file");
}

void Zip_Write_File::write_file(const void* data, unsigned long long size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    unsigned long long done = 0;
    // The body runs once even for size 0, so an empty write still fails when no entry is open.
    do {
        auto piece = static_cast<unsigned>(std::min(kPiece, size - done));
        if (zipWriteInFileInZip(zipf(m_handle), bytes + done, piece) != ZIP_OK)
            throw std::runtime_error("write_file");
        done += piece;
    } while (done < size);
}

void Zip_Write_File::write_text_file(const char* name, const UnicodeString& text, bool with_bom)
{
    // The null is the header information, not the password: this is the two-argument form, and the
    // stored password still applies.
    begin_write_file(name, nullptr);
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<size_t>(text.Length()) * 2 + 2);
    if (with_bom) {
        bytes.push_back(0xFF);
        bytes.push_back(0xFE);
    }
    // Low byte first, the order read_text_file expects: 0x20AC becomes AC 20. A surrogate pair is
    // written as its two units.
    for (char16_t unit : text.str()) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    write_file(bytes.data(), bytes.size());
}

bool zip_copy_file_to_from(Zip_Write_File* destination, Zip_File* source, const char* name)
{
    // Looked up before the destination is touched, so a missing name adds no entry. After a failed
    // copy, by contrast, the started entry stays in the destination.
    if (!source->goto_file(name))
        return false;
    std::vector<unsigned char> buffer(kPiece);
    // The new entry gets the name as requested, which may differ from the source's spelling in
    // case or slashes. The source's date and attributes are not carried over.
    destination->begin_write_file(name, nullptr);
    unsigned long long copied = 0;
    for (;;) {
        unsigned long long read = source->read_current_file(buffer.data(), buffer.size());
        destination->write_file(buffer.data(), read);
        copied += read;
        // A short read ends the copy. An entry of exactly 32 MiB takes two full reads and a third
        // that yields 0.
        if (read < buffer.size())
            break;
    }
    // A read error looks like the entry's end: only the whole entry is a copy.
    return copied == source->current_size();
}

namespace {

// Inflates what `read(buffer, size)` yields (a negative count: a read error) into
// `write(buffer, count)` (false: a write error), through two buffers of `chunk` bytes. Z_OK for
// the whole stream, Z_ERRNO for a failed read or write, Z_DATA_ERROR for a damaged or cut stream.
template <class Read, class Write>
int inflate_between(std::size_t chunk, Read read, Write write)
{
    // Zeroed because zlib reads the allocator and input fields during initialisation; null
    // allocators select its own. inflateInit expects a zlib header, unlike the raw deflate inside
    // a zip entry.
    z_stream stream{};
    int status = inflateInit(&stream);
    if (status != Z_OK)
        return status;
    std::vector<unsigned char> input(chunk);
    std::vector<unsigned char> output(chunk);
    do {
        long long arrived = read(input.data(), input.size());
        if (arrived < 0) {
            inflateEnd(&stream);
            return Z_ERRNO;
        }
        // Input that runs out before the stream's end leaves a status other than Z_STREAM_END, so
        // a cut stream and an empty one both return Z_DATA_ERROR.
        if (arrived == 0)
            break;
        stream.avail_in = static_cast<uInt>(arrived);
        stream.next_in = input.data();
        // One input buffer can expand to many output buffers. A full one may mean more is waiting,
        // so inflate is called again until it leaves room.
        do {
            stream.avail_out = static_cast<uInt>(output.size());
            stream.next_out = output.data();
            status = inflate(&stream, Z_NO_FLUSH);
            // Z_BUF_ERROR is not in the list: it only says that no progress was possible, as when
            // the output ended exactly at the buffer's end.
            if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_STREAM_ERROR) {
                inflateEnd(&stream);
                return Z_DATA_ERROR;
            }
            std::size_t produced = output.size() - stream.avail_out;
            if (produced > 0 && !write(output.data(), produced)) {
                inflateEnd(&stream);
                return Z_ERRNO;
            }
        } while (stream.avail_out == 0);
    } while (status != Z_STREAM_END);
    inflateEnd(&stream);
    return status == Z_STREAM_END ? Z_OK : Z_DATA_ERROR;
}

}

int unzip(std::FILE* in, std::FILE* out)
{
    return inflate_between(
        kStreamChunk,
        [in](unsigned char* buffer, std::size_t size) -> long long {
            std::size_t n = std::fread(buffer, 1, size, in);
            // fread gives a short count both at the end and on an error, so only ferror can tell
            // them apart.
            return std::ferror(in) ? -1 : static_cast<long long>(n);
        },
        [out](const unsigned char* buffer, std::size_t count) {
            return std::fwrite(buffer, 1, count, out) == count && !std::ferror(out);
        });
}

int unzip(const char16_t* source, const char16_t* destination)
{
    return between_files(source, destination, [](std::FILE* in, std::FILE* out) { return unzip(in, out); });
}

int zip(std::FILE* in, std::FILE* out, int level)
{
    z_stream stream{};
    int status = deflateInit(&stream, level);
    // A level that zlib does not accept is reported here, before anything is written.
    if (status != Z_OK)
        return status;
    std::vector<unsigned char> input(kStreamChunk);
    std::vector<unsigned char> output(kStreamChunk);
    int flush = Z_NO_FLUSH;
    do {
        stream.avail_in = static_cast<uInt>(std::fread(input.data(), 1, input.size(), in));
        if (std::ferror(in)) {
            deflateEnd(&stream);
            return Z_ERRNO;
        }
        // The end shows only once a read runs into it. A file of exactly 16 KiB is compressed
        // without finishing, and the next pass reads 0 bytes and finishes the stream. An empty
        // file finishes at once and still gives a complete stream.
        flush = std::feof(in) ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = input.data();
        // Room left in the output buffer means that deflate has taken all the input and, when
        // finishing, has written the stream's end.
        do {
            stream.avail_out = static_cast<uInt>(output.size());
            stream.next_out = output.data();
            deflate(&stream, flush);
            size_t produced = output.size() - stream.avail_out;
            if (std::fwrite(output.data(), 1, produced, out) != produced || std::ferror(out)) {
                deflateEnd(&stream);
                return Z_ERRNO;
            }
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return Z_OK;
}

int zip(const char16_t* source, const char16_t* destination, int level)
{
    return between_files(source, destination, [level](std::FILE* in, std::FILE* out) { return zip(in, out, level); });
}

int unzip_into_from(int destination, int source)
{
    constexpr std::size_t kHandleChunk = 128 * 1024;
    return inflate_between(
        kHandleChunk,
        [source](unsigned char* buffer, std::size_t size) -> long long { return kvfl_read(source, buffer, size); },
        [destination](const unsigned char* buffer, std::size_t count) {
            // A short write counts as an error. The count is at most 128 KiB, so it fits the int
            // it is compared as. Both handles stay open for the caller.
            return kvfl_write(destination, buffer, static_cast<unsigned long long>(count)) == static_cast<int>(count);
        });
}

/*
 * Reads a project archive into memory and writes one back. Reading walks the archive's entries
 * once, keeps each either unpacked or as stored under one shared byte budget, and hands the result
 * to the caller only after the model reference has been resolved. Writing adds up the bytes held,
 * builds the archive at a scratch path, gives it a Zip64 end record when its entry count needs
 * one, and moves it into place last. The helpers return bare reasons, and the two public functions
 * put the operation and the project's path in front of them.
 */
#include "platform/viewer/ProjectFile.h"

#include "platform/win/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

namespace talmera {

namespace fs = std::filesystem;

namespace {

// The general-purpose flag that marks an entry name as UTF-8.
constexpr unsigned long kUtf8NameFlag = 0x800;
constexpr unsigned long kEncryptedFlag = 0x1;
constexpr unsigned kReadChunk = 64 * 1024;

// minizip's handle is a plain void pointer, so the deleter takes one; unique_ptr does not call it
// for null, which is what a failed open leaves.
struct UnzipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using UnzipHandle = std::unique_ptr<void, UnzipCloser>;

// Reads errno, so it has to run before any other call that may change it.
std::string system_error() { return std::strerror(errno); }

// The path is made absolute first: a bare "a.tlm" has an empty parent path, while its absolute
// form gives the working folder.
fs::path project_folder(const std::string& project_path) { return fs::absolute(fs::path(project_path)).parent_path(); }

// Unpacks the entry the archive is positioned on, which `info` must describe. `data` may hold a
// part of the entry after a failure.
ActionResult read_entry(unzFile zip, const unz_file_info64& info, const std::string& name, std::size_t budget,
                        std::string& data)
{
    // Checked before the reserve below, so a stated size cannot make it allocate past what is left
    // of the budget.
    if (info.uncompressed_size > budget)
        return ActionResult::failure("it holds more than a project may hold");
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return ActionResult::failure("entry \"" + name + "\" cannot be opened");
    data.clear();
    data.reserve(static_cast<size_t>(info.uncompressed_size));
    char chunk[kReadChunk];
    int read = 0;
    while ((read = unzReadCurrentFile(zip, chunk, kReadChunk)) > 0) {
        // The budget was checked against the stated size only, so unpacking stops at the first
        // chunk that would pass it.
        if (data.size() + static_cast<size_t>(read) > info.uncompressed_size) {
            unzCloseCurrentFile(zip);
            return ActionResult::failure("entry \"" + name + "\" holds more than its stated size");
        }
        data.append(chunk, static_cast<size_t>(read));
    }
    // Closing checks the CRC once the whole entry has been read.
    int closed = unzCloseCurrentFile(zip);
    // The three tests catch a broken stream, a wrong CRC, and an entry that ends before its stated
    // size.
    if (read < 0 || closed != UNZ_OK || data.size() != info.uncompressed_size)
        return ActionResult::failure("entry \"" + name + "\" is damaged");
    return ActionResult::success();
}

// The entry's bytes as the archive stores them, for an entry too large to unpack.
ActionResult read_packed_entry(unzFile zip, const unz_file_info64& info, const std::string& name, std::size_t budget,
                               PackedSubFile& packed)
{
    // Only the packed bytes stay in memory, so they are what counts against the budget, however
    // large the unpacked size is.
    if (info.compressed_size > budget)
        return ActionResult::failure("it holds more than a project may hold");
    int method = 0;
    // The final 1 opens the entry raw: reads deliver the stored bytes without inflating them, and
    // `method` receives the compression method.
    if (unzOpenCurrentFile2(zip, &method, nullptr, 1) != UNZ_OK)
        return ActionResult::failure("entry \"" + name + "\" cannot be opened");
    packed.bytes.clear();
    packed.bytes.reserve(static_cast<size_t>(info.compressed_size));
    char chunk[kReadChunk];
    int read = 0;
    while ((read = unzReadCurrentFile(zip, chunk, kReadChunk)) > 0)
        packed.bytes.append(chunk, static_cast<size_t>(read));
    int closed = unzCloseCurrentFile(zip);
    // The CRC covers the unpacked bytes, which a raw read never produces, so here the length is
    // compared with the directory's.
    if (read < 0 || closed != UNZ_OK || packed.bytes.size() != info.compressed_size)
        return ActionResult::failure("entry \"" + name + "\" is damaged");
    // The size, CRC and method cannot be worked out again without unpacking, and
    // write_packed_entry needs all three to store the bytes as they are.
    packed.size = info.uncompressed_size;
    packed.crc = static_cast<std::uint32_t>(info.crc);
    packed.method = method;
    return ActionResult::success();
}

// Sorts the entries into unpacked and packed ones. On a failure both maps may be partly filled, so
// the caller passes maps it can throw away.
ActionResult read_entries(unzFile zip, std::map<std::string, std::string>& entries,
                          std::map<std::string, PackedSubFile>& packed)
{
    // What is left for the entries still to come, over both maps: after 500 MiB of the 512, an
    // entry stating 13 MiB is refused before any of it is unpacked.
    std::size_t budget = kMaxProjectContent;
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        unz_file_info64 info{};
        // The first call gives only the length of the name; the second fetches the name into a
        // buffer of just that length.
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return ActionResult::failure("its list of entries is damaged");
        std::string name(info.size_filename, '\0');
        if (unzGetCurrentFileInfo64(zip, &info, name.data(), info.size_filename, nullptr, 0, nullptr, 0) != UNZ_OK)
            return ActionResult::failure("its list of entries is damaged");
        // Every interface that takes a name as a C string would cut it there, and a save would
        // then write another entry's name.
        if (std::size_t nul = name.find('\0'); nul != std::string::npos)
            return ActionResult::failure("entry \"" + name.substr(0, nul) + "\\0" + name.substr(nul + 1) +
                                         "\" has a NUL byte in its name");
        if (info.flag & kEncryptedFlag)
            return ActionResult::failure("entry \"" + name + "\" is encrypted");
        // A name ending in '/' names a folder in most archives, but data may be stored under it
        // as under any other name: it is kept, and written back, as every entry is.
        if (!name.empty()) {
            // Both maps are searched, since one name may belong to a large entry and to a small
            // one.
            if (entries.count(name) != 0 || packed.count(name) != 0)
                return ActionResult::failure("entry \"" + name + "\" appears twice");
            // Unpacked, it could only exhaust memory: it stays as stored for whoever reads it to refuse.
            if (info.uncompressed_size > kMaxUnpackedSubFile && name != kProjectModelEntry) {
                // The model entry does not come here whatever its size, because read_project_file
                // needs its text.
                PackedSubFile kept;
                if (ActionResult result = read_packed_entry(zip, info, name, budget, kept); !result)
                    return result;
                budget -= kept.bytes.size();
                packed.emplace(name, std::move(kept));
                status = unzGoToNextFile(zip);
                continue;
            }
            std::string data;
            if (ActionResult result = read_entry(zip, info, name, budget, data); !result)
                return result;
            budget -= data.size();
            entries.emplace(name, std::move(data));
        }
        // An entry with an empty name also arrives here: it is passed over and costs no budget.
        status = unzGoToNextFile(zip);
    }
    // The loop ends on any status but UNZ_OK; only the end-of-list status means that every entry
    // was seen.
    if (status != UNZ_END_OF_LIST_OF_FILE)
        return ActionResult::failure("its list of entries is damaged");
    return ActionResult::success();
}

// For the project /work/a/p.tlm and the model /work/models/m.step this gives ../models/m.step.
// When no relative path can be formed, the model's path is stored as it is.
std::string model_reference(const std::string& project_path, const std::string& model_path)
{
    fs::path relative = fs::path(model_path).lexically_relative(project_folder(project_path));
    return relative.empty() ? model_path : relative.generic_string();
}

// The current local time as the entry's date. The month stays 0 to 11, as minizip takes it, while
// the year is made a full one: 124 becomes 2024.
zip_fileinfo entry_info()
{
    zip_fileinfo info{};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return info;
}

bool write_entry(zipFile zip, const std::string& name, const std::string& data)
{
    zip_fileinfo info = entry_info();
    // An empty entry is stored: deflating it would only cost a compressor's set-up.
    int method = data.empty() ? 0 : Z_DEFLATED;
    // The entry is compressed here (raw is 0) and without Zip64 fields (the last 0), as its size
    // stays far below 4 GiB.
    if (zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                kUtf8NameFlag, 0) != ZIP_OK)
        return false;
    // write_project_file has limited the sub-files to 512 MiB together, so their sizes fit in an
    // unsigned.
    bool written = data.empty() || zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
    // The close stands first so that it also runs after a failed write; with the operands swapped,
    // the entry would be left open.
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

// Writes the packed bytes as they came, with the size and checksum of what they unpack to.
bool write_packed_entry(zipFile zip, const std::string& name, const PackedSubFile& packed)
{
    zip_fileinfo info = entry_info();
    // The 1 after the level opens the entry raw, so minizip stores the bytes without deflating
    // them again. Zip64 fields are asked for once the unpacked size no longer fits the 32-bit
    // field; the packed size is bounded by the project's limit.
    if (zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, packed.method, 0, 1,
                                -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, kUtf8NameFlag,
                                packed.size >= 0xFFFFFFFFu ? 1 : 0) != ZIP_OK)
        return false;
    bool written = true;
    // Hands the bytes over in pieces of at most 64 KiB: 150,000 bytes go as 65,536, 65,536 and
    // 18,928.
    for (std::size_t at = 0; written && at < packed.bytes.size(); at += kReadChunk) {
        auto piece = static_cast<unsigned>(std::min<std::size_t>(kReadChunk, packed.bytes.size() - at));
        written = zipWriteInFileInZip(zip, packed.bytes.data() + at, piece) == ZIP_OK;
    }
    // minizip has seen only packed bytes, so the unpacked size and CRC must be given to it here.
    return zipCloseFileInZipRaw64(zip, packed.size, packed.crc) == ZIP_OK && written;
}

// Zip fields are little-endian. Building the value from single bytes works for any host byte order
// and alignment: 50 4B 01 02 gives 0x02014b50.
std::uint32_t le32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

std::uint16_t le16(const unsigned char* bytes) { return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8); }

// Appends the lowest byte first: 45 in two bytes becomes 2D 00.
void put_le(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Appends the Zip64 end record and its locator before the end record of an archive that holds
// 0xFFFF entries or more. The end record then keeps 0xFFFF as its count, which tells readers to
// look for the Zip64 record; minizip writes that mark but adds the record only to archives of
// 4 GiB, and without it the count would be lost.
bool add_zip64_end(const std::string& path)
{
    constexpr long kEndSize = 22;
    constexpr long kLocatorSize = 20;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r+b"), std::fclose);
    unsigned char end[kEndSize];
    // The end record is sought exactly 22 bytes before the end of the file, which holds only while
    // the archive has no comment; the field at offset 20 is the comment's length.
    if (!file || fseeko(file.get(), -kEndSize, SEEK_END) != 0 || std::fread(end, 1, kEndSize, file.get()) != kEndSize ||
        le32(end) != 0x06054b50 || le16(end + 20) != 0)
        return false;
    // Offset 10 holds the 16-bit count of entries. With a smaller count the file is left as it is.
    if (le16(end + 10) != 0xFFFF)
        return true;
    std::uint32_t directory_size = le32(end + 12);
    std::uint32_t directory_offset = le32(end + 16);
    // Added as off_t, because the sum of two 32-bit values could wrap.
    off_t end_offset = off_t(directory_offset) + off_t(directory_size);
    // After the read above the position is the end of the file, so this requires the directory to
    // end exactly where the end record starts.
    if (ftello(file.get()) != end_offset + kEndSize)
        return false;
    if (end_offset >= kLocatorSize) {
        unsigned char locator[kLocatorSize];
        if (fseeko(file.get(), end_offset - kLocatorSize, SEEK_SET) == 0 &&
            std::fread(locator, 1, kLocatorSize, file.get()) == kLocatorSize && le32(locator) == 0x07064b50)
            return true;
    }

    // The 16-bit field cannot tell the true count, so the directory is loaded and its records are
    // counted.
    std::vector<unsigned char> directory(directory_size);
    if (fseeko(file.get(), directory_offset, SEEK_SET) != 0 ||
        std::fread(directory.data(), 1, directory.size(), file.get()) != directory.size())
        return false;
    std::uint64_t entries = 0;
    for (std::size_t at = 0; at < directory.size(); ++entries) {
        if (directory.size() - at < 46 || le32(&directory[at]) != 0x02014b50)
            return false;
        // A record is 46 fixed bytes plus its name, extra field and comment: "model.txt" with
        // neither of the last two takes 55.
        at += 46 + std::size_t(le16(&directory[at + 28])) + le16(&directory[at + 30]) + le16(&directory[at + 32]);
    }

    std::string tail;
    put_le(tail, 0x06064b50, 4);
    // The whole record is 56 bytes; 44 leaves out its signature and this field, 4 + 8.
    put_le(tail, 44, 8);  // the size of the rest of the record
    put_le(tail, 45, 2);  // made by and needed: version 4.5, which brought Zip64
    put_le(tail, 45, 2);
    put_le(tail, 0, 4);  // this disk, and the disk that starts the directory
    put_le(tail, 0, 4);
    // The entries on this disk and the entries in all, which are equal in an archive of one file.
    put_le(tail, entries, 8);
    put_le(tail, entries, 8);
    put_le(tail, directory_size, 8);
    put_le(tail, directory_offset, 8);
    put_le(tail, 0x07064b50, 4);
    put_le(tail, 0, 4);
    // The Zip64 record starts where the old end record stood.
    put_le(tail, std::uint64_t(end_offset), 8);
    put_le(tail, 1, 4);  // disks in all
    tail.append(reinterpret_cast<const char*>(end), kEndSize);
    // Overwrites the old end record, which follows again at the end of the tail, so the file grows
    // by 56 + 20 bytes. The file is released and closed by hand because a failed flush shows only
    // in fclose's result.
    return fseeko(file.get(), end_offset, SEEK_SET) == 0 &&
           std::fwrite(tail.data(), 1, tail.size(), file.get()) == tail.size() && std::fclose(file.release()) == 0;
}

// Writes the model entry first, then the unpacked and the packed sub-files. The first failure
// stops the loops, but the archive is still closed.
bool write_archive(const std::string& path, const std::string& model_entry, const ProjectContents& contents)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return false;
    bool written = write_entry(zip, kProjectModelEntry, model_entry);
    for (auto it = contents.sub_files.begin(); written && it != contents.sub_files.end(); ++it)
        written = write_entry(zip, it->first, it->second);
    for (auto it = contents.packed_sub_files.begin(); written && it != contents.packed_sub_files.end(); ++it)
        written = write_packed_entry(zip, it->first, it->second);
    // zipClose comes first since it writes the directory and frees the handle even after a
    // failure. add_zip64_end reads the finished file, so it can only follow, and it relies on the
    // null comment passed here.
    return zipClose(zip, nullptr) == ZIP_OK && written && add_zip64_end(path);
}

}

// Checks the name segment by segment: "a/b" passes, while "/a", "a//b" and "a/" have an empty
// segment and "../a" climbs out.
bool is_valid_sub_file_name(const std::string& name)
{
    if (name.empty() || name == kProjectModelEntry)
        return false;
    size_t start = 0;
    while (true) {
        size_t end = name.find('/', start);
        std::string segment = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // The unsigned type matters: as a negative char, a UTF-8 byte of 0x80 or more would count as
    // below 0x20. Backslash and colon are refused as Windows' separator and drive mark.
    for (unsigned char c : name) {
        if (c < 0x20 || c == '\\' || c == ':')
            return false;
    }
    return true;
}

// Folds only A to Z, so the locale plays no part. "x.TLM" passes; a file named just ".tlm" does
// not, as std::filesystem sees no extension in it.
bool has_project_extension(const std::string& path)
{
    std::string extension = fs::path(path).extension().string();
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == kProjectExtension;
}

ActionResult read_project_file(const std::string& path, ProjectContents& contents)
{
    auto failure = [&](const std::string& reason) {
        return ActionResult::failure("cannot open the project " + path + ": " + reason);
    };
    if (!has_project_extension(path))
        return failure(std::string("a project file's name ends in ") + kProjectExtension);
    // With an error_code a failed lookup gives false instead of throwing.
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return failure("there is no such file");
    UnzipHandle zip(unzOpen64(path.c_str()));
    if (!zip)
        return failure("it is not a zip archive, or it is truncated");

    // Filled apart from `contents`, which must stay unchanged when a later step fails.
    std::map<std::string, std::string> entries;
    std::map<std::string, PackedSubFile> packed;
    try {
        if (ActionResult result = read_entries(zip.get(), entries, packed); !result)
            return failure(result.error);
    } catch (const std::bad_alloc&) {
        return failure("there is not enough memory to hold it");
    }

    auto model = entries.find(kProjectModelEntry);
    if (model == entries.end())
        return failure("it names no model file");
    std::string reference = model->second;
    // Drops the line end that write_project_file adds, and CR or LF in any number; other trailing
    // characters belong to the path.
    while (!reference.empty() && (reference.back() == '\n' || reference.back() == '\r'))
        reference.pop_back();
    if (reference.empty())
        return failure("it names no model file");
    // Taken out before the map becomes the sub-files; otherwise the next save would write
    // "model.txt" twice.
    entries.erase(model);

    // A relative reference counts from the project's folder, not the working folder:
    // ../models/m.step in /work/a becomes /work/models/m.step.
    fs::path model_path(reference);
    if (model_path.is_relative())
        model_path = project_folder(path) / model_path;
    contents.model_path = model_path.lexically_normal().generic_string();
    contents.sub_files = std::move(entries);
    contents.packed_sub_files = std::move(packed);
    return ActionResult::success();
}

ActionResult write_project_file(const std::string& path, const ProjectContents& contents)
{
    auto failure = [&](const std::string& reason) {
        return ActionResult::failure("cannot save the project " + path + ": " + reason);
    };
    if (!has_project_extension(path))
        return failure(std::string("a project file's name ends in ") + kProjectExtension);
    if (contents.model_path.empty())
        return failure("no model is loaded");
    // Adds up what is held in memory, so a packed sub-file counts with its packed size, as it does
    // when read.
    std::size_t total = 0;
    for (const auto& [name, data] : contents.sub_files)
        total += data.size();
    for (const auto& [name, packed] : contents.packed_sub_files)
        total += packed.bytes.size();
    if (total > kMaxProjectContent)
        return failure("its sub-files hold more than a project may hold");

    win::FileReplacement file(path);
    if (!file)
        return failure(file.message());
    std::string model_entry = model_reference(path, contents.model_path) + "\n";
    // Cleared so that a nonzero value after a failure stems from this write and not from an
    // earlier call.
    errno = 0;
    if (!write_archive(file.scratch_path(), model_entry, contents)) {
        std::string reason = errno != 0 ? system_error() : "the archive could not be written";
        return failure(reason);
    }
    // Comes only after the archive is complete and closed; until then the target keeps its earlier
    // content.
    if (!file.commit())
        return failure(file.message());
    return ActionResult::success();
}

}

/*
 * Unpacks a zip archive into a list of named byte strings in memory and packs that list into a new
 * archive. Reading fills the list, lookups and changes search it from the front by exact name, and
 * writing goes through it in order, so an unchanged part keeps its place. Failures of reading and
 * writing end in fail(), which raises EXLSError with the quoted path in front of the cause.
 */
#include "platform/xls/XlsPackage.h"

#include "platform/vcl/UnicodeString.h"
#include "platform/xls/XLSErrors.h"

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>

namespace xls {

namespace {

// A workbook's parts together stay far below this; more is a broken or hostile archive.
constexpr std::uint64_t kMaxUnpacked = 512ull * 1024 * 1024;
// A part this large is the sheet of a big export. The default level packs it three times slower
// than the fastest one, for a file only a quarter smaller, so it gets the fastest.
constexpr std::size_t kFastPartSize = 1024 * 1024;

// Lets a unique_ptr own the unzipper's handle, so the archive is closed on every way out of
// read(), the throws of fail() included.
struct UnzipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};

[[noreturn]] void fail(const std::string& path, const char* cause)
{
    throw EXLSError(u"\"" + UnicodeString::FromUtf8(path) + u"\": " + UnicodeString::FromUtf8(cause));
}

// Unpacks the entry the unzipper stands on, in chunks of 64 KB, and answers true only when exactly
// `size` bytes came out. An entry of 100000 bytes arrives as 65536 and 34464, then a read of 0
// ends the loop; a negative result is an error.
bool read_current(unzFile zip, std::uint64_t size, std::string& bytes)
{
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(size));
    char chunk[65536];
    int read = 0;
    while ((read = unzReadCurrentFile(zip, chunk, sizeof chunk)) > 0) {
        // Stops an entry that unpacks to more than it declares. The limit in read() adds up
        // declared sizes, so it holds only because of this check.
        if (bytes.size() + static_cast<std::size_t>(read) > size) {
            unzCloseCurrentFile(zip);
            return false;
        }
        bytes.append(chunk, static_cast<std::size_t>(read));
    }
    // The CRC is checked when the entry is closed after reading it whole.
    return unzCloseCurrentFile(zip) == UNZ_OK && read == 0 && bytes.size() == size;
}

}

void XlsPackage::read(const std::string& path)
{
    // The unzipper would wait for a FIFO's writer: only a regular file is opened.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored))
        fail(path, "the file is missing or is no workbook");
    std::unique_ptr<void, UnzipCloser> zip(unzOpen64(path.c_str()));
    if (!zip)
        fail(path, "the file is missing or is no workbook");
    // Cleared only once the archive is open: a file that cannot be opened leaves the former parts
    // alone, while a later failure leaves those read so far.
    parts.clear();
    std::uint64_t total = 0;
    for (int status = unzGoToFirstFile(zip.get()); status == UNZ_OK; status = unzGoToNextFile(zip.get())) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            fail(path, "a part of the workbook is damaged");
        // The first call gives the length of the name, the second fills a buffer of that length.
        std::string name(info.size_filename, '\0');
        if (unzGetCurrentFileInfo64(zip.get(), &info, name.data(), info.size_filename, nullptr, 0, nullptr, 0) != UNZ_OK)
            fail(path, "a part of the workbook is damaged");
        // Counted before unpacking, so an archive beyond the limit is refused without reading the
        // entry that crosses it.
        total += info.uncompressed_size;
        if (total > kMaxUnpacked)
            fail(path, "the workbook is too large");
        // A name ending in a slash is a folder entry, which holds no bytes.
        if (!name.empty() && name.back() == '/')
            continue;
        std::string bytes;
        if (!read_current(zip.get(), info.uncompressed_size, bytes))
            fail(path, "a part of the workbook is damaged");
        parts.emplace_back(std::move(name), std::move(bytes));
    }
    if (parts.empty())
        fail(path, "the file is no workbook");
}

void XlsPackage::write(const std::string& path) const
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        fail(path, "the file cannot be created");
    zip_fileinfo info{};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // The calendar structure counts years from 1900, so 124 becomes 2024; months are 0-based on
    // both sides and pass unchanged.
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    bool written = true;
    for (const auto& [name, bytes] : parts) {
        int level = bytes.size() >= kFastPartSize ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION;
        written = zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level,
                                        bytes.size() >= 0xFFFFFFFFull) == ZIP_OK;
        if (!written)
            break;
        written = bytes.empty() || zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
        // The close comes first in the condition, so the entry is closed even when writing its
        // bytes failed.
        written = zipCloseFileInZip(zip) == ZIP_OK && written;
        if (!written)
            break;
    }
    // Closing also writes the archive's directory, so its result counts too; it stands first so
    // that it runs after a failed part as well.
    if (zipClose(zip, nullptr) != ZIP_OK || !written)
        fail(path, "the file cannot be written");
}

const std::string* XlsPackage::find(const std::string& name) const
{
    auto it = std::find_if(parts.begin(), parts.end(), [&](const auto& part) { return part.first == name; });
    return it == parts.end() ? nullptr : &it->second;
}

std::string* XlsPackage::find(const std::string& name)
{
    auto it = std::find_if(parts.begin(), parts.end(), [&](const auto& part) { return part.first == name; });
    return it == parts.end() ? nullptr : &it->second;
}

// An existing part is replaced where it stands; a new one goes to the end, which may move the list
// and end the validity of pointers that find() gave.
void XlsPackage::set(const std::string& name, std::string bytes)
{
    if (std::string* existing = find(name))
        *existing = std::move(bytes);
    else
        parts.emplace_back(name, std::move(bytes));
}

void XlsPackage::remove(const std::string& name)
{
    std::erase_if(parts, [&](const auto& part) { return part.first == name; });
}

}

#include "platform/viewer/ProjectFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>

namespace talmera {

namespace fs = std::filesystem;

namespace {

// The general-purpose flag that marks an entry name as UTF-8.
constexpr unsigned long kUtf8NameFlag = 0x800;
constexpr unsigned long kEncryptedFlag = 0x1;
constexpr unsigned kReadChunk = 64 * 1024;

struct UnzipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using UnzipHandle = std::unique_ptr<void, UnzipCloser>;

std::string system_error() { return std::strerror(errno); }

fs::path project_folder(const std::string& project_path) { return fs::absolute(fs::path(project_path)).parent_path(); }

ActionResult read_entry(unzFile zip, const unz_file_info64& info, const std::string& name, std::size_t budget,
                        std::string& data)
{
    if (info.uncompressed_size > budget)
        return ActionResult::failure("it holds more than a project may hold");
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return ActionResult::failure("entry \"" + name + "\" cannot be opened");
    data.clear();
    data.reserve(static_cast<size_t>(info.uncompressed_size));
    char chunk[kReadChunk];
    int read = 0;
    while ((read = unzReadCurrentFile(zip, chunk, kReadChunk)) > 0) {
        if (data.size() + static_cast<size_t>(read) > info.uncompressed_size) {
            unzCloseCurrentFile(zip);
            return ActionResult::failure("entry \"" + name + "\" holds more than its stated size");
        }
        data.append(chunk, static_cast<size_t>(read));
    }
    // Closing checks the CRC once the whole entry has been read.
    int closed = unzCloseCurrentFile(zip);
    if (read < 0 || closed != UNZ_OK || data.size() != info.uncompressed_size)
        return ActionResult::failure("entry \"" + name + "\" is damaged");
    return ActionResult::success();
}

ActionResult read_entries(unzFile zip, std::map<std::string, std::string>& entries)
{
    std::size_t budget = kMaxProjectContent;
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return ActionResult::failure("its list of entries is damaged");
        std::string name(info.size_filename, '\0');
        if (unzGetCurrentFileInfo64(zip, &info, name.data(), info.size_filename, nullptr, 0, nullptr, 0) != UNZ_OK)
            return ActionResult::failure("its list of entries is damaged");
        if (info.flag & kEncryptedFlag)
            return ActionResult::failure("entry \"" + name + "\" is encrypted");
        if (!name.empty() && name.back() != '/') {
            if (entries.count(name) != 0)
                return ActionResult::failure("entry \"" + name + "\" appears twice");
            std::string data;
            if (ActionResult result = read_entry(zip, info, name, budget, data); !result)
                return result;
            budget -= data.size();
            entries.emplace(name, std::move(data));
        }
        status = unzGoToNextFile(zip);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE)
        return ActionResult::failure("its list of entries is damaged");
    return ActionResult::success();
}

std::string model_reference(const std::string& project_path, const std::string& model_path)
{
    fs::path relative = fs::path(model_path).lexically_relative(project_folder(project_path));
    return relative.empty() ? model_path : relative.generic_string();
}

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
    if (zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                kUtf8NameFlag, 0) != ZIP_OK)
        return false;
    bool written = data.empty() || zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

bool write_archive(const std::string& path, const std::string& model_entry, const ProjectContents& contents)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return false;
    bool written = write_entry(zip, kProjectModelEntry, model_entry);
    for (auto it = contents.sub_files.begin(); written && it != contents.sub_files.end(); ++it)
        written = write_entry(zip, it->first, it->second);
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

bool flush_to_disk(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    bool flushed = fsync(fd) == 0;
    close(fd);
    return flushed;
}

}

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
    for (unsigned char c : name) {
        if (c < 0x20 || c == '\\' || c == ':')
            return false;
    }
    return true;
}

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
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return failure("there is no such file");
    UnzipHandle zip(unzOpen64(path.c_str()));
    if (!zip)
        return failure("it is not a zip archive, or it is truncated");

    std::map<std::string, std::string> entries;
    try {
        if (ActionResult result = read_entries(zip.get(), entries); !result)
            return failure(result.error);
    } catch (const std::bad_alloc&) {
        return failure("there is not enough memory to hold it");
    }

    auto model = entries.find(kProjectModelEntry);
    if (model == entries.end())
        return failure("it names no model file");
    std::string reference = model->second;
    while (!reference.empty() && (reference.back() == '\n' || reference.back() == '\r'))
        reference.pop_back();
    if (reference.empty())
        return failure("it names no model file");
    entries.erase(model);

    fs::path model_path(reference);
    if (model_path.is_relative())
        model_path = project_folder(path) / model_path;
    contents.model_path = model_path.lexically_normal().generic_string();
    contents.sub_files = std::move(entries);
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
    std::size_t total = 0;
    for (const auto& [name, data] : contents.sub_files)
        total += data.size();
    if (total > kMaxProjectContent)
        return failure("its sub-files hold more than a project may hold");

    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return failure(system_error());
    // mkstemp makes the file private; a saved project gets the permissions of any new file.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);

    std::string model_entry = model_reference(path, contents.model_path) + "\n";
    errno = 0;
    if (!write_archive(temporary, model_entry, contents) || !flush_to_disk(temporary)) {
        std::string reason = errno != 0 ? system_error() : "the archive could not be written";
        unlink(temporary.c_str());
        return failure(reason);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::string reason = system_error();
        unlink(temporary.c_str());
        return failure(reason);
    }
    return ActionResult::success();
}

}

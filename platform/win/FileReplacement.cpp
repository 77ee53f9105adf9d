/*
 * Builds the new content of a file in a scratch file beside it, then renames that over the target.
 * The constructor resolves links, checks the target and opens the scratch file; writes append to
 * it, and commit flushes, closes and renames, in that order. Failures in these steps go through
 * fail(), which records an errno value and removes the scratch file, so later calls do nothing but
 * return false.
 */
#include "platform/win/FileReplacement.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace win {

namespace {

constexpr int kMaxLinks = 40;

// "/home/u/a.txt" gives "/home/u", "/a.txt" gives "/", and a bare "a.txt" gives ".".
std::string folder_of(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links to the file they lead to, which need not exist yet.
int follow_links(std::string& path)
{
    // The bound ends a cycle of links, which would otherwise be followed forever; it comes back as
    // ELOOP.
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(info.st_mode))
            return 0;
        // The spare byte shows truncation: a link that grew after lstat fills the whole buffer and
        // is refused below. A reported size of 0 gets room for 4096 bytes instead.
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0)
            return errno;
        if (static_cast<std::size_t>(length) >= link.size())
            return ENAMETOOLONG;
        link.resize(static_cast<std::size_t>(length));
        // A relative link counts from the folder that holds it: "/home/u/link" leading to
        // "../b.txt" becomes "/home/u/../b.txt".
        path = link.front() == '/' ? link : folder_of(path) + "/" + link;
    }
    return ELOOP;
}

// A short name (a target name of the longest kind leaves no room for a suffix), hidden, unlikely
// to be taken; O_EXCL makes sure no one else's file is written through.
std::string scratch_name(const std::string& folder, unsigned attempt)
{
    static std::atomic<unsigned> counter{0};
    auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    unsigned long long mix = ticks * 0x9E3779B97F4A7C15ull ^ (static_cast<unsigned long long>(::getpid()) << 20) ^
                             (counter.fetch_add(1) * 0x100000001B3ull) ^ attempt;
    char name[16];
    std::snprintf(name, sizeof name, ".~%08llx", mix & 0xFFFFFFFFull);
    return (folder == "/" ? std::string() : folder) + "/" + name;
}

}

FileReplacement::FileReplacement(std::string path) : m_target(std::move(path))
{
    if (m_target.empty()) {
        fail(ENOENT);
        return;
    }
    if (int error = follow_links(m_target)) {
        fail(error);
        return;
    }
    struct stat info {};
    if (::stat(m_target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            fail(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
            return;
        }
        // Root may write anything; a file without a write bit is still one the user made read-only.
        if ((info.st_mode & 0222) == 0) {
            fail(EACCES);
            return;
        }
        // Renaming needs write permission on the folder only, so without this check a file the
        // user may not write would still be replaced.
        if (::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0) {
            fail(errno);
            return;
        }
        m_keep_mode = true;
        m_mode = info.st_mode & 07777;
        m_group = info.st_gid;
    }
    // Taken after the links are followed, so the scratch file lies in the real target's folder and
    // the final rename stays within one folder.
    std::string folder = folder_of(m_target);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string name = scratch_name(folder, attempt);
        // 0666 through the umask: a new file gets the permissions any new file gets.
        m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_scratch = std::move(name);
            return;
        }
        // Only a name already taken is worth another try; other errors, such as a missing folder,
        // would just repeat.
        if (errno != EEXIST)
            break;
    }
    fail(errno);
}

FileReplacement::~FileReplacement() { discard(); }

bool FileReplacement::write(const void* data, std::size_t size)
{
    if (m_error != 0 || m_fd < 0)
        return false;
    const char* bytes = static_cast<const char*>(data);
    // The system may take fewer bytes than asked, so the rest is offered again. A size of 0
    // succeeds at once and leaves the content empty.
    while (size > 0) {
        ssize_t n = ::write(m_fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n < 0 ? errno : ENOSPC);
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FileReplacement::commit()
{
    // A repeated call answers as the first did: true once committed, false after a failure.
    if (m_error != 0 || m_fd < 0 || m_committed)
        return m_committed;
    if (m_keep_mode) {
        // The group may fail to carry over for a user outside it; the bits are what matters.
        [[maybe_unused]] int group_kept = ::fchown(m_fd, static_cast<uid_t>(-1), m_group);
        // Follows fchown, because changing the group can clear the set-user-ID and set-group-ID
        // bits.
        if (::fchmod(m_fd, m_mode) != 0) {
            fail(errno);
            return false;
        }
    }
    if (::fsync(m_fd) != 0) {
        fail(errno);
        return false;
    }
    int fd = m_fd;
    // Cleared before the result of close is known, so that discard() cannot close the same
    // descriptor number again.
    m_fd = -1;
    if (::close(fd) != 0) {
        fail(errno);
        return false;
    }
    if (::rename(m_scratch.c_str(), m_target.c_str()) != 0) {
        fail(errno);
        return false;
    }
    m_committed = true;
    m_scratch.clear();
    return true;
}

std::string FileReplacement::message() const { return std::generic_category().message(m_error); }

void FileReplacement::fail(int error)
{
    // The first error is kept, and 0 becomes EIO so that a failure never reads as success.
    if (m_error == 0)
        m_error = error != 0 ? error : EIO;
    discard();
}

void FileReplacement::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_committed && !m_scratch.empty()) {
        ::unlink(m_scratch.c_str());
        m_scratch.clear();
    }
}

int replace_file_contents(const std::string& path, const void* data, std::size_t size)
{
    FileReplacement file(path);
    if (file.write(data, size) && file.commit())
        return 0;
    return file.error();
}

}

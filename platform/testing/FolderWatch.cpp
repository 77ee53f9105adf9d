/*
 * Watches one folder through inotify and sorts the names from its events into sets of made,
 * written, read and removed entries. Events wait in the kernel until collect drains them.
 */
#include "platform/testing/FolderWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace test_support {

FolderWatch::FolderWatch(const std::filesystem::path& folder)
{
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        throw std::runtime_error("inotify_init1 failed");
    const std::uint32_t mask = IN_CREATE | IN_MOVED_TO | IN_MODIFY | IN_ACCESS | IN_DELETE | IN_MOVED_FROM;
    if (inotify_add_watch(m_fd, folder.c_str(), mask) < 0) {
        // The destructor does not run when a constructor throws, so the descriptor is closed here.
        close(m_fd);
        throw std::runtime_error("cannot watch " + folder.string());
    }
}

FolderWatch::~FolderWatch()
{
    close(m_fd);
}

void FolderWatch::collect()
{
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        // The descriptor is non-blocking, so an empty queue gives -1 and ends the loop.
        if (length <= 0)
            return;
        for (ssize_t at = 0; at < length;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            // The name is padded with nulls, and the string stops at the first one.
            const std::string name = event.len > 0 ? std::string(buffer + at + sizeof event) : std::string();
            if (event.mask & (IN_CREATE | IN_MOVED_TO))
                m_made.insert(name);
            if (event.mask & IN_MODIFY)
                m_written.insert(name);
            if (event.mask & IN_ACCESS)
                m_read.insert(name);
            if (event.mask & (IN_DELETE | IN_MOVED_FROM))
                m_removed.insert(name);
            // Steps over the padding too: a 16-byte header with len 16 advances 32.
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
}

}

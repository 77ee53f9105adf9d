#include "platform/win/RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace win {

namespace {

int not_regular(const struct stat& info) { return S_ISDIR(info.st_mode) ? EISDIR : EINVAL; }

}

int open_regular_file(const std::string& path, int flags, struct stat& info)
{
    info = {};
    // The look first gives a folder or FIFO its own error; the open does not wait either way, as
    // something else may take the name between the two.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        errno = not_regular(info);
        return -1;
    }
    info = {};
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = info.st_mode == 0 ? errno : not_regular(info);
        ::close(fd);
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}

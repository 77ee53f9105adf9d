/*
 * Maps a whole file read-only and ties the mapping to one owner, which unmaps it on destruction.
 * open fills a local object and returns it, leaving it empty on failure. Moving hands over the
 * pointer and size and empties the source, so each mapping is unmapped once.
 */
#include "platform/viewer/MappedFile.h"

#include "platform/win/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talmera {

MappedFile::~MappedFile() { release(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    // Without this test a self-move would unmap the data it is about to keep.
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void MappedFile::release()
{
    if (m_data != nullptr)
        munmap(m_data, m_size);
    m_data = nullptr;
    m_size = 0;
}

MappedFile MappedFile::open(const std::string& path, std::string& error)
{
    MappedFile file;
    // A FIFO in the model's place is refused, not waited on.
    struct stat status {};
    int descriptor = win::open_regular_file(path, O_RDONLY, status);
    if (descriptor < 0) {
        error = errno == EISDIR || errno == EINVAL ? "not a regular file" : std::strerror(errno);
        return file;
    }
    // mmap rejects a length of 0, so an empty file skips it and keeps the null pointer.
    if (status.st_size > 0) {
        auto size = static_cast<std::size_t>(status.st_size);
        // The whole file is read anyway: mapping it at once costs less than a fault per page.
        void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
        if (data == MAP_FAILED) {
            error = std::strerror(errno);
        } else {
            file.m_data = data;
            file.m_size = size;
        }
    }
    // The mapping stays valid after its descriptor is closed.
    close(descriptor);
    return file;
}

}

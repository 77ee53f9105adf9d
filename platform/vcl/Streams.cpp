/*
 * Moves bytes between callers and either a vector in memory or a file descriptor. The base class
 * builds position, size, exact transfers and copying on the virtual Read, Write and Seek, so both
 * kinds of stream share them. Read and Write may move fewer bytes than asked; ReadBuffer and
 * WriteBuffer turn that into an exception. A memory stream loads a file through a file stream, but
 * saves through a replacement file that is committed last.
 */
#include "platform/vcl/Streams.h"

#include "platform/win/CodePages.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

[[noreturn]] void negative_position()
{
    throw EStreamError(u"Stream position before the start of the stream");
}

UnicodeString system_message(int error)
{
    return UnicodeString(win::utf8_to_utf16(std::generic_category().message(error)));
}

std::string native_path(const UnicodeString& fileName) { return win::utf16_to_utf8(fileName.str()); }

}

std::int64_t TStream::Position() { return Seek(0, soCurrent); }

void TStream::SetPosition(std::int64_t position) { Seek(position, soBeginning); }

// Finds the size by seeking to the end, so the old position is noted first and restored
// afterwards.
std::int64_t TStream::Size()
{
    std::int64_t position = Seek(0, soCurrent);
    std::int64_t size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count)
{
    if (count > 0 && Read(buffer, count) != count)
        throw EReadError(u"Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count)
{
    if (count > 0 && Write(buffer, count) != count)
        throw EWriteError(u"Stream write error");
}

std::int64_t TStream::CopyFrom(TStream* source, std::int64_t count)
{
    if (count == 0) {
        // Rewinds before the copy loop, since Size puts back whatever position it found.
        source->SetPosition(0);
        count = source->Size();
    }
    constexpr std::int64_t kChunk = 64 * 1024;
    // A small copy gets a buffer of its own size; 100000 bytes go as 65536 and then 34464.
    std::vector<unsigned char> buffer(static_cast<size_t>(std::min(count, kChunk)));
    std::int64_t left = count;
    while (left > 0) {
        std::int64_t chunk = std::min(left, kChunk);
        source->ReadBuffer(buffer.data(), chunk);
        WriteBuffer(buffer.data(), chunk);
        left -= chunk;
    }
    return count;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count)
{
    // Negative when a seek went beyond the end; the inner max then makes the answer 0 and the
    // position stays.
    std::int64_t available = static_cast<std::int64_t>(m_data.size()) - m_position;
    std::int64_t n = std::clamp<std::int64_t>(count, 0, std::max<std::int64_t>(available, 0));
    if (n > 0)
        std::memcpy(buffer, m_data.data() + m_position, static_cast<size_t>(n));
    m_position += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count)
{
    if (count <= 0)
        return 0;
    std::int64_t end = m_position + count;
    // Writing beyond the end fills the gap with zero bytes: with 4 bytes held and the position at
    // 10, writing 3 gives a size of 13 with zeros at 4 to 9.
    if (end > static_cast<std::int64_t>(m_data.size()))
        m_data.resize(static_cast<size_t>(end));
    std::memcpy(m_data.data() + m_position, buffer, static_cast<size_t>(count));
    m_position = end;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? m_position : static_cast<std::int64_t>(m_data.size());
    // Checked before the position changes, so a refused seek leaves it alone. A position beyond
    // the end is accepted and does not grow the data by itself.
    if (base + offset < 0)
        negative_position();
    m_position = base + offset;
    return m_position;
}

void TMemoryStream::SetSize(std::int64_t size)
{
    m_data.resize(static_cast<size_t>(std::max<std::int64_t>(size, 0)));
    m_position = std::min(m_position, static_cast<std::int64_t>(m_data.size()));
}

void TMemoryStream::Clear()
{
    m_data.clear();
    m_position = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream)
{
    stream->SetPosition(0);
    std::int64_t size = stream->Size();
    // The bytes are read aside first, so a read error leaves the old content in place.
    std::vector<unsigned char> data(static_cast<size_t>(size));
    stream->ReadBuffer(data.data(), size);
    m_data = std::move(data);
    m_position = 0;
}

void TMemoryStream::LoadFromFile(const UnicodeString& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TMemoryStream::SaveToStream(TStream* stream) const
{
    stream->WriteBuffer(m_data.data(), static_cast<std::int64_t>(m_data.size()));
}

void TMemoryStream::SaveToFile(const UnicodeString& fileName) const
{
    win::FileReplacement file(native_path(fileName));
    if (!file)
        throw EFCreateError(UnicodeString(u"Cannot create file \"") + fileName + u"\". " + system_message(file.error()));
    if (!file.write(m_data.data(), m_data.size()) || !file.commit())
        throw EWriteError(UnicodeString(u"Cannot write file \"") + fileName + u"\". " + system_message(file.error()));
}

TFileStream::TFileStream(const UnicodeString& fileName, unsigned short mode) : m_file_name(fileName)
{
    std::string path = native_path(fileName);
    // All eight high bits must be set. This is tested first because the access bits of fmCreate
    // are zero and would read as fmOpenRead.
    if ((mode & fmCreate) == fmCreate) {
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (m_fd < 0)
            throw EFCreateError(UnicodeString(u"Cannot create file \"") + fileName + u"\". " + system_message(errno));
        return;
    }
    // The low two bits choose the access; share modes start at 0x0010 and drop out of the mask.
    int access = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    // A folder, FIFO or device is no file to stream.
    struct stat info {};
    m_fd = win::open_regular_file(path, access, info);
    if (m_fd < 0)
        throw EFOpenError(UnicodeString(u"Cannot open file \"") + fileName + u"\". " + system_message(errno));
}

TFileStream::~TFileStream()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count)
{
    std::int64_t done = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    while (done < count) {
        ssize_t n = ::read(m_fd, out + done, static_cast<size_t>(count - done));
        // A signal can interrupt the call before any byte moves; that is no failure, so the call
        // is repeated.
        if (n < 0 && errno == EINTR)
            continue;
        // End of file and errors both end the loop, and the caller sees just a smaller count.
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count)
{
    std::int64_t done = 0;
    const auto* in = static_cast<const unsigned char*>(buffer);
    while (done < count) {
        ssize_t n = ::write(m_fd, in + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    off_t position = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (position < 0)
        negative_position();
    return position;
}

void TFileStream::SetSize(std::int64_t size)
{
    if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0)
        throw EStreamError(UnicodeString(u"Cannot change the size of \"") + m_file_name + u"\". " + system_message(errno));
    // ftruncate leaves the file offset alone; without this step a write after shrinking would
    // leave a gap of zeros.
    if (Position() > size)
        SetPosition(size);
}

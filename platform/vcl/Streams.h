#pragma once
// The stream family of the run-time library: an abstract byte stream, a growable memory stream and
// a file stream. Positions and sizes are 64-bit.

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <vector>

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class EStreamError : public Exception {
public:
    using Exception::Exception;
};

class EFileStreamError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Raised when a file cannot be created; the message quotes the file name in double quotes.
class EFCreateError : public EFileStreamError {
public:
    using EFileStreamError::EFileStreamError;
};

// Raised when a file cannot be opened; the message quotes the file name in double quotes.
class EFOpenError : public EFileStreamError {
public:
    using EFileStreamError::EFileStreamError;
};

class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class TStream {
public:
    virtual ~TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // Read and Write move up to `count` bytes and answer how many they moved.
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    // Answers the new position; a position before the start raises EStreamError.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
    virtual void SetSize(std::int64_t size) = 0;

    std::int64_t Position();
    void SetPosition(std::int64_t position);
    std::int64_t Size();

    // The whole `count` bytes or EReadError / EWriteError.
    void ReadBuffer(void* buffer, std::int64_t count);
    void WriteBuffer(const void* buffer, std::int64_t count);
    // Copies `count` bytes from the current position of `source`; 0 copies the whole of `source`
    // from its start. Answers the number of bytes copied.
    std::int64_t CopyFrom(TStream* source, std::int64_t count);

protected:
    TStream() = default;
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    // Growing fills with zero bytes; the position is kept, but never beyond the new size.
    void SetSize(std::int64_t size) override;

    // The stream's bytes; valid until the next change of size. May be null when empty.
    void* Memory() { return m_data.empty() ? nullptr : m_data.data(); }
    const void* Memory() const { return m_data.empty() ? nullptr : m_data.data(); }
    void Clear();

    // Replace the whole content by that of `stream` or the file, and start at position 0.
    void LoadFromStream(TStream* stream);
    void LoadFromFile(const UnicodeString& fileName);
    // Write the whole content regardless of the position.
    void SaveToStream(TStream* stream) const;
    // Writes the content into a new file beside `fileName` and puts it in the file's place
    // (win::FileReplacement), so a write that fails (a full disk) leaves the old file whole:
    // EFCreateError or EWriteError then, and nothing is left beside it.
    void SaveToFile(const UnicodeString& fileName) const;

private:
    std::vector<unsigned char> m_data;
    std::int64_t m_position{0};
};

// Open modes of TFileStream: one access mode, or-ed with a share mode (accepted and ignored here).
constexpr unsigned short fmCreate = 0xFF00;  // create or truncate, for reading and writing
constexpr unsigned short fmOpenRead = 0x0000;
constexpr unsigned short fmOpenWrite = 0x0001;
constexpr unsigned short fmOpenReadWrite = 0x0002;
constexpr unsigned short fmShareCompat = 0x0000;
constexpr unsigned short fmShareExclusive = 0x0010;
constexpr unsigned short fmShareDenyWrite = 0x0020;
constexpr unsigned short fmShareDenyRead = 0x0030;
constexpr unsigned short fmShareDenyNone = 0x0040;

class TFileStream : public TStream {
public:
    // Opens or creates the file; EFOpenError or EFCreateError when that fails.
    TFileStream(const UnicodeString& fileName, unsigned short mode);
    ~TFileStream() override;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    void SetSize(std::int64_t size) override;

    const UnicodeString& FileName() const { return m_file_name; }

private:
    UnicodeString m_file_name;
    int m_fd{-1};
};

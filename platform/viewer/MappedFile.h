#pragma once
// A file's bytes mapped read-only into memory, for reading a large file without copying it. The
// pages come in as they are read and stay in the system's file cache.

#include <cstddef>
#include <string>
#include <string_view>

namespace talmera {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the regular file at path; on failure the result is empty and error says why. An empty
    // file maps to an empty text without error.
    static MappedFile open(const std::string& path, std::string& error);

    std::string_view text() const { return {static_cast<const char*>(m_data), m_size}; }

private:
    void release();

    void* m_data{nullptr};
    std::size_t m_size{0};
};

}

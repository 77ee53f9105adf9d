#pragma once
// The one way a file is written: the new content goes into a scratch file beside the target and
// takes the target's place only when every byte of it is written and flushed, so a write that
// fails (a full disk, a size limit) leaves the old file as it was.

#include <cstddef>
#include <string>
#include <string_view>

namespace win {

class FileReplacement {
public:
    // Prepares to replace `path` (UTF-8). Saving through a symbolic link replaces the file the link
    // leads to and leaves the link. A target that exists must be a regular file the user may write:
    // one without any write permission bit counts as read-only, for root as for anyone else.
    // On failure error() says why and nothing is created.
    explicit FileReplacement(std::string path);
    // Removes the scratch file unless commit() succeeded.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Appends to the new content. Returns false, and keeps the first error, once a write failed.
    bool write(const void* data, std::size_t size);
    bool write(std::string_view text) { return write(text.data(), text.size()); }

    // For a writer that writes a file by its name: the scratch file, empty, to be written in place of
    // write(); the content is whatever it holds at commit().
    const std::string& scratch_path() const { return m_scratch; }

    // Flushes the new content and puts it in the target's place, with the old file's permission
    // bits, or those the umask gives a new file. Returns false (the target untouched) on any failure.
    [[nodiscard]] bool commit();

    explicit operator bool() const { return m_error == 0; }
    // The errno value of the first failure, 0 while there is none.
    int error() const { return m_error; }
    // The system's text for error().
    std::string message() const;
    // The file that is replaced: the path with its symbolic links followed.
    const std::string& target() const { return m_target; }

private:
    void fail(int error);
    void discard();

    std::string m_target;
    std::string m_scratch;
    unsigned m_mode{0};
    unsigned m_group{0};
    bool m_keep_mode{false};
    int m_fd{-1};
    int m_error{0};
    bool m_committed{false};
};

// Writes `size` bytes as the whole new content of `path` through FileReplacement. Returns 0, or the
// errno value of the failure (the old file untouched).
[[nodiscard]] int replace_file_contents(const std::string& path, const void* data, std::size_t size);

}

#pragma once
// Records, while it lives, the names of the files made, written, read and removed in one folder
// (inotify), so that a test can see a file that was written and removed again, or one that was
// only read: things the folder's contents afterwards cannot show.

#include <filesystem>
#include <set>
#include <string>

namespace test_support {

class FolderWatch {
public:
    // Watches `folder`, which must exist.
    explicit FolderWatch(const std::filesystem::path& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // The names seen so far for each kind of event (a rename counts as made under its new name
    // and removed under its old one).
    const std::set<std::string>& made() { collect(); return m_made; }
    const std::set<std::string>& written() { collect(); return m_written; }
    const std::set<std::string>& read() { collect(); return m_read; }
    const std::set<std::string>& removed() { collect(); return m_removed; }

private:
    void collect();

    int m_fd{-1};
    std::set<std::string> m_made;
    std::set<std::string> m_written;
    std::set<std::string> m_read;
    std::set<std::string> m_removed;
};

}

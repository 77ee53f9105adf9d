#pragma once
// A plug-in's language file: UTF-8 text (or UTF-16 with its byte order mark), one "key=text" a line. Blank lines and lines starting
// with '#' are skipped; the key and the text lose their surrounding blanks, and "\n" in the
// text stands for a line break. A later line for the same key wins.

#include <string>
#include <unordered_map>
#include <vector>

namespace talmera {

class LanguageTexts {
public:
    // Replaces the texts with those of the file; false (texts unchanged) when it cannot be read.
    bool load(const std::string& path);

    // The text of the key; the key itself when the file has none. The pointer stays valid until
    // the next load.
    const char16_t* text(const std::string& key);

    bool contains(const std::string& key) const { return m_texts.count(key) != 0; }

    // The file the texts came from (empty before the first load), and the files asked for since
    // then that could not be read, so that the host can say which one stood in for which.
    const std::string& path() const { return m_path; }
    const std::vector<std::string>& unread() const { return m_unread; }

private:
    std::string m_path;
    std::vector<std::string> m_unread;
    std::unordered_map<std::string, std::u16string> m_texts;
    std::unordered_map<std::string, std::u16string> m_missing;
};

}

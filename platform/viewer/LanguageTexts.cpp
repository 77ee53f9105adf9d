/*
 * Loads texts by key from a file of "key = text" lines and hands them out as UTF-16. load decodes
 * the whole file, splits it into lines and replaces the earlier texts once all are read; text
 * looks a key up and falls back on the key itself. Pointers from text reach into the two maps, so
 * they last until the next successful load.
 */
#include "platform/viewer/LanguageTexts.h"

#include "platform/win/CodePages.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace talmera {

namespace {

std::string trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string with_line_breaks(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash before any other character, or at the very end, stays as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A file that starts with a UTF-16 byte order mark, in UTF-8 with the mark dropped; other text as
// it stands. A last odd byte is no character and is left out.
std::string as_utf8(std::string content)
{
    bool little = content.starts_with("\xFF\xFE");
    if (!little && !content.starts_with("\xFE\xFF"))
        return content;
    std::u16string text;
    text.reserve(content.size() / 2);
    for (size_t i = 2; i + 1 < content.size(); i += 2) {
        auto first = static_cast<unsigned char>(content[i]);
        auto second = static_cast<unsigned char>(content[i + 1]);
        // After FF FE the bytes 41 01 give U+0141; after FE FF the same character is 01 41.
        text += static_cast<char16_t>(little ? first | second << 8 : first << 8 | second);
    }
    return win::utf16_to_utf8(text);
}

}

bool LanguageTexts::load(const std::string& path)
{
    std::error_code error;
    std::ifstream file;
    // Opened as binary, since translated line ends could break up UTF-16 pairs; the '\r' is
    // removed by hand below.
    if (std::filesystem::is_regular_file(path, error))
        file.open(path, std::ios::binary);
    if (!file.is_open()) {
        // The texts loaded before stay in use.
        m_unread.push_back(path);
        return false;
    }
    std::istringstream lines(as_utf8({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()}));
    std::unordered_map<std::string, std::u16string> texts;
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        if (first && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        first = false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Without a '=' key_part is the whole line, which the size check below catches. "key="
        // passes and gives an empty text. Further '=' signs belong to the text.
        std::string key_part = line.substr(0, line.find('='));
        if (trimmed(line).empty() || trimmed(line)[0] == '#' || key_part.size() == line.size())
            continue;
        std::string key = trimmed(key_part);
        // A key that occurs twice keeps its last text.
        if (!key.empty())
            texts[key] = win::utf8_to_utf16(with_line_breaks(trimmed(line.substr(key_part.size() + 1))));
    }
    m_texts = std::move(texts);
    m_missing.clear();
    m_path = path;
    return true;
}

const char16_t* LanguageTexts::text(const std::string& key)
{
    if (auto it = m_texts.find(key); it != m_texts.end())
        return it->second.c_str();
    // The converted key is stored so that the pointer has something lasting to point to, and a
    // repeated request gets the same one.
    auto [it, inserted] = m_missing.try_emplace(key, win::utf8_to_utf16(key));
    return it->second.c_str();
}

}

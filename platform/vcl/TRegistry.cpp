#include "platform/vcl/TRegistry.h"

#include "platform/win/CodePages.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/ShellFolders.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace {

using Keys = std::map<std::u16string, std::map<std::u16string, std::vector<unsigned char>>>;

constexpr char16_t kRootName[] = u"HKEY_CURRENT_USER";
constexpr char kHeader[] = "Windows Registry Editor Version 5.00";

std::filesystem::path registry_file()
{
    char16_t folder[MAX_PATH];
    if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK)
        return {};
    return std::filesystem::path(win::utf16_to_utf8(folder)) / "Talmera" / "registry.reg";
}

std::u16string normalized(std::u16string key)
{
    while (!key.empty() && key.front() == u'\\')
        key.erase(0, 1);
    while (!key.empty() && key.back() == u'\\')
        key.pop_back();
    return key;
}

// The file's keys, and whether it could be read as a registry export at all. A missing file is
// an empty registry; a file that is something else reads as empty too, but is left alone.
struct ReadKeys {
    Keys keys;
    bool parsed{true};
};

bool parse_hex(const std::string& hex, std::vector<unsigned char>& bytes)
{
    for (std::size_t i = 0; i < hex.size(); i += 3) {
        if (i + 2 > hex.size() || !std::isxdigit(static_cast<unsigned char>(hex[i])) ||
            !std::isxdigit(static_cast<unsigned char>(hex[i + 1])) || (i + 2 < hex.size() && hex[i + 2] != ','))
            return false;
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return true;
}

// A value name between quotes, with '\\' and '"' escaped by a backslash as registry exports
// write them; the text after the closing quote in `rest`. False for a name that does not close or
// an escape of anything else.
bool parse_name(std::string_view line, std::string& name, std::string_view& rest)
{
    if (line.empty() || line.front() != '"')
        return false;
    for (std::size_t i = 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            rest = line.substr(i + 1);
            return true;
        }
        if (c == '\\') {
            if (++i == line.size() || (line[i] != '\\' && line[i] != '"'))
                return false;
            c = line[i];
        }
        name += c;
    }
    return false;
}

std::string quoted_name(std::string_view name)
{
    std::string out = "\"";
    for (char c : name) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// Whether the text is whole UTF-8 that comes back byte for byte from its UTF-16 form, so that a
// rewrite of the file keeps it.
bool keeps_as_utf8(std::string_view text) { return win::utf16_to_utf8(win::utf8_to_utf16(text)) == text; }

// Whether a key or value name can be written to the file and read back as it is: one line of
// whole UTF-16 text.
bool can_be_kept(const std::u16string& name)
{
    if (name.find_first_of(u"\r\n") != std::u16string::npos)
        return false;
    return win::utf8_to_utf16(win::utf16_to_utf8(name)) == name;
}

// Reads the header line, then the lines "[HKEY_CURRENT_USER\key]" and "\"name\"=hex:0a,ff" and
// blank lines. A line it cannot read back exactly as written fails the whole file.
ReadKeys read_keys()
{
    ReadKeys result;
    std::ifstream in(registry_file(), std::ios::binary);
    if (!in)
        return result;
    std::string line;
    bool header = false;
    bool in_key = false;
    std::u16string current;
    auto fail = [&result] {
        result.keys.clear();
        result.parsed = false;
        return result;
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!header) {
            if (line != kHeader)
                return fail();
            header = true;
            continue;
        }
        if (line.empty())
            continue;
        if (!keeps_as_utf8(line))
            return fail();
        if (line.front() == '[') {
            std::string root = win::utf16_to_utf8(kRootName) + "\\";
            if (line.size() < root.size() + 2 || line.back() != ']' || line.compare(1, root.size(), root) != 0)
                return fail();
            current = normalized(win::utf8_to_utf16(line.substr(root.size() + 1, line.size() - root.size() - 2)));
            result.keys[current];
            in_key = true;
            continue;
        }
        std::string name;
        std::string_view rest;
        std::vector<unsigned char> bytes;
        if (!in_key || !parse_name(line, name, rest) || !rest.starts_with("=hex:") ||
            !parse_hex(std::string(rest.substr(5)), bytes))
            return fail();
        result.keys[current][win::utf8_to_utf16(name)] = std::move(bytes);
    }
    return result;
}

bool write_keys(const Keys& keys)
{
    std::filesystem::path file = registry_file();
    if (file.empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ostringstream out;
    out << kHeader << "\n";
    for (const auto& [key, values] : keys) {
        out << "\n[" << win::utf16_to_utf8(kRootName) << "\\" << win::utf16_to_utf8(key) << "]\n";
        for (const auto& [name, bytes] : values) {
            out << quoted_name(win::utf16_to_utf8(name)) << "=hex:";
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                char pair[4];
                std::snprintf(pair, sizeof pair, "%s%02x", i > 0 ? "," : "", bytes[i]);
                out << pair;
            }
            out << "\n";
        }
    }
    const std::string text = out.str();
    return win::replace_file_contents(file.string(), text.data(), text.size()) == 0;
}

}

bool TRegistry::OpenKey(const UnicodeString& key, bool canCreate)
{
    CloseKey();
    if (m_root != HKEY_CURRENT_USER)
        return false;
    std::u16string name = normalized(key.str());
    if (!can_be_kept(name))
        return false;
    ReadKeys read = read_keys();
    Keys& keys = read.keys;
    auto found = keys.find(name);
    if (found == keys.end()) {
        if (!canCreate || !read.parsed)
            return false;
        keys[name];
        if (!write_keys(keys))
            return false;
        found = keys.find(name);
    }
    m_key = name;
    m_values = found->second;
    m_open = true;
    return true;
}

void TRegistry::CloseKey()
{
    m_open = false;
    m_key.clear();
    m_values.clear();
}

bool TRegistry::KeyExists(const UnicodeString& key)
{
    return m_root == HKEY_CURRENT_USER && read_keys().keys.count(normalized(key.str())) != 0;
}

bool TRegistry::ValueExists(const UnicodeString& name) const { return m_open && m_values.count(name.str()) != 0; }

int TRegistry::GetDataSize(const UnicodeString& name) const
{
    auto found = m_values.find(name.str());
    return m_open && found != m_values.end() ? static_cast<int>(found->second.size()) : -1;
}

void TRegistry::WriteBinaryData(const UnicodeString& name, const void* buffer, int size)
{
    if (!m_open || !can_be_kept(name.str()))
        throw ERegistryException(u"Failed to set data for '" + name.str() + u"'");
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    std::vector<unsigned char> value(bytes, bytes + (size > 0 ? size : 0));
    ReadKeys read = read_keys();
    read.keys[m_key][name.str()] = value;
    if (!read.parsed || !write_keys(read.keys))
        throw ERegistryException(u"Failed to set data for '" + name.str() + u"'");
    m_values[name.str()] = std::move(value);
}

int TRegistry::ReadBinaryData(const UnicodeString& name, void* buffer, int size)
{
    auto found = m_values.find(name.str());
    if (!m_open || found == m_values.end() || static_cast<int>(found->second.size()) > size)
        throw ERegistryException(u"Invalid data type for '" + name.str() + u"'");
    std::copy(found->second.begin(), found->second.end(), static_cast<unsigned char*>(buffer));
    return static_cast<int>(found->second.size());
}

bool TRegistry::DeleteValue(const UnicodeString& name)
{
    if (!m_open || m_values.erase(name.str()) == 0)
        return false;
    ReadKeys read = read_keys();
    read.keys[m_key].erase(name.str());
    return read.parsed && write_keys(read.keys);
}

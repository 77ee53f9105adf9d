#include "parameters/CSV.h"

#include "host/CppPluginBase.h"
#include "host/ViewerApi.h"
#include "platform/vcl/FileFunctions.h"
#include "platform/win/CodePages.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_view_literals;

namespace {

bool starts_with(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

std::u16string utf16_units(std::string_view bytes, bool bigEndian)
{
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto first = static_cast<unsigned char>(bytes[2 * i]);
        auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return text;
}

// The file's text: after a byte-order mark of UTF-8 or UTF-16 in that encoding, else in the ANSI
// code page. Nothing for bytes that do not follow their mark (a torn unit, a broken sequence, a
// mark of UTF-32): read byte by byte they would give rows of nonsense that still look like rows.
// A file without a mark that holds NUL bytes is UTF-16 too: no text of the code page has them,
// while the separators, digits and line ends of UTF-16 put one in every second byte.
std::optional<std::u16string> decoded(std::string_view bytes)
{
    if (starts_with(bytes, "\xFF\xFE\0\0"sv) || starts_with(bytes, "\0\0\xFE\xFF"sv))
        return std::nullopt;
    if (starts_with(bytes, "\xEF\xBB\xBF"sv)) {
        bytes.remove_prefix(3);
        std::u16string text = win::utf8_to_utf16(bytes);
        if (win::utf16_to_utf8(text) != bytes)
            return std::nullopt;
        return text;
    }
    const bool little = starts_with(bytes, "\xFF\xFE"sv);
    if (little || starts_with(bytes, "\xFE\xFF"sv)) {
        bytes.remove_prefix(2);
        if (bytes.size() % 2 != 0)
            return std::nullopt;
        return utf16_units(bytes, !little);
    }
    // The byte order shows in where the NULs fall: the high byte of a Latin letter is 0.
    std::size_t evenNuls = 0;
    std::size_t oddNuls = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0')
            ++(i % 2 == 0 ? evenNuls : oddNuls);
    }
    if (evenNuls + oddNuls > 0) {
        if (bytes.size() % 2 != 0 || evenNuls == oddNuls)
            return std::nullopt;
        return utf16_units(bytes, evenNuls > oddNuls);
    }
    return win::ansi_to_utf16(bytes);
}

// Calls `visit` with each field that a row keeps of the line, without its line feed, until it
// answers false. Empty fields are held back until a text follows them: of those at the line's end
// only enough to make CSV::kKeptFields are kept, as a line of bare separators would otherwise cost
// a field for each byte. An empty line has no field.
template <typename Visit>
void split_line(std::u16string_view line, Visit visit)
{
    // Read as text: a line may end in CR LF.
    if (!line.empty() && line.back() == u'\r')
        line.remove_suffix(1);
    if (line.empty())
        return;
    std::size_t held = 0;
    std::size_t kept = 0;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= line.size(); ++at) {
        if (at < line.size() && line[at] != u';')
            continue;
        std::u16string_view field = line.substr(start, at - start);
        start = at + 1;
        if (field.empty()) {
            ++held;
            continue;
        }
        for (; held > 0; --held, ++kept) {
            if (!visit(field.substr(0, 0)))
                return;
        }
        if (!visit(field))
            return;
        ++kept;
    }
    for (; held > 0 && kept < CSV::kKeptFields; --held, ++kept) {
        if (!visit(line.substr(line.size())))
            return;
    }
}

}

CSV::CSV(cpp::PluginBase* plugin) : plugin(plugin) {}

CSV::~CSV() { closeFile(); }

void CSV::readCSV(const UnicodeString& path)
{
    if (openCSV(path))
        addDataToMatrix();
}

bool CSV::openCSV(const UnicodeString& path)
{
    if (!FileExists(path) || !isCSV(path)) {
        if (plugin != nullptr)
            viewer::message_box(plugin->pluginHandle, plugin->pluginName.c_str(), plugin->get_text("message.FileMissing"), 0x30);
        return false;
    }
    closeFile();
    clear();
    open(std::filesystem::path(path.str()), std::ios::in | std::ios::binary);
    return true;
}

bool CSV::isCSV(const UnicodeString& path) { return ExtractFileExt(path) == UnicodeString(u".csv"); }

void CSV::addDataToMatrix()
{
    if (!is_open())
        return;
    matrixCSV.clear();
    matrixCSV.reserve(readText());
    forEachRow([&](std::span<const std::u16string_view> fields) {
        std::vector<UnicodeString> row;
        row.reserve(fields.size());
        for (std::u16string_view field : fields)
            row.emplace_back(field);
        matrixCSV.push_back(std::move(row));
    });
}

std::size_t CSV::readText()
{
    m_text.clear();
    m_rowStarts.clear();
    if (!is_open())
        return 0;
    clear();
    // Read to its end in pieces: the size, where the stream can tell it, only makes room.
    std::string bytes;
    seekg(0, std::ios::end);
    if (const std::streamoff size = tellg(); size > 0)
        bytes.reserve(static_cast<std::size_t>(size));
    clear();
    seekg(0);
    char piece[1 << 14];
    while (read(piece, sizeof piece), gcount() > 0)
        bytes.append(piece, static_cast<std::size_t>(gcount()));
    // The whole file is converted once and split afterwards: every encoding keeps the separators
    // and line ends as single units.
    std::optional<std::u16string> text = decoded(bytes);
    if (!text) {
        closeFile();
        return 0;
    }
    m_text = std::move(*text);
    // A last line without its end is a row as well.
    auto rows = static_cast<std::size_t>(std::count(m_text.begin(), m_text.end(), u'\n'));
    return m_text.empty() || m_text.back() == u'\n' ? rows : rows + 1;
}

void CSV::forEachRow(const RowVisitor& visit) const
{
    std::vector<std::u16string_view> fields;
    for (std::size_t begin = 0; begin < m_text.size();) {
        const std::size_t end = std::min(m_text.find(u'\n', begin), m_text.size());
        fields.clear();
        split_line(std::u16string_view(m_text).substr(begin, end - begin), [&](std::u16string_view field) {
            fields.push_back(field);
            return true;
        });
        visit(fields);
        begin = end + 1;
    }
}

std::size_t CSV::readRows()
{
    const std::size_t rows = readText();
    if (m_text.size() > std::numeric_limits<std::uint32_t>::max()) {
        m_text.clear();
        closeFile();
        return 0;
    }
    m_rowStarts.reserve(rows);
    for (std::size_t begin = 0; begin < m_text.size();) {
        m_rowStarts.push_back(static_cast<std::uint32_t>(begin));
        begin = std::min(m_text.find(u'\n', begin), m_text.size()) + 1;
    }
    return m_rowStarts.size();
}

void CSV::forEachField(std::size_t index, const FieldVisitor& visit) const
{
    if (index >= m_rowStarts.size())
        return;
    const std::size_t begin = m_rowStarts[index];
    // The line ends before the next row's start; the last one at its line feed or the text's end.
    const std::size_t end = index + 1 < m_rowStarts.size() ? m_rowStarts[index + 1] - 1
                                                         : std::min(m_text.find(u'\n', begin), m_text.size());
    split_line(std::u16string_view(m_text).substr(begin, end - begin), visit);
}

void CSV::rowFields(std::size_t index, std::vector<std::u16string_view>& fields, std::size_t most) const
{
    fields.clear();
    if (most == 0)
        return;
    forEachField(index, [&](std::u16string_view field) {
        fields.push_back(field);
        return fields.size() < most;
    });
}

void CSV::closeFile()
{
    if (is_open())
        close();
}

#include "parameters/CSV.h"

#include "host/CppPluginBase.h"
#include "host/ViewerApi.h"
#include "platform/vcl/FileFunctions.h"
#include "platform/win/CodePages.h"

#include <algorithm>
#include <filesystem>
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
    const char16_t* const text = m_text.data();
    const std::size_t size = m_text.size();
    std::vector<std::u16string_view> fields;
    for (std::size_t begin = 0; begin < size;) {
        fields.clear();
        // Empty fields are held back until a text follows them: of those at the line's end only
        // enough to make kKeptFields are kept, as a line of bare separators would otherwise cost
        // a field for each byte.
        std::size_t held = 0;
        auto field = [&](std::size_t from, std::size_t to) {
            if (from == to) {
                ++held;
                return;
            }
            fields.insert(fields.end(), held, std::u16string_view(text + from, 0));
            held = 0;
            fields.emplace_back(text + from, to - from);
        };
        std::size_t end = begin;
        std::size_t start = begin;
        for (; end < size && text[end] != u'\n'; ++end) {
            if (text[end] == u';') {
                field(start, end);
                start = end + 1;
            }
        }
        // Read as text: a line may end in CR LF.
        std::size_t stop = end > begin && text[end - 1] == u'\r' ? end - 1 : end;
        if (stop > begin) {
            field(start, stop);
            if (fields.size() < kKeptFields)
                fields.insert(fields.end(), std::min(held, kKeptFields - fields.size()), std::u16string_view(text + stop, 0));
        }
        begin = end + 1;
        visit(fields);
    }
}

void CSV::closeFile()
{
    if (is_open())
        close();
}

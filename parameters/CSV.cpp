#include "parameters/CSV.h"

#include "host/CppPluginBase.h"
#include "host/ViewerApi.h"
#include "platform/vcl/FileFunctions.h"
#include "platform/win/CodePages.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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
    seekg(0, std::ios::end);
    const std::streamoff size = tellg();
    seekg(0);
    std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(gcount(), 0)));
    // The code page turns each byte into one unit, and the separators into themselves, so the
    // whole file is converted once and split afterwards.
    m_text = win::ansi_to_utf16(bytes);
    // A last line without its end is a row as well.
    auto rows = static_cast<std::size_t>(std::count(m_text.begin(), m_text.end(), u'\n'));
    return m_text.empty() || m_text.back() == u'\n' ? rows : rows + 1;
}

void CSV::forEachRow(const RowVisitor& visit) const
{
    const std::u16string_view text(m_text);
    std::vector<std::u16string_view> fields;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t newline = text.find(u'\n', begin);
        std::size_t end = newline == std::u16string_view::npos ? text.size() : newline;
        std::u16string_view line = text.substr(begin, end - begin);
        begin = newline == std::u16string_view::npos ? text.size() : newline + 1;
        // Read as text: a line may end in CR LF.
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        fields.clear();
        if (!line.empty()) {
            // Empty fields after the last text are not kept beyond the first kKeptFields: a line
            // of bare separators would otherwise cost a field for each byte.
            std::size_t last = line.find_last_not_of(u';');
            std::size_t kept = last == std::u16string_view::npos ? 0 : last + 1;
            std::size_t count = static_cast<std::size_t>(std::count(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(kept), u';')) + 1;
            count = std::min(std::max(count, kKeptFields), static_cast<std::size_t>(std::count(line.begin(), line.end(), u';')) + 1);
            std::size_t start = 0;
            while (fields.size() < count) {
                std::size_t separator = line.find(u';', start);
                std::size_t stop = separator == std::u16string_view::npos ? line.size() : separator;
                fields.push_back(line.substr(start, stop - start));
                if (separator == std::u16string_view::npos)
                    break;
                start = separator + 1;
            }
        }
        visit(fields);
    }
}

void CSV::closeFile()
{
    if (is_open())
        close();
}

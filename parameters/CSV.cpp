#include "parameters/CSV.h"

#include "host/CppPluginBase.h"
#include "host/ViewerApi.h"
#include "platform/vcl/FileFunctions.h"
#include "platform/win/CodePages.h"

#include <algorithm>
#include <filesystem>
#include <string>

CSV::CSV(cpp::PluginBase* plugin) : plugin(plugin) {}

CSV::~CSV() { closeFile(); }

void CSV::readCSV(const UnicodeString& path)
{
    if (!FileExists(path) || !isCSV(path)) {
        if (plugin != nullptr)
            viewer::message_box(plugin->pluginHandle, plugin->pluginName.c_str(), plugin->get_text("message.FileMissing"), 0x30);
        return;
    }
    closeFile();
    clear();
    open(std::filesystem::path(path.str()), std::ios::in | std::ios::binary);
    addDataToMatrix();
}

bool CSV::isCSV(const UnicodeString& path) { return ExtractFileExt(path) == UnicodeString(u".csv"); }

void CSV::addDataToMatrix()
{
    if (!is_open())
        return;
    matrixCSV.clear();
    clear();
    seekg(0);
    std::string line;
    while (std::getline(*this, line)) {
        // Read as text: a line may end in CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<UnicodeString> row;
        if (!line.empty()) {
            // Empty fields after the last text are not kept beyond the first kKeptFields: a line
            // of bare separators would otherwise cost a string for each byte.
            std::size_t last = line.find_last_not_of(';');
            std::size_t kept = last == std::string::npos ? 0 : last + 1;
            std::size_t count = static_cast<std::size_t>(std::count(line.begin(), line.begin() + kept, ';')) + 1;
            count = std::min(std::max(count, kKeptFields), static_cast<std::size_t>(std::count(line.begin(), line.end(), ';')) + 1);
            std::u16string text = win::ansi_to_utf16(line);
            row.reserve(count);
            std::size_t start = 0;
            while (row.size() < count) {
                std::size_t separator = text.find(u';', start);
                std::size_t end = separator == std::u16string::npos ? text.size() : separator;
                row.emplace_back(text.data() + start, static_cast<int>(end - start));
                if (separator == std::u16string::npos)
                    break;
                start = separator + 1;
            }
        }
        matrixCSV.push_back(std::move(row));
    }
}

void CSV::closeFile()
{
    if (is_open())
        close();
}

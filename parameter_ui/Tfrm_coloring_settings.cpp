#include "parameter_ui/Tfrm_coloring_settings.h"

#include "controller/Plugin.h"
#include "host/PathFunctions.h"
#include "host/ViewerApi.h"
#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/CodePages.h"
#include "platform/xmldom/XMLDocument.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The host's warning box, captioned with the plug-in's name.
void warn(Plugin& plugin, const char* key)
{
    viewer::message_box(plugin.pluginHandle, plugin.pluginName.c_str(), plugin.get_text(key), 0x30);
}

}

Tfrm_coloring_settings::Tfrm_coloring_settings(Plugin* plugin)
    : vcl_kv::Dialog(plugin, nullptr), plugin(plugin), settingsCSV(plugin)
{
    settingsCSV.readCSV(UnicodeString(plugin->get_file(u"coloring.csv")));
    setPathToTxt();
    readInitialPathToCSV(pathToTxt);
}

Tfrm_coloring_settings::~Tfrm_coloring_settings() { writeInitialPathToCSV(pathToTxt); }

void Tfrm_coloring_settings::setPathToTxt()
{
    UnicodeString folder = combine_and_create_paths(get_app_data_path(AppDataRoaming), u"Talmera/plugins/brenso");
    pathToTxt = combine_filename(folder, u"mainCSV.txt", UnicodeString());
}

void Tfrm_coloring_settings::readInitialPathToCSV(const UnicodeString& path)
{
    if (path.IsEmpty() || !FileExists(path))
        return;
    std::ifstream file(std::filesystem::path(path.str()), std::ios::binary);
    std::string line;
    if (file.is_open())
        std::getline(file, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    pathToMainCSV = UnicodeString(win::ansi_to_utf16(line));
    initialPathFromTxt = pathToMainCSV;
}

void Tfrm_coloring_settings::writeInitialPathToCSV(const UnicodeString& path) const
{
    if (path.IsEmpty())
        return;
    std::ofstream file(std::filesystem::path(path.str()), std::ios::binary | std::ios::trunc);
    if (file.is_open())
        file << win::utf16_to_ansi(pathToMainCSV.str()) << '\n';
}

void Tfrm_coloring_settings::loadFromTLM(TStream* stream)
{
    IXMLDocument document = NewXMLDocument();
    document.LoadFromStream(stream);
    IXMLNode root = document.DocumentElement();
    if (!root || root.NodeName() != UnicodeString(u"path"))
        throw Exception(u"The status list's path is missing from the project.");
    pathToMainCSV = root.Text();
    initialPathFromProject = pathToMainCSV;
}

void Tfrm_coloring_settings::isPathChanged()
{
    const UnicodeString& reference = loadedFromProject ? initialPathFromProject : initialPathFromTxt;
    if (pathToMainCSV != reference)
        plugin->dataChanged(this);
}

std::uint32_t Tfrm_coloring_settings::statusToColor(const UnicodeString& status)
{
    for (const std::vector<UnicodeString>& row : settingsCSV.getMatrixCSV()) {
        bool found = false;
        for (const UnicodeString& field : row)
            found = found || field == status;
        if (!found)
            continue;
        try {
            // A row without a colour field has no colour either.
            if (row.size() < 3)
                throw EConvertError(u"no colour");
            return stringToColor(row[2]);
        } catch (const EConvertError&) {
            warn(*plugin, "message.StatusColorInvalid");
            return 0xFFFFFFFFu;
        }
    }
    warn(*plugin, "message.StatusToColorError");
    return 0xFFFFFFFFu;
}

std::uint32_t Tfrm_coloring_settings::stringToColor(const UnicodeString& text)
{
    std::uint32_t parts[3] = {};
    std::size_t start = 0;
    const std::u16string& s = text.str();
    for (std::uint32_t& part : parts) {
        if (start > s.size())
            throw EConvertError(u"'" + text + u"' is not a colour: red, green and blue are needed");
        std::size_t comma = s.find(u',', start);
        part = static_cast<std::uint32_t>(UnicodeString(s.substr(start, comma - start)).ToInt()) & 0xFFu;
        start = comma == std::u16string::npos ? s.size() + 1 : comma + 1;
    }
    return 0xFF000000u + parts[2] * 65536u + parts[1] * 256u + parts[0];
}

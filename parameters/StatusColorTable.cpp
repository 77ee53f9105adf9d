/*
 * Looks up the colours of statuses in a table read from CSV, and keeps the path of the main status
 * list between runs and projects. Opening reads the table, works out where the path file lies,
 * then reads the path from it. Single lookups go through the same walk as lookups of many
 * statuses, so both give the same answer. Reference copies of the path, taken as it is read, tell
 * later whether it changed and whether the file needs writing.
 */
#include "parameters/StatusColorTable.h"

#include "parameters/StatusLookupWork.h"

#include "host/CppPluginBase.h"
#include "host/DocumentGate.h"
#include "host/PathFunctions.h"
#include "host/RootElement.h"
#include "host/ViewerApi.h"
#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/CodePages.h"
#include "platform/win/MessageBoxes.h"
#include "platform/xmldom/XMLDocument.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

namespace {

// Well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing past
// U+10FFFF.
bool is_utf8(std::string_view text)
{
    // Steps from character to character, not byte to byte; the lead byte gives the length, and a
    // length of 0 marks a byte that cannot start a character.
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        if (byte < 0x80)
            length = 1;
        else if (byte >= 0xC2 && byte <= 0xDF)
            length = 2;
        else if (byte >= 0xE0 && byte <= 0xEF)
            length = 3;
        else if (byte >= 0xF0 && byte <= 0xF4)
            length = 4;
        if (length == 0 || i + length > text.size())
            return false;
        // The mask keeps the payload bits of the lead byte. For C3 A9 the length is 2, the mask
        // 0x1F and the payload 3; the next byte adds 0x29, giving 3 * 64 + 41 = 0xE9.
        std::uint32_t code = length == 1 ? byte : byte & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3Fu);
        }
        // The least code that needs each length, indexed by the length. E0 80 80 decodes to 0,
        // below 0x800, and is refused as overlong.
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Relaxed order is enough, since no other data hangs on these counts; the two may be read at
// slightly different moments.
std::atomic<std::size_t> g_lookup_walks{0};
std::atomic<std::size_t> g_lookup_rows{0};

}

StatusLookupWork status_lookup_work()
{
    return {g_lookup_walks.load(std::memory_order_relaxed), g_lookup_rows.load(std::memory_order_relaxed)};
}

StatusColorTable::StatusColorTable(cpp::PluginBase* plugin) : settingsCSV(plugin), m_plugin(plugin) {}

void StatusColorTable::open(const UnicodeString& colorTablePath)
{
    readColorTable(colorTablePath);
    setPathToTxt();
    readInitialPathToCSV(pathToTxt);
}

void StatusColorTable::readColorTable(const UnicodeString& path)
{
    // Fields are views of the table's text: one string a field costs many times the file.
    if (!settingsCSV.openCSV(path))
        return;
    settingsCSV.readRows();
    // A row whose colour cannot be read colours its statuses white, with a message at each look;
    // the planner learns here, once, which file and row to mend.
    std::vector<std::u16string_view> fields;
    for (std::size_t row = 0; row < settingsCSV.rowCount(); ++row) {
        // Three fields are enough, as the colour is the third.
        settingsCSV.rowFields(row, fields, 3);
        if (std::all_of(fields.begin(), fields.end(), [](std::u16string_view field) { return field.empty(); }))
            continue;
        ColorValue color;
        if (colorOf(fields, color) == StatusColor::found)
            continue;
        if (m_plugin == nullptr)
            return;
        // Rows are counted from 0 in the code and from 1 in the message.
        const std::u16string number = IntToStr(static_cast<std::int64_t>(row + 1)).str();
        const std::u16string why = fields.size() < 3 ? u"row " + number + u" has no colour"
                                                     : u"row " + number + u": \"" + std::u16string(fields[2]) +
                                                           u"\" is not red,green,blue, each from 0 to 255";
        const std::u16string text = xml::unread_file_text(m_plugin->get_text("error.loadFile"), path, why);
        viewer::message_box(m_plugin->pluginHandle, m_plugin->pluginName.c_str(), text.c_str(), MB_ICONERROR);
        return;
    }
}

bool StatusColorTable::isPathChanged() const
{
    const UnicodeString& reference = loadedFromProject ? initialPathFromProject : initialPathFromTxt;
    return pathToMainCSV != reference;
}

// The host's warning box, captioned with the plug-in's name.
void StatusColorTable::warn(const char* key) const
{
    viewer::message_box(m_plugin->pluginHandle, m_plugin->pluginName.c_str(), m_plugin->get_text(key), MB_ICONWARNING);
}

void StatusColorTable::setPathToTxt()
{
    UnicodeString folder = combine_and_create_paths(get_app_data_path(AppDataRoaming), u"Talmera/plugins/brenso");
    pathToTxt = combine_filename(folder, u"mainCSV.txt", UnicodeString());
}

void StatusColorTable::readInitialPathToCSV(const UnicodeString& path)
{
    if (path.IsEmpty() || !FileExists(path))
        return;
    // Opened as binary so that the bytes arrive unchanged; the carriage return of a Windows line
    // end is then taken off by hand.
    std::ifstream file(std::filesystem::path(path.str()), std::ios::binary);
    std::string line;
    if (file.is_open())
        std::getline(file, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    pathToMainCSV = UnicodeString(is_utf8(line) ? win::utf8_to_utf16(line) : win::ansi_to_utf16(line));
    initialPathFromTxt = pathToMainCSV;
    // Other files can be read through here too, and they say nothing about what pathToTxt holds.
    // keepPathForNextRun compares against this copy.
    if (path == pathToTxt)
        m_pathInTxt = pathToMainCSV;
}

bool StatusColorTable::writeInitialPathToCSV(const UnicodeString& path) const
{
    if (path.IsEmpty())
        return false;
    // Written beside the file and renamed over it: a write that fails keeps the path it held.
    std::string line = win::utf16_to_utf8(pathToMainCSV.str()) + '\n';
    TMemoryStream text;
    text.WriteBuffer(line.data(), static_cast<std::int64_t>(line.size()));
    try {
        text.SaveToFile(path);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void StatusColorTable::keepPathForNextRun()
{
    if (pathToMainCSV == m_pathInTxt)
        return;
    // After a failed write the remembered path stays the old one, so the next call tries again.
    if (writeInitialPathToCSV(pathToTxt))
        m_pathInTxt = pathToMainCSV;
}

void StatusColorTable::loadFromTLM(TStream* stream)
{
    const xml::RootElement read = xml::read_root(stream, u"path");
    // Raised before a member is assigned, so the current and the reference path both stay as they
    // were.
    if (!read)
        throw Exception(u"The status list's path is missing from the project.");
    pathToMainCSV = read.node.Text();
    initialPathFromProject = pathToMainCSV;
}

ColorValue StatusColorTable::statusToColor(const UnicodeString& status)
{
    ColorValue color;
    StatusColor found = lookUpStatusColor(status, color);
    if (found == StatusColor::malformed)
        warn("message.StatusColorInvalid");
    else if (found == StatusColor::unknown)
        warn("message.StatusToColorError");
    return color;
}

StatusColorTable::StatusColor StatusColorTable::colorOf(std::span<const std::u16string_view> fields, ColorValue& color)
{
    // A row without a colour field has no colour either.
    if (fields.size() < 3)
        return StatusColor::malformed;
    try {
        color = stringToColor(UnicodeString(fields[2]));
        return StatusColor::found;
    } catch (const EConvertError&) {
        return StatusColor::malformed;
    }
}

StatusColorTable::StatusColor StatusColorTable::lookUpStatusColor(const UnicodeString& status,
                                                                               ColorValue& color) const
{
    // The map's key is a view of the status's own text, which outlives this map.
    Lookups one;
    one.insert(status.str(), Lookup{});
    lookUpStatusColors(one);
    const Lookup& found = *one.find(status.str());
    color = found.color;
    return found.outcome;
}

void StatusColorTable::lookUpStatusColors(Lookups& statuses) const
{
    // Counts the statuses still without an answer; at zero both the fields' walk and the rows'
    // walk stop.
    std::size_t left = statuses.size();
    std::vector<std::u16string_view> fields;
    std::size_t row = 0;
    for (; row < settingsCSV.rowCount() && left > 0; ++row) {
        // The row's colour is worked out once, for the first status found in it.
        bool worked = false;
        Lookup rowColor;
        settingsCSV.forEachField(row, [&](std::u16string_view field) {
            Lookup* lookup = statuses.find(field);
            // The outcome `unknown` doubles as "not met yet", so the first row wins even when its
            // colour is malformed. This is why the statuses must be added as Lookup{}.
            if (lookup == nullptr || lookup->outcome != StatusColor::unknown)
                return true;
            if (!worked) {
                settingsCSV.rowFields(row, fields, 3);
                // When the colour is malformed, colorOf leaves the colour untouched, so rowColor
                // keeps the white it was made with.
                rowColor.outcome = colorOf(fields, rowColor.color);
                worked = true;
            }
            *lookup = rowColor;
            // True asks for the next field, false ends the row.
            return --left > 0;
        });
    }
    g_lookup_walks.fetch_add(1, std::memory_order_relaxed);
    // By now `row` is the number of rows visited: a last status found in row 4, counted from 0,
    // leaves it at 5.
    g_lookup_rows.fetch_add(row, std::memory_order_relaxed);
}

ColorValue StatusColorTable::stringToColor(const UnicodeString& text)
{
    std::uint32_t parts[3] = {};
    std::size_t start = 0;
    const std::u16string& s = text.str();
    for (std::uint32_t& part : parts) {
        // A start past the end means the part before had no comma after it. For "10,20" the second
        // part sets it to 6 while the size is 5, so the third part raises.
        if (start > s.size())
            throw EConvertError(u"'" + text + u"' is not a colour: red, green and blue are needed");
        std::size_t comma = s.find(u',', start);
        // Without a further comma, the huge count makes substr take the rest of the text.
        const int number = UnicodeString(s.substr(start, comma - start)).ToInt();
        // A part past a byte would be read as another colour (300 as 44).
        if (number < 0 || number > 255)
            throw EConvertError(u"'" + text + u"' is not a colour: red, green and blue are each from 0 to 255");
        part = static_cast<std::uint32_t>(number);
        start = comma == std::u16string::npos ? s.size() + 1 : comma + 1;
    }
    return ColorValue::of(std::uint8_t(parts[0]), std::uint8_t(parts[1]), std::uint8_t(parts[2]));
}

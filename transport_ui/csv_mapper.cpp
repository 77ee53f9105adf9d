/*
 * Keeps a table of named colours and uses it to colour objects. ReadRGB fills the table from lines
 * of name, red, green and blue, and WriteRGB saves it in the same form. Colorize then reads lines
 * of object id and colour name and looks each name up, so the table must be loaded first. Lines
 * are split by parse, which also leaves its result in `fields`, so that member holds the last line
 * split.
 */
#include "transport_ui/csv_mapper.h"

#include "context/PluginContext.h"
#include "host/ColorValue.h"
#include "platform/win/FileReplacement.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr std::size_t kLongestLine = 255;
constexpr const char* kBlanks = " \t\n\v\f\r";

std::string trimmed(const std::string& text)
{
    // Text made up of blanks alone gives an empty string. Past this test the search from the end
    // must succeed.
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The leading decimal digits as a number (wrapping as unsigned arithmetic does); 0 without any.
std::uint64_t leading_number(const std::string& text)
{
    // "12a" gives 12, while "-5" and an empty text give 0.
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// One line up to its line feed, cut to the longest line read; false at the end of the stream.
bool read_line(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    // The rest of an overlong line is dropped, not read as the next line.
    if (line.size() > kLongestLine)
        line.resize(kLongestLine);
    return true;
}

std::uint8_t component(const std::vector<std::string>& fields, std::size_t index)
{
    // A missing field counts as 0. Larger numbers keep their low byte, so 256 becomes 0 and 300
    // becomes 44.
    return index < fields.size() ? static_cast<std::uint8_t>(leading_number(fields[index]) & 0xFFu) : 0;
}

}

csv_mapper::csv_mapper(PluginContext* plugin) : plugin(plugin) { test(); }

csv_mapper::csv_mapper(PluginContext*, std::string line) { fields = parse(std::move(line)); }

std::vector<std::string> csv_mapper::parse(std::string line)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        // Each pass adds a part, so the result has at least one and parts[0] is valid even for an
        // empty line. A trailing comma adds an empty part: "blue,0,0,255," gives five.
        parts.push_back(trimmed(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    fields = parts;
    return parts;
}

void csv_mapper::ReadRGB(std::string path, bool clear)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        return;
    // Done after the file has opened, so a missing file leaves the table as it was.
    if (clear)
        colors.clear();
    std::string line;
    while (file.good() && read_line(file, line)) {
        // An empty line ends the table here, whereas Colorize goes on past it.
        if (line.empty())
            break;
        if (line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> parts = parse(line);
        // A name met again replaces the earlier colour, also one kept from before when `clear` is
        // false.
        colors[parts[0]] = viewer::Color{component(parts, 1), component(parts, 2), component(parts, 3), 0xFF};
    }
}

void csv_mapper::WriteRGB(std::string path)
{
    std::string text;
    // Gives lines such as "red, 255, 0, 0". Alpha is not written; ReadRGB sets it to 0xFF.
    for (const auto& [name, color] : colors)
        text += name + ", " + std::to_string(color.red) + ", " + std::to_string(color.green) + ", " +
                std::to_string(color.blue) + "\r\n";
    // A file that cannot be written keeps what it held; the utility has no one to tell.
    [[maybe_unused]] int error = win::replace_file_contents(path, text.data(), text.size());
}

std::uint32_t csv_mapper::GetColorRGB(std::string name)
{
    // Searching with find keeps an unknown name from being added to the table.
    auto found = colors.find(name);
    return found != colors.end() ? color_value(found->second) : 0;
}

void csv_mapper::Colorize(std::string path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        return;
    const ColorValue unassigned =
        plugin != nullptr ? plugin->transportList.unassignedColor : TransportList::kDefaultUnassignedColor;
    std::string line;
    while (read_line(file, line)) {
        const std::vector<std::string> parts = parse(line);
        // A blank line names no object; read as id 0 it would colour one.
        if (parts.size() == 1 && parts[0].empty())
            continue;
        // The fallback for a line without a colour name or with one not in the table. For "12,
        // green" object 12 gets the colour of green.
        viewer::Color color = unassigned.color();
        if (parts.size() > 1) {
            if (auto found = colors.find(parts[1]); found != colors.end())
                color = found->second;
        }
        // Forces full opacity whichever source the colour came from.
        color.alpha = 0xFF;
        const std::uint64_t id = leading_number(parts[0]);
        if (plugin != nullptr)
            plugin->SetObjectColor(id, ColorValue(color));
    }
}

void csv_mapper::test()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work, so an early return below is not tried again by the next csv_mapper.
    done = true;

    // Uses the constructor that does not call test.
    csv_mapper sample(nullptr, "1, red");
    sample.parse(" 12 ,\tgreen\r");
    sample.parse("blue,0,0,255,");
    sample.colors["red"] = viewer::Color{255, 0, 0, 0xFF};
    sample.colors["green"] = viewer::Color{0, 255, 0, 0xFF};
    sample.colors["blue"] = viewer::Color{0, 0, 255, 0xFF};

    // A name of its own in the temporary folder: no file of the user's is touched.
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        return;
    std::string name = (folder / "csv_mapper_XXXXXX").string();
    // mkstemp writes the final name into the string's own buffer and creates the file. The handle
    // is closed at once because the calls below open the file by name.
    const int handle = mkstemp(name.data());
    if (handle < 0)
        return;
    close(handle);
    sample.WriteRGB(name);
    // Clearing first makes the colours come from the file and not from the assignments above.
    sample.ReadRGB(name, true);
    std::filesystem::remove(name, error);
}

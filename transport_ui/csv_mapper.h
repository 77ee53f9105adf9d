#pragma once
// A development helper that colours model objects from two comma-separated 8-bit text files: a
// colour-definition file ("name, red, green, blue" a line) and a status file ("object id, colour
// name" a line). Fields are trimmed of blanks, tabs, CR, LF, VT and FF; lines are read up to 255
// characters. No window control reaches it.

#include "host/ViewerTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class PluginContext;

class csv_mapper {
public:
    // Keeps the plug-in (null colours nothing), then runs the self-test.
    explicit csv_mapper(PluginContext* plugin);
    // Parses the line into `fields`; no plug-in.
    csv_mapper(PluginContext* plugin, std::string line);

    // Splits at every ",", a trailing one giving an empty last field, and trims each field. The
    // result also replaces `fields`.
    std::vector<std::string> parse(std::string line);
    // Reads colour definitions until the first empty line or the end of the file, emptying the
    // map first when `clear` is set; a later name replaces an earlier one; a missing component is
    // 0 and only the low byte of each counts. A file that cannot be opened changes nothing.
    void ReadRGB(std::string path, bool clear);
    // Writes the map in name order as "name, red, green, blue\r\n" lines, replacing the file.
    void WriteRGB(std::string path);
    // The colour of the name as its four bytes (red lowest), 0 for an unknown name.
    std::uint32_t GetColorRGB(std::string name);
    // Gives each object of the status file the colour its line names, or the unassigned colour of
    // the transport list for an unknown name; empty lines are skipped.
    void Colorize(std::string path);
    // Writes a small colour map to a scratch file in the temporary folder, reads it back and
    // deletes it; runs once per process.
    void test();

    std::vector<std::string> fields;
    std::map<std::string, viewer::Color> colors;
    PluginContext* plugin{nullptr};
};

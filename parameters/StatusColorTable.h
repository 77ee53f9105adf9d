#pragma once
// What the status colouring stands on: the colour table of the production statuses
// ("coloring.csv" in the plug-in folder) and the path of the main status list, with the copy of
// that path kept between runs of the host ("mainCSV.txt") and in the project ("mainCSV"). The
// colouring settings window shows and edits it; the controller colours by it and saves it.

#include "core/FlatHashMap.h"
#include "host/ColorValue.h"
#include "parameters/CSV.h"
#include "platform/vcl/UnicodeString.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

class TStream;

namespace cpp {
class PluginBase;
}

class StatusColorTable {
public:
    // Messages go through the plug-in's texts; nothing is read yet.
    explicit StatusColorTable(cpp::PluginBase* plugin);

    // Reads the colour table from the file and the last path of the main status list from
    // "mainCSV.txt" in the roaming data folder, whose folders are made on the way.
    void open(const UnicodeString& colorTablePath);
    // Reads the colour table from the file, kept as one text: a missing file, or one that is
    // not a ".csv", is reported and keeps the table read before. The first row that is not blank
    // and whose colour cannot be read (none, or not stringToColor's form) is told once, naming
    // the file and the row; the row stays, and its statuses are malformed, as lookUpStatusColor
    // answers.
    void readColorTable(const UnicodeString& path);
    // The colour table's rows, and the first `most` fields of one of them (none past the last),
    // valid until the table is read again.
    std::size_t rowCount() const { return settingsCSV.rowCount(); }
    void rowFields(std::size_t row, std::vector<std::u16string_view>& fields, std::size_t most) const
    {
        settingsCSV.rowFields(row, fields, most);
    }

    // "mainCSV.txt" in the roaming data folder, whose folders are made on the way.
    void setPathToTxt();
    // The first line of the file becomes the current and the reference path; a missing file
    // changes nothing. The line is read as UTF-8 when it is valid UTF-8, else as Windows-1250,
    // as files of earlier versions were written.
    void readInitialPathToCSV(const UnicodeString& path);
    // Writes the current path in UTF-8 as the file's only line; a file that cannot be made or
    // written whole is left as it was, and the answer is false.
    bool writeInitialPathToCSV(const UnicodeString& path) const;
    // Writes the current path to "mainCSV.txt" (pathToTxt) only when it differs from the path the
    // file held when it was read or last written here (none for a missing file): a file whose path
    // nobody changed stays byte for byte, its further lines too.
    void keepPathForNextRun();
    // Takes the main status list's path from the project's "mainCSV" sub-file, an XML document
    // whose root "path" holds it; any other document raises and changes nothing.
    void loadFromTLM(TStream* stream);
    // Whether the current path differs from the one of the project, or of the file when no
    // project gave one.
    bool isPathChanged() const;

    UnicodeString getPathToMainCSV() const { return pathToMainCSV; }
    void setPathToMainCSV(const UnicodeString& path) { pathToMainCSV = path; }
    // The reader that holds the colour table.
    const CSV* getSettingsCSV() const { return &settingsCSV; }
    // The colour of the first row of the colour table with a field equal to the status, top byte
    // 255. Opaque white, after a message, when no row has the status or its colour is malformed.
    ColorValue statusToColor(const UnicodeString& status);
    enum class StatusColor { found, unknown, malformed };
    // statusToColor without its message: `color` is opaque white unless the colour is found.
    StatusColor lookUpStatusColor(const UnicodeString& status, ColorValue& color) const;
    // What lookUpStatusColor answers for one status.
    struct Lookup {
        ColorValue color{ColorValue::of(0xFF, 0xFF, 0xFF)};
        StatusColor outcome{StatusColor::unknown};
    };
    using Lookups = utils::FlatHashMap<std::u16string_view, Lookup, utils::TextBits>;
    // Looks up every status of `statuses`, added as Lookup{}, in one walk of the table: each gets
    // what lookUpStatusColor answers for it.
    void lookUpStatusColors(Lookups& statuses) const;
    // "red,green,blue" as 0xFFbbggrr, each a number from 0 to 255; further numbers are ignored.
    // Raises EConvertError for fewer than three numbers, one that is not a number, or one outside
    // 0 to 255, which no byte of the colour holds.
    static ColorValue stringToColor(const UnicodeString& text);

    UnicodeString pathToMainCSV;
    UnicodeString pathToTxt;
    UnicodeString initialPathFromProject;
    UnicodeString initialPathFromTxt;
    CSV settingsCSV;
    // Set by the controller before it reads a project's path; chooses the reference path.
    bool loadedFromProject{false};

private:
    void warn(const char* key) const;
    // The path "mainCSV.txt" holds, as read or last written.
    UnicodeString m_pathInTxt;
    // The colour of a row that has the status looked up.
    static StatusColor colorOf(std::span<const std::u16string_view> fields, ColorValue& color);

    cpp::PluginBase* m_plugin{nullptr};
};

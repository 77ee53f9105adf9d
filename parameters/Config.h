#pragma once
// The user settings kept from one run to the next in "config.xml": how a click widens the
// selection, whether only visible objects are selected, and the sort order of the exports.

#include "parameters/SortType.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>

class Config {
public:
    enum SelectionType : std::int32_t {
        WholeAssamblies = 0,  // a click selects the whole assembly
        MainElements = 1,     // a click selects the assembly's main element
        Default = 2,          // the click stays as the host made it
    };

    // Reads the settings file. A missing file, XML that is not well-formed, a root without a
    // "Selection" child or a missing or empty "Type" raise, and the settings stay as they were.
    void LoadConfig(const UnicodeString& path);
    // Writes the settings file, replacing it; errors raise.
    void SaveConfig(const UnicodeString& path) const;

    SelectionType selectionType{WholeAssamblies};
    bool SelectOnlyVisible{false};
    SortType ExportSortType{SortType::Default};
};

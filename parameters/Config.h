#pragma once
// The user settings kept from one run to the next in "config.xml": how a click widens the
// selection, whether only visible objects are selected, and the sort order of the exports.

#include "host/DocumentComparison.h"
#include "parameters/SortType.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>

class TStream;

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
    // The same from the settings document in the stream.
    void LoadConfig(TStream* stream);
    // Writes the settings file, replacing it; errors raise.
    void SaveConfig(const UnicodeString& path) const;
    // Writes the settings document into the stream, under the root it was read from.
    void SaveConfig(TStream* stream) const;
    // How a settings document is compared with what SaveConfig writes after LoadConfig read it:
    // the older word "Standart" comes back as "Default".
    static xml::ReadBackRules readBackRules();

    SelectionType selectionType{WholeAssamblies};
    bool SelectOnlyVisible{false};
    SortType ExportSortType{SortType::Default};
    // The name of the document's root, which the reader takes whatever it is.
    UnicodeString rootName{u"Config"};
};

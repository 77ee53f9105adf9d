#pragma once
// The group configurations of a parameter, in the order of its ribbon buttons; the list owns them.

#include "core/PtrList.h"
#include "host/DocumentComparison.h"
#include "parameters/GroupConfig.h"
#include "platform/xmldom/XMLNode.h"

#include <cstdint>
#include <optional>

class GroupConfigList : public utils::PtrList<GroupConfig> {
public:
    // Which entries a save writes: all of them; all but those a look filled in that still hold the
    // defaults (GroupConfig::fill), as a project keeps them; or those that differ from the
    // defaults. An entry that holds only the defaults shows what no entry shows.
    enum class Entries { All, Stored, Set };

    // The place of the configuration with that identity (GroupConfig::identity) wherever it stands
    // now; none once it has left the list.
    std::optional<std::size_t> indexOf(std::uint64_t identity) const;

    // Replaces the configurations by those of `node`, or of its first "GroupConfigList" child
    // when `lookForChild` is set; without such an element the list ends up empty.
    void load(const IXMLNode& node, bool lookForChild);
    // Replaces the configurations by those under the root element of the file, whatever its name.
    // File and XML errors raise before the list changes.
    void load(const UnicodeString& path);
    // Writes the configurations into `node`, or into a "GroupConfigList" child appended to it.
    void save(const IXMLNode& node, bool addElement, Entries entries = Entries::All) const;
    // Writes a file whose root "GroupConfigList" holds the configurations; errors raise.
    void save(const UnicodeString& path) const;

    // How a document holding configurations is compared with what a save writes after a load read
    // it: a configuration keeps its values by group name and writes them in that order.
    static xml::ReadBackRules readBackRules();
};

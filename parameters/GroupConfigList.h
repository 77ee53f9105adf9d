#pragma once
// The group configurations of a parameter, in the order of its ribbon buttons; the list owns them.

#include "core/PtrList.h"
#include "parameters/GroupConfig.h"
#include "platform/xmldom/XMLNode.h"

class GroupConfigList : public utils::PtrList<GroupConfig> {
public:
    // Replaces the configurations by those of `node`, or of its first "GroupConfigList" child
    // when `lookForChild` is set; without such an element the list ends up empty.
    void load(const IXMLNode& node, bool lookForChild);
    // Replaces the configurations by those under the root element of the file, whatever its name.
    // File and XML errors raise before the list changes.
    void load(const UnicodeString& path);
    // Writes the configurations into `node`, or into a "GroupConfigList" child appended to it.
    void save(const IXMLNode& node, bool addElement) const;
    // Writes a file whose root "GroupConfigList" holds the configurations; errors raise.
    void save(const UnicodeString& path) const;
};

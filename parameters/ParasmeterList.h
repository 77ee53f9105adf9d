#pragma once
// All parameters, in the order of their ribbon drop-downs; the list owns them.

#include "core/PtrList.h"
#include "parameters/Parameter.h"

class TStream;

class ParasmeterList : public utils::PtrList<Parameter> {
public:
    // A new parameter with icon 26, inserted before `index`; an index outside the list appends.
    Parameter* addParameter(const UnicodeString& name, int index);

    // Replaces the parameters by those of the document in the stream. XML that is not well-formed
    // raises and keeps the list; a root other than "ParasmeterList" leaves the list empty and
    // answers false.
    bool load(TStream* stream);
    // Writes the parameters with their group configurations, without their groups.
    void save(TStream* stream) const;
    // Writes what the parameters show: as save does, less the configuration entries that hold only
    // the defaults, which looking at a configuration adds for every group. Two lists that write
    // the same here show the same.
    void saveShown(TStream* stream) const;
    // Writes the parameters as a project keeps them: as save does, less the configuration entries
    // a look filled in (GroupConfig::fill) that still hold the defaults, so a look writes nothing.
    void saveStored(TStream* stream) const;

    // The names a parameter cannot take: one of blanks only, whose drop-down has no caption, and
    // one that another parameter than `except` has exactly, whose drop-down could not be told apart.
    static bool isBlankName(const UnicodeString& name);
    bool isNameTaken(const UnicodeString& name, const Parameter* except) const;
    // Whether some parameter has a name it could not take: a blank one, or one shared with another.
    bool hasUnusableNames() const;
};

#pragma once
// Reads IFC2X3 and IFC4 models from ISO 10303-21 files into the host's model: the project as the
// root; every product under its parent by aggregation, nesting or spatial containment; property
// sets and element quantities with their units; bounds and colours from the geometry.
// Object ids are the files' instance numbers, so they stay the same from one load to the next.
//
// Faults of the structure fail the whole file: a malformed text, a reference to an instance the
// file does not define, and parents that form a cycle. Faults that cost one object part of its
// bounds or of its placement (a cycle among representation items or placements, nesting too
// deep) are cut where they are found; the rest of the model is read, and each fault comes back
// as a warning with its line. An object that two relationships of the same kind place under
// different parents stays under the first, with a warning.

#include "platform/viewer/IfcReadResult.h"
#include "platform/viewer/Model.h"

#include <string>
#include <string_view>

namespace talmera {

class IfcReader {
public:
    // Reads the file into model. On failure model is left as it was and the result says why, a
    // model too large for the memory among the failures. The file is mapped into memory, not copied.
    static IfcReadResult read_file(const std::string& path, Model& model);
    static IfcReadResult read(std::string_view text, Model& model);
};

}

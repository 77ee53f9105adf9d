#pragma once
// Reads an ISO 10303-21 exchange file: the header's schema names and every entity instance of the
// data section. Strings are decoded to UTF-16, with their \S\, \X\, \X2\ and \X4\ directives.

#include "platform/viewer/IfcReadResult.h"
#include "platform/viewer/StepFile.h"

#include <string_view>

namespace talmera {

class StepReader {
public:
    // Fills file from the text. On failure (malformed or truncated text, an id defined twice, a
    // reference to an id the file does not define) file is left empty and the result says where.
    static IfcReadResult read(std::string_view text, StepFile& file);
};

}

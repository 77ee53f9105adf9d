#pragma once
// Reads an ISO 10303-21 exchange file: the header's schema names and an index of every entity
// instance of the data section. Every instance is checked in full while the index is built, so a
// file that reads without fault decodes without fault later (StepFile::read).

#include "platform/viewer/IfcReadResult.h"
#include "platform/viewer/StepFile.h"

#include <string>
#include <string_view>

namespace talmera {

class StepReader {
public:
    // Fills file from the text, which must outlive it. On failure (malformed or truncated text, an
    // id defined twice, a reference to an id the file does not define) file is left empty and the
    // result says where.
    static IfcReadResult read(std::string_view text, StepFile& file);

    // The attributes of the instance whose '#' is at text[offset], from a text that read without fault.
    static void read_record(std::string_view text, std::size_t offset, StepRecord& record);
    // The text of a string value given with its quotes, decoded to UTF-16.
    static std::u16string decode_string(std::string_view quoted);
};

}

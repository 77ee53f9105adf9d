#pragma once
// The XML of one part of a workbook, parsed with a bound on how deep its elements nest.

#include "platform/vcl/UnicodeString.h"

#include <pugixml.hpp>

#include <cstddef>
#include <string_view>

namespace xls {

// Far deeper than any part a spreadsheet program writes (a formatted text in a cell lies eight
// levels down, an extension list a dozen more), and shallow enough for whatever walks or frees the
// tree one level at a time.
constexpr std::size_t kMaxElementDepth = 256;

// Parses the part's bytes into `doc`. EXLSError, its message starting with `what`, when they are
// not well-formed, hold no element, or nest elements deeper than kMaxElementDepth; the document is
// then emptied, its memory freed whole rather than node by node.
void parse_part(pugi::xml_document& doc, std::string_view bytes, const UnicodeString& what);

// Whether an element below `top` lies deeper than `depth` levels (its children are level 1);
// walks the tree without recursion.
bool nests_deeper_than(pugi::xml_node top, std::size_t depth);

}

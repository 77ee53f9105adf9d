#pragma once
// Whether a document came through a reader whole: what a writer writes again at once after the
// reader has read `stored` must hold every value `stored` holds. A reader that turns a value it
// cannot convert into a default, drops an entry given twice or passes over an element it does not
// know writes back something else, whatever field it happened in.
//
//   xml::Comparison same = xml::compare_read_back(storedBytes, writtenBytes, {});
//   if (!same) report(same.difference);

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xml {

// Elements nested deeper are not compared: the plug-in writes no document half as deep.
constexpr int kMaxReadBackDepth = 64;

// What a writer sets anew and a comparison therefore reads otherwise. Names are UTF-8, as are
// the texts the mapping sees.
struct ReadBackRules {
    // Attributes left out of the comparison, as {element, attribute}: numbers a writer gives anew.
    std::vector<std::pair<std::string, std::string>> ignoredAttributes;
    // The text of each element `mappedElement` whose parent is `mappedParent` becomes, before the
    // comparison, what `map` answers for it: a key a writer numbers anew. No answer: the stored
    // text cannot be read back.
    std::string mappedParent;
    std::string mappedElement;
    std::function<std::optional<std::string>(std::string_view)> map;
    // Elements a writer writes in an order of its own, by the key it keeps them by, as {element,
    // key child}: each stored one must come back once, as its parent's written element of that
    // name whose key child has the same text (a missing key child has the empty text).
    std::vector<std::pair<std::string, std::string>> unordered;
};

struct Comparison {
    // Empty when the written document holds everything the stored one does.
    std::string difference;

    explicit operator bool() const { return difference.empty(); }
};

// Compares the document `stored` (any encoding the plug-in's reader takes) with `written`, which a
// writer wrote after reading it. Every element, attribute and text of `stored` must come back: its
// child elements in their order among those of `written` (which may add elements and attributes a
// stored document leaves out and a reader takes as defaults), its attributes and texts with the
// same value. Texts have the same value when they are the same characters, the same decimal
// number exactly however spelt ("24000.0", "2.4e4", "+024000" and " 24000 " are "24000";
// "24000.7" is not), or, where "true" or "false" is written, the same boolean as the reader takes
// it ("True", "1", " 0 "); other texts are compared character for character. Comments and the
// declaration are not data. A document that does not parse differs, and so does one the
// plug-in's reader refuses (a DTD, an undeclared entity, an encoding it cannot read) and one
// nested deeper than any document of the plug-in (kMaxReadBackDepth). Linear in the documents'
// size.
[[nodiscard]] Comparison compare_read_back(std::string_view stored, std::string_view written, const ReadBackRules& rules);

}

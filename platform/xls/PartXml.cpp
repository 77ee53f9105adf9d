/*
 * Loads XML with pugixml, then measures the finished tree by following its child, sibling and
 * parent links. The document is reset before either error is thrown.
 */
#include "platform/xls/PartXml.h"

#include "platform/xls/XLSErrors.h"

namespace xls {

namespace {

// Keeps whitespace that is an element's only content, so a text of a single space survives
// parsing.
constexpr unsigned kParse = pugi::parse_default | pugi::parse_ws_pcdata_single;

}

bool nests_deeper_than(pugi::xml_node top, std::size_t depth)
{
    std::size_t level = 1;
    for (pugi::xml_node node = top.first_child(); node;) {
        // Only elements count, so text one level below the limit passes.
        if (level > depth && node.type() == pugi::node_element)
            return true;
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            ++level;
            continue;
        }
        // Climbs to the nearest ancestor with a sibling left; arriving at `top` means the whole
        // tree was visited.
        while (!node.next_sibling()) {
            node = node.parent();
            --level;
            if (node == top)
                return false;
        }
        node = node.next_sibling();
    }
    return false;
}

void parse_part(pugi::xml_document& doc, std::string_view bytes, const UnicodeString& what)
{
    pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), kParse);
    if (!parsed || !doc.first_child()) {
        doc.reset();
        throw EXLSError(what + u" is not readable: " + UnicodeString::FromUtf8(parsed ? "it holds no element" : parsed.description()));
    }
    // Removing a node frees its subtree level by level on the machine's stack.
    if (nests_deeper_than(doc, kMaxElementDepth)) {
        doc.reset();
        throw EXLSError(what + u" nests its elements deeper than " + IntToStr(static_cast<int>(kMaxElementDepth)) + u" levels");
    }
}

}

// The library's XML reader: a document reads the same way every time (nothing of one read, such
// as its encoding, leaks into the next), from memory and from a file, and the file is left as it
// was.
#include "fuzz/FuzzSupport.h"

#include "common/XmlWriter.h"
#include "common/Xml_Tree.h"

#include <memory>

namespace {

const char* kNames[] = {"Object", "Property", "Items", "Item", "root", "item", "value", "name"};

// The nodes in depth-first order, with their attributes, or "!" and the error.
std::string dump(Xml_Tree& tree, bool ok)
{
    if (!ok)
        return "!" + tree.last_error();
    std::string out;
    for (Smp_Node* at = tree.firstRoot; at != nullptr; at = at->get_next()) {
        auto* node = static_cast<Xml_Tree_Node*>(at);
        out += '<';
        out += node->get_tag() != nullptr ? node->get_tag() : "?";
        for (int i = 0; i < node->get_attrib_count(); ++i) {
            XML_ATTRIB* attribute = node->get_attrib(i);
            out += ' ';
            out += attribute->name != nullptr ? attribute->name : "?";
            out += '=';
            out += attribute->value != nullptr ? attribute->value : "";
        }
        out += '>';
        if (node->get_value() != nullptr)
            out += node->get_value();
    }
    return out;
}

std::string read_buffer(std::string_view text)
{
    Xml_Tree tree(kNames, 8, false);
    bool ok = tree.read_xml_tree_from_buffer(text.data(), static_cast<int>(text.size()), nullptr, 0);
    return dump(tree, ok);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text = fuzz::text_of(data, size);
    set_encoding_type(ENCD_NONE);
    std::string first = read_buffer(text);
    set_encoding_type(ENCD_UTF_8);
    FUZZ_CHECK(read_buffer(text) == first);

    auto path = fuzz::write_file("document.xml", text);
    {
        Xml_Tree tree(kNames, 8, false);
        (void)tree.read_xml_tree(fuzz::wide(path).c_str(), nullptr, 0);
    }
    FUZZ_CHECK(fuzz::read_file(path) == text);
    set_encoding_type(ENCD_NONE);
    return 0;
}

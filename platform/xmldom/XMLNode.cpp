/*
 * Reads and edits the nodes of a pugixml tree through counted references, converting between the
 * callers' UTF-16 and the UTF-8 of the tree. Operations meant for elements pass through element(),
 * which throws for an empty reference or another kind of node, and setters check names and texts
 * before touching the tree, so a refused call changes nothing. Lookups by name walk the siblings
 * directly, while indexed access uses the child list obtained from the shared DocumentData. Code
 * that adds or removes children therefore has to report it to DocumentData, and a child is
 * announced there before it is removed.
 */
#include "platform/xmldom/XMLNode.h"

#include "platform/vcl/SysUtils.h"
#include "platform/xmldom/DocumentData.h"
#include "platform/win/CodePages.h"
#include "platform/xmldom/XMLErrors.h"

#include <pugixml.hpp>

#include <string_view>

namespace {

std::string utf8(const UnicodeString& text) { return win::utf16_to_utf8(text.str()); }

UnicodeString utf16(const char* text) { return UnicodeString::FromUtf8(text); }

// True when the UTF-8 `name` is `wanted`; an ASCII name is compared without converting it.
bool same_name(const UnicodeString& wanted, const std::string* wanted_utf8, const char* name)
{
    if (wanted_utf8 != nullptr)
        return *wanted_utf8 == name;
    const std::u16string& w = wanted.str();
    // The zero test keeps the loop from reading past the end of a shorter `name`. The final test
    // refuses a longer one: "ab" against "abc" leaves the loop at i = 2, where 'c' is not the
    // terminator.
    std::size_t i = 0;
    for (; i < w.size(); ++i) {
        if (name[i] == 0 || static_cast<char16_t>(static_cast<unsigned char>(name[i])) != w[i])
            return false;
    }
    return name[i] == 0;
}

bool is_text(pugi::xml_node node) { return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata; }

pugi::xml_node first_element(pugi::xml_node parent, const UnicodeString& name)
{
    // An ASCII name has the same values in UTF-16 and UTF-8, so it needs no conversion. Any other
    // name is converted once here, not once per child.
    bool ascii = true;
    for (char16_t c : name.str())
        ascii = ascii && c < 0x80 && c != 0;
    std::string converted;
    if (!ascii)
        converted = utf8(name);
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element && same_name(name, ascii ? nullptr : &converted, child.name()))
            return child;
    }
    return {};
}

void check_name(const UnicodeString& name)
{
    if (!xmldom::is_valid_name(name))
        throw EXMLDocError(UnicodeString(u"'") + name + u"' is not a valid XML name");
}

// A NUL would end the text in the document, losing what follows it.
void check_text(const UnicodeString& text)
{
    if (text.str().find(u'\0') != std::u16string::npos)
        throw EXMLDocError(u"An XML text cannot hold the character U+0000");
}

// The joined text children of an element, or nothing when it has none.
bool element_text(pugi::xml_node element, std::string& text)
{
    // Kept apart from the text itself, as a text child with an empty value still counts: callers
    // can then tell an empty text from none.
    bool found = false;
    for (pugi::xml_node child : element.children()) {
        if (is_text(child)) {
            text += child.value();
            found = true;
        }
    }
    return found;
}

void set_element_text(xmldom::DocumentData& data, pugi::xml_node element, const UnicodeString& text)
{
    // DocumentData hears of the change, and of each child while its node still exists;
    // remove_child destroys the node, so its pointer must not be used afterwards.
    data.children_changed(element.internal_object());
    while (pugi::xml_node child = element.first_child()) {
        data.removing(child.internal_object());
        element.remove_child(child);
    }
    // Empty text leaves the element without children, so GetChildValue then answers null for it,
    // while Text answers an empty string.
    if (!text.IsEmpty())
        element.append_child(pugi::node_pcdata).set_value(utf8(text).c_str());
}

}

// The gate to the operations that need an element. `operation` completes the message, so it has to
// read well after both "No node to" and "Only an element can".
pugi::xml_node_struct* IXMLNode::element(const char* operation) const
{
    if (m_node == nullptr)
        throw EXMLDocError(UnicodeString(u"No node to ") + UnicodeString::FromUtf8(operation));
    if (pugi::xml_node(m_node).type() != pugi::node_element)
        throw EXMLDocError(UnicodeString(u"Only an element can ") + UnicodeString::FromUtf8(operation));
    return m_node;
}

UnicodeString IXMLNode::NodeName() const
{
    if (m_node == nullptr)
        throw EXMLDocError(u"No node to name");
    switch (pugi::xml_node(m_node).type()) {
    case pugi::node_pcdata:
        return u"#text";
    case pugi::node_cdata:
        return u"#cdata-section";
    case pugi::node_comment:
        return u"#comment";
    case pugi::node_document:
        return u"#document";
    // Elements, processing instructions and the declaration answer the name they carry in the
    // tree.
    default:
        return utf16(pugi::xml_node(m_node).name());
    }
}

TNodeType IXMLNode::NodeType() const
{
    if (m_node == nullptr)
        throw EXMLDocError(u"No node to type");
    switch (pugi::xml_node(m_node).type()) {
    case pugi::node_element:
        return ntElement;
    case pugi::node_pcdata:
        return ntText;
    case pugi::node_cdata:
        return ntCData;
    case pugi::node_comment:
        return ntComment;
    case pugi::node_pi:
    case pugi::node_declaration:
        return ntProcessingInstr;
    case pugi::node_doctype:
        return ntDocType;
    case pugi::node_document:
        return ntDocument;
    default:
        return ntReserved;
    }
}

UnicodeString IXMLNode::Text() const
{
    if (m_node == nullptr)
        throw EXMLDocError(u"No node to read the text of");
    pugi::xml_node node(m_node);
    if (node.type() != pugi::node_element)
        return utf16(node.value());
    // One text child, the usual case, needs no joined copy.
    pugi::xml_node only = node.first_child();
    if (!only)
        return UnicodeString();
    if (is_text(only) && !only.next_sibling())
        return utf16(only.value());
    // Only direct text children are joined: in <x>a<b>q</b>c</x> the text of x is "ac", without
    // the "q" of the nested element.
    std::string text;
    element_text(node, text);
    return utf16(text.c_str());
}

void IXMLNode::SetText(const UnicodeString& text) const
{
    // Checked before set_element_text, which begins by removing the old children.
    check_text(text);
    set_element_text(*m_document, pugi::xml_node(element("take a text")), text);
}

IXMLNodeList IXMLNode::ChildNodes() const
{
    // The list takes no further look at its owner, so an empty reference or a node that is no
    // element has to be refused here.
    element("have child nodes");
    return IXMLNodeList(*this);
}

IXMLNode IXMLNode::AddChild(const UnicodeString& name, int index) const
{
    pugi::xml_node parent(element("have child nodes"));
    check_name(name);
    // `before` stays empty for a negative index and for one at or past the end of the list, and
    // the child is then appended. The index counts texts and comments too, not just elements.
    pugi::xml_node before;
    if (index >= 0) {
        const auto& children = m_document->children(m_node);
        if (static_cast<std::size_t>(index) < children.size())
            before = pugi::xml_node(children[static_cast<std::size_t>(index)]);
    }
    pugi::xml_node child = before ? parent.insert_child_before(pugi::node_element, before) : parent.append_child(pugi::node_element);
    // The list fetched above was made without the new child, so the change is reported as soon as
    // the child is in the tree.
    m_document->children_changed(m_node);
    child.set_name(utf8(name).c_str());
    return IXMLNode(m_document, child.internal_object());
}

bool IXMLNode::HasAttribute(const UnicodeString& name) const
{
    return bool(pugi::xml_node(element("have attributes")).attribute(utf8(name).c_str()));
}

XMLValue IXMLNode::Attributes(const UnicodeString& name) const
{
    pugi::xml_attribute attribute = pugi::xml_node(element("have attributes")).attribute(utf8(name).c_str());
    // A missing attribute gives null, whereas one written as name="" gives a value that is not
    // null and has an empty text.
    if (!attribute)
        return XMLValue();
    return XMLValue(utf16(attribute.value()));
}

XMLValue IXMLNode::Attributes(const UnicodeString& name, std::size_t limit) const
{
    pugi::xml_attribute attribute = pugi::xml_node(element("have attributes")).attribute(utf8(name).c_str());
    if (!attribute)
        return XMLValue();
    const char* text = attribute.value();
    // The bytes of the first `limit` characters: a character begins at every byte that does not
    // continue one.
    std::size_t end = 0;
    // With limit 2, "añb" passes 'a' and the two bytes of 'ñ', then stops at 'b', the third
    // character, with end = 3: the answer is "añ…". A text of exactly `limit` characters runs to
    // its terminator and is answered whole. Cutting only where a character begins keeps the bytes
    // valid UTF-8.
    for (std::size_t characters = 0; text[end] != 0; ++end) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && characters++ == limit)
            break;
    }
    if (text[end] == 0)
        return XMLValue(utf16(text));
    return XMLValue(UnicodeString::FromUtf8(std::string_view(text, end)) + u"…");
}

void IXMLNode::SetAttribute(const UnicodeString& name, const UnicodeString& value) const
{
    pugi::xml_node node(element("have attributes"));
    check_name(name);
    check_text(value);
    std::string key = utf8(name);
    // An existing attribute is overwritten in its place; appending without this lookup would give
    // the element two attributes of one name.
    pugi::xml_attribute attribute = node.attribute(key.c_str());
    if (!attribute)
        attribute = node.append_attribute(key.c_str());
    attribute.set_value(utf8(value).c_str());
}

XMLValue IXMLNode::GetChildValue(const UnicodeString& name) const
{
    pugi::xml_node child = first_element(pugi::xml_node(element("have child values")), name);
    // A child with a single text node is answered without building a joined copy.
    if (child) {
        pugi::xml_node only = child.first_child();
        if (only && is_text(only) && !only.next_sibling())
            return XMLValue(utf16(only.value()));
    }
    std::string text;
    // Null covers both a missing child and one that holds no text node, such as <a/> or an element
    // with only elements inside.
    if (!child || !element_text(child, text))
        return XMLValue();
    return XMLValue(utf16(text.c_str()));
}

void IXMLNode::SetChildValue(const UnicodeString& name, const UnicodeString& value) const
{
    pugi::xml_node node(element("have child values"));
    // Checked before the child is looked up or added, as a refused value would otherwise leave a
    // new empty element behind.
    check_text(value);
    // The name is validated only in AddChild, when no such child exists. A child that is found
    // loses its whole content, nested elements included.
    pugi::xml_node child = first_element(node, name);
    if (!child)
        child = pugi::xml_node(AddChild(name).m_node);
    set_element_text(*m_document, child, value);
}

IXMLElementRange IXMLNode::children(const UnicodeString& name) const
{
    return IXMLElementRange(m_document, element("have child nodes"), utf8(name));
}

// A null `node` skips the loop and gives null, the same position as end(). An element without
// children, or the last match, so ends the iteration without a special case.
pugi::xml_node_struct* IXMLElementRange::matching(pugi::xml_node_struct* node) const
{
    for (pugi::xml_node child(node); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && m_name == child.name())
            return child.internal_object();
    }
    return nullptr;
}

IXMLElementRange::iterator IXMLElementRange::begin() const
{
    return iterator(this, matching(pugi::xml_node(m_parent).first_child().internal_object()));
}

// The next sibling is read from the tree at each step, so the current node must still be there.
// The iterator also points into its range for the name, and the range has to outlive it.
IXMLElementRange::iterator& IXMLElementRange::iterator::operator++()
{
    m_node = m_range->matching(pugi::xml_node(m_node).next_sibling().internal_object());
    return *this;
}

int IXMLNodeList::Count() const { return static_cast<int>(m_owner.m_document->children(m_owner.m_node).size()); }

IXMLNode IXMLNodeList::Nodes(int index) const
{
    // The list holds every kind of child, so an index here matches the one AddChild takes, and
    // `Nodes(0)` may be a blank text before the first element.
    const auto& children = m_owner.m_document->children(m_owner.m_node);
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        throw ERangeError(UnicodeString(u"Child node index out of range (") + IntToStr(index) + u")");
    return IXMLNode(m_owner.m_document, children[static_cast<std::size_t>(index)]);
}

IXMLNode IXMLNodeList::FindNode(const UnicodeString& name) const
{
    // Walks the tree and not the child list, passing over texts and comments.
    pugi::xml_node child = first_element(pugi::xml_node(m_owner.m_node), name);
    return child ? IXMLNode(m_owner.m_document, child.internal_object()) : IXMLNode();
}

namespace xmldom {

bool is_valid_name(const UnicodeString& name)
{
    const std::u16string& s = name.str();
    if (s.empty())
        return false;
    // Code units are tested one at a time. From U+00C0 on nearly all may start a name; the
    // multiplication and division signs, U+2000 to U+206F and the last two units are left out.
    auto is_start = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' ||
               (c >= 0xC0 && c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x206F) && c != 0xFFFE && c != 0xFFFF);
    };
    if (!is_start(s[0]))
        return false;
    // Digits, '-', '.' and U+00B7 are allowed only after the first character: "a-1" is valid, "1a"
    // and "-a" are not.
    for (char16_t c : s) {
        if (!(is_start(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7))
            return false;
    }
    return true;
}

}

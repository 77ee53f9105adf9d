#pragma once
// Nodes of an XML document and their child lists. An IXMLNode is a counted reference: it keeps its
// document alive, and an empty reference stands for "no node". Like an interface pointer, a const
// reference still changes the node. Names and texts are UTF-16.

#include "platform/vcl/UnicodeString.h"
#include "platform/xmldom/XMLValue.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>

namespace pugi {
struct xml_node_struct;
}

namespace xmldom {
class DocumentData;
}

enum TNodeType {
    ntReserved = 0,
    ntElement = 1,
    ntAttribute = 2,
    ntText = 3,
    ntCData = 4,
    ntEntityRef = 5,
    ntEntity = 6,
    ntProcessingInstr = 7,
    ntComment = 8,
    ntDocument = 9,
    ntDocType = 10,
    ntDocFragment = 11,
    ntNotation = 12
};

class IXMLNodeList;
class IXMLElementRange;

class IXMLNode {
public:
    IXMLNode() = default;  // empty

    explicit operator bool() const { return m_node != nullptr; }
    friend bool operator==(const IXMLNode& a, const IXMLNode& b) { return a.m_node == b.m_node; }

    // Every operation below raises EXMLDocError on an empty reference.

    // The element's name; "#text", "#cdata-section" or "#comment" for those nodes.
    UnicodeString NodeName() const;
    TNodeType NodeType() const;

    // An element's text: its text children joined, as written; the value of other nodes.
    UnicodeString Text() const;
    // Replaces an element's children by one text child (none for empty text). Texts and
    // attribute values cannot hold U+0000: the setters raise EXMLDocError and change nothing.
    void SetText(const UnicodeString& text) const;

    IXMLNodeList ChildNodes() const;
    // The child elements called exactly `name`, in document order, skipping every other child;
    // each step costs only the siblings it passes.
    IXMLElementRange children(const UnicodeString& name) const;
    // Adds an element child at `index` of the child list, or at the end for -1, and answers it.
    // An invalid XML name raises EXMLDocError.
    IXMLNode AddChild(const UnicodeString& name, int index = -1) const;

    bool HasAttribute(const UnicodeString& name) const;
    // The attribute's text, or null when the element has no such attribute.
    XMLValue Attributes(const UnicodeString& name) const;
    // The same, read no further than `limit` characters: a longer text answers its first `limit`
    // and "…". A reader of a short value so costs no more however long the document's value is,
    // and a number read from a cut text fails, quoting only its beginning.
    XMLValue Attributes(const UnicodeString& name, std::size_t limit) const;
    void SetAttribute(const UnicodeString& name, const UnicodeString& value) const;
    template <xmldom::Number T>
    void SetAttribute(const UnicodeString& name, T value) const
    {
        SetAttribute(name, xmldom::number_text(value));
    }

    // The text of the first child element called `name`; null when there is no such child or
    // it has no text.
    XMLValue GetChildValue(const UnicodeString& name) const;
    // Sets the text of the first child element called `name`, adding it at the end when missing.
    void SetChildValue(const UnicodeString& name, const UnicodeString& value) const;
    template <xmldom::Number T>
    void SetChildValue(const UnicodeString& name, T value) const
    {
        SetChildValue(name, xmldom::number_text(value));
    }

private:
    friend class IXMLDocument;
    friend class IXMLNodeList;
    friend class IXMLElementRange;
    IXMLNode(std::shared_ptr<xmldom::DocumentData> document, pugi::xml_node_struct* node)
        : m_document(std::move(document)), m_node(node)
    {
    }
    pugi::xml_node_struct* element(const char* operation) const;

    std::shared_ptr<xmldom::DocumentData> m_document;
    pugi::xml_node_struct* m_node{nullptr};
};

// The live list of a node's children: elements, texts and comments, in document order. Count and
// indexed access take constant time once the list has been read since its last change.
class IXMLNodeList {
public:
    int Count() const;
    // 0-based; an index outside the list raises ERangeError.
    IXMLNode Nodes(int index) const;
    IXMLNode operator[](int index) const { return Nodes(index); }
    // The first child element called exactly `name`, or an empty reference.
    IXMLNode FindNode(const UnicodeString& name) const;

private:
    friend class IXMLNode;
    explicit IXMLNodeList(IXMLNode owner) : m_owner(std::move(owner)) {}

    IXMLNode m_owner;
};

// What `IXMLNode::children(name)` answers. It stays valid while no child of its node is removed.
class IXMLElementRange {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = IXMLNode;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = IXMLNode;

        iterator() = default;
        IXMLNode operator*() const { return IXMLNode(m_range->m_document, m_node); }
        iterator& operator++();
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.m_node == b.m_node; }

    private:
        friend class IXMLElementRange;
        iterator(const IXMLElementRange* range, pugi::xml_node_struct* node) : m_range(range), m_node(node) {}

        const IXMLElementRange* m_range{nullptr};
        pugi::xml_node_struct* m_node{nullptr};
    };

    iterator begin() const;
    iterator end() const { return iterator(this, nullptr); }

private:
    friend class IXMLNode;
    IXMLElementRange(std::shared_ptr<xmldom::DocumentData> document, pugi::xml_node_struct* parent, std::string name)
        : m_document(std::move(document)), m_parent(parent), m_name(std::move(name))
    {
    }
    // The first element called `m_name` from `node` on, `node` included; null for none.
    pugi::xml_node_struct* matching(pugi::xml_node_struct* node) const;

    std::shared_ptr<xmldom::DocumentData> m_document;
    pugi::xml_node_struct* m_parent{nullptr};
    std::string m_name;  // UTF-8, as the document keeps names
};

namespace xmldom {
// True for a name an element or attribute may carry.
bool is_valid_name(const UnicodeString& name);
}

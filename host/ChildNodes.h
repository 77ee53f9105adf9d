#pragma once
// Typed reading and writing of the values an XML element keeps in its child elements.

#include "platform/vcl/UnicodeString.h"
#include "platform/xmldom/XMLNode.h"

#include <cstdint>

namespace xml {

// Bound to one element, or unbound. Child names are 8-bit ASCII, matched exactly.
// The tryGet operations assign `value` only when the first child called `name` exists and its text
// converts; otherwise `value` keeps what the caller preset, so callers preset their defaults.
// Nothing is read or written when unbound or when `name` is null.
class ChildNodes {
public:
    ChildNodes() = default;
    explicit ChildNodes(IXMLNode node) : m_node(std::move(node)) {}
    // An accessor whose number and boolean reads raise EConvertError, naming the child, for a
    // child that is there but does not convert (an empty one too): for a reader that must not put
    // a default in place of what a file holds. A missing child still keeps the default.
    static ChildNodes strict(IXMLNode node)
    {
        ChildNodes values(std::move(node));
        values.m_strict = true;
        return values;
    }

    // An empty node unbinds.
    void setNode(IXMLNode node) { m_node = std::move(node); }
    const IXMLNode& node() const { return m_node; }

    void tryGetInt(const char* name, int& value) const;
    void tryGetUInt(const char* name, unsigned int& value) const;
    // "true" or "false" in any letter case, or a number (0 is false).
    void tryGetBool(const char* name, bool& value) const;
    void tryGetId(const char* name, std::uint64_t& value) const;
    // The child's text unchanged; an empty child gives the empty text.
    void tryGetText(const char* name, UnicodeString& value) const;
    template <typename Enum>
    void tryGetEnum(const char* name, Enum& value) const
    {
        int number = static_cast<int>(value);
        tryGetInt(name, number);
        value = static_cast<Enum>(number);
    }

    // Each set writes the first child called `name`, adding it at the end when missing.
    // Document errors (an invalid name) reach the caller.
    void setInt(const char* name, int value);
    void setUInt(const char* name, unsigned int value);
    void setBool(const char* name, bool value);  // "true" or "false"
    void setText(const char* name, const UnicodeString& value);
    void setId(const char* name, std::uint64_t value);
    template <typename Enum>
    void setEnum(const char* name, const Enum& value)
    {
        setInt(name, static_cast<int>(value));
    }
    // Always appends a new child called `name` holding the id.
    void addId(const char* name, std::uint64_t id);

    // The first child element called `name`, or an empty node.
    IXMLNode findChild(const char* name) const;

private:
    IXMLNode m_node;
    bool m_strict{false};
};

}

/*
 * Moves typed values between C++ variables and the child elements of one bound XML element.
 * Number, boolean and id reads share one template, which fetches the child's value, runs the
 * conversion it was given and assigns only after that succeeds. Text reads and the writes work on
 * the nodes directly. The strict flag matters only when a conversion fails.
 */
#include "host/ChildNodes.h"

#include "platform/vcl/SysUtils.h"

namespace xml {

namespace {

// The child's value converted by `convert`, assigned only when the conversion succeeds. A strict
// reader raises for a child that is there and does not convert.
template <typename T, typename Convert>
void try_get(const IXMLNode& node, const char* name, T& value, bool strict, Convert convert)
{
    // Strict mode does not raise here: without an element or a name the value is left alone
    // silently.
    if (!node || name == nullptr)
        return;
    // A missing child, or one without text, is a null value: it raises and keeps the default.
    const UnicodeString childName = UnicodeString::FromUtf8(name);
    XMLValue text = node.GetChildValue(childName);
    try {
        // A failing conversion throws before the assignment, so a preset 7 is still 7 afterwards.
        value = convert(text);
    } catch (const Exception& error) {
        // A missing child ends up here too, so the lookup tells it apart from a child that is
        // there with unusable text; only the latter raises.
        if (strict && node.ChildNodes().FindNode(childName))
            throw EConvertError(u"\"" + childName + u"\": " + error.Message());
        // Unreadable values keep the caller's default.
    }
}

}

void ChildNodes::tryGetInt(const char* name, int& value) const
{
    try_get(m_node, name, value, m_strict, [](const XMLValue& v) { return v.ToInt(); });
}

void ChildNodes::tryGetUInt(const char* name, unsigned int& value) const
{
    try_get(m_node, name, value, m_strict, [](const XMLValue& v) { return v.ToUInt(); });
}

void ChildNodes::tryGetBool(const char* name, bool& value) const
{
    try_get(m_node, name, value, m_strict, [](const XMLValue& v) { return v.ToBool(); });
}

void ChildNodes::tryGetId(const char* name, std::uint64_t& value) const
{
    try_get(m_node, name, value, m_strict, [](const XMLValue& v) { return v.ToUInt64(); });
}

void ChildNodes::tryGetText(const char* name, UnicodeString& value) const
{
    // Tests for the node itself, not for a value, so an empty child replaces the preset with empty
    // text. The strict flag plays no part.
    if (IXMLNode child = findChild(name))
        value = child.Text();
}

void ChildNodes::setInt(const char* name, int value)
{
    if (m_node && name != nullptr)
        m_node.SetChildValue(UnicodeString::FromUtf8(name), value);
}

void ChildNodes::setUInt(const char* name, unsigned int value)
{
    if (m_node && name != nullptr)
        m_node.SetChildValue(UnicodeString::FromUtf8(name), value);
}

void ChildNodes::setBool(const char* name, bool value)
{
    if (m_node && name != nullptr)
        m_node.SetChildValue(UnicodeString::FromUtf8(name), value);
}

void ChildNodes::setText(const char* name, const UnicodeString& value)
{
    if (m_node && name != nullptr)
        m_node.SetChildValue(UnicodeString::FromUtf8(name), value);
}

void ChildNodes::setId(const char* name, std::uint64_t value)
{
    if (m_node && name != nullptr)
        m_node.SetChildValue(UnicodeString::FromUtf8(name), value);
}

void ChildNodes::addId(const char* name, std::uint64_t id)
{
    // Unlike setId this does not reuse a child: adding 4 and then 9 under one name leaves two
    // children.
    if (m_node && name != nullptr)
        m_node.AddChild(UnicodeString::FromUtf8(name)).SetText(xmldom::number_text(id));
}

IXMLNode ChildNodes::findChild(const char* name) const
{
    if (!m_node || name == nullptr)
        return {};
    return m_node.ChildNodes().FindNode(UnicodeString::FromUtf8(name));
}

}

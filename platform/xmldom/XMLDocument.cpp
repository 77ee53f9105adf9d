#include "platform/xmldom/XMLDocument.h"

#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/CodePages.h"
#include "platform/xmldom/DocumentData.h"
#include "platform/xmldom/XMLErrors.h"

#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// No DTD handling: pugixml skips a document type declaration unless asked to keep it, and it
// expands no entity beyond the predefined ones. Line ends are not normalised, so text keeps its
// CR LF, and a text made only of blanks survives where it is an element's only child.
constexpr unsigned kParseOptions =
    (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_comments | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

bool is_version(const UnicodeString& version)
{
    bool valid = !version.IsEmpty();
    for (char16_t c : version.str())
        valid = valid && ((c >= u'0' && c <= u'9') || c == u'.');
    return valid;
}

UnicodeString utf16(const std::string& text) { return UnicodeString(win::utf8_to_utf16(text)); }

// Line and column (1-based) of a byte offset into the parsed text.
UnicodeString position_text(const std::vector<char>& data, std::ptrdiff_t offset)
{
    int line = 1;
    int column = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(data.size()); ++i) {
        if (data[static_cast<size_t>(i)] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return UnicodeString(u"line ") + IntToStr(line) + u", column " + IntToStr(column);
}

}

IXMLDocument::IXMLDocument() : m_document(std::make_shared<xmldom::DocumentData>()) {}

IXMLDocument NewXMLDocument() { return IXMLDocument(); }

void IXMLDocument::SetActive(bool active)
{
    if (active == m_active)
        return;
    if (!active)
        m_document = std::make_shared<xmldom::DocumentData>();
    m_active = active;
}

void IXMLDocument::SetEncoding(const UnicodeString& encoding)
{
    if (!encoding.IsEmpty() && !SameText(encoding, u"UTF-8"))
        throw EXMLDocError(UnicodeString(u"Unsupported document encoding '") + encoding + u"'");
    m_encoding = encoding;
}

void IXMLDocument::SetVersion(const UnicodeString& version)
{
    if (!is_version(version))
        throw EXMLDocError(UnicodeString(u"'") + version + u"' is not an XML version");
    m_version = version;
}

IXMLNode IXMLDocument::DocumentElement() const
{
    pugi::xml_node root = m_document->document().document_element();
    return root ? IXMLNode(m_document, root.internal_object()) : IXMLNode();
}

IXMLNode IXMLDocument::AddChild(const UnicodeString& name)
{
    if (m_document->document().document_element())
        throw EXMLDocError(u"Only one top level element is allowed in an XML document");
    if (!xmldom::is_valid_name(name))
        throw EXMLDocError(UnicodeString(u"'") + name + u"' is not a valid XML name");
    m_active = true;
    pugi::xml_node root = m_document->document().append_child(pugi::node_element);
    m_document->children_changed(m_document->document().internal_object());
    root.set_name(win::utf16_to_utf8(name.str()).c_str());
    return IXMLNode(m_document, root.internal_object());
}

void IXMLDocument::LoadFromStream(TStream* stream)
{
    std::int64_t left = std::max<std::int64_t>(stream->Size() - stream->Position(), 0);
    std::vector<char> data(static_cast<size_t>(left));
    stream->ReadBuffer(data.data(), left);

    // A fresh document, so that nodes of the old one stay valid for whoever still holds them.
    auto loaded = std::make_shared<xmldom::DocumentData>();
    pugi::xml_document& document = loaded->document();
    pugi::xml_parse_result result = document.load_buffer(data.data(), data.size(), kParseOptions, pugi::encoding_auto);
    if (!result && result.status != pugi::status_no_document_element)
        throw EDOMParseError(UnicodeString(u"XML parse error at ") + position_text(data, result.offset) + u": " +
                             utf16(result.description()));

    // The declaration is rewritten on save; keep what it said and drop the node.
    UnicodeString encoding;
    UnicodeString version = u"1.0";
    for (pugi::xml_node node = document.first_child(); node;) {
        pugi::xml_node next = node.next_sibling();
        if (node.type() == pugi::node_declaration) {
            encoding = utf16(node.attribute("encoding").value());
            if (UnicodeString declared = utf16(node.attribute("version").value()); is_version(declared))
                version = declared;
            document.remove_child(node);
        }
        node = next;
    }
    m_document = std::move(loaded);
    m_encoding = encoding;
    m_version = version;
    m_active = true;
}

void IXMLDocument::SaveToStream(TStream* stream) const
{
    // The text is written in UTF-8 whatever a loaded declaration said.
    std::string declaration = "<?xml version=\"" + win::utf16_to_utf8(m_version.str()) + "\"";
    if (!m_encoding.IsEmpty())
        declaration += " encoding=\"UTF-8\"";
    declaration += "?>\n";
    StringWriter writer;
    writer.text = declaration;
    m_document->document().save(writer, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    stream->WriteBuffer(writer.text.data(), static_cast<std::int64_t>(writer.text.size()));
}

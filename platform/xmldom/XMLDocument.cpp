#include "platform/xmldom/XMLDocument.h"

#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/CodePages.h"
#include "platform/xmldom/CodePageTables.h"
#include "platform/xmldom/DocumentData.h"
#include "platform/xmldom/XMLErrors.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A document type declaration is kept as a node, so that a document with one is found and
// refused; the parser expands no entity beyond the predefined ones. Line ends are not normalised,
// so text keeps its CR LF, and a text made only of blanks survives where it is an element's only
// child.
constexpr unsigned kParseOptions = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_comments |
                                   pugi::parse_declaration | pugi::parse_ws_pcdata_single | pugi::parse_doctype;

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

// Two upper-case hexadecimal digits.
UnicodeString hex_byte(char byte)
{
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    const auto value = static_cast<unsigned char>(byte);
    return UnicodeString(std::u16string{kDigits[value >> 4], kDigits[value & 0xF]});
}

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

// Whether `c` may start an entity's name: a letter, '_' or ':', or a byte of a character beyond
// ASCII.
bool starts_name(char c)
{
    const auto folded = static_cast<unsigned char>(c | ' ');
    return (folded >= 'a' && folded <= 'z') || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

bool continues_name(char c) { return starts_name(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Whether an entity reference whose name begins with `first` names none of the five predefined
// entities (amp, lt, gt, quot, apos): every other entity would need a DTD, which is not read.
// A name not closed by ';' is no reference the document takes either.
template <typename Next>
bool follows_undeclared_entity(char first, Next next)
{
    if (!starts_name(first))
        return false;
    char name[4] = {first};
    std::size_t length = 1;
    for (char c = next(); c != ';'; c = next()) {
        // No predefined name is longer than four characters.
        if (!continues_name(c) || length == sizeof name)
            return true;
        name[length++] = c;
    }
    const std::string_view read(name, length);
    return read != "amp" && read != "lt" && read != "gt" && read != "quot" && read != "apos";
}

// Whether a reference follows the '&' just read that the document does not take: a character
// reference that names no character XML allows and that the parser would not keep (U+0000, the
// end of its text, also as a number its 32-bit count wraps to 0; a surrogate, half a character;
// a number beyond U+10FFFF), or an entity reference other than the predefined ones. A '&' that
// starts neither ("a & b") is text. `next` answers the following character, or '\0' at the end.
template <typename Next>
bool follows_refused_reference(Next next)
{
    char c = next();
    if (c != '#')
        return follows_undeclared_entity(c, next);
    c = next();
    bool hex = c == 'x';
    if (hex)
        c = next();
    std::uint32_t value = 0;
    bool digits = false;
    bool beyond = false;
    for (;; c = next()) {
        auto folded = static_cast<unsigned char>(c | ' ');
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (hex && folded >= 'a' && folded <= 'f')
            digit = folded - 'a' + 10u;
        else
            return c == ';' && digits && (value == 0 || beyond || (value >= 0xD800 && value <= 0xDFFF));
        value = value * (hex ? 16u : 10u) + digit;
        beyond = beyond || value > 0x10FFFF;
        if (beyond)
            value = 0x110000;
        digits = true;
    }
}

// What is wrong with the first reference in `text` (read with its references as written) that
// the document does not take; empty when there is none.
UnicodeString refused_reference(const char* text)
{
    for (const char* p = std::strchr(text, '&'); p != nullptr; p = std::strchr(p + 1, '&')) {
        const char* q = p + 1;
        if (!follows_refused_reference([&q] { return *q != '\0' ? *q++ : '\0'; }))
            continue;
        if (p[1] == '#')
            return u"a character reference to no character XML allows";
        // The name as written, up to its ';' or the first character that cannot be in it.
        constexpr std::size_t kShown = 40;
        std::size_t length = 0;
        while (length < kShown && p[1 + length] != '\0' && continues_name(p[1 + length]))
            ++length;
        const std::string name(p + 1, length);
        return p[1 + length] == ';'
                   ? u"the entity reference &" + utf16(name) + u";, which is not declared: no DTD is read"
                   : u"a reference &" + utf16(name) + u" not closed by ';'";
    }
    return {};
}

// A quick look at the raw bytes for what may be such a reference, in any encoding the parser
// reads: zero bytes are passed over, so UTF-16 and UTF-32 text is seen as well.
bool may_hold_refused_reference(const std::vector<char>& data)
{
    for (std::size_t i = 0; i < data.size(); ++i) {
        const void* found = std::memchr(data.data() + i, '&', data.size() - i);
        if (found == nullptr)
            break;
        i = static_cast<std::size_t>(static_cast<const char*>(found) - data.data());
        std::size_t j = i + 1;
        auto next = [&data, &j] {
            while (j < data.size() && data[j] == '\0')
                ++j;
            return j < data.size() ? data[j++] : '\0';
        };
        if (follows_refused_reference(next))
            return true;
    }
    return false;
}

// The error for an element whose text or attributes hold a reference the document does not take,
// found by reading the text again with the references left as written; empty when there is none
// (in a CDATA section or a comment, "&#0;" and "&nbsp;" are only text).
UnicodeString refused_reference_error(const std::vector<char>& data, pugi::xml_encoding encoding, bool positions_match)
{
    pugi::xml_document raw;
    if (!raw.load_buffer(data.data(), data.size(), kParseOptions & ~pugi::parse_escapes, encoding))
        return {};
    std::vector<pugi::xml_node> pending{raw};
    while (!pending.empty()) {
        pugi::xml_node node = pending.back();
        pending.pop_back();
        UnicodeString refused;
        for (pugi::xml_attribute attribute : node.attributes())
            if (refused.IsEmpty())
                refused = refused_reference(attribute.value());
        for (pugi::xml_node child : node.children()) {
            if (refused.IsEmpty() && child.type() == pugi::node_pcdata)
                refused = refused_reference(child.value());
            if (child.type() == pugi::node_element)
                pending.push_back(child);
        }
        if (!refused.IsEmpty()) {
            UnicodeString where = positions_match && node.offset_debug() >= 0
                                      ? UnicodeString(u" at ") + position_text(data, node.offset_debug())
                                      : UnicodeString();
            return UnicodeString(u"XML parse error") + where + u": the element <" + utf16(node.name()) + u"> holds " + refused;
        }
    }
    return {};
}

// The encoding the declaration names, in lower case; empty without a declaration or a name.
std::string declared_encoding(std::string_view text)
{
    if (!text.starts_with("<?xml"))
        return {};
    std::string_view declaration = text.substr(0, text.find("?>"));
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos || (at = declaration.find_first_of("\"'", at)) == std::string_view::npos)
        return {};
    std::size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos)
        return {};
    std::string name(declaration.substr(at + 1, end - at - 1));
    std::transform(name.begin(), name.end(), name.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return name;
}

// The length of the whole UTF-8 sequence at `at` (no overlong form, no surrogate, nothing beyond
// U+10FFFF), or 0.
std::size_t utf8_sequence(std::string_view text, std::size_t at)
{
    auto byte = [&text](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    unsigned lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0)
        return 0;
    unsigned second = byte(at + 1);
    unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// Text that is neither UTF-8 nor in an encoding the declaration names that the document can read
// would come out changed: the bytes as UTF-8 to parse, or an error. Text in UTF-16 or UTF-32 is
// left to the parser, which reads it by its byte order mark or its first characters.
std::vector<char> as_utf8(std::vector<char> data, pugi::xml_encoding& encoding)
{
    encoding = pugi::encoding_auto;
    if (data.size() >= 2 && (data[0] == '\0' || data[1] == '\0' || (data[0] == '\xFF' && data[1] == '\xFE') ||
                             (data[0] == '\xFE' && data[1] == '\xFF')))
        return data;
    encoding = pugi::encoding_utf8;
    std::string_view text(data.data(), data.size());
    std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::string name = declared_encoding(text.substr(start));
    if (name.empty() || name == "utf-8" || name == "utf8") {
        for (std::size_t i = start; i < text.size();) {
            // Runs of ASCII, most of a document, are passed over eight bytes at a time.
            if (std::uint64_t block = 0; i + sizeof block <= text.size()) {
                std::memcpy(&block, text.data() + i, sizeof block);
                if ((block & 0x8080808080808080u) == 0) {
                    i += sizeof block;
                    continue;
                }
            }
            std::size_t length = utf8_sequence(text, i);
            if (length == 0)
                throw EDOMParseError(UnicodeString(u"XML parse error at ") + position_text(data, std::ptrdiff_t(i)) +
                                     u": the text is not valid UTF-8");
            i += length;
        }
        return data;
    }
    std::u16string wide;
    if (name == "windows-1250" || name == "cp1250" || name == "x-cp1250") {
        wide = win::ansi_to_utf16(text);
    } else if (name == "us-ascii" || name == "ascii") {
        for (std::size_t i = 0; i < text.size(); ++i) {
            auto byte = static_cast<unsigned char>(text[i]);
            if (byte >= 0x80)
                throw EDOMParseError(UnicodeString(u"XML parse error at ") + position_text(data, std::ptrdiff_t(i)) +
                                     u": the text is not ASCII");
            wide += char16_t(byte);
        }
    } else if (const xmldom::CodePageTable* table = xmldom::code_page_table(name)) {
        xmldom::Decoded decoded = xmldom::decode(*table, text);
        // A byte the code page leaves undefined is no character: it is not guessed.
        if (decoded.undefined)
            throw EDOMParseError(UnicodeString(u"XML parse error at ") + position_text(data, std::ptrdiff_t(*decoded.undefined)) +
                                 u": the byte 0x" + hex_byte(text[*decoded.undefined]) +
                                 u" is no character of " + utf16(table->name));
        wide = std::move(decoded.text);
    } else {
        throw EDOMParseError(UnicodeString(u"XML parse error: the encoding \"") + utf16(name) + u"\" cannot be read");
    }
    std::string utf8 = win::utf16_to_utf8(wide);
    return std::vector<char>(utf8.begin(), utf8.end());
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
    std::vector<char> raw(static_cast<size_t>(left));
    stream->ReadBuffer(raw.data(), left);
    pugi::xml_encoding read_as = pugi::encoding_auto;
    const std::vector<char> data = as_utf8(std::move(raw), read_as);

    // A fresh document, so that nodes of the old one stay valid for whoever still holds them.
    auto loaded = std::make_shared<xmldom::DocumentData>();
    pugi::xml_document& document = loaded->document();
    pugi::xml_parse_result result = document.load_buffer(data.data(), data.size(), kParseOptions, read_as);
    if (!result && result.status != pugi::status_no_document_element)
        throw EDOMParseError(UnicodeString(u"XML parse error at ") + position_text(data, result.offset) + u": " +
                             utf16(result.description()));
    const bool positions_match = result.encoding == pugi::encoding_utf8;
    // A DTD may declare entities and attribute defaults, which the document does not implement:
    // read without them, its values would be others than its writer meant, and written back so
    // for good. Such a document is refused, not read halfway.
    for (pugi::xml_node node : document.children()) {
        if (node.type() != pugi::node_doctype)
            continue;
        UnicodeString where = positions_match && node.offset_debug() >= 0
                                  ? UnicodeString(u" at ") + position_text(data, node.offset_debug())
                                  : UnicodeString();
        throw EDOMParseError(UnicodeString(u"XML parse error") + where + u": the document declares a DTD, which is not read");
    }
    // A NUL cannot be kept in a text, and cutting the text there would lose the rest of it; a
    // reference to half a character or to none would come back as another character; an entity
    // no DTD declares would be kept as its own name, and written back as that text.
    if (may_hold_refused_reference(data)) {
        if (UnicodeString error = refused_reference_error(data, read_as, positions_match); !error.IsEmpty())
            throw EDOMParseError(error);
    }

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
    const unsigned layout = m_node_auto_indent ? pugi::format_indent : pugi::format_raw;
    m_document->document().save(writer, "  ", layout | pugi::format_no_declaration, pugi::encoding_utf8);
    stream->WriteBuffer(writer.text.data(), static_cast<std::int64_t>(writer.text.size()));
}

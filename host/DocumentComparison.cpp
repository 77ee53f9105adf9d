#include "host/DocumentComparison.h"

#include "platform/vcl/Streams.h"
#include "platform/xmldom/XMLDocument.h"
#include "platform/xmldom/XMLValue.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <unordered_map>

namespace xml {

namespace {

// As the plug-in's document reads: line ends kept, a text of blanks kept where it is an element's
// only child.
constexpr unsigned kParseOptions = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

// Whether the bytes are UTF-8 by what they declare: no byte order mark but UTF-8's, and no
// encoding declared but UTF-8. Such a document is parsed as it is stored.
bool declares_utf8(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (bytes.empty() || static_cast<unsigned char>(bytes[0]) == 0xFE || static_cast<unsigned char>(bytes[0]) == 0xFF ||
        bytes[0] == '\0' || (bytes.size() > 1 && bytes[1] == '\0'))
        return false;
    if (bytes.substr(0, 5) != "<?xml")
        return true;
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return true;
    const std::size_t open = declaration.find_first_of("\"'", at);
    if (open == std::string_view::npos)
        return false;
    const std::size_t close = declaration.find(declaration[open], open + 1);
    if (close == std::string_view::npos)
        return false;
    std::string name(declaration.substr(open + 1, close - open - 1));
    for (char& c : name)
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return name == "UTF-8";
}

// Whether the bytes may hold what the plug-in's reader refuses and a parse that skips it would
// not: a document type declaration, or an entity reference other than the predefined ones.
bool may_hold_dtd_or_entity(std::string_view bytes)
{
    if (bytes.find("<!DOCTYPE") != std::string_view::npos)
        return true;
    for (std::size_t at = bytes.find('&'); at != std::string_view::npos; at = bytes.find('&', at + 1)) {
        const std::string_view rest = bytes.substr(at + 1);
        if (!rest.starts_with('#') && !rest.starts_with("amp;") && !rest.starts_with("lt;") && !rest.starts_with("gt;") &&
            !rest.starts_with("quot;") && !rest.starts_with("apos;"))
            return true;
    }
    return false;
}

// The document as the plug-in's reader takes it, in UTF-8 whatever it was stored in. What the
// reader refuses raises, as it does there.
std::string as_read(std::string_view bytes)
{
    if (declares_utf8(bytes) && !may_hold_dtd_or_entity(bytes))
        return std::string(bytes);
    TMemoryStream in;
    if (!bytes.empty())
        in.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    in.SetPosition(0);
    IXMLDocument document = NewXMLDocument();
    document.LoadFromStream(&in);
    TMemoryStream out;
    document.SaveToStream(&out);
    const char* data = static_cast<const char*>(out.Memory());
    return data != nullptr ? std::string(data, static_cast<std::size_t>(out.Size())) : std::string();
}

bool is_text(const pugi::xml_node& node) { return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata; }

// An element's own text: its text and CDATA children, joined. Most elements hold one text or
// none, which is answered without a copy (`joined` holds the text of the others).
std::string_view text_of(const pugi::xml_node& element, std::string& joined)
{
    pugi::xml_node first = element.first_child();
    while (first && !is_text(first))
        first = first.next_sibling();
    if (!first)
        return {};
    pugi::xml_node more = first.next_sibling();
    while (more && !is_text(more))
        more = more.next_sibling();
    if (!more)
        return first.value();
    joined.clear();
    for (pugi::xml_node child : element.children())
        if (is_text(child))
            joined += child.value();
    return joined;
}

// Where an element stands, for the difference's text: "TransportList/Transport[2]/truck".
std::string path_of(const pugi::xml_node& element)
{
    std::string path;
    for (pugi::xml_node node = element; node && node.type() == pugi::node_element; node = node.parent()) {
        int index = 1;
        for (pugi::xml_node before = node.previous_sibling(node.name()); before; before = before.previous_sibling(node.name()))
            ++index;
        std::string step = node.name();
        if (index > 1 || node.next_sibling(node.name()))
            step += "[" + std::to_string(index) + "]";
        path = path.empty() ? step : step + "/" + path;
    }
    return path;
}

// The first few characters of a text, quoted: a value of megabytes is not copied into a message.
std::string shown_text(std::string_view text)
{
    constexpr std::size_t kShown = 40;
    return "\"" + std::string(text.substr(0, kShown)) + (text.size() > kShown ? "...\"" : "\"");
}

bool is_bool_word(std::string_view text) { return text == "true" || text == "false"; }

// Whether the reader takes the stored text to the value the writer wrote as `written`: the same
// characters, the same decimal number however spelt ("24000.0", "2.4e4", " +024000 " for
// "24000"), or the same boolean ("True", " 1 " for "true"). Any other text must come back as it is.
bool same_value(std::string_view stored, std::string_view written)
{
    if (stored == written)
        return true;
    if (is_bool_word(written)) {
        const std::optional<bool> value = xmldom::parse_bool(stored);
        return value && *value == (written == "true");
    }
    const std::optional<xmldom::Decimal> number = xmldom::parse_decimal(stored);
    return number && number == xmldom::parse_decimal(written);
}

class Comparer {
public:
    explicit Comparer(const ReadBackRules& rules) : m_rules(rules) {}

    std::string compare(const pugi::xml_node& stored, const pugi::xml_node& written, int depth = 1) const
    {
        if (depth > kMaxReadBackDepth)
            return "the element " + path_of(stored) + " is nested deeper than any document of the plug-in";
        if (std::strcmp(stored.name(), written.name()) != 0)
            return "the element " + path_of(stored) + " is written back as " + written.name();
        for (pugi::xml_attribute attribute : stored.attributes()) {
            if (ignored(stored.name(), attribute.name()))
                continue;
            pugi::xml_attribute back = written.attribute(attribute.name());
            if (!back)
                return "the attribute " + path_of(stored) + "@" + attribute.name() + " is not written back";
            if (!same_value(attribute.value(), back.value()))
                return "the attribute " + path_of(stored) + "@" + attribute.name() + " " + shown_text(attribute.value()) +
                       " is written back as " + shown_text(back.value());
        }
        if (std::string difference = compare_text(stored, written); !difference.empty())
            return difference;
        // The stored children, in their order, among the written ones: a writer may add what a
        // stored document left to its defaults, never leave out or reorder what it held.
        pugi::xml_node next = written.first_child();
        // The written elements kept by a key, by element name and key text, made when first needed;
        // an element leaves it once a stored one has come back as it.
        std::map<std::string, std::unordered_map<std::string, pugi::xml_node>> byKey;
        for (pugi::xml_node child : stored.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (const std::string* key = key_of(child.name())) {
                auto [keyed, made] = byKey.try_emplace(child.name());
                if (made)
                    for (pugi::xml_node candidate : written.children(child.name()))
                        keyed->second.try_emplace(key_text(candidate, *key), candidate);
                const auto found = keyed->second.find(key_text(child, *key));
                if (found == keyed->second.end())
                    return "the element " + path_of(child) + " does not come back once";
                if (std::string difference = compare(child, found->second, depth + 1); !difference.empty())
                    return difference;
                keyed->second.erase(found);
                continue;
            }
            while (next && !(next.type() == pugi::node_element && std::strcmp(next.name(), child.name()) == 0))
                next = next.next_sibling();
            if (!next)
                return "the element " + path_of(child) + " is not written back";
            if (std::string difference = compare(child, next, depth + 1); !difference.empty())
                return difference;
            next = next.next_sibling();
        }
        return {};
    }

private:
    // The key child of an element the rules name as kept by a key; null for the others.
    const std::string* key_of(const char* element) const
    {
        for (const auto& [name, key] : m_rules.unordered)
            if (name == element)
                return &key;
        return nullptr;
    }

    // The text of the element's first key child; empty without one.
    static std::string key_text(const pugi::xml_node& element, const std::string& key)
    {
        std::string joined;
        return std::string(text_of(element.child(key.c_str()), joined));
    }

    bool ignored(const char* element, const char* attribute) const
    {
        return std::any_of(m_rules.ignoredAttributes.begin(), m_rules.ignoredAttributes.end(), [&](const auto& rule) {
            return rule.first == element && rule.second == attribute;
        });
    }

    std::string compare_text(const pugi::xml_node& stored, const pugi::xml_node& written) const
    {
        std::string storedJoined;
        std::string writtenJoined;
        std::string_view text = text_of(stored, storedJoined);
        const std::string_view back = text_of(written, writtenJoined);
        std::optional<std::string> mapped;
        const pugi::xml_node parent = stored.parent();
        if (m_rules.map && !m_rules.mappedElement.empty() && m_rules.mappedElement == stored.name() && parent &&
            m_rules.mappedParent == parent.name()) {
            mapped = m_rules.map(text);
            if (!mapped)
                return "the key " + path_of(stored) + " " + shown_text(text) + " names nothing it can be read as";
            text = *mapped;
        }
        if (same_value(text, back))
            return {};
        return "the value " + path_of(stored) + " " + shown_text(text) + " is written back as " + shown_text(back);
    }

    const ReadBackRules& m_rules;
};

}

Comparison compare_read_back(std::string_view stored, std::string_view written, const ReadBackRules& rules)
{
    // A document the plug-in wrote itself comes back byte for byte: nothing to parse.
    if (stored == written && !stored.empty())
        return {};
    std::string storedText;
    try {
        storedText = as_read(stored);
    } catch (const std::exception& error) {
        return {std::string("the stored document cannot be read: ") + error.what()};
    } catch (...) {
        return {"the stored document cannot be read"};
    }
    pugi::xml_document storedDocument;
    pugi::xml_document writtenDocument;
    if (!storedDocument.load_buffer_inplace(storedText.data(), storedText.size(), kParseOptions, pugi::encoding_utf8))
        return {"the stored document cannot be read"};
    if (!writtenDocument.load_buffer(written.data(), written.size(), kParseOptions, pugi::encoding_utf8))
        return {"the written document cannot be read"};
    // A document that parses has its element: the parser refuses one without.
    return {Comparer(rules).compare(storedDocument.document_element(), writtenDocument.document_element())};
}

}

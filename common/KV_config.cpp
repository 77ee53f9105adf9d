/*
 * Turns a component's published properties into XML text and back by way of the binary component
 * stream. Saving streams the component into memory and has ObjectBinaryToXml print it. Loading
 * parses the XML, rebuilds a component stream node by node with the convert methods, and lets a
 * TReader apply it to this object. The convert methods write through m_writer, which is set just
 * for the length of a read. A load that finds the stored file unusable sets m_damaged, and the
 * next save by file name then puts that file aside before replacing it.
 */
#include "common/KV_config.h"

#include "common/FileUtilities.h"
#include "common/KvBuff.h"
#include "common/ObjectBinaryToXml.h"
#include "common/XmlWriter.h"
#include "common/Xml_Tree.h"
#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TReader.h"
#include "platform/vcl/TWriter.h"
#include "platform/win/CodePages.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// A name's position in this table is the id by which tags and attributes are looked up, so the id
// constants below must follow any change of order.
const char* kNames[] = {"Aktywny", "encoding", "Name", "Item", "Items", "Object", "Property", "Type", "version", "xml"};
constexpr int kNameCount = 10;
constexpr int kNameId = 2;
constexpr int kObjectId = 5;
constexpr int kPropertyId = 6;
constexpr int kTypeId = 7;

// Takes the leading number and ignores what follows it: "12 px" gives 12, while "px" gives no
// value.
std::optional<std::int64_t> parse_integer(const char* text)
{
    long long value = 0;
    if (std::sscanf(text, "%lld", &value) != 1)
        return std::nullopt;
    return value;
}

std::optional<double> parse_float(const char* text)
{
    double value = 0;
    if (std::sscanf(text, "%lf", &value) != 1)
        return std::nullopt;
    return value;
}

// The stream keeps the length of a short string in one byte, hence the limit of 255.
bool fits_short_string(const char* text) { return std::strlen(text) <= 255; }

// The members of a set text, trimmed; empty members are dropped, since an empty name ends a set.
std::vector<std::string> set_members(const char* text)
{
    std::vector<std::string> members;
    std::string all(text);
    size_t start = 0;
    while (start <= all.size()) {
        size_t comma = all.find(',', start);
        if (comma == std::string::npos)
            comma = all.size();
        AnsiString member = AnsiString(all.substr(start, comma - start)).Trim();
        if (!member.IsEmpty())
            members.push_back(member.str());
        // After the last member this is size + 1, which ends the loop. The text "a, ,b" gives the
        // members "a" and "b".
        start = comma + 1;
    }
    return members;
}

bool is_tag(Xml_Tree_Node* node, int id) { return node->get_tag_id() == id; }

// The element children of a node, CDATA sections left out.
std::vector<Xml_Tree_Node*> elements(Xml_Tree_Node* node)
{
    std::vector<Xml_Tree_Node*> children;
    for (Smp_Node* child = node->firstChild; child != nullptr; child = child->next) {
        auto* element = static_cast<Xml_Tree_Node*>(child);
        if (element->get_tag_id() != Xml_Tree_Node::kCdata)
            children.push_back(element);
    }
    return children;
}

}

KV_config::KV_config(const UnicodeString& fileName) : TComponent(nullptr), m_file_name(fileName) {}

void KV_config::AfterConstruction()
{
    TComponent::AfterConstruction();
    // Loading waits until the derived constructors have run, because read_config and
    // AfterLoadConfig are virtual and may need derived members. For the same reason the save runs
    // before destruction starts.
    load_config(UnicodeString());
}

void KV_config::BeforeDestruction()
{
    TComponent::BeforeDestruction();
    // Freeing must go on whatever the save meets; a failed save shows in the saved flag.
    try {
        save_config(UnicodeString());
    } catch (const std::exception&) {
        m_saved = false;
    }
}

template <class Parse>
bool KV_config::load_tree(Parse parse)
{
    Xml_Tree tree(kNames, kNameCount, false);
    // The encoding is a setting outside this object that parsing may change, so it is put back
    // before the values are applied.
    ENCD_type encoding = get_encoding_type();
    bool parsed = parse(tree) && tree.firstRoot != nullptr;
    set_encoding_type(encoding);
    auto* root = static_cast<Xml_Tree_Node*>(tree.firstRoot);
    if (parsed)
        read_config(root);
    AfterLoadConfig();
    // A well-formed file whose root is no Object holds no configuration either.
    return parsed && is_tag(root, kObjectId);
}

void KV_config::load_config(const UnicodeString& fileName)
{
    if (!fileName.IsEmpty())
        m_file_name = fileName;
    if (m_file_name.IsEmpty() || !FileExists(m_file_name))
        return;
    UnicodeString name = m_file_name;
    bool parsed = load_tree([&name](Xml_Tree& tree) { return tree.read_xml_tree(name.c_str(), nullptr, 0); });
    // Remembered for the next save. Loading from a buffer leaves the flag alone, as it says
    // nothing about the stored file.
    m_damaged = !parsed;
}

void KV_config::load_config(KvBuff* buffer)
{
    if (buffer == nullptr)
        return;
    load_tree([buffer](Xml_Tree& tree) {
        return tree.read_xml_tree_from_buffer(reinterpret_cast<const char*>(buffer->data), int(buffer->length), nullptr, 0);
    });
}

void KV_config::save_config(KvBuff* buffer)
{
    if (buffer == nullptr)
        return;
    ENCD_type encoding = get_encoding_type();
    set_encoding_type(ENCD_NONE);
    buffer->xml_set_buffer_for_save(nullptr, 0);
    // The sink and the encoding setting outlive this call, so both are put back on the error path
    // too before the exception goes on.
    try {
        write_config(0);
    } catch (...) {
        xml_free_buffer_for_save();
        set_encoding_type(encoding);
        throw;
    }
    xml_free_buffer_for_save();
    set_encoding_type(encoding);
}

void KV_config::save_config(const UnicodeString& fileName)
{
    if (!fileName.IsEmpty())
        m_file_name = fileName;
    if (m_file_name.IsEmpty())
        return;
    make_directories(m_file_name.c_str(), true);
    KvBuff buffer;
    save_config(&buffer);
    win::FileReplacement file(win::utf16_to_utf8(m_file_name.str()));
    // The new text is written out before the old file is touched, so a failure here leaves that
    // file in place.
    if (!file.write(buffer.data, buffer.length)) {
        m_saved = false;
        return;
    }
    // Done between write and commit: the damaged file moves away only once its replacement is
    // ready, and before the commit would overwrite it.
    if (m_damaged && FileExists(m_file_name)) {
        UnicodeString damaged(win::utf8_to_utf16(file.target()));
        UnicodeString kept = damaged + u".bad";
        MoveFileExW(damaged.c_str(), kept.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    if (!file.commit()) {
        m_saved = false;
        return;
    }
    m_damaged = false;
    m_saved = true;
}

void KV_config::write_config(int indent)
{
    TMemoryStream stream;
    {
        TWriter writer(&stream);
        writer.WriteRootComponent(this);
    }
    // Writing leaves the position at the end, and the conversion has to read from the start.
    stream.SetPosition(0);
    ObjectBinaryToXml(&stream, indent);
}

void KV_config::read_config(Xml_Tree_Node* root)
{
    TMemoryStream stream;
    TWriter writer(&stream);
    // Points to a local writer, so it must be cleared before returning; catching the exception
    // below makes sure that this happens.
    m_writer = &writer;
    try {
        writer.WriteSignature();
        convert_object(root);
        stream.SetPosition(0);
        TReader reader(&stream);
        reader.OnError = [this](TReader* r, const UnicodeString& message, bool& handled) { reader_error(r, message, handled); };
        reader.ReadRootComponent(this);
    } catch (const std::exception&) {
        // A damaged file ends the read; what was applied before stays.
    }
    m_writer = nullptr;
}

void KV_config::reader_error(TReader*, const UnicodeString&, bool& handled) { handled = true; }

void KV_config::convert_object(Xml_Tree_Node* node)
{
    const char* name = node->get_attrib_value(kNameId);
    // An object in the stream is a class name, a component name, the properties, a list end, the
    // child objects and another list end. The class name's place gets the fixed text "Name", and a
    // component name that is too long becomes empty.
    m_writer->WriteStr("Name");
    m_writer->WriteStr(name != nullptr && fits_short_string(name) ? name : "");
    std::vector<Xml_Tree_Node*> children = elements(node);
    // Two passes over the children, since the stream needs all properties before the first child
    // object, whatever their order in the XML.
    for (Xml_Tree_Node* child : children) {
        if (is_tag(child, kPropertyId))
            convert_property(child);
    }
    m_writer->WriteListEnd();
    for (Xml_Tree_Node* child : children) {
        if (is_tag(child, kObjectId))
            convert_object(child);
    }
    m_writer->WriteListEnd();
}

void KV_config::convert_property(Xml_Tree_Node* node)
{
    const char* name = node->get_attrib_value(kNameId);
    // A property without a name cannot be placed in the stream.
    if (name == nullptr || *name == '\0' || !fits_short_string(name))
        return;
    convert_value(node, name);
}

void KV_config::convert_value(Xml_Tree_Node* node, const char* name)
{
    const char* typeText = node->get_attrib_value(kTypeId);
    // A missing Type counts as 0, which is vaNull: a named property then gets the identifier Null
    // and a list entry is skipped. A Type that is no number drops the value.
    std::optional<std::int64_t> type = typeText != nullptr ? parse_integer(typeText) : std::int64_t(0);
    const char* text = node->get_value() != nullptr ? node->get_value() : "";
    if (!type)
        return;
    std::optional<std::int64_t> integer;
    std::optional<double> real;
    std::vector<std::string> members;
    // This first switch just checks and parses. Nothing may be written until the value is known to
    // be usable, because a property name without its value would make the reader misread
    // everything after it.
    switch (*type) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
    case vaCurrency:
        integer = parse_integer(text);
        if (!integer)
            return;
        // The types of up to 32 bits keep the low 32 bits, so 4294967295 becomes -1; the other two
        // keep all 64.
        if (*type != vaInt64 && *type != vaCurrency)
            integer = std::int64_t(std::int32_t(*integer));
        break;
    case vaExtended:
    case vaDouble:
    case vaSingle:
    case vaDate:
        real = parse_float(text);
        if (!real)
            return;
        break;
    case vaIdent:
        if (!fits_short_string(text))
            return;
        break;
    case vaSet:
        members = set_members(text);
        // One member that is too long drops the whole set, not just that member.
        for (const std::string& member : members) {
            if (member.size() > 255)
                return;
        }
        break;
    case vaNull:
        // In a list it would end the list.
        if (name == nullptr)
            return;
        break;
    case vaList:
    case vaString:
    case vaLString:
    case vaFalse:
    case vaTrue:
    case vaNil:
    case vaCollection:
    case vaWString:
    case vaUTF8String: break;
    default:
        // Binary values carry no text, and unknown types have no meaning.
        return;
    }
    // List entries come with a null name and stand in the stream as bare values.
    if (name != nullptr)
        m_writer->WritePropName(name);
    switch (*type) {
    case vaNull: m_writer->WriteIdent("Null"); break;
    case vaList:
        m_writer->WriteListBegin();
        // Entries may be lists themselves. One that fails its check writes nothing, so the list
        // just gets shorter.
        for (Xml_Tree_Node* child : elements(node))
            convert_value(child, nullptr);
        m_writer->WriteListEnd();
        break;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: m_writer->WriteInteger(*integer); break;
    case vaCurrency: m_writer->WriteCurrency(*integer); break;
    case vaExtended:
    case vaDouble: m_writer->WriteFloat(*real); break;
    case vaSingle: m_writer->WriteSingle(float(*real)); break;
    case vaDate: m_writer->WriteDate(*real); break;
    case vaString:
    case vaLString: m_writer->WriteString(AnsiString(text)); break;
    case vaIdent: m_writer->WriteIdent(AnsiString(text)); break;
    case vaFalse: m_writer->WriteBoolean(false); break;
    case vaTrue: m_writer->WriteBoolean(true); break;
    case vaNil: m_writer->WriteIdent("Nil"); break;
    case vaSet:
        m_writer->WriteValue(vaSet);
        for (const std::string& member : members)
            m_writer->WriteStr(AnsiString(member));
        m_writer->WriteStr("");
        break;
    case vaCollection: {
        m_writer->WriteValue(vaCollection);
        std::vector<Xml_Tree_Node*> children = elements(node);
        // The first element child is the wrapper around the items. Without it the collection is
        // written empty, but the closing list end below is still needed.
        if (!children.empty()) {
            // Each item is a list of named properties.
            for (Xml_Tree_Node* item : elements(children.front())) {
                m_writer->WriteListBegin();
                for (Xml_Tree_Node* property : elements(item)) {
                    if (is_tag(property, kPropertyId))
                        convert_property(property);
                }
                m_writer->WriteListEnd();
            }
        }
        m_writer->WriteListEnd();
        break;
    }
    case vaWString: m_writer->WriteWideString(UTF8ToString(text)); break;
    case vaUTF8String: m_writer->WriteWideString(UnicodeString(AnsiString(text))); break;
    default: break;
    }
}

/*
 * Reads and writes named group configurations as XML, and finds one by its identity. Both
 * directions go through the same field tables, so a change to an element name there affects
 * reading and writing alike. The path overloads wrap a document around the node overloads, whose
 * flag tells whether the node is the list itself or the parent of a GroupConfigList element.
 */
#include "parameters/GroupConfigList.h"

#include "core/ColorField.h"
#include "host/XmlField.h"
#include "platform/vcl/Streams.h"
#include "platform/xmldom/XMLDocument.h"

#include <atomic>
#include <memory>

namespace {

// One entry of a configuration's values, its key beside it as the file keeps them.
struct NamedValue {
    UnicodeString name;
    ValueConfig value;
};

const xml::Field<NamedValue> kValueFields[] = {
    xml::field<&NamedValue::name>("name"),
    xml::field<&NamedValue::value, &ValueConfig::select>("select"),
    xml::field<&NamedValue::value, &ValueConfig::allowSelect>("allowSelect"),
    xml::field<&NamedValue::value, &ValueConfig::transparent>("transparent"),
    xml::field<&NamedValue::value, &ValueConfig::inactive>("inactive"),
    xml::color_field<&NamedValue::value, &ValueConfig::color>("color", xml::ColorNumber::Signed),
};

const xml::Field<GroupConfig> kConfigFields[] = {
    xml::field<&GroupConfig::name>("name"),
};

void read_values(const IXMLNode& node, GroupConfig& config)
{
    for (IXMLNode child : node.children(u"Value")) {
        NamedValue entry;
        xml::read_fields(xml::ChildNodes(child), entry, kValueFields);
        // A name that occurs twice keeps the later entry. As this does not go through fill, the
        // name stays out of filledIn, and an entry read from a file counts as set even when it
        // holds the defaults.
        config.values[entry.name] = entry.value;
    }
}

}

std::uint64_t GroupConfig::next_identity()
{
    // Atomic, so that configurations made on two threads at once still get different numbers; the
    // first is 1.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

std::optional<std::size_t> GroupConfigList::indexOf(std::uint64_t identity) const
{
    for (std::size_t i = 0; i < size(); ++i) {
        if ((*this)[i] != nullptr && (*this)[i]->identity == identity)
            return i;
    }
    return std::nullopt;
}

void GroupConfigList::load(const IXMLNode& node, bool lookForChild)
{
    clear();
    IXMLNode list = node;
    if (lookForChild)
        list = xml::ChildNodes(node).findChild("GroupConfigList");
    if (!list)
        return;

    for (IXMLNode child : list.children(u"GroupConfig")) {
        auto config = std::make_unique<GroupConfig>();
        xml::read_fields(xml::ChildNodes(child), *config, kConfigFields);
        read_values(child, *config);
        push_back(std::move(config));
    }
}

void GroupConfigList::load(const UnicodeString& path)
{
    IXMLDocument document = NewXMLDocument();
    {
        TFileStream file(path, fmOpenRead);
        document.LoadFromStream(&file);
    }
    // The list is cleared only in this call, so a file that cannot be opened or parsed raises
    // earlier and leaves it as it was.
    load(document.DocumentElement(), false);
}

void GroupConfigList::save(const IXMLNode& node, bool addElement, Entries entries) const
{
    IXMLNode list = addElement ? node.AddChild(u"GroupConfigList") : node;
    for (const GroupConfig* config : *this) {
        if (config == nullptr)
            continue;
        IXMLNode element = list.AddChild(u"GroupConfig");
        xml::write_fields(xml::ChildNodes(element), *config, kConfigFields);
        // All writes each entry, Set leaves out those equal to the defaults, and otherwise only
        // defaults that are also in filledIn are left out. A default entry read from a file is
        // thus dropped by Set alone.
        for (const auto& [name, value] : config->values) {
            // An entry a look filled in, still holding the defaults, was never the planner's.
            if (entries != Entries::All && value == ValueConfig{} &&
                (entries == Entries::Set || config->filledIn.contains(name)))
                continue;
            xml::write_fields(xml::ChildNodes(element.AddChild(u"Value")), NamedValue{name, value}, kValueFields);
        }
    }
}

xml::ReadBackRules GroupConfigList::readBackRules()
{
    xml::ReadBackRules rules;
    // The values are kept in a map, so a save writes them sorted by name, whatever their order in
    // the file that was read.
    rules.unordered = {{"Value", "name"}};
    return rules;
}

void GroupConfigList::save(const UnicodeString& path) const
{
    IXMLDocument document = NewXMLDocument();
    document.SetActive(true);
    document.SetEncoding(u"UTF-8");
    save(document.AddChild(u"GroupConfigList"), false);
    // The document is built in memory first and put in the file's place whole, so an error while
    // building or writing it leaves the file as it was.
    TMemoryStream text;
    document.SaveToStream(&text);
    text.SaveToFile(path);
}

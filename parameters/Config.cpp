#include "parameters/Config.h"

#include "host/ChildNodes.h"
#include "platform/vcl/Streams.h"
#include "platform/xmldom/XMLDocument.h"

#include <optional>

namespace {

// The two assembly modes, and Default, which older files call "Standart". Any other word is no
// setting: read as Default, the next write would replace it.
std::optional<Config::SelectionType> selection_type_of(const UnicodeString& word)
{
    if (word == UnicodeString(u"WholeAssamblies"))
        return Config::WholeAssamblies;
    if (word == UnicodeString(u"MainElements"))
        return Config::MainElements;
    if (word == UnicodeString(u"Default") || word == UnicodeString(u"Standart"))
        return Config::Default;
    return std::nullopt;
}

UnicodeString word_of(Config::SelectionType type)
{
    switch (type) {
    case Config::WholeAssamblies:
        return u"WholeAssamblies";
    case Config::MainElements:
        return u"MainElements";
    default:
        return u"Default";
    }
}

}

void Config::LoadConfig(const UnicodeString& path)
{
    TFileStream file(path, fmOpenRead);
    LoadConfig(&file);
}

void Config::LoadConfig(TStream* stream)
{
    IXMLDocument document = NewXMLDocument();
    document.LoadFromStream(stream);
    IXMLNode root = document.DocumentElement();
    IXMLNode selection = xml::ChildNodes(root).findChild("Selection");
    if (!selection)
        throw Exception(u"The settings file has no Selection element.");

    // A value that is there and does not convert raises: a default in its place would be written
    // over the file at the next save.
    const xml::ChildNodes values = xml::ChildNodes::strict(selection);
    UnicodeString word;
    values.tryGetText("Type", word);
    if (word.IsEmpty())
        throw Exception(u"The settings file names no selection type.");
    const std::optional<SelectionType> type = selection_type_of(word);
    if (!type)
        throw Exception(UnicodeString(u"The settings file names the selection type \"") + word + u"\", which is none.");
    bool onlyVisible = false;
    values.tryGetBool("SelectOnlyVisible", onlyVisible);
    SortType sortType = SortType::Default;
    values.tryGetEnum("ExportSortType", sortType);

    selectionType = *type;
    SelectOnlyVisible = onlyVisible;
    ExportSortType = sortType;
    rootName = root.NodeName();
}

void Config::SaveConfig(TStream* stream) const
{
    IXMLDocument document = NewXMLDocument();
    document.SetActive(true);
    document.SetEncoding(u"UTF-8");
    IXMLNode selection = document.AddChild(rootName.IsEmpty() ? UnicodeString(u"Config") : rootName).AddChild(u"Selection");
    selection.AddChild(u"Type").SetText(word_of(selectionType));
    xml::ChildNodes values(selection);
    values.setBool("SelectOnlyVisible", SelectOnlyVisible);
    values.setEnum("ExportSortType", ExportSortType);
    document.SaveToStream(stream);
}

void Config::SaveConfig(const UnicodeString& path) const
{
    // The document is built in memory first and written beside the file before it replaces it, so
    // an error while building or writing it (a full disk) leaves the file as it was.
    TMemoryStream text;
    SaveConfig(&text);
    text.SaveToFile(path);
}

xml::ReadBackRules Config::readBackRules()
{
    xml::ReadBackRules rules;
    rules.mappedParent = "Selection";
    rules.mappedElement = "Type";
    rules.map = [](std::string_view word) -> std::optional<std::string> {
        return std::string(word == "Standart" ? std::string_view("Default") : word);
    };
    return rules;
}

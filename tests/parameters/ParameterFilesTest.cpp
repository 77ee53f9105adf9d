/*
 * Checks how parameter lists and group configuration lists are read from XML and written back,
 * through streams, files on disk and nodes of a larger document. The tests load a golden or inline
 * document, compare the fields held in memory, then save and compare the resulting text. Three
 * ways of saving a parameter list are set against each other, since they differ in which entries
 * holding only defaults they leave out. The failure tests pin what a list holds after an
 * exception. No state passes between tests: lists are local, and files are written only into
 * temporary folders.
 */
#include "ParametersSupport.h"

#include "parameters/ParasmeterList.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/xmldom/XMLDocument.h"
#include "platform/xmldom/XMLErrors.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Names come back in list order, so comparing the result checks count and order together.
std::vector<UnicodeString> names(const ParasmeterList& list)
{
    std::vector<UnicodeString> result;
    for (const Parameter* parameter : list)
        result.push_back(parameter->name);
    return result;
}

// Keys come back in the iteration order of the map, which lets a test pin that order as well as
// the set of entries.
std::vector<UnicodeString> keys(const GroupConfig& config)
{
    std::vector<UnicodeString> result;
    for (const auto& entry : config.values)
        result.push_back(entry.first);
    return result;
}

// Drops the bool that load returns and lets its exceptions through; a test that needs the result
// calls list.load itself. The stream lives only until the end of this statement.
void load(ParasmeterList& list, const std::string& text) { list.load(stream_of(text).get()); }

// The text is inserted unescaped, so callers pass ready markup, and a stray "<" or "&" would break
// the whole document.
std::string parameter_document(const std::string& parameters)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ParasmeterList>" + parameters + "</ParasmeterList>";
}

}

TEST(ParameterFilesTest, GoldenDocumentReadsEveryFieldAndWritesBackUnchanged)
{
    ParasmeterList list;
    load(list, golden("parameters.xml"));
    // An assertion rather than an expectation, because the indexing below needs both parameters to
    // exist.
    ASSERT_EQ(names(list), (std::vector<UnicodeString>{u"Bauabschnitt", u"Profil"}));

    const Parameter& first = *list[0];
    EXPECT_EQ(first.description, UnicodeString(u"Teilsystem & Montagefolge"));
    EXPECT_EQ(first.iconNr, 3);
    EXPECT_TRUE(first.fromProperty);
    EXPECT_EQ(first.propertySet, UnicodeString(u" Brenso - Assembly"));
    EXPECT_EQ(first.propertyName, UnicodeString(u"Teilsystem"));
    EXPECT_EQ(first.secondPropertySet, UnicodeString(u"Tekla Assembly"));
    EXPECT_EQ(first.secondPropertyName, UnicodeString(u"Gewicht_netto"));
    EXPECT_EQ(first.filters, (std::vector<UnicodeString>{u"BA*", u"Żelbet ?"}));
    EXPECT_TRUE(first.groups.empty());

    ASSERT_EQ(first.groupConfigs.size(), 2u);
    const GroupConfig& montage = *first.groupConfigs[0];
    EXPECT_EQ(montage.name, UnicodeString(u"Montage"));
    // Plain code-unit order: "BA 10" before "BA 2".
    EXPECT_EQ(keys(montage), (std::vector<UnicodeString>{u"", u"BA 10", u"BA 2"}));
    // Uses at() because it throws on a missing key, where operator[] would insert an entry of
    // defaults and so change what the save below writes.
    const ValueConfig& uncategorized = montage.values.at(u"");
    EXPECT_FALSE(uncategorized.select);
    EXPECT_FALSE(uncategorized.allowSelect);
    EXPECT_TRUE(uncategorized.transparent);
    EXPECT_TRUE(uncategorized.inactive);
    EXPECT_EQ(uncategorized.color, ColorValue());
    const ValueConfig& first_value = montage.values.at(u"BA 10");
    EXPECT_TRUE(first_value.select);
    EXPECT_TRUE(first_value.allowSelect);
    EXPECT_EQ(first_value.color.value(), 0xFF8080FFu);
    // The top byte is zero here and 0xFF in the colour above, so code that forced that byte to one
    // value would fail one of the two checks.
    EXPECT_EQ(montage.values.at(u"BA 2").color.value(), 0x00FF0000u);
    EXPECT_TRUE(first.groupConfigs[1]->values.empty());

    const Parameter& second = *list[1];
    EXPECT_TRUE(second.description.IsEmpty());
    EXPECT_FALSE(second.fromProperty);
    EXPECT_TRUE(second.filters.empty());
    EXPECT_TRUE(second.groupConfigs.empty());

    TMemoryStream saved;
    list.save(&saved);
    // The list was only read since loading, so the saved text must match the golden file byte for
    // byte, order and spacing included.
    EXPECT_EQ(text_of(saved), golden("parameters.xml"));
}

TEST(ParameterFilesTest, GroupsAreNeverWrittenAndAnEmptyListWritesABareRoot)
{
    ParasmeterList list;
    Parameter* parameter = list.addParameter(u"Profil", -1);
    // The group gets a member so that it is not empty; its name then serves as the marker searched
    // for in the saved text.
    parameter->groups.addGroup(u"HEA 200", -1)->add(7);
    TMemoryStream saved;
    list.save(&saved);
    EXPECT_EQ(text_of(saved).find("HEA 200"), std::string::npos);
    EXPECT_NE(text_of(saved).find("<filters />"), std::string::npos);
    EXPECT_NE(text_of(saved).find("<GroupConfigList />"), std::string::npos);

    TMemoryStream empty;
    ParasmeterList().save(&empty);
    EXPECT_EQ(text_of(empty), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ParasmeterList />\n");
    // The list still holds "Profil" at this point, so finding it empty afterwards shows that
    // loading replaces the contents instead of adding to them.
    load(list, text_of(empty));
    EXPECT_TRUE(list.empty());
}

// What a save compares with what a load left: an entry that holds only the defaults (as looking at a
// configuration adds) shows what no entry shows; any one switch or the colour set is a change.
TEST(ParameterFilesTest, TheShownFormLeavesOutOnlyEntriesThatHoldTheDefaults)
{
    // Builds a configuration with five entries, each differing from the defaults in exactly one
    // field, so that a comparison with the defaults which forgot a field would drop that entry.
    // allowSelect defaults to true, hence "deny" sets it to false. The returned reference points
    // into the configuration owned by the list, so later edits through it show in what the list
    // saves.
    auto make = [](ParasmeterList& list) -> GroupConfig& {
        auto config = std::make_unique<GroupConfig>();
        config->name = u"Highlight";
        config->values[u"select"].select = true;
        config->values[u"deny"].allowSelect = false;
        config->values[u"glass"].transparent = true;
        config->values[u"grey"].inactive = true;
        config->values[u"blue"].color = ColorValue(0xFFFF0000u);
        return *list.addParameter(u"Phase", -1)->groupConfigs.push_back(std::move(config));
    };
    // Takes the save method as a member pointer, so the different forms run through the same code
    // and their texts can be compared directly.
    auto written = [](const ParasmeterList& list, void (ParasmeterList::*save)(TStream*) const) {
        TMemoryStream stream;
        (list.*save)(&stream);
        return text_of(stream);
    };
    ParasmeterList bare;
    make(bare);
    ParasmeterList looked;
    GroupConfig& config = make(looked);
    // The bare subscript is what does the work: it inserts an entry of defaults under that key.
    config.values[u""];
    config.values[u"other"];

    EXPECT_EQ(written(bare, &ParasmeterList::saveShown), written(bare, &ParasmeterList::save));
    EXPECT_EQ(written(looked, &ParasmeterList::saveShown), written(bare, &ParasmeterList::save));
    // Proves the comparison above means something: the two added entries do reach the text when
    // nothing is filtered.
    EXPECT_NE(written(looked, &ParasmeterList::save), written(bare, &ParasmeterList::save)) << "a save writes them all";
}

// A project keeps the entries it stored, whatever they hold, and those the planner set; an entry a
// look filled in is written only once it holds something else than the defaults.
TEST(ParameterFilesTest, TheStoredFormLeavesOutOnlyEntriesALookFilledInThatHoldTheDefaults)
{
    // "stored" has a name and nothing else, so its values equal the defaults and only its origin
    // can keep it in the stored form. "glass" differs from the defaults in one switch.
    ParasmeterList read;
    load(read, parameter_document("<Parameter><name>Phase</name><GroupConfigList><GroupConfig><name>Highlight</name>"
                                  "<Value><name>stored</name></Value>"
                                  "<Value><name>glass</name><transparent>true</transparent></Value>"
                                  "</GroupConfig></GroupConfigList></Parameter>"));
    // Captures the list by reference, so each call writes its state at that moment, including the
    // entries filled in further down.
    auto written = [&read](void (ParasmeterList::*save)(TStream*) const) {
        TMemoryStream stream;
        (read.*save)(&stream);
        return text_of(stream);
    };
    const std::string asRead = written(&ParasmeterList::saveStored);
    EXPECT_NE(asRead.find("<name>stored</name>"), std::string::npos) << "a stored entry of defaults stays";
    EXPECT_EQ(asRead, written(&ParasmeterList::save));

    GroupConfig& config = *read[0]->groupConfigs[0];
    // Three cases of filling: "looked" is new and stays at the defaults, "set" is new and then
    // changed through the returned reference, and "glass" already exists from the load.
    config.fill(u"looked");
    config.fill(u"set").select = true;
    config.fill(u"glass");
    EXPECT_TRUE(config.values.at(u"glass").transparent) << "filling keeps what is there";
    const std::string stored = written(&ParasmeterList::saveStored);
    EXPECT_EQ(stored.find("<name>looked</name>"), std::string::npos);
    EXPECT_NE(stored.find("<name>set</name>"), std::string::npos);
    EXPECT_NE(stored.find("<name>stored</name>"), std::string::npos);
    EXPECT_NE(stored.find("<name>glass</name>"), std::string::npos);
    EXPECT_NE(written(&ParasmeterList::save).find("<name>looked</name>"), std::string::npos) << "an export writes them all";
    // The shown form goes by values alone, so it drops "stored" although the document held it,
    // while the stored form keeps it.
    EXPECT_EQ(written(&ParasmeterList::saveShown).find("<name>stored</name>"), std::string::npos);

    // A copy keeps which entries were filled in.
    GroupConfig copy(config);
    ParasmeterList copied;
    // This copies a second time, so the knowledge of which entries were filled in has to survive a
    // copy of a copy.
    copied.addParameter(u"Phase", -1)->groupConfigs.push_back(std::make_unique<GroupConfig>(copy));
    TMemoryStream stream;
    copied.saveStored(&stream);
    EXPECT_EQ(text_of(stream).find("<name>looked</name>"), std::string::npos);
}

TEST(ParameterFilesTest, WrongRootEmptiesTheListAndBrokenXmlKeepsIt)
{
    ParasmeterList list;
    list.addParameter(u"Kept", -1);
    // The end tags are missing, so the parse fails after a parameter name has already been seen.
    // The list must still hold its old content, with no trace of "A".
    EXPECT_THROW(load(list, "<ParasmeterList><Parameter><name>A</name>"), EDOMParseError);
    EXPECT_EQ(names(list), std::vector<UnicodeString>{u"Kept"});

    // This document parses but has another root. That is reported by a false result, not by an
    // exception, and the earlier content is gone.
    EXPECT_FALSE(list.load(stream_of(golden("groupConfigs.xml")).get()));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.load(stream_of(parameter_document("<Parameter><name>B</name></Parameter>")).get()));
    EXPECT_EQ(names(list), std::vector<UnicodeString>{u"B"});
}

TEST(ParameterFilesTest, MissingOrUnreadableValuesKeepTheirDefaults)
{
    ParasmeterList list;
    // The first parameter has an icon number that is no number, "1" as a boolean, and a filter
    // list with a foreign element and an empty item. The second has no name and a colour given as
    // a word. Foreign elements are skipped, but the empty item counts as an empty filter, giving
    // "x" and "".
    load(list, parameter_document("<Parameter><name>A</name><iconNr>abc</iconNr><fromProperty>1</fromProperty>"
                                  "<filters><item>x</item><other>skipped</other><item /></filters></Parameter>"
                                  "<Comment>skipped</Comment>"
                                  "<Parameter><GroupConfigList><GroupConfig><Value><select>true</select>"
                                  "<color>red</color></Value><Other /></GroupConfig></GroupConfigList></Parameter>"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->iconNr, -1);
    EXPECT_TRUE(list[0]->fromProperty);
    EXPECT_EQ(list[0]->filters, (std::vector<UnicodeString>{u"x", u""}));
    EXPECT_TRUE(list[0]->groupConfigs.empty());

    EXPECT_TRUE(list[1]->name.IsEmpty());
    EXPECT_EQ(list[1]->iconNr, -1);
    ASSERT_EQ(list[1]->groupConfigs.size(), 1u);
    const GroupConfig& config = *list[1]->groupConfigs[0];
    EXPECT_TRUE(config.name.IsEmpty());
    // A value without a name configures the uncategorized group.
    ASSERT_EQ(keys(config), std::vector<UnicodeString>{u""});
    const ValueConfig& value = config.values.at(u"");
    EXPECT_TRUE(value.select);
    // This is the one switch of the four whose default is true, so a missing element must not be
    // read as false.
    EXPECT_TRUE(value.allowSelect);
    EXPECT_FALSE(value.transparent);
    EXPECT_FALSE(value.inactive);
    EXPECT_EQ(value.color, ColorValue());
}

TEST(ParameterFilesTest, ALaterValueOfTheSameNameReplacesTheEarlierOne)
{
    ParasmeterList list;
    // Three values give two entries. The last one sets only inactive, so merging it into the first
    // "BA 1" would leave select true and the colour set.
    load(list, parameter_document("<Parameter><GroupConfigList><GroupConfig>"
                                  "<Value><name>BA 1</name><select>true</select><color>-1</color></Value>"
                                  "<Value><name>BA 2</name></Value>"
                                  "<Value><name>BA 1</name><inactive>true</inactive></Value>"
                                  "</GroupConfig></GroupConfigList></Parameter>"));
    const GroupConfig& config = *list[0]->groupConfigs[0];
    ASSERT_EQ(keys(config), (std::vector<UnicodeString>{u"BA 1", u"BA 2"}));
    // The second entry replaces the first whole: nothing of the first survives.
    EXPECT_FALSE(config.values.at(u"BA 1").select);
    EXPECT_TRUE(config.values.at(u"BA 1").inactive);
    EXPECT_EQ(config.values.at(u"BA 1").color, ColorValue());
}

TEST(ParameterFilesTest, GroupConfigurationFilesRoundTripAndTakeAnyRoot)
{
    test_support::TemporaryFolder folder;
    GroupConfigList list;
    list.load(path_text(golden_path("groupConfigs.xml")));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->name, UnicodeString(u"Status"));
    EXPECT_EQ(list[0]->values.at(u"Geliefert").color.value(), 0xFF008000u);

    auto saved = folder.path() / "Status.xml";
    list.save(path_text(saved));
    EXPECT_EQ(file_text(saved), golden("groupConfigs.xml"));

    auto other_root = folder.write("other.xml", "<Export><GroupConfig><name>A</name></GroupConfig>"
                                                "<Parameter /><GroupConfig><name>B</name></GroupConfig></Export>");
    // The list held "Status" before, so a size of two shows both that it was replaced and that the
    // Parameter element between the two configurations was skipped.
    list.load(path_text(other_root));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->name, UnicodeString(u"B"));
}

TEST(ParameterFilesTest, AGroupConfigurationFileThatCannotBeWrittenWholeIsKept)
{
    test_support::TemporaryFolder folder;
    GroupConfigList list;
    list.load(path_text(golden_path("groupConfigs.xml")));
    auto saved = folder.write("Status.xml", "<old/>");
    {
        // The limit lasts only for the inner block, so reading the file back and listing the
        // folder happen without it. The old text has 6 characters and the new document is longer
        // than the limit, so the save fails partway.
        test_support::FileSizeLimit limit(16);
        EXPECT_ANY_THROW(list.save(path_text(saved)));
    }
    EXPECT_EQ(file_text(saved), "<old/>");
    // Counts the folder's entries: only the old file may remain, so a failed save must also remove
    // any partial file it made.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "nothing left beside it";
}

TEST(ParameterFilesTest, AnUnreadableGroupConfigurationFileKeepsTheList)
{
    test_support::TemporaryFolder folder;
    GroupConfigList list;
    list.load(path_text(golden_path("groupConfigs.xml")));

    EXPECT_THROW(list.load(path_text(folder.path() / "missing.xml")), Exception);
    auto broken = folder.write("broken.xml", "<GroupConfigList><GroupConfig><name>A</name>");
    // The list must survive both kinds of failure, a file that cannot be opened and one that opens
    // but does not parse; the checks below cover the two together.
    EXPECT_THROW(list.load(path_text(broken)), EDOMParseError);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->name, UnicodeString(u"Status"));

    // Saving does not create missing folders; it throws.
    EXPECT_THROW(list.save(path_text(folder.path() / "no folder" / "out.xml")), Exception);
}

TEST(ParameterFilesTest, EmbeddedListsAreFoundOnlyWhereAsked)
{
    GroupConfigList list;
    // An empty node is accepted and gives an empty list without throwing.
    list.load(IXMLNode(), true);
    EXPECT_TRUE(list.empty());

    ParasmeterList parameters;
    load(parameters, golden("parameters.xml"));
    IXMLDocument document = NewXMLDocument();
    IXMLNode root = document.AddChild(u"Holder");
    // With true, saving puts the configurations inside a list element of their own below the node,
    // and loading with true looks for that element. With false, loading takes the node's direct
    // children as configurations, so the flag must match on both sides.
    parameters[0]->groupConfigs.save(root, true);
    list.load(root, false);
    EXPECT_TRUE(list.empty());  // its child is a GroupConfigList, not a GroupConfig
    list.load(root, true);
    EXPECT_EQ(list.size(), 2u);
}

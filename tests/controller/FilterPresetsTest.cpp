// The property-filter presets the plug-in ships, and how the controller loads them by exporter.

#include "tests/controller/ControllerFixture.h"

#include "platform/vcl/Streams.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The names the assembly information of the transports looks for in the whole-assembly filters.
const char16_t* const kAssemblyInfoNames[] = {u"Pos.",    u"Name",  u"Teilsystem", u"Gewicht_netto", u"Flaeche",
                                              u"Laenge", u"Hoehe", u"Breite",     u"Profil"};

// Keeps the list's order, so comparing two results also checks the number and order of filters. It
// does not compare property sets, sources or values.
std::vector<std::u16string> names_of(const PropertyFilterList& list)
{
    std::vector<std::u16string> names;
    for (const PropertyFilter& filter : list.filters)
        names.push_back(filter.name.c_str());
    return names;
}

// Reads a preset directly from disk, so a test can take its expected names from the file itself
// and a changed preset needs no change here.
PropertyFilterList read_list(const std::filesystem::path& path)
{
    PropertyFilterList list;
    TFileStream stream(path.u16string().c_str(), fmOpenRead);
    list.Load(&stream);
    return list;
}

// The order must match the sets[] array in the first test, which pairs the two by index: entry 1,
// filtersMainElements.xml, is compared with the controller's filtersMainElements.
const char* const kPresetFiles[] = {"filtersWholeAssamblies.xml", "filtersMainElements.xml", "filtersDefault.xml"};

class FilterPresetsTest : public test_support::ControllerFixture {
protected:
    // The base SetUp() has to run first, because it copies the plug-in folder that load_plugin()
    // then works from. The sets are filled and user files written after this, so a test calls
    // LoadFilters() itself to see their effect.
    void SetUp() override
    {
        ControllerFixture::SetUp();
        load_plugin();
    }

    // Something in each set, so that what a load leaves is visible.
    void fill_sets()
    {
        // With one entry per set, a size of 1 after a load means the set was left alone and 0
        // means it was emptied. Those counts rely on the sets being empty before this runs.
        for (PropertyFilterList* list : {&controller().filtersWholeAssamblies, &controller().filtersMainElements,
                                         &controller().filtersDefault})
            list->addFilter(u"Before", u"Set", u"Property", PropertyFilter::Assembly, PropertyFilter::Unique, -1);
    }
};

TEST_F(FilterPresetsTest, EachExporterLoadsItsOwnPresetsWithTheAssemblyInformationNames)
{
    const struct {
        int kind;
        const char* folder;
    } cases[] = {{1, "tekla"}, {2, "bocad"}, {3, "bocad_1"}};
    // All three kinds run on the same controller, so the second and third rounds start with the
    // previous exporter's filters still in the sets. A load that added to a set instead of
    // replacing it would fail the name comparison.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        fill_sets();
        controller().exporterKind = c.kind;
        controller().LoadFilters();

        PropertyFilterList* sets[] = {&controller().filtersWholeAssamblies, &controller().filtersMainElements,
                                      &controller().filtersDefault};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(names_of(*sets[i]), names_of(read_list(plugin_folder() / c.folder / kPresetFiles[i])));
            // Two empty lists would compare equal above, so this makes sure that something was
            // loaded.
            EXPECT_FALSE(sets[i]->filters.empty());
        }
        // Only the presence of each name counts here; the preset may hold further filters, in any
        // order.
        std::vector<std::u16string> names = names_of(controller().filtersWholeAssamblies);
        for (const char16_t* wanted : kAssemblyInfoNames)
            EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << win::utf16_to_utf8(wanted);
    }
}

TEST_F(FilterPresetsTest, NoExporterEmptiesOnlyTheDefaultSet)
{
    fill_sets();
    controller().exporterKind = 0;
    controller().LoadFilters();
    EXPECT_EQ(controller().filtersWholeAssamblies.filters.size(), 1u);
    EXPECT_EQ(controller().filtersMainElements.filters.size(), 1u);
    EXPECT_TRUE(controller().filtersDefault.filters.empty());
}

TEST_F(FilterPresetsTest, UserCopiesWinAndAnUnreadableOneEmptiesOnlyItsSet)
{
    // The text breaks off inside a tag, so the file exists but is not well-formed XML. The three
    // sets cover three cases: whole assemblies has no user copy and takes the shipped file, main
    // elements has a broken one, and default has a good one.
    m_folder.write("local/Talmera/plugins/brenso/tekla/filtersMainElements.xml", "<PropertyFilterList><Property");
    m_folder.write("local/Talmera/plugins/brenso/tekla/filtersDefault.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<PropertyFilterList>
  <PropertyFilter><name>Mine</name><propertySetName>Tekla Common</propertySetName><propertyName>Grade</propertyName>
    <source>SelectedGeometry</source><value>All</value></PropertyFilter>
</PropertyFilterList>
)");
    fill_sets();
    controller().exporterKind = 1;
    // The planner is told of the file that is there and cannot be read, once a run.
    m_user.answer_message_box(IDOK);
    controller().LoadFilters();
    ASSERT_EQ(m_user.questions().size(), 1u);
    EXPECT_NE(m_user.questions()[0].text.str().find(u"tekla/filtersMainElements.xml"), std::u16string::npos);
    EXPECT_EQ(names_of(controller().filtersWholeAssamblies),
              names_of(read_list(plugin_folder() / "tekla" / "filtersWholeAssamblies.xml")));
    // A broken user copy does not fall back to the shipped tekla preset, and the "Before" entry is
    // gone too.
    EXPECT_TRUE(controller().filtersMainElements.filters.empty());
    ASSERT_EQ(controller().filtersDefault.filters.size(), 1u);
    EXPECT_EQ(controller().filtersDefault.filters[0].name, UnicodeString(u"Mine"));
    EXPECT_EQ(controller().filtersDefault.filters[0].source, PropertyFilter::SelectedGeometry);
    // The broken file is still there for this second load, yet the count of questions stays at 1.
    controller().LoadFilters();
    EXPECT_EQ(m_user.questions().size(), 1u);
}

// A preset that reads but not exactly (a word outside its list read as the default) is told, and
// what it holds is used as read: a load's weight filter stays rather than the whole set going.
TEST_F(FilterPresetsTest, APresetThatCannotBeReadExactlyIsToldAndUsedAsRead)
{
    const std::string file = "local/Talmera/plugins/brenso/tekla/filtersWholeAssamblies.xml";
    // Only the source "Everywhere" is a word the reader does not know; the rest of both filters is
    // valid.
    m_folder.write(file, R"(<?xml version="1.0" encoding="UTF-8"?>
<PropertyFilterList>
  <PropertyFilter><name>Weight</name><propertySetName>Tekla Quantity</propertySetName><propertyName>Weight</propertyName>
    <source>Assembly</source><value>Sum</value></PropertyFilter>
  <PropertyFilter><name>Mark</name><propertySetName>Tekla Assembly</propertySetName><propertyName>Mark</propertyName>
    <source>Everywhere</source><value>Unique</value></PropertyFilter>
</PropertyFilterList>
)");
    // Opens the file anew on each call and compares raw bytes, so even a rewrite with the same
    // meaning but another layout would show.
    auto contents = [&] {
        std::ifstream in(m_folder.path() / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = contents();
    fill_sets();
    controller().exporterKind = 1;
    m_user.answer_message_box(IDOK);
    controller().LoadFilters();
    ASSERT_EQ(m_user.questions().size(), 1u);
    EXPECT_NE(m_user.questions()[0].text.str().find(u"filtersWholeAssamblies.xml"), std::u16string::npos);
    // Both filters stay, including Mark with its unknown source, and neither "Before" nor a
    // shipped filter is mixed in.
    EXPECT_EQ(names_of(controller().filtersWholeAssamblies), (std::vector<std::u16string>{u"Weight", u"Mark"}));
    EXPECT_EQ(controller().filtersWholeAssamblies.filters[0].value, PropertyFilter::Sum);
    EXPECT_EQ(contents(), before) << "never written over";
}

// The Tekla presets name property sets and properties that real exports carry.
TEST_F(FilterPresetsTest, TeklaPresetsNamePropertiesOfARealExport)
{
    std::ifstream in(std::filesystem::path(BRENSO_SHARED_DATA_DIR) / "ifc" / "MULTICOM-trappen+bordessen.ifc");
    if (!in)
        GTEST_SKIP() << "the shared IFC exports are not beside this checkout (" << BRENSO_SHARED_DATA_DIR << ")";
    std::ostringstream text;
    text << in.rdbuf();
    const std::string model = text.str();
    for (const char* file : kPresetFiles) {
        for (const PropertyFilter& filter : read_list(plugin_folder() / "tekla" / file).filters) {
            std::string set = win::utf16_to_utf8(filter.propertySetName.c_str());
            std::string property = win::utf16_to_utf8(filter.propertyName.c_str());
            SCOPED_TRACE(std::string(file) + ": " + set + " / " + property);
            // The quotes on both sides make the whole string match, so 'Tekla Quantity' is not
            // found inside a longer name. It is a plain byte search, and STEP files normally write
            // letters outside ASCII as escapes, so it suits ASCII names.
            EXPECT_NE(model.find("'" + set + "'"), std::string::npos);
            // The name must be the first argument of the entity, as in
            // IFCPROPERTYSINGLEVALUE('Weight'. Set and property are searched for separately, so a
            // match shows that both occur in the export, not that one belongs to the other.
            EXPECT_NE(model.find("IFCPROPERTYSINGLEVALUE('" + property + "'"), std::string::npos);
        }
    }
}

}

// The IFC reader on small files written here: structure, properties with their units, bounds,
// colours, and files it refuses.

#include "platform/testing/TemporaryFolder.h"
#include "platform/viewer/IfcReader.h"
#include "platform/viewer/Viewer.h"

#include <gtest/gtest.h>

#include <string>

using namespace talmera;

namespace {

const char kHeader[] = "ISO-10303-21;\n"
                       "HEADER;\n"
                       "FILE_DESCRIPTION(('ViewDefinition [ReferenceView]'),'2;1');\n"
                       "FILE_NAME('small.ifc','2024-01-01T00:00:00',(''),(''),'','','');\n"
                       "FILE_SCHEMA(('IFC4'));\n"
                       "ENDSEC;\n"
                       "DATA;\n";
const char kFooter[] = "ENDSEC;\nEND-ISO-10303-21;\n";

// A storey 3000 mm up holds a cast unit of a beam 6000 mm along x and a plate with a nested
// anchor; a covering hangs on the beam, and a proxy has no place at all.
const char kSmallModel[] = R"(#1= IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.);
#2= IFCSIUNIT(*,.MASSUNIT.,.KILO.,.GRAM.);
#3= IFCSIUNIT(*,.AREAUNIT.,$,.SQUARE_METRE.);
#4= IFCSIUNIT(*,.VOLUMEUNIT.,$,.CUBIC_METRE.);
#5= IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);
#6= IFCUNITASSIGNMENT((#1,#2,#3,#4));
#7= IFCPROJECT('0000000000000000000001',$,'Small \X2\0141\X0\\X2\00F3\X0\d\X2\017A\X0\',$,$,$,$,$,#6);
#10= IFCCARTESIANPOINT((0.,0.,0.));
#11= IFCAXIS2PLACEMENT3D(#10,$,$);
#12= IFCLOCALPLACEMENT($,#11);
#13= IFCSITE('0000000000000000000002',$,'Site',$,$,#12,$,$,.ELEMENT.,$,$,$,$,$);
#14= IFCBUILDING('0000000000000000000003',$,'Hall',$,$,#12,$,$,.ELEMENT.,$,$,$);
#15= IFCCARTESIANPOINT((0.,0.,3000.));
#16= IFCAXIS2PLACEMENT3D(#15,$,$);
#17= IFCLOCALPLACEMENT(#12,#16);
#18= IFCBUILDINGSTOREY('0000000000000000000004',$,'Level 1',$,$,#17,$,$,.ELEMENT.,3000.);
#20= IFCELEMENTASSEMBLY('0000000000000000000005',$,'UNIT',$,$,#17,$,'U-1',.FACTORY.,.NOTDEFINED.);
#21= IFCCARTESIANPOINT((1000.,2000.,0.));
#22= IFCDIRECTION((1.,0.,0.));
#23= IFCDIRECTION((0.,1.,0.));
#24= IFCAXIS2PLACEMENT3D(#21,#22,#23);
#25= IFCLOCALPLACEMENT(#17,#24);
#26= IFCRECTANGLEPROFILEDEF(.AREA.,'200*400',$,200.,400.);
#27= IFCDIRECTION((0.,0.,1.));
#28= IFCEXTRUDEDAREASOLID(#26,$,#27,6000.);
#29= IFCSHAPEREPRESENTATION($,'Body','SweptSolid',(#28));
#30= IFCPOLYLINE((#10,#21));
#31= IFCSHAPEREPRESENTATION($,'Axis','Curve3D',(#30));
#32= IFCPRODUCTDEFINITIONSHAPE($,$,(#31,#29));
#33= IFCBEAM('0000000000000000000006',$,'BEAM',$,'200*400',#25,#32,'B1',.BEAM.);
#34= IFCCOLOURRGB($,1.,0.5,0.);
#35= IFCSURFACESTYLESHADING(#34,0.5);
#36= IFCSURFACESTYLE('Orange',.BOTH.,(#35));
#37= IFCSTYLEDITEM(#28,(#36),$);
#40= IFCCARTESIANPOINT((1000.,1900.,3200.));
#41= IFCAXIS2PLACEMENT3D(#40,$,$);
#42= IFCLOCALPLACEMENT(#17,#41);
#43= IFCCARTESIANPOINT((500.,0.,0.));
#44= IFCCARTESIANPOINT((500.,300.,0.));
#45= IFCCARTESIANPOINT((0.,300.,20.));
#46= IFCPOLYLOOP((#10,#43,#44,#45));
#47= IFCFACEOUTERBOUND(#46,.T.);
#48= IFCFACE((#47));
#49= IFCCLOSEDSHELL((#48));
#50= IFCFACETEDBREP(#49);
#51= IFCSHAPEREPRESENTATION($,'Body','Brep',(#50));
#52= IFCPRODUCTDEFINITIONSHAPE($,$,(#51));
#53= IFCPLATE('0000000000000000000007',$,'PLATE',$,$,#42,#52,'P1',$);
#54= IFCDISCRETEACCESSORY('0000000000000000000008',$,'ANCHOR',$,$,$,$,'A1',$);
#55= IFCCOVERING('0000000000000000000009',$,'PAINT',$,$,$,$,$,$);
#56= IFCBUILDINGELEMENTPROXY('000000000000000000000A',$,'LOOSE',$,$,$,$,$,$);
#60= IFCRELAGGREGATES('000000000000000000000B',$,$,$,#7,(#13));
#61= IFCRELAGGREGATES('000000000000000000000C',$,$,$,#13,(#14));
#62= IFCRELAGGREGATES('000000000000000000000D',$,$,$,#14,(#18));
#63= IFCRELCONTAINEDINSPATIALSTRUCTURE('000000000000000000000E',$,$,$,(#20,#53),#18);
#64= IFCRELAGGREGATES('000000000000000000000F',$,$,$,#20,(#33,#53));
#65= IFCRELNESTS('000000000000000000000G',$,$,$,#53,(#54));
#66= IFCRELCOVERSBLDGELEMENTS('000000000000000000000H',$,$,$,#33,(#55));
#70= IFCPROPERTYSINGLEVALUE('Profile',$,IFCLABEL('200*400'),$);
#71= IFCPROPERTYSINGLEVALUE('Weight',$,IFCMASSMEASURE(1234.5),$);
#72= IFCPROPERTYSINGLEVALUE('Phase',$,IFCINTEGER(3),$);
#73= IFCPROPERTYSINGLEVALUE('LoadBearing',$,IFCBOOLEAN(.T.),$);
#74= IFCPROPERTYSINGLEVALUE('Span',$,IFCLENGTHMEASURE(6.),#5);
#75= IFCPROPERTYSINGLEVALUE('Checked',$,IFCLOGICAL(.U.),$);
#76= IFCPROPERTYSINGLEVALUE('Comment',$,$,$);
#77= IFCPROPERTYSINGLEVALUE('Height',$,IFCPOSITIVELENGTHMEASURE(400),$);
#78= IFCPROPERTYENUMERATEDVALUE('Status',$,(IFCLABEL('NEW'),IFCLABEL('CHECKED')),$);
#88= IFCMONETARYUNIT(.EUR.);
#89= IFCMONETARYUNIT('CHF');
#90= IFCPROPERTYSINGLEVALUE('Price',$,IFCMONETARYMEASURE(12.5),#88);
#91= IFCPROPERTYSINGLEVALUE('Cost',$,IFCMONETARYMEASURE(7.),#89);
#79= IFCPROPERTYSET('000000000000000000000I',$,'Common',$,(#70,#71,#72,#73,#74,#75,#76,#77,#78,#90,#91));
#80= IFCQUANTITYLENGTH('Length',$,$,6000.,$);
#81= IFCQUANTITYAREA('Area',$,$,2.5,$);
#82= IFCQUANTITYVOLUME('Volume',$,$,0.48,$);
#83= IFCQUANTITYWEIGHT('Weight',$,$,1200.,$);
#84= IFCQUANTITYCOUNT('Count',$,$,4.,$);
#85= IFCELEMENTQUANTITY('000000000000000000000J',$,'BaseQuantities',$,$,(#80,#81,#82,#83,#84));
#86= IFCRELDEFINESBYPROPERTIES('000000000000000000000K',$,$,$,(#33),(#79,#85));
#87= IFCRELDEFINESBYPROPERTIES('000000000000000000000L',$,$,$,(#20,#53),#79);
)";

std::string small_model() { return std::string(kHeader) + kSmallModel + kFooter; }

class IfcReaderTest : public testing::Test {
protected:
    // A refusal here is a fatal failure, so GoogleTest skips the test body instead of judging a
    // model that was not filled.
    void SetUp() override
    {
        auto result = IfcReader::read(small_model(), m_model);
        ASSERT_TRUE(result) << result.message();
    }

    // ASSERT_NE would not compile in a function that returns a value. A missing id is therefore
    // recorded as a failure, and the caller gets an empty object to compare with instead of a null
    // pointer; it is static because the reference must outlive the call.
    const ModelObject& object(ObjectId id)
    {
        const ModelObject* found = m_model.find(id);
        EXPECT_NE(found, nullptr) << "#" << id;
        static const ModelObject kNone;
        return found != nullptr ? *found : kNone;
    }

    Model m_model;
};

TEST_F(IfcReaderTest, BuildsTheTreeUnderTheProject)
{
    // The instance number in the file becomes the object id, so the numbers below can be looked up
    // in kSmallModel as they stand.
    EXPECT_EQ(m_model.root_id(), 7u);
    EXPECT_EQ(object(7).type_name, "IfcProject");
    EXPECT_EQ(object(7).name, u"Small Łódź");
    // Depth first, each parent before its children: the beam 33 is followed by its covering 55
    // before the plate 53 and its anchor 54. The proxy 56, which no relation names, comes last
    // under the project.
    EXPECT_EQ(m_model.all_ids(), (std::vector<ObjectId>{7, 13, 14, 18, 20, 33, 55, 53, 54, 56}));

    // #63 lists the plate 53 beside the unit 20, but #64 also makes it a part of that unit, so the
    // storey keeps 20 alone and the plate appears once in the tree.
    EXPECT_EQ(object(18).children, (std::vector<ObjectId>{20}));
    // Aggregation wins over containment; nesting and covering place objects under elements.
    EXPECT_EQ(object(53).parent, 20u);
    EXPECT_EQ(object(54).parent, 53u);
    EXPECT_EQ(object(55).parent, 33u);
    EXPECT_EQ(object(56).parent, 7u);

    const ModelObject& unit = object(20);
    EXPECT_EQ(unit.type_name, "IfcElementAssembly");
    EXPECT_EQ(unit.name, u"UNIT");
    EXPECT_EQ(unit.tag, u"U-1");
    EXPECT_EQ(unit.global_id, u"0000000000000000000005");
    EXPECT_EQ(object(33).type_name, "IfcBeam");
    EXPECT_EQ(object(54).type_name, "IfcDiscreteAccessory");
    EXPECT_EQ(object(18).tag, u"");  // spatial elements have no tag
}

TEST_F(IfcReaderTest, ReadsPropertyValuesWithTheirTypesAndUnits)
{
    // Text and number are both compared for each property, so the one that the type does not use
    // must be empty or 0. A boolean travels in the number, 1 for true.
    struct Expected {
        std::u16string name;
        PropertyType type;
        std::u16string text;
        double number;
        std::string unit;
    };
    // In file order: the members of #79, then the quantities of #85. A value's own unit comes
    // first, as for Span, whose #5 gives 6 m, unconverted; without one the measure type picks the
    // project's unit, so Height is 400 mm. An unknown logical has no boolean value and arrives as
    // the text U, and a property without a value as empty text.
    const Expected expected[] = {
        {u"Profile", PropertyType::text, u"200*400", 0, ""},
        {u"Weight", PropertyType::real, u"", 1234.5, "kg"},
        {u"Phase", PropertyType::integer, u"", 3, ""},
        {u"LoadBearing", PropertyType::boolean, u"", 1, ""},
        {u"Span", PropertyType::real, u"", 6, "m"},
        {u"Checked", PropertyType::text, u"U", 0, ""},
        {u"Comment", PropertyType::text, u"", 0, ""},
        {u"Height", PropertyType::real, u"", 400, "mm"},
        {u"Status", PropertyType::text, u"NEW, CHECKED", 0, ""},
        // A currency, named as IFC2X3 does (an enumeration) and as IFC4 does (a label).
        {u"Price", PropertyType::real, u"", 12.5, "EUR"},
        {u"Cost", PropertyType::real, u"", 7, "CHF"},
        {u"Length", PropertyType::real, u"", 6000, "mm"},
        {u"Area", PropertyType::real, u"", 2.5, "m2"},
        {u"Volume", PropertyType::real, u"", 0.48, "m3"},
        {u"Weight", PropertyType::real, u"", 1200, "kg"},
        {u"Count", PropertyType::integer, u"", 4, ""},
    };
    const ModelObject& beam = object(33);
    ASSERT_EQ(beam.property_sets.size(), 2u);
    EXPECT_EQ(beam.property_sets[0].name, u"Common");
    EXPECT_EQ(beam.property_sets[1].name, u"BaseQuantities");
    std::vector<const Property*> properties;
    for (const PropertySet& set : beam.property_sets) {
        for (const Property& property : set.properties)
            properties.push_back(&property);
    }
    // Has to stop the test on a mismatch, since the loop uses one index for both lists. Matching
    // by position also keeps the two properties called Weight apart, 1234.5 in Common and 1200 in
    // BaseQuantities.
    ASSERT_EQ(properties.size(), std::size(expected));
    for (std::size_t i = 0; i < properties.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(properties[i]->name, expected[i].name);
        EXPECT_EQ(properties[i]->type, expected[i].type);
        EXPECT_EQ(properties[i]->text, expected[i].text);
        EXPECT_DOUBLE_EQ(properties[i]->number, expected[i].number);
        EXPECT_EQ(properties[i]->unit, expected[i].unit);
    }
    // One set shared by several objects reaches each of them.
    EXPECT_NE(object(20).find_property(u"Common", u"Phase"), nullptr);
    EXPECT_NE(object(53).find_property(u"Common", u"Phase"), nullptr);
}

TEST_F(IfcReaderTest, BoundsFollowPlacementsAndEncloseTheParts)
{
    // #24 turns the profile: its local z runs along world x, its local x along world y and its
    // local y along world z. The section of 200 by 400 is centred on (1000, 2000, 3000), which
    // gives 1900 to 2100 in y and 2800 to 3200 in z, and the depth of 6000 gives 1000 to 7000 in
    // x.
    const Box& beam = object(33).geometry;
    ASSERT_FALSE(beam.empty());
    // Swept along x from (1000, 2000) in a storey 3000 up; only the body counts, not the axis.
    EXPECT_NEAR(beam.min().x, 1000, 1e-6);
    EXPECT_NEAR(beam.max().x, 7000, 1e-6);
    EXPECT_NEAR(beam.min().y, 1900, 1e-6);
    EXPECT_NEAR(beam.max().y, 2100, 1e-6);
    EXPECT_NEAR(beam.min().z, 2800, 1e-6);
    // The axis line #30 ends at local (1000, 2000, 0), which is 3000 in y and 5000 in z after the
    // turn, so counting it in would break this limit and the one in y.
    EXPECT_NEAR(beam.max().z, 3200, 1e-6);

    // #42 stands 3200 above a storey that is itself 3000 up, so the plate starts at 6200, and the
    // highest point of its loop adds 20. In x it runs from 1000 by 500 to 1500.
    const Box& plate = object(53).geometry;
    EXPECT_NEAR(plate.min().z, 6200, 1e-6);
    EXPECT_NEAR(plate.max().z, 6220, 1e-6);
    EXPECT_NEAR(plate.max().x, 1500, 1e-6);

    // The unit has no shape of its own. bounds() builds its box from the parts below, here from
    // the bottom of the beam at 2800 to the top of the plate at 6220.
    EXPECT_TRUE(object(20).geometry.empty());
    Box unit = m_model.bounds(20);
    EXPECT_TRUE(unit.contains(beam) && unit.contains(plate));
    EXPECT_NEAR(unit.max().z, 6220, 1e-6);
    EXPECT_TRUE(m_model.bounds(7).contains(unit));
}

TEST_F(IfcReaderTest, StyledItemsGiveTheDefaultColour)
{
    // The style hangs on the solid #28, not on the beam, so the reader has to carry it from the
    // item to the product that shows it. A green of 0.5 is 127.5 of 255, rounded up to 128; alpha
    // is what the transparency of 0.5 leaves, which gives 128 too.
    Color beam = object(33).default_color;
    EXPECT_EQ(beam.red, 255);
    EXPECT_EQ(beam.green, 128);
    EXPECT_EQ(beam.blue, 0);
    EXPECT_EQ(beam.alpha, 128);  // half transparent
    // Nothing styles the plate's brep, so it keeps the default colour, which is opaque.
    Color plate = object(53).default_color;
    EXPECT_EQ(plate.red, ModelObject::kDefaultColor.red);
    EXPECT_EQ(plate.alpha, 255);
}

TEST(IfcReaderFaultTest, RefusedFilesLeaveTheModelAsItWas)
{
    // A line of 0 means that the case does not check the line.
    struct Case {
        const char* name;
        std::string text;
        std::size_t line;
        const char* says;
    };
    std::string good = small_model();
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), 0, "the file ends"},
        {"unknown reference", std::string(kHeader) + "#1= IFCPROJECT('x',$,'P',$,$,$,$,$,#9);\n" + kFooter, 8,
         "#1 refers to #9"},
        {"no project", std::string(kHeader) + "#1= IFCWALL('x',$,'W',$,$,$,$,$);\n" + kFooter, 0, "no IfcProject"},
        {"other schema",
         std::string(kHeader).replace(std::string(kHeader).find("IFC4"), 4, "CONFIG_CONTROL_DESIGN") +
             "#1= IFCPROJECT('x',$,'P',$,$,$,$,$,$);\n" + kFooter,
         5, "neither IFC2X3 nor IFC4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A model with content shows more than an empty one would: had the reader cleared it or
        // added to it before finding the fault, the ids would no longer be exactly 1 and 2.
        Model model;
        model.add_root(1);
        model.add_object(2, 1, "IfcBeam");
        auto result = IfcReader::read(c.text, model);
        ASSERT_FALSE(result);
        if (c.line != 0) {
            EXPECT_EQ(result.line, c.line);
        }
        EXPECT_NE(result.message().find(c.says), std::string::npos) << result.message();
        EXPECT_EQ(model.all_ids(), (std::vector<ObjectId>{1, 2}));
    }
}

}

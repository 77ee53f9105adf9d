// The sample model the build generates reads back as the precast hall it describes.

#include "platform/viewer/IfcReader.h"

#include <gtest/gtest.h>

#include <set>

using namespace talmera;

namespace {

// Reads the generated IFC file into a model and checks each cast unit against its parts, then the
// whole hall against fixed totals. A unit is an assembly that sits directly on a storey; the
// weights of the parts in its subtree must add up to its own, and their marks must match its tag.
// The lookup helper reports a missing property by name and answers 0.0, so the loop goes on and
// shows further failures in the same run.
double number(const ModelObject& object, std::u16string_view set, std::u16string_view name)
{
    const Property* property = object.find_property(set, name);
    EXPECT_NE(property, nullptr) << std::string(name.begin(), name.end());
    return property != nullptr ? property->number : 0.0;
}

TEST(SampleModelTest, ReadsBackAsThirtyCastUnits)
{
    Model model;
    IfcReadResult result = IfcReader::read_file(BRENSO_SAMPLE_MODEL, model);
    ASSERT_TRUE(result) << result.message();

    int units = 0;
    int long_units = 0;
    int heavy_units = 0;
    std::set<double> phases;
    for (ObjectId id : model.all_ids()) {
        const ModelObject& unit = *model.find(id);
        // An assembly inside a wall panel has another parent than a storey and is passed over, so
        // 36 assemblies yield 30 units.
        if (unit.type_name != "IfcElementAssembly" || model.find(unit.parent)->type_name != "IfcBuildingStorey")
            continue;
        ++units;
        SCOPED_TRACE(std::string(unit.tag.begin(), unit.tag.end()));
        const Property* weight = unit.find_property(u"Tekla Assembly", u"Assembly/Cast unit weight");
        ASSERT_NE(weight, nullptr);
        EXPECT_EQ(weight->unit, "kg");
        EXPECT_EQ(unit.find_property(u"Tekla Assembly", u"Assembly mark")->text, unit.tag);

        double parts_weight = 0;
        for (ObjectId part_id : model.subtree(id)) {
            const ModelObject& part = *model.find(part_id);
            if (part.type_name == "IfcElementAssembly")
                continue;
            parts_weight += number(part, u"Tekla Quantity", u"Weight");
            phases.insert(number(part, u"Tekla Common", u"Phase"));
            EXPECT_EQ(part.find_property(u"Tekla Common", u"Assembly mark")->text, unit.tag);
            EXPECT_FALSE(part.find_property(u"Tekla Common", u"Profile")->text.empty());
            EXPECT_EQ(part.find_property(u"Tekla Quantity", u"Length")->unit, "mm");
            EXPECT_FALSE(part.geometry.empty());
            EXPECT_NE(part.find_property_set(u"BaseQuantities"), nullptr);
        }
        // Summing doubles rounds, hence a tolerance instead of equality.
        EXPECT_NEAR(parts_weight, weight->number, 1e-6);

        double length = number(unit, u"BaseQuantities", u"Length");
        Box bounds = model.bounds(id);
        // No straight line inside a box is longer than its diagonal, so this holds whichever way
        // the unit points.
        EXPECT_GE(bounds.diagonal(), length);
        // Strictly greater: a unit of exactly 13600 would not count as long.
        long_units += length > 13600 ? 1 : 0;
        heavy_units += weight->number > 20000 ? 1 : 0;
    }
    EXPECT_EQ(units, 30);
    EXPECT_EQ(long_units, 8);
    EXPECT_EQ(heavy_units, 5);
    EXPECT_EQ(phases, (std::set<double>{1, 2, 3, 4}));
    EXPECT_EQ(model.count_of_type("IfcElementAssembly"), 36u);  // six wall panels hold a steel assembly
}

}

// The IFC reader on real exports from structural modelling software (the shared data folder).

#include "platform/viewer/IfcReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

using namespace talmera;

namespace {

const std::filesystem::path kFolder = std::filesystem::path(BRENSO_SHARED_DATA_DIR) / "ifc";

// Each file is read once for all the tests.
const Model* model(const std::string& name)
{
    static std::map<std::string, std::unique_ptr<Model>> models;
    auto& slot = models[name];
    if (slot == nullptr) {
        slot = std::make_unique<Model>();
        IfcReadResult result = IfcReader::read_file((kFolder / name).string(), *slot);
        EXPECT_TRUE(result) << name << ": " << result.message();
    }
    return slot.get();
}

bool is_assembly(const Model& model, ObjectId id) { return model.find(id)->type_name == "IfcElementAssembly"; }

// Assemblies whose parent is not an assembly.
std::vector<ObjectId> cast_units(const Model& model)
{
    std::vector<ObjectId> units;
    for (ObjectId id : model.all_ids()) {
        if (is_assembly(model, id) && !is_assembly(model, model.find(id)->parent))
            units.push_back(id);
    }
    return units;
}

// What a cast unit is made of: everything below it that is not an assembly itself.
std::vector<ObjectId> parts(const Model& model, ObjectId unit)
{
    std::vector<ObjectId> result;
    for (ObjectId id : model.subtree(unit)) {
        if (!is_assembly(model, id))
            result.push_back(id);
    }
    return result;
}

class RealIfcFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::is_directory(kFolder))
            GTEST_SKIP() << "the shared IFC files are absent (" << kFolder.string() << ")";
    }
};

TEST_F(RealIfcFilesTest, CountsAssembliesCastUnitsAndParts)
{
    struct Case {
        const char* file;
        std::size_t assemblies;
        std::size_t units;
        std::size_t parts;
    };
    const Case cases[] = {
        {"MULTICOM-trappen+bordessen.ifc", 45, 9, 114},
        {"MULTICOM-banden.ifc", 118, 94, 118},
        {"IPE240Tekla.ifc", 1, 1, 1},
        {"TeklaModell_v440_noassemblies.ifc", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Model& m = *model(c.file);
        EXPECT_EQ(m.find(m.root_id())->type_name, "IfcProject");
        EXPECT_EQ(m.count_of_type("IfcElementAssembly"), c.assemblies);
        std::vector<ObjectId> units = cast_units(m);
        EXPECT_EQ(units.size(), c.units);
        std::size_t part_count = 0;
        for (ObjectId unit : units)
            part_count += parts(m, unit).size();
        EXPECT_EQ(part_count, c.parts);
        // Every chain of parents ends at the root.
        for (ObjectId id : m.all_ids()) {
            ObjectId top = id;
            while (m.find(top)->parent != 0)
                top = m.find(top)->parent;
            ASSERT_EQ(top, m.root_id());
        }
    }
    // Without assemblies the parts sit in the storey.
    const Model& bridge = *model("TeklaModell_v440_noassemblies.ifc");
    EXPECT_EQ(bridge.find(43)->type_name, "IfcBuildingStorey");
    EXPECT_EQ(bridge.find(43)->children.size(), 28u);
}

TEST_F(RealIfcFilesTest, ReadsPropertyValuesAndUnits)
{
    struct Case {
        const char* file;
        ObjectId id;
        std::u16string set;
        std::u16string property;
        PropertyType type;
        std::u16string text;
        double number;
        std::string unit;
    };
    const Case cases[] = {
        {"MULTICOM-trappen+bordessen.ifc", 32, u"Tekla Assembly", u"Assembly/Cast unit weight", PropertyType::real, u"",
         1164.00388665298, "kg"},
        {"MULTICOM-trappen+bordessen.ifc", 32, u"Tekla Assembly", u"Assembly/Cast unit Mark", PropertyType::text,
         u"TR-02-01", 0, ""},
        {"MULTICOM-trappen+bordessen.ifc", 706, u"Tekla Common", u"Profile", PropertyType::text, u"PL1040*237.9", 0, ""},
        {"MULTICOM-trappen+bordessen.ifc", 706, u"Tekla Common", u"Phase", PropertyType::integer, u"", 1, ""},
        {"MULTICOM-trappen+bordessen.ifc", 706, u"Tekla Quantity", u"Volume", PropertyType::real, u"", 0.361803875867779, "m3"},
        {"MULTICOM-trappen+bordessen.ifc", 706, u"Tekla Quantity", u"Length", PropertyType::real, u"", 2421.46138395637, "mm"},
        {"MULTICOM-trappen+bordessen.ifc", 706, u"BaseQuantities", u"NetWeight", PropertyType::real, u"", 868.32930208267, "kg"},
        {"IPE240Tekla.ifc", 146, u"Pset_BeamCommon", u"IsExternal", PropertyType::boolean, u"", 0, ""},
        {"IPE240Tekla.ifc", 146, u"Additional Properties", u"MAIN_PART", PropertyType::integer, u"", 4908, ""},
        {"IPE240Tekla.ifc", 146, u"Qto_BeamBaseQuantities", u"CrossSectionArea", PropertyType::real, u"", 0.0039, "m2"},
        {"IPE240Tekla.ifc", 146, u"Qto_BeamBaseQuantities", u"NetWeight", PropertyType::real, u"", 105, "kg"},
        {"IPE240Tekla.ifc", 121, u"Pset_ElementAssemblyCommon", u"Status", PropertyType::text, u"NEW", 0, ""},
        {"TeklaModell_v440_noassemblies.ifc", 9146, u"V440", u"V440_Label", PropertyType::text,
         u"Oppleggsbjelke, frittbærende", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " #" + std::to_string(c.id));
        const ModelObject* object = model(c.file)->find(c.id);
        ASSERT_NE(object, nullptr);
        const Property* property = object->find_property(c.set, c.property);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->type, c.type);
        EXPECT_EQ(property->text, c.text);
        EXPECT_NEAR(property->number, c.number, 1e-9);
        EXPECT_EQ(property->unit, c.unit);
    }
    // Names written with the \S\ directive.
    const Model& bridge = *model("TeklaModell_v440_noassemblies.ifc");
    EXPECT_EQ(bridge.find(8913)->name, u"SØYLE");
    EXPECT_EQ(bridge.find(8913)->type_name, "IfcColumn");
}

TEST_F(RealIfcFilesTest, CastUnitWeightsAreTheSumOfTheirParts)
{
    // On the bands the sum is exact. Six of the stair units weigh 1.64 kg more than their
    // exported parts; the file holds nothing more that belongs to them.
    const std::pair<const char*, double> files[] = {{"MULTICOM-banden.ifc", 1e-9}, {"MULTICOM-trappen+bordessen.ifc", 2e-3}};
    for (const auto& [file, tolerance] : files) {
        SCOPED_TRACE(file);
        const Model& m = *model(file);
        for (ObjectId unit : cast_units(m)) {
            const Property* weight = m.find(unit)->find_property(u"Tekla Assembly", u"Assembly/Cast unit weight");
            ASSERT_NE(weight, nullptr);
            double sum = 0;
            for (ObjectId part : parts(m, unit)) {
                if (const Property* part_weight = m.find(part)->find_property(u"Tekla Quantity", u"Weight"))
                    sum += part_weight->number;
            }
            EXPECT_NEAR(sum, weight->number, weight->number * tolerance) << "#" << unit;
        }
    }
}

TEST_F(RealIfcFilesTest, BoundsFitThePartsAndHoldThemInTheirUnits)
{
    for (const char* file : {"MULTICOM-trappen+bordessen.ifc", "MULTICOM-banden.ifc", "TeklaModell_v440_noassemblies.ifc"}) {
        SCOPED_TRACE(file);
        const Model& m = *model(file);
        int measured = 0;
        for (ObjectId id : m.all_ids()) {
            const ModelObject& part = *m.find(id);
            const Property* length = part.find_property(u"Tekla Quantity", u"Length");
            const Property* width = part.find_property(u"Tekla Quantity", u"Width");
            const Property* height = part.find_property(u"Tekla Quantity", u"Height");
            if (length == nullptr || width == nullptr || height == nullptr)
                continue;
            // The part lies in a box of its exported sizes, turned in any way: the axis-aligned
            // bounds span at least that box's diagonal and at most its turned extent.
            double own = std::hypot(length->number, width->number, height->number);
            ASSERT_FALSE(part.geometry.empty()) << "#" << id;
            EXPECT_GE(part.geometry.diagonal(), own * 0.99) << "#" << id;
            EXPECT_LE(part.geometry.diagonal(), own * std::sqrt(3.0)) << "#" << id;
            ++measured;
        }
        EXPECT_GT(measured, 20);
        for (ObjectId unit : cast_units(m)) {
            Box bounds = m.bounds(unit);
            for (ObjectId part : parts(m, unit))
                EXPECT_TRUE(bounds.contains(m.find(part)->geometry)) << "#" << part;
        }
    }
    // The beam of the single assembly: 3600 mm of IPE240, placed 120 mm below its storey.
    const Model& beam = *model("IPE240Tekla.ifc");
    const Box& box = beam.find(146)->geometry;
    EXPECT_NEAR(box.max().x - box.min().x, 3600, 1e-6);
    EXPECT_NEAR(box.max().y - box.min().y, 120, 1e-6);
    EXPECT_NEAR(box.max().z - box.min().z, 240, 1e-6);
    EXPECT_NEAR(box.max().z, 0, 1e-6);
}

}

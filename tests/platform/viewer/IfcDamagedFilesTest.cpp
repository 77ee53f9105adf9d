// The IFC reader on damaged files: reference cycles among representation items, styles,
// placements and parents, and chains far deeper than real files hold.

#include "platform/viewer/IfcReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace talmera;

namespace {

const std::filesystem::path kFolder = std::filesystem::path(BRENSO_TEST_DATA_DIR) / "ifc";

const char kHeader[] = "ISO-10303-21;\n"
                       "HEADER;\n"
                       "FILE_DESCRIPTION(('ViewDefinition [ReferenceView]'),'2;1');\n"
                       "FILE_NAME('damaged.ifc','2024-01-01T00:00:00',(''),(''),'','','');\n"
                       "FILE_SCHEMA(('IFC4'));\n"
                       "ENDSEC;\n"
                       "DATA;\n";
const char kFooter[] = "ENDSEC;\nEND-ISO-10303-21;\n";

// The warning that names the line, or null.
const IfcReadWarning* warning_on(const IfcReadResult& result, std::size_t line)
{
    for (const IfcReadWarning& warning : result.warnings) {
        if (warning.line == line)
            return &warning;
    }
    return nullptr;
}

void expect_box(const Box& box, Vector3d min, Vector3d max)
{
    ASSERT_FALSE(box.empty());
    EXPECT_NEAR(box.min().x, min.x, 1e-9);
    EXPECT_NEAR(box.min().y, min.y, 1e-9);
    EXPECT_NEAR(box.min().z, min.z, 1e-9);
    EXPECT_NEAR(box.max().x, max.x, 1e-9);
    EXPECT_NEAR(box.max().y, max.y, 1e-9);
    EXPECT_NEAR(box.max().z, max.z, 1e-9);
}

// Each cycle is cut where it closes, said once with its line, and the rest of the model stands;
// items shared many times over are walked once.
TEST(IfcDamagedFilesTest, ReferenceCyclesInGeometryAreCutAndNamed)
{
    Model model;
    IfcReadResult result = IfcReader::read_file((kFolder / "reference_cycles.ifc").string(), model);
    ASSERT_TRUE(result) << result.message();
    ASSERT_EQ(model.size(), 7u);

    const IfcReadWarning* boolean = warning_on(result, 14);
    ASSERT_NE(boolean, nullptr);
    EXPECT_NE(boolean->message().find("line 14: #7 (IFCBOOLEANRESULT) refers back to itself"), std::string::npos)
        << boolean->message();
    EXPECT_TRUE(model.find(20)->geometry.empty());

    const IfcReadWarning* placement = warning_on(result, 21);
    ASSERT_NE(placement, nullptr);
    EXPECT_NE(placement->description.find("the placement #16 is placed relative to #15"), std::string::npos)
        << placement->message();
    EXPECT_EQ(result.warnings.size(), 2u);

    expect_box(model.find(21)->geometry, {-100, -200, 0}, {100, 200, 6000});
    // The cycle is read as if its last placement stood in the world: two steps of 100 mm.
    expect_box(model.find(22)->geometry, {100, -200, 0}, {300, 200, 6000});
    expect_box(model.find(23)->geometry, {5, 6, 7}, {5, 6, 7});
    expect_box(model.find(24)->geometry, {-1, -2, -3}, {1, 2, 3});
    // The style that names itself gives no colour.
    EXPECT_EQ(model.find(21)->default_color.red, ModelObject::kDefaultColor.red);
}

TEST(IfcDamagedFilesTest, ParentsInACycleFailTheFileWithTheLineThatClosesIt)
{
    Model model;
    model.add_root(1);
    IfcReadResult result = IfcReader::read_file((kFolder / "aggregation_cycle.ifc").string(), model);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.message(), "line 15: #21 places #10 under #11, which lies below #10: the parents form a cycle");
    EXPECT_EQ(model.all_ids(), (std::vector<ObjectId>{1}));
}

TEST(IfcDamagedFilesTest, ParentsNamedTwiceOrInACycle)
{
    struct Case {
        const char* name;
        const char* data;
        bool read;
        std::size_t line;
        const char* says;
    };
    const char* const kObjects = "#1= IFCPROJECT('p',$,'P',$,$,$,$,$,$);\n"
                                 "#2= IFCELEMENTASSEMBLY('a',$,'A',$,$,$,$,$,$,$);\n"
                                 "#3= IFCELEMENTASSEMBLY('b',$,'B',$,$,$,$,$,$,$);\n"
                                 "#4= IFCBEAM('c',$,'C',$,$,$,$,$);\n";
    const Case cases[] = {
        {"under itself", "#10= IFCRELAGGREGATES('r',$,$,$,#2,(#2));\n", false, 12,
         "#10 places #2 under itself: the parents form a cycle"},
        {"nested into what it holds",
         "#10= IFCRELAGGREGATES('r',$,$,$,#2,(#3));\n#11= IFCRELNESTS('s',$,$,$,#3,(#4));\n"
         "#12= IFCRELNESTS('t',$,$,$,#4,(#2));\n",
         false, 14, "#12 places #2 under #4, which lies below #2: the parents form a cycle"},
        {"two parents", "#10= IFCRELAGGREGATES('r',$,$,$,#2,(#4));\n#11= IFCRELAGGREGATES('s',$,$,$,#3,(#4));\n", true,
         13, "#11 places #4 under #3, but #10 (line 12) already places it under #2; it stays there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model model;
        IfcReadResult result = IfcReader::read(std::string(kHeader) + kObjects + c.data + kFooter, model);
        ASSERT_EQ(static_cast<bool>(result), c.read) << result.message();
        const std::string message = c.read ? (result.warnings.empty() ? "" : result.warnings[0].message()) : result.message();
        EXPECT_EQ(message, "line " + std::to_string(c.line) + ": " + c.says);
        if (c.read) {
            EXPECT_EQ(model.find(4)->parent, 2u);
        }
    }
}

// 50 000 levels of aggregation, five times as deep as any walk used to go, and as many levels of
// placements the other way round: each object stands 1 mm beyond the object it holds. Every
// object stays under its own parent, and nothing takes the stack.
TEST(IfcDamagedFilesTest, ChainsOfAnyDepthArePlacedInFull)
{
    constexpr int kLevels = 50000;
    std::string text = std::string(kHeader) +
                       "#1= IFCPROJECT('p',$,'P',$,$,$,$,$,$);\n"
                       "#2= IFCCARTESIANPOINT((1.,0.,0.));\n"
                       "#3= IFCAXIS2PLACEMENT3D(#2,$,$);\n"
                       "#4= IFCCARTESIANPOINT((0.,0.,0.));\n"
                       "#5= IFCSHAPEREPRESENTATION($,'Body','PointCloud',(#4));\n"
                       "#6= IFCPRODUCTDEFINITIONSHAPE($,$,(#5));\n";
    // Level i: the object #(10 i), its placement #(10 i + 1) and the relationship #(10 i + 2).
    auto id = [](int level, int part) { return "#" + std::to_string(10 * level + part); };
    for (int level = 1; level <= kLevels; ++level) {
        std::string relative_to = level == kLevels ? "$" : id(level + 1, 1);
        text += id(level, 1) + "= IFCLOCALPLACEMENT(" + relative_to + ",#3);\n";
        text += id(level, 0) + "= IFCELEMENTASSEMBLY('g',$,'L',$,$," + id(level, 1) + ",#6,$,$,$);\n";
        text += id(level, 2) + "= IFCRELAGGREGATES('r',$,$,$," + (level == 1 ? "#1" : id(level - 1, 0)) + ",(" +
                id(level, 0) + "));\n";
    }
    text += kFooter;
    Model model;
    IfcReadResult result = IfcReader::read(text, model);
    ASSERT_TRUE(result) << result.message();
    EXPECT_TRUE(result.warnings.empty());
    ASSERT_EQ(model.size(), static_cast<std::size_t>(kLevels) + 1);
    const ObjectId deepest = 10 * kLevels;
    EXPECT_EQ(model.find(deepest)->parent, deepest - 10);
    int depth = 0;
    for (ObjectId at = deepest; at != model.root_id(); at = model.find(at)->parent)
        ++depth;
    EXPECT_EQ(depth, kLevels);
    expect_box(model.find(10)->geometry, {kLevels, 0, 0}, {kLevels, 0, 0});
    expect_box(model.find(deepest)->geometry, {1, 0, 0}, {1, 0, 0});
}

}

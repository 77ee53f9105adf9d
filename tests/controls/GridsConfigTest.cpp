/*
 * Exercises the grid layout configuration through real files and in-memory copies. Each test
 * builds a config object, fills its grids and their columns, then checks what is written, read
 * back or copied. Written files are compared as raw bytes, so property order, formatting and the
 * omission of defaults all count as part of the format. Grids and columns are reached through
 * pointers that the tests never free; only the config itself is held by an owning pointer.
 */
#include "controls/GridsConfig.h"

#include "common/KvBuff.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

using GridsConfigPtr = std::unique_ptr<config::GridsConfig, TObjectFree>;

std::string read_file(const fs::path& path)
{
    // Binary mode stops newline translation, so the comparisons see the exact bytes on disk. A
    // file that cannot be opened yields an empty string rather than an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

GridsConfigPtr open(const fs::path& path)
{
    return GridsConfigPtr(make_object<config::GridsConfig>(UTF8ToString(path.string())));
}

// Columns keep the order of these calls, which the tests rely on when they fetch one by index: the
// third call in the first test is read back as getColumn(2).
void add_column(config::Grid* grid, const char* id, int width, bool hidden)
{
    config::Column* column = grid->Columns()->Add();
    column->SetId(id);
    column->SetWidth(width);
    column->SetHidden(hidden);
}

const fs::path kGolden = fs::path(BRENSO_TEST_DATA_DIR) / "controls" / "grids.xml";

TEST(GridsConfigTest, LayoutsAreWrittenAsTheGoldenFileWithoutDefaultsAndReadBack)
{
    // Declared before any config so that it is destroyed after them, which keeps the directory in
    // place while a config still uses its path.
    test_support::TemporaryFolder folder;
    fs::path path = folder.path() / "grids.xml";
    {
        // The inner scope ends the config's life before the file is read. No save is called here,
        // so the comparison below also covers writing without an explicit save_config.
        GridsConfigPtr config = open(path);
        config::Grid* transports = config->Grids()->Add(u"transports");
        add_column(transports, "number", 40, false);
        add_column(transports, "weight", 0, true);
        add_column(transports, "name", 180, false);
        // Differs from the first name only in the case of one letter, and must still be a separate
        // grid.
        config::Grid* trucks = config->Grids()->Add(u"Transports");
        trucks->SetAlignCol(false);
        trucks->SetOneLineList(true);
        add_column(trucks, "id", 0, false);
        config->Grids()->Add(u"");
    }
    EXPECT_EQ(read_file(path), read_file(kGolden));

    GridsConfigPtr config = open(kGolden);
    config::Grids* grids = config->Grids();
    // ASSERT is used where later lines index or dereference the result, so a failure ends the test
    // instead of crashing it.
    ASSERT_EQ(grids->Count(), 3);
    config::Grid* transports = grids->FindGridConfig(u"transports");
    config::Grid* trucks = grids->FindGridConfig(u"Transports");
    ASSERT_NE(transports, nullptr);
    ASSERT_NE(trucks, nullptr);
    EXPECT_NE(transports, trucks);
    EXPECT_EQ(grids->FindGridConfig(u"TRANSPORTS"), nullptr);
    ASSERT_EQ(transports->Columns()->Count(), 3);
    EXPECT_EQ(transports->Columns()->getColumn(2)->Id(), AnsiString("name"));
    EXPECT_EQ(transports->findColumnById("name")->Width(), 180);
    EXPECT_TRUE(transports->findColumnById("weight")->Hidden());
    EXPECT_EQ(transports->findColumnById("Name"), nullptr);
    EXPECT_TRUE(transports->AlignCol());
    EXPECT_FALSE(trucks->AlignCol());
    EXPECT_TRUE(trucks->OneLineList());
    EXPECT_FALSE(trucks->AlignColFixed());
    EXPECT_EQ(grids->getGrid(2)->Name(), UnicodeString());
    config->save_config(UTF8ToString((folder.path() / "copy.xml").string()));
}

TEST(GridsConfigTest, AssigningCopiesTheItemsIntoTheOwnCollections)
{
    GridsConfigPtr source = open({});
    config::Grid* grid = source->Grids()->Add(u"g");
    add_column(grid, "a", 10, false);
    GridsConfigPtr copy = open({});
    copy->setGrids(source->Grids());
    ASSERT_EQ(copy->Grids()->Count(), 1);
    config::Grid* copied = copy->Grids()->getGrid(0);
    // Distinct collection pointers show that the columns were copied, not shared, so either config
    // can be destroyed first.
    EXPECT_NE(copied->Columns(), grid->Columns());
    EXPECT_EQ(copied->findColumnById("a")->Width(), 10);
    // The source now holds "first" and "a" while the copy still holds only "a". Assignment must
    // replace rather than append: the copy ends with 2 columns, not 3.
    grid->Columns()->Insert(0)->SetId("first");
    copied->setColumns(grid->Columns());
    EXPECT_EQ(copied->Columns()->getColumn(0)->Id(), AnsiString("first"));
    EXPECT_EQ(copied->Columns()->Count(), 2);
}

TEST(GridsConfigTest, AMissingOrUnreadableFileLeavesNoLayouts)
{
    test_support::TemporaryFolder folder;
    // The text stops inside an open Item, so the parser meets a grid that has begun but never
    // closes; no partial grid may remain.
    fs::path broken = folder.write("grids.xml", "<Object><Property Name=\"Grids\" Type=\"14\"><Items><Item>");
    EXPECT_EQ(open(broken)->Grids()->Count(), 0);
    EXPECT_EQ(open(folder.path() / "none.xml")->Grids()->Count(), 0);
}


TEST(GridsConfigTest, ACopyOfLayoutsOffEveryDefaultSavesAsItsSource)
{
    test_support::TemporaryFolder folder;
    GridsConfigPtr source = open({});
    config::Grid* grid = source->Grids()->Add(u"parts");
    grid->SetAlignCol(false);
    grid->SetAlignColFixed(true);
    grid->SetOneLineList(true);
    // 70000 exceeds the signed 16-bit maximum of 32767, while -3 below fits, so the two widths
    // exercise both stored integer types.
    add_column(grid, "mass", 70000, true);
    add_column(grid, "name", -3, false);
    add_column(grid, "note", 0, true);
    source->Grids()->Add(u"second");

    GridsConfigPtr copy = open({});
    copy->setGrids(source->Grids());
    ASSERT_EQ(copy->Grids()->Count(), 2);
    config::Grid* copied = copy->Grids()->getGrid(0);
    EXPECT_TRUE(copied->findColumnById("mass")->Hidden());
    EXPECT_FALSE(copied->findColumnById("name")->Hidden());
    EXPECT_TRUE(copied->AlignColFixed());

    const fs::path sourcePath = folder.path() / "source.xml";
    const fs::path copyPath = folder.path() / "copy.xml";
    source->save_config(UTF8ToString(sourcePath.string()));
    copy->save_config(UTF8ToString(copyPath.string()));
    const std::string saved = read_file(sourcePath);
    // Comparing whole files catches a field lost in copying even when no check above names it.
    EXPECT_EQ(read_file(copyPath), saved);
    // Every field is off its default, so each is written; a width past 16 bits takes type 4.
    for (const char* written : {"<Property Name=\"Width\" Type=\"4\">70000</Property>",
                                "<Property Name=\"Width\" Type=\"2\">-3</Property>",
                                "<Property Name=\"Hidden\" Type=\"9\">1</Property>",
                                "<Property Name=\"AlignCol\" Type=\"8\">0</Property>",
                                "<Property Name=\"AlignColFixed\" Type=\"9\">1</Property>",
                                "<Property Name=\"OneLineList\" Type=\"9\">1</Property>"})
        EXPECT_NE(saved.find(written), std::string::npos) << written;
}

// Look-ups answer the first match, byte for byte and case counting; a collection handed back to
// its own owner keeps its items.
TEST(GridsConfigTest, LookUpsAnswerTheFirstMatchAndSelfAssignmentKeepsTheItems)
{
    GridsConfigPtr config = open({});
    config::Grid* first = config->Grids()->Add(u"parts");
    config::Grid* second = config->Grids()->Add(u"parts");
    EXPECT_EQ(config->Grids()->FindGridConfig(u"parts"), first);
    EXPECT_NE(first, second);
    // Two columns share an id but differ in width, so the result tells which one was found: 10
    // means the first, 20 the second.
    add_column(first, "mass", 10, false);
    add_column(first, "mass", 20, true);
    EXPECT_EQ(first->findColumnById("mass")->Width(), 10);
    EXPECT_EQ(first->Columns()->findColumnById("mass"), first->Columns()->getColumn(0));
    EXPECT_EQ(first->findColumnById("Mass"), nullptr);

    // Source and destination are the same collection here. Clearing the destination before copying
    // would also empty the source and leave 0 columns instead of 2.
    first->setColumns(first->Columns());
    EXPECT_EQ(first->Columns()->Count(), 2);
    config->setGrids(config->Grids());
    EXPECT_EQ(config->Grids()->Count(), 2);
    // The grid is fetched again by index because the test does not assume that the earlier pointer
    // survives the assignment. Checking its columns shows that nested items are kept too.
    EXPECT_EQ(config->Grids()->getGrid(0)->Columns()->Count(), 2);
}

}

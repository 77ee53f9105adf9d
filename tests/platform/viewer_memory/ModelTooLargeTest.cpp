// A model whose reading asks for more memory than there is: the open fails with a message naming
// the file, and the model read before stays. The memory runs out through an operator new that
// refuses large blocks while a case asks it to.

#include "platform/testing/TemporaryFolder.h"
#include "platform/viewer/IfcReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

namespace {

std::size_t g_largest_block = 0;  // 0: no limit

void* allocate(std::size_t size)
{
    if (g_largest_block != 0 && size > g_largest_block)
        throw std::bad_alloc();
    if (void* block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

class LargestBlock {
public:
    explicit LargestBlock(std::size_t bytes) { g_largest_block = bytes; }
    ~LargestBlock() { g_largest_block = 0; }
    LargestBlock(const LargestBlock&) = delete;
    LargestBlock& operator=(const LargestBlock&) = delete;
};

const char* const kHead = "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n"
                          "#1= IFCPROJECT('x',$,'P',$,$,$,$,$,$);\n";
const char* const kTail = "ENDSEC;\nEND-ISO-10303-21;\n";

}

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace talmera {
namespace {

TEST(ModelTooLargeTest, FailsNamingTheFileAndKeepsTheModelItHad)
{
    test_support::TemporaryFolder folder;
    auto small = folder.write("small.ifc", std::string(kHead) +
                                               "#2= IFCSITE('y',$,'S',$,$,$,$,$,.ELEMENT.,$,$,$,$,$);\n"
                                               "#3= IFCRELAGGREGATES('z',$,$,$,#1,(#2));\n" +
                                               kTail);
    // An assembly whose name alone is larger than any block the memory can give.
    std::string name(4 * 1024 * 1024, 'A');
    auto large = folder.write("large.ifc", std::string(kHead) + "#2= IFCELEMENTASSEMBLY('a',$,'" + name +
                                               "',$,$,$,$,'U-1',.FACTORY.,.NOTDEFINED.);\n"
                                               "#3= IFCRELAGGREGATES('z',$,$,$,#1,(#2));\n" +
                                               kTail);

    Model model;
    ASSERT_TRUE(IfcReader::read_file(small.string(), model));
    ASSERT_EQ(model.size(), 2u);

    IfcReadResult result;
    {
        LargestBlock limit(1024 * 1024);
        result = IfcReader::read_file(large.string(), model);
    }
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find(large.string()), std::string::npos) << result.message();
    EXPECT_NE(result.message().find("memory"), std::string::npos) << result.message();
    EXPECT_EQ(model.size(), 2u);
    EXPECT_NE(model.find(2), nullptr);

    // With the memory back, the same file reads.
    ASSERT_TRUE(IfcReader::read_file(large.string(), model));
}

}
}

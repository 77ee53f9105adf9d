// Folder searches with Windows wildcards and the attribute rules.

#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TSearchRec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

// Collects the names of a whole search. FindFirst and FindNext return 0 for as long as there is a
// match, and any other value ends the loop. The set makes the result independent of the order in
// which the folder lists its entries, and FindClose runs even if nothing matched.
std::set<std::string> found(const std::filesystem::path& folder, const std::string& pattern, int attributes)
{
    std::set<std::string> names;
    TSearchRec record;
    UnicodeString path = UTF8ToString((folder / pattern).string());
    for (int result = FindFirst(path, attributes, record); result == 0; result = FindNext(record))
        names.insert(UTF8Encode(record.Name));
    FindClose(record);
    return names;
}

TEST(SearchTest, WildcardsAndAttributes)
{
    test_support::TemporaryFolder folder;
    // Two names differ only in case, so the test needs a file system that keeps them apart.
    for (const char* name : {"plan.xml", "plan.XML", "plan", "plan.xml.bak", "a1.txt", "a22.txt", ".hidden"})
        folder.write(name, "x");
    std::filesystem::create_directory(folder.path() / "sub.d");

    struct Case {
        const char* pattern;
        int attributes;
        std::set<std::string> expected;
    };
    // "*.*" also matches a name without a dot, and "plan." matches only the name without an
    // extension. Attributes add to the plain files: 0 leaves out hidden files and folders,
    // faHidden brings in the name with a leading dot, faDirectory the folder. Letter case counts.
    const Case cases[] = {
        {"*.xml", 0, {"plan.xml"}},
        {"*.*", 0, {"plan.xml", "plan.XML", "plan", "plan.xml.bak", "a1.txt", "a22.txt"}},
        {"plan.", 0, {"plan"}},
        {"a?.txt", 0, {"a1.txt"}},
        {"a*.txt", 0, {"a1.txt", "a22.txt"}},
        {"*", faHidden, {"plan.xml", "plan.XML", "plan", "plan.xml.bak", "a1.txt", "a22.txt", ".hidden"}},
        {"sub*", 0, {}},
        {"sub*", faDirectory, {"sub.d"}},
        {"plan.xml", 0, {"plan.xml"}},
        {"PLAN.XML", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(found(folder.path(), c.pattern, c.attributes), c.expected);
    }

    TSearchRec record;
    // Failures are told apart by Windows error codes: 3 for a folder that does not exist, 2 for no
    // match in an existing one, and 18 below when the matches run out.
    EXPECT_EQ(FindFirst(UTF8ToString((folder.path() / "none" / "*").string()), 0, record), 3);
    EXPECT_EQ(FindFirst(UTF8ToString((folder.path() / "*.none").string()), 0, record), 2);
    ASSERT_EQ(FindFirst(UTF8ToString((folder.path() / "a22.txt").string()), 0, record), 0);
    EXPECT_EQ(record.Size, 1);
    EXPECT_EQ(record.Attr, faArchive);
    EXPECT_EQ(FindNext(record), 18);
    FindClose(record);
}

}

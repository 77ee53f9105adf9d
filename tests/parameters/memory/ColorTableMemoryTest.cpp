// The colour table costs memory in proportion to its text, whatever the shape of its lines: the
// bytes held through operator new are counted, and their peak while the table is read is held
// against the file's size.

#include "parameters/StatusColorTable.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/UnicodeString.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::size_t g_held = 0;
std::size_t g_peak = 0;

void* allocate(std::size_t size)
{
    void* block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr)
        throw std::bad_alloc();
    g_held += malloc_usable_size(block);
    g_peak = std::max(g_peak, g_held);
    return block;
}

void release(void* block)
{
    if (block == nullptr)
        return;
    g_held -= malloc_usable_size(block);
    std::free(block);
}

}

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }

namespace {

std::string repeated(std::string_view text, std::size_t times)
{
    std::string all;
    for (std::size_t i = 0; i < times; ++i)
        all += text;
    return all;
}

// The text of the table is kept in UTF-16, two bytes a byte of the file, and each row's start in
// four bytes: a file of bare line ends, a row a byte, holds six times the file; one string a field
// held 18 times the file of one-letter fields.
TEST(ColorTableMemoryTest, ReadingTheTableHoldsItsTextAndFourBytesARow)
{
    constexpr std::size_t kSize = 4 << 20;
    struct Case {
        const char* what;
        std::string line;
        std::size_t fields;  // of the first row
    };
    const Case cases[] = {
        {"long lines of one-letter fields", repeated("a;", 511) + "a\n", 512},
        {"one-letter fields", "a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q;r;s;t;u;v;w;x;y;z\n", 26},
        {"a one-letter field a line", "a\n", 1},
        {"bare line ends", "\n", 0},
    };
    test_support::TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string content;
        content.reserve(kSize);
        while (content.size() + c.line.size() <= kSize)
            content += c.line;
        const auto path = folder.write("coloring.csv", content);
        const std::size_t rows = content.size() / c.line.size();
        content = std::string();

        StatusColorTable table(nullptr);
        const std::size_t before = g_held;
        g_peak = g_held;
        table.readColorTable(UnicodeString(path.u16string()));
        const std::size_t size = rows * c.line.size();
        // While the file is read its bytes and their text are held, then the text and the rows.
        EXPECT_LE(g_peak - before, std::max(3 * size, 2 * size + 4 * rows) + (64 << 10))
            << "peak " << static_cast<double>(g_peak - before) / static_cast<double>(size) << " times the file";

        ASSERT_EQ(table.rowCount(), rows);
        std::vector<std::u16string_view> fields;
        table.rowFields(rows - 1, fields, 3);
        EXPECT_EQ(fields.size(), std::min<std::size_t>(c.fields, 3));
    }
}

}

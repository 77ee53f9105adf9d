#include "core/IdIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct IdIndexCase {
    const char* name;
    std::uint64_t first;
    std::uint64_t last;
    std::size_t count;
};

// Dense ids take the direct table, sparse ones the hash table; ids outside the covered run and
// ids next to its ends go to the hash table beside it.
const IdIndexCase kCases[] = {
    {"dense", 100, 199, 100},
    {"sparse", 100, 1'000'000'000, 4},
    {"nothing covered", 1, 0, 0},
};

}

TEST(IdIndexTest, AnswersTheFirstPositionOfEveryIdAndNothingForOthers)
{
    const std::vector<std::uint64_t> ids = {100, 199, 150, 0, 99, 200, 1'000'000'000, ~std::uint64_t{0}, 150};
    for (const IdIndexCase& c : kCases) {
        SCOPED_TRACE(c.name);
        utils::IdIndex index;
        index.cover(c.first, c.last, c.count);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            auto [position, added] = index.insert(ids[i], static_cast<std::uint32_t>(i));
            EXPECT_EQ(added, i != 8) << ids[i];
            EXPECT_EQ(*position, i != 8 ? i : 2u);
        }
        EXPECT_EQ(index.size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) {
            const std::uint32_t* position = index.find(ids[i]);
            ASSERT_NE(position, nullptr) << ids[i];
            EXPECT_EQ(*position, i);
        }
        for (std::uint64_t absent : {101u, 198u, 1u, 201u})
            EXPECT_EQ(index.find(absent), nullptr) << absent;
    }
}

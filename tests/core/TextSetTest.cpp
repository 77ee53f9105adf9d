#include "core/TextSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TextSetTest, KeepsEachTextOnceInTheOrderFirstAdded)
{
    // Enough texts to grow the table several times, an empty one among them, each added twice.
    std::vector<std::u16string> texts;
    for (int i = 0; i < 1000; ++i) {
        std::string digits = std::to_string(i);
        texts.push_back(u"P-" + std::u16string(digits.begin(), digits.end()));
    }
    texts[500].clear();
    TextSet set;
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::u16string& text : texts)
            EXPECT_EQ(set.add(text), pass == 0) << "pass " << pass << ", text " << &text - texts.data();
    }
    ASSERT_EQ(set.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(set.view(i), texts[i]);
        EXPECT_EQ(std::u16string_view(set.at(i)), texts[i]) << "ended by a NUL";
    }

    // A text is compared whole and as written: a longer one or another case is another text.
    EXPECT_TRUE(set.add(u"P-1 "));
    EXPECT_TRUE(set.add(u"p-1"));
    EXPECT_FALSE(set.add(std::u16string_view(u"P-10", 3)));

    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_TRUE(set.add(u"P-1"));
    EXPECT_EQ(set.view(0), u"P-1");

    // Two texts whose hashes agree in the 32 bits kept beside each text, and that start their
    // search at the same place, are still two texts.
    set.clear();
    EXPECT_TRUE(set.add(u"UT1NLKY5"));
    EXPECT_TRUE(set.add(u"SSHC5T1N"));
    EXPECT_EQ(set.size(), 2u);
}

#include "host/RootElement.h"
#include "platform/testing/TextStreams.h"
#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// A number attribute of the plan's documents is read up to 64 characters: blanks or leading zeros
// that fill it exactly leave the number as it is, one character more refuses it.
TEST(RootElementTest, ANumberAttributeIsReadUpToItsLimitAndRefusedPastIt)
{
    struct Case {
        const char* what;
        std::string text;
        bool read;
        std::uint64_t value;
    };
    const std::string largest = "18446744073709551615";
    const Case cases[] = {
        {"blanks to the limit", std::string(31, ' ') + "12" + std::string(31, ' '), true, 12},
        {"zeros to the limit", std::string(62, '0') + "12", true, 12},
        {"largest with zeros and blanks", " " + std::string(43, '0') + largest, true, 18446744073709551615ull},
        {"one blank past", std::string(32, ' ') + "12" + std::string(31, ' '), false, 0},
        {"one zero past", std::string(63, '0') + "12", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.text.size(), c.read ? 64u : 65u);
        const xml::RootElement read =
            xml::read_root(stream_of("<Plan mark=\"" + c.text + "\"/>").get(), u"Plan");
        ASSERT_TRUE(read);
        std::uint64_t value = 0;
        if (c.read) {
            EXPECT_NO_THROW(value = xml::number_attribute(read.node, u"mark").ToUInt64());
            EXPECT_EQ(value, c.value);
        } else {
            EXPECT_THROW(value = xml::number_attribute(read.node, u"mark").ToUInt64(), EConvertError);
        }
    }
}

// The reader takes the document element only under the exact name asked for; a document of
// another kind, or one whose name differs only in case or by a suffix, is no document of this kind.
TEST(RootElementTest, ADocumentElementOfAnotherNameIsRefused)
{
    struct Case {
        const char* text;
        bool taken;
    };
    const Case cases[] = {
        {"<Plan><Truck/></Plan>", true},
        {"<Trucks><Truck/></Trucks>", false},
        {"<plan><Truck/></plan>", false},
        {"<Plans><Truck/></Plans>", false},
        {"<Pla/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const xml::RootElement read = xml::read_root(stream_of(c.text).get(), u"Plan");
        EXPECT_EQ(static_cast<bool>(read), c.taken);
        EXPECT_EQ(static_cast<bool>(read.node), c.taken);
        if (c.taken) {
            EXPECT_TRUE(read.node.ChildNodes().FindNode(u"Truck"));
        }
    }
}

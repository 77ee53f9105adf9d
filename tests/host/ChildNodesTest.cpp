/*
 * Checks how values are read from and written to the named child elements of an XML node through
 * xml::ChildNodes. The fixture parses a small document from memory and binds an accessor to its
 * root; a test then reads into variables that already hold presets, or writes and looks at the
 * resulting tree. What a read leaves in its variable is the main evidence, so presets are chosen
 * to differ from the value expected after a successful read wherever the two must be told apart.
 * The last test sets a strict accessor beside the plain one on the same root.
 */
#include "host/ChildNodes.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/xmldom/XMLDocument.h"
#include "platform/xmldom/XMLErrors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// A document whose root holds the given child elements, and an accessor bound to the root.
class ChildNodesTest : public ::testing::Test {
protected:
    // The children are pasted in as raw XML, so they must be well formed and already escaped. A
    // test may call this repeatedly: each call replaces the document and binds m_values again.
    void load(const std::string& children)
    {
        std::string xml = "<root>" + children + "</root>";
        TMemoryStream stream;
        stream.WriteBuffer(xml.data(), static_cast<std::int64_t>(xml.size()));
        // Writing leaves the stream position at the end, so without the rewind the parser would
        // find nothing to read.
        stream.SetPosition(0);
        m_document.LoadFromStream(&stream);
        // Binding has to follow the parse, since the root element exists only from then on.
        m_values.setNode(m_document.DocumentElement());
    }

    // Counts direct children only, by exact name, so a test can tell a changed child from an
    // appended one.
    int count(const char16_t* name) const
    {
        int found = 0;
        IXMLNodeList children = m_document.DocumentElement().ChildNodes();
        for (int i = 0; i < children.Count(); ++i)
            found += children[i].NodeName() == UnicodeString(name);
        return found;
    }

    IXMLDocument m_document;
    xml::ChildNodes m_values;
};

}

TEST_F(ChildNodesTest, ReadsKeepThePresetWhenTheChildIsMissingEmptyOrUnreadable)
{
    struct Case {
        const char* children;
        // What the reads leave of the presets 7 and "preset"; booleans stay true throughout.
        int number;
        std::uint64_t id;
        const char16_t* text;
    };
    // 5000000000 exceeds both 32-bit types, so the int keeps 7 while the 64-bit id takes it. -1
    // goes the other way: the int takes it and the unsigned id keeps 7.
    const Case cases[] = {
        {"", 7, 7, u"preset"},
        {"<x/>", 7, 7, u""},
        {"<x></x>", 7, 7, u""},
        {"<x>abc</x>", 7, 7, u"abc"},
        {"<x>5000000000</x>", 7, 5000000000u, u"5000000000"},  // beyond 32 bits
        {"<x>-1</x>", -1, 7, u"-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        load(c.children);
        // Presets are set afresh for each row, so a value read in one row cannot pass for a kept
        // preset in the next.
        int i = 7;
        unsigned u = 7;
        bool b = true;
        std::uint64_t id = 7;
        UnicodeString text = u"preset";
        m_values.tryGetInt("x", i);
        m_values.tryGetUInt("x", u);
        m_values.tryGetBool("x", b);
        m_values.tryGetId("x", id);
        m_values.tryGetText("x", text);
        EXPECT_EQ(i, c.number);
        // No row holds a number from 0 to 4294967295: -1 lies below that range and 5000000000
        // above it.
        EXPECT_EQ(u, 7u);
        EXPECT_TRUE(b);
        EXPECT_EQ(id, c.id);
        // Text differs from the numbers on an empty child: the child is there, so its empty text
        // replaces the preset, and only a missing child keeps it.
        EXPECT_EQ(text, UnicodeString(c.text));
    }
}

TEST_F(ChildNodesTest, BooleansReadWordsInAnyCaseAndNumbers)
{
    const std::pair<const char*, bool> cases[] = {{"TRUE", true}, {"true", true}, {"1", true},  {"-5", true},
                                                  {"False", false}, {"0", false}, {" true ", true}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        load(std::string("<b>") + text + "</b>");
        // Starting from the opposite value makes a read that changes nothing fail the check.
        bool value = !expected;
        m_values.tryGetBool("b", value);
        EXPECT_EQ(value, expected);
    }
    // "yes" is neither of the two words nor a number, so the preset true must survive rather than
    // turn false.
    load("<b>yes</b>");
    bool value = true;
    m_values.tryGetBool("b", value);
    EXPECT_TRUE(value);
}

TEST_F(ChildNodesTest, WritesValuesAsTheirTextAndReadsThemBack)
{
    load("");
    // 2^64 - 1 does not fit a signed 64-bit integer, so a conversion through one would show in the
    // text or on reading back.
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
    m_values.setBool("b", true);
    m_values.setId("id", kLargest);
    m_values.setInt("n", -3);
    m_values.setUInt("u", 4294967295u);
    // Outer blanks, letters beyond ASCII and markup characters must all survive unchanged, with no
    // trimming.
    m_values.setText("t", u"  Łódź <&> ");
    IXMLNode root = m_document.DocumentElement();
    EXPECT_EQ(root.GetChildValue(u"b").Text(), UnicodeString(u"true"));
    EXPECT_EQ(root.GetChildValue(u"id").Text(), UnicodeString(u"18446744073709551615"));
    EXPECT_EQ(root.GetChildValue(u"n").Text(), UnicodeString(u"-3"));

    std::uint64_t id = 0;
    unsigned u = 0;
    int n = 0;
    UnicodeString t;
    m_values.tryGetId("id", id);
    m_values.tryGetUInt("u", u);
    m_values.tryGetInt("n", n);
    m_values.tryGetText("t", t);
    EXPECT_EQ(id, kLargest);
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(n, -3);
    EXPECT_EQ(t, UnicodeString(u"  Łódź <&> "));
}

TEST_F(ChildNodesTest, SetChangesTheFirstChildWhileAddIdAlwaysAppends)
{
    load("<x>1</x><x>2</x>");
    int first = 0;
    m_values.tryGetInt("x", first);
    EXPECT_EQ(first, 1);
    m_values.setInt("x", 9);
    EXPECT_EQ(m_document.DocumentElement().ChildNodes()[0].Text(), UnicodeString(u"9"));
    EXPECT_EQ(m_document.DocumentElement().ChildNodes()[1].Text(), UnicodeString(u"2"));

    // The first call creates the child and the second finds it, so one remains; addId below leaves
    // two even for equal ids.
    m_values.setInt("n", -3);
    m_values.setInt("n", -3);
    EXPECT_EQ(count(u"n"), 1);
    m_values.addId("id", 5);
    m_values.addId("id", 5);
    EXPECT_EQ(count(u"id"), 2);
}

TEST_F(ChildNodesTest, EnumsTravelAsIntegers)
{
    enum class SortType { None = 0, ByName = 2 };
    load("");
    m_values.setEnum("sort", SortType::ByName);
    SortType read = SortType::None;
    m_values.tryGetEnum("sort", read);
    EXPECT_EQ(read, SortType::ByName);
}

TEST_F(ChildNodesTest, UnboundOrNullNameDoesNothing)
{
    xml::ChildNodes unbound;
    int value = 7;
    unbound.tryGetInt("x", value);
    unbound.setInt("x", 1);
    unbound.addId("x", 1);
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(unbound.findChild("x"));

    load("<x>1</x>");
    // value still holds 7 from the unbound reads, so one variable serves both halves.
    m_values.tryGetInt(nullptr, value);
    m_values.setInt(nullptr, 2);
    m_values.addId(nullptr, 2);
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(m_values.findChild(nullptr));
    // The count proves that neither setInt nor addId created an element for the null name.
    EXPECT_EQ(m_document.DocumentElement().ChildNodes().Count(), 1);
}

TEST_F(ChildNodesTest, FindChildStepsIntoNestedElements)
{
    load("<Items><Item><id>4</id></Item></Items>");
    // An accessor can be bound to any element, so nested data is read by stepping down and binding
    // a new one there.
    xml::ChildNodes item(m_values.findChild("Items").ChildNodes().FindNode(u"Item"));
    std::uint64_t id = 0;
    item.tryGetId("id", id);
    EXPECT_EQ(id, 4u);
    // Element names are matched with their case, as XML does.
    EXPECT_FALSE(m_values.findChild("items"));
}

TEST_F(ChildNodesTest, InvalidNamesReachTheCaller)
{
    // Blanks are not allowed in an element name. Unlike a null name, which is ignored, this one
    // must raise.
    load("");
    EXPECT_THROW(m_values.setInt("not a name", 1), EXMLDocError);
}

// A strict read raises only for a child that is there and does not convert: a missing child (a
// sibling whose name it begins included) keeps the preset, and only the first child of the name
// counts. The plain read never raises.
TEST_F(ChildNodesTest, AStrictReadRaisesOnlyForAChildThatIsThereAndDoesNotConvert)
{
    struct Case {
        const char* children;
        bool raises;  // on a strict read
        int value;    // what a read that does not raise leaves of the preset 7
    };
    const Case cases[] = {
        {"", false, 7},
        {"<xY>abc</xY>", false, 7},
        {"<y>abc</y>", false, 7},
        {"<x>5</x>", false, 5},
        {"<xY>abc</xY><x>5</x>", false, 5},
        {"<x>5</x><x>abc</x>", false, 5},
        {"<x/>", true, 7},
        {"<x><y>5</y></x>", true, 7},
        {"<x>abc</x>", true, 7},
        {"<x>abc</x><x>5</x>", true, 7},
        {"<xY>5</xY><x>abc</x>", true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        load(c.children);
        const xml::ChildNodes strict = xml::ChildNodes::strict(m_document.DocumentElement());
        int number = 7;
        unsigned u = 7;
        std::uint64_t id = 7;
        bool b = false;
        if (c.raises) {
            // A plain EXPECT_THROW would not give access to the message, which is checked here.
            // Pos counts from 1, so 1 means the message begins with the quoted child name.
            try {
                strict.tryGetInt("x", number);
                ADD_FAILURE() << "no error";
            } catch (const EConvertError& error) {
                EXPECT_EQ(error.Message().Pos(u"\"x\""), 1) << "the error names the child";
            }
            EXPECT_THROW(strict.tryGetUInt("x", u), EConvertError);
            EXPECT_THROW(strict.tryGetId("x", id), EConvertError);
            EXPECT_THROW(strict.tryGetBool("x", b), EConvertError);
        } else {
            EXPECT_NO_THROW(strict.tryGetInt("x", number));
            EXPECT_NO_THROW(strict.tryGetUInt("x", u));
            EXPECT_NO_THROW(strict.tryGetId("x", id));
            EXPECT_NO_THROW(strict.tryGetBool("x", b));
        }
        // These checks also run after a raise: the failed reads must have left their variables at
        // the preset.
        EXPECT_EQ(number, c.value);
        EXPECT_EQ(u, static_cast<unsigned>(c.value));
        EXPECT_EQ(id, static_cast<std::uint64_t>(c.value));
        // The preset is false, so b turns true only in the rows where 5 is read.
        EXPECT_EQ(b, c.value != 7) << "5 reads as true";

        int plain = 7;
        EXPECT_NO_THROW(m_values.tryGetInt("x", plain));
        EXPECT_EQ(plain, c.value);
    }
}

// The exchange-file reader: values, string directives, and faults with their lines.

#include "platform/viewer/StepReader.h"

#include <gtest/gtest.h>

#include <string>

using talmera::StepFile;
using talmera::StepReader;
using talmera::StepValue;

namespace {

std::string exchange_file(const std::string& data)
{
    return "ISO-10303-21;\n"
           "HEADER;\n"
           "FILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');\n"
           "FILE_SCHEMA(('IFC2X3'));\n"
           "ENDSEC;\n"
           "DATA;\n" +
           data + "ENDSEC;\nEND-ISO-10303-21;\n";
}

TEST(StepReaderTest, ReadsValuesOfEveryKind)
{
    // The file refers to its text, which stays here.
    const std::string text = "\xEF\xBB\xBF" + exchange_file("#1= IFCCARTESIANPOINT((0.,-1.5E+003,2));\n"
                                                             "/* a comment */ #2=IFCTHING(#1,$,*,.T.,(),IFCLABEL('x'),\"0FF\");\n"
                                                             "#3= (IFCA(1) IFCB('b'));\n");
    StepFile file;
    auto result = StepReader::read(text, file);
    ASSERT_TRUE(result) << result.message();
    EXPECT_EQ(file.schemas, std::vector<std::string>{"IFC2X3"});
    // FILE_SCHEMA stands on the fourth line; the byte order mark in front of the text adds no
    // line.
    EXPECT_EQ(file.schema_line, 4u);
    std::vector<talmera::StepId> order;
    for (const talmera::StepInstance& instance : file.instances())
        order.push_back(file.id(instance));
    // The ids ascend in the text, so this expectation holds for file order and for id order alike.
    ASSERT_EQ(order, (std::vector<talmera::StepId>{1, 2, 3}));

    talmera::StepRecord point_record = file.read(*file.find(1));
    auto point = point_record.list(0);
    ASSERT_EQ(point.size(), 3u);
    // A decimal point makes a number real even with no digits after it, as in "0."; the plain "2"
    // below stays an integer.
    EXPECT_EQ(point[0].kind(), StepValue::Kind::real);
    EXPECT_EQ(point[1].real(), -1500.0);
    EXPECT_EQ(point[2].kind(), StepValue::Kind::integer);
    EXPECT_EQ(point[2].integer(), 2);

    const talmera::StepInstance& thing = *file.find(2);
    EXPECT_EQ(file.type(thing), "IFCTHING");
    // Two lines after the header, 6 + 2 = 8. The comment before the instance shares its line and
    // is skipped.
    EXPECT_EQ(file.line(thing), 8u);
    talmera::StepRecord attributes = file.read(thing);
    ASSERT_EQ(attributes.size(), 7u);
    EXPECT_EQ(attributes.attribute(0)->reference(), 1u);
    // reference() gives the bare number, while resolve() leads to the very instance that find()
    // returns, so the two pointers compare equal.
    EXPECT_EQ(file.resolve(attributes.attribute(0)), file.find(1));
    EXPECT_EQ(attributes.attribute(1)->kind(), StepValue::Kind::null);
    EXPECT_EQ(attributes.attribute(2)->kind(), StepValue::Kind::derived);
    // The dots around .T. are delimiters and are not part of the value.
    EXPECT_EQ(attributes.enumeration(3), "T");
    EXPECT_EQ(attributes.attribute(4)->kind(), StepValue::Kind::list);
    EXPECT_TRUE(attributes.list(4).empty());
    EXPECT_EQ(attributes.attribute(5)->kind(), StepValue::Kind::typed);
    EXPECT_EQ(attributes.attribute(5)->name(), "IFCLABEL");
    // A typed value keeps its type in name() and the wrapped value as an item, so the text is one
    // level further down.
    EXPECT_EQ(attributes.attribute(5)->items()[0].text(), u"x");
    // The binary literal comes back through name() as its characters, without the quotes.
    EXPECT_EQ(attributes.attribute(6)->name(), "0FF");
    // The seven attributes have the indexes 0 to 6. One past the end gives null and not a fault,
    // so a caller has to check before it dereferences.
    EXPECT_EQ(attributes.attribute(7), nullptr);

    // A complex instance keeps its partial records in a row.
    EXPECT_EQ(file.type(*file.find(3)), "IFCA IFCB");
    EXPECT_EQ(file.read(*file.find(3)).size(), 2u);
    EXPECT_EQ(file.find(4), nullptr);
}

TEST(StepReaderTest, DecodesStringDirectives)
{
    struct Case {
        const char* written;
        std::u16string text;
    };
    const Case cases[] = {
        {"'plain'", u"plain"},
        {"'it''s'", u"it's"},
        {"'C:\\\\data'", u"C:\\data"},
        {"'S\\S\\XYLE'", u"SØYLE"},
        {"'b\\S\\frende'", u"bærende"},
        {"'\\X\\E9t\\X\\E9'", u"été"},
        {"'\\X2\\0141\\X0\\\\X2\\00F3\\X0\\d\\X2\\017A\\X0\\'", u"Łódź"},
        {"'\\X2\\03B103B2\\X0\\ and \\X4\\0001F600\\X0\\'", u"αβ and \U0001F600"},
        {"'\\PA\\caf\\S\\i'", u"café"},
        {"'C:\\temp'", u"C:\\temp"},
        {"'zo\xC5\x82w'", u"zołw"},  // raw UTF-8 outside the standard
        {"'\xE9t\xE9'", u"été"},     // raw Latin-1 outside the standard
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const std::string text = exchange_file(std::string("#1= IFCLABEL(") + c.written + ");\n");
        StepFile file;
        auto result = StepReader::read(text, file);
        ASSERT_TRUE(result) << result.message();
        EXPECT_EQ(file.read(*file.find(1)).text(0), c.text);
    }
}

TEST(StepReaderTest, FaultsComeWithTheirLine)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t line;
        const char* says;
    };
    const std::string good = exchange_file("#1= IFCA('a');\n#2= IFCB(#1);\n");
    const Case cases[] = {
        {"empty", "", 1, "empty"},
        {"garbage", "PK\x03\x04 this is a zip", 1, "not an ISO 10303-21"},
        {"html", "<html><body>not found</body></html>", 1, "not an ISO 10303-21"},
        {"truncated inside an instance", good.substr(0, good.find("#2= IFCB(") + 9), 8, "ends too early"},
        {"truncated before the end", good.substr(0, good.find("ENDSEC;\nEND")), 9, "ends too early"},
        {"unterminated string", exchange_file("#1= IFCA('open);\n#2= IFCB(1);\n"), 7, "ends inside a string"},
        {"bad \\X2\\ in a string", exchange_file("\n#1= IFCA('\\X2\\00ZZ\\X0\\');\n"), 8, "\\X2\\"},
        {"unknown reference", exchange_file("#1= IFCA(1);\n#2= IFCB((#1,#99));\n"), 8, "#2 refers to #99"},
        {"twice defined", exchange_file("#1= IFCA(1);\n#1= IFCB(2);\n"), 8, "#1 is defined twice"},
        {"missing semicolon", exchange_file("#1= IFCA(1)\n#2= IFCB(2);\n"), 8, "expected ';'"},
        {"bad number", exchange_file("#1= IFCA(1.2.3E);\n"), 7, "not a number"},
        {"open comment", exchange_file("/* never closed\n#1= IFCA(1);\n"), 7, "comment"},
        {"deep nesting", exchange_file("#1= IFCA(" + std::string(100000, '(')), 7, "nested too deeply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepFile file;
        // The target starts with content, so the checks below show that a failed read empties it
        // and does not leave old schemas beside a fault.
        file.schemas = {"kept?"};
        auto result = StepReader::read(c.text, file);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.line, c.line) << result.message();
        EXPECT_NE(result.description.find(c.says), std::string::npos) << result.description;
        EXPECT_TRUE(file.empty());
        EXPECT_TRUE(file.schemas.empty());
    }
}

}

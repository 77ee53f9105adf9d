#include "host/DocumentComparison.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Renumbers the stored keys 7 and 9 as a writer numbering anew would: 7 -> 1, 9 -> 2, 0 stays.
std::optional<std::string> renumber(std::string_view key)
{
    if (key == "0")
        return "0";
    if (key == "7")
        return "1";
    if (key == "9")
        return "2";
    return std::nullopt;
}

}

// A document read and written again at once is the same exactly when every element, attribute and
// text of the stored one comes back, whatever the writer adds, however it lays the text out and
// whatever the stored document's encoding.
TEST(DocumentComparisonTest, AStoredDocumentComesBackOnlyWhenEveryValueDoes)
{
    struct Case {
        const char* what;
        std::string stored;
        std::string written;
        bool same;
    };
    const std::string written = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<List Version=\"1\" mark=\"5\">\n  <Entry>\n    <name>Kra\xC5\x9B</name>\n"
                                "    <load>24</load>\n    <colour>0</colour>\n  </Entry>\n"
                                "  <Entry>\n    <name>B</name>\n    <load>3</load>\n    <colour>0</colour>\n  </Entry>\n</List>\n";
    const Case cases[] = {
        {"as written", written, written, true},
        {"another layout, attribute order and a comment",
         "<List mark=\"5\" Version=\"1\"><!-- by hand --><Entry><name>Kra\xC5\x9B</name><load>24</load><colour>0</colour></Entry>"
         "<Entry><name>B</name><load>3</load><colour>0</colour></Entry></List>",
         written, true},
        {"Windows-1250, as another program stores it",
         "<?xml version=\"1.0\" encoding=\"windows-1250\"?><List Version=\"1\" mark=\"5\"><Entry><name>Kra\x9C</name>"
         "<load>24</load></Entry><Entry><name>B</name><load>3</load></Entry></List>",
         written, true},
        {"a value the stored document leaves out", "<List Version=\"1\" mark=\"5\"><Entry><name>Kra\xC5\x9B</name><load>24</load></Entry>"
                                                   "<Entry><name>B</name></Entry></List>",
         written, true},
        {"a value read as its default", "<List Version=\"1\" mark=\"5\"><Entry><name>Kra\xC5\x9B</name><load>24 t</load></Entry>"
                                        "<Entry><name>B</name><load>3</load></Entry></List>",
         written, false},
        {"an attribute read otherwise", "<List Version=\"2\"><Entry><name>Kra\xC5\x9B</name></Entry><Entry><name>B</name></Entry></List>",
         written, false},
        {"an attribute the writer drops", "<List Version=\"1\" by=\"hand\"><Entry><name>Kra\xC5\x9B</name></Entry></List>",
         written, false},
        {"an element the writer drops", "<List><Entry><name>Kra\xC5\x9B</name><note>x</note></Entry></List>", written, false},
        {"an entry given twice, the later kept",
         "<List><Entry><name>Kra\xC5\x9B</name></Entry><Entry><name>Kra\xC5\x9B</name></Entry><Entry><name>B</name></Entry></List>",
         written, false},
        {"entries in another order", "<List><Entry><name>B</name></Entry><Entry><name>Kra\xC5\x9B</name></Entry></List>", written,
         false},
        {"a text with a blank after it", "<List><Entry><name>Kra\xC5\x9B </name></Entry></List>", written, false},
        {"a text in a CDATA section", "<List Version=\"1\" mark=\"5\"><Entry><name><![CDATA[Kra\xC5\x9B]]></name></Entry>"
                                      "<Entry><name>B</name></Entry></List>",
         written, true},
        // A text in pieces is compared whole: the pieces joined, not the last one alone.
        {"a text split into a text and a CDATA section",
         "<List Version=\"1\" mark=\"5\"><Entry><name>Kra<![CDATA[\xC5\x9B]]></name></Entry>"
         "<Entry><name>B</name></Entry></List>",
         written, true},
        {"a text whose last piece alone is written back", "<List><Entry><name>Kra\xC5\x9B</name></Entry>"
                                                         "<Entry><name>A<![CDATA[B]]></name></Entry></List>",
         written, false},
        {"another root", "<Other/>", written, false},
        {"no element at all", "<?xml version=\"1.0\"?>", written, false},
        {"not well-formed", "<List><Entry></List>", written, false},
    };
    // The same document in UTF-16, little and big endian, as another program may store it.
    const std::string plain = "<List><Entry><name>B</name></Entry></List>";
    std::string little = "\xFF\xFE";
    std::string big = "\xFE\xFF";
    for (char c : plain) {
        little += std::string{c, '\0'};
        big += std::string{'\0', c};
    }
    const std::string utf16Cases[] = {little, big};
    for (const std::string& stored : utf16Cases) {
        SCOPED_TRACE("UTF-16");
        const xml::Comparison result = xml::compare_read_back(stored, "<List><Entry><name>B</name><load>0</load></Entry></List>", {});
        EXPECT_TRUE(result) << result.difference;
        EXPECT_FALSE(xml::compare_read_back(stored, "<List><Entry><name>C</name></Entry></List>", {}));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const xml::Comparison result = xml::compare_read_back(c.stored, c.written, {});
        EXPECT_EQ(static_cast<bool>(result), c.same) << result.difference;
        EXPECT_EQ(result.difference.empty(), c.same);
    }
}

// The rules cover what a writer gives anew: numbers it assigns (left out, or renumbered through
// the keys that name them) and entries it writes in its own order. Everything else still counts.
TEST(DocumentComparisonTest, RulesLeaveOutOnlyWhatTheWriterGivesAnew)
{
    xml::ReadBackRules rules;
    rules.ignoredAttributes = {{"Library", "mark"}, {"Truck", "id"}};
    rules.mappedParent = "Transport";
    rules.mappedElement = "truck";
    rules.map = renumber;
    rules.unordered = {{"Value", "name"}};
    const std::string written = "<Library mark=\"77\"><Truck id=\"1\"><name>A</name></Truck><Truck id=\"2\"><name>B</name></Truck>"
                                "<Transport><truck>2</truck></Transport><Transport><truck>0</truck></Transport>"
                                "<Config><Value><name>a</name></Value><Value><name>b</name></Value></Config></Library>";
    struct Case {
        const char* what;
        std::string stored;
        bool same;
    };
    const Case cases[] = {
        {"renumbered, marked anew, values in another order",
         "<Library mark=\"12\"><Truck id=\"7\"><name>A</name></Truck><Truck id=\"9\"><name>B</name></Truck>"
         "<Transport><truck>9</truck></Transport><Transport><truck>0</truck></Transport>"
         "<Config><Value><name>b</name></Value><Value><name>a</name></Value></Config></Library>",
         true},
        {"a transport on the other truck", "<Library><Transport><truck>7</truck></Transport></Library>", false},
        {"a key that names no truck", "<Library><Transport><truck>T4</truck></Transport></Library>", false},
        {"a key outside the mapped element's parent", "<Library><truck>9</truck></Library>", false},
        {"a value given twice", "<Library><Config><Value><name>a</name></Value><Value><name>a</name></Value></Config></Library>",
         false},
        {"a value that does not come back", "<Library><Config><Value><name>c</name></Value></Config></Library>", false},
        {"an attribute the rules do not name", "<Library><Truck id=\"7\" mark=\"1\"><name>A</name></Truck></Library>", false},
        {"a value kept by a key, holding another value", "<Library><Config><Value><name>a</name><x>1</x></Value></Config></Library>",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const xml::Comparison result = xml::compare_read_back(c.stored, written, rules);
        EXPECT_EQ(static_cast<bool>(result), c.same) << result.difference;
    }
}

// Entries kept by a key come back whatever their order, each once, in one pass over each list; an
// entry without its key child is the entry of the empty key.
TEST(DocumentComparisonTest, EntriesKeptByAKeyComeBackOnceInAnyOrder)
{
    xml::ReadBackRules rules;
    rules.unordered = {{"Value", "name"}};
    constexpr int kEntries = 5000;
    std::string stored = "<Config><Value><select>true</select></Value>";
    std::string written = "<Config><Value><name/><select>true</select></Value>";
    for (int i = 0; i < kEntries; ++i) {
        written += "<Value><name>v" + std::to_string(i) + "</name><select>" + (i % 3 == 0 ? "true" : "false") + "</select></Value>";
        const int back = kEntries - 1 - i;
        stored += "<Value><name>v" + std::to_string(back) + "</name><select>" + (back % 3 == 0 ? "true" : "false") +
                  "</select></Value>";
    }
    stored += "</Config>";
    written += "</Config>";
    EXPECT_TRUE(xml::compare_read_back(stored, written, rules));
    std::string swapped = stored;
    swapped.replace(swapped.find("<select>true</select></Value><Value><name>v"), 14, "<select>false</select>");
    EXPECT_FALSE(xml::compare_read_back(swapped, written, rules)) << "an entry holding another value";
    EXPECT_FALSE(xml::compare_read_back(stored, written, {})) << "without the rule, order counts";
}

// A document nested deeper than the plug-in writes any is no document of its: compared up to the
// bound, refused past it, without running out of stack however deep it goes.
TEST(DocumentComparisonTest, NestingIsComparedUpToItsBound)
{
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<a>";
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        return text;
    };
    EXPECT_TRUE(xml::compare_read_back(nested(xml::kMaxReadBackDepth), nested(xml::kMaxReadBackDepth) + " ", {}));
    EXPECT_FALSE(xml::compare_read_back(nested(xml::kMaxReadBackDepth + 1), nested(xml::kMaxReadBackDepth + 1) + " ", {}));
    EXPECT_FALSE(xml::compare_read_back(nested(200000), nested(200000) + " ", {}));
}


// Two texts are the same value when the reader takes both to it: a decimal number however spelt,
// exactly, and a boolean as the reader reads one where "true" or "false" is written. Other texts
// come back character for character. Each pair is tried as an element's text and as an attribute.
TEST(DocumentComparisonTest, ValuesAreComparedNotTheirSpellings)
{
    struct Case {
        std::string stored;
        std::string written;
        bool same;
    };
    const Case kCases[] = {
        {"24000", "24000", true},
        {"24000.0", "24000", true},
        {"2.4e4", "24000", true},
        {"2.4E+4", "24000", true},
        {"+24000", "24000", true},
        {"024000", "24000", true},
        {" 24000 ", "24000", true},
        {"\n24000\n", "24000", true},
        {"\t24000\r\n", "24000", true},
        {"240000e-1", "24000", true},
        {"-0", "0", true},
        {"0.0e9", "0", true},
        {"-0012.50", "-12.5", true},
        {"24000.7", "24000", false},
        {"24000", "24000.7", false},
        {"24001", "24000", false},
        {"2.4e5", "24000", false},
        {"-24000", "24000", false},
        {"24000", "-24000", false},
        {"240", "24000", false},
        {"0.24e-5", "0.0000024", true},
        {"0.24e-5", "0.000024", false},
        {"18446744073709551616", "18446744073709551617", false},  // past what a double tells apart
        {"24 000", "24000", false},
        {"24000 t", "24000", false},
        {"1e", "1", false},
        {"True", "true", true},
        {"TRUE", "true", true},
        {" false\n", "false", true},
        {"FaLsE", "false", true},
        {"1", "true", true},
        {"2.5", "true", true},
        {"0", "false", true},
        {"-0.0", "false", true},
        {"0", "true", false},
        {"1", "false", false},
        {"True", "false", false},
        {"yes", "true", false},
        {"", "false", false},
        {"true", "1", false},
        {" abc ", "abc", false},
        {"ABC", "abc", false},
        {"abc", "abc", true},
        {"", "0", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE("\"" + c.stored + "\" written as \"" + c.written + "\"");
        const xml::Comparison text =
            xml::compare_read_back("<r><v>" + c.stored + "</v></r>", "<r><v>" + c.written + "</v></r>", {});
        EXPECT_EQ(static_cast<bool>(text), c.same) << text.difference;
        const xml::Comparison attribute =
            xml::compare_read_back("<r v=\"" + c.stored + "\"/>", "<r v=\"" + c.written + "\"/>", {});
        EXPECT_EQ(static_cast<bool>(attribute), c.same) << attribute.difference;
    }
}

// What the plug-in's reader refuses cannot come back, though a parse that skips it would find the
// same texts: a DTD's entity read as its own name, an undeclared entity.
TEST(DocumentComparisonTest, ADocumentTheReaderRefusesNeverComesBack)
{
    const std::string written = "<r><v>&amp;crane; 7.5 m</v></r>";
    const char* const kRefused[] = {
        "<!DOCTYPE r [<!ENTITY crane \"Crane truck\">]><r><v>&crane; 7.5 m</v></r>",
        "<r><v>&crane; 7.5 m</v></r>",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><v>&crane; 7.5 m</v></r>",
    };
    for (const char* stored : kRefused) {
        SCOPED_TRACE(stored);
        const xml::Comparison result = xml::compare_read_back(stored, written, {});
        EXPECT_FALSE(result);
        EXPECT_NE(result.difference.find("cannot be read"), std::string::npos) << result.difference;
    }
    // Declared in a code page, a text over ASCII reads as it is.
    EXPECT_TRUE(xml::compare_read_back("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><r><v>&amp;crane; 7.5 m</v></r>", written, {}));
    EXPECT_TRUE(xml::compare_read_back("<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><v>\x80</v></r>",
                                       "<r><v>\xE2\x82\xAC</v></r>", {}));
}

// The CSV file of transport items: its exact bytes.

#include "tests/transport_ui/ExportFixture.h"

#include "platform/testing/FileSizeLimit.h"
#include "platform/vcl/FormatSettings.h"

#include <fstream>
#include <sstream>

namespace {

using test_support::ItemSpec;

class CsvExportTest : public test_support::ExportFixture {
protected:
    // Binary mode keeps the line ends as they were written. A file that cannot be opened gives an
    // empty string, which differs even from an export without items, as that holds two bytes.
    std::string bytes(const std::string& name)
    {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    // Writes the low byte first after the byte order mark, so a semicolon becomes 3B 00. Surrogate
    // pairs need no special care because the units are taken one by one.
    static std::string utf16le(const std::u16string& text)
    {
        std::string out("\xFF\xFE", 2);
        for (char16_t unit : text) {
            out += static_cast<char>(unit & 0xFF);
            out += static_cast<char>(unit >> 8);
        }
        return out;
    }
};

TEST_F(CsvExportTest, RecordsInItemNumberOrderQuotedWhereNeeded)
{
    Truck* semi = truck(u"Semi; long", 24000, 13600);
    // The last argument is a day number: 46000 appears in the file as 09.12.2025 and 46001 as the
    // day after.
    Transport* first = transport(4, semi, u"", 46000);
    Transport* second = transport(9, semi, u"", 46001);
    // Added before B-1 but numbered 2, so the file must reorder them. Sizes and weights are
    // truncated, 5999.7 to 5999 and 1234.9 to 1234.
    item(first, {u"B-2", u"Beam \"A\"", u"HEA200", 5999.7, 300, 200.9, 1234.9, 2.5, 2, false, u"P1"});
    item(first, {u"B-1", u"Beam;\r\nlong", u"HEA200", 6000, 300, 200, 900, 1.25, 1, false, u"P1"});
    item(second, {u"S-1", u"Slab", u"HC", 7000, 200, 1200, 2500, 8.4, 1, false, u""});

    window().ExportCsv({first, second}, path("items.csv"));

    // Items are sorted within their transport only: S-1, number 1 of the second, follows number 2
    // of the first. Decimals take a comma and one digit, 1.25 giving 1,2. Line ends stand between
    // records, so the last has none.
    std::u16string expected =
        u"B-1;\"Beam;\r\nlong\";1;HEA200;6000x300x200;900;900;1,2;;4;\"Semi; long\";09.12.2025;P1;1\r\n"
        u"B-2;\"Beam \"\"A\"\"\";1;HEA200;5999x300x200;1234;1234;2,5;;4;\"Semi; long\";09.12.2025;P1;2\r\n"
        u"S-1;Slab;1;HC;7000x200x1200;2500;2500;8,4;;9;\"Semi; long\";10.12.2025;;1";
    EXPECT_EQ(bytes("items.csv"), utf16le(expected));
    EXPECT_EQ(first->details.items[0].pos, u"B-2") << "the loading order stays";
}

TEST_F(CsvExportTest, NoItemsWritesOnlyTheByteOrderMark)
{
    window().ExportCsv({transport(1, truck(u"Van", 3000, 6000))}, path("empty.csv"));
    EXPECT_EQ(bytes("empty.csv"), std::string("\xFF\xFE", 2));
    window().ExportCsv({}, path("none.csv"));
    EXPECT_EQ(bytes("none.csv"), std::string("\xFF\xFE", 2));
}

TEST_F(CsvExportTest, FieldQuoting)
{
    struct Case {
        std::u16string value;
        std::u16string expected;
    };
    // The delimiter, a quote, a line feed or a carriage return alone is enough to quote a field,
    // and inner quotes are doubled. An empty value stays bare.
    const Case cases[] = {
        {u"plain, text", u"plain, text"},
        {u"a;b", u"\"a;b\""},
        {u"say \"x\"", u"\"say \"\"x\"\"\""},
        {u"line\nbreak", u"\"line\nbreak\""},
        {u"cr\r", u"\"cr\r\""},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filter_csv_value(UnicodeString(c.value), u';').str(), c.expected);
    // The delimiter decides: the comma that passed unquoted under a semicolon now needs quotes.
    EXPECT_EQ(filter_csv_value(u"a,b", u','), u"\"a,b\"");
}

TEST_F(CsvExportTest, UnwritableFileRaisesAndAnOldExportStaysWhole)
{
    EXPECT_ANY_THROW(window().ExportCsv({}, path("no/folder/x.csv")));

    Transport* full = transport(1, truck(u"Van", 3000, 6000));
    // At two bytes a character, 200 records run far past the 1024 bytes allowed below, so the
    // export must fail on size.
    for (int i = 0; i < 200; ++i)
        item(full, {u"B-1", u"Beam", u"HEA200", 6000, 300, 200, 900, 1.2});
    // The old export to be kept: a transport without items leaves just the two-byte mark, which
    // any part of the new file would alter.
    window().ExportCsv({transport(2, truck(u"Semi", 24000, 13600))}, path("kept.csv"));
    {
        // The inner block confines the limit to the export that is meant to fail.
        test_support::FileSizeLimit limit(1024);
        EXPECT_ANY_THROW(window().ExportCsv({full}, path("kept.csv")));
    }
    EXPECT_EQ(bytes("kept.csv"), std::string("\xFF\xFE", 2));
}

}

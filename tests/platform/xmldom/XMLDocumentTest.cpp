/*
 * Drives the XML document wrapper from the outside: text goes in through a memory stream, the tree
 * is read or changed through node handles and child lists, and the result is compared as nodes,
 * converted values or saved bytes. The refusal tests load into a document that already holds a
 * small kept tree and then read that tree again, since a failed load must leave it alone.
 * Table-driven tests put the row's name, text or index in a SCOPED_TRACE, so a failure inside the
 * loop tells which row it came from. Tests share no documents; the one counter that outlives them,
 * DocumentData's child steps, is read as a difference.
 */
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/xmldom/DocumentData.h"
#include "platform/xmldom/XMLDocument.h"
#include "platform/xmldom/XMLErrors.h"
#include "platform/xmldom/XMLValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Goes through a stream, as loading a file would, and takes the length from the string, so the
// zero bytes of UTF-16 input are passed on too. A refused text leaves here as the EDOMParseError
// of LoadFromStream, which several tests expect directly from this call.
IXMLDocument parse(const std::string& text)
{
    TMemoryStream stream;
    stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    // Writing leaves the position behind the last byte, so it is set back before the load reads.
    stream.SetPosition(0);
    IXMLDocument document = NewXMLDocument();
    document.LoadFromStream(&stream);
    return document;
}

// The string is built from pointer and size, because the stream's memory is not a terminated C
// string, and it is copied out before the local stream is destroyed. No rewind is needed: Memory()
// points at the first byte whatever the position.
std::string saved(const IXMLDocument& document)
{
    TMemoryStream stream;
    document.SaveToStream(&stream);
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

}

// Compares whole outputs, so any change in the writer's spacing shows here. The indented form uses
// two spaces a level, writes a blank in `<empty />` and ends with a line break; the other form has
// none of these, but keeps the line break after the declaration.
TEST(XMLDocumentTest, WritesTheUtf8DeclarationAndTheElementsIndentedOrNot)
{
    IXMLDocument document = NewXMLDocument();
    document.SetActive(true);
    document.SetEncoding(u"UTF-8");
    IXMLNode root = document.AddChild(u"List");
    root.SetAttribute(u"Version", 1);
    // The largest unsigned 64-bit number, 2^64 - 1. Passed through a signed type it would be
    // written as -1.
    root.SetAttribute(u"big", 18446744073709551615ull);
    IXMLNode item = root.AddChild(u"Item");
    // The ampersand and both angle brackets have to come out as entities, while the letters beyond
    // ASCII are written as plain UTF-8 and not as character references.
    item.SetChildValue(u"name", u"Łódź & <Co>");
    item.SetChildValue(u"count", -2);
    item.AddChild(u"empty");
    EXPECT_EQ(saved(document), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<List Version=\"1\" big=\"18446744073709551615\">\n"
                               "  <Item>\n"
                               "    <name>Łódź &amp; &lt;Co&gt;</name>\n"
                               "    <count>-2</count>\n"
                               "    <empty />\n"
                               "  </Item>\n"
                               "</List>\n");
    // Without indentation: the declaration's line, then the document on one line.
    document.SetNodeAutoIndent(false);
    EXPECT_EQ(saved(document), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<List Version=\"1\" big=\"18446744073709551615\"><Item>"
                               "<name>Łódź &amp; &lt;Co&gt;</name><count>-2</count><empty/></Item></List>");
    EXPECT_EQ(document.Encoding(), UnicodeString(u"UTF-8"));
    // A document has one root, so a second top-level element is refused. The names below fail for
    // a digit at the start and for a blank inside; windows-1250 is refused for writing although a
    // document declared in it can be read.
    EXPECT_THROW(document.AddChild(u"Second"), EXMLDocError);
    EXPECT_THROW(document.SetEncoding(u"windows-1250"), EXMLDocError);
    EXPECT_THROW(root.AddChild(u"1st"), EXMLDocError);
    EXPECT_THROW(root.SetAttribute(u"a b", 1), EXMLDocError);
}

TEST(XMLDocumentTest, TextSurvivesARoundTripAsWritten)
{
    // Texts a careless round trip would change: blanks at the ends, blanks only, a tab, and a CR
    // LF pair, which a conforming XML reader turns into a lone LF when it stands there literally.
    // The last one looks like an entity but is plain text, so its ampersand must be escaped again,
    // as `&amp;amp;`.
    const UnicodeString texts[] = {u"  leading and trailing  ", u"   ", u"line\r\nbreak", u"tab\there", u"żółw \u00A0€",
                                   u"&amp; is not an entity"};
    IXMLDocument document = NewXMLDocument();
    IXMLNode root = document.AddChild(u"r");
    for (const UnicodeString& text : texts)
        root.AddChild(u"t").SetText(text);
    for (bool indent : {true, false}) {
        SCOPED_TRACE(indent ? "indented" : "not indented");
        // The tree is saved once each way. Indentation may put blanks between elements, but must
        // not add any inside a `t`, where they would become part of its text.
        document.SetNodeAutoIndent(indent);
        IXMLDocument reread = parse(saved(document));
        IXMLNodeList children = reread.DocumentElement().ChildNodes();
        // Six texts, six children, indented or not: the blanks the writer puts between elements do
        // not come back as text nodes, while the text of three blanks inside its own element is
        // kept. An assertion rather than an expectation, since the loop below indexes `texts` by
        // the same count.
        ASSERT_EQ(children.Count(), static_cast<int>(std::size(texts)));
        for (int i = 0; i < children.Count(); ++i)
            EXPECT_EQ(children[i].Text(), texts[i]) << i;
    }
}

TEST(XMLDocumentTest, ChildListsHoldTextAndCommentsButFindOnlyElements)
{
    IXMLDocument document = parse("<r>text<!--b-->\n  <b>one</b><B>case</B><b>two</b></r>");
    IXMLNode root = document.DocumentElement();
    IXMLNodeList children = root.ChildNodes();
    // The five are the text, the comment, `b`, `B` and the second `b`. The line break and blanks
    // after the comment make no node of their own.
    ASSERT_EQ(children.Count(), 5);
    EXPECT_EQ(children[0].NodeType(), ntText);
    EXPECT_EQ(children[1].NodeType(), ntComment);
    EXPECT_EQ(children[1].NodeName(), UnicodeString(u"#comment"));
    // Indexes run from 0 to Count() - 1, so 5 is the first one out of range, and it raises instead
    // of answering an empty node.
    EXPECT_THROW(children[5], ERangeError);

    // The first match in document order wins, and the letter case counts: `B` is another name, as
    // the lookup further down confirms.
    EXPECT_EQ(children.FindNode(u"b").Text(), UnicodeString(u"one"));
    // The names that text and comment nodes answer for themselves are no way to find them; a
    // lookup that finds nothing gives a node that tests false.
    EXPECT_FALSE(children.FindNode(u"#comment"));
    EXPECT_FALSE(children.FindNode(u"#text"));
    EXPECT_FALSE(children.FindNode(u"missing"));
    EXPECT_EQ(root.GetChildValue(u"B").Text(), UnicodeString(u"case"));
    EXPECT_TRUE(root.GetChildValue(u"missing").IsNull());

    // An index places the new element before the child now at that position, here before the
    // leading text; without an index it goes to the end.
    root.AddChild(u"first", 0);
    EXPECT_EQ(root.ChildNodes()[0].NodeName(), UnicodeString(u"first"));
    EXPECT_TRUE(root.GetChildValue(u"first").IsNull());  // an element without text
}

TEST(XMLDocumentTest, ChildrenByNameVisitOnlyThoseElementsInOrder)
{
    // Every `b` that must not be visited is here: as text, as a comment, as a processing
    // instruction's target, in the other letter case, and one level deeper inside `a`. The bytes
    // C5 BE are the UTF-8 form of U+017E, used as an element name.
    IXMLDocument document = parse("<r>b<!--b--><?b pi?><b>1</b><B>case</B><a><b>deep</b></a><b>2</b>"
                                  "<\xC5\xBE>\xC5\xBE</\xC5\xBE><b>3</b></r>");
    IXMLNode root = document.DocumentElement();
    std::vector<UnicodeString> texts;
    for (IXMLNode child : root.children(u"b"))
        texts.push_back(child.Text());
    EXPECT_EQ(texts, (std::vector<UnicodeString>{u"1", u"2", u"3"}));

    texts.clear();
    for (IXMLNode child : root.children(u"\u017E"))
        texts.push_back(child.Text());
    EXPECT_EQ(texts, (std::vector<UnicodeString>{u"\u017E"}));
    // No match gives an empty range, so a loop over it simply does not run. The same holds for an
    // element whose only child is a text, as with `B` below.
    EXPECT_EQ(root.children(u"missing").begin(), root.children(u"missing").end());
    EXPECT_EQ(IXMLNode(root.ChildNodes().FindNode(u"B")).children(u"b").begin(),
              IXMLNode(root.ChildNodes().FindNode(u"B")).children(u"b").end());
    // A node that refers to nothing raises, unlike an element without matches, which gives an
    // empty range.
    EXPECT_THROW(IXMLNode().children(u"b"), EXMLDocError);
}

// A DTD could declare entities and attribute defaults the document does not implement: a document
// with one, or with an entity only a DTD could declare, is refused and the document left as it
// was. The predefined entities and character references read; in a CDATA section or a comment an
// entity reference is only text.
TEST(XMLDocumentTest, ADtdOrAnUndeclaredEntityIsRefused)
{
    test_support::TemporaryFolder folder;
    // Gives the external entity a real file to point at. If the loader ever resolved it, the
    // contents would be there to turn up, which the check on the error message below watches for.
    auto secret = folder.write("secret.txt", "SECRET");
    struct Case {
        const char* name;
        std::string xml;
        const char* error;  // null: read, its <a> holding `text`
        std::u16string text;
    };
    const Case kCases[] = {
        {"declared entity", "<!DOCTYPE r [<!ENTITY crane \"Crane truck\">]>\n<r><a>&crane; 7.5 m</a></r>",
         "declares a DTD, which is not read", u""},
        {"external entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY ext SYSTEM \"file://" + secret.string() + "\">]><r><a>&ext;</a></r>",
         "line 2, column ", u""},
        {"attribute default", "<!DOCTYPE r [<!ATTLIST a fixed CDATA \"DEFAULT\">]><r><a>x</a></r>", "declares a DTD", u""},
        {"external DTD only", "<!DOCTYPE r SYSTEM \"r.dtd\"><r><a>x</a></r>", "declares a DTD", u""},
        {"undeclared in a text", "<r>\n<a>12&nbsp;m</a></r>", "line 2, column 2: the element <a> holds the entity reference &nbsp;,",
         u""},
        {"undeclared in an attribute", "<r><a v=\"&crane;\">x</a></r>", "<a> holds the entity reference &crane;,", u""},
        {"a predefined name not closed", "<r><a>&amp x</a></r>", "<a> holds a reference &amp not closed", u""},
        {"a longer name beginning with a predefined one", "<r><a>&quote;</a></r>", "&quote;", u""},
        {"a name beginning with '_'", "<r><a>&_x;</a></r>", "the entity reference &_x;,", u""},
        {"a name beginning with ':'", "<r><a>&:x;</a></r>", "the entity reference &:x;,", u""},
        {"predefined and character references", "<r><a v=\"&apos;\">&amp;&lt;&gt;&quot;&apos;&#65;&#x42;</a></r>", nullptr,
         u"&<>\"'AB"},
        {"in a CDATA section", "<r><a><![CDATA[&crane;&nbsp;]]></a></r>", nullptr, u"&crane;&nbsp;"},
        {"in a comment", "<r><!-- &crane; --><a>x</a></r>", nullptr, u"x"},
        {"a bare ampersand", "<r><a>Crane & truck</a></r>", nullptr, u"Crane & truck"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that what is checked after a refusal cannot be left over
        // from the case before.
        IXMLDocument document = parse("<kept>whole</kept>");
        TMemoryStream stream;
        stream.WriteBuffer(c.xml.data(), static_cast<std::int64_t>(c.xml.size()));
        stream.SetPosition(0);
        if (c.error == nullptr) {
            document.LoadFromStream(&stream);
            EXPECT_EQ(document.DocumentElement().GetChildValue(u"a").Text(), UnicodeString(c.text));
            continue;
        }
        try {
            document.LoadFromStream(&stream);
            // Records the failure and goes on, unlike FAIL(), which would return from the test;
            // the check after the catch and the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const EDOMParseError& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).find("SECRET"), std::string::npos) << error.what();
        }
        EXPECT_EQ(document.DocumentElement().Text(), UnicodeString(u"whole"));
    }
    // Seen in text of two bytes a character too.
    std::u16string wide = u"\uFEFF<r><a>x&crane;</a></r>";
    // The two bytes of each unit are taken in the machine's own order, and the byte order mark at
    // the front tells the reader which order that is. The size is doubled because it counts 16-bit
    // units.
    EXPECT_THROW(parse(std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2)), EDOMParseError);
}

TEST(XMLDocumentTest, MalformedTextRaisesAndKeepsTheDocument)
{
    IXMLDocument document = parse("<kept/>");
    TMemoryStream stream;
    std::string broken = "<r>\n  <a></b>\n</r>";
    stream.WriteBuffer(broken.data(), static_cast<std::int64_t>(broken.size()));
    stream.SetPosition(0);
    try {
        document.LoadFromStream(&stream);
        FAIL() << "no error";
    } catch (const EDOMParseError& error) {
        EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
    }
    EXPECT_EQ(document.DocumentElement().NodeName(), UnicodeString(u"kept"));
}

TEST(XMLDocumentTest, TextWithoutElementsIsADocumentWithoutRoot)
{
    // Neither an empty stream nor one with only a declaration and a comment is an error; the
    // document is simply left without a root, and DocumentElement() answers a node that tests
    // false.
    EXPECT_FALSE(parse("").DocumentElement());
    EXPECT_FALSE(parse("<?xml version=\"1.0\"?>\n<!-- only a comment -->").DocumentElement());
}

TEST(XMLDocumentTest, ReadsUtf16WithByteOrderMark)
{
    std::u16string text = u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>żółw</r>";
    // Two bytes for each 16-bit unit, in the machine's order, with the byte order mark as the
    // first unit.
    std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    IXMLDocument document = parse(bytes);
    EXPECT_EQ(document.DocumentElement().Text(), UnicodeString(u"żółw"));
    // Encoding() answers what the text declared. Saving does not follow it, so the two may differ
    // for a document that was loaded.
    EXPECT_EQ(document.Encoding(), UnicodeString(u"UTF-16"));
    // Written back in UTF-8, and labelled so.
    EXPECT_EQ(saved(document), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>żółw</r>\n");
}

// The declared encoding is honoured; what cannot be read as text of it is refused, the document
// left as it was.
TEST(XMLDocumentTest, ReadsTheDeclaredEncodingAndRefusesWhatItCannotRead)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string text;  // empty: refused
    };
    // The bytes B9 EA BF are three Polish letters in windows-1250, but under a UTF-8 declaration
    // they are refused, as B9 cannot begin a character. Of the other refused ones, C0 AF spells
    // '/' in two bytes where one is enough, ED A0 80 would be the surrogate U+D800, and F4 90 80
    // 80 would be U+110000, one past the last code point.
    const Case kCases[] = {
        {"windows-1250", "<?xml version=\"1.0\" encoding=\"windows-1250\"?><r>Dostawa \xb9\xea\xbf</r>", u"Dostawa ąęż"},
        {"latin 1", "<?xml version='1.0' encoding='ISO-8859-1'?><r>\xe9t\xe9</r>", u"été"},
        {"utf-8 named", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xc5\xbc</r>", u"ż"},
        {"utf-8 with a mark", "\xef\xbb\xbf<r>\xc5\xbc</r>", u"ż"},
        {"utf-8 broken", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>Dostawa \xb9\xea\xbf</r>", u""},
        {"undeclared broken", "<r>\xc5</r>", u""},
        {"overlong", "<r>\xc0\xaf</r>", u""},
        {"encoded surrogate", "<r>\xed\xa0\x80</r>", u""},
        // The edges of each lead byte's second byte: the first and last of each range read, the
        // ones beyond are refused.
        {"first three-byte character", "<r>\xe0\xa0\x80</r>", u"\u0800"},
        {"overlong three bytes", "<r>\xe0\x9f\xbf</r>", u""},
        {"last before the surrogates", "<r>\xed\x9f\xbf</r>", u"\ud7ff"},
        {"first four-byte character", "<r>\xf0\x90\x80\x80</r>", u"\U00010000"},
        {"overlong four bytes", "<r>\xf0\x8f\xbf\xbf</r>", u""},
        {"near the last character", "<r>\xf4\x8f\xbf\xbd</r>", u"\U0010FFFD"},
        {"beyond the last character", "<r>\xf4\x90\x80\x80</r>", u""},
        {"continuation byte missing", "<r>\xe2\x82</r>", u""},
        {"ascii with a high byte", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r>\xe9</r>", u""},
        // One byte that tells each code page from the others, under one of its other names too.
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"Windows-1252\"?><r>24 \x80 \x8a\x9f</r>", u"24 € ŠŸ"},
        {"cp1252", "<?xml version=\"1.0\" encoding=\"cp1252\"?><r>\x80</r>", u"€"},
        {"windows-1252 undefined byte", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\x81</r>", u""},
        {"latin 1 currency sign", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><r>\xa4\x80</r>", u"¤\u0080"},
        {"latin 9 euro sign", "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><r>\xa4\xbe\xe9</r>", u"€Ÿé"},
        {"latin-9", "<?xml version=\"1.0\" encoding=\"LATIN-9\"?><r>\xa4</r>", u"€"},
        {"latin 2", "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?><r>\xb9\xa4\xff</r>", u"š¤˙"},
        {"latin2", "<?xml version=\"1.0\" encoding=\"Latin2\"?><r>\xb9</r>", u"š"},
        {"latin 2 over ascii", "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><r>Crane 24000</r>", u"Crane 24000"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"koi8-r\"?><r>a</r>", u""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        IXMLDocument document = parse("<kept>whole</kept>");
        TMemoryStream stream;
        stream.WriteBuffer(c.bytes.data(), static_cast<std::int64_t>(c.bytes.size()));
        stream.SetPosition(0);
        // Empty can stand for "refused" only because no accepted case here reads as an empty text;
        // a case that should load to nothing would need another mark.
        if (c.text.empty()) {
            EXPECT_THROW(document.LoadFromStream(&stream), EDOMParseError);
            EXPECT_EQ(document.DocumentElement().Text(), UnicodeString(u"whole"));
        } else {
            document.LoadFromStream(&stream);
            EXPECT_EQ(document.DocumentElement().Text(), UnicodeString(c.text));
        }
    }
}

// Every name a declaration may give a code page reads that code page: a byte that tells the four
// apart (0xA4: the currency sign, or the euro sign in ISO-8859-15; 0xB9: 'š' in ISO-8859-2; 0x80:
// the euro sign in Windows-1252, a control elsewhere). A byte Windows-1252 leaves undefined is
// named in the error.
TEST(XMLDocumentTest, EachNameOfACodePageReadsItsOwnTable)
{
    struct Case {
        const char* name;
        std::u16string text;  // of the bytes A4 B9 80
    };
    const std::u16string latin1 = u"¤¹\u0080";
    const std::u16string latin2 = u"¤š\u0080";
    const std::u16string latin9 = u"€¹\u0080";
    // The upper-case L9 shows that the letter case of an encoding name does not matter. Reading a
    // name with the wrong table changes at least one of the three characters: windows-1252 and
    // latin 1 differ only at 80, latin 1 and latin 2 only at B9, latin 1 and latin 9 only at A4.
    const Case kCases[] = {
        {"windows-1252", u"¤¹€"},  {"cp1252", u"¤¹€"},     {"x-cp1252", u"¤¹€"},     {"iso-8859-1", latin1},
        {"iso8859-1", latin1},     {"iso_8859-1", latin1}, {"latin1", latin1},       {"latin-1", latin1},
        {"l1", latin1},            {"iso-8859-2", latin2}, {"iso8859-2", latin2},    {"iso_8859-2", latin2},
        {"latin2", latin2},        {"latin-2", latin2},    {"l2", latin2},           {"iso-8859-15", latin9},
        {"iso8859-15", latin9},    {"iso_8859-15", latin9}, {"latin9", latin9},      {"latin-9", latin9},
        {"L9", latin9},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse(std::string("<?xml version=\"1.0\" encoding=\"") + c.name + "\"?><r>\xa4\xb9\x80</r>").DocumentElement().Text(),
                  UnicodeString(c.text));
    }
    try {
        parse("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<r>\x8d</r>");
        ADD_FAILURE() << "read";
    } catch (const EDOMParseError& error) {
        EXPECT_NE(std::string(error.what()).find("line 2, column 4: the byte 0x8D is no character of windows-1252"), std::string::npos)
            << error.what();
    }
}

TEST(XMLDocumentTest, NodesOutliveAReload)
{
    IXMLDocument document = parse("<old><a>1</a></old>");
    IXMLNode old_child = document.DocumentElement().ChildNodes()[0];
    // This puts a second document in the variable, after which old_child is the only handle left
    // to the first tree. Its text can still be read only if a node keeps its own tree alive.
    document = parse("<new/>");
    EXPECT_EQ(old_child.Text(), UnicodeString(u"1"));
    EXPECT_EQ(document.DocumentElement().NodeName(), UnicodeString(u"new"));
}

TEST(XMLValueTest, NumbersConvertOrRaise)
{
    IXMLNode root = parse("<r i=\"-2147483648\" u=\"4294967295\" big=\"18446744073709551615\" blank=\" 12 \" "
                          "word=\"12a\" empty=\"\" over=\"4294967296\" neg=\"-1\"/>")
                        .DocumentElement();
    // Written as a difference because 2147483648 by itself does not fit an int, so negating it
    // would not give an int constant.
    EXPECT_EQ(root.Attributes(u"i").ToInt(), -2147483647 - 1);
    EXPECT_EQ(root.Attributes(u"u").ToUInt(), 4294967295u);
    EXPECT_EQ(root.Attributes(u"big").ToUInt64(), 18446744073709551615ull);
    // Blanks around a number are ignored, but a letter behind it, as in `12a`, refuses the whole
    // text instead of reading the 12.
    EXPECT_EQ(root.Attributes(u"blank").ToInt(), 12);
    EXPECT_EQ(root.Attributes(u"neg").ToInt64(), -1);
    EXPECT_THROW(root.Attributes(u"word").ToInt(), EConvertError);
    EXPECT_THROW(root.Attributes(u"empty").ToInt(), EConvertError);
    // The value is 2^32, one more than the type holds; it must raise and not wrap to 0. In the
    // same way -1 must not become the largest unsigned number.
    EXPECT_THROW(root.Attributes(u"over").ToUInt(), EConvertError);
    EXPECT_THROW(root.Attributes(u"neg").ToUInt64(), EConvertError);
    // An absent attribute gives a null value, which raises when converted instead of passing for
    // 0. Callers that allow absence have to ask IsNull() or HasAttribute() first.
    EXPECT_THROW(root.Attributes(u"missing").ToUInt64(), EConvertError);
    EXPECT_TRUE(root.Attributes(u"missing").IsNull());
    EXPECT_FALSE(root.HasAttribute(u"missing"));
}

// A number spelt otherwise than the writer spells it reads as the same integer when it is one
// exactly; one with a fraction is refused, never rounded or cut.
TEST(XMLValueTest, DecimalSpellingsOfAnIntegerReadAsItAndOthersAreRefused)
{
    struct Case {
        std::u16string text;
        std::optional<std::int64_t> value;  // nullopt: refused
    };
    // What counts is the value, not the spelling: 240000e-1 is exactly 24000 and is read, 1e-1 is
    // a tenth and is refused. The digits have to be kept exactly: a double would round
    // 9.223372036854775807e18 up to 2^63, which is one too many. The blank may stand around the
    // number, but not after the sign or between digits.
    const Case kCases[] = {
        {u"24000", 24000},
        {u"24000.0", 24000},
        {u"2.4e4", 24000},
        {u"2.4E+4", 24000},
        {u"240000e-1", 24000},
        {u"+24000", 24000},
        {u"024000", 24000},
        {u" 24000 ", 24000},
        {u"\n\t24000\r\n", 24000},
        {u"1.0", 1},
        {u"1e0", 1},
        {u"1.", 1},
        {u"-0", 0},
        {u"-0.0e5", 0},
        {u".5e1", 5},
        {u"-2.5e1", -25},
        {u"9223372036854775807", INT64_MAX},
        {u"9.223372036854775807e18", INT64_MAX},
        {u"-9223372036854775808", INT64_MIN},
        {u"9223372036854775808", std::nullopt},
        {u"1e19", std::nullopt},
        {u"24000.7", std::nullopt},
        {u"1e-1", std::nullopt},
        {u"1.5", std::nullopt},
        {u"0.1e1000000000", std::nullopt},  // an exponent of ten digits
        {u"1e", std::nullopt},
        {u"e4", std::nullopt},
        {u".", std::nullopt},
        {u"1.2.3", std::nullopt},
        {u"- 1", std::nullopt},
        {u"24 000", std::nullopt},
        {u"0x10", std::nullopt},
        {u"", std::nullopt},
    };
    for (const Case& c : kCases) {
        // Each character is narrowed to one byte, which is good enough for the trace as the texts
        // in this table are plain ASCII.
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const XMLValue value{UnicodeString(c.text)};
        if (c.value) {
            EXPECT_EQ(value.ToInt64(), *c.value);
        } else {
            // The cast shows that the result is dropped on purpose; only the exception matters.
            EXPECT_THROW(static_cast<void>(value.ToInt64()), EConvertError);
        }
    }
    // Each type's own limit, exactly on it and one past it.
    EXPECT_EQ(XMLValue(UnicodeString(u"2.147483647e9")).ToInt(), INT32_MAX);
    EXPECT_THROW(static_cast<void>(XMLValue(UnicodeString(u"2.147483648e9")).ToInt()), EConvertError);
    EXPECT_EQ(XMLValue(UnicodeString(u"4.294967295e9")).ToUInt(), UINT32_MAX);
    EXPECT_THROW(static_cast<void>(XMLValue(UnicodeString(u"4.294967296e9")).ToUInt()), EConvertError);
    EXPECT_EQ(XMLValue(UnicodeString(u"1.8446744073709551615e19")).ToUInt64(), UINT64_MAX);
    EXPECT_THROW(static_cast<void>(XMLValue(UnicodeString(u"1.8446744073709551616e19")).ToUInt64()), EConvertError);
    // Minus zero is zero and fits an unsigned type, so the sign alone must not refuse it; -1e0 on
    // the next line is a real negative.
    EXPECT_EQ(XMLValue(UnicodeString(u"-0.0")).ToUInt(), 0u);
    EXPECT_THROW(static_cast<void>(XMLValue(UnicodeString(u"-1e0")).ToUInt()), EConvertError);
}

TEST(XMLValueTest, BooleansReadInAnyLetterCaseOrAsANumber)
{
    struct Case {
        std::u16string text;
        std::optional<bool> value;  // nullopt: refused
    };
    // Any number other than zero is true, even 0.001, which the integer conversions would refuse
    // for its fraction. `xrue`, `truth` and `tru e` would pass a check that looked at only part of
    // the word.
    const Case kCases[] = {
        {u"true", true},  {u"True", true},     {u"TRUE", true},   {u" false\n", false}, {u"FALSE", false},
        {u"xrue", std::nullopt},
        {u"1", true},     {u"0", false},       {u"-0", false},    {u"0.0", false},      {u"2.4e4", true},
        {u"0.001", true}, {u" 1 ", true},      {u"yes", std::nullopt}, {u"tru e", std::nullopt},
        {u"", std::nullopt}, {u"truth", std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const XMLValue value{UnicodeString(c.text)};
        if (c.value) {
            EXPECT_EQ(value.ToBool(), *c.value);
        } else {
            EXPECT_THROW(static_cast<void>(value.ToBool()), EConvertError);
        }
    }
}

// Read no further than a limit of characters, an attribute answers its text as it is up to the
// limit, and beyond it its first characters and "…", cut between characters.
TEST(XMLValueTest, AnAttributeReadToALimitIsCutAfterItsCharacters)
{
    IXMLNode root = parse("<r four=\"1234\" five=\"12345\" wide=\"ä€😀x\" empty=\"\"/>")
                        .DocumentElement();
    struct Case {
        const char* name;
        std::size_t limit;
        std::u16string text;
    };
    // The limit counts characters, not bytes or 16-bit units. In `wide` the third character takes
    // two UTF-16 units, yet a limit of 3 keeps it whole and cuts only the x, and a limit of 4
    // covers the whole text, so no "…" is added. The empty text stays empty at limit 0, as nothing
    // was cut from it.
    const Case cases[] = {
        {"four", 4, u"1234"},
        {"five", 4, u"1234…"},
        {"five", 0, u"…"},
        {"wide", 3, u"ä€\U0001F600…"},
        {"wide", 4, u"ä€\U0001F600x"},
        {"wide", 1, u"ä…"},
        {"empty", 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " to " + std::to_string(c.limit));
        const XMLValue value = root.Attributes(UnicodeString::FromUtf8(c.name), c.limit);
        // Even a limit of 0 answers a value that is not null: a cut attribute, or an empty one,
        // can be told from one that is missing.
        EXPECT_FALSE(value.IsNull());
        EXPECT_EQ(value.Text().str(), c.text);
    }
    EXPECT_TRUE(root.Attributes(u"missing", 4).IsNull());
    EXPECT_EQ(root.Attributes(u"four", 4).ToInt(), 1234);
    // The cut text is `1234…`, which is no number, so a shortened value raises instead of passing
    // for the smaller number 1234.
    EXPECT_THROW(root.Attributes(u"five", 4).ToInt(), EConvertError);
}

TEST(XMLDocumentTest, IndexedWalkOfALongChildListTakesLinearWork)
{
    constexpr int kChildren = 10000;
    std::string xml = "<r>";
    for (int i = 0; i < kChildren; ++i)
        xml += "<i>" + std::to_string(i) + "</i>";
    xml += "</r>";
    IXMLDocument document = parse(xml);
    IXMLNodeList children = document.DocumentElement().ChildNodes();

    // The list is stepped along once, the first time it is read; stepping along it for each index
    // and each count takes about 10^8 steps. The steps are counted, not timed, so that a busy
    // machine cannot fail it.
    const std::uint64_t before = xmldom::DocumentData::child_steps();
    long long sum = 0;
    for (int i = 0; i < children.Count(); ++i)
        sum += children[i].Text().ToInt();
    // The texts are 0 to 9999, which add up to 49995000. A right sum shows that each index gave
    // its own child, so that the few steps were not bought with wrong answers.
    EXPECT_EQ(sum, static_cast<long long>(kChildren) * (kChildren - 1) / 2);
    const std::uint64_t steps = xmldom::DocumentData::child_steps() - before;
    // At least one step a child proves that the counter is really counting; without this bound a
    // counter stuck at 0 would pass. The upper bound, 20000, leaves room for a second pass but not
    // for one pass per index.
    EXPECT_GE(steps, static_cast<std::uint64_t>(kChildren));
    EXPECT_LE(steps, 2u * kChildren);
}

TEST(XMLDocumentTest, ChildListsFollowChanges)
{
    IXMLDocument document = parse("<r><a><x/><y/></a><b/></r>");
    IXMLNode root = document.DocumentElement();
    // Taken once, before the changes, and asked again after them: the list must show the tree as
    // it is now, not as it was here.
    IXMLNodeList children = root.ChildNodes();
    IXMLNode a = children[0];
    ASSERT_EQ(a.ChildNodes().Count(), 2);
    EXPECT_EQ(a.ChildNodes()[1].NodeName(), UnicodeString(u"y"));

    root.AddChild(u"c");
    root.AddChild(u"first", 0);
    // The order is now first, a, b, c: one child was added behind the two that were there, and one
    // in front of them.
    ASSERT_EQ(children.Count(), 4);
    EXPECT_EQ(children[0].NodeName(), UnicodeString(u"first"));
    EXPECT_EQ(children[3].NodeName(), UnicodeString(u"c"));

    // Replacing a's children by a text frees x and y; new elements may take their memory.
    a.SetText(u"text");
    ASSERT_EQ(a.ChildNodes().Count(), 1);
    EXPECT_EQ(a.ChildNodes()[0].NodeType(), ntText);
    // The new element has no children, wherever it lies in memory. If child lists were remembered
    // by a node's address, one left over from a freed node could answer here.
    IXMLNode fresh = a.AddChild(u"z");
    EXPECT_EQ(fresh.ChildNodes().Count(), 0);
    a.SetChildValue(u"w", u"1");
    // Setting the value of a child that does not exist adds it at the end, after the text and `z`.
    ASSERT_EQ(a.ChildNodes().Count(), 3);
    EXPECT_EQ(a.ChildNodes()[2].NodeName(), UnicodeString(u"w"));
    root.SetChildValue(u"b", u"2");
    // Index 2 is `b`, behind `first` and `a`. It was empty when parsed and now holds the one text
    // node set above.
    EXPECT_EQ(root.ChildNodes()[2].ChildNodes().Count(), 1);
}

// The empty text is no text: an element set to it, by its own text or as a child value, holds no
// node at all and is written as an empty element.
TEST(XMLDocumentTest, TheEmptyTextLeavesNoTextNode)
{
    IXMLDocument document = parse("<r><a>old<x/></a><b>old</b></r>");
    document.SetNodeAutoIndent(false);
    IXMLNode root = document.DocumentElement();
    IXMLNode a = root.ChildNodes()[0];
    // Setting a text replaces all the children, so the element `x` goes along with the old text,
    // and the empty text puts nothing in their place.
    a.SetText(u"");
    root.SetChildValue(u"b", u"");
    // There is no `c` yet, so this adds one: an empty value still makes the element, it only gives
    // it no text.
    root.SetChildValue(u"c", u"");
    for (const char16_t* name : {u"a", u"b", u"c"}) {
        SCOPED_TRACE(UTF8Encode(name));
        IXMLNode element = root.ChildNodes().FindNode(name);
        ASSERT_TRUE(element);
        EXPECT_EQ(element.ChildNodes().Count(), 0);
        EXPECT_EQ(element.Text(), UnicodeString());
    }
    // Searched for as a part, since the declaration stands before it in the output.
    EXPECT_NE(saved(document).find("<r><a/><b/><c/></r>"), std::string::npos) << saved(document);
}

// A yes or no reads from "true" and "false" in any case and blanks around, or from an integer
// with or without its sign (any but zero is true), and is written as "true" or "false".
TEST(XMLValueTest, BooleansReadWordsAndIntegersAndWriteWords)
{
    struct Case {
        const char* text;
        int value;  // -1: not a boolean
    };
    const Case cases[] = {{"true", 1}, {" FALSE ", 0}, {"True", 1}, {"0", 0},  {"00", 0},  {"7", 1},  {"-1", 1},
                          {"+1", 1},   {"+0", 0},      {"-0", 0},   {"", -1},  {"+", -1},  {"1a", -1}, {"yes", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The text goes into the attribute as it is, so a new case must not hold a quote, `<` or
        // `&`; it would break the XML instead of testing the conversion.
        IXMLNode root = parse(std::string("<r v=\"") + c.text + "\"/>").DocumentElement();
        if (c.value < 0)
            EXPECT_THROW(root.Attributes(u"v").ToBool(), EConvertError);
        else
            EXPECT_EQ(root.Attributes(u"v").ToBool(), c.value == 1);
    }
    IXMLDocument document = NewXMLDocument();
    document.SetNodeAutoIndent(false);
    IXMLNode root = document.AddChild(u"r");
    // A bool converts to a number by itself in C++, so this also makes sure that it is written as
    // a word and not as 1 or 0.
    root.SetAttribute(u"on", true);
    root.SetAttribute(u"off", false);
    EXPECT_NE(saved(document).find("<r on=\"true\" off=\"false\"/>"), std::string::npos) << saved(document);
}

// Each kind of node answers its own DOM type number.
TEST(XMLDocumentTest, NodesAnswerTheirDomTypes)
{
    IXMLDocument document = parse("<r>text<![CDATA[data]]><e/><!--note--></r>");
    IXMLNodeList children = document.DocumentElement().ChildNodes();
    const TNodeType expected[] = {ntText, ntCData, ntElement, ntComment};
    // The DOM's own numbers for text, CDATA section, element and comment, in the order of the
    // children. The enumerators must keep these values; putting them in another order or
    // renumbering them fails here.
    const int numbers[] = {3, 4, 1, 8};
    ASSERT_EQ(children.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(children[i].NodeType(), expected[i]);
        EXPECT_EQ(static_cast<int>(children[i].NodeType()), numbers[i]);
    }
}

TEST(XMLDocumentTest, ANulInATextIsRefusedNeverCut)
{
    // 4294967296 is 2^32, which wraps to 0 when counted in 32 bits and would pass for a NUL. The
    // surrogates run from D800 to DFFF, and 57343 is DFFF, the last of them; 1114112 is 0x110000,
    // one past the last code point. A reference in an attribute is refused as one in a text is.
    const std::string refused[] = {
        "<r><a>before&#0;after</a></r>",
        "<r><a>x&#x0000;y</a></r>",
        "<r><a v=\"x&#00;y\"/></r>",
        "<r><a>&#4294967296;</a></r>",  // the parser counts in 32 bits
        // Half a character, and none at all.
        "<r><a>&#xD800;</a></r>",
        "<r><a>&#xdA0a;</a></r>",
        "<r><a v=\"&#57343;\"/></r>",
        "<r><a>&#1114112;</a></r>",
        "<r><a>&#x7FFFFFFFFFFFFFFF;</a></r>",
    };
    for (const std::string& xml : refused) {
        SCOPED_TRACE(xml);
        IXMLDocument document = parse("<kept>whole</kept>");
        TMemoryStream stream;
        stream.WriteBuffer(xml.data(), static_cast<std::int64_t>(xml.size()));
        stream.SetPosition(0);
        try {
            document.LoadFromStream(&stream);
            ADD_FAILURE() << "loaded";
        } catch (const EDOMParseError& error) {
            // One fragment serves all cases, because the offending reference always sits in `a`,
            // be it in its text or in its attribute.
            EXPECT_NE(std::string(error.what()).find("<a> holds a character reference to no character"), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(document.DocumentElement().Text(), UnicodeString(u"whole"));
    }
    std::u16string wide = u"\uFEFF<r><a>x&#0;y</a></r>";
    EXPECT_THROW(parse(std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2)), EDOMParseError);

    // What the parser leaves as written comes back whole.
    const std::string kept = "<r><a><![CDATA[x&#0;y]]></a><b>&#X0;|&#;|&#1;</b></r>";
    IXMLDocument document = parse(kept);
    IXMLNode root = document.DocumentElement();
    EXPECT_EQ(root.GetChildValue(u"a").Text(), UnicodeString(u"x&#0;y"));
    // Read back after a save, so the ampersands kept as text must not turn into references on the
    // way, and U+0001 must be written in a form that reads again.
    EXPECT_EQ(parse(saved(document)).DocumentElement().GetChildValue(u"b").Text(), UnicodeString(u"&#X0;|&#;|\u0001"));

    // Nor can a NUL be set.
    IXMLNode a = root.ChildNodes()[0];
    // The length, 3 + 1 + 4 = 8, is given because a string made from the bare literal would end at
    // the NUL and hold only `cut`.
    const UnicodeString with_nul(std::u16string(u"cut\0here", 8));
    EXPECT_THROW(a.SetText(with_nul), EXMLDocError);
    EXPECT_THROW(a.SetAttribute(u"v", with_nul), EXMLDocError);
    EXPECT_THROW(root.SetChildValue(u"c", with_nul), EXMLDocError);
    // A refused set changes nothing: the old text stays, the attribute does not appear, and no
    // empty `c` is left behind, so the value has to be checked before the element is added.
    EXPECT_EQ(a.Text(), UnicodeString(u"x&#0;y"));
    EXPECT_FALSE(a.HasAttribute(u"v"));
    EXPECT_FALSE(root.ChildNodes().FindNode(u"c"));
}

TEST(XMLDocumentTest, AnElementsTextJoinsItsOwnTextsAroundItsChildElements)
{
    IXMLDocument document = parse("<a>x<b>y</b>z</a>");
    // The y belongs to `b` and is not part of the outer element's text; x and z are joined with
    // nothing between them.
    EXPECT_EQ(document.DocumentElement().Text(), UnicodeString(u"xz"));
    EXPECT_EQ(parse("<a>x</a>").DocumentElement().Text(), UnicodeString(u"x"));
}

TEST(XMLDocumentTest, ANameStartsWithALetterBeyondAsciiButNotWithTheSignsBesideThem)
{
    struct Case {
        const char16_t* name;
        bool valid;
    };
    // The multiplication sign U+00D7 and the division sign U+00F7 lie in the middle of the
    // accented letters, so one range from U+00C0 upwards would let them through. U+00BF is the
    // last sign before that range. A hyphen may not begin a name, an underscore may.
    const Case cases[] = {{u"\u00C0", true}, {u"\u00BF", false}, {u"\u00D7", false}, {u"\u00D8", true},
                          {u"\u00F7", false}, {u"\u00F8", true}, {u"_x", true}, {u"-x", false}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        IXMLDocument document = NewXMLDocument();
        IXMLNode root = document.AddChild(u"r");
        if (c.valid)
            EXPECT_NO_THROW(root.AddChild(c.name));
        else
            EXPECT_THROW(root.AddChild(c.name), EXMLDocError);
    }
}

// A name that begins a sibling's name finds only its own element, whichever comes first, and a
// name the sibling begins finds nothing: lookups compare whole names, ASCII or not.
TEST(XMLDocumentTest, ChildrenAreFoundByTheirWholeNameBesideNamesTheyBegin)
{
    struct Case {
        const char* xml;
        const char16_t* name;
        const char16_t* text;  // null when no child has the name
    };
    // The c is spelt \x63 because a hex escape takes in every hex digit that follows it: \x9B with
    // a plain c behind it would be read as one longer number. Both orders of the siblings are
    // here, since a comparison by prefix could find the right element by luck when it comes first.
    const Case cases[] = {
        {"<r><pathX>long</pathX><path>short</path></r>", u"path", u"short"},
        {"<r><path>short</path><pathX>long</pathX></r>", u"path", u"short"},
        {"<r><pathX>long</pathX><path>short</path></r>", u"pathX", u"long"},
        {"<r><path>short</path><pathX>long</pathX></r>", u"pathX", u"long"},
        {"<r><pathX>long</pathX></r>", u"path", nullptr},
        {"<r><path>short</path></r>", u"pathX", nullptr},
        {"<r><\xC5\x9B\x63ie\xC5\xBCkaX>long</\xC5\x9B\x63ie\xC5\xBCkaX><\xC5\x9B\x63ie\xC5\xBCka>short</\xC5\x9B\x63ie\xC5\xBCka></r>",
         u"\u015Bcie\u017Cka", u"short"},
        {"<r><\xC5\x9B\x63ie\xC5\xBCka>short</\xC5\x9B\x63ie\xC5\xBCka><\xC5\x9B\x63ie\xC5\xBCkaX>long</\xC5\x9B\x63ie\xC5\xBCkaX></r>",
         u"\u015Bcie\u017CkaX", u"long"},
        {"<r><\xC5\x9B\x63ie\xC5\xBCkaX>long</\xC5\x9B\x63ie\xC5\xBCkaX></r>", u"\u015Bcie\u017Cka", nullptr},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        IXMLDocument document = parse(c.xml);
        IXMLNode root = document.DocumentElement();
        // Taken before the set below, which must add one child if the name was absent and none if
        // it was there.
        const int count = root.ChildNodes().Count();

        IXMLNode found = root.ChildNodes().FindNode(c.name);
        // The three ways to look up a name are asked side by side, so that they cannot come to
        // differ in how they compare it.
        XMLValue value = root.GetChildValue(c.name);
        std::vector<UnicodeString> visited;
        for (IXMLNode child : root.children(c.name))
            visited.push_back(child.Text());
        if (c.text == nullptr) {
            EXPECT_FALSE(found);
            EXPECT_TRUE(value.IsNull());
            EXPECT_TRUE(visited.empty());
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(found.NodeName(), UnicodeString(c.name));
            EXPECT_EQ(value.Text(), UnicodeString(c.text));
            // Exactly one visit: the sibling with the longer or shorter name must not be in the
            // range.
            EXPECT_EQ(visited, std::vector<UnicodeString>{c.text});
        }

        // A set writes the element of that name, or adds one, and leaves the sibling as it was.
        root.SetChildValue(c.name, u"set");
        EXPECT_EQ(root.ChildNodes().Count(), c.text == nullptr ? count + 1 : count);
        EXPECT_EQ(root.GetChildValue(c.name).Text(), UnicodeString(u"set"));
        for (int k = 0; k < root.ChildNodes().Count(); ++k) {
            IXMLNode child = root.ChildNodes()[k];
            // Siblings are told by their whole name; finding the new text in one of them would
            // mean that the set went to an element whose name merely begins like the one asked
            // for.
            if (child.NodeName() != UnicodeString(c.name)) {
                EXPECT_NE(child.Text(), UnicodeString(u"set")) << "a sibling was written";
            }
        }
    }
}

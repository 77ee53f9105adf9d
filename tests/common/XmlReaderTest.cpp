/*
 * Feeds small documents to the XML reader and compares the tree, the error text or the converted
 * values that come out, from the character source and state stack up to plain and packed files.
 * Many tests go through parse(), which reads a buffer into a fresh tree, and dump(), which
 * flattens that tree to one line. Tag and attribute ids are positions in the names table given to
 * the tree, so a table and its enum have to stay in step. The writer's encoding belongs to no
 * object and outlives a test, so the fixture resets it. The round trip depends on an order of
 * calls: set the encoding, open a sink, write, close it, and only then read back.
 */
#include "common/Xml_Tree.h"

#include "common/FileHandles.h"
#include "common/KvBuff.h"
#include "common/KvStr.h"
#include "common/MemoryFiles.h"
#include "common/XmlGetters.h"
#include "common/XmlWriter.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/DateUtils.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/TDateTime.h"
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The enum below numbers these names by position, and the tree reports that position as the id, so
// a name added or moved here must be added or moved there too. The count 8 handed to the trees and
// writers must follow as well.
const char* kNames[] = {"root", "item", "value", "stop", "encoding", "name", "when", "flags"};
enum { kRoot, kItem, kValue, kStop, kEncoding, kName, kWhen, kFlags };

// The cast is unchecked: it holds because the nodes handed to it come from trees whose nodes are
// Xml_Tree_Node objects. A null pointer stays null, which expect_polish_tree() relies on when a
// child is absent.
Xml_Tree_Node* node_at(Smp_Node* node)
{
    return static_cast<Xml_Tree_Node*>(node);
}

// The tree's nodes in depth-first order: "tag=value" (a CDATA node shows as "#=value").
std::string dump(const Xml_Tree& tree)
{
    // A node without value shows its tag alone, so "root item=h" means that root has no text. The
    // separating blank is left out only while the result is empty, and "?" stands for a node that
    // has neither a name nor the CDATA id.
    std::string out;
    for (Smp_Node* at = tree.firstRoot; at != nullptr; at = at->get_next()) {
        Xml_Tree_Node* node = node_at(at);
        out += out.empty() ? "" : " ";
        out += node->get_tag_id() == Xml_Tree_Node::kCdata ? "#" : node->get_tag() != nullptr ? node->get_tag() : "?";
        if (node->get_value() != nullptr)
            out += std::string("=") + node->get_value();
    }
    return out;
}

// Reads the text and gives the tree, or the error message prefixed by "!".
struct Parsed {
    // The tree owns its nodes, so node pointers and value strings taken from it stay usable only
    // while this Parsed lives. Tests therefore keep the result in a local variable before they
    // look into it.
    std::unique_ptr<Xml_Tree> tree;
    bool ok;
    std::string error() const { return tree->last_error(); }
};

// The list of stop ids is taken by value and is empty by default, which passes a count of 0 and
// lets the read run to the end of the text.
Parsed parse(const std::string& text, std::vector<int> stops = {})
{
    Parsed parsed{std::make_unique<Xml_Tree>(kNames, 8, false), false};
    // The length is passed separately, so a text may hold NUL bytes, as the random inputs of the
    // last test can.
    parsed.ok = parsed.tree->read_xml_tree_from_buffer(text.data(), static_cast<int>(text.size()), stops.data(),
                                                       static_cast<int>(stops.size()));
    return parsed;
}

class XmlReaderTest : public ::testing::Test {
protected:
    // set_encoding_type() changes a setting shared by all tests in the process. The round trip
    // leaves it at its last encoding, and without this reset later tests would depend on the order
    // in which they run.
    void TearDown() override { set_encoding_type(ENCD_NONE); }
};

// Lines and columns count from 0 and the column tells how many characters of the line have been
// read: after "a" it is 1, and after the line feed the line is 1 and the column 0 again. The
// carriage return is never handed out.
TEST(XmlCharacterReader, SkipsCarriageReturnsCountsLinesAndTakesPushedBackCharactersFirst)
{
    const std::string text = "a\r\nbc";
    Character_Reader reader(text.data(), static_cast<int>(text.size()));
    int c = 0;
    ASSERT_TRUE(reader.read(&c));
    EXPECT_EQ(c, 'a');
    EXPECT_EQ(reader.column, 1u);
    ASSERT_TRUE(reader.read(&c));
    EXPECT_EQ(c, '\n');
    EXPECT_EQ(reader.line, 1u);
    EXPECT_EQ(reader.column, 0u);
    ASSERT_TRUE(reader.read(&c));
    EXPECT_EQ(c, 'b');
    EXPECT_EQ(reader.column, 1u);

    // With nothing pushed back pop_char() answers NUL and does not turn to the text; the "c" still
    // unread here comes out only through read().
    EXPECT_EQ(reader.pop_char(), '\0');
    // The last character pushed back is read first: 0xE9, then the NUL that is skipped, then "x".
    // A NUL cannot be given back to a caller, since it is also the answer for an empty store.
    reader.unread('x');
    reader.unread('\0');
    reader.unread('\xE9');
    ASSERT_TRUE(reader.read(&c));
    EXPECT_EQ(c, 0xE9);  // a byte, not a negative char
    ASSERT_TRUE(reader.read(&c));  // the pushed-back NUL is passed over
    EXPECT_EQ(c, 'x');
    reader.unread('q');
    EXPECT_EQ(reader.pop_char(), 'q');
    EXPECT_EQ(reader.pop_char(), '\0');
    ASSERT_TRUE(reader.read(&c));
    EXPECT_EQ(c, 'c');
    EXPECT_EQ(reader.column, 2u);  // pushed-back characters count no column
    // The end of the text is no final state. Characters pushed back after it are still delivered,
    // which the loop below uses to fill the store with "a" to "p" and read it back in reverse.
    EXPECT_FALSE(reader.read(&c));

    // Up to 16 characters wait to be read again, the last one first.
    for (char k = 'a'; k < 'a' + 16; ++k)
        reader.unread(k);
    std::string back;
    while (reader.read(&c))
        back += static_cast<char>(c);
    EXPECT_EQ(back, "ponmlkjihgfedcba");

    Character_Reader none(nullptr, 5);  // no text reads as an empty one
    EXPECT_FALSE(none.read(&c));
}

// A requested capacity of 0 is raised to 1, as doubling 0 would never grow. Twenty pushes then
// take the capacity through 2, 4, 8 and 16 to 32.
TEST(XmlCharStack, GrowsByDoublingAndAnswersOutsideWhenEmpty)
{
    Char_Stack stack(0);
    EXPECT_EQ(stack.capacity, 1);
    // An empty stack answers 15 and its size stays 0. The loop below pushes 15 as an ordinary
    // state too, so the value alone does not tell an empty stack from a stored 15; size() does.
    EXPECT_EQ(stack.pop(), 15);
    for (char state = 1; state <= 20; ++state)
        stack.push(state);
    EXPECT_EQ(stack.size(), 20);
    EXPECT_EQ(stack.capacity, 32);
    for (char state = 20; state >= 1; --state)
        ASSERT_EQ(stack.pop(), state);
    EXPECT_EQ(stack.pop(), 15);
    EXPECT_EQ(stack.size(), 0);
    Char_Stack four(4);
    EXPECT_EQ(four.capacity, 4);
}

// Each message ends with the place where the reader gave up, counted as in the character reader.
// For "<root>x &nbsp; y</root>" it is column 14: 6 for the tag, 2 for "x ", 6 for the entity with
// its semicolon.
TEST_F(XmlReaderTest, Errors)
{
    struct Case {
        std::string text;
        const char* message;
    };
    // The numeric references sit at the edges of what is accepted: 0, a surrogate (xD800), one
    // past the last Unicode character (x110000), and a 17-digit hexadecimal number whose low 64
    // bits are 0x41. If the overflow went unnoticed, that last one would read as the letter "A".
    const Case cases[] = {
        {"<?xml version=\"1.0\"?>", "Missing end tag near line 0, column 21\n"},
        {"", "Missing end tag near line 0, column 0\n"},
        {"<root>\n<item>x", "Missing end tag near line 1, column 7\n"},
        {"<root>x &nbsp; y</root>", "Unknown entity: nbsp; near line 0, column 14\n"},
        {"<root>&#0;</root>", "Unknown entity: #0; near line 0, column 10\n"},
        {"<root>&#00000000000;</root>", "Unknown entity: #00000000000; near line 0, column 20\n"},
        {"<root>&#x10000000000000041;</root>", "Unknown entity: #x10000000000000041; near line 0, column 27\n"},
        {"<root>&#x110000;</root>", "Unknown entity: #x110000; near line 0, column 16\n"},
        {"<root>&#xD800;</root>", "Unknown entity: #xD800; near line 0, column 14\n"},
        {"<root>&#12a;</root>", "Unknown entity: #12a; near line 0, column 12\n"},
        {"<root>&a65;</root>", "Unknown entity: a65; near line 0, column 11\n"},  // digits without "#"
        {"<root>\r\n<item></value></root>", "Mismatched close tag near line 1, column 14\n"},
        {"<root><!-- c --></root>", "Mismatched close tag near line 0, column 23\n"},
        {"<root a=1/>", "Error in attribute processing near line 0, column 9\n"},
        {"<root a b='1'/>", "Error in attribute processing near line 0, column 9\n"},
        {"<root/x>", "Expected > for tag <root/> near line 0, column 7\n"},
        // A DOCTYPE is read over, never processed: its entities stay unknown.
        {"<!DOCTYPE r [<!ENTITY e \"x\">]><root>&e;</root>", "Unknown entity: e; near line 0, column 39\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Parsed parsed = parse(c.text);
        EXPECT_FALSE(parsed.ok);
        EXPECT_EQ(parsed.error(), c.message);
        // The nodes read before the error stay, counted, and the tree is open to changes.
        int nodes = 0;
        for (Smp_Node* at = parsed.tree->firstRoot; at != nullptr; at = at->get_next())
            ++nodes;
        EXPECT_EQ(parsed.tree->size, nodes);
        // The update counter has to come back to 0 on the error path too, or the tree would go on
        // treating itself as being in the middle of an update.
        EXPECT_EQ(parsed.tree->updateCount, 0);
    }
}

// The message has room for fewer than 128 characters whatever the document holds. Of the 300
// letters of the entity name 48 are shown, yet the column still counts them all: 6 for "<root>", 1
// for "&", 300 letters and the semicolon make 308.
TEST_F(XmlReaderTest, LongNamesAreCutInsideTheMessage)
{
    Parsed entity = parse("<root>&" + std::string(300, 'e') + ";</root>");
    EXPECT_FALSE(entity.ok);
    EXPECT_LT(entity.error().size(), 128u);
    EXPECT_EQ(entity.error(), "Unknown entity: " + std::string(48, 'e') + "; near line 0, column 308\n");

    Parsed tag = parse("<" + std::string(300, 't') + "/x>");
    EXPECT_LT(tag.error().size(), 128u);
    // Only the fixed beginning, 20 characters long, is compared, so this does not pin how much of
    // a long tag name is kept.
    EXPECT_EQ(tag.error().substr(0, 20), "Expected > for tag <");
}

// The limit bounds the open elements, not the elements of a document: exactly kMaxXmlDepth levels
// are accepted and the next start tag is refused.
TEST_F(XmlReaderTest, DeepNestingIsAnErrorNotACrash)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    Parsed parsed = parse(deep);
    EXPECT_FALSE(parsed.ok);
    // The error comes at the first letter of the name that is one too deep: kMaxXmlDepth complete
    // "<a>" tags of 3 characters each, then "<a". The missing close tags are never reported
    // because the reader stops before the end of the text.
    EXPECT_EQ(parsed.error(), "Elements nested too deep near line 0, column " + std::to_string(3 * kMaxXmlDepth + 2) + "\n");
    EXPECT_EQ(parsed.tree->calc_size(), kMaxXmlDepth);  // the nodes read so far stay

    std::string fits;
    for (int i = 0; i < kMaxXmlDepth; ++i)
        fits += "<a>";
    for (int i = 0; i < kMaxXmlDepth; ++i)
        fits += "</a>";
    EXPECT_TRUE(parse(fits).ok);

    // Many texts and attribute values one after the other: the reader's states come and go.
    std::string many = "<r>";
    for (int i = 0; i < 40; ++i)
        many += "<i a=\"1\">x</i>";
    Parsed wide = parse(many + "</r>");
    EXPECT_TRUE(wide.ok) << wide.error();
    // One r and its 40 i elements. Each of them has an attribute and a text, so a state left
    // behind on the reader's stack would add up over the repetitions.
    EXPECT_EQ(wide.tree->calc_size(), 41);
}

// An element's value is the text in front of its first child. Text after a child is dropped, so
// "a<item/>b" leaves "a", and so is everything that follows the first root's end tag.
TEST_F(XmlReaderTest, ValuesAttributesAndNodes)
{
    struct Case {
        std::string text;
        const char* tree;
    };
    // CDATA sections that touch are joined to one node, which lets a text hold "]]>": "a]]" and
    // ">b" and "c" give "a]]>bc". A single blank between two sections keeps them apart as two
    // nodes. Line feeds in a value become CR LF, and entity names and close tags match in either
    // case.
    const Case cases[] = {
        {"<root>a<item/>b</root>", "root=a item"},
        {"<?xml version=\"1.0\"?>\n<!-- about -->\n<root>  lead</root> tail", "root=lead"},
        {"<root>x &amp; y &lt;&GT;&quot;&apos;</root>", "root=x & y <>\"'"},
        {"<root>&#65;&#x42;&#X43;</root>", "root=ABC"},
        {"<root>&#0000000065;&#x0000000042;</root>", "root=AB"},  // zeros in front of the number
        {"<root>&#90;&#x2f;&#x2F;&#x7a;&#x39;&#x4A;</root>", "root=Z//z9J"},  // the ends of each digit range
        {"<root>a\nb</root>", "root=a\r\nb"},
        {"<root>x</ROOT>", "root=x"},
        {"<root><![CDATA[<in>]]></root>", "root #=<in>"},
        {"<root><![CDATA[a]]]]><![CDATA[>b]]><![CDATA[c]]></root>", "root #=a]]>bc"},
        {"<root><![CDATA[a]]> <![CDATA[b]]></root>", "root #=a #=b"},
        {"<root><!-- note --><item>i</item></root>", "root item=i"},
        {"<root><item>1</item>between<value>2</value></root>", "root item=1 value=2"},
        {"<root><unknown x='1'>u</unknown></root>", "root unknown=u"},
        {"<root/>", "root"},
        {"<root><a-b>v</a-b><c->w</c-></root>", "root a-b=v c-=w"},  // a hyphen in a tag name
        {"<root></root><second/>", "root"},
        {"<!---x--><root/>", "root"},  // a comment ends only at "-->"
        {"<!-- head --><root><!-- note --><item/></root>", "root item"},  // no comment text is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Parsed parsed = parse(c.text);
        EXPECT_TRUE(parsed.ok) << parsed.error();
        EXPECT_EQ(dump(*parsed.tree), c.tree);
        // The stored count must agree with calc_size() after a read; the deletion below relies on
        // it as its starting point.
        EXPECT_EQ(parsed.tree->size, parsed.tree->calc_size());
        // The read tree is open to changes: a node taken away is counted off at once.
        Smp_Node* last = parsed.tree->firstRoot;
        // The last node in depth-first order has no children, so deleting it must lower the count
        // by exactly one. For "<root/>" it is the root itself, and the tree is left empty.
        while (last->get_next() != nullptr)
            last = last->get_next();
        int before = parsed.tree->size;
        // The delete must also unlink the node from the tree, because the tree is still destroyed
        // when parsed goes out of scope and would otherwise free the node again.
        delete last;
        EXPECT_EQ(parsed.tree->size, before - 1);
    }
}

TEST_F(XmlReaderTest, AttributesAndNames)
{
    // Both quote characters are accepted. A tab in an attribute value turns into a blank and a
    // line feed into CR LF, so "a", tab, "b", line feed, "c" is kept as "a b", CR LF, "c".
    Parsed parsed = parse("<root name=\"a\tb\nc\" other='x&amp;y' when=\"2\"/>");
    ASSERT_TRUE(parsed.ok) << parsed.error();
    Xml_Tree_Node* root = node_at(parsed.tree->firstRoot);
    EXPECT_EQ(root->get_tag_id(), kRoot);
    EXPECT_STREQ(root->get_tag(), "root");
    ASSERT_EQ(root->get_attrib_count(), 3);
    EXPECT_STREQ(root->get_attrib_value("name"), "a b\r\nc");
    EXPECT_STREQ(root->get_attrib_value(kName), "a b\r\nc");
    EXPECT_STREQ(root->get_attrib_value("other"), "x&y");
    // A name that is missing from the table gets the id -1 and keeps its own text; it can be found
    // by name only.
    EXPECT_EQ(root->get_attrib(1)->id, -1);
    EXPECT_STREQ(root->get_attrib(1)->name, "other");
    EXPECT_EQ(root->get_attrib_value("Other"), nullptr);  // names compare with case
    EXPECT_EQ(root->get_attrib_value(kValue), nullptr);
    // Attributes count from 0, so with three of them index 3 is the first one outside and gives
    // null. Children, in contrast, count from 1.
    EXPECT_EQ(root->get_attrib(3), nullptr);
    EXPECT_EQ(root->get_names_count(), 8);
    root->print_data();
    // reset() empties the node but does not remove it: the pointer stays valid and the node still
    // belongs to the tree.
    root->reset();
    EXPECT_EQ(root->get_tag(), nullptr);
    EXPECT_EQ(root->get_attrib_count(), 0);

    // A name of the table, the first one too, is kept as its id alone.
    Parsed first = parse("<item root=\"r\"/>");
    ASSERT_TRUE(first.ok) << first.error();
    const XML_ATTRIB* named = node_at(first.tree->firstRoot)->get_attrib(0);
    ASSERT_NE(named, nullptr);
    // The id of the first table name is 0, so code that takes 0 for "no id" would lose this
    // attribute.
    EXPECT_EQ(named->id, kRoot);
    EXPECT_EQ(named->name, nullptr);
    EXPECT_STREQ(node_at(first.tree->firstRoot)->get_attrib_value(kRoot), "r");
    Parsed spaced = parse("<root a ='1' name\t=\t\"n\"/>");  // blanks before the equals sign
    ASSERT_TRUE(spaced.ok) << spaced.error();
    EXPECT_STREQ(node_at(spaced.tree->firstRoot)->get_attrib_value("a"), "1");
    EXPECT_STREQ(node_at(spaced.tree->firstRoot)->get_attrib_value(kName), "n");
}

TEST_F(XmlReaderTest, TagsByNameOrById)
{
    Xml_Tree tree(kNames, 8, false);
    auto* node = new Xml_Tree_Node;
    // The node is made without a names table, so it has to be in the tree before set_tag() can
    // turn a text into an id.
    tree.add_root(node);
    EXPECT_FALSE(node->has_tag());
    node->set_tag("ITEM");  // the table's name, whatever its case
    EXPECT_EQ(node->get_tag_id(), kItem);
    EXPECT_STREQ(node->get_tag(), "item");
    node->set_tag("other");
    // kNoName covers two states, a tag kept as text and no tag at all. has_tag() or a null
    // get_tag() tells them apart, as the steps below show.
    EXPECT_EQ(node->get_tag_id(), Xml_Tree_Node::kNoName);
    EXPECT_STREQ(node->get_tag(), "other");
    node->set_tag("Value");  // a name of the table again drops the text
    EXPECT_EQ(node->get_tag_id(), kValue);
    EXPECT_STREQ(node->get_tag(), "value");
    node->set_tag("other");
    // Setting an id discards a text set before it, whichever id it is. Otherwise "other" would
    // still be reported here and after kNoName below.
    node->set_tag_id(kStop);
    EXPECT_STREQ(node->get_tag(), "stop");
    node->set_tag("other");
    node->set_tag_id(Xml_Tree_Node::kNoName);
    EXPECT_EQ(node->get_tag(), nullptr);
    EXPECT_FALSE(node->has_tag());
    node->set_tag("other");
    node->set_tag_id(Xml_Tree_Node::kCdata);
    EXPECT_EQ(node->get_tag(), nullptr);
    // A CDATA node counts as tagged although it has no name, so callers must not take a null
    // get_tag() for an untagged node.
    EXPECT_TRUE(node->has_tag());
}

// A tag or attribute name that begins another one resolves to its own id and value, whichever
// the names table and the document list first; a name that only begins one resolves to none.
TEST_F(XmlReaderTest, NamesThatBeginOtherNamesResolveToThemselves)
{
    const char* tables[][3] = {{"pathX", "path", "r"}, {"path", "pathX", "r"}};
    struct Document {
        const char* text;
        const char* children[4];
    };
    const Document documents[] = {
        {"<r pathX='long' path='short' pathXY='xy' pat='p'><pathX/><path/><pathXY/><pat/></r>", {"pathX", "path", "pathXY", "pat"}},
        {"<r pat='p' pathXY='xy' path='short' pathX='long'><path/><pathX/><pat/><pathXY/></r>", {"path", "pathX", "pat", "pathXY"}},
    };
    for (auto& names : tables) {
        // The two names swap places between the tables, so their ids are worked out from the first
        // entry: 0 and 1 for one table, 1 and 0 for the other.
        const int path = std::strcmp(names[0], "path") == 0 ? 0 : 1;
        const int pathX = 1 - path;
        for (const Document& document : documents) {
            SCOPED_TRACE(testing::Message() << names[0] << " first, " << document.text);
            Xml_Tree tree(names, 3, false);
            ASSERT_TRUE(tree.read_xml_tree_from_buffer(document.text, static_cast<int>(std::strlen(document.text)),
                                                       nullptr, 0))
                << tree.last_error();
            Xml_Tree_Node* root = node_at(tree.firstRoot);
            EXPECT_STREQ(root->get_attrib_value("path"), "short");
            EXPECT_STREQ(root->get_attrib_value("pathX"), "long");
            EXPECT_STREQ(root->get_attrib_value(path), "short");
            EXPECT_STREQ(root->get_attrib_value(pathX), "long");
            EXPECT_STREQ(root->get_attrib_value("pat"), "p");
            EXPECT_STREQ(root->get_attrib_value("pathXY"), "xy");
            // All four attribute names begin with "pa", so a lookup that compared only the length
            // of the asked name would find one of them.
            EXPECT_EQ(root->get_attrib_value("pa"), nullptr);
            ASSERT_EQ(root->get_children_count(), 4);
            for (int n = 1; n <= 4; ++n) {  // children count from 1
                const std::string tag = document.children[n - 1];
                Xml_Tree_Node* child = node_at(root->get_child_no(n));
                EXPECT_STREQ(child->get_tag(), tag.c_str());
                // pathXY and pat are not in the table. They must come out as kNoName with their
                // own text, not with the id of the table name they extend or begin.
                EXPECT_EQ(child->get_tag_id(), tag == "path" ? path : tag == "pathX" ? pathX : Xml_Tree_Node::kNoName) << tag;
            }
        }
    }
}

TEST_F(XmlReaderTest, NamesFromACallback)
{
    // The null entries are filled by the callback, written into this very array. The third entry
    // is already set and stays: the callback would answer "alpha" for id 2, and then the attribute
    // "last" below would not be found under id 2.
    const char* names[3] = {nullptr, nullptr, "last"};
    Xml_Tree tree(names, 3, [](int id) -> const char* { return id == 0 ? "zeta" : "alpha"; });
    EXPECT_STREQ(names[0], "zeta");
    EXPECT_STREQ(names[1], "alpha");
    EXPECT_TRUE(tree.flag);
    // The tag is in capitals to show that names from the callback are matched without regard to
    // case, like those given directly.
    const std::string text = "<ZETA last='1'/>";
    ASSERT_TRUE(tree.read_xml_tree_from_buffer(text.data(), static_cast<int>(text.size()), nullptr, 0));
    Xml_Tree_Node* root = node_at(tree.firstRoot);
    EXPECT_EQ(root->get_tag_id(), 0);
    EXPECT_STREQ(root->get_tag(), "zeta");
    EXPECT_EQ(get_int(root, 2, 0), 1);

    // Without a callback the names stand as given.
    const char* given[2] = {"b", "a"};
    // The cast selects the constructor that takes a callback instead of the one that takes a bool.
    // The flag is set through this constructor even when the callback is null.
    Xml_Tree plain(given, 2, static_cast<const char* (*)(int)>(nullptr));
    EXPECT_STREQ(given[0], "b");
    EXPECT_EQ(plain.get_names_count(), 2);
    EXPECT_TRUE(plain.flag);
}

// Values are stored in Windows-1250 whatever the document uses. The bytes B1 A6 of an iso-8859-2
// document become B9 8C, while with "none" they are taken over as they stand.
TEST_F(XmlReaderTest, DocumentEncodings)
{
    struct Case {
        std::string text;
        const char* value;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"iso-8859-2\"?><root>\xB1\xA6</root>", "\xB9\x8C"},
        {"<?xml version=\"1.0\" encoding=\"none\"?><root>\xB1\xA6</root>", "\xB1\xA6"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><root>\xC4\x85</root>", "\xB9"},
        {"<root>\xC4\x85</root>", "\xB9"},  // utf-8 until a prolog says otherwise
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><root>\xC4\x85</root>", "\xB9"},
        // A decimal reference below 256 is a byte in a one-byte document's code page; other
        // references are characters, written in the document's encoding.
        {"<?xml version=\"1.0\" encoding=\"none\"?><root>&#185;&#165;&#x41;</root>", "\xB9\xA5" "A"},
        // The same number in hexadecimal is the character U+00A5, which 1250 lacks.
        {"<?xml version=\"1.0\" encoding=\"none\"?><root>&#xA5;&#XA5;&#165;</root>", "??\xA5"},
        {"<?xml version=\"1.0\" encoding=\"iso-8859-2\"?><root>&#177;</root>", "\xB9"},
        {"<root>&#233;</root>", "\xE9"},
        {"<root>&#127;&#128;</root>", "\x7F\xC2\x80"},  // U+0080 is two bytes; 1250 has no letter for them
        {"<root>&#x800;&#x10348;</root>", "\xE0\xA0\x80\xF0\x90\x8D\x88"},  // three and four bytes
        {"<root>&#261;&#x15B;</root>", "\xB9\x9C"},
        {"<?xml version=\"1.0\" encoding=\"none\"?><root>&#261;&#x4E2D;&#x10348;</root>", "\xB9??"},
        {"<?xml version=\"1.0\" encoding=\"none\"?><root>&#xFFFD;&#x10000;a</root>", "??a"},
        {"<?xml version=\"1.0\" encoding=\"iso-8859-2\"?><root>&#261;&#347;</root>", "\xB9\x9C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Parsed parsed = parse(c.text);
        ASSERT_TRUE(parsed.ok) << parsed.error();
        EXPECT_STREQ(node_at(parsed.tree->firstRoot)->get_value(), c.value);
    }
}

// The read ends successfully right after the start tag of a stop element. That element is in the
// tree but its text is not, so "stop" shows without "=s", and what follows in the document is not
// looked at.
TEST_F(XmlReaderTest, StopList)
{
    const std::string text = "<root><item>h</item><stop>s</stop><value/></root>";
    Parsed stopped = parse(text, {kStop});
    EXPECT_TRUE(stopped.ok);
    EXPECT_EQ(dump(*stopped.tree), "root item=h stop");
    EXPECT_EQ(stopped.tree->size, 3);

    // A start tag with attributes does not stop the read.
    Parsed on = parse("<root><stop a='1'>s</stop><value/></root>", {kStop});
    EXPECT_TRUE(on.ok);
    EXPECT_EQ(dump(*on.tree), "root stop=s value");
    EXPECT_EQ(dump(*parse(text, {kWhen}).tree), "root item=h stop=s value");

    // Only the first stopCount ids of the array are stop tags.
    int ids[] = {kWhen, kStop};
    // With 0 the array is ignored altogether. With 1 only kWhen counts, which the document does
    // not contain, so kStop in second place must have no effect.
    for (int count : {0, 1}) {
        SCOPED_TRACE(count);
        Xml_Tree tree(kNames, 8, false);
        std::string copy = text;
        ASSERT_TRUE(tree.read_xml_tree_from_buffer(copy.data(), static_cast<int>(copy.size()), ids, count));
        EXPECT_EQ(dump(tree), "root item=h stop=s value");
    }
}

TEST_F(XmlReaderTest, Getters)
{
    // The date below is written day first with dots; this global format has to agree with it
    // before read_date_time() is called.
    FormatSettings.ShortDateFormat = u"dd.mm.yyyy";
    Parsed parsed = parse("<root name='12ab' value='2.5' when='29.02.2024 06:00' flags='1x0T' hex='ff' "
                          "utf='\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87' none='x' item=''>-7<![CDATA[TWFu]]></root>");
    ASSERT_TRUE(parsed.ok) << parsed.error();
    Xml_Tree_Node* root = node_at(parsed.tree->firstRoot);
    Xml_Tree_Node* cdata = node_at(root->firstChild);
    EXPECT_EQ(get_int(root), -7);
    // Reading stops at the first character that is no digit, so "12ab" gives 12. The default is
    // used when no number can be read at all, as for "x", and when the attribute is missing.
    EXPECT_EQ(get_int(root, "name", 5), 12);
    EXPECT_EQ(get_int(root, kName, 5), 12);
    EXPECT_EQ(get_int(root, "none", 5), 5);
    EXPECT_EQ(get_int(root, kStop, 5), 5);
    EXPECT_EQ(get_int("x"), 0);
    EXPECT_EQ(get_int(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(get_double(root, "value", 0.0), 2.5);
    EXPECT_EQ(get_double(root, "missing", 4.5), 4.5);
    EXPECT_EQ(get_double(root, kStop, 4.5), 4.5);
    EXPECT_EQ(get_double(""), 0.0);
    EXPECT_EQ(get_double(cdata), 0.0);
    EXPECT_EQ(get_int64_from_hex(root, "hex"), 255u);
    EXPECT_EQ(get_int64_from_hex(root, kStop), 0u);
    EXPECT_TRUE(get_bool("true"));
    // Only the lower-case word is true; another spelling or a null pointer is false, with no
    // error.
    EXPECT_FALSE(get_bool("True"));
    EXPECT_FALSE(get_bool(nullptr));

    // The buffer returned belongs to the caller. It is never null here: a null node and an element
    // without text both give an empty buffer, so only the length needs a look. "TWFu" is base64
    // for "Man".
    std::unique_ptr<KvBuff> bytes(get_mime_cdata(cdata));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes->data), bytes->length), "Man");
    std::unique_ptr<KvBuff> none(get_mime_cdata(nullptr));
    EXPECT_EQ(none->length, 0u);
    Parsed bare = parse("<root/>");
    std::unique_ptr<KvBuff> empty(get_mime_cdata(node_at(bare.tree->firstRoot)));
    EXPECT_EQ(empty->length, 0u);

    // Any character but '0' is true; the flags past the text keep their values.
    bool flags[6] = {false, false, true, false, true, false};
    // The second pointer is the last flag itself, not one past it, so flags + 5 covers six flags.
    // The text "1x0T" sets the first four to 1, 1, 0, 1; the fifth and sixth stay true and false,
    // which gives "110110".
    str_to_bools(root, kFlags, flags, flags + 5);
    EXPECT_STREQ(bools_to_str(flags, flags + 5), "110110");
    str_to_bools(root, kStop, flags, flags + 5);
    EXPECT_STREQ(bools_to_str(flags, flags + 5), "110110");
    str_to_bools(root, kFlags, nullptr, flags + 5);  // no range: nothing is set
    str_to_bools(root, kFlags, flags, nullptr);
    EXPECT_STREQ(bools_to_str(flags, flags + 5), "110110");
    bool long_run[150];
    std::fill(std::begin(long_run), std::end(long_run), true);
    // The text is limited to 100 characters: a range of 150 flags is cut without an error.
    EXPECT_EQ(std::strlen(bools_to_str(long_run, long_run + 149)), 100u);

    TDateTime when;
    read_date_time(when, root, kWhen);
    // Days count from 30 December 1899, so 29 February 2024 is 45351, and six in the morning adds
    // a quarter of a day.
    EXPECT_NEAR(when.Val, 45351.25, 1e-9);
    read_date_time(when, root, kStop);
    // A missing attribute overwrites the variable with today's date; the value read just before
    // does not survive.
    EXPECT_EQ(when.Val, Date().Val);

    // The str_dup and strdup functions hand out memory that the caller gives back with free(). A
    // missing attribute gives null instead of an empty text.
    char* copy = str_dup_xml(root, kName);
    EXPECT_STREQ(copy, "12ab");
    std::free(copy);
    EXPECT_EQ(str_dup_xml(root, kStop), nullptr);
    // A lone line feed gets a carriage return in front, while a CR LF already present is not
    // doubled.
    char* lines = str_dup_0D("a\r\nb\nc");
    EXPECT_STREQ(lines, "a\r\nb\r\nc");
    std::free(lines);
    char raw[] = "\xC5\xBC\n";
    char* converted = str_dup_utf_0D(raw);
    EXPECT_STREQ(converted, "\xBF\r\n");
    std::free(converted);
    KvStr out;
    out.set("kept");
    utf_to_kvstr(out, root, kItem);  // empty: unchanged
    EXPECT_STREQ(out.c_str(), "kept");
    utf_to_kvstr(out, root, kStop);  // missing: unchanged
    EXPECT_STREQ(out.c_str(), "kept");
    utf_to_kvstr(out, root, kName);
    EXPECT_STREQ(out.c_str(), "12ab");
    char two_lines[] = "\xC5\xBC\nb";
    utf_to_kvstr(out, two_lines);
    EXPECT_STREQ(out.c_str(), "\xBF\r\nb");
    // The document is utf-8, so its attributes are Windows-1250 already when read; str_utf
    // converts once more in place, which leaves plain text as it is.
    EXPECT_STREQ(str_utf(root, "name"), "12ab");
    char* dup = strdup_utf(root, kName);
    EXPECT_STREQ(dup, "12ab");
    std::free(dup);
    EXPECT_EQ(str_utf(root, kStop), nullptr);
    out.destroy();
}

TEST_F(XmlReaderTest, FilesAndPackedFiles)
{
    test_support::TemporaryFolder folder;
    std::u16string plain = win::utf8_to_utf16(folder.write("plain.xml", "<root>p</root>").string());
    Xml_Tree tree(kNames, 8, false);
    // On success the handle is still open and the caller must close it; the file stays locked
    // against other opens until then. A failure gives -1, both for a missing file and for one that
    // cannot be parsed.
    int handle = tree.read_xml_tree_keep_file(plain.c_str(), nullptr, 0);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(kvfl_open(plain.c_str(), KVFL_O_RDONLY, 0), -1);  // kept open without sharing
    kvfl_close(handle);
    EXPECT_EQ(dump(tree), "root=p");
    std::u16string missing = win::utf8_to_utf16((folder.path() / "missing.xml").string());
    EXPECT_FALSE(tree.read_xml_tree(missing.c_str(), nullptr, 0));
    // The same tree was read without fault just before, so the message has to come from this call
    // and not from an earlier state.
    EXPECT_EQ(tree.last_error(), "The file cannot be opened");
    EXPECT_EQ(tree.read_xml_tree_keep_file(missing.c_str(), nullptr, 0), -1);
    std::u16string broken = win::utf8_to_utf16(folder.write("broken.xml", "<root>").string());
    EXPECT_EQ(tree.read_xml_tree_keep_file(broken.c_str(), nullptr, 0), -1);
    EXPECT_EQ(kvfl_get_handle(broken.c_str()), -1);  // closed again

    // A packed file with an extension block between its header and the document.
    auto packed = [&](const std::string& file, std::uint16_t ex_size, const std::string& rest) {
        std::u16string name = win::utf8_to_utf16((folder.path() / file).string());
        int kv = mmsm_open(name.c_str(), MMSM_FILE_KV, KVFL_O_RDWR | KVFL_O_CREAT, 0);
        KV_HEADER header(KVFL_type(1), 1, "DOC");
        // ex_size tells the reader how many bytes to pass over between the header and the
        // document, so it must equal the length of the extension placed at the start of rest.
        header.ex_size = ex_size;
        mmsm_write(kv, &header, KV_HEADER::kSize);
        mmsm_write(kv, rest.data(), rest.size());
        mmsm_save_file(kv);
        mmsm_close(kv);
        return name;
    };
    Xml_Tree from_kv(kNames, 8, false);
    // Ten "#" characters stand in front of the document, matching ex_size 10. If they were not
    // skipped, the reader would meet them before the root element.
    EXPECT_TRUE(from_kv.xml_read_tree_from_kvzip(packed("ex.kv", 10, std::string(10, '#') + "<root>k</root>").c_str(), nullptr, 0));
    EXPECT_EQ(dump(from_kv), "root=k");
    // A plain image whose header announces more extension than the file holds.
    KV_HEADER header(KVFL_type(1), 1, "DOC");
    // Only the 14 bytes of "<root>k</root>" follow the header, far fewer than the 500 announced.
    // The read must fail before it takes anything for a document, so the tree stays empty.
    header.ex_size = 500;
    std::string raw(reinterpret_cast<const char*>(&header), KV_HEADER::kSize);
    std::u16string short_name = win::utf8_to_utf16(folder.write("short.kv", raw + "<root>k</root>").string());
    Xml_Tree short_kv(kNames, 8, false);
    EXPECT_FALSE(short_kv.xml_read_tree_from_kvzip(short_name.c_str(), nullptr, 0));
    EXPECT_EQ(short_kv.firstRoot, nullptr);
    // Two bytes are less than a header, so the size has to be tested before any header field is
    // used.
    std::u16string tiny = win::utf8_to_utf16(folder.write("tiny.kv", "KV").string());
    EXPECT_FALSE(short_kv.xml_read_tree_from_kvzip(tiny.c_str(), nullptr, 0));
    EXPECT_FALSE(short_kv.xml_read_tree_from_kvzip(missing.c_str(), nullptr, 0));
    EXPECT_EQ(short_kv.last_error(), "The file cannot be opened");
}

// The Polish sentence with every escaped character, a line break, and CDATA holding the end of
// a section: written in each encoding into each sink and read back equal.
const char kPolish[] = "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 & < > \" '";
const char kPolishLines[] = "Za\xBF\xF3\xB3\xE6\r\ng\xEA\x9Cl\xB9 ja\x9F\xF1";
// One CDATA section cannot contain "]]>", so the writer has to split this text over several
// sections, and the reader joins them to one node again.
const char kPolishCdata[] = "Za\xBF\xF3\xB3\xE6 ]]> g\xEA\x9Cl\xB9 ja\x9F\xF1 <&>";

// The calls name no target: they write to whichever sink was opened last, so one must be open
// before this runs and xml_close_file() must follow. The order value, item, CDATA is the one
// expect_polish_tree() looks up by number.
void write_polish_document()
{
    elem_arg_start(kRoot, kName, kPolish, -1);
    elem_arg_end();
    elem_start_stop_txt(kValue, kPolish);
    elem_start_stop_txt(kItem, kPolishLines);
    elem_cdata(kPolishCdata);
    elem_stop(kRoot);
}

void expect_polish_tree(const Xml_Tree& tree)
{
    Xml_Tree_Node* root = node_at(tree.firstRoot);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->get_attrib_value(kName), kPolish);
    Xml_Tree_Node* value = node_at(root->get_child_no(1));
    Xml_Tree_Node* lines = node_at(root->get_child_no(2));
    Xml_Tree_Node* cdata = node_at(root->get_child_no(3));
    // A failed ASSERT leaves only this helper, not the test that called it. Looking at the third
    // child is enough, because when it exists the first two do as well.
    ASSERT_NE(cdata, nullptr);
    // Three children also means that the split CDATA text came back as one node rather than as
    // several.
    EXPECT_EQ(root->get_children_count(), 3);
    EXPECT_STREQ(value->get_value(), kPolish);
    EXPECT_STREQ(lines->get_value(), kPolishLines);
    EXPECT_EQ(cdata->get_tag_id(), Xml_Tree_Node::kCdata);
    EXPECT_STREQ(cdata->get_value(), kPolishCdata);
}

TEST_F(XmlReaderTest, PolishRoundTripInEveryEncodingAndSink)
{
    test_support::TemporaryFolder folder;
    // Unlike the temporary folder, this one lies in the test output directory, so the files can
    // still be opened after the run.
    fs::path output = fs::path(BRENSO_TEST_OUTPUT_DIR) / "common";
    fs::create_directories(output);
    for (ENCD_type encoding : {ENCD_NONE, ENCD_ISO_8859_2, ENCD_UTF_8}) {
        std::string label = encoding_name(encoding);
        SCOPED_TRACE(label);

        set_encoding_type(encoding);
        KvBuff buffer;
        buffer.xml_set_buffer_for_save(kNames, 8);
        write_polish_document();
        xml_close_file();
        // The text is copied after xml_close_file(), when the document is complete, and serves
        // below as the reference for the file written from the same calls.
        std::string document(reinterpret_cast<const char*>(buffer.data), buffer.length);
        Xml_Tree from_buffer(kNames, 8, false);
        ASSERT_TRUE(from_buffer.read_xml_tree_from_buffer(document.data(), static_cast<int>(document.size()), nullptr, 0))
            << from_buffer.last_error();
        expect_polish_tree(from_buffer);

        // The same document as a file a person can open, and as a packed file.
        fs::path file = output / ("polish_" + label + ".xml");
        // The encoding is set anew before each sink is opened, so a round does not depend on what
        // the previous close and read left behind.
        set_encoding_type(encoding);
        ASSERT_TRUE(xml_open_file_for_save(win::utf8_to_utf16(file.string()).c_str(), kNames, 8, nullptr, XML_NL_DROP_CR));
        write_polish_document();
        xml_close_file();
        // Binary mode keeps the line ends as they are on disk; in text mode Windows would
        // translate them and the comparison byte by byte would prove nothing about them.
        std::ifstream in(file, std::ios::binary);
        std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(written, document);
        Xml_Tree from_file(kNames, 8, false);
        ASSERT_TRUE(from_file.read_xml_tree(win::utf8_to_utf16(file.string()).c_str(), nullptr, 0)) << from_file.last_error();
        expect_polish_tree(from_file);

        std::u16string kv = win::utf8_to_utf16((folder.path() / (label + ".kv")).string());
        set_encoding_type(encoding);
        ASSERT_TRUE(xml_open_file_for_kvzip_save(kv.c_str(), KVFL_type(2), kNames, 8, "POLISH", nullptr, 1));
        write_polish_document();
        xml_close_file();
        Xml_Tree from_kv(kNames, 8, false);
        ASSERT_TRUE(from_kv.xml_read_tree_from_kvzip(kv.c_str(), nullptr, 0)) << from_kv.last_error();
        expect_polish_tree(from_kv);

        if (encoding == ENCD_UTF_8) {
            // An independent reader sees the same text in the utf-8 document.
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_buffer(document.data(), document.size(), pugi::parse_default, pugi::encoding_utf8));
            std::string polish = win::utf16_to_utf8(win::ansi_to_utf16(kPolish));
            // The line break is a bare line feed here, while the project's own reader gives CR LF:
            // pugixml normalizes line ends to a single line feed.
            std::string lines = win::utf16_to_utf8(win::ansi_to_utf16("Za\xBF\xF3\xB3\xE6\ng\xEA\x9Cl\xB9 ja\x9F\xF1"));
            pugi::xml_node root = doc.child("root");
            EXPECT_EQ(std::string(root.attribute("name").value()), polish);
            EXPECT_EQ(std::string(root.child_value("value")), polish);
            EXPECT_EQ(std::string(root.child_value("item")), lines);
            // pugixml keeps each CDATA section as a node of its own, so the parts are put together
            // again to undo the split at "]]>".
            std::string cdata;
            for (pugi::xml_node part : root.children())
                if (part.type() == pugi::node_cdata)
                    cdata += part.value();
            EXPECT_EQ(cdata, win::utf16_to_utf8(win::ansi_to_utf16(kPolishCdata)));
        }
    }
}

// Cut, flipped and random documents give a tree or an error, never a fault.
TEST_F(XmlReaderTest, BrokenDocumentsGiveAnError)
{
    const std::string sample = "<?xml version=\"1.0\"  encoding=\"utf-8\"?>\n<root name=\"a&amp;b\">t&#261;<item x='1'/>"
                               "<!-- c --><value>\xC4\x85</value><![CDATA[d]]]]><![CDATA[>]]></root>";
    // The undamaged sample has to be accepted first; otherwise the errors below could come from
    // the sample itself instead of from the damage.
    ASSERT_TRUE(parse(sample).ok);
    // The fixed seed makes each run try the same inputs, so a failure can be repeated.
    std::mt19937 random(3);
    std::vector<std::string> inputs;
    // The cuts run from the empty text to all but the last character, so the input ends once
    // inside each kind of construct in the sample.
    for (std::size_t cut = 0; cut < sample.size(); ++cut)
        inputs.push_back(sample.substr(0, cut));
    for (int round = 0; round < 400; ++round) {
        std::string input = sample;
        // One to three characters are replaced in turn, mostly by markup characters. A position
        // can be drawn twice, and a replacement can equal the old character, so an input may come
        // out unchanged.
        for (int flips = 1 + round % 3; flips > 0; --flips)
            input[random() % input.size()] = "<>/&;!?[]-\"'= #x\n"[random() % 17];
        inputs.push_back(input);
        // The noise is 0 to 59 characters long. About half of them are drawn from markup
        // characters to get deeper into the reader; the others are arbitrary bytes, NUL and values
        // above 127 included.
        std::string noise(random() % 60, ' ');
        for (char& c : noise)
            c = static_cast<char>(random() % 2 == 0 ? "<>/&;!?[]-\"'= #\n"[random() % 16] : random());
        inputs.push_back(noise);
    }
    for (const std::string& input : inputs) {
        Parsed parsed = parse(input, {kStop});
        // A damaged document may still be well formed, for instance when only a letter of a text
        // was replaced, so success is allowed. A failure must carry a message within the
        // 128-character limit.
        if (!parsed.ok) {
            EXPECT_FALSE(parsed.error().empty());
            EXPECT_LT(parsed.error().size(), 128u);
        }
        // The count has to be right in both outcomes, because a tree left by a failed read can
        // still be walked and changed.
        EXPECT_EQ(parsed.tree->size, parsed.tree->calc_size());
    }
}

}  // namespace

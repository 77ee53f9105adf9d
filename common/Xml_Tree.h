#pragma once
// The library's XML reader: a small non-validating single-pass parser of the documents the XML
// writer makes, into a tree of element nodes. It has no namespaces and no mixed content, never
// processes a DTD and knows no entities beyond lt, gt, amp, quot, apos and character references.
// Values, attribute values and CDATA are stored in Windows-1250, converted from the document's
// encoding (XmlWriter.h), which a prolog may set; tag and attribute names are kept as read.
//
// What the parser relies on: an element's value is the text before its first child element (text
// between or after children is skipped, leading white space too); each CDATA section becomes a
// child node with the tag id -2, and sections that follow each other directly are one node; a
// comment before the root is read over, one inside an element opens a child that the next start
// tag names; anything after the root element is ignored. Syntax errors raise Xml_Exception, and so
// does nesting deeper than kMaxXmlDepth elements.

#include "common/Smp_Tree.h"
#include "common/XmlWriter.h"

#include <string>

constexpr int kMaxXmlDepth = 256;

class Xml_Tree;

// The parser's error; it owns a copy of its message.
class Xml_Exception {
public:
    explicit Xml_Exception(const char* message);
    Xml_Exception(const Xml_Exception& other);
    Xml_Exception& operator=(const Xml_Exception&) = delete;
    ~Xml_Exception();

    const char* what() const { return m_text != nullptr ? m_text : ""; }

private:
    char* m_text;
};

// An attribute: its name text only when the name is not in the names table (id -1).
struct XML_ATTRIB {
    char* name;
    int id;
    char* value;
};

class Xml_Tree_Node : public Smp_Node {
public:
    static constexpr int kNoName = -1;
    static constexpr int kCdata = -2;

    Xml_Tree_Node() = default;
    ~Xml_Tree_Node() override;

    // The table's name for an id within the table, otherwise the tag text (null without one).
    const char* get_tag() const;
    int get_tag_id() const { return tag_id; }
    // Looks the name up in the tree's table without case: its id, or -1 and a copy of the name.
    void set_tag(const char* name);
    void set_tag_id(int id);
    bool has_tag() const { return tag_id != kNoName || tag_text != nullptr; }
    const char* get_value() const { return value; }
    // A copy converted from the document's encoding; null clears the value.
    void set_value(const char* text);
    // Appends text converted from the document's encoding to the value.
    void append_value(const char* text);
    // The value converted from the document's encoding; the name resolved like a tag.
    void add_attrib(const char* name, const char* text);
    int get_attrib_count() const { return attrib_count; }
    // Null outside the attributes.
    XML_ATTRIB* get_attrib(int index) const;
    // The value of the first attribute of that exact name (case counts), or null.
    char* get_attrib_value(const char* name) const;
    char* get_attrib_value(int id) const;
    // The tree's names table and its size (null and 0 outside an Xml_Tree).
    const XML_NAME_ID* get_names() const;
    int get_names_count() const;
    // Frees the texts: no tag, no value, no attributes (the array stays).
    void reset();
    // One line about the node for the library log.
    int print_data() override;
    // Converts the text in place from the document's encoding.
    static void decode(char* text);

    int tag_id{kNoName};
    char* tag_text{nullptr};
    char* value{nullptr};
    XML_ATTRIB* attribs{nullptr};
    int attrib_count{0};
    int attrib_capacity{0};
    int attrib_step{1};
};

class Xml_Tree : public Smp_Tree {
public:
    Xml_Tree(const char** names, int count, bool flag);
    // Fills entries 0 to count - 2 of `names` with nameOf's answers (the last must hold its name
    // already), then builds the table.
    Xml_Tree(const char** names, int count, const char* (*nameOf)(int));
    ~Xml_Tree() override;

    // Reads the file (opened without sharing) and closes it; true when the document was read.
    bool read_xml_tree(const char16_t* fileName, int* stopIds, int stopCount);
    // The same, keeping the file open: its kvfl_ handle, or -1 (closed) on failure.
    int read_xml_tree_keep_file(const char16_t* fileName, int* stopIds, int stopCount);
    // Parses the text in one batch of the tree, the encoding preset to "utf-8". False after a
    // syntax error, whose message last_error() then holds; nodes made before it stay.
    bool read_xml_tree_from_buffer(const char* data, int length, int* stopIds, int stopCount);
    // Parses a packed file of the library's format after its header and extension block; false
    // when it does not open or its image is shorter than those.
    bool xml_read_tree_from_kvzip(const char16_t* fileName, int* stopIds, int stopCount);

    const XML_NAME_ID* get_names() const { return names; }
    int get_names_count() const { return names_count; }
    // The message of the last failed read; empty after a good one.
    const std::string& last_error() const { return m_error; }

    XML_NAME_ID* names{nullptr};
    int names_count{0};
    bool flag{false};

private:
    std::string m_error;
};

// The parser's input: line and column count from 0 (carriage returns are skipped and not
// counted); up to 16 characters can be pushed back.
class Character_Reader {
public:
    Character_Reader(const char* data, int length);

    // The next character (0 to 255), the pushed-back ones first (a pushed-back NUL is passed
    // over); false at the end of the input.
    bool read(int* c);
    void unread(char c);
    // The last pushed-back character, or 0.
    char pop_char();
    // The input bytes taken so far and not pushed back.
    long long consumed() const { return (m_at - m_begin) - m_pushed; }

    unsigned int line{0};
    unsigned int column{0};
    bool stop{false};

    // The CDATA node the parser finished last and the input place right after it.
    Xml_Tree_Node* last_cdata{nullptr};
    long long last_cdata_end{-1};

private:
    const char* m_begin;
    const char* m_at;
    const char* m_end;
    char m_back[16]{};
    int m_pushed{0};
};

// A stack of parser states; pop answers 15, the state outside any element, when empty.
class Char_Stack {
public:
    explicit Char_Stack(int capacity);
    Char_Stack(const Char_Stack&) = delete;
    Char_Stack& operator=(const Char_Stack&) = delete;
    ~Char_Stack();

    void push(char state);
    char pop();
    int size() const { return count; }

    int capacity;
    int count{0};
    char* data;
};

// Parses one element into a new node, the last child of `parent` or a root of `tree`. Returns
// when the element is complete or a stop-list tag was met; raises Xml_Exception on an error.
void read_xml(Xml_Tree* tree, Xml_Tree_Node* parent, Character_Reader* reader, int* stopIds, int stopCount);

/*
 * Reads XML into a tree of nodes with a state machine that takes one character at a time. The file
 * and packed-file readers bring the whole document into memory and hand it to
 * read_xml_tree_from_buffer, which runs read_xml over a Character_Reader; read_xml calls itself
 * for each child. A name found in the tree's names table is kept as an id, another as a text copy.
 * Values are decoded to Windows-1250 as they are stored, by the process-wide encoding that the
 * document's declaration can change. Syntax errors travel as Xml_Exception up to
 * read_xml_tree_from_buffer, which turns them into m_error and false.
 */
#include "common/Xml_Tree.h"

#include "common/CStringCompare.h"
#include "common/CStringCopy.h"
#include "common/ErrorOutput.h"
#include "common/FileHandles.h"
#include "common/MemoryFiles.h"
#include "common/PolishText.h"
#include "platform/win/CodePages.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// ---- Xml_Exception ------------------------------------------------------------------------------

Xml_Exception::Xml_Exception(const char* message) : m_text(str_dup(message != nullptr ? message : "")) {}

// Each exception needs a text of its own, because the destructor frees it and a thrown object may
// be copied.
Xml_Exception::Xml_Exception(const Xml_Exception& other) : m_text(str_dup(other.what())) {}

Xml_Exception::~Xml_Exception()
{
    std::free(m_text);
}

// ---- Xml_Tree_Node ------------------------------------------------------------------------------

namespace {

// A heap copy, or the end of the program when the heap is exhausted.
char* copy_of(const char* text)
{
    if (text == nullptr)
        return nullptr;
    char* copy = str_dup(text);
    if (copy == nullptr)
        dispaly_out_of_memory_and_exit();
    return copy;
}

// Null for a node outside a tree or in a tree of another type. The name lookups then see an empty
// table, so a node has to be attached before its tag and attributes are set if they are to get
// ids.
const Xml_Tree* tree_of(const Smp_Node* node)
{
    return dynamic_cast<const Xml_Tree*>(node->tree);
}

}  // namespace

// reset() frees the strings but keeps the attribute array for reuse, so the array is freed here.
Xml_Tree_Node::~Xml_Tree_Node()
{
    reset();
    std::free(attribs);
}

// An id that the table does not resolve falls through to the stored text, which is null when there
// is none.
const char* Xml_Tree_Node::get_tag() const
{
    if (tag_id >= 0) {
        if (const char* name = xml_name_of(tag_id, get_names(), get_names_count()))
            return name;
    }
    return tag_text;
}

// Stores either an id or a text. The lookup ignores case, so with "item" in the table a tag "ITEM"
// gets its id and get_tag() answers "item". Only a name that the table lacks keeps its own
// spelling.
void Xml_Tree_Node::set_tag(const char* name)
{
    std::free(tag_text);
    tag_text = nullptr;
    tag_id = xml_bsearch_i(name, get_names(), static_cast<unsigned long long>(get_names_count()));
    if (tag_id < 0) {
        tag_id = kNoName;
        tag_text = copy_of(name);
    }
}

void Xml_Tree_Node::set_tag_id(int id)
{
    std::free(tag_text);
    tag_text = nullptr;
    tag_id = id;
}

// Converts in place by the encoding in force at the moment of the call, so a declaration has to be
// processed before the values that follow it. Tag and attribute names do not pass through here.
void Xml_Tree_Node::decode(char* text)
{
    if (text == nullptr)
        return;
    switch (get_encoding_type()) {
    case ENCD_ISO_8859_2:
        iso2_w1250(text);
        break;
    case ENCD_UTF_8:
        utf8_w1250_str(text);
        break;
    case ENCD_NONE:
        break;
    }
}

// The old value is freed first, so the text must not point into it. Null leaves the node without a
// value.
void Xml_Tree_Node::set_value(const char* text)
{
    std::free(value);
    value = copy_of(text);
    decode(value);
}

// Only the new piece is decoded: the present value is in Windows-1250 already and a second
// conversion would spoil it. The text must not be null once there is a value.
void Xml_Tree_Node::append_value(const char* text)
{
    if (value == nullptr) {
        set_value(text);
        return;
    }
    char* more = copy_of(text);
    decode(more);
    std::size_t had = std::strlen(value);
    std::size_t adds = std::strlen(more);
    auto* joined = static_cast<char*>(std::realloc(value, had + adds + 1));
    if (joined == nullptr)
        dispaly_out_of_memory_and_exit();
    // Copies the terminating zero too. Joining "ab" and "cd" takes a block of 5 bytes and copies 3
    // of them to offset 2.
    std::memcpy(joined + had, more, adds + 1);
    value = joined;
    std::free(more);
}

void Xml_Tree_Node::add_attrib(const char* name, const char* text)
{
    if (attrib_count == attrib_capacity) {
        // The first block has attrib_step records; later a full array triples, from 8 to 24 for
        // example. The sum is a long long, so that the check below sees the true size before it is
        // narrowed to int.
        long long grown = attrib_capacity + (attrib_count == 0 ? attrib_step : 2LL * attrib_count);
        if (grown > INT_MAX / static_cast<long long>(sizeof(XML_ATTRIB)))
            dispaly_out_of_memory_and_exit();
        auto* block = static_cast<XML_ATTRIB*>(std::realloc(attribs, static_cast<std::size_t>(grown) * sizeof(XML_ATTRIB)));
        if (block == nullptr)
            dispaly_out_of_memory_and_exit();
        // realloc leaves the added part undefined; zeroing makes the unused records empty.
        std::memset(static_cast<void*>(block + attrib_capacity), 0,
                    static_cast<std::size_t>(grown - attrib_capacity) * sizeof(XML_ATTRIB));
        attribs = block;
        attrib_capacity = static_cast<int>(grown);
    }
    XML_ATTRIB& record = attribs[attrib_count++];
    // A record has an id or a name of its own, not both. Repeated attributes are not refused: each
    // gets a record, and the getters return the first.
    record.id = xml_bsearch_i(name, get_names(), static_cast<unsigned long long>(get_names_count()));
    record.name = record.id < 0 ? copy_of(name) : nullptr;
    record.value = copy_of(text);
    decode(record.value);
}

// The pointer leads into the array and is good only until the next add_attrib, which may move the
// block.
XML_ATTRIB* Xml_Tree_Node::get_attrib(int index) const
{
    return index >= 0 && index < attrib_count ? &attribs[index] : nullptr;
}

// Compares with case, and for a listed name with the table's spelling. If the table has "name", an
// attribute written "Name" is found as "name" but not as "Name". The result is the node's own
// string, not a copy, and must not be freed.
char* Xml_Tree_Node::get_attrib_value(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (int i = 0; i < attrib_count; ++i) {
        const XML_ATTRIB& record = attribs[i];
        const char* own = record.id >= 0 ? xml_name_of(record.id, get_names(), get_names_count()) : record.name;
        if (own != nullptr && std::strcmp(own, name) == 0)
            return record.value;
    }
    return nullptr;
}

char* Xml_Tree_Node::get_attrib_value(int id) const
{
    // Attributes that the table lacks carry a negative id, so a search for -1 would match the
    // first of them.
    if (id < 0)
        return nullptr;
    for (int i = 0; i < attrib_count; ++i) {
        if (attribs[i].id == id)
            return attribs[i].value;
    }
    return nullptr;
}

const XML_NAME_ID* Xml_Tree_Node::get_names() const
{
    const Xml_Tree* owner = tree_of(this);
    return owner != nullptr ? owner->names : nullptr;
}

int Xml_Tree_Node::get_names_count() const
{
    const Xml_Tree* owner = tree_of(this);
    return owner != nullptr ? owner->names_count : 0;
}

// Makes the node as good as new while it stays in the tree with its array. read_xml relies on this
// to strip a declaration and use the same node for the element that follows.
void Xml_Tree_Node::reset()
{
    std::free(tag_text);
    tag_text = nullptr;
    std::free(value);
    value = nullptr;
    for (int i = 0; i < attrib_count; ++i) {
        std::free(attribs[i].name);
        std::free(attribs[i].value);
        attribs[i] = XML_ATTRIB{nullptr, 0, nullptr};
    }
    attrib_count = 0;
    tag_id = kNoName;
}

int Xml_Tree_Node::print_data()
{
    // Three blanks per level and three more: a node at level 2 starts after nine.
    std::string line(3 * static_cast<std::size_t>(level) + 3, ' ');
    const char* tag = get_tag();
    line += tag != nullptr ? tag : "";
    for (int i = 0; i < attrib_count; ++i) {
        const XML_ATTRIB& record = attribs[i];
        const char* name = record.id >= 0 ? xml_name_of(record.id, get_names(), get_names_count()) : record.name;
        line += ' ';
        line += name != nullptr ? name : "";
        line += '=';
        line += record.value != nullptr ? record.value : "";
    }
    if (value != nullptr) {
        line += "  ";
        line += value;
    }
    log_print(u"%hs\n", line.c_str());
    return 0;
}

// ---- Xml_Tree -----------------------------------------------------------------------------------

Xml_Tree::Xml_Tree(const char** table_names, int count, bool tree_flag)
    : names(prepare_names_tbl(table_names, count)), names_count(names != nullptr ? count : 0), flag(tree_flag)
{
}

// Writes the callback's names into the caller's array, except for the last slot, which keeps the
// caller's entry. With a count of 4, slots 0 to 2 are filled, and all four go into the table.
Xml_Tree::Xml_Tree(const char** table_names, int count, const char* (*nameOf)(int))
{
    if (table_names != nullptr && nameOf != nullptr) {
        for (int i = 0; i + 1 < count; ++i)
            table_names[i] = nameOf(i);
    }
    names = prepare_names_tbl(table_names, count);
    names_count = names != nullptr ? count : 0;
    flag = true;
}

Xml_Tree::~Xml_Tree()
{
    // The nodes go first: they look their names up in the table.
    del_all_nodes();
    delete[] names;
}

bool Xml_Tree::read_xml_tree(const char16_t* fileName, int* stopIds, int stopCount)
{
    // On failure the handle has been closed already, so only success leaves one to close.
    int file = read_xml_tree_keep_file(fileName, stopIds, stopCount);
    if (file < 0)
        return false;
    kvfl_close(file);
    return true;
}

// On success the caller receives the open handle and must close it; after each failure it is
// closed here and m_error holds the reason.
int Xml_Tree::read_xml_tree_keep_file(const char16_t* fileName, int* stopIds, int stopCount)
{
    int file = kvfl_sopen(fileName, KVFL_O_RDONLY | KVFL_O_BINARY, 0x10, 0);
    if (file < 0) {
        m_error = "The file cannot be opened";
        return -1;
    }
    std::uint32_t size = kvfl_filelength(file);
    bool read = false;
    // The parser takes its length as an int, so larger sizes are refused, and with them
    // 0xFFFFFFFF.
    if (size != 0xFFFFFFFF && size <= INT_MAX) {
        std::unique_ptr<char[]> text(new char[size > 0 ? size : 1]);
        if (size == 0 || kvfl_read(file, text.get(), size) == static_cast<int>(size))
            read = read_xml_tree_from_buffer(text.get(), static_cast<int>(size), stopIds, stopCount);
        else
            m_error = "The file cannot be read";
    } else {
        m_error = "The file is too large";
    }
    if (!read) {
        kvfl_close(file);
        return -1;
    }
    return file;
}

bool Xml_Tree::read_xml_tree_from_buffer(const char* data, int length, int* stopIds, int stopCount)
{
    // The setting is process-wide and may be left from another document, so each read starts from
    // UTF-8, the XML default, and a declaration may change it later.
    set_encoding_type(ENCD_UTF_8);
    begin_update();
    Character_Reader reader(data, data != nullptr ? length : 0);
    try {
        // Nothing here empties the tree: the new root joins what is already there, and after an
        // error the nodes read so far remain. Both ways out call end_update() to match
        // begin_update().
        read_xml(this, nullptr, &reader, stopIds, stopCount);
    } catch (const Xml_Exception& error) {
        m_error = error.what();
        log_print(u"%hs", error.what());
        end_update();
        return false;
    }
    m_error.clear();
    end_update();
    return true;
}

bool Xml_Tree::xml_read_tree_from_kvzip(const char16_t* fileName, int* stopIds, int stopCount)
{
    int file = mmsm_open(fileName, MMSM_FILE_KV, KVFL_O_RDONLY | KVFL_O_BINARY, 0);
    if (file < 0) {
        m_error = "The file cannot be opened";
        return false;
    }
    unsigned long long length = mmsm_filelength(file);
    // The image belongs to the open handle, so parsing has to finish before mmsm_close.
    const char* image = mmsm_get_file_buffer(file, 0);
    bool read = false;
    KV_HEADER header;
    if (image != nullptr && length >= KV_HEADER::kSize) {
        std::memcpy(&header, image, KV_HEADER::kSize);
        // The document starts after the extended size that the header itself reports, not after
        // kSize. With a length of 1000 and a start of 600, 400 bytes are parsed. The length is
        // compared first because the unsigned difference would wrap if the file were shorter.
        unsigned long long start = header.size_of_ex();
        if (length >= start && length - start <= INT_MAX)
            read = read_xml_tree_from_buffer(image + start, static_cast<int>(length - start), stopIds, stopCount);
        else
            m_error = "The file is shorter than its header";
    } else {
        m_error = "The file is shorter than its header";
    }
    mmsm_close(file);
    return read;
}

// ---- Character_Reader and Char_Stack ------------------------------------------------------------

Character_Reader::Character_Reader(const char* data, int length)
    : m_begin(data), m_at(data), m_end(data != nullptr && length > 0 ? data + length : data)
{
}

// Characters pushed back come first, the last one pushed before the others, and do not move line
// or column, which counted them once already. Carriage returns are dropped, so CR LF and a plain
// line feed look alike to the parser. Bytes are delivered as 0 to 255; from 0x80 on they would
// otherwise turn negative. At the end of the input c is left alone.
bool Character_Reader::read(int* c)
{
    while (m_pushed > 0) {
        char back = m_back[--m_pushed];
        if (back != '\0') {
            *c = static_cast<unsigned char>(back);
            return true;
        }
    }
    while (m_at < m_end) {
        auto byte = static_cast<unsigned char>(*m_at++);
        if (byte == '\r')
            continue;
        if (byte == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
        *c = byte;
        return true;
    }
    return false;
}

// A character that no longer fits is dropped. read_xml pushes back two at a time and the child it
// then calls takes them up at once.
void Character_Reader::unread(char c)
{
    if (m_pushed < static_cast<int>(sizeof m_back))
        m_back[m_pushed++] = c;
}

char Character_Reader::pop_char()
{
    return m_pushed > 0 ? m_back[--m_pushed] : '\0';
}

// The capacity is at least 1, since doubling could not enlarge a stack of 0.
Char_Stack::Char_Stack(int initial) : capacity(initial > 0 ? initial : 1), data(static_cast<char*>(std::malloc(static_cast<std::size_t>(capacity))))
{
    if (data == nullptr)
        dispaly_out_of_memory_and_exit();
}

Char_Stack::~Char_Stack()
{
    std::free(data);
}

void Char_Stack::push(char state)
{
    if (count == capacity) {
        // Checked before doubling, so that the int capacity cannot overflow.
        if (capacity > INT_MAX / 2)
            dispaly_out_of_memory_and_exit();
        auto* grown = static_cast<char*>(std::realloc(data, 2 * static_cast<std::size_t>(capacity)));
        if (grown == nullptr)
            dispaly_out_of_memory_and_exit();
        data = grown;
        capacity *= 2;
    }
    data[count++] = state;
}

// An empty stack gives 15, which is kOutside. read_xml depends on this after each child element.
char Char_Stack::pop()
{
    return count > 0 ? data[--count] : 15;
}

// ---- read_xml -----------------------------------------------------------------------------------

namespace {

// The parser states.
enum : char {
    kText = 1,
    kEntity = 2,
    kTagName = 3,
    kEndTag = 4,
    kAfterLess = 5,
    kAttribName = 6,
    kBeforeEquals = 7,
    kBeforeValue = 8,
    kAttribValue = 9,
    kInStartTag = 10,
    kAfterSlash = 11,
    kComment = 12,
    kDeclaration = 14,
    // Must equal the value that Char_Stack::pop returns for an empty stack.
    kOutside = 15,
    kCdata = 16,
};

// The range from tab to carriage return covers the codes 9 to 13. Unlike isspace, the result does
// not depend on the locale.
bool is_space(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool ends_with(const std::string& text, const char* tail)
{
    std::size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// Messages are cut to 128 bytes; names inside them to what leaves room for the rest.
[[noreturn]] void fail(const char* format, const Character_Reader& reader)
{
    char message[128];
    std::snprintf(message, sizeof message, format, static_cast<int>(reader.line), static_cast<int>(reader.column));
    throw Xml_Exception(message);
}

// The format has to take a precision with a string ("%.*s") and then two ints, in this order; the
// name is cut to 48 characters.
[[noreturn]] void fail_named(const char* format, const char* name, const Character_Reader& reader)
{
    char message[128];
    std::snprintf(message, sizeof message, format, 48, name != nullptr ? name : "", static_cast<int>(reader.line),
                  static_cast<int>(reader.column));
    throw Xml_Exception(message);
}

// The character of a reference ("#65", "#x41"): 0 when it is none or no code point.
unsigned long code_point_of(const std::string& entity)
{
    if (entity.size() < 2 || entity[0] != '#')
        return 0;
    bool hex = entity[1] == 'x' || entity[1] == 'X';
    std::size_t from = hex ? 2 : 1;
    if (from >= entity.size())
        return 0;
    // Leading zeros are no part of the value: only the digits after them are bounded.
    std::size_t significant = from;
    while (significant + 1 < entity.size() && entity[significant] == '0')
        ++significant;
    // Eight digits fit into 32 bits even in hexadecimal, so the sum below cannot overflow before
    // the range check. "#x41" gives 4 * 16 + 1 = 65.
    if (entity.size() - significant > 8)
        return 0;
    unsigned long value = 0;
    for (std::size_t i = from; i < entity.size(); ++i) {
        char c = entity[i];
        int digit = c >= '0' && c <= '9'                 ? c - '0'
                    : hex && c >= 'a' && c <= 'f'       ? c - 'a' + 10
                    : hex && c >= 'A' && c <= 'F'       ? c - 'A' + 10
                                                        : -1;
        if (digit < 0)
            return 0;
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
    }
    // Surrogate halves are not characters. "#0" also ends up as 0 and so counts as no reference; a
    // zero byte would cut the text short.
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return value;
}

// Appends the character in the document's encoding, '?' where that has none.
void append_code_point(std::string& text, unsigned long code)
{
    // The bytes must be in the document's encoding, not in Windows-1250, because the whole token
    // is decoded later when it is stored. Code 0x105 becomes 0xC4 (0xC0 | 4) and 0x85 (0x80 | 5).
    if (get_encoding_type() == ENCD_UTF_8) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
        return;
    }
    char byte = '?';
    if (code < 0x80) {
        byte = static_cast<char>(code);
    } else if (code < 0x10000) {
        std::string ansi = win::utf16_to_ansi(std::u16string(1, static_cast<char16_t>(code)));
        // A '?' coming back means that the code page lacks the character; a real question mark was
        // handled above with the codes below 0x80.
        if (ansi.size() == 1 && ansi[0] != '?')
            byte = ansi[0];
    }
    if (get_encoding_type() == ENCD_ISO_8859_2)
        w1250_iso2_dsl(&byte, &byte, 1);
    text += byte;
}

// Resolves the entity into the token buffer.
void append_entity(std::string& text, const std::string& entity, const Character_Reader& reader)
{
    struct Named {
        const char* name;
        char c;
    };
    static const Named kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const Named& named : kNamed) {
        // Case is ignored, so "LT" works as "lt" does.
        if (str_icmp(entity.c_str(), named.name) == 0) {
            text += named.c;
            return;
        }
    }
    unsigned long code = code_point_of(entity);
    if (code == 0)
        fail_named("Unknown entity: %.*s; near line %d, column %d\n", entity.c_str(), reader);
    // A decimal reference below 256 is a byte of a one-byte document, read in its code page
    // with the text around it. Larger and hexadecimal ones name no byte: they are characters,
    // as every reference of a UTF-8 document is.
    bool decimal = entity[1] != 'x' && entity[1] != 'X';
    if (decimal && code < 0x100 && get_encoding_type() != ENCD_UTF_8) {
        text += static_cast<char>(code);
        return;
    }
    append_code_point(text, code);
}

// The node is attached before anything is stored in it, because its name lookups go through the
// tree. The tree then deletes it with the others, also when parsing fails halfway.
Xml_Tree_Node* new_node(Xml_Tree* tree, Xml_Tree_Node* parent)
{
    auto* node = new Xml_Tree_Node;
    if (parent != nullptr)
        parent->add_last_child(node);
    else
        tree->add_root(node);
    return node;
}

bool in_stop_list(int id, const int* stopIds, int stopCount)
{
    // A null list counts as empty.
    for (int i = 0; stopIds != nullptr && i < stopCount; ++i) {
        if (stopIds[i] == id)
            return true;
    }
    return false;
}

}  // namespace

// One call reads one element or CDATA section, from its '<' to its end, and leaves the reader
// right behind it. The reader is shared by all levels, while state, token and stack belong to the
// call. The stack holds the state to return to when an entity, tag, comment or declaration ends.
void read_xml(Xml_Tree* tree, Xml_Tree_Node* parent, Character_Reader* reader, int* stopIds, int stopCount)
{
    // Each level of nesting is a recursive call, so this bound also limits the use of the
    // program's stack.
    if (parent != nullptr && parent->level + 1 >= kMaxXmlDepth)
        fail("Elements nested too deep near line %d, column %d\n", *reader);
    Xml_Tree_Node* node = new_node(tree, parent);
    std::string token;
    std::string entity;
    std::string attribute;
    int quote = '"';
    Char_Stack stack(4);
    char state = kOutside;
    // Where the element's "<" stood, to join a CDATA section to the one right before it.
    long long start = -1;
    int c = 0;
    while (!reader->stop) {
        // Input that ends before the element does is an error, and so is an empty document. What
        // follows the root's end is not read.
        if (!reader->read(&c))
            fail("Missing end tag near line %d, column %d\n", *reader);
        switch (state) {
        case kText:
            // Blanks before the first other character are skipped, those after it are kept. An
            // element holding only white space therefore gets no value.
            if (is_space(c) && token.empty())
                break;
            if (c == '\n') {
                // The reader has dropped the carriage returns; values hold CR LF whichever form
                // the document used.
                token += "\r\n";
            } else if (c == '&') {
                stack.push(kText);
                entity.clear();
                state = kEntity;
            } else if (c == '<') {
                stack.push(kText);
                state = kAfterLess;
                if (!token.empty()) {
                    node->set_value(token.c_str());
                    token.clear();
                }
            } else {
                token += static_cast<char>(c);
            }
            break;
        case kEntity:
            if (c == ';') {
                // Goes back to the text or the attribute value in which the '&' stood; both
                // collect into the same token.
                state = stack.pop();
                append_entity(token, entity, *reader);
                entity.clear();
            } else {
                entity += static_cast<char>(c);
            }
            break;
        case kTagName:
            if (c == '-' && token == "!-") {
                state = kComment;
            } else if (c == '/') {
                state = kAfterSlash;
            } else if (c == '>') {
                Xml_Tree_Node* named = node;
                if (node->has_tag())
                    named = new_node(tree, node);
                named->set_tag(token.c_str());
                if (in_stop_list(named->get_tag_id(), stopIds, stopCount))
                    reader->stop = true;
                token.clear();
                state = stack.pop();
            } else if (c == 'E' && token == "!DOCTYP") {
                token.clear();
                state = kDeclaration;
            } else if (c == '[' && token == "![CDATA") {
                token.clear();
                state = kCdata;
            } else if (is_space(c)) {
                node->set_tag(token.c_str());
                token.clear();
                state = kInStartTag;
            } else {
                token += static_cast<char>(c);
            }
            break;
        case kEndTag:
            if (c == '>') {
                // Compared without case, because get_tag() may answer in the table's spelling.
                if (str_icmp(token.c_str(), node->get_tag()) != 0)
                    fail("Mismatched close tag near line %d, column %d\n", *reader);
                return;
            }
            token += static_cast<char>(c);
            break;
        case kAfterLess:
            if (c == '/') {
                state = kEndTag;
            } else if (c == '?') {
                // Stays in this state, so the name after '?' is read like a tag and the
                // declaration's attributes are collected on the node.
                break;
            } else if (!node->has_tag()) {
                token += static_cast<char>(c);
                state = kTagName;
            } else {
                // The last character pushed is the first one read, so the child sees '<' and then
                // c, as if nothing had been consumed. The pop removes the kText pushed at the '<'.
                reader->unread(static_cast<char>(c));
                reader->unread('<');
                stack.pop();
                read_xml(tree, node, reader, stopIds, stopCount);
                // The stack is empty now, which gives kOutside: characters after a child are
                // skipped up to the next '<'. Text between or after children does not become part
                // of the value.
                state = stack.pop();
            }
            break;
        case kAttribName:
            if (is_space(c)) {
                attribute = token;
                token.clear();
                state = kBeforeEquals;
            } else if (c == '=') {
                attribute = token;
                token.clear();
                state = kBeforeValue;
            } else {
                token += static_cast<char>(c);
            }
            break;
        case kBeforeEquals:
            if (c == '=')
                state = kBeforeValue;
            else if (!is_space(c))
                fail("Error in attribute processing near line %d, column %d\n", *reader);
            break;
        case kBeforeValue:
            if (c == '"' || c == '\'') {
                // Only the same quote ends the value, so the other kind may stand inside it.
                quote = c;
                state = kAttribValue;
            } else if (!is_space(c)) {
                fail("Error in attribute processing near line %d, column %d\n", *reader);
            }
            break;
        case kAttribValue:
            if (c == quote) {
                node->add_attrib(attribute.c_str(), token.c_str());
                token.clear();
                state = kInStartTag;
            } else if (c == '\n') {
                // Line feeds become CR LF as in element text, and a tab below becomes a blank.
                token += "\r\n";
            } else if (c == ' ' || c == '\t') {
                token += ' ';
            } else if (c == '&') {
                stack.push(kAttribValue);
                entity.clear();
                state = kEntity;
            } else {
                token += static_cast<char>(c);
            }
            break;
        case kInStartTag:
            if (c == '/') {
                state = kAfterSlash;
            } else if (c == '?') {
                state = kDeclaration;
            } else if (c == '>') {
                state = stack.pop();
            } else if (!is_space(c)) {
                token += static_cast<char>(c);
                state = kAttribName;
            }
            break;
        case kAfterSlash:
            // A tag such as "br" directly followed by '/' still has its name in the token; with a
            // blank or attributes before the '/' it has been set already.
            if (!node->has_tag()) {
                node->set_tag(token.c_str());
                token.clear();
            }
            if (c != '>')
                fail_named("Expected > for tag <%.*s/> near line %d, column %d\n", node->get_tag(), *reader);
            return;
        case kComment:
            // A '<' or '>' inside the comment is plain text unless "--" stands before the '>'. The
            // node has no tag yet and can take that of the element after the comment.
            if (c == '>' && ends_with(token, "--")) {
                token.clear();
                state = stack.pop();
            } else {
                token += static_cast<char>(c);
            }
            break;
        case kDeclaration:
            if (c == '>') {
                const char* encoding = node->get_attrib_value("encoding");
                for (ENCD_type known : {ENCD_NONE, ENCD_ISO_8859_2, ENCD_UTF_8}) {
                    // The spelling must match exactly, in lower case; any other name, or none,
                    // keeps the present encoding. The value has to be read before reset() frees
                    // the attributes.
                    if (encoding != nullptr && std::strcmp(encoding, encoding_name(known)) == 0)
                        set_encoding_type(known);
                }
                node->reset();
                state = stack.pop();
                // The same node now waits for the real element. From kOutside the next '<' also
                // records its position in start, which kText does not do.
                if (state == kText)
                    state = kOutside;
            }
            break;
        case kOutside:
            if (c == '<') {
                start = reader->consumed() - 1;
                stack.push(kText);
                state = kAfterLess;
            }
            break;
        case kCdata:
            if (c == '>' && ends_with(token, "]]")) {
                // Takes off the "]]" that belongs to the end mark: "ab]]" becomes "ab". Line feeds
                // in a section stay single, unlike those in text and attribute values.
                token.resize(token.size() - 2);
                auto* before = static_cast<Xml_Tree_Node*>(node->prev);
                // Joins only sections with nothing between them. If the last one ended with 40
                // bytes consumed, the next '<' must stand at offset 40; a single blank between
                // them moves it to 41 and makes a separate node.
                if (before != nullptr && before == reader->last_cdata && start == reader->last_cdata_end) {
                    // The section goes on where the one before it stopped.
                    before->append_value(token.c_str());
                    delete node;
                    node = before;
                } else {
                    node->set_tag_id(Xml_Tree_Node::kCdata);
                    node->set_value(token.c_str());
                }
                // Remembered in the shared reader, because the next section is read by another
                // call.
                reader->last_cdata = node;
                reader->last_cdata_end = reader->consumed();
                return;
            }
            token += static_cast<char>(c);
            break;
        default:
            break;
        }
    }
}

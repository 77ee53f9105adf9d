/*
 * Turns the text of an ISO 10303-21 file into a StepFile in one pass, and later decodes single
 * records or strings on demand. Parser moves one position and line count forward through the text;
 * its value methods push onto a thread-wide scratch, which start clears and finish hands to a
 * StepRecord. While a file is read, each data instance is decoded to check it, but the index gets
 * only its id, offset, type and line. Faults are thrown as ParseError and become a failed result
 * in StepReader::read. Decoding one record later needs the same text and an offset from that
 * index.
 */
#include "platform/viewer/StepReader.h"

#include <cctype>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>

namespace talmera {

namespace {

// Real files nest lists a few levels deep; far deeper nesting is an attack on the stack.
constexpr int kMaxNesting = 64;

// Thrown from any depth of the parser, so that no method has to pass a failure on;
// StepReader::read turns it into the result's line and description.
struct ParseError {
    std::size_t line;
    std::string description;
};

bool is_alphanumeric(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The '-' is needed for ISO-10303-21 and END-ISO-10303-21, which are read as keywords like the
// others; '!' starts a user-defined name.
bool is_keyword_char(char c) { return is_alphanumeric(c) || c == '_' || c == '-' || c == '!'; }

bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

// Answers -1 for anything but a digit of either case. The callers rely on that to find the end of
// a binary value and to catch a directive that is cut short.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Surrogate values and numbers past U+10FFFF become U+FFFD, so one code point never adds half a
// pair. Above U+FFFF it adds two units: 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give
// 0xD83D and whose lower ten bits 0x200 give 0xDE00.
void append_code_point(std::u16string& out, std::uint32_t code_point)
{
    if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
        out += u'\uFFFD';
    } else if (code_point >= 0x10000) {
        code_point -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code_point >> 10));
        out += static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
    } else {
        out += static_cast<char16_t>(code_point);
    }
}

// Where a string ends, and what is wrong with it. The same walk decodes the string when it is
// given somewhere to put the text, so what was checked once decodes the same way later.
struct StringScan {
    std::size_t end{0};       // just after the closing quote
    std::size_t newlines{0};  // up to the end, or up to the fault
    bool unterminated{false};
    // Null when the string is sound; otherwise a phrase that completes the message made in
    // string_value.
    const char* fault{nullptr};
};

// An 8-bit character the standard does not allow in a string: UTF-8 when it forms a valid
// sequence, otherwise ISO 8859-1. Answers the number of bytes taken.
std::size_t raw_character(std::string_view text, std::size_t pos, std::u16string& out)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    unsigned char lead = byte(0);
    std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length != 0 && pos + length <= text.size()) {
        // The mask strips the length bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. So C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
        std::uint32_t code_point = lead & (0x3F >> (length - 1));
        bool valid = true;
        for (std::size_t i = 1; i < length && valid; ++i) {
            valid = (byte(i) & 0xC0) == 0x80;
            code_point = (code_point << 6) | (byte(i) & 0x3F);
        }
        // Longer forms than a character needs are not taken as UTF-8. Two-byte forms need no test
        // here, since leads below 0xC2 were already given length 0.
        bool shortest = (length == 3 && code_point >= 0x800) || (length == 4 && code_point >= 0x10000) || length == 2;
        if (valid && shortest) {
            append_code_point(out, code_point);
            return length;
        }
    }
    // Only the lead byte is taken, so the bytes after it are looked at afresh as possible
    // characters of their own.
    out += static_cast<char16_t>(lead);
    return 1;
}

// The string whose opening quote is at text[start].
StringScan scan_string(std::string_view text, std::size_t start, std::u16string* out)
{
    // Without out the walk only checks and measures; with out it also appends the decoded text.
    // Both take the same branches up to the closing quote, and a fault or a missing quote leaves
    // end at 0.
    StringScan scan;
    std::size_t pos = start + 1;
    // substr shortens itself at the end of the text, so a directive that is cut off there simply
    // does not match. It needs pos to be no larger than the text, which each step below keeps.
    auto at = [&](std::string_view expected) { return text.substr(pos, expected.size()) == expected; };
    auto fault = [&](const char* what) {
        scan.fault = what;
        return scan;
    };
    while (true) {
        // Runs of plain ASCII are found first and copied in one go, as each such byte is one
        // UTF-16 unit. What stops the run is a quote, a backslash, a line end or an 8-bit byte,
        // handled below.
        std::size_t plain = pos;
        while (plain < text.size() && text[plain] != '\'' && text[plain] != '\\' && text[plain] != '\n' &&
               text[plain] != '\r' && static_cast<unsigned char>(text[plain]) < 0x80)
            ++plain;
        if (out != nullptr) {
            std::size_t length = out->size();
            out->resize(length + plain - pos);
            std::copy(text.begin() + static_cast<std::ptrdiff_t>(pos), text.begin() + static_cast<std::ptrdiff_t>(plain),
                      out->begin() + static_cast<std::ptrdiff_t>(length));
        }
        pos = plain;
        if (pos >= text.size()) {
            scan.unterminated = true;
            return scan;
        }
        char c = text[pos];
        if (c == '\'') {
            // A doubled quote stands for one quote and does not end the string: 'it''s' decodes to
            // it's.
            if (pos + 1 < text.size() && text[pos + 1] == '\'') {
                if (out != nullptr)
                    *out += u'\'';
                pos += 2;
                continue;
            }
            scan.end = pos + 1;
            return scan;
        }
        if (c == '\n') {
            // Line ends inside a string carry no meaning.
            ++scan.newlines;
            ++pos;
        } else if (c == '\r') {
            ++pos;
        } else if (c == '\\') {
            if (at("\\\\")) {
                if (out != nullptr)
                    *out += u'\\';
                pos += 2;
            } else if (at("\\S\\")) {
                if (pos + 3 >= text.size())
                    return fault("an unfinished \\S\\ directive");
                // The directive lifts the next character into the upper half of ISO 8859-1: \S\D
                // gives 0x44 + 0x80 = 0xC4.
                if (out != nullptr)
                    *out += static_cast<char16_t>(static_cast<unsigned char>(text[pos + 3]) + 0x80);
                // The lifted character is skipped together with the directive, so a line end there
                // must be counted here or later line numbers would be off by one.
                scan.newlines += text[pos + 3] == '\n';
                pos += 4;
            } else if (at("\\P") && pos + 3 < text.size() && text[pos + 3] == '\\') {
                // Switches the code page of later \S\ directives; only ISO 8859-1 is decoded.
                pos += 4;
            } else if (at("\\X2\\") || at("\\X4\\")) {
                std::size_t width = at("\\X2\\") ? 4 : 8;
                pos += 4;
                while (!at("\\X0\\")) {
                    std::uint32_t unit = 0;
                    for (std::size_t i = 0; i < width; ++i) {
                        int digit = pos + i < text.size() ? hex_digit(text[pos + i]) : -1;
                        if (digit < 0)
                            return fault(width == 4
                                             ? "a \\X2\\ directive that is not hexadecimal or not closed with \\X0\\"
                                             : "a \\X4\\ directive that is not hexadecimal or not closed with \\X0\\");
                        unit = unit * 16 + static_cast<std::uint32_t>(digit);
                    }
                    if (out != nullptr) {
                        if (width == 4)
                            *out += static_cast<char16_t>(unit);
                        else
                            append_code_point(*out, unit);
                    }
                    pos += width;
                }
                pos += 4;
            } else if (at("\\X\\")) {
                int high = pos + 3 < text.size() ? hex_digit(text[pos + 3]) : -1;
                int low = pos + 4 < text.size() ? hex_digit(text[pos + 4]) : -1;
                if (high < 0 || low < 0)
                    return fault("a \\X\\ directive without two hexadecimal digits");
                // Two digits name one ISO 8859-1 character: \X\E9 gives 14 * 16 + 9 = 0xE9.
                if (out != nullptr)
                    *out += static_cast<char16_t>(high * 16 + low);
                pos += 5;
            } else {
                // Exporters write lone backslashes (Windows paths); keep them as they are.
                if (out != nullptr)
                    *out += u'\\';
                ++pos;
            }
        } else if (static_cast<unsigned char>(c) < 0x80) {
            if (out != nullptr)
                *out += static_cast<char16_t>(c);
            ++pos;
        } else if (out != nullptr) {
            pos += raw_character(text, pos, *out);
        } else {
            // One byte at a time is enough when only checking: the further bytes of a UTF-8
            // sequence are all 0x80 or above, so none can be mistaken for a quote or a backslash,
            // and the end found is the same as when decoding.
            ++pos;
        }
    }
}

// The values of the record being read: those of its open lists and attributes on a stack, and
// the items of closed lists and typed values, which are kept by index until the record is done.
struct RecordScratch {
    std::vector<StepValue> stack;
    std::vector<StepValue> parts;
};

// One scratch per thread keeps its capacity from record to record and from parser to parser, which
// spares allocations. It also means that only one record can be under construction on a thread
// between start and finish.
RecordScratch& scratch()
{
    thread_local RecordScratch kept;
    return kept;
}

// Reads the text in one pass: the header, then each instance into a record that is checked and
// indexed, then the references that pointed ahead. Decoding a single record later runs the same
// value reading from the record's offset.
class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text), m_scratch(scratch()) {}

    // The order matters: the size is checked before any offset is stored, since the index packs
    // offsets into 40 bits, and references are checked last, when every data section has been
    // read.
    void parse(StepFile& file)
    {
        m_file = &file;
        if (m_text.size() >= StepFile::kMaxSize)
            fail("the file is larger than can be read");
        file.set_text(m_text);
        file.reserve(likely_instances());
        // A UTF-8 byte order mark is stepped over; otherwise its first byte would be taken for the
        // start of the first keyword.
        if (m_text.starts_with("\xEF\xBB\xBF"))
            m_pos = 3;
        skip_space();
        if (at_end())
            fail("the file is empty");
        if (!starts_keyword() || keyword() != "ISO-10303-21" || peek() != ';')
            fail("this is not an ISO 10303-21 exchange file: it does not start with \"ISO-10303-21;\"");
        expect(';', "after ISO-10303-21");
        expect_keyword("HEADER");
        expect(';', "after HEADER");
        read_header(file);
        read_sections(file);
        check_references(file);
    }

    // The offset is that of the instance's '#', as read_instance stored it. m_checking stays false
    // here, so references are decoded without a lookup and m_file may be null.
    void read_record(std::size_t offset, StepRecord& record)
    {
        m_pos = offset + 1;
        read_id();
        expect('=', "after the instance name");
        start(record);
        instance_body(record);
        finish(record);
    }

private:
    struct PendingReference {
        StepId target;
        StepId id;
        std::size_t line;
    };

    bool at_end() const { return m_pos >= m_text.size(); }

    // Real files spend some 60 bytes on an instance. Room that is reserved but never used costs
    // no memory; a file of shorter instances makes the index grow as usual.
    std::size_t likely_instances() const { return m_text.size() / 32; }

    [[noreturn]] void fail(std::string description) const { throw ParseError{m_line, std::move(description)}; }

    // The text of the instance being read, for messages about a file that ends inside it.
    std::string context() const
    {
        // Zero means that no instance is being read, as in the header or between instances.
        if (m_instance_line == 0)
            return "";
        return " inside the instance that starts on line " + std::to_string(m_instance_line);
    }

    void skip_space()
    {
        // Most tokens follow one another without space.
        if (m_pos < m_text.size() && static_cast<unsigned char>(m_text[m_pos]) > ' ' && m_text[m_pos] != '/')
            return;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (c == ' ') {
                ++m_pos;
            } else if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++m_pos;
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
                skip_comment();
            } else {
                return;
            }
        }
    }

    void skip_comment()
    {
        // The message names the line where the comment opened, since an unclosed comment swallows
        // the rest of the file and its last line would tell nothing.
        std::size_t start_line = m_line;
        m_pos += 2;
        while (!at_end() && !(m_text[m_pos] == '*' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/')) {
            if (m_text[m_pos] == '\n')
                ++m_line;
            ++m_pos;
        }
        if (at_end())
            throw ParseError{start_line, "the file ends inside a comment that starts here"};
        m_pos += 2;
    }

    // The next significant character; the file must not end here.
    char peek()
    {
        skip_space();
        if (at_end())
            fail("the file ends too early" + context() + "; it may be truncated");
        return m_text[m_pos];
    }

    void expect(char c, const char* where)
    {
        char next = peek();
        if (next != c)
            fail(std::string("expected '") + c + "' " + where + ", found '" + next + "'");
        ++m_pos;
    }

    // Digits and '-' can continue a keyword but not start one, which keeps numbers apart from
    // typed values.
    bool starts_keyword()
    {
        char c = peek();
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '!';
    }

    // The keyword as written; upper_case tells whether it needs no change of case.
    std::string_view raw_keyword(bool& upper_case)
    {
        skip_space();
        std::size_t start = m_pos;
        upper_case = true;
        while (!at_end() && is_keyword_char(m_text[m_pos])) {
            // Tracked on the way so that the usual upper-case name can be used as a view of the
            // text, without a copy.
            upper_case = upper_case && !is_lower(m_text[m_pos]);
            ++m_pos;
        }
        return m_text.substr(start, m_pos - start);
    }

    std::string keyword()
    {
        bool upper_case = true;
        std::string word(raw_keyword(upper_case));
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return word;
    }

    void expect_keyword(const std::string& expected)
    {
        if (!starts_keyword() || keyword() != expected)
            fail("expected " + expected);
    }

    // Each entry reuses one record and must be finished before it is looked at, because its lists
    // have no items until the parts are moved into the record. Entries other than FILE_SCHEMA are
    // checked for syntax and dropped.
    void read_header(StepFile& file)
    {
        StepRecord entry;
        while (true) {
            if (!starts_keyword())
                fail(std::string("unexpected '") + peek() + "' in the header");
            std::size_t line = m_line;
            std::string name = keyword();
            if (name == "ENDSEC") {
                expect(';', "after ENDSEC");
                return;
            }
            start(entry);
            parameter_items(entry);
            finish(entry);
            expect(';', "after a header entry");
            if (name == "FILE_SCHEMA" && entry.size() > 0 && entry.attribute(0)->kind() == StepValue::Kind::list) {
                file.schema_line = line;
                for (const StepValue& schema : entry.list(0)) {
                    if (schema.kind() == StepValue::Kind::string) {
                        std::u16string text = schema.text();
                        file.schemas.push_back(std::string(text.begin(), text.end()));
                    }
                }
            }
        }
    }

    void read_sections(StepFile& file)
    {
        // Several DATA sections go into the same index, so an id must be unique across them and a
        // reference may cross from one to another. What follows the closing END-ISO-10303-21; is
        // not read.
        while (true) {
            if (!starts_keyword())
                fail(std::string("unexpected '") + peek() + "' between sections");
            std::string name = keyword();
            if (name == "END-ISO-10303-21") {
                expect(';', "after END-ISO-10303-21");
                return;
            }
            if (name != "DATA")
                fail("unexpected " + name + " where a DATA section or the end of the file belongs");
            // A data section may carry its name and schema in parentheses.
            if (peek() == '(') {
                // These values are parsed only to get past them; nothing is kept.
                StepRecord parameters;
                start(parameters);
                parameter_items(parameters);
                finish(parameters);
            }
            expect(';', "after DATA");
            read_data(file);
        }
    }

    // One record serves all instances of the section, cleared by start each time. The section must
    // be closed by ENDSEC; the end of the text before it makes peek fail.
    void read_data(StepFile& file)
    {
        StepRecord record;
        while (true) {
            if (peek() != '#') {
                if (starts_keyword()) {
                    std::size_t line = m_line;
                    std::string name = keyword();
                    if (name == "ENDSEC") {
                        expect(';', "after ENDSEC");
                        return;
                    }
                    throw ParseError{line, "unexpected " + name + " in the data section"};
                }
                fail(std::string("unexpected '") + peek() + "' in the data section");
            }
            read_instance(file, record);
        }
    }

    void read_instance(StepFile& file, StepRecord& record)
    {
        m_instance_line = m_line;
        // m_pos is at the '#', and this offset is what read_record later starts from, stepping
        // over the '#' again.
        std::size_t offset = m_pos;
        ++m_pos;
        m_instance_id = read_id();
        expect('=', "after the instance name");
        start(record);
        // On only for instances of a file being read: values in the header or in the parameters of
        // a section do not have their references followed up.
        m_checking = true;
        std::string_view type = instance_body(record);
        m_checking = false;
        // The values are only checked here; the model decodes what it needs later.
        expect(';', "after an instance");
        // Tested before add, since the index stores these counts in fields of fixed width.
        if (file.instances().size() >= StepFile::kMaxInstances || file.type_count() >= StepFile::kMaxTypes)
            throw ParseError{m_instance_line, "the file holds more instances or entity names than can be read"};
        // type may be a view of m_type, which the next instance can overwrite, so it is handed
        // over while it still holds.
        if (!file.add(m_instance_id, offset, type, m_instance_line))
            throw ParseError{m_instance_line, "#" + std::to_string(m_instance_id) + " is defined twice"};
        // Only reset once the instance is complete, so that a text ending before its ';' is still
        // reported with the line it began on.
        m_instance_line = 0;
    }

    // The entity name and attributes of an instance, m_pos at its name or at the '(' of a complex
    // instance; the attributes go on the record's stack. Answers the upper-case type.
    std::string_view instance_body(StepRecord& record)
    {
        bool upper_case = true;
        if (peek() == '(') {
            // A complex instance: several partial records, kept as one with their attributes in a row.
            ++m_pos;
            // For (A(1)B(2,3)) the type becomes "A B" and the stack holds 1, 2, 3; where one
            // partial record ends and the next begins is not kept.
            m_type.clear();
            while (peek() != ')') {
                if (!starts_keyword())
                    fail(std::string("unexpected '") + peek() + "' in a complex instance");
                if (!m_type.empty())
                    m_type += ' ';
                m_type += keyword();
                parameter_items(record);
            }
            ++m_pos;
            return m_type;
        }
        if (!starts_keyword())
            fail(std::string("expected an entity name, found '") + peek() + "'");
        std::string_view type = raw_keyword(upper_case);
        if (!upper_case) {
            m_type = type;
            for (char& c : m_type)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            type = m_type;
        }
        parameter_items(record);
        return type;
    }

    // Digits must follow the '#' directly, as no space is skipped. Zero is refused because
    // StepValue::reference answers 0 for values that are no reference.
    StepId read_id()
    {
        std::size_t start = m_pos;
        StepId id = 0;
        bool overflow = false;
        for (; !at_end() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9'; ++m_pos) {
            auto digit = static_cast<StepId>(m_text[m_pos] - '0');
            // Tested before the multiplication. With the largest id 18446744073709551615, the
            // prefix 1844674407370955161 may take a final 5 but not a 6. Once set, the flag stays
            // set, whatever the wrapped number looks like.
            overflow = overflow || id > (std::numeric_limits<StepId>::max() - digit) / 10;
            id = id * 10 + digit;
        }
        if (start == m_pos || overflow || id == 0)
            fail("a '#' is not followed by an instance number");
        return id;
    }

    // A parenthesised list of values, each put on the record's stack.
    void parameter_items(StepRecord& record)
    {
        expect('(', "before a parameter list");
        if (peek() == ')') {
            ++m_pos;
            return;
        }
        while (true) {
            value(record);
            char next = peek();
            ++m_pos;
            if (next == ')')
                return;
            if (next != ',')
                fail(std::string("expected ',' or ')' in a parameter list, found '") + next + "'");
        }
    }

    // Also drops what a record that failed halfway left in the shared scratch.
    void start(StepRecord& record)
    {
        record.clear();
        m_scratch.stack.clear();
        m_scratch.parts.clear();
    }

    // Parts are named by index until now because the scratch vector may move while it grows;
    // assign receives them together with the attributes that refer to them.
    void finish(StepRecord& record) { record.assign(m_scratch.parts, m_scratch.stack); }

    // The values on the stack from start on become the parts of a list or a typed value.
    StepValue close_parts(StepValue::Kind kind, std::size_t start)
    {
        std::vector<StepValue>& stack = m_scratch.stack;
        if (stack.size() - start > std::numeric_limits<std::uint32_t>::max())
            fail("a list holds more values than can be read");
        // Inner lists close first, so their parts come before those of the list around them. For
        // ((1,2),3) the inner list takes parts 0 and 1, then the outer one takes 2 and 3: the
        // inner list itself and the 3.
        std::size_t first = m_scratch.parts.size();
        m_scratch.parts.insert(m_scratch.parts.end(), stack.begin() + static_cast<std::ptrdiff_t>(start), stack.end());
        stack.resize(start);
        return StepValue::parts_value(kind, first, m_scratch.parts.size() - first);
    }

    void value(StepRecord& record)
    {
        std::vector<StepValue>& stack = m_scratch.stack;
        char c = peek();
        if (c == '$') {
            ++m_pos;
            stack.emplace_back();
        } else if (c == '*') {
            ++m_pos;
            stack.push_back(StepValue::of_kind(StepValue::Kind::derived));
        } else if (c == '#') {
            ++m_pos;
            StepId id = read_id();
            stack.push_back(StepValue::reference_value(id));
            // A reference to an instance not yet read is checked once the whole file is read.
            if (m_checking && m_file->find(id) == nullptr)
                m_pending.push_back({id, m_instance_id, m_instance_line});
        } else if (c == '\'') {
            stack.push_back(StepValue::text_value(StepValue::Kind::string, string_value()));
        } else if (c == '"') {
            stack.push_back(StepValue::text_value(StepValue::Kind::binary, binary_value()));
        } else if (c == '.') {
            stack.push_back(StepValue::text_value(StepValue::Kind::enumeration, enumeration_value()));
        } else if (c == '(') {
            // Each level is a further call of value through parameter_items, so this bounds the
            // recursion. Lists and typed values share the count; an instance's own parameter list
            // is not part of it.
            if (++m_depth > kMaxNesting)
                fail("lists are nested too deeply");
            std::size_t start = stack.size();
            parameter_items(record);
            stack.push_back(close_parts(StepValue::Kind::list, start));
            --m_depth;
        } else if (c == '+' || c == '-' || (c >= '0' && c <= '9')) {
            stack.push_back(number_value());
        } else if (starts_keyword()) {
            if (++m_depth > kMaxNesting)
                fail("values are nested too deeply");
            std::size_t start = stack.size();
            bool upper_case = true;
            std::string_view name = raw_keyword(upper_case);
            // A lower-case name needs an upper-case copy that lives as long as the record, since
            // the value holds only a view.
            if (!upper_case)
                name = record.keep_name(keyword_upper(name));
            // The type name goes on the stack as the first part, with the value behind it. Hence
            // the count of two below: LABEL('a') leaves two parts, LABEL() one and LABEL('a','b')
            // three.
            stack.push_back(StepValue::text_value(StepValue::Kind::enumeration, name));
            parameter_items(record);
            --m_depth;
            if (stack.size() - start != 2)
                fail("the typed value " + std::string(name) + " must hold exactly one value");
            stack.push_back(close_parts(StepValue::Kind::typed, start));
        } else {
            fail(std::string("unexpected '") + c + "' where a value belongs");
        }
    }

    static std::string keyword_upper(std::string_view raw)
    {
        std::string word(raw);
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return word;
    }

    StepValue number_value()
    {
        std::size_t start = m_pos;
        if (m_text[m_pos] == '+' || m_text[m_pos] == '-')
            ++m_pos;
        bool is_real = false;
        // Collects whatever could belong to a number and leaves the judgement to from_chars: 1.2.3
        // is gathered whole and then refused, as not all of it is used.
        while (!at_end()) {
            char c = m_text[m_pos];
            if (c >= '0' && c <= '9') {
                ++m_pos;
            } else if (c == '.' || c == 'E' || c == 'e') {
                is_real = true;
                ++m_pos;
                if ((c == 'E' || c == 'e') && !at_end() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
                    ++m_pos;
            } else {
                break;
            }
        }
        std::string_view text = m_text.substr(start, m_pos - start);
        // from_chars takes a leading '-' but no '+'.
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        const char* first = text.data();
        const char* last = text.data() + text.size();
        // An integer too large for 64 bits is not refused but falls through to the real reading:
        // 9223372036854775808 becomes a real of about 9.22e18.
        if (!is_real) {
            std::int64_t integer = 0;
            auto [end, error] = std::from_chars(first, last, integer);
            if (error == std::errc() && end == last && text != "-")
                return StepValue::integer_value(integer);
        }
        double real = 0;
        auto [end, error] = std::from_chars(first, last, real);
        if (error != std::errc() || end != last)
            fail("\"" + std::string(m_text.substr(start, m_pos - start)) + "\" is not a number");
        return StepValue::real_value(real);
    }

    std::string_view enumeration_value()
    {
        std::size_t start = ++m_pos;
        while (!at_end() && (is_alphanumeric(m_text[m_pos]) || m_text[m_pos] == '_'))
            ++m_pos;
        if (at_end())
            fail("the file ends inside an enumeration value" + context());
        // The second test refuses '..', an enumeration without a name.
        if (m_text[m_pos] != '.' || m_pos == start)
            fail("an enumeration value is not closed with '.'");
        ++m_pos;
        return m_text.substr(start, m_pos - 1 - start);
    }

    // The view leaves out both quotes but keeps every digit between them, the first one included.
    std::string_view binary_value()
    {
        std::size_t start = ++m_pos;
        while (!at_end() && hex_digit(m_text[m_pos]) >= 0)
            ++m_pos;
        if (at_end())
            fail("the file ends inside a binary value" + context());
        if (m_text[m_pos] != '"')
            fail("a binary value holds something other than hexadecimal digits");
        ++m_pos;
        return m_text.substr(start, m_pos - 1 - start);
    }

    // The string with its quotes, m_pos at the opening quote.
    std::string_view string_value()
    {
        std::size_t start = m_pos;
        StringScan scan = scan_string(m_text, start, nullptr);
        if (scan.unterminated)
            throw ParseError{m_line, "the file ends inside a string that starts here; a closing quote may be missing"};
        // The fault lies as many lines below the opening quote as the scan had counted, while the
        // message also names the line where the string starts.
        if (scan.fault != nullptr)
            throw ParseError{m_line + scan.newlines, std::string("the string that starts on line ") +
                                                         std::to_string(m_line) + " holds " + scan.fault};
        // A StepValue keeps the length of its text in 32 bits.
        if (scan.end - start > std::numeric_limits<std::uint32_t>::max())
            fail("a string is longer than can be read");
        // Moved on only after the checks, so that the messages above can still use m_line as the
        // line of the opening quote.
        m_line += scan.newlines;
        m_pos = scan.end;
        return m_text.substr(start, scan.end - start);
    }

    void check_references(const StepFile& file) const
    {
        // Goes through them in the order they were read, so the first one without a target is
        // reported, with the line on which its instance starts.
        for (const PendingReference& reference : m_pending) {
            if (file.find(reference.target) == nullptr)
                throw ParseError{reference.line, "#" + std::to_string(reference.id) + " refers to #" +
                                                     std::to_string(reference.target) + ", which the file does not define"};
        }
    }

    std::string_view m_text;
    std::size_t m_pos{0};
    std::size_t m_line{1};
    std::size_t m_instance_line{0};
    StepId m_instance_id{0};
    int m_depth{0};
    RecordScratch& m_scratch;
    StepFile* m_file{nullptr};
    bool m_checking{false};
    // Holds a type name that is no plain view of the text: one changed to upper case, or the
    // joined names of a complex instance.
    std::string m_type;
    std::vector<PendingReference> m_pending;
};

}

IfcReadResult StepReader::read(std::string_view text, StepFile& file)
{
    // Filled apart from the caller's file, which thus ends up with either a complete index or an
    // empty one, never a partly read one. The index refers to text, so text must outlive it.
    StepFile parsed;
    IfcReadResult result;
    try {
        Parser(text).parse(parsed);
    } catch (const ParseError& error) {
        result = IfcReadResult::failure(error.line, error.description);
    }
    // A file of huge lists leaves no huge scratch behind.
    constexpr std::size_t kKeptScratch = 1 << 16;
    // By now the parser that referred to the scratch is gone, on failure as well. The limit is
    // 65536 values in either vector; below it the room is kept for the next records.
    if (scratch().parts.capacity() > kKeptScratch || scratch().stack.capacity() > kKeptScratch)
        scratch() = {};
    file = result ? std::move(parsed) : StepFile{};
    return result;
}

// Takes an offset stored by read for the same text. The record's strings and names may be views of
// that text.
void StepReader::read_record(std::string_view text, std::size_t offset, StepRecord& record)
{
    Parser(text).read_record(offset, record);
}

std::u16string StepReader::decode_string(std::string_view quoted)
{
    std::u16string text;
    // Decoding never makes more UTF-16 units than there were bytes, so this one reservation is
    // enough. Should the string hold a fault, the text decoded before it is what is returned.
    text.reserve(quoted.size());
    scan_string(quoted, 0, &text);
    return text;
}

}

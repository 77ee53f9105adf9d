#include "platform/viewer/StepReader.h"

#include <cctype>
#include <charconv>
#include <string>

namespace talmera {

namespace {

// Real files nest lists a few levels deep; far deeper nesting is an attack on the stack.
constexpr int kMaxNesting = 64;

struct ParseError {
    std::size_t line;
    std::string description;
};

bool is_keyword_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '!';
}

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

class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    void parse(StepFile& file)
    {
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

private:
    bool at_end() const { return m_pos >= m_text.size(); }

    [[noreturn]] void fail(std::string description) const { throw ParseError{m_line, std::move(description)}; }

    // The text of the instance being read, for messages about a file that ends inside it.
    std::string context() const
    {
        if (m_instance_line == 0)
            return "";
        return " inside the instance that starts on line " + std::to_string(m_instance_line);
    }

    void skip_space()
    {
        while (!at_end()) {
            char c = m_text[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++m_pos;
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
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
            } else {
                return;
            }
        }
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

    bool starts_keyword()
    {
        char c = peek();
        return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '!';
    }

    std::string keyword()
    {
        skip_space();
        std::string word;
        while (!at_end() && is_keyword_char(m_text[m_pos]))
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(m_text[m_pos++])));
        return word;
    }

    void expect_keyword(const std::string& expected)
    {
        if (!starts_keyword() || keyword() != expected)
            fail("expected " + expected);
    }

    void read_header(StepFile& file)
    {
        while (true) {
            if (!starts_keyword())
                fail(std::string("unexpected '") + peek() + "' in the header");
            std::size_t line = m_line;
            std::string name = keyword();
            if (name == "ENDSEC") {
                expect(';', "after ENDSEC");
                return;
            }
            std::vector<StepValue> parameters = parameter_list();
            expect(';', "after a header entry");
            if (name == "FILE_SCHEMA" && !parameters.empty() && parameters[0].kind == StepValue::Kind::list) {
                file.schema_line = line;
                for (const StepValue& schema : parameters[0].items) {
                    if (schema.kind == StepValue::Kind::string)
                        file.schemas.push_back(std::string(schema.text.begin(), schema.text.end()));
                }
            }
        }
    }

    void read_sections(StepFile& file)
    {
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
            if (peek() == '(')
                parameter_list();
            expect(';', "after DATA");
            read_data(file);
        }
    }

    void read_data(StepFile& file)
    {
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
            read_instance(file);
        }
    }

    void read_instance(StepFile& file)
    {
        m_instance_line = m_line;
        ++m_pos;
        StepId id = read_id();
        expect('=', "after the instance name");
        StepInstance instance;
        instance.line = m_instance_line;
        if (peek() == '(') {
            // A complex instance: several partial records, kept as one with their attributes in a row.
            ++m_pos;
            while (peek() != ')') {
                if (!starts_keyword())
                    fail(std::string("unexpected '") + peek() + "' in a complex instance");
                instance.type += (instance.type.empty() ? "" : " ") + keyword();
                for (StepValue& value : parameter_list())
                    instance.attributes.push_back(std::move(value));
            }
            ++m_pos;
        } else {
            if (!starts_keyword())
                fail(std::string("expected an entity name, found '") + peek() + "'");
            instance.type = keyword();
            instance.attributes = parameter_list();
        }
        expect(';', "after an instance");
        if (!file.instances.emplace(id, std::move(instance)).second)
            throw ParseError{m_instance_line, "#" + std::to_string(id) + " is defined twice"};
        file.order.push_back(id);
        m_instance_line = 0;
    }

    StepId read_id()
    {
        std::size_t start = m_pos;
        while (!at_end() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        StepId id = 0;
        auto [end, error] = std::from_chars(m_text.data() + start, m_text.data() + m_pos, id);
        if (start == m_pos || error != std::errc() || id == 0)
            fail("a '#' is not followed by an instance number");
        (void)end;
        return id;
    }

    std::vector<StepValue> parameter_list()
    {
        expect('(', "before a parameter list");
        std::vector<StepValue> values;
        if (peek() == ')') {
            ++m_pos;
            return values;
        }
        while (true) {
            values.push_back(value());
            char next = peek();
            ++m_pos;
            if (next == ')')
                return values;
            if (next != ',')
                fail(std::string("expected ',' or ')' in a parameter list, found '") + next + "'");
        }
    }

    StepValue value()
    {
        StepValue result;
        char c = peek();
        if (c == '$') {
            ++m_pos;
        } else if (c == '*') {
            ++m_pos;
            result.kind = StepValue::Kind::derived;
        } else if (c == '#') {
            ++m_pos;
            result.kind = StepValue::Kind::reference;
            result.reference = read_id();
        } else if (c == '\'') {
            result.kind = StepValue::Kind::string;
            result.text = string_value();
        } else if (c == '"') {
            result.kind = StepValue::Kind::binary;
            result.name = binary_value();
        } else if (c == '.') {
            result.kind = StepValue::Kind::enumeration;
            result.name = enumeration_value();
        } else if (c == '(') {
            if (++m_depth > kMaxNesting)
                fail("lists are nested too deeply");
            result.kind = StepValue::Kind::list;
            result.items = parameter_list();
            --m_depth;
        } else if (c == '+' || c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            number_value(result);
        } else if (starts_keyword()) {
            if (++m_depth > kMaxNesting)
                fail("values are nested too deeply");
            result.kind = StepValue::Kind::typed;
            result.name = keyword();
            result.items = parameter_list();
            --m_depth;
            if (result.items.size() != 1)
                fail("the typed value " + result.name + " must hold exactly one value");
        } else {
            fail(std::string("unexpected '") + c + "' where a value belongs");
        }
        return result;
    }

    void number_value(StepValue& result)
    {
        std::size_t start = m_pos;
        if (m_text[m_pos] == '+' || m_text[m_pos] == '-')
            ++m_pos;
        bool is_real = false;
        while (!at_end()) {
            char c = m_text[m_pos];
            if (std::isdigit(static_cast<unsigned char>(c))) {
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
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        const char* first = text.data();
        const char* last = text.data() + text.size();
        if (!is_real) {
            auto [end, error] = std::from_chars(first, last, result.integer);
            if (error == std::errc() && end == last && text != "-") {
                result.kind = StepValue::Kind::integer;
                return;
            }
        }
        auto [end, error] = std::from_chars(first, last, result.real);
        if (error != std::errc() || end != last)
            fail("\"" + std::string(m_text.substr(start, m_pos - start)) + "\" is not a number");
        result.kind = StepValue::Kind::real;
    }

    std::string enumeration_value()
    {
        ++m_pos;
        std::string name;
        while (!at_end() && (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) != 0 || m_text[m_pos] == '_'))
            name += m_text[m_pos++];
        if (at_end())
            fail("the file ends inside an enumeration value" + context());
        if (m_text[m_pos] != '.' || name.empty())
            fail("an enumeration value is not closed with '.'");
        ++m_pos;
        return name;
    }

    std::string binary_value()
    {
        ++m_pos;
        std::string digits;
        while (!at_end() && hex_digit(m_text[m_pos]) >= 0)
            digits += m_text[m_pos++];
        if (at_end())
            fail("the file ends inside a binary value" + context());
        if (m_text[m_pos] != '"')
            fail("a binary value holds something other than hexadecimal digits");
        ++m_pos;
        return digits;
    }

    std::u16string string_value()
    {
        std::size_t start_line = m_line;
        ++m_pos;
        std::u16string out;
        while (true) {
            if (at_end())
                throw ParseError{start_line, "the file ends inside a string that starts here; a closing quote may be missing"};
            char c = m_text[m_pos];
            if (c == '\'') {
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\'') {
                    out += u'\'';
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return out;
            }
            if (c == '\n') {
                // Line ends inside a string carry no meaning.
                ++m_line;
                ++m_pos;
            } else if (c == '\r') {
                ++m_pos;
            } else if (c == '\\') {
                directive(out, start_line);
            } else if (static_cast<unsigned char>(c) < 0x80) {
                out += static_cast<char16_t>(c);
                ++m_pos;
            } else {
                raw_character(out);
            }
        }
    }

    bool text_at(std::string_view expected) const { return m_text.substr(m_pos, expected.size()) == expected; }

    // One control directive of a string, m_pos at its backslash.
    void directive(std::u16string& out, std::size_t start_line)
    {
        auto bad = [&](const char* what) {
            fail(std::string("the string that starts on line ") + std::to_string(start_line) + " holds " + what);
        };
        if (text_at("\\\\")) {
            out += u'\\';
            m_pos += 2;
        } else if (text_at("\\S\\")) {
            if (m_pos + 3 >= m_text.size())
                bad("an unfinished \\S\\ directive");
            out += static_cast<char16_t>(static_cast<unsigned char>(m_text[m_pos + 3]) + 0x80);
            m_pos += 4;
        } else if (text_at("\\P") && m_pos + 3 < m_text.size() && m_text[m_pos + 3] == '\\') {
            // Switches the code page of later \S\ directives; only ISO 8859-1 is decoded.
            m_pos += 4;
        } else if (text_at("\\X2\\") || text_at("\\X4\\")) {
            std::size_t width = text_at("\\X2\\") ? 4 : 8;
            m_pos += 4;
            while (!text_at("\\X0\\")) {
                std::uint32_t unit = 0;
                for (std::size_t i = 0; i < width; ++i) {
                    int digit = m_pos + i < m_text.size() ? hex_digit(m_text[m_pos + i]) : -1;
                    if (digit < 0)
                        bad(width == 4 ? "a \\X2\\ directive that is not hexadecimal or not closed with \\X0\\"
                                       : "a \\X4\\ directive that is not hexadecimal or not closed with \\X0\\");
                    unit = unit * 16 + static_cast<std::uint32_t>(digit);
                }
                if (width == 4)
                    out += static_cast<char16_t>(unit);
                else
                    append_code_point(out, unit);
                m_pos += width;
            }
            m_pos += 4;
        } else if (text_at("\\X\\")) {
            int high = m_pos + 3 < m_text.size() ? hex_digit(m_text[m_pos + 3]) : -1;
            int low = m_pos + 4 < m_text.size() ? hex_digit(m_text[m_pos + 4]) : -1;
            if (high < 0 || low < 0)
                bad("a \\X\\ directive without two hexadecimal digits");
            out += static_cast<char16_t>(high * 16 + low);
            m_pos += 5;
        } else {
            // Exporters write lone backslashes (Windows paths); keep them as they are.
            out += u'\\';
            ++m_pos;
        }
    }

    // An 8-bit character the standard does not allow in a string: UTF-8 when it forms a valid
    // sequence, otherwise ISO 8859-1.
    void raw_character(std::u16string& out)
    {
        auto byte = [&](std::size_t i) { return static_cast<unsigned char>(m_text[m_pos + i]); };
        unsigned char lead = byte(0);
        std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
        if (length != 0 && m_pos + length <= m_text.size()) {
            std::uint32_t code_point = lead & (0x3F >> (length - 1));
            bool valid = true;
            for (std::size_t i = 1; i < length && valid; ++i) {
                valid = (byte(i) & 0xC0) == 0x80;
                code_point = (code_point << 6) | (byte(i) & 0x3F);
            }
            bool shortest = (length == 3 && code_point >= 0x800) || (length == 4 && code_point >= 0x10000) || length == 2;
            if (valid && shortest) {
                append_code_point(out, code_point);
                m_pos += length;
                return;
            }
        }
        out += static_cast<char16_t>(lead);
        ++m_pos;
    }

    void check_references(const StepFile& file) const
    {
        for (StepId id : file.order) {
            const StepInstance& instance = file.instances.at(id);
            for (const StepValue& attribute : instance.attributes)
                check_reference(file, id, instance, attribute);
        }
    }

    void check_reference(const StepFile& file, StepId id, const StepInstance& instance, const StepValue& value) const
    {
        if (value.kind == StepValue::Kind::reference && file.find(value.reference) == nullptr)
            throw ParseError{instance.line, "#" + std::to_string(id) + " refers to #" + std::to_string(value.reference) +
                                                ", which the file does not define"};
        for (const StepValue& item : value.items)
            check_reference(file, id, instance, item);
    }

    std::string_view m_text;
    std::size_t m_pos{0};
    std::size_t m_line{1};
    std::size_t m_instance_line{0};
    int m_depth{0};
};

}

IfcReadResult StepReader::read(std::string_view text, StepFile& file)
{
    StepFile parsed;
    try {
        Parser(text).parse(parsed);
    } catch (const ParseError& error) {
        file = StepFile{};
        return IfcReadResult::failure(error.line, error.description);
    }
    file = std::move(parsed);
    return {};
}

}

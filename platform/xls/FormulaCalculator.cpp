/*
 * Evaluates a formula's text to one value in a single pass from left to right, without building a
 * tree. Each precedence level is a method: expression handles + and -, term * and /, unary the
 * signs, and primary the operands, which may recurse into expression. They share the read position
 * m_at and take cells from the caller's lookup. Broken syntax or an oversized range sets m_failed,
 * which overrides the result in run, while an error value such as #DIV/0! travels on as an
 * ordinary operand.
 */
#include "platform/xls/FormulaCalculator.h"

#include "platform/xls/CellAddress.h"
#include "platform/xls/FormulaReferences.h"
#include "platform/xls/XLSErrors.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

namespace xls {

namespace {

// The values an argument brings to a function: one value, or the cells of a range.
struct Argument {
    std::vector<CellValue> values;
    // Set for references with two corners. It makes single refuse more than one cell and makes
    // call skip text and booleans.
    bool fromRange{false};
};

class Parser {
public:
    Parser(std::string_view text, const CellLookup& lookup) : m_text(text), m_lookup(lookup) {}

    CellValue run()
    {
        Argument result = expression();
        skip_blanks();
        // Text left over after a complete expression, as in "1 2", fails like any other broken
        // syntax.
        if (m_failed || m_at != m_text.size())
            return CellValue::error(m_failed_code ? m_failed_code : "#VALUE!");
        return single(result);
    }

private:
    void skip_blanks()
    {
        while (m_at < m_text.size() && m_text[m_at] == ' ')
            ++m_at;
    }

    // Blanks are consumed even when the character does not match, so a false answer can still move
    // m_at.
    bool take(char c)
    {
        skip_blanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    void fail(const char* code = nullptr)
    {
        // Only the first failure's code is kept, since later ones may merely follow from it; a
        // null code becomes #VALUE! in run.
        if (!m_failed)
            m_failed_code = code;
        m_failed = true;
    }

    // A range used where one value belongs is an error.
    static CellValue single(const Argument& argument)
    {
        // A range of one cell, such as B2:B2, still counts as one value.
        if (argument.fromRange && argument.values.size() != 1)
            return CellValue::error("#VALUE!");
        return argument.values.empty() ? CellValue{} : argument.values.front();
    }

    // Empty counts as 0 and TRUE as 1, and errors pass through. Text is never converted, so even
    // "5" in quotes gives #VALUE!.
    static CellValue as_number(const CellValue& value)
    {
        switch (value.kind) {
        case CellValue::Kind::Empty:
            return {CellValue::Kind::Number, 0.0, {}};
        case CellValue::Kind::Boolean:
        case CellValue::Kind::Number:
        case CellValue::Kind::Error:
            return {value.kind == CellValue::Kind::Error ? value.kind : CellValue::Kind::Number, value.number, value.text};
        case CellValue::Kind::Text:
            break;
        }
        return CellValue::error("#VALUE!");
    }

    static CellValue arithmetic(char op, const CellValue& a, const CellValue& b)
    {
        CellValue x = as_number(a);
        // When both operands are errors, the left one is the result.
        if (x.kind == CellValue::Kind::Error)
            return x;
        CellValue y = as_number(b);
        if (y.kind == CellValue::Kind::Error)
            return y;
        double value = 0.0;
        switch (op) {
        case '+': value = x.number + y.number; break;
        case '-': value = x.number - y.number; break;
        case '*': value = x.number * y.number; break;
        default:
            // Tested before dividing, so that 1/0 gives #DIV/0! and not the #NUM! of the finite
            // check below.
            if (y.number == 0.0)
                return CellValue::error("#DIV/0!");
            value = x.number / y.number;
        }
        if (!std::isfinite(value))
            return CellValue::error("#NUM!");
        return {CellValue::Kind::Number, value, {}};
    }

    // Parentheses, arguments and signs nest by recursion: deeper than any spreadsheet program
    // writes is refused before the stack runs out.
    struct Nesting {
        explicit Nesting(int& depth) : m_depth(++depth)
        {
            // A throwing constructor runs no destructor, so the count stays raised; the exception
            // is expected to end the whole parse.
            if (depth > kMaxDepth)
                throw EXLSError(u"A formula is nested too deeply");
        }
        ~Nesting() { --m_depth; }
        int& m_depth;
    };

    Argument expression()
    {
        Nesting nesting(m_depth);
        Argument left = term();
        for (;;) {
            // Folding into `left` makes the operators left-associative: 10-4-3 becomes 6, then 3.
            // The right operand is a whole term, so 2+3*4 multiplies first.
            if (take('+'))
                left = Argument{{arithmetic('+', single(left), single(term()))}};
            else if (take('-'))
                left = Argument{{arithmetic('-', single(left), single(term()))}};
            else
                return left;
        }
    }

    Argument term()
    {
        Argument left = unary();
        for (;;) {
            if (take('*'))
                left = Argument{{arithmetic('*', single(left), single(unary()))}};
            else if (take('/'))
                left = Argument{{arithmetic('/', single(left), single(unary()))}};
            else
                return left;
        }
    }

    Argument unary()
    {
        Nesting nesting(m_depth);
        // A minus sign subtracts from an empty value, which counts as 0; through the recursion --2
        // gives 2.
        if (take('-'))
            return Argument{{arithmetic('-', CellValue{}, single(unary()))}};
        if (take('+'))
            return Argument{{as_number(single(unary()))}};
        return primary();
    }

    Argument primary()
    {
        skip_blanks();
        if (m_at >= m_text.size()) {
            fail();
            return {};
        }
        char c = m_text[m_at];
        if (c == '(') {
            ++m_at;
            Argument inner = expression();
            if (!take(')'))
                fail();
            // Parentheses reduce their content to one value, so SUM((A1:A2)) is an error although
            // SUM(A1:A2) adds the cells.
            return Argument{{single(inner)}};
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
            return Argument{{number()}};
        if (c == '"')
            return Argument{{text()}};
        return name_or_reference();
    }

    CellValue number()
    {
        double value = 0.0;
        // Does not depend on the locale and takes an exponent, so 1e3 is read as one number. A
        // number too large for a double fails.
        auto [end, error] = std::from_chars(m_text.data() + m_at, m_text.data() + m_text.size(), value);
        if (error != std::errc()) {
            fail();
            return {};
        }
        m_at = static_cast<std::size_t>(end - m_text.data());
        return {CellValue::Kind::Number, value, {}};
    }

    CellValue text()
    {
        std::string value;
        // Starts behind the opening quote. A doubled quote inside stands for one quote character;
        // text that ends before the closing quote fails.
        for (++m_at; m_at < m_text.size(); ++m_at) {
            if (m_text[m_at] == '"') {
                if (m_at + 1 < m_text.size() && m_text[m_at + 1] == '"') {
                    value += '"';
                    ++m_at;
                    continue;
                }
                ++m_at;
                return {CellValue::Kind::Text, 0.0, value};
            }
            value += m_text[m_at];
        }
        fail();
        return {};
    }

    Argument name_or_reference()
    {
        FormulaReference reference;
        // References are tried before names; an end that has not moved past m_at means none was
        // found.
        std::size_t end = read_reference_at(m_text, m_at, reference);
        if (end > m_at) {
            m_at = end;
            return read_cells(reference);
        }
        end = m_at;
        while (end < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[end])) || m_text[end] == '_' || m_text[end] == '.'))
            ++end;
        std::string name(m_text.substr(m_at, end - m_at));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::toupper(ch); });
        m_at = end;
        if (name.empty()) {
            fail();
            return {};
        }
        // An unknown name without parentheses is an error value and not a failure, so parsing goes
        // on behind it.
        if (!take('(')) {
            if (name == "TRUE" || name == "FALSE")
                return Argument{{{CellValue::Kind::Boolean, name == "TRUE" ? 1.0 : 0.0, {}}}};
            return Argument{{CellValue::error("#NAME?")}};
        }
        std::vector<Argument> arguments;
        // Allows an empty list, so SUM() is 0, while SUM(1,) fails because an argument must follow
        // the comma.
        if (!take(')')) {
            do
                arguments.push_back(expression());
            while (take(','));
            if (!take(')')) {
                fail();
                return {};
            }
        }
        return Argument{{call(name, arguments)}};
    }

    Argument read_cells(const FormulaReference& reference)
    {
        std::string sheet = unquote_sheet(reference.sheet);
        CellAddress last = reference.last ? *reference.last : reference.first;
        int c1 = std::min(reference.first.column, last.column), c2 = std::max(reference.first.column, last.column);
        int r1 = std::min(reference.first.row, last.row), r2 = std::max(reference.first.row, last.row);
        Argument argument;
        argument.fromRange = reference.last.has_value();
        // Widened before multiplying, because a whole sheet of 16384 by 1048576 cells does not fit
        // an int. The check comes before the first lookup, so an oversized range reads nothing.
        if (static_cast<long long>(c2 - c1 + 1) * (r2 - r1 + 1) > kMaxCells) {
            fail("#NUM!");
            return argument;
        }
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                argument.values.push_back(m_lookup(sheet, c, r));
        return argument;
    }

    static CellValue call(const std::string& name, const std::vector<Argument>& arguments)
    {
        enum class Fn { Sum, Min, Max, Count } fn;
        if (name == "SUM")
            fn = Fn::Sum;
        else if (name == "MIN")
            fn = Fn::Min;
        else if (name == "MAX")
            fn = Fn::Max;
        else if (name == "COUNT")
            fn = Fn::Count;
        else
            return CellValue::error("#NAME?");
        double sum = 0.0;
        double count = 0.0;
        double low = 0.0, high = 0.0;
        for (const Argument& argument : arguments) {
            for (const CellValue& value : argument.values) {
                CellValue number = value;
                if (value.kind == CellValue::Kind::Error) {
                    // COUNT passes over errors; the other functions answer the first one they
                    // meet.
                    if (fn == Fn::Count)
                        continue;
                    return value;
                }
                // Booleans count only when given outside a range: SUM(TRUE,2) is 3, but a TRUE
                // inside A1:A9 is skipped.
                if (value.kind == CellValue::Kind::Empty || (argument.fromRange && value.kind != CellValue::Kind::Number))
                    continue;
                if (value.kind == CellValue::Kind::Text) {
                    if (fn == Fn::Count)
                        continue;
                    return CellValue::error("#VALUE!");
                }
                // The first number sets both bounds; starting from 0 would make MIN(5,7) answer 0.
                // Without any number the result stays 0.
                low = count == 0.0 ? number.number : std::min(low, number.number);
                high = count == 0.0 ? number.number : std::max(high, number.number);
                sum += number.number;
                count += 1.0;
            }
        }
        double result = fn == Fn::Sum ? sum : fn == Fn::Min ? low : fn == Fn::Max ? high : count;
        return {CellValue::Kind::Number, result, {}};
    }

    static constexpr long long kMaxCells = 4'000'000;
    // Each pair of parentheses takes two levels, one in expression and one in unary, so 255 pairs
    // around a number still fit.
    static constexpr int kMaxDepth = 512;

    // The text and the lookup are only referred to, so both must outlive the parser.
    std::string_view m_text;
    const CellLookup& m_lookup;
    std::size_t m_at{0};
    int m_depth{0};
    bool m_failed{false};
    const char* m_failed_code{nullptr};
};

}

// Errors in the formula come back as error values, except nesting beyond the limit, which throws
// EXLSError.
CellValue calculate_formula(std::string_view formula, const CellLookup& lookup)
{
    return Parser(formula, lookup).run();
}

}

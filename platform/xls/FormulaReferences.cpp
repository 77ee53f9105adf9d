/*
 * Rewrites cell references in a formula during one scan from left to right. transform_references
 * drives the scan: it asks read_reference_at at each spot where a reference could begin, passes
 * what was read to a callback, and writes the result back in place of the old text. insert_rows
 * and offset_references differ only in the callback they supply. Text that is no reference is
 * copied as it stands. insert_rows_in_ranges has its own loop, because a range list has no
 * operators, names or strings to step over.
 */
#include "platform/xls/FormulaReferences.h"

#include <algorithm>
#include <cctype>

namespace xls {

namespace {

bool is_name_char(char c)
{
    // The cast is needed because isalnum is undefined for negative char values. Bytes from 0x80 up
    // count as name characters, so a UTF-8 letter does not split a name.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.' || c == '$' || c == '\\' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Narrower than is_name_char: a digit or a dot may continue a name but not begin one.
bool is_name_start(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' || c == '\\' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The end of the text quoted by `quote` at `at`, doubled quotes inside; `at` when no quote is there.
std::size_t quoted_end(std::string_view text, std::size_t at, char quote)
{
    if (at >= text.size() || text[at] != quote)
        return at;
    std::size_t end = at + 1;
    while (end < text.size()) {
        if (text[end] == quote) {
            // A doubled quote stands for one quote inside the text, so the scan passes both. For
            // 'It''s'!A1 the answer is 7, the position of the "!".
            if (end + 1 < text.size() && text[end + 1] == quote) {
                end += 2;
                continue;
            }
            return end + 1;
        }
        ++end;
    }
    // Without a closing quote the rest of the text counts as quoted.
    return text.size();
}

bool is_reference_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '$'; }

std::size_t run_end(std::string_view text, std::size_t at, bool (*accept)(char))
{
    while (at < text.size() && accept(text[at]))
        ++at;
    return at;
}

// A reference starting at `at` (after any sheet prefix): one cell, or two joined by ":". Answers
// the end of what it read, or `at` when there is no reference there.
std::size_t read_reference(std::string_view text, std::size_t at, FormulaReference& reference)
{
    std::size_t end = run_end(text, at, is_reference_char);
    auto first = parse_address(text.substr(at, end - at));
    // A run that parses as an address is still no reference when a "(" or a name character
    // follows: LOG10( is a function and A1_total is a name.
    if (!first || (end < text.size() && (text[end] == '(' || is_name_char(text[end]))))
        return at;
    reference.first = *first;
    reference.last.reset();
    if (end + 1 < text.size() && text[end] == ':') {
        std::size_t second_end = run_end(text, end + 1, is_reference_char);
        auto last = parse_address(text.substr(end + 1, second_end - end - 1));
        // If the part after ":" is no address, the first cell stands alone and the answer points
        // at the ":", which the caller then copies.
        if (last && (second_end >= text.size() || !is_name_char(text[second_end]))) {
            reference.last = *last;
            end = second_end;
        }
    }
    return end;
}

std::string format_reference(const FormulaReference& reference)
{
    std::string text;
    if (!reference.sheet.empty())
        text = reference.sheet + "!";
    text += format_address(reference.first);
    if (reference.last)
        text += ":" + format_address(*reference.last);
    return text;
}

bool same_sheet(std::string_view a, std::string_view b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void move_row(CellAddress& address, int row, int count)
{
    // The row at the insertion point moves as well: with row 4 and count 2, row 4 becomes 6 while
    // row 3 stays. The result stops at kMaxRow.
    if (address.row >= row)
        address.row = std::min(address.row + count, kMaxRow);
}

}

std::string unquote_sheet(std::string_view sheet)
{
    if (sheet.size() < 2 || sheet.front() != '\'' || sheet.back() != '\'')
        return std::string(sheet);
    std::string name;
    for (std::size_t i = 1; i + 1 < sheet.size(); ++i) {
        name += sheet[i];
        // Skips the second quote of a pair, so 'It''s' gives It's. The bound i + 2 keeps the
        // closing quote from being taken as half of a pair.
        if (sheet[i] == '\'' && i + 2 < sheet.size() && sheet[i + 1] == '\'')
            ++i;
    }
    return name;
}

std::size_t read_reference_at(std::string_view formula, std::size_t at, FormulaReference& reference)
{
    reference = FormulaReference{};
    if (at >= formula.size())
        return at;
    std::size_t prefix_end = quoted_end(formula, at, '\'');
    if (prefix_end == at && is_name_start(formula[at]))
        prefix_end = run_end(formula, at, is_name_char);
    std::size_t start = at;
    // A quoted text or a name is a sheet prefix only when "!" follows at once. Otherwise a bare
    // name is read again from `at` as a possible address.
    if (prefix_end > at && prefix_end < formula.size() && formula[prefix_end] == '!') {
        reference.sheet = std::string(formula.substr(at, prefix_end - at));
        start = prefix_end + 1;
    } else if (formula[at] == '\'') {
        return at;
    }
    std::size_t end = read_reference(formula, start, reference);
    // A prefix with no address behind it, as in Sheet1!total, answers `at` although the sheet is
    // already filled in. Callers must go by the answer, not by the contents of `reference`.
    return end == start ? at : end;
}

std::string transform_references(std::string_view formula, const std::function<void(FormulaReference&)>& edit)
{
    std::string out;
    std::size_t at = 0;
    while (at < formula.size()) {
        char c = formula[at];
        std::size_t end = at + 1;
        if (c == '"') {
            end = quoted_end(formula, at, '"');
        } else if (c == '[') {
            end = formula.find(']', at);
            end = end == std::string_view::npos ? formula.size() : end + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // A number, exponent included, is never a reference.
            end = run_end(formula, at, [](char d) { return std::isalnum(static_cast<unsigned char>(d)) != 0 || d == '.'; });
            // For 1.5E+3 the first run stops after the E, and the sign and the digits are then
            // taken as part of the same number.
            if (end < formula.size() && (formula[end] == '+' || formula[end] == '-') &&
                (formula[end - 1] == 'E' || formula[end - 1] == 'e'))
                end = run_end(formula, end + 1, [](char d) { return std::isdigit(static_cast<unsigned char>(d)) != 0; });
        } else if (c == '\'' || is_name_start(c)) {
            FormulaReference reference;
            std::size_t reference_end = read_reference_at(formula, at, reference);
            if (reference_end > at) {
                edit(reference);
                // The text is built anew from the parsed addresses, even if `edit` changed
                // nothing.
                out += format_reference(reference);
                at = reference_end;
                continue;
            }
            // A name, a function, or a sheet prefix before something that is no reference.
            end = c == '\'' ? quoted_end(formula, at, '\'') : run_end(formula, at, is_name_char);
        }
        // A name goes out in one piece. Were the scan to resume inside total_A1, it would find the
        // reference A1 there.
        out.append(formula.substr(at, end - at));
        at = end;
    }
    return out;
}

std::string insert_rows(std::string_view formula, std::string_view own, std::string_view target, int row, int count)
{
    return transform_references(formula, [&](FormulaReference& reference) {
        // A reference without a prefix belongs to the formula's own sheet. With row 2 and count 3
        // on that sheet, SUM(A2:A5) becomes SUM(A2:A8): A2 is row 1 and stays, A5 is row 4 and
        // moves to 7.
        std::string sheet = reference.sheet.empty() ? std::string(own) : unquote_sheet(reference.sheet);
        if (!same_sheet(sheet, target))
            return;
        move_row(reference.first, row, count);
        if (reference.last)
            move_row(*reference.last, row, count);
    });
}

std::string insert_rows_in_ranges(std::string_view ranges, int row, int count)
{
    std::string out;
    std::size_t at = 0;
    // The last item ends at ranges.size(), which sets `at` one past it and ends the loop.
    while (at <= ranges.size()) {
        std::size_t end = std::min(ranges.find(' ', at), ranges.size());
        std::string_view item = ranges.substr(at, end - at);
        // An item that does not parse as a range is kept as written. With row 1 and count 1,
        // "A1:B2 D4" becomes "A1:B3 D5".
        if (auto range = parse_range(item)) {
            CellAddress first{range->firstColumn, range->firstRow};
            CellAddress last{range->lastColumn, range->lastRow};
            move_row(first, row, count);
            move_row(last, row, count);
            out += format_range(CellRange{first.column, first.row, last.column, last.row});
        } else {
            out.append(item);
        }
        if (end < ranges.size())
            out += ' ';
        at = end + 1;
    }
    return out;
}

std::string offset_references(std::string_view formula, int columns, int rows)
{
    auto move = [&](CellAddress& address) {
        // Column and row are decided separately: one column right and two rows down, $A1+B2
        // becomes $A3+C4. A part that would leave the sheet stops at its edge.
        if (!address.columnAbsolute)
            address.column = std::clamp(address.column + columns, 0, kMaxColumn);
        if (!address.rowAbsolute)
            address.row = std::clamp(address.row + rows, 0, kMaxRow);
    };
    return transform_references(formula, [&](FormulaReference& reference) {
        move(reference.first);
        if (reference.last)
            move(*reference.last);
    });
}

}

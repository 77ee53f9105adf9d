/*
 * Converts between 0-based column and row numbers and A1 text. Formatting adds 1 to both numbers,
 * and parsing takes it off again after checking the limits. Ranges are built on the single-address
 * functions, and parse_range also puts the corners in order.
 */
#include "platform/xls/CellAddress.h"

#include <algorithm>
#include <charconv>

namespace xls {

std::string column_name(int column)
{
    std::string name;
    // Letters are digits from 1 to 26 with no zero, hence the c - 1. Column 27 starts at c = 28,
    // gives B, goes on with c = 1 and gives A: "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

std::string format_address(const CellAddress& address)
{
    std::string text;
    if (address.columnAbsolute)
        text += '$';
    text += column_name(address.column);
    if (address.rowAbsolute)
        text += '$';
    text += std::to_string(address.row + 1);
    return text;
}

void append_address(std::string& text, int column, int row)
{
    char name[8];
    int length = 0;
    // The last letter comes out first, so the letters are stored backwards and appended in
    // reverse.
    for (int c = column + 1; c > 0 && length < 8; c = (c - 1) / 26)
        name[length++] = static_cast<char>('A' + (c - 1) % 26);
    while (length > 0)
        text += name[--length];
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, row + 1);
    text.append(digits, result.ptr);
}

std::string format_address(int column, int row) { return format_address(CellAddress{column, row, false, false}); }

std::string format_range(const CellRange& range)
{
    std::string first = format_address(range.firstColumn, range.firstRow);
    if (range.firstColumn == range.lastColumn && range.firstRow == range.lastRow)
        return first;
    return first + ":" + format_address(range.lastColumn, range.lastRow);
}

std::optional<CellAddress> parse_address(std::string_view text)
{
    CellAddress address;
    std::size_t at = 0;
    if (at < text.size() && text[at] == '$') {
        address.columnAbsolute = true;
        ++at;
    }
    int column = 0;
    std::size_t letters = 0;
    // Reads up to four letters so that a fourth is noticed and refused below. "XFD" runs through
    // 24, 630 and 16384, which is column 16383.
    for (; at < text.size() && letters < 4; ++at, ++letters) {
        char c = text[at];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        column = column * 26 + (c - 'A' + 1);
    }
    if (letters == 0 || letters > 3)
        return std::nullopt;
    if (at < text.size() && text[at] == '$') {
        address.rowAbsolute = true;
        ++at;
    }
    long long row = 0;
    std::size_t digits = 0;
    // A ninth digit is left unread, so the check that the whole text was used refuses it.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 8; ++at, ++digits)
        row = row * 10 + (text[at] - '0');
    if (digits == 0 || at != text.size() || row < 1 || row > kMaxRow + 1 || column - 1 > kMaxColumn)
        return std::nullopt;
    address.column = column - 1;
    address.row = static_cast<int>(row - 1);
    return address;
}

std::optional<CellRange> parse_range(std::string_view text)
{
    std::size_t colon = text.find(':');
    // Without a colon this takes the whole text, and the one address serves as both corners.
    auto first = parse_address(text.substr(0, colon));
    auto last = colon == std::string_view::npos ? first : parse_address(text.substr(colon + 1));
    if (!first || !last)
        return std::nullopt;
    // "C4:A1" gives the same range as "A1:C4"; the "$" marks are not kept.
    return CellRange{std::min(first->column, last->column), std::min(first->row, last->row),
                     std::max(first->column, last->column), std::max(first->row, last->row)};
}

}

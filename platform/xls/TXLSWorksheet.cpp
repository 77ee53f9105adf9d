/*
 * Keeps a worksheet as sorted rows, cells, column records and merged areas, while the other parts
 * of the sheet's XML stay in a pugixml document. read_xml takes the modelled elements out of that
 * document, and write_xml puts them back for the time of one save. Cell access shares a small
 * cache, m_last, that points at the row and cell used last, so code that replaces rows must call
 * forget_last_cell first. GetCell, Columns and Rows each hand out one shared handle that is aimed
 * anew at every call.
 */
#include "platform/xls/TXLSWorksheet.h"

#include "platform/vcl/SysUtils.h"
#include "platform/xls/FormulaReferences.h"
#include "platform/xls/PartXml.h"
#include "platform/xls/TXLSReadWriteII5.h"
#include "platform/xls/XLSErrors.h"
#include "platform/xls/XlsStyles.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

using xls::CellRange;
using xls::CellValue;

namespace {

// SpreadsheetML defines the children of a worksheet as a sequence, so the order here matters.
// write_xml passes the list to ensure_child when it has to create a missing element; a new name
// belongs at its place in the schema, not at the end.
const std::vector<const char*> kSheetOrder{
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr", "sheetProtection",
    "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate", "customSheetViews", "mergeCells",
    "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions", "pageMargins", "pageSetup",
    "headerFooter", "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors", "smartTags", "drawing",
    "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls", "webPublishItems", "tableParts",
    "extLst"};

// Pixels per digit, the unit of column widths. PixelWidth and SetPixelWidth both convert with it,
// so a width set in pixels reads back the same.
constexpr double kDigitWidth = 7.0;

// pugixml may deliver its output in several chunks, so each call appends to the text instead of
// replacing it.
class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

// Name of the processing instruction that write_xml leaves inside sheetData as a placeholder, then
// finds in the saved text and replaces with the rows.
constexpr const char* kRowsMark = "brenso-sheet-rows";

void append_number(std::string& text, int value)
{
    // An int of 32 bits takes at most 11 characters with its sign, so the buffer cannot run out.
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

// Text that the document's writer would copy as it is.
bool needs_no_escape(std::string_view text)
{
    // The cast matters where char is signed: bytes of UTF-8 sequences would be negative there and
    // count as control characters. Tabs and line breaks do fall under 0x20 and go the slow way.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'')
            return false;
    return true;
}

// ` name="value"`, escaped as the document's writer escapes it.
void append_attribute(std::string& text, const std::string& name, const std::string& value)
{
    // The common case, done without building a document.
    if (needs_no_escape(value)) {
        text += ' ';
        text += name;
        text += "=\"";
        text += value;
        text += '"';
        return;
    }
    // Escaping is left to pugixml: a throwaway element named a is printed with the one attribute,
    // then two characters are cut from each end, which leaves the attribute with its leading
    // space.
    pugi::xml_document doc;
    doc.append_child("a").append_attribute(name.c_str()) = value.c_str();
    std::string printed = xls::node_text(doc.first_child());
    // "<a" ... "/>"
    text.append(printed, 2, printed.size() - 4);
}

// `>text</name>` after an element's opening, or `/>` for an empty text, escaped as the
// document's writer escapes it.
void append_element_text(std::string& text, std::string_view value, const char* name)
{
    // An empty text also passes needs_no_escape, so it is excluded here and left to the document's
    // writer below.
    if (needs_no_escape(value) && !value.empty()) {
        text += '>';
        text += value;
        text += "</";
        text += name;
        text += '>';
        return;
    }
    // The whole element is printed, then its opening bracket and name are skipped because the
    // caller has already written them. For the name f that is 1 + 1 = 2 characters.
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child(name);
    node.text().set(std::string(value).c_str());
    std::string printed = xls::node_text(node);
    text.append(printed, 1 + std::strlen(name), std::string::npos);
}

// Returns the position after the last character copied, so calls can be chained. There is no bound
// check: the caller must leave enough room.
char* append_chars(char* at, std::string_view text) { return std::copy(text.begin(), text.end(), at); }

// The column's letters.
char* append_column(char* at, int column)
{
    // Letters act as digits from 1 to 26 with no zero, hence the c - 1 in both steps. They come
    // out last letter first and are reversed below. Column 27 gives c = 28, which yields B, then c
    // = 1, which yields A, so the result is AB.
    char name[8];
    int length = 0;
    for (int c = column + 1; c > 0 && length < 8; c = (c - 1) / 26)
        name[length++] = static_cast<char>('A' + (c - 1) % 26);
    while (length > 0)
        *at++ = name[--length];
    return at;
}

// Without a precision, to_chars gives the shortest text that reads back as the same double, with a
// point as separator in any locale. 32 characters are enough for that form.
std::string number_text(double value)
{
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The text of a string item: its own text, or the texts of its runs.
std::string item_text(pugi::xml_node item)
{
    // A direct text wins and the runs are then not looked at. Children other than r add nothing to
    // the joined text.
    if (pugi::xml_node text = item.child("t"))
        return text.text().as_string();
    std::string joined;
    for (pugi::xml_node run : item.children("r"))
        joined += run.child("t").text().as_string();
    return joined;
}

// Prints the children without the element around them. read_xml keeps the runs of a formatted
// inline text this way.
std::string inner_xml(pugi::xml_node node)
{
    std::string text;
    for (pugi::xml_node child : node.children())
        text += xls::node_text(child);
    return text;
}

// read_xml uses this to separate the attributes it models from those it carries along as they are.
// An attribute that write_xml writes itself must be in the list given here, or it would be written
// twice.
bool listed(const char* name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* known) { return std::strcmp(known, name) == 0; });
}

// The ends are inclusive, so sharing one cell is enough: A1:B2 overlaps B2:C3, but not C1:D2,
// which merely lies beside it.
bool overlaps(const CellRange& a, const CellRange& b)
{
    return a.firstColumn <= b.lastColumn && b.firstColumn <= a.lastColumn && a.firstRow <= b.lastRow && b.firstRow <= a.lastRow;
}

// The two ends move separately, so a range below the insertion shifts as a whole and one that
// spans it grows. Rows 2 to 5 with two rows inserted at 4 become 2 to 7. An end that would pass
// the last row stops there.
void move_range_rows(CellRange& range, int row, int count)
{
    if (range.firstRow >= row)
        range.firstRow = std::min(range.firstRow + count, xls::kMaxRow);
    if (range.lastRow >= row)
        range.lastRow = std::min(range.lastRow + count, xls::kMaxRow);
}

}

// The entries are sorted by column, which allows a binary search. lower_bound may stop at a later
// column when the wanted one is absent, hence the comparison before returning.
TXLSWorksheet::Cells::iterator TXLSWorksheet::Cells::find(int column)
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), column,
                               [](const Entry& entry, int wanted) { return entry.first < wanted; });
    return it != m_entries.end() && it->first == column ? it : m_entries.end();
}

// The same search for read-only callers such as find_cell and style_of.
TXLSWorksheet::Cells::const_iterator TXLSWorksheet::Cells::find(int column) const
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), column,
                               [](const Entry& entry, int wanted) { return entry.first < wanted; });
    return it != m_entries.end() && it->first == column ? it : m_entries.end();
}

// Finds the column's cell or adds one, keeping the entries sorted. Adding may relocate the
// entries, so pointers and iterators into the row taken earlier must not be used afterwards.
std::pair<TXLSWorksheet::Cells::iterator, bool> TXLSWorksheet::Cells::try_emplace(int column, std::size_t width)
{
    // Cells mostly arrive from left to right, and then a plain append keeps the order without a
    // search. The width is a guess at the row's final size: with 12, an empty row reserves 12
    // places at once, while a full row of 4 with a width of 6 reserves max(6, 8) = 8.
    if (m_entries.empty() || m_entries.back().first < column) {
        if (m_entries.size() == m_entries.capacity() && width > m_entries.size())
            m_entries.reserve(std::max(width, 2 * m_entries.size()));
        m_entries.emplace_back(column, Cell());
        return {std::prev(m_entries.end()), true};
    }
    // A column that is not beyond the last one needs the search, and inserting it shifts the
    // entries after it.
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), column,
                               [](const Entry& entry, int wanted) { return entry.first < wanted; });
    if (it != m_entries.end() && it->first == column)
        return {it, false};
    return {m_entries.emplace(it, column, Cell()), true};
}

// Returns the position of a text in items, adding it when new. Text and rich form the key
// together, so equal texts with different formatting get separate items. uses counts each call,
// repeats included.
int TXLSWorksheet::SharedStrings::share(const std::string& text, const std::string& rich)
{
    ++uses;
    // Neighbouring cells often repeat a text; comparing with the last key saves the lookup.
    if (m_last != nullptr && m_last->text == text && m_last->rich == rich)
        return m_lastIndex;
    // The index is taken from the size of items before the push below, so the number stored in the
    // map is the position the text then gets.
    auto [it, added] = index.try_emplace(SharedString{text, rich}, static_cast<int>(items.size()));
    if (added)
        items.push_back(it->first);
    // Points at the key inside the map, not at the entry in items, which may move when that vector
    // grows.
    m_last = &it->first;
    m_lastIndex = it->second;
    return it->second;
}

// A column without a record, or with a negative width, uses the sheet's default. The inner trunc
// gives 18, so a width of 9.140625 becomes (2340 + 18) / 256 * 7 = 64.47, cut to 64 pixels.
int TXLSColumn::PixelWidth() const
{
    const TXLSWorksheet::Column* column = m_sheet->column_at(m_index);
    double width = column != nullptr && column->width >= 0 ? column->width : m_sheet->m_defaultWidth;
    return static_cast<int>(((256.0 * width + std::trunc(128.0 / kDigitWidth)) / 256.0) * kDigitWidth);
}

// For 64 pixels, 59 / 7 is rounded to 8.43 characters, and (59.01 + 5) / 7 cut to 1/256 steps
// gives 9.140625, which PixelWidth turns back into 64. Values under 5 count as 5, the padding
// alone. own_column splits the column off its range first, so its neighbours keep their width.
void TXLSColumn::SetPixelWidth(int pixels)
{
    // The width in characters as spreadsheet programs store it: whole hundredths of a digit
    // above the 5-pixel padding, then the padding added back in 1/256 steps.
    double characters = std::trunc((std::max(pixels, 5) - 5) / kDigitWidth * 100.0 + 0.5) / 100.0;
    m_sheet->own_column(m_index).width = std::trunc((characters * kDigitWidth + 5.0) / kDigitWidth * 256.0) / 256.0;
}

// Heights are stored in points, 0.75 to a pixel, so 15 points are 20 pixels. Looking the row up
// with find keeps a mere query from creating it.
int TXLSRow::PixelHeight() const
{
    auto it = m_sheet->m_rows.find(m_index);
    double height = it != m_sheet->m_rows.end() && it->second.height >= 0 ? it->second.height : m_sheet->m_defaultHeight;
    return static_cast<int>(std::lround(height / 0.75));
}

// Creates the row's record if there is none. A negative count becomes 0, which is still a height
// of the row's own; a negative stored height would mean the default.
void TXLSRow::SetPixelHeight(int pixels) { m_sheet->m_rows[m_index].height = std::max(pixels, 0) * 0.75; }

// Returns a copy, so changing the result leaves the list as it was.
CellRange TXLSMergedCells::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw EXLSError(u"Merged area index out of range");
    return m_areas[static_cast<std::size_t>(index)];
}

// The corners may come in any order. Every check runs before the list is touched, so a refused
// area leaves it unchanged.
void TXLSMergedCells::Add(int column1, int row1, int column2, int row2)
{
    for (int column : {column1, column2})
        for (int row : {row1, row2})
            if (column < 0 || column > xls::kMaxColumn || row < 0 || row > xls::kMaxRow)
                throw EXLSError(u"Merged area outside the sheet");
    // From here on the first corner is the upper left one, as overlaps expects.
    CellRange area{std::min(column1, column2), std::min(row1, row2), std::max(column1, column2), std::max(row1, row2)};
    for (const CellRange& existing : m_areas)
        if (overlaps(existing, area))
            throw EXLSError(u"Merged area " + UnicodeString::FromUtf8(xls::format_range(area)) + u" overlaps " +
                            UnicodeString::FromUtf8(xls::format_range(existing)));
    m_areas.push_back(area);
}

TXLSWorksheet::TXLSWorksheet(TXLSReadWriteII5* book, const UnicodeString& name)
    : m_book(book), m_name(name), m_xml(std::make_unique<pugi::xml_document>())
{
    // A new sheet starts with a document of the same shape as a loaded one, so write_xml and
    // move_rows need no special case for it.
    m_xml->load_string(R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                       R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                       R"(<dimension ref="A1"/><sheetViews><sheetView workbookViewId="0"/></sheetViews>)"
                       R"(<sheetFormatPr defaultRowHeight="15"/><sheetData/>)"
                       R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)");
    // The handles keep the address of this object and reach the model through it, so they are
    // valid just as long as the sheet stays where it is.
    m_cell.m_sheet = this;
    m_column.m_sheet = this;
    m_row.m_sheet = this;
}

// Defined where pugixml.hpp has been included, because the unique_ptr needs the complete document
// type to delete it.
TXLSWorksheet::~TXLSWorksheet() = default;

// The name is not assigned here: the change goes through the book's rename, and setting the same
// name again does nothing.
void TXLSWorksheet::SetName(const UnicodeString& name)
{
    if (name != m_name)
        m_book->rename(this, name);
}

// Positions count from 0 and both limits are inclusive. Columns, Rows and InsertRows pass 0 for
// the coordinate they do not have.
void TXLSWorksheet::check_position(int column, int row)
{
    if (column < 0 || column > xls::kMaxColumn || row < 0 || row > xls::kMaxRow)
        throw EXLSError(u"Cell position outside the sheet: column " + IntToStr(column) + u", row " + IntToStr(row));
}

// Returns the row, creating it if needed, and remembers it. The pointer stays good while other
// rows are added because std::map does not move its elements.
TXLSWorksheet::Row& TXLSWorksheet::row_of(int row)
{
    if (m_last.line != nullptr && m_last.rowIndex == row)
        return *m_last.line;
    // Must be read before m_last.line is replaced: the cell count of the row used before serves as
    // the size hint for the cells added to this one.
    std::size_t width = m_last.line != nullptr ? m_last.line->cells.size() : 0;
    Row& line = m_rows[row];
    m_last.rowIndex = row;
    m_last.line = &line;
    m_last.width = width;
    return line;
}

// Returns the cell for writing and creates it when missing. The reference holds until another cell
// is added to the same row or the rows are replaced.
TXLSWorksheet::Cell& TXLSWorksheet::cell(int column, int row)
{
    // A cached position was checked when it was stored, so this path can skip the check.
    if (m_last.cell != nullptr && m_last.column == column && m_last.row == row)
        return *m_last.cell;
    check_position(column, row);
    Row& line = row_of(row);
    // An added cell may move the others of its row.
    m_last.cell = nullptr;
    auto [it, added] = line.cells.try_emplace(column, m_last.width);
    // A new cell takes over the style its position already showed, so giving it a value does not
    // change its look.
    if (added)
        it->second.style = inherited_style(&line, column);
    m_last.column = column;
    m_last.row = row;
    m_last.cell = &it->second;
    return it->second;
}

// Uses the cache of row_of but does not update it, and never creates a row.
const TXLSWorksheet::Row* TXLSWorksheet::find_row(int row) const
{
    if (m_last.line != nullptr && m_last.rowIndex == row)
        return m_last.line;
    auto line = m_rows.find(row);
    return line == m_rows.end() ? nullptr : &line->second;
}

// The read-only counterpart of cell: a missing cell gives nullptr and nothing is created, yet a
// position outside the sheet still throws.
const TXLSWorksheet::Cell* TXLSWorksheet::find_cell(int column, int row) const
{
    check_position(column, row);
    if (m_last.cell != nullptr && m_last.column == column && m_last.row == row)
        return m_last.cell;
    const Row* line = find_row(row);
    if (line == nullptr)
        return nullptr;
    auto it = line->cells.find(column);
    return it == line->cells.end() ? nullptr : &it->second;
}

// A style of the cell's own wins, then the row's, then the column's, then 0. A negative style
// means none, so even an existing cell may fall through to the inherited one.
int TXLSWorksheet::style_of(int column, int row) const
{
    if (m_last.cell != nullptr && m_last.column == column && m_last.row == row && m_last.cell->style >= 0)
        return m_last.cell->style;
    const Row* line = find_row(row);
    if (line != nullptr) {
        auto it = line->cells.find(column);
        if (it != line->cells.end() && it->second.style >= 0)
            return it->second.style;
    }
    return inherited_style(line, column);
}

int TXLSWorksheet::inherited_style(const Row* line, int column) const
{
    if (line != nullptr && line->style >= 0)
        return line->style;
    const Column* col = column_at(column);
    return col != nullptr && col->style >= 0 ? col->style : 0;
}

// Records are keyed by their first column and hold their last, and they do not overlap. The record
// starting at or before the index is therefore the sole candidate: with one for 2 to 5, index 4
// finds it, while index 7 lies in a gap and gives nullptr.
const TXLSWorksheet::Column* TXLSWorksheet::column_at(int index) const
{
    auto it = m_columns.upper_bound(index);
    if (it == m_columns.begin())
        return nullptr;
    --it;
    return it->second.last >= index ? &it->second : nullptr;
}

// Makes sure no record runs across the border before this index. Splitting 2 to 5 at 4 leaves 2 to
// 3 and 4 to 5 with the same properties; an index in a gap or at a record's start changes nothing.
void TXLSWorksheet::split_columns(int index)
{
    auto it = m_columns.upper_bound(index);
    if (it == m_columns.begin())
        return;
    --it;
    if (it->first < index && it->second.last >= index) {
        // Copied before the first part is shortened, so the tail keeps the original last column.
        Column tail = it->second;
        it->second.last = index - 1;
        m_columns.emplace(index, std::move(tail));
    }
}

// Gives the column a record of its own, so a change affects no neighbour. For index 3 in a record
// 2 to 5, the first split leaves 2 and 3 to 5, the second 3 and 4 to 5.
TXLSWorksheet::Column& TXLSWorksheet::own_column(int index)
{
    split_columns(index);
    split_columns(index + 1);
    auto [it, added] = m_columns.try_emplace(index);
    // The column lay in a gap. Its new record has to be told that it covers this one column.
    if (added)
        it->second.last = index;
    return it->second;
}

// Replaces the content but keeps the style. Dropping extra also removes the formula, array range
// and formatted runs that belonged to the old value.
void TXLSWorksheet::set_value(int column, int row, CellValue value)
{
    Cell& target = cell(column, row);
    target.value = std::move(value);
    target.extra.reset();
}

void TXLSWorksheet::SetAsString(int column, int row, const UnicodeString& text)
{
    set_value(column, row, {CellValue::Kind::Text, 0.0, UTF8Encode(text)});
}

// Cells hold numbers as doubles, so integers beyond 2 to the power of 53 may lose their last
// digits.
void TXLSWorksheet::SetAsInteger(int column, int row, std::int64_t value)
{
    set_value(column, row, {CellValue::Kind::Number, static_cast<double>(value), {}});
}

void TXLSWorksheet::SetAsFloat(int column, int row, double value)
{
    // Tested before the cell is touched, so a refused number leaves the old content in place.
    if (!std::isfinite(value))
        throw EXLSError(u"A cell cannot hold a number that is not finite");
    set_value(column, row, {CellValue::Kind::Number, value, {}});
}

// A date is stored as a plain number and becomes visible as a date through its format. A date
// format the cell already has is kept; otherwise one is added to its present style.
void TXLSWorksheet::SetAsDateTime(int column, int row, TDateTime value)
{
    SetAsFloat(column, row, value.Val);
    Cell& target = cell(column, row);
    if (!m_book->styles().is_date_format(target.style))
        target.style = m_book->styles().with_number_format(std::max(target.style, 0), "dd.mm.yyyy");
}

void TXLSWorksheet::SetAsFormula(int column, int row, const UnicodeString& formula)
{
    // One leading equals sign is dropped, since formulas are stored without it. Text that is empty
    // after that just clears the cell.
    std::string text = UTF8Encode(formula);
    if (!text.empty() && text.front() == '=')
        text.erase(0, 1);
    // Goes first because set_value drops extra, where the formula is then stored.
    set_value(column, row, {});
    if (!text.empty())
        cell(column, row).more().formula = text;
}

// The value's kind alone decides, so a cell with just a style, or with a formula but no value,
// reports xctNone.
TXLSCellType TXLSWorksheet::CellType(int column, int row) const
{
    const Cell* found = find_cell(column, row);
    if (found == nullptr)
        return xctNone;
    switch (found->value.kind) {
    case CellValue::Kind::Number: return xctFloat;
    case CellValue::Kind::Text: return xctString;
    case CellValue::Kind::Boolean: return xctBoolean;
    case CellValue::Kind::Error: return xctError;
    case CellValue::Kind::Empty: break;
    }
    return xctNone;
}

// Numbers are converted without regard to the cell's number format, so a date comes out as its
// serial number.
UnicodeString TXLSWorksheet::AsString(int column, int row) const
{
    const Cell* found = find_cell(column, row);
    if (found == nullptr)
        return {};
    switch (found->value.kind) {
    case CellValue::Kind::Number: return FloatToStr(found->value.number);
    case CellValue::Kind::Text:
    case CellValue::Kind::Error: return UnicodeString::FromUtf8(found->value.text);
    case CellValue::Kind::Boolean: return found->value.number != 0.0 ? u"TRUE" : u"FALSE";
    case CellValue::Kind::Empty: break;
    }
    return {};
}

// Booleans are held as 1 or 0 in the same field as numbers. Text gives 0 even when it looks like a
// number.
double TXLSWorksheet::AsFloat(int column, int row) const
{
    const Cell* found = find_cell(column, row);
    bool numeric = found != nullptr &&
                   (found->value.kind == CellValue::Kind::Number || found->value.kind == CellValue::Kind::Boolean);
    return numeric ? found->value.number : 0.0;
}

UnicodeString TXLSWorksheet::AsFormula(int column, int row) const
{
    const Cell* found = find_cell(column, row);
    return found != nullptr ? UnicodeString::FromUtf8(found->formula()) : UnicodeString();
}

// Returns the one shared handle, aimed at this position; a pointer from an earlier call then
// addresses the new position too. No cell is created by asking.
TXLSCell* TXLSWorksheet::GetCell(int column, int row)
{
    check_position(column, row);
    m_cell.m_column = column;
    m_cell.m_row = row;
    return &m_cell;
}

// As with GetCell, one shared handle serves every column.
TXLSColumn* TXLSWorksheet::Columns(int index)
{
    check_position(index, 0);
    m_column.m_index = index;
    return &m_column;
}

TXLSRow* TXLSWorksheet::Rows(int index)
{
    check_position(0, index);
    m_row.m_index = index;
    return &m_row;
}

// Asks the book to insert the rows instead of calling move_rows directly. A count of 0 or less
// does nothing, though the row is still checked.
void TXLSWorksheet::InsertRows(int row, int count)
{
    check_position(0, row);
    if (count <= 0)
        return;
    m_book->insert_rows(this, row, count);
}

// Shifts this sheet's rows, merged areas and the references left in its document. Formulas in
// cells travel with their rows but are not rewritten here.
void TXLSWorksheet::move_rows(int row, int count)
{
    // The cached pointers lead into rows that are about to be moved from and destroyed.
    forget_last_cell();
    std::map<int, Row> moved;
    // With 3 rows inserted at 5, row 4 stays and row 5 becomes 8. Rows pushed past the last one
    // are dropped; the sum is formed in long long so that a huge count cannot overflow.
    for (auto& [index, line] : m_rows) {
        if (index < row)
            moved.emplace(index, std::move(line));
        else if (index + static_cast<long long>(count) <= xls::kMaxRow)
            moved.emplace(index + count, std::move(line));
    }
    m_rows = std::move(moved);
    // Without a record for the row above, the new rows get none either and show the defaults.
    if (auto above = m_rows.find(row - 1); row > 0 && above != m_rows.end()) {
        // The new rows look like the row above, without its values.
        Row pattern;
        pattern.height = above->second.height;
        pattern.style = above->second.style;
        pattern.hidden = above->second.hidden;
        pattern.attributes = above->second.attributes;
        for (const auto& [column, source] : above->second.cells)
            if (source.style >= 0)
                pattern.cells[column].style = source.style;
        // These indices are free, since everything from the insertion on has moved down by count.
        // The loop stops at the end of the sheet.
        for (int i = 0; i < count && row + i <= xls::kMaxRow; ++i)
            m_rows[row + i] = pattern;
    }
    for (CellRange& area : m_merged.m_areas)
        move_range_rows(area, row, count);

    // Conditional formats, validations, hyperlinks and the filter are not modelled, so their
    // references have to be shifted in the document itself.
    pugi::xml_node root = m_xml->first_child();
    std::string own = UTF8Encode(m_name);
    auto move_formula = [&](pugi::xml_node node) {
        node.text().set(xls::insert_rows(node.text().as_string(), own, own, row, count).c_str());
    };
    // An optional attribute that is missing stays missing.
    auto move_ranges = [&](pugi::xml_attribute ranges) {
        if (ranges)
            ranges.set_value(xls::insert_rows_in_ranges(ranges.value(), row, count).c_str());
    };
    for (pugi::xml_node format : root.children("conditionalFormatting")) {
        move_ranges(format.attribute("sqref"));
        for (pugi::xml_node rule : format.children("cfRule"))
            for (pugi::xml_node formula : rule.children("formula"))
                move_formula(formula);
    }
    // pugixml answers a missing element with a null node, so the loops simply do not run, and
    // setting the text of an absent formula2 has no effect.
    for (pugi::xml_node validation : root.child("dataValidations").children("dataValidation")) {
        move_ranges(validation.attribute("sqref"));
        move_formula(validation.child("formula1"));
        move_formula(validation.child("formula2"));
    }
    for (pugi::xml_node link : root.child("hyperlinks").children("hyperlink"))
        move_ranges(link.attribute("ref"));
    move_ranges(root.child("autoFilter").attribute("ref"));
}

// Fills the model from a sheet's XML and strips the modelled elements from the document, which
// keeps the rest for write_xml. The strings are the workbook's shared texts, which cells refer to
// by position.
void TXLSWorksheet::read_xml(const std::string& xml, const std::vector<SharedString>& strings)
{
    xls::parse_part(*m_xml, xml, u"The sheet \"" + m_name + u"\"");
    pugi::xml_node root = m_xml->first_child();
    // Has to happen before the rows are cleared, as the cache points into them.
    forget_last_cell();
    m_rows.clear();
    m_columns.clear();
    m_merged.m_areas.clear();
    pugi::xml_node format = root.child("sheetFormatPr");
    // The fallbacks also apply when the whole sheetFormatPr element is missing.
    m_defaultWidth = format.attribute("defaultColWidth").as_double(8.43);
    m_defaultHeight = format.attribute("defaultRowHeight").as_double(15.0);

    for (pugi::xml_node col : root.child("cols").children("col")) {
        Column column;
        column.width = col.attribute("width").as_double(-1.0);
        column.style = col.attribute("style").as_int(-1);
        column.hidden = col.attribute("hidden").as_bool(false);
        for (pugi::xml_attribute attribute : col.attributes())
            if (!listed(attribute.name(), {"min", "max", "width", "style", "hidden", "customWidth"}))
                column.attributes.emplace_back(attribute.name(), attribute.value());
        // The file counts columns from 1 and the model from 0: min 3 and max 5 become 2 and 4. The
        // clamps keep both inside the sheet and raise a max below min, so a record covers at least
        // one column.
        int first = std::clamp(col.attribute("min").as_int(1), 1, xls::kMaxColumn + 1) - 1;
        int last = std::clamp(col.attribute("max").as_int(first + 1), first + 1, xls::kMaxColumn + 1) - 1;
        // A range stays one record, whatever it carries; a later range wins where two overlap.
        split_columns(first);
        // After the splits at both ends, whatever overlaps the new range lies wholly inside it and
        // can be erased.
        split_columns(last + 1);
        m_columns.erase(m_columns.lower_bound(first), m_columns.upper_bound(last));
        column.last = last;
        m_columns.emplace(first, std::move(column));
    }
    // The model owns the columns from here on; write_xml builds the element anew.
    root.child("cols").remove_children();

    struct SharedFormula {
        std::string text;
        int column;
        int row;
    };
    std::map<int, SharedFormula> shared;
    int next_row = 0;
    for (pugi::xml_node line : root.child("sheetData").children("row")) {
        // The row number is optional and defaults to the one after the previous row: after row 5,
        // next_row is 5 and the index becomes 5, the sixth row.
        int index = line.attribute("r").as_int(next_row + 1) - 1;
        if (index < 0 || index > xls::kMaxRow)
            throw EXLSError(u"The sheet \"" + m_name + u"\" has a row outside the sheet");
        next_row = index + 1;
        Row& row = m_rows[index];
        if (line.attribute("customHeight").as_bool(false) || line.attribute("ht"))
            row.height = line.attribute("ht").as_double(-1.0);
        // The style number counts for the row only together with customFormat, and write_xml
        // writes the two together.
        if (line.attribute("customFormat").as_bool(false))
            row.style = line.attribute("s").as_int(-1);
        row.hidden = line.attribute("hidden").as_bool(false);
        // Unknown attributes are kept and written back. spans is listed although write_xml does
        // not write it, so it is dropped.
        for (pugi::xml_attribute attribute : line.attributes())
            if (!listed(attribute.name(), {"r", "spans", "ht", "customHeight", "s", "customFormat", "hidden"}))
                row.attributes.emplace_back(attribute.name(), attribute.value());
        int next_column = 0;
        for (pugi::xml_node c : line.children("c")) {
            // Like the row number, a cell's reference is optional; without one the cell follows
            // its predecessor.
            int column = next_column;
            if (pugi::xml_attribute reference = c.attribute("r")) {
                auto address = xls::parse_address(reference.value());
                if (!address)
                    throw EXLSError(u"The sheet \"" + m_name + u"\" has a cell with the reference \"" +
                                    UnicodeString::FromUtf8(reference.value()) + u"\"");
                column = address->column;
            }
            next_column = column + 1;
            if (column > xls::kMaxColumn)
                throw EXLSError(u"The sheet \"" + m_name + u"\" has a cell outside the sheet");
            // Taken from the row directly instead of through cell, so a cell without a style keeps
            // -1 and no inherited style is written into it. The reset covers a column that occurs
            // twice in the row.
            Cell& target = row.cells[column];
            target.extra.reset();
            target.style = c.attribute("s").as_int(-1);
            std::string type = c.attribute("t").as_string("n");
            std::string value = c.child("v").text().as_string();
            bool has_value = static_cast<bool>(c.child("v"));
            if (type == "s") {
                // A missing index comes out as 0 here, which is why has_value is tested as well.
                auto at = static_cast<std::size_t>(std::max(0, c.child("v").text().as_int(-1)));
                if (!has_value || at >= strings.size())
                    throw EXLSError(u"The sheet \"" + m_name + u"\" refers to a text the workbook does not hold");
                target.value = {CellValue::Kind::Text, 0.0, strings[at].text};
                if (!strings[at].rich.empty())
                    target.more().rich = strings[at].rich;
            } else if (type == "inlineStr") {
                // Inline texts become ordinary ones, so write_xml stores them among the shared
                // strings. The runs are kept in rich when there is no plain text.
                pugi::xml_node item = c.child("is");
                target.value = {CellValue::Kind::Text, 0.0, item_text(item)};
                if (!item.child("t"))
                    target.more().rich = inner_xml(item);
            } else if (type == "str" || type == "d") {
                // Results of text formulas and dates written as text are both held as text.
                target.value = {CellValue::Kind::Text, 0.0, value};
            } else if (type == "b") {
                target.value = {CellValue::Kind::Boolean, c.child("v").text().as_int() != 0 ? 1.0 : 0.0, {}};
            } else if (type == "e") {
                target.value = CellValue{CellValue::Kind::Error, 0.0, value};
            } else if (has_value && !value.empty()) {
                target.value = {CellValue::Kind::Number, c.child("v").text().as_double(), {}};
            }
            pugi::xml_node formula = c.child("f");
            if (!formula)
                continue;
            std::string kind = formula.attribute("t").as_string("normal");
            std::string text = formula.text().as_string();
            if (kind == "shared") {
                // The first cell of a shared formula carries ref and text, the later ones just its
                // id. Their text is built from the master's, moved by the distance between the
                // cells: a master in C1 and a user in C4 give 0 columns and 3 rows. Each cell then
                // holds a full formula of its own, and the sharing is not written back.
                int id = formula.attribute("si").as_int(-1);
                if (formula.attribute("ref") && !text.empty())
                    shared[id] = SharedFormula{text, column, index};
                else if (auto master = shared.find(id); master != shared.end())
                    text = xls::offset_references(master->second.text, column - master->second.column,
                                                            index - master->second.row);
            } else if (kind == "array") {
                target.more().arrayRef = formula.attribute("ref").as_string();
            }
            // Cells without a formula, including users of an unknown shared id, get none stored.
            if (!text.empty())
                target.more().formula = std::move(text);
        }
    }
    // The emptied element stays in the document and marks where the rows belong. mergeCells is
    // removed entirely and is created again when there are areas.
    root.child("sheetData").remove_children();
    // A reference that cannot be parsed is skipped.
    for (pugi::xml_node merge : root.child("mergeCells").children("mergeCell"))
        if (auto range = xls::parse_range(merge.attribute("ref").as_string()))
            m_merged.m_areas.push_back(*range);
    root.remove_child("mergeCells");
}

// Works in three steps: put the modelled parts into the document with a placeholder for the rows,
// save it to text, then replace the placeholder with the rows. Texts are added to strings in the
// order in which the cells are written.
std::string TXLSWorksheet::write_xml(SharedStrings& strings)
{
    pugi::xml_node root = m_xml->first_child();
    auto node = [&](const char* name) {
        pugi::xml_node found = root.child(name);
        return found ? found : xls::XlsStyles::ensure_child(root, name, kSheetOrder);
    };

    // The rows are written straight into the part's text, in the form the document's own writer
    // gives them: a node per cell would cost some hundred bytes for each.
    auto plain = [](const Row& line) {
        return line.cells.empty() && line.height < 0 && line.style < 0 && !line.hidden && line.attributes.empty();
    };
    int first_row = -1, last_row = -1, first_column = -1, last_column = -1;
    std::size_t cell_count = 0;
    bool any_row = false;
    for (const auto& [index, line] : m_rows) {
        any_row = any_row || !plain(line);
        if (line.cells.empty())
            continue;
        // The map is ordered, so the first row with cells is the top one and the latest seen the
        // bottom one. Cells are sorted too, so the two ends of a row give its column range.
        if (first_row < 0)
            first_row = index;
        last_row = index;
        first_column = first_column < 0 ? line.cells.begin()->first : std::min(first_column, line.cells.begin()->first);
        last_column = std::max(last_column, std::prev(line.cells.end())->first);
        cell_count += line.cells.size();
    }
    auto write_rows = [&](std::string& rows) {
        for (const auto& [index, line] : m_rows) {
            if (plain(line))
                continue;
            rows += "<row r=\"";
            append_number(rows, index + 1);
            rows += '"';
            if (line.style >= 0) {
                rows += " s=\"";
                append_number(rows, line.style);
                rows += "\" customFormat=\"1\"";
            }
            if (line.height >= 0) {
                rows += " ht=\"";
                rows += number_text(line.height);
                rows += "\" customHeight=\"1\"";
            }
            if (line.hidden)
                rows += " hidden=\"1\"";
            for (const auto& [name, value] : line.attributes)
                append_attribute(rows, name, value);
            if (line.cells.empty()) {
                rows += "/>";
                continue;
            }
            rows += '>';
            // The row number is the same for each cell of the row, so its digits are made once.
            char row_digits[16];
            std::size_t row_length = static_cast<std::size_t>(std::to_chars(row_digits, row_digits + sizeof row_digits, index + 1).ptr - row_digits);
            for (const auto& [column, content] : line.cells) {
                // A cell of a number or a shared text is written in one piece; others from
                // their opening on.
                char piece[128];
                // The buffer holds the opening, the attributes and a value of at most 32 digits,
                // which stays below 128 characters. Texts of unknown length must not go into it
                // and are appended to rows instead.
                char* at = append_chars(piece, "<c r=\"");
                at = append_column(at, column);
                at = std::copy_n(row_digits, row_length, at);
                *at++ = '"';
                // Style 0 is what the format assumes when the attribute is missing.
                if (content.style > 0) {
                    at = append_chars(at, " s=\"");
                    at = std::to_chars(at, at + 16, content.style).ptr;
                    *at++ = '"';
                }
                const char* type = nullptr;
                // value may point into this buffer, so it has to live as long as value does.
                char digits[32];
                std::string_view value;
                bool has_value = true;
                // Marks values that need no escaping and are short enough for the piece.
                bool digits_only = false;
                switch (content.value.kind) {
                case CellValue::Kind::Number:
                    value = std::string_view(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, content.value.number).ptr - digits));
                    digits_only = true;
                    break;
                case CellValue::Kind::Boolean:
                    type = "b";
                    value = content.value.number != 0.0 ? "1" : "0";
                    digits_only = true;
                    break;
                case CellValue::Kind::Error:
                    type = "e";
                    value = content.value.text;
                    break;
                case CellValue::Kind::Text:
                    // A formula's text result is written in the cell itself; plain text becomes an
                    // index into the shared strings.
                    if (!content.formula().empty()) {
                        type = "str";
                        value = content.value.text;
                    } else {
                        type = "s";
                        int shared = strings.share(content.value.text, content.rich());
                        value = std::string_view(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, shared).ptr - digits));
                        digits_only = true;
                    }
                    break;
                case CellValue::Kind::Empty: has_value = false; break;
                }
                if (type != nullptr) {
                    at = append_chars(at, " t=\"");
                    at = append_chars(at, type);
                    *at++ = '"';
                }
                // The short way for a value without a formula: one append for the whole cell.
                if (digits_only && content.formula().empty()) {
                    at = append_chars(at, "><v>");
                    at = append_chars(at, value);
                    at = append_chars(at, "</v></c>");
                    rows.append(piece, at);
                    continue;
                }
                rows.append(piece, at);
                // An empty cell is still written, as it may carry a style.
                if (content.formula().empty() && !has_value) {
                    rows += "/>";
                    continue;
                }
                rows += '>';
                // The schema wants the formula before the value. A formula without a known result
                // gets no value element.
                if (!content.formula().empty()) {
                    rows += "<f";
                    if (!content.arrayRef().empty()) {
                        rows += " t=\"array\"";
                        append_attribute(rows, "ref", content.arrayRef());
                    }
                    append_element_text(rows, content.formula(), "f");
                }
                if (has_value) {
                    rows += "<v";
                    append_element_text(rows, value, "v");
                }
                rows += "</c>";
            }
            rows += "</row>";
        }
    };
    // Where the rows go in the document's text.
    pugi::xml_node data = node("sheetData");
    data.remove_children();
    // Without rows to write, sheetData stays empty and no placeholder is needed.
    if (any_row)
        data.append_child(pugi::node_pi).set_name(kRowsMark);

    node("dimension").remove_attributes();
    // The range's text is a temporary that lives until the end of the statement, by which time
    // pugixml has copied it.
    node("dimension").append_attribute("ref") =
        first_row < 0 ? "A1" : xls::format_range({first_column, first_row, last_column, last_row}).c_str();

    root.remove_child("cols");
    // The element is created only when there are records, since the schema does not allow it to be
    // empty.
    if (!m_columns.empty()) {
        pugi::xml_node cols = node("cols");
        for (auto it = m_columns.begin(); it != m_columns.end();) {
            // Neighbouring records with equal properties are joined, which undoes splits that made
            // no difference: 2 to 3 and 4 to 5 become one element with min 3 and max 6. A gap
            // between records ends the run.
            auto run_end = std::next(it);
            int last = it->second.last;
            while (run_end != m_columns.end() && run_end->first == last + 1 && run_end->second.width == it->second.width &&
                   run_end->second.style == it->second.style && run_end->second.hidden == it->second.hidden &&
                   run_end->second.attributes == it->second.attributes) {
                last = run_end->second.last;
                ++run_end;
            }
            pugi::xml_node col = cols.append_child("col");
            col.append_attribute("min") = it->first + 1;
            col.append_attribute("max") = last + 1;
            // The width is written even when the default applies; customWidth below is kept for a
            // width of the column's own.
            col.append_attribute("width") = number_text(it->second.width >= 0 ? it->second.width : m_defaultWidth).c_str();
            if (it->second.style >= 0)
                col.append_attribute("style") = it->second.style;
            if (it->second.hidden)
                col.append_attribute("hidden") = "1";
            if (it->second.width >= 0)
                col.append_attribute("customWidth") = "1";
            for (const auto& [name, value] : it->second.attributes)
                col.append_attribute(name.c_str()) = value.c_str();
            it = run_end;
        }
    }

    root.remove_child("mergeCells");
    if (!m_merged.m_areas.empty()) {
        pugi::xml_node merges = node("mergeCells");
        merges.append_attribute("count") = m_merged.Count();
        for (const CellRange& area : m_merged.m_areas)
            merges.append_child("mergeCell").append_attribute("ref") = xls::format_range(area).c_str();
    }

    StringWriter writer;
    // Raw format adds no indentation or line breaks, and the search for the placeholder below
    // relies on that.
    m_xml->save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    // The model stays the truth: the part keeps only what is not modelled.
    data.remove_children();
    root.remove_child("cols");
    root.remove_child("mergeCells");
    if (!any_row)
        return writer.text;
    const std::string mark = std::string("<?") + kRowsMark + "?>";
    // The surrounding tags are part of the search, so that the match is the placeholder in its
    // place and not similar text elsewhere.
    std::size_t at = writer.text.find("<sheetData>" + mark + "</sheetData>");
    if (at == std::string::npos)
        throw EXLSError(u"The sheet \"" + m_name + u"\" could not be written");
    at += std::strlen("<sheetData>");
    std::string text;
    // Rough sizes per row and cell that save reallocations; a wrong guess costs time or memory,
    // not correctness.
    text.reserve(writer.text.size() + m_rows.size() * 48 + cell_count * 64);
    text.append(writer.text, 0, at);
    // Shared strings are collected during this call, so a failure to find the placeholder leaves
    // them untouched.
    write_rows(text);
    text.append(writer.text, at + mark.size(), std::string::npos);
    return text;
}

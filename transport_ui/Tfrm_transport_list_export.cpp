// The exports of the transport list window: transport workbooks, the list workbook and the CSV
// file of transport items.

#include "transport_ui/Tfrm_transport_list_export.h"
#include "transport_ui/Tfrm_transport_list.h"

#include "context/PluginContext.h"
#include "controls/FileDialogs.h"
#include "controls/Folder_Dialog.h"
#include "controls/HourGlassCursor.h"
#include "controls/KV_editors_grid.h"
#include "controls/WindowPalette.h"
#include "core/LogicalCompare.h"
#include "core/Transport.h"
#include "core/TransportList.h"
#include "host/ColorValue.h"
#include "host/PathFunctions.h"
#include "host/ViewerApi.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/vcl/DateUtils.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TOpenDialog.h"
#include "platform/win/ShellExecute.h"
#include "platform/xls/TXLSReadWriteII5.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

namespace {

using TransportItem = TransportDetails::TransportItem;

// The longest file name the file systems take, in bytes, and the character count names are cut to.
constexpr std::size_t kMaxNameBytes = 255;
constexpr int kMaxNameCharacters = 251;

// The fixed places of the two workbook templates, columns and rows counted from 0.
struct Cell {
    int column;
    int row;
};
// A place is written column first, so {6, 0} is sheet cell G1 and the model's {2, 3} is C4. The
// values must follow the layout of the template files: a cell moved in a template has to be moved
// here too.
constexpr Cell kDateCell{6, 0};
constexpr Cell kTruckCell{9, 0};
constexpr Cell kNumberCell{9, 2};
constexpr Cell kModelCell{2, 3};
constexpr Cell kDescriptionCell{2, 5};
// The list template has its date in I1, while the model name uses kModelCell in both templates.
constexpr Cell kListDateCell{8, 0};
// The template's first item row; the rows for more items go in front of it.
constexpr int kFirstItemRow = 10;
// The totals' columns, protected once written.
constexpr int kTotalColumns[] = {2, 6, 7};

// An export reads the plan as a save does: an edit left open in any window (the details window
// and the truck library behind this one too) ends on its own row first.
void end_open_edits() { KV_editors_grid::EndEditsIn(nullptr); }

// The name of the truck of an item's transport; empty for an item on none.
UnicodeString truck_name(const Transport* transport) { return transport != nullptr ? transport->truck->name : UnicodeString(); }

// A transport's day as the workbook counts it. The workbook's calendar holds a 29 February 1900,
// so its serials of 1 January (day 2) to 28 February 1900 (day 60) are one less than their days.
TDateTime workbook_day(int date) { return TDateTime(date >= 2 && date <= 60 ? date - 1.0 : static_cast<double>(date)); }

// Rounds to the nearest tenth and returns it as a whole number: 12.34 gives 123 and 12.36 gives
// 124. The merge order and the workbook rows both use it, so areas that merge also print alike.
int area_tenths(double area) { return truncate_to_int(area * 10.0 + 0.5); }

// Length, height and width in that order, with fractions dropped rather than rounded: 6000.9, 300
// and 150.2 give "6000x300x150". The workbook rows and the CSV share this text.
UnicodeString dimensions(const TransportItem& item)
{
    return IntToStr(truncate_to_int(item.length)) + u"x" + IntToStr(truncate_to_int(item.height)) + u"x" +
           IntToStr(truncate_to_int(item.width));
}

// The transport colour as 0xRRGGBB, when its stored value is not zero at all: workbooks fill the
// number cell by that rather than by the set-mark, which the plug-in's own colouring goes by.
bool fill_colour(const Transport* transport, std::uint32_t& rgb)
{
    const ColorValue color = transport->color;
    rgb = color.rrggbb();
    return color.value() != 0;
}

// Writes the transport number centred in a 0-based cell. A transport with no stored colour keeps
// whatever fill the cell already has.
void number_cell(TXLSWorksheet* sheet, int column, int row, const Transport* transport)
{
    sheet->SetAsInteger(column, row, transport->number);
    std::uint32_t rgb = 0;
    if (fill_colour(transport, rgb))
        sheet->GetCell(column, row)->SetCellColorRGB(rgb);
    sheet->GetCell(column, row)->SetHorizAlignment(chaCenter);
}

void thin_borders(TXLSWorksheet* sheet, int column, int row)
{
    for (TXLSBorderSide side : {xbsLeft, xbsTop, xbsRight, xbsBottom}) {
        sheet->GetCell(column, row)->SetBorderStyle(side, cbsThin);
        sheet->GetCell(column, row)->SetBorderColorRGB(side, 0);
    }
}

// Sets the cell's locked flag. Excel applies that flag only while the sheet itself is protected,
// and nothing here turns sheet protection on.
void lock(TXLSWorksheet* sheet, int column, int row) { sheet->GetCell(column, row)->SetProtection({cpLocked}); }

// Writes the merged entry into the 1-based sheet row.
void write_item_row(TXLSWorksheet* sheet, int sheetRow, const ItemCount& entry)
{
    const TransportItem& item = *entry.item;
    // Cell calls count rows from 0, but formula text counts them from 1, so both numbers are kept:
    // sheet row 11 is written through index 10.
    int row = sheetRow - 1;
    // The row stands for all its items: an overloaded one among them marks it.
    const TransportDetails::LimitMarks marks = item.limit_marks(entry.overloaded);
    sheet->SetAsString(0, row, item.pos);
    if (marks.key)
        sheet->GetCell(0, row)->SetFontColor(palette::kLimitRedRgb);
    sheet->SetAsString(1, row, item.name);
    sheet->SetAsInteger(2, row, static_cast<std::int64_t>(entry.count));
    sheet->SetAsString(3, row, item.profile);
    sheet->SetAsString(4, row, dimensions(item));
    if (marks.length)
        sheet->GetCell(4, row)->SetFontColor(palette::kLimitRedRgb);
    sheet->SetAsInteger(5, row, truncate_to_int(item.weight));
    if (marks.weightFill)
        sheet->GetCell(5, row)->SetCellColorRGB(palette::kOverloadFillRgb);
    if (marks.weight)
        sheet->GetCell(5, row)->SetFontColor(palette::kLimitRedRgb);
    UnicodeString r = IntToStr(sheetRow);
    // Multiplies count by unit weight inside the sheet, so the total follows if either cell is
    // edited. For sheet row 11 the text is C11*F11, where C is column 2 and F is column 5 as
    // written above.
    sheet->SetAsFormula(6, row, u"C" + r + u"*F" + r);
    lock(sheet, 6, row);
    // The unit area is rounded to a tenth before it is multiplied, so the total agrees with the
    // rounded unit value: an area of 1.26 with count 3 gives 13 * 3 / 10 = 3.9, not 3.78.
    sheet->SetAsFloat(7, row, static_cast<double>(area_tenths(item.area)) * static_cast<double>(entry.count) / 10.0);
}

// Loads a new workbook from the named template and hands its ownership to the caller. The exports
// fill this copy and save it under their own path, so the template is only a starting point.
std::unique_ptr<TXLSReadWriteII5> load_template(PluginContext* plugin, const char16_t* name)
{
    auto book = std::make_unique<TXLSReadWriteII5>();
    book->LoadFromFile(UnicodeString(plugin->get_file(name)));
    return book;
}

std::size_t utf8_length(const UnicodeString& text) { return UTF8Encode(text).size(); }

// UTF-16 little-endian bytes of the text.
void append_utf16le(std::string& bytes, const UnicodeString& text)
{
    // The low byte goes first, so U+00C4 becomes C4 00. A character outside the basic plane is two
    // units here and is written as its surrogate pair, which is what UTF-16 expects.
    for (char16_t unit : text.str()) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
}

// One decimal, with the user's decimal separator: 12.34 gives "12,3" where that is a comma. The
// CSV needs this because its numbers are read as text under the regional settings.
UnicodeString area_text(double area)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", area);
    UnicodeString result = UnicodeString::FromUtf8(text);
    // Pos counts from 1 and returns 0 when there is no point, in which case the text stays as
    // formatted.
    if (int dot = result.Pos(u"."); dot > 0)
        result[dot] = FormatSettings.DecimalSeparator;
    return result;
}

}

// The order used as the key of the merge map: two items share a row exactly when neither comes
// before the other. Sizes, weight and area are compared as truncated or rounded for display, so
// lengths 6000.2 and 6000.9 can merge, and the first item's printed values hold for the whole
// group. Phase and item number are not compared. A new column that may differ within a group needs
// its own comparison here.
bool MergeTransportDetails::operator()(const TransportItem* a, const TransportItem* b) const
{
    if (int c = LogicalCompare::order(a->name, b->name))
        return c < 0;
    if (int c = LogicalCompare::order(a->profile, b->profile))
        return c < 0;
    // Larger pieces come first. The order of the three matters only for sorting; a difference in
    // any one of them keeps items apart.
    for (auto value : {&TransportItem::length, &TransportItem::width, &TransportItem::height}) {
        int x = truncate_to_int(a->*value), y = truncate_to_int(b->*value);
        if (x != y)
            return x > y;
    }
    if (int c = LogicalCompare::order(a->pos, b->pos))
        return c < 0;
    if (int x = truncate_to_int(a->weight), y = truncate_to_int(b->weight); x != y)
        return x > y;
    // An item on no transport counts as number 0, so it can be compared without touching a null
    // pointer.
    int na = a->transport != nullptr ? a->transport->number : 0;
    int nb = b->transport != nullptr ? b->transport->number : 0;
    if (na != nb)
        return na < nb;
    // Different transports must stay apart even when they share a number, because a workbook row
    // is assigned to a single transport's column. Of two transports numbered 7 at export places 0
    // and 3, the one at place 0 has its items first.
    if (a->transport != b->transport) {
        // Gives the transport's place in the export, or -1 when there is no map or the transport
        // is not in it. Using places instead of addresses keeps the row order the same from run to
        // run.
        auto place = [&](const Transport* t) {
            if (m_positions == nullptr)
                return -1;
            auto it = m_positions->find(t);
            return it != m_positions->end() ? it->second : -1;
        };
        int pa = place(a->transport), pb = place(b->transport);
        if (pa != pb)
            return pa < pb;
        // Transports outside the export still never merge.
        return std::less<const Transport*>()(a->transport, b->transport);
    }
    // Area decides last, in tenths: 1.26 and 1.31 both become 13 and merge, while 1.26 and 1.36
    // become 13 and 14 and stay on two rows.
    return area_tenths(a->area) > area_tenths(b->area);
}

// Counts equal items through a map ordered by MergeTransportDetails and returns its groups as
// rows. The rows point into the transports' own item vectors, so those must not be changed or
// freed while the rows are in use.
ItemVector ItemVector::Merge(const std::vector<Transport*>& transports)
{
    std::map<const Transport*, int> positions;
    // emplace keeps the first place if a transport is listed twice, although its items would then
    // be counted twice.
    for (std::size_t i = 0; i < transports.size(); ++i)
        positions.emplace(transports[i], static_cast<int>(i));
    // The comparator keeps the address of positions, so that map has to be filled before the first
    // insertion and has to outlive this one.
    std::map<const TransportItem*, ItemCount, MergeTransportDetails> merged{MergeTransportDetails(&positions)};
    for (const Transport* transport : transports)
        for (const TransportItem& item : transport->details.items) {
            // The first item of a group is its key and the row's representative.
            ItemCount& row = merged.try_emplace(&item, ItemCount{0, &item}).first->second;
            ++row.count;
            // One overloaded item is enough to mark the row, whichever item of the group came
            // first. The flag is gathered here because the comparison ignores it.
            row.overloaded = row.overloaded || item.overloaded;
        }
    ItemVector rows;
    // The rows leave in map order. That is what an export shows when SortBy has no case for the
    // setting, and it also settles ties in the presets.
    for (const auto& entry : merged)
        rows.push_back(entry.second);
    return rows;
}

// Profiles run in descending order, positions ascending within a profile, and then larger counts
// come first.
bool ItemVector::ProfileCompare(const ItemCount& a, const ItemCount& b)
{
    if (int c = LogicalCompare::order(a.item->profile, b.item->profile))
        return c > 0;
    if (int c = LogicalCompare::order(a.item->pos, b.item->pos))
        return c < 0;
    return a.count > b.count;
}

// Longest first, then heaviest, then widest, all without fractions: 6000.9 and 6000.2 tie on
// length and go on to weight.
bool ItemVector::LengthCompare(const ItemCount& a, const ItemCount& b)
{
    for (auto value : {&TransportItem::length, &TransportItem::weight, &TransportItem::width}) {
        int x = truncate_to_int(a.item->*value), y = truncate_to_int(b.item->*value);
        if (x != y)
            return x > y;
    }
    // A full tie must answer false, or the comparison would not be a valid order for the sort. The
    // stable sort then leaves such rows in merge order.
    return false;
}

// Positions first, then profiles, both ascending, and then larger counts first.
bool ItemVector::PosCompare(const ItemCount& a, const ItemCount& b)
{
    if (int c = LogicalCompare::order(a.item->pos, b.item->pos))
        return c < 0;
    if (int c = LogicalCompare::order(a.item->profile, b.item->profile))
        return c < 0;
    return a.count > b.count;
}

// Reorders merged rows in place. The sorts are stable, so rows that a preset regards as equal keep
// the merge order.
void ItemVector::SortBy(SortType type)
{
    switch (type) {
    case SortType::ProfileDPosACountD: std::stable_sort(begin(), end(), ProfileCompare); break;
    case SortType::LengthDWeightDWidthD: std::stable_sort(begin(), end(), LengthCompare); break;
    case SortType::PosAProfileACountA: std::stable_sort(begin(), end(), PosCompare); break;
    default: break;
    }
}

// Replaces control characters and the characters Windows forbids in file names with an underscore,
// one for one: "A/B: 2" becomes "A_B_ 2". Use it on a part of a name only, since it would also
// replace the separators and drive colon of a path.
UnicodeString FilterName(const UnicodeString& name)
{
    std::u16string text = name.str();
    for (char16_t& c : text)
        if (c < 32 || std::u16string_view(u"\"*/:<>?\\|").find(c) != std::u16string_view::npos)
            c = u'_';
    return UnicodeString(text);
}

// Shortens the base until base and tail together fit the byte limit; the tail is kept whole, so an
// extension or copy number is not lost. With ".xlsx", 250 bytes remain for the base: 200 letters
// of two UTF-8 bytes each are cut to 125.
UnicodeString FitFileName(const UnicodeString& base, const UnicodeString& tail)
{
    std::u16string text = base.str();
    auto cut = [&](std::size_t length) {
        // A low surrogate never starts the part that goes: its pair stays whole.
        if (length > 0 && length < text.size() && text[length] >= 0xDC00 && text[length] <= 0xDFFF)
            --length;
        text.resize(length);
    };
    // The character cut comes first and bounds the work of the loop below, which encodes the text
    // again for each character it drops.
    if (text.size() > static_cast<std::size_t>(kMaxNameCharacters))
        cut(kMaxNameCharacters);
    // The subtraction is unsigned, so a tail that is longer than the limit must give 0 here
    // instead of wrapping to a huge value. The base then becomes empty.
    std::size_t room = kMaxNameBytes > utf8_length(tail) ? kMaxNameBytes - utf8_length(tail) : 0;
    // Every pass removes one unit, or two when the last character is a surrogate pair, so the loop
    // ends at an empty text at the latest.
    while (!text.empty() && utf8_length(UnicodeString(text)) > room)
        cut(text.size() - 1);
    return UnicodeString(text) + tail;
}

// Frames a run of cells in one 0-based row. Their content is replaced by empty text, so values
// have to be written after this call. A count of 0 does nothing.
void SetCellBorders(TXLSWorksheet* sheet, int row, int firstColumn, int count)
{
    for (int column = firstColumn; column < firstColumn + count; ++column) {
        sheet->SetAsString(column, row, UnicodeString());
        thin_borders(sheet, column, row);
    }
}

// Quotes a value only when it holds the separator, a quote or a line break, and doubles the quotes
// inside: 3" pipe;A becomes "3"" pipe;A". Other values are returned unchanged.
UnicodeString filter_csv_value(const UnicodeString& value, char16_t separator)
{
    const std::u16string& text = value.str();
    bool quote = text.find_first_of(std::u16string{separator, u'"', u'\r', u'\n'}) != std::u16string::npos;
    if (!quote)
        return value;
    std::u16string quoted(1, u'"');
    for (char16_t c : text) {
        quoted += c;
        if (c == u'"')
            quoted += u'"';
    }
    quoted += u'"';
    return UnicodeString(quoted);
}

UnicodeString Tfrm_transport_list::ModelFileName(bool withExtension)
{
    const char16_t* path = viewer::get_loaded_ifc_path(pluginHandle);
    if (path == nullptr || *path == 0)
        return {};
    UnicodeString name = ExtractFileName(UnicodeString(path));
    return withExtension ? name : ChangeFileExt(name, UnicodeString());
}

void Tfrm_transport_list::OpenWithShell(const UnicodeString& path)
{
    ShellExecuteW(Handle(), u"Open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Number, truck and description, for example "3 - 40_2 - North.xlsx" for a truck named 40/2. The
// parts are filtered separately and then cut as one text, so a long description is shortened
// before the truck name.
UnicodeString Tfrm_transport_list::ExportFileName(const Transport* transport)
{
    UnicodeString base = IntToStr(transport->number) + u" - " + FilterName(truck_name(transport)) + u" - " +
                         FilterName(transport->description);
    return FitFileName(base, u".xlsx");
}

UnicodeString Tfrm_transport_list::ExportManyFileName()
{
    UnicodeString name = u"Transport list";
    UnicodeString model = ModelFileName(true);
    if (!model.IsEmpty())
        name += u" - " + model;
    // The model name still has its own extension here, and that is what gets replaced: "a.b.ifc"
    // ends as "a.b.xlsx". Passing it without extension would lose the ".b".
    return ChangeFileExt(name, u".xlsx");
}

UnicodeString Tfrm_transport_list::TransportListFileName()
{
    UnicodeString name(getText("txtTransportList"));
    UnicodeString model = ModelFileName(false);
    if (!model.IsEmpty())
        name += u" - " + model;
    // The extension is appended, not exchanged, because the model name has already lost its own. A
    // dot left inside the name therefore survives.
    return FitFileName(name, u".xlsx");
}

UnicodeString Tfrm_transport_list::CsvFileName() { return FitFileName(ModelFileName(false), u".csv"); }

// The pointers are borrowed from the plan's list and are good only while those transports exist.
// Null entries are passed over.
std::vector<Transport*> Tfrm_transport_list::SelectedTransportsWithItems() const
{
    std::vector<Transport*> chosen;
    for (Transport* transport : plugin->transportList.transports)
        if (transport != nullptr && transport->selected && !transport->details.items.empty())
            chosen.push_back(transport);
    return chosen;
}

void Tfrm_transport_list::SortTransportsByNumber()
{
    reorder([this] {
        // The sort is stable, so transports that share a number keep their present order, and
        // sorting an already ordered list changes nothing that reorder would have to report.
        plugin->transportList.StableSortTransports([](const Transport* a, const Transport* b) { return a->number < b->number; });
    });
    UpdateData();
}

void Tfrm_transport_list::ExportToExcel(Transport* transport, UnicodeString path, bool open)
{
    path = ChangeFileExt(path, u".xlsx");
    auto book = load_template(plugin, u"template.xlsx");
    TXLSWorksheet* sheet = book->Items(0);
    sheet->SetAsDateTime(kDateCell.column, kDateCell.row, workbook_day(transport->date));
    sheet->SetAsString(kTruckCell.column, kTruckCell.row, truck_name(transport));
    sheet->SetAsInteger(kNumberCell.column, kNumberCell.row, transport->number);
    sheet->SetAsString(kModelCell.column, kModelCell.row, ModelFileName(false));
    sheet->SetAsString(kDescriptionCell.column, kDescriptionCell.row, transport->description);

    // With a single transport, the transport comparisons of the merge do not separate anything;
    // rows differ by the item values alone.
    ItemVector rows = ItemVector::Merge({transport});
    rows.SortBy(plugin->settings.ExportSortType);
    int n = static_cast<int>(rows.size());
    // The template already has one item row, so n items need n - 1 more. With no items or one item
    // nothing is inserted.
    if (n >= 2)
        sheet->InsertRows(kFirstItemRow, n - 1);
    for (int k = 0; k < n; ++k)
        write_item_row(sheet, kFirstItemRow + k, rows[static_cast<std::size_t>(k)]);
    // The totals row: the template's row 12, below the item rows and the empty row after them.
    int totals = kFirstItemRow + std::max(n, 1);
    // With 3 rows, totals is index 13, sheet row 14: the template's row 12 moved down by the 2
    // inserted rows. Only the protection is set here; the content of these cells comes from the
    // template.
    for (int column : kTotalColumns)
        lock(sheet, column, totals);

    // Must follow the last cell and formula written, so that the saved file holds their computed
    // results.
    book->Calculate();
    book->SaveToFile(path);
    if (open)
        OpenWithShell(path);
}

void Tfrm_transport_list::ExportToExcelMany(std::vector<Transport*> transports, UnicodeString path, bool open)
{
    path = ChangeFileExt(path, u".xlsx");
    auto book = load_template(plugin, u"template.xlsx");
    TXLSWorksheet* sheet = book->Items(0);
    sheet->SetAsDateTime(kDateCell.column, kDateCell.row, Date());
    sheet->SetAsString(kModelCell.column, kModelCell.row, ModelFileName(false));

    ItemVector rows = ItemVector::Merge(transports);
    rows.SortBy(plugin->settings.ExportSortType);
    int n = static_cast<int>(rows.size());
    int m = static_cast<int>(transports.size());

    // Each transport has a column of its own, also when two share a number.
    std::map<const Transport*, int> columns;
    // The transport columns start at index 10, sheet column K, so the second transport gets L. The
    // number heading goes in sheet row 9, above the inserted block. The map built here places the
    // coloured numbers further down.
    for (int j = 0; j < m; ++j) {
        int column = 10 + j;
        Transport* transport = transports[static_cast<std::size_t>(j)];
        sheet->Columns(column)->SetPixelWidth(27);
        sheet->SetAsString(column, 8, u"#" + IntToStr(transport->number));
        thin_borders(sheet, column, 8);
        sheet->GetCell(column, 8)->SetFontName(u"Arial Narrow");
        sheet->GetCell(column, 8)->SetFontStyle({xfsBold});
        columns[transport] = column;
    }
    // The summary block and the items below it always need the room, however few items there are.
    sheet->InsertRows(10, n + m + 3);
    // Draws the grid under the transport columns before any number goes into it, since
    // SetCellBorders empties the cells. With 5 item rows and 2 transports it covers sheet rows 10
    // to 20, and row 20 is the last item row.
    for (int row = 10; row <= n + m + 13; ++row)
        SetCellBorders(sheet, row - 1, 10, m);

    struct Heading {
        int column;
        const char* key;
        const char16_t* font;
    };
    for (const Heading& heading : {Heading{1, "ribbon.btn_transports", u"Arial"}, Heading{3, "column.date", u"Arial"},
                                   Heading{4, "column.laden", u"Arial"}, Heading{5, "column.welcherTransport", u"Arial "}}) {
        sheet->SetAsString(heading.column, 10, UnicodeString(getText(heading.key)));
        sheet->GetCell(heading.column, 10)->SetFontName(heading.font);
        sheet->GetCell(heading.column, 10)->SetFontSize(10.0);
        sheet->GetCell(heading.column, 10)->SetFontStyle({xfsBold, xfsOutline});
    }
    // The summary has one line per transport, starting at sheet row 12. The arrow leads from the
    // line to the coloured number in that transport's own column, which serves as the key to the
    // item rows below.
    for (int j = 0; j < m; ++j) {
        const Transport* transport = transports[static_cast<std::size_t>(j)];
        int row = 11 + j;
        sheet->SetAsString(1, row, truck_name(transport));
        if (transport->over_limits())
            sheet->GetCell(1, row)->SetFontColor(palette::kLimitRedRgb);
        sheet->SetAsDateTime(3, row, workbook_day(transport->date));
        sheet->SetAsFloat(5, row, transport->details.GetMaxLength());
        sheet->SetAsFloat(6, row, transport->details.GetMaxWeight());
        sheet->SetAsString(7, row, u"-->");
        number_cell(sheet, columns[transport], row, transport);
    }
    // Items start at sheet row m + 14, which leaves two rows after the summary: with 2 transports
    // the summary ends in row 13 and the items begin in row 16.
    for (int k = 0; k < n; ++k) {
        const ItemCount& entry = rows[static_cast<std::size_t>(k)];
        int sheetRow = m + 14 + k;
        write_item_row(sheet, sheetRow, entry);
        // The merge keeps transports apart, so a row belongs to exactly one column. The lookup
        // relies on an item's transport pointer naming one of the exported transports. number_cell
        // counts rows from 0, hence the - 1.
        number_cell(sheet, columns[entry.item->transport], sheetRow - 1, entry.item->transport);
    }
    // A 0-based index that leaves one empty row below the items: 5 rows and 2 transports give 21,
    // sheet row 22, and the sums run over rows 16 to 20.
    int totals = n + m + 15 - 1;
    lock(sheet, 2, totals);
    UnicodeString first = IntToStr(m + 14), last = IntToStr(n + m + 13);
    sheet->SetAsFormula(6, totals, u"SUM(G" + first + u":G" + last + u")");
    lock(sheet, 6, totals);
    sheet->SetAsFormula(7, totals, u"SUM(H" + first + u":H" + last + u")");
    lock(sheet, 7, totals);

    book->Calculate();
    book->SaveToFile(path);
    if (open)
        OpenWithShell(path);
}

void Tfrm_transport_list::ExportToExcelFolder(const std::vector<Transport*>& transports, const UnicodeString& folder)
{
    HourGlassCursor cursor;
    // Holds the lower-case names given in this run, so two names that differ only in case count as
    // the same file.
    std::set<std::u16string> used;
    for (Transport* transport : transports) {
        UnicodeString name = ExportFileName(transport);
        // Names compare as the file system would see them after the cut.
        for (int copy = 2; !used.insert(AnsiLowerCase(name).str()).second; ++copy) {
            UnicodeString base = IntToStr(transport->number) + u" - " + FilterName(truck_name(transport)) + u" - " +
                                 FilterName(transport->description);
            // The copy number belongs to the tail, so shortening cannot remove it. If it were part
            // of the base, long names could be cut back to the same text and the loop would not
            // find a free one.
            name = FitFileName(base, u" (" + IntToStr(copy) + u").xlsx");
        }
        // Passing false keeps a run over many transports from opening a window for each workbook.
        ExportToExcel(transport, combine_filename(folder, name, UnicodeString()), false);
    }
}

void Tfrm_transport_list::ExportTransportList(UnicodeString path)
{
    path = ChangeFileExt(path, u".xlsx");
    auto book = load_template(plugin, u"template_list.xlsx");
    TXLSWorksheet* sheet = book->Items(0);
    sheet->SetAsDateTime(kListDateCell.column, kListDateCell.row, Date());
    sheet->SetAsString(kModelCell.column, kModelCell.row, ModelFileName(false));

    // Takes the plan's own order and includes transports without items. The menu handler sorts by
    // number first; another caller gets the order as it stands.
    const auto& transports = plugin->transportList.transports;
    int m = static_cast<int>(transports.size());
    // As in the transport workbook, the template brings the first row, so 4 transports need 3
    // more. With an empty plan that row stays as the template has it.
    if (m >= 2)
        sheet->InsertRows(kFirstItemRow, m - 1);
    for (int j = 0; j < m; ++j) {
        const Transport* transport = transports[static_cast<std::size_t>(j)];
        // A 0-based index: the first transport goes to sheet row 10. Column 4 is not written and
        // keeps what the template has there.
        int row = 9 + j;
        sheet->SetAsInteger(0, row, transport->number);
        if (transport->on_empty_truck())
            sheet->GetCell(0, row)->SetFontColor(palette::kLimitRedRgb);
        sheet->SetAsString(1, row, truck_name(transport));
        if (transport->over_limits())
            sheet->GetCell(1, row)->SetFontColor(palette::kLimitRedRgb);
        sheet->SetAsFloat(2, row, transport->details.GetMaxLength());
        sheet->SetAsFloat(3, row, transport->details.GetMaxWeight());
        sheet->SetAsDateTime(5, row, workbook_day(transport->date));
        sheet->SetAsString(6, row, transport->description);
        sheet->SetAsInteger(7, row, transport->load);
        sheet->SetAsInteger(8, row, transport->load_left());
        if (transport->over_load()) {
            sheet->GetCell(7, row)->SetFontColor(palette::kLimitRedRgb);
            sheet->GetCell(8, row)->SetFontColor(palette::kLimitRedRgb);
        }
        sheet->SetAsInteger(9, row, static_cast<std::int64_t>(transport->details.items.size()));
    }
    book->Calculate();
    book->SaveToFile(path);
    OpenWithShell(path);
}

void Tfrm_transport_list::ExportCsv(const std::vector<Transport*>& transports, const UnicodeString& path)
{
    // Built whole and then put in the file's place, so a failed write keeps the old export.
    TMemoryStream stream;
    // The byte order mark for UTF-16 little-endian, matching the byte order of append_utf16le. It
    // is written even when no item follows.
    const unsigned char bom[] = {0xFF, 0xFE};
    stream.WriteBuffer(bom, sizeof bom);
    // Carried across transports: the line break goes in front of a line, so the file neither ends
    // with an empty line nor has one between transports.
    bool first = true;
    for (const Transport* transport : transports) {
        // A copy in item-number order: the loading order of the transport stays as it is.
        std::vector<const TransportItem*> items;
        for (const TransportItem& item : transport->details.items)
            items.push_back(&item);
        std::stable_sort(items.begin(), items.end(),
                         [](const TransportItem* a, const TransportItem* b) { return a->number < b->number; });
        UnicodeString text;
        for (const TransportItem* item : items) {
            UnicodeString weight = IntToStr(truncate_to_int(item->weight));
            // The order of this array is the column order of the file. Items are not merged, so
            // the third field is a fixed 1, and the empty ninth field holds its column's place.
            // The date is turned into text directly, without workbook_day, because the shift
            // applies only to workbook serials.
            const UnicodeString fields[] = {
                filter_csv_value(item->pos, u';'),
                filter_csv_value(item->name, u';'),
                u"1",
                filter_csv_value(item->profile, u';'),
                filter_csv_value(dimensions(*item), u';'),
                weight,
                weight,
                filter_csv_value(area_text(item->area), u';'),
                UnicodeString(),
                IntToStr(transport->number),
                filter_csv_value(truck_name(transport), u';'),
                filter_csv_value(DateToStr(TDateTime(static_cast<double>(transport->date))), u';'),
                filter_csv_value(item->phase, u';'),
                IntToStr(item->number),
            };
            if (!first)
                text += u"\r\n";
            first = false;
            for (std::size_t i = 0; i < std::size(fields); ++i)
                text += (i == 0 ? UnicodeString() : UnicodeString(u";")) + fields[i];
        }
        // A transport without items adds nothing, and first is left as it was, so the next line
        // still gets the right separator.
        if (text.IsEmpty())
            continue;
        std::string bytes;
        append_utf16le(bytes, text);
        stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    }
    stream.SaveToFile(path);
}

// ---- the export menu ---------------------------------------------------------------------------

void Tfrm_transport_list::btn_selected_trucksClick(TObject*)
{
    // Has to come before the selection and the proposed name are read, because ending the edit can
    // change the values both are built from.
    end_open_edits();
    std::vector<Transport*> transports = SelectedTransportsWithItems();
    if (transports.empty())
        return;
    if (transports.size() == 1) {
        save_dialog->SetFileName(ExportFileName(transports.front()));
        // The lambda refers to the local vector, so it must run before this handler returns.
        save_through_dialog(plugin, save_dialog, [&](const UnicodeString& path) { ExportToExcel(transports.front(), path, true); });
        return;
    }
    Folder_Dialog dialog(this);
    if (!dialog.execute())
        return;
    save_or_tell(plugin, [&] { ExportToExcelFolder(transports, dialog.folder); });
}

void Tfrm_transport_list::btn_selected_trucks_singleClick(TObject*)
{
    end_open_edits();
    std::vector<Transport*> transports = SelectedTransportsWithItems();
    save_dialog->SetFileName(ExportManyFileName());
    save_through_dialog(plugin, save_dialog, [&](const UnicodeString& path) { ExportToExcelMany(transports, path, true); });
}

void Tfrm_transport_list::btn_export_transport_listClick(TObject*)
{
    end_open_edits();
    // The workbook follows the plan's order, so the sort comes before the export. It is done
    // before the dialog opens, and cancelling the dialog does not undo it.
    SortTransportsByNumber();
    save_dialog->SetFileName(TransportListFileName());
    save_through_dialog(plugin, save_dialog, [this](const UnicodeString& path) { ExportTransportList(path); });
}

void Tfrm_transport_list::btn_export_csvClick(TObject*)
{
    end_open_edits();
    // Sorting before the selection is collected is what puts the CSV in number order, since the
    // selection is taken in list order.
    SortTransportsByNumber();
    std::vector<Transport*> transports = SelectedTransportsWithItems();
    save_csv_dialog->SetFileName(CsvFileName());
    save_through_dialog(plugin, save_csv_dialog, [&](const UnicodeString& path) { ExportCsv(transports, path); });
}

void Tfrm_transport_list::btn_sort_click(TObject* Sender)
{
    auto* button = dynamic_cast<TdxBarButton*>(Sender);
    if (button == nullptr)
        return;
    // A preset's Tag holds the numeric value of its SortType, so the tags set on the buttons and
    // the enum values must stay in step. Exports read the setting when they run, so the choice
    // applies from the next one.
    plugin->settings.ExportSortType = static_cast<SortType>(button->Tag());
    UpdateSortButtons();
}

void Tfrm_transport_list::UpdateSortButtons()
{
    for (TdxBarButton* preset : {btn_sort_default, btn_sort_profile, btn_sort_length, btn_sort_pos}) {
        // Compares by the same Tag that btn_sort_click stores. Only the matching button is pushed
        // down; this loop does not release the others itself.
        if (preset->Tag() == static_cast<NativeInt>(plugin->settings.ExportSortType))
            preset->SetDown(true);
    }
}

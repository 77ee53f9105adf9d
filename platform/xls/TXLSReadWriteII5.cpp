/*
 * Holds an XLSX workbook as a package of named parts plus a few parsed XML documents, and builds
 * worksheets, formulas and defined names on them. A new workbook and a loaded file both pass
 * through load_package, which follows relationships from the package root to the workbook, then
 * reads styles, shared strings and sheets, the strings first because the sheets need them. Edits
 * change the parsed documents and worksheet objects, and save_package turns these into part text.
 * It writes the sheets first, which fills the string table, and the workbook, relationships and
 * content types last, as earlier steps may add or drop entries there.
 */
#include "platform/xls/TXLSReadWriteII5.h"

#include "platform/vcl/SysUtils.h"
#include "platform/win/FileReplacement.h"
#include "platform/xls/FormulaCalculator.h"
#include "platform/xls/FormulaReferences.h"
#include "platform/xls/PartXml.h"
#include "platform/xls/XLSErrors.h"
#include "platform/xls/XlsPackage.h"
#include "platform/xls/XlsStyles.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <stdlib.h>
#include <unistd.h>

using xls::CellValue;

namespace {

// The second flag keeps a text node of nothing but blanks when it is its parent's sole child, so a
// rich run such as "<t> </t>" does not lose its space. The default flags alone would drop it.
constexpr unsigned kParse = pugi::parse_default | pugi::parse_ws_pcdata_single;
constexpr const char* kStylesType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kStringsType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
constexpr const char* kSheetType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char* kStylesContent = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr const char* kStringsContent = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
constexpr const char* kSheetContent = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The order the workbook schema sets for the children of the root element. It is handed to
// ensure_child whenever "sheets", "definedNames" or "calcPr" may have to be created, so that the
// new element can go to its proper place rather than simply at the end.
const std::vector<const char*> kWorkbookOrder{
    "fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets", "functionGroups",
    "externalReferences", "definedNames", "calcPr", "oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr",
    "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"};

// The parts of a new workbook.
const std::pair<const char*, const char*> kEmptyWorkbook[] = {
    {"[Content_Types].xml",
     R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
     R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
     R"(<Default Extension="xml" ContentType="application/xml"/>)"
     R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
     R"(</Types>)"},
    {"_rels/.rels",
     R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
     R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
     R"(</Relationships>)"},
    {"xl/workbook.xml",
     R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
     R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
     R"(<bookViews><workbookView/></bookViews><sheets/></workbook>)"},
    {"xl/_rels/workbook.xml.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)"},
};

class StringWriter : public pugi::xml_writer {
public:
    // pugixml may deliver one document in several chunks, so each call appends; assigning would
    // keep just the last chunk.
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

// The raw format adds no indentation or line breaks to the markup. pugixml's own declaration is
// switched off because it would lack the encoding and standalone attributes, and kDeclaration is
// put in front instead.
std::string document_text(const pugi::xml_document& doc)
{
    StringWriter writer;
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return kDeclaration + writer.text;
}

bool ends_with(const std::string& text, const char* suffix)
{
    std::string tail(suffix);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The folder of a part, with its closing "/".
std::string folder_of(const std::string& part)
{
    std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The part a relationship target names, from the folder of the part that holds it.
std::string resolve(const std::string& folder, const std::string& target)
{
    // A target with a leading "/" counts from the package root, and others from the holder's
    // folder. From "xl/", the target "../docs/a.xml" is joined to "xl/../docs/a.xml"; ".." takes
    // "xl" off again and leaves "docs/a.xml". "/xl/styles.xml" gives "xl/styles.xml" from whatever
    // folder.
    std::string joined = !target.empty() && target.front() == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (at <= joined.size()) {
        // Without a further "/", find returns npos and min turns that into the length, so the last
        // piece runs to the end. The next start is then one past the length, which ends the loop.
        std::size_t end = std::min(joined.find('/', at), joined.size());
        std::string piece = joined.substr(at, end - at);
        if (piece == "..") {
            // A ".." above the root is ignored, so the result cannot climb out of the package.
            if (!pieces.empty())
                pieces.pop_back();
        } else if (!piece.empty() && piece != ".") {
            pieces.push_back(piece);
        }
        at = end + 1;
    }
    std::string path;
    for (const std::string& piece : pieces)
        path += (path.empty() ? "" : "/") + piece;
    return path;
}

// The relationships of a part lie in a "_rels" folder beside it: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels".
std::string rels_of(const std::string& part) { return folder_of(part) + "_rels/" + part.substr(folder_of(part).size()) + ".rels"; }

bool same_name(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads as many bytes of b as a has. The
    // comparison goes byte by byte over UTF-8, so in the C locale it folds ASCII letters: "Sheet1"
    // equals "SHEET1". The casts are needed because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}

// The file side of the workbook: the raw parts, and parsed copies of the content types, the
// workbook part and its relationships. A change to a parsed copy reaches the package when
// save_package writes it back. stylesPart and stringsPart stay empty while the workbook has no
// such part, and save_package then adds one.
struct TXLSReadWriteII5::Book {
    xls::XlsPackage package;
    pugi::xml_document types;
    pugi::xml_document workbook;
    pugi::xml_document relations;
    std::string workbookPart{"xl/workbook.xml"};
    std::string stylesPart;
    std::string stringsPart;

    // Fills doc from a part of the package. A missing required part raises, while a missing
    // optional one leaves an empty document, whose first_child() is a null node that callers can
    // test or loop over without effect.
    void parse(pugi::xml_document& doc, const std::string& part, bool required)
    {
        const std::string* bytes = package.find(part);
        if (bytes == nullptr) {
            if (required)
                throw EXLSError(u"The workbook has no part \"" + UnicodeString::FromUtf8(part) + u"\"");
            doc.reset();
            return;
        }
        xls::parse_part(doc, *bytes, u"The part \"" + UnicodeString::FromUtf8(part) + u"\"");
    }

    std::string relations_part() const { return rels_of(workbookPart); }

    // The part of the workbook's first relationship of the type, empty when there is none.
    std::string related(const char* type) const
    {
        for (pugi::xml_node relation : relations.first_child().children("Relationship"))
            if (std::string(relation.attribute("Type").as_string()) == type)
                return resolve(folder_of(workbookPart), relation.attribute("Target").as_string());
        return {};
    }

    // Adds a relationship and a content type for a new part of the workbook.
    std::string add_part(const char* type, const std::string& target, const char* content)
    {
        pugi::xml_node root = relations.first_child();
        std::set<std::string> ids;
        for (pugi::xml_node relation : root.children("Relationship"))
            ids.insert(relation.attribute("Id").as_string());
        // Takes the lowest free number, as ids must be unique within the relationships: beside
        // "rId1" and "rId3" the new part gets "rId2".
        int number = 1;
        while (ids.count("rId" + std::to_string(number)) != 0)
            ++number;
        std::string id = "rId" + std::to_string(number);
        pugi::xml_node relation = root.append_child("Relationship");
        relation.append_attribute("Id") = id.c_str();
        relation.append_attribute("Type") = type;
        relation.append_attribute("Target") = target.c_str();
        set_content_type(resolve(folder_of(workbookPart), target), content);
        return id;
    }

    // An override that already names the part is left as it is, so save_package can call this on
    // every save without piling up duplicates. The content types write part names with a leading
    // "/", which the package's own names do not have.
    void set_content_type(const std::string& part, const char* content)
    {
        pugi::xml_node root = types.first_child();
        std::string name = "/" + part;
        for (pugi::xml_node entry : root.children("Override"))
            if (name == entry.attribute("PartName").as_string())
                return;
        pugi::xml_node entry = root.append_child("Override");
        entry.append_attribute("PartName") = name.c_str();
        entry.append_attribute("ContentType") = content;
    }

    // Takes the part out of the package, the workbook's relationships and the content types.
    void drop_part(const std::string& part)
    {
        package.remove(part);
        package.remove(rels_of(part));
        pugi::xml_node rels = relations.first_child();
        for (pugi::xml_node relation = rels.first_child(); relation;) {
            // The next sibling is fetched before the removal, since remove_child destroys the node
            // and with it the link onwards. Targets are resolved before the comparison because the
            // same part can be written relative to the workbook or from the root.
            pugi::xml_node next = relation.next_sibling();
            if (resolve(folder_of(workbookPart), relation.attribute("Target").as_string()) == part)
                rels.remove_child(relation);
            relation = next;
        }
        pugi::xml_node root = types.first_child();
        for (pugi::xml_node entry = root.first_child(); entry;) {
            pugi::xml_node next = entry.next_sibling();
            if (std::string(entry.attribute("PartName").as_string()) == "/" + part)
                root.remove_child(entry);
            entry = next;
        }
    }
};

TXLSReadWriteII5::TXLSReadWriteII5() { reset(); }

TXLSReadWriteII5::~TXLSReadWriteII5() = default;

// Starts from fresh objects, so nothing of a half-loaded workbook survives; LoadFromFile relies on
// this after a failure. The built-in parts are read by the same load_package as a file's. Their
// sheet list is empty, so Add supplies the first sheet, and it must come after load_package
// because it edits the parsed workbook and relationships.
void TXLSReadWriteII5::reset()
{
    m_book = std::make_unique<Book>();
    m_styles = std::make_unique<xls::XlsStyles>();
    m_sheets.clear();
    for (const auto& [name, text] : kEmptyWorkbook)
        m_book->package.set(name, text);
    load_package();
    Add(u"Sheet1");
}

TXLSWorksheet* TXLSReadWriteII5::Items(int index)
{
    if (index < 0 || index >= Count())
        throw EXLSError(u"The workbook has no sheet " + IntToStr(index));
    return m_sheets[static_cast<std::size_t>(index)].get();
}

// Registers a sheet in every place the format needs: a relationship and content type through
// add_part, an entry in the workbook's list, and a worksheet object. The name check comes before
// any change, so a refused name leaves the workbook untouched.
TXLSWorksheet* TXLSReadWriteII5::Add(const UnicodeString& name)
{
    std::string utf8 = UTF8Encode(name);
    if (utf8.empty() || sheet_index(utf8) >= 0)
        throw EXLSError(u"The sheet name \"" + name + u"\" is empty or taken");
    int number = 1;
    while (m_book->package.find("xl/worksheets/sheet" + std::to_string(number) + ".xml") != nullptr)
        ++number;
    std::string target = "worksheets/sheet" + std::to_string(number) + ".xml";
    std::string id = m_book->add_part(kSheetType, target, kSheetContent);
    pugi::xml_node sheets = xls::XlsStyles::ensure_child(m_book->workbook.first_child(), "sheets", kWorkbookOrder);
    // Sheet ids need not follow the order of the sheets, so the new one is one above the highest:
    // ids 1, 5 and 3 give 6, and an empty list gives 1.
    int sheetId = 1;
    for (pugi::xml_node sheet : sheets.children("sheet"))
        sheetId = std::max(sheetId, sheet.attribute("sheetId").as_int() + 1);
    pugi::xml_node sheet = sheets.append_child("sheet");
    sheet.append_attribute("name") = utf8.c_str();
    sheet.append_attribute("sheetId") = sheetId;
    sheet.append_attribute("r:id") = id.c_str();
    auto added = std::make_unique<TXLSWorksheet>(this, name);
    added->m_part = resolve(folder_of(m_book->workbookPart), target);
    // The empty text reserves the part name until save_package writes the sheet's XML. In a new
    // workbook the first sheet takes "sheet1.xml", and the next Add finds that taken and goes on
    // to "sheet2.xml".
    m_book->package.set(added->m_part, "");
    m_sheets.push_back(std::move(added));
    return m_sheets.back().get();
}

int TXLSReadWriteII5::sheet_index(const std::string& name) const
{
    for (std::size_t i = 0; i < m_sheets.size(); ++i)
        if (same_name(UTF8Encode(m_sheets[i]->Name()), name))
            return static_cast<int>(i);
    return -1;
}

void TXLSReadWriteII5::rename(TXLSWorksheet* sheet, const UnicodeString& name)
{
    std::string utf8 = UTF8Encode(name);
    int taken = sheet_index(utf8);
    // A match with the sheet itself is allowed, so a change of case alone, such as "data" to
    // "Data", passes although the lookup ignores case.
    if (utf8.empty() || (taken >= 0 && m_sheets[static_cast<std::size_t>(taken)].get() != sheet))
        throw EXLSError(u"The sheet name \"" + name + u"\" is empty or taken");
    // The entry in the workbook is found by the old name, so m_name is replaced after the loop.
    // The two must agree for a later rename to find the entry.
    std::string old = UTF8Encode(sheet->Name());
    for (pugi::xml_node entry : m_book->workbook.first_child().child("sheets").children("sheet"))
        if (old == entry.attribute("name").as_string())
            entry.attribute("name") = utf8.c_str();
    sheet->m_name = name;
}

void TXLSReadWriteII5::LoadFromFile(const UnicodeString& fileName)
{
    try {
        m_book = std::make_unique<Book>();
        m_styles = std::make_unique<xls::XlsStyles>();
        m_sheets.clear();
        m_book->package.read(UTF8Encode(fileName));
        load_package();
    } catch (const EXLSError& error) {
        // Catches the error after the old workbook is already gone, so the empty one is put in
        // place before the error goes on with the file name in front. m_fileName changes only
        // after a load that succeeded.
        reset();
        throw EXLSError(u"\"" + fileName + u"\": " + error.Message());
    }
    m_fileName = fileName;
}

void TXLSReadWriteII5::load_package()
{
    Book& book = *m_book;
    book.parse(book.types, "[Content_Types].xml", true);
    pugi::xml_document root_relations;
    book.parse(root_relations, "_rels/.rels", true);
    // Only the end of the type is compared, so the prefix it is written with does not matter. If
    // no relationship matches, workbookPart keeps its default "xl/workbook.xml".
    for (pugi::xml_node relation : root_relations.first_child().children("Relationship"))
        if (ends_with(relation.attribute("Type").as_string(), "/officeDocument"))
            book.workbookPart = resolve("", relation.attribute("Target").as_string());
    book.parse(book.workbook, book.workbookPart, true);
    book.parse(book.relations, book.relations_part(), false);
    // The later code adds to and removes from the root element, so one is made when the workbook
    // has no relationships part or an empty one.
    if (!book.relations.first_child())
        book.relations.append_child("Relationships").append_attribute("xmlns") =
            "http://schemas.openxmlformats.org/package/2006/relationships";

    book.stylesPart = book.related(kStylesType);
    if (const std::string* styles = book.package.find(book.stylesPart))
        m_styles->load(*styles);
    book.stringsPart = book.related(kStringsType);
    std::vector<TXLSWorksheet::SharedString> strings;
    if (!book.stringsPart.empty()) {
        pugi::xml_document table;
        book.parse(table, book.stringsPart, false);
        for (pugi::xml_node item : table.first_child().children("si")) {
            TXLSWorksheet::SharedString text;
            // A plain string keeps its text alone. A string with runs keeps two forms: the joined
            // text of the runs, and the markup of all its children, which save_package writes back
            // so that the formatting survives.
            if (pugi::xml_node plain = item.child("t"); plain && !item.child("r"))
                text.text = plain.text().as_string();
            else {
                for (pugi::xml_node run : item.children("r"))
                    text.text += run.child("t").text().as_string();
                for (pugi::xml_node child : item.children())
                    text.rich += xls::node_text(child);
            }
            // Cells refer to shared strings by position, so an entry is pushed even when its text
            // is empty; skipping one would shift every string after it.
            strings.push_back(std::move(text));
        }
    }

    // Maps relationship ids to worksheet parts. The workbook's sheet list, not the relationships,
    // then decides the order of m_sheets, and so the index that Items and the names of single
    // sheets use.
    std::map<std::string, std::string> targets;
    for (pugi::xml_node relation : book.relations.first_child().children("Relationship"))
        if (std::string(relation.attribute("Type").as_string()) == kSheetType)
            targets[relation.attribute("Id").as_string()] = resolve(folder_of(book.workbookPart), relation.attribute("Target").as_string());
    for (pugi::xml_node sheet : book.workbook.first_child().child("sheets").children("sheet")) {
        auto target = targets.find(sheet.attribute("r:id").as_string());
        if (target == targets.end())
            continue;  // a chart sheet or a dialog sheet: kept as a part, not as a worksheet
        const std::string* bytes = book.package.find(target->second);
        if (bytes == nullptr)
            throw EXLSError(u"The sheet \"" + UnicodeString::FromUtf8(sheet.attribute("name").as_string()) + u"\" is missing");
        auto loaded = std::make_unique<TXLSWorksheet>(this, UnicodeString::FromUtf8(sheet.attribute("name").as_string()));
        loaded->m_part = target->second;
        loaded->read_xml(*bytes, strings);
        m_sheets.push_back(std::move(loaded));
    }
}

// Brings the package up to date in memory without touching a file. It can run again on the same
// workbook: parts that exist are reused and their text is replaced.
void TXLSReadWriteII5::save_package()
{
    Book& book = *m_book;
    // write_xml collects the strings of each sheet here, so the loop over all sheets must be
    // finished before the table and its counts are written.
    TXLSWorksheet::SharedStrings strings;
    for (auto& sheet : m_sheets)
        book.package.set(sheet->m_part, sheet->write_xml(strings));

    if (book.stringsPart.empty()) {
        book.add_part(kStringsType, "sharedStrings.xml", kStringsContent);
        book.stringsPart = book.related(kStringsType);
    }
    book.set_content_type(book.stringsPart, kStringsContent);
    pugi::xml_document table;
    pugi::xml_node sst = table.append_child("sst");
    sst.append_attribute("xmlns") = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    sst.append_attribute("count") = strings.uses;
    sst.append_attribute("uniqueCount") = static_cast<unsigned>(strings.items.size());
    for (const auto& item : strings.items) {
        pugi::xml_node si = sst.append_child("si");
        if (!item.rich.empty()) {
            si.append_buffer(item.rich.data(), item.rich.size(), kParse);
            continue;
        }
        pugi::xml_node text = si.append_child("t");
        // XML readers may trim blanks at the ends of a text unless xml:space says otherwise, so "
        // a" and "a " get the attribute and "a b" does not. The test for empty text comes first
        // because front() and back() need a character.
        if (!item.text.empty() && (std::isspace(static_cast<unsigned char>(item.text.front())) ||
                                   std::isspace(static_cast<unsigned char>(item.text.back()))))
            text.append_attribute("xml:space") = "preserve";
        text.text().set(item.text.c_str());
    }
    book.package.set(book.stringsPart, document_text(table));

    if (book.stylesPart.empty()) {
        book.add_part(kStylesType, "styles.xml", kStylesContent);
        book.stylesPart = book.related(kStylesType);
    }
    book.set_content_type(book.stylesPart, kStylesContent);
    book.package.set(book.stylesPart, m_styles->save());

    // The values are computed when the file is opened, so no calculation chain is needed.
    std::string chain = book.related("http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain");
    if (!chain.empty())
        book.drop_part(chain);
    // Asks the program that opens the file to compute all formulas. An attribute that is already
    // there is set again rather than added twice, which would make the XML malformed on a second
    // save.
    pugi::xml_node calc = xls::XlsStyles::ensure_child(book.workbook.first_child(), "calcPr", kWorkbookOrder);
    (calc.attribute("fullCalcOnLoad") ? calc.attribute("fullCalcOnLoad") : calc.append_attribute("fullCalcOnLoad")) = "1";
    if (pugi::xml_node names = book.workbook.first_child().child("definedNames"); names && !names.first_child())
        book.workbook.first_child().remove_child(names);

    // These three documents are written last, since add_part, set_content_type, drop_part and
    // ensure_child above may all have changed them.
    book.package.set(book.workbookPart, document_text(book.workbook));
    book.package.set(book.relations_part(), document_text(book.relations));
    book.package.set("[Content_Types].xml", document_text(book.types));
    // The content types come first, as readers that stream the archive expect.
    std::stable_partition(book.package.parts.begin(), book.package.parts.end(),
                          [](const auto& part) { return part.first == "[Content_Types].xml"; });
}

void TXLSReadWriteII5::SaveToFile(const UnicodeString& fileName)
{
    std::string target = UTF8Encode(fileName);
    if (target.empty())
        throw EXLSError(u"No file name to save the workbook to");
    // The whole package is built before the replacement file is opened, so an error while building
    // it comes before any disk work.
    save_package();
    win::FileReplacement file(target);
    if (!file)
        throw EXLSError(u"\"" + fileName + u"\": the file cannot be written: " + UnicodeString::FromUtf8(file.message()));
    try {
        m_book->package.write(file.scratch_path());
    } catch (const EXLSError&) {
        // Reports a failed write under the name the caller gave instead of the scratch file's. The
        // throw leaves before commit, the step that puts the new file in the target's place.
        throw EXLSError(u"\"" + fileName + u"\": the file cannot be written");
    }
    if (!file.commit())
        throw EXLSError(u"\"" + fileName + u"\": the file cannot be written: " + UnicodeString::FromUtf8(file.message()));
}

// Goes through all sheets, since a formula anywhere may refer to the changed one; own tells which
// sheet a reference without a sheet name means. Array ranges carry no sheet name and belong to
// their own sheet, so they are shifted there alone. Defined names belong to no sheet, hence the
// empty name passed for them.
void TXLSReadWriteII5::insert_rows(TXLSWorksheet* sheet, int row, int count)
{
    std::string target = UTF8Encode(sheet->Name());
    for (auto& other : m_sheets) {
        std::string own = UTF8Encode(other->Name());
        for (auto& [index, line] : other->m_rows)
            for (auto& [column, cell] : line.cells) {
                if (!cell.formula().empty())
                    cell.extra->formula = xls::insert_rows(cell.formula(), own, target, row, count);
                if (!cell.arrayRef().empty() && other.get() == sheet)
                    cell.extra->arrayRef = xls::insert_rows_in_ranges(cell.arrayRef(), row, count);
            }
    }
    sheet->move_rows(row, count);
    for (pugi::xml_node name : m_book->workbook.first_child().child("definedNames").children("definedName"))
        name.text().set(xls::insert_rows(name.text().as_string(), "", target, row, count).c_str());
}

void TXLSReadWriteII5::Calculate()
{
    // A chain of formulas, each reading the next, is followed on a stack of its own rather than
    // the machine's: a formula that reads a formula not yet computed names it and is computed
    // again once everything it named is. A formula on the current path (Running) that is read
    // again is a cycle, and gives "#REF!".
    enum class State { Pending, Queued, Running, Done };
    // One cell, by sheet index, row and column. The default comparison gives the ordering std::map
    // needs.
    struct Key {
        int sheet, row, column;
        auto operator<=>(const Key&) const = default;
    };
    std::map<Key, State> states;
    // Looks a cell up without creating it, so reading a blank cell adds nothing to the sheet's
    // maps while they are being walked.
    auto formula_cell = [&](const Key& key) -> TXLSWorksheet::Cell* {
        TXLSWorksheet& sheet = *m_sheets[static_cast<std::size_t>(key.sheet)];
        auto line = sheet.m_rows.find(key.row);
        if (line == sheet.m_rows.end())
            return nullptr;
        auto found = line->second.cells.find(key.column);
        return found == line->second.cells.end() ? nullptr : &found->second;
    };
    std::vector<Key> stack;
    std::vector<Key> missing;
    // Runs one formula and leaves in missing the formulas it read that have no value yet. These
    // count as blank for the moment, so a result with a non-empty missing is provisional.
    auto evaluate = [&](const Key& key, TXLSWorksheet::Cell& cell) {
        missing.clear();
        CellValue result = xls::calculate_formula(cell.formula(), [&](const std::string& name, int c, int r) {
            int index = name.empty() ? key.sheet : sheet_index(name);
            if (index < 0)
                return CellValue::error("#REF!");
            // The callback receives the column before the row, while Key takes the row first.
            Key read{index, r, c};
            TXLSWorksheet::Cell* source = formula_cell(read);
            if (source == nullptr)
                return CellValue{};
            if (source->formula().empty())
                return source->value;
            auto state = states.find(read);
            // A queued formula counts as missing too: it waits deeper in the stack, but its value
            // is needed now, so it is pushed again on top. The value it still holds from the file
            // or an earlier calculation is not used.
            if (state == states.end() || state->second == State::Pending || state->second == State::Queued) {
                missing.push_back(read);
                return CellValue{};
            }
            return state->second == State::Running ? CellValue::error("#REF!") : source->value;
        });
        return result;
    };
    // With A1 "=B1+1", B1 "=C1+1" and C1 holding 5, A1 names B1 and stays on the stack. B1 reads
    // C1 directly and gives 6, then A1 runs again and gives 7. With A1 "=B1" and B1 "=A1", B1
    // finds A1 running, takes "#REF!", and A1 then reads that error.
    auto compute = [&](const Key& root) {
        stack.push_back(root);
        while (!stack.empty()) {
            Key key = stack.back();
            // A key seen for the first time is created with the enum's first value, Pending, so
            // that must stay first.
            State& state = states[key];
            TXLSWorksheet::Cell* cell = formula_cell(key);
            // A cell can be on the stack more than once, for example when a formula reads it twice
            // or two formulas wait for it. The first one computed marks it Done, and the rest are
            // dropped here.
            if (state == State::Done || cell == nullptr) {
                stack.pop_back();
                continue;
            }
            bool first = state != State::Running;
            state = State::Running;
            CellValue result = evaluate(key, *cell);
            // Only a first run can leave a formula waiting; a second run stores its result. Each
            // formula is thus evaluated at most twice, and the loop ends even when formulas form a
            // cycle.
            if (first && !missing.empty()) {
                // Computed again when what it reads is; the first named is computed first.
                for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
                    states[*it] = State::Queued;
                    stack.push_back(*it);
                }
                continue;
            }
            cell->value = std::move(result);
            states[key] = State::Done;
            stack.pop_back();
        }
    };
    // The states are shared by all roots, so a formula already computed for an earlier one is not
    // evaluated again. They are local to the call, so the next Calculate starts afresh.
    for (std::size_t s = 0; s < m_sheets.size(); ++s)
        for (auto& [row, line] : m_sheets[s]->m_rows)
            for (auto& [column, cell] : line.cells)
                if (!cell.formula().empty())
                    compute(Key{static_cast<int>(s), row, column});
}

void TXLSReadWriteII5::AddName(const UnicodeString& name, const UnicodeString& definition, int sheet)
{
    std::string stored = UTF8Encode(name);
    if (same_name(stored, "Print_Area") || same_name(stored, "Print_Titles"))
        stored = "_xlnm." + stored;
    std::string text = UTF8Encode(definition);
    if (!text.empty() && text.front() == '=')
        text.erase(0, 1);
    pugi::xml_node names = xls::XlsStyles::ensure_child(m_book->workbook.first_child(), "definedNames", kWorkbookOrder);
    // A name is identified by its text, ignoring case, together with its sheet. An entry without
    // localSheetId reads as -1, the same value that stands for the whole workbook, so one test
    // covers both kinds. A match gets the new definition instead of a second entry.
    for (pugi::xml_node entry : names.children("definedName"))
        if (same_name(entry.attribute("name").as_string(), stored) && entry.attribute("localSheetId").as_int(-1) == sheet) {
            entry.text().set(text.c_str());
            return;
        }
    pugi::xml_node entry = names.append_child("definedName");
    entry.append_attribute("name") = stored.c_str();
    if (sheet >= 0)
        entry.append_attribute("localSheetId") = sheet;
    entry.text().set(text.c_str());
}

UnicodeString TXLSReadWriteII5::NameDefinition(const UnicodeString& name, int sheet) const
{
    std::string wanted = UTF8Encode(name);
    // Uses child rather than ensure_child, so a lookup does not create an empty list of names.
    for (pugi::xml_node entry : m_book->workbook.first_child().child("definedNames").children("definedName")) {
        std::string stored = entry.attribute("name").as_string();
        // Tries the name as given and with the prefix that AddName puts on the print names, so
        // "Print_Area" finds the entry stored as "_xlnm.Print_Area". The sheet must match exactly:
        // a name of the whole workbook is not returned for a single sheet.
        if ((same_name(stored, wanted) || same_name(stored, "_xlnm." + wanted)) && entry.attribute("localSheetId").as_int(-1) == sheet)
            return UnicodeString::FromUtf8(entry.text().as_string());
    }
    return {};
}

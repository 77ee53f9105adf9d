/*
 * Keeps a workbook's style sheet as lists of records in XML text (fonts, fills, borders and cell
 * formats) and derives new cell formats from existing ones. A cell refers to a format by index,
 * and a format refers to its font, fill and border the same way. An edit parses a copy of a
 * record, changes it and adds the result, so cells that share the old format keep their look. The
 * results of edits are remembered by format and key until the next load. Loading moves the records
 * out of the document, and saving puts them back in for as long as it takes to write the text.
 */
#include "platform/xls/XlsStyles.h"

#include "platform/vcl/UnicodeString.h"
#include "platform/xls/PartXml.h"
#include "platform/xls/XLSErrors.h"

#include <algorithm>
#include <cstring>

namespace xls {

namespace {

// The style sheet of a new workbook, which goes through the same load() as one from a file.
constexpr const char* kDefaultStyles =
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

// The order the file format sets for the children of styleSheet; save() puts a missing section in
// its place by it.
const std::vector<const char*> kSectionOrder{"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs",
                                             "cellStyles", "dxfs", "tableStyles", "colors", "extLst"};

// The built-in number formats the exports and templates name by their code.
const std::map<std::string, int> kBuiltInFormats{
    {"General", 0}, {"0", 1}, {"0.00", 2}, {"#,##0", 3}, {"#,##0.00", 4}, {"0%", 9}, {"0.00%", 10}, {"@", 49}};

// Collects what pugixml prints; the output comes in pieces, so each is appended.
class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

// The node belongs to `doc` and is valid only as long as that lives. The whitespace flag keeps a
// text of blanks alone when it is an element's only content.
pugi::xml_node parse_record(pugi::xml_document& doc, const std::string& text)
{
    doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    return doc.first_child();
}

// A custom code formats dates when it holds a day, month, year, hour or second outside quoted
// text, escapes and brackets.
bool code_is_date(const std::string& code)
{
    // For example, yyyy-mm-dd is a date at its first letter, while [Red]0.00 and "day "0 are not,
    // since their letters stand in brackets or quotes.
    bool quoted = false;
    int bracket = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\\' || c == '_' || c == '*')
            ++i;
        else if (c == '[')
            ++bracket;
        else if (c == ']')
            bracket = std::max(0, bracket - 1);
        else if (bracket == 0 && std::strchr("dmyhsDMYHS", c) != nullptr)
            return true;
    }
    return false;
}

}

// Printed without indentation or line breaks; this text is also the key by which Section::add
// recognises equal records.
std::string node_text(pugi::xml_node node)
{
    StringWriter writer;
    node.print(writer, "", pugi::format_raw);
    return writer.text;
}

// The index of the record, which is appended when new: with three records a new one gets 3, a
// known one its old place. Equality is that of the text, so the same attributes in another order
// make another record.
int XlsStyles::Section::add(const std::string& record)
{
    auto [it, added] = index.emplace(record, static_cast<int>(records.size()));
    if (added)
        records.push_back(record);
    return it->second;
}

XlsStyles::XlsStyles() { load(kDefaultStyles); }

void XlsStyles::load(const std::string& xml)
{
    pugi::xml_document doc;
    parse_part(doc, xml, u"The workbook's styles");
    if (!doc.child("styleSheet"))
        throw EXLSError(u"The workbook's styles are not readable: they hold no style sheet");
    // Nothing is replaced before this point, so a text without a style sheet leaves the former
    // styles in place.
    m_doc.reset(doc);
    // Remembered results are indexes into the old formats and mean nothing after a load.
    m_edits.clear();
    m_recent.fill({});
    pugi::xml_node root = m_doc.child("styleSheet");
    for (Section* section : {&m_fonts, &m_fills, &m_borders, &m_formats}) {
        section->records.clear();
        section->index.clear();
        for (pugi::xml_node record : root.child(section->name).children(section->item)) {
            // Every record keeps its place, duplicates included: cells refer to them by index.
            std::string text = node_text(record);
            // emplace keeps the first place of a duplicate: records A, B, A stay three, and adding
            // A again answers 0.
            section->index.emplace(text, static_cast<int>(section->records.size()));
            section->records.push_back(text);
        }
        // The section element itself stays with its attributes and its place among the others.
        root.child(section->name).remove_children();
    }
    m_numberFormats.clear();
    for (pugi::xml_node format : root.child("numFmts").children("numFmt"))
        m_numberFormats[format.attribute("numFmtId").as_int()] = format.attribute("formatCode").as_string();
    // A workbook needs at least one of each; missing ones are the defaults.
    if (m_fonts.records.empty())
        m_fonts.add(R"(<font><sz val="11"/><name val="Calibri"/><family val="2"/></font>)");
    // Spreadsheet programs reserve the first two fills for these patterns, so a fill of the user's
    // must start at index 2.
    if (m_fills.records.empty()) {
        m_fills.add(R"(<fill><patternFill patternType="none"/></fill>)");
        m_fills.add(R"(<fill><patternFill patternType="gray125"/></fill>)");
    }
    if (m_borders.records.empty())
        m_borders.add(R"(<border><left/><right/><top/><bottom/><diagonal/></border>)");
    if (m_formats.records.empty())
        m_formats.add(R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)");
}

std::string XlsStyles::save()
{
    pugi::xml_node root = m_doc.child("styleSheet");
    // Gives the section's element emptied, made in its proper place when missing.
    auto section_node = [&](const char* name) {
        pugi::xml_node node = root.child(name);
        if (!node)
            node = ensure_child(root, name, kSectionOrder);
        node.remove_children();
        return node;
    };
    if (!m_numberFormats.empty()) {
        pugi::xml_node node = section_node("numFmts");
        for (const auto& [id, code] : m_numberFormats) {
            pugi::xml_node format = node.append_child("numFmt");
            format.append_attribute("numFmtId") = id;
            format.append_attribute("formatCode") = code.c_str();
        }
        // Removed and put in front again, so the count is the first attribute and matches the
        // records just written.
        node.remove_attribute("count");
        node.prepend_attribute("count") = static_cast<unsigned>(m_numberFormats.size());
    } else {
        root.remove_child("numFmts");
    }
    for (Section* section : {&m_fonts, &m_fills, &m_borders, &m_formats}) {
        pugi::xml_node node = section_node(section->name);
        for (const std::string& record : section->records)
            node.append_buffer(record.data(), record.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
        node.remove_attribute("count");
        node.prepend_attribute("count") = static_cast<unsigned>(section->records.size());
    }
    StringWriter writer;
    m_doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    // The section nodes stay empty between saves: the records are the truth.
    for (Section* section : {&m_fonts, &m_fills, &m_borders, &m_formats})
        root.child(section->name).remove_children();
    root.child("numFmts").remove_children();
    std::string text = writer.text;
    if (text.rfind("<?xml", 0) != 0)
        text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + text;
    return text;
}

// Finds the child or makes it in front of the first element that ranks behind it. With fonts and
// borders present, fills (2) goes before borders (3). Names not in the list rank last, so a listed
// one is put before them.
pugi::xml_node XlsStyles::ensure_child(pugi::xml_node node, const char* name, const std::vector<const char*>& order)
{
    if (pugi::xml_node child = node.child(name))
        return child;
    auto rank = [&](const char* child) {
        for (std::size_t i = 0; i < order.size(); ++i)
            if (std::strcmp(order[i], child) == 0)
                return static_cast<int>(i);
        return static_cast<int>(order.size());
    };
    int own = rank(name);
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && rank(child.name()) > own)
            return node.insert_child_before(name, child);
    return node.append_child(name);
}

// An index out of range, such as the -1 of a cell without a format, becomes 0, which exists since
// load() leaves no list of formats empty.
int XlsStyles::valid_format(int xf) const { return xf >= 0 && xf < format_count() ? xf : 0; }

// Derives a format whose font, fill or border is changed by `edit`, and answers its index. If
// format 3 uses font 1 and the changed font is new as number 4, a copy of format 3 with fontId 4
// is added; format 3 and font 1 stay as they are.
int XlsStyles::edit_part(int xf, Section& part, const char* idAttribute, const char* applyAttribute, const Edit& edit)
{
    pugi::xml_document formatDoc;
    pugi::xml_node format = parse_record(formatDoc, m_formats.records[valid_format(xf)]);
    int id = format.attribute(idAttribute).as_int(0);
    if (id < 0 || id >= static_cast<int>(part.records.size()))
        id = 0;
    pugi::xml_document partDoc;
    pugi::xml_node record = parse_record(partDoc, part.records[id]);
    edit(record);
    int changed = part.add(node_text(record));
    (format.attribute(idAttribute) ? format.attribute(idAttribute) : format.append_attribute(idAttribute)) = changed;
    (format.attribute(applyAttribute) ? format.attribute(applyAttribute) : format.append_attribute(applyAttribute)) = "1";
    return m_formats.add(node_text(format));
}

// A small number for a text, the same at every call: the first text gets 0, the next new one 1.
// Numbers outlive a load, as the table is not cleared there.
std::uint32_t XlsStyles::text_id(std::string_view text)
{
    auto [it, added] = m_texts.emplace(std::string(text), static_cast<std::uint32_t>(m_texts.size()));
    return it->second;
}

// Records never change once added, so what an edit of a format gave stays its answer.
const int* XlsStyles::edited(int xf, unsigned part, std::uint64_t key) const
{
    int format = valid_format(xf);
    // The part goes into the top two bits, so equal keys for a font and a fill stay apart.
    std::uint64_t edit = key ^ std::uint64_t(part) << 62;
    // A slot can be taken over by another edit, hence the comparison of both fields. The pointer
    // answered may point into the slot, so its value must be read before the next lookup.
    RecentEdit& slot = recent(format, edit);
    if (slot.xf == format && slot.key == edit)
        return &slot.result;
    auto it = m_edits.find({format, edit});
    if (it == m_edits.end())
        return nullptr;
    slot = {format, edit, it->second};
    return &it->second;
}

// Stores the result in the full table and in the quick slot; the format is normalised as in
// edited(), or the two would not meet.
int XlsStyles::remember(int xf, unsigned part, std::uint64_t key, int result)
{
    int format = valid_format(xf);
    std::uint64_t edit = key ^ std::uint64_t(part) << 62;
    m_edits.emplace(std::pair{format, edit}, result);
    recent(format, edit) = {format, edit, result};
    return result;
}

// Runs the edit and remembers its result under the key, so equal keys must stand for equal edits.
// Parts 0 to 2 change a record the format refers to; any other changes the format itself.
int XlsStyles::apply(int xf, unsigned part, std::uint64_t key, const Edit& edit)
{
    switch (part) {
    case 0: return remember(xf, part, key, edit_part(xf, m_fonts, "fontId", "applyFont", edit));
    case 1: return remember(xf, part, key, edit_part(xf, m_fills, "fillId", "applyFill", edit));
    case 2: return remember(xf, part, key, edit_part(xf, m_borders, "borderId", "applyBorder", edit));
    default: return remember(xf, part, key, edit_format(xf, edit));
    }
}

int XlsStyles::edit_format(int xf, const Edit& edit)
{
    pugi::xml_document formatDoc;
    pugi::xml_node format = parse_record(formatDoc, m_formats.records[valid_format(xf)]);
    edit(format);
    return m_formats.add(node_text(format));
}

// Takes the id of a built-in code first, then that of a custom code already in the table, and only
// then makes a new one.
int XlsStyles::with_number_format(int xf, const std::string& code)
{
    int id = -1;
    if (auto builtIn = kBuiltInFormats.find(code); builtIn != kBuiltInFormats.end())
        id = builtIn->second;
    for (const auto& [existing, existingCode] : m_numberFormats)
        if (id < 0 && existingCode == code)
            id = existing;
    if (id < 0) {
        // Custom ids start at 164, below which the file format keeps its built-in ones. With 164
        // and 170 in use the next is 171; with only 50 it is 164.
        id = m_numberFormats.empty() ? 164 : std::max(164, m_numberFormats.rbegin()->first + 1);
        m_numberFormats[id] = code;
    }
    return with_format(xf, key(0xFFFF, static_cast<std::uint32_t>(id)), [id](pugi::xml_node format) {
        (format.attribute("numFmtId") ? format.attribute("numFmtId") : format.append_attribute("numFmtId")) = id;
        (format.attribute("applyNumberFormat") ? format.attribute("applyNumberFormat")
                                               : format.append_attribute("applyNumberFormat")) = "1";
    });
}

// Hands the record to `read` as a node of a temporary document, so the callback must copy what it
// needs and not keep the node.
void XlsStyles::read_part(int xf, const Section& part, const char* idAttribute,
                          const std::function<void(pugi::xml_node)>& read) const
{
    pugi::xml_document formatDoc;
    pugi::xml_node format = parse_record(formatDoc, m_formats.records[valid_format(xf)]);
    int id = format.attribute(idAttribute).as_int(0);
    // A reference outside the list falls back to the first record, as in edit_part().
    if (id < 0 || id >= static_cast<int>(part.records.size()))
        id = 0;
    pugi::xml_document partDoc;
    read(parse_record(partDoc, part.records[id]));
}

void XlsStyles::read_font(int xf, const std::function<void(pugi::xml_node)>& read) const { read_part(xf, m_fonts, "fontId", read); }
void XlsStyles::read_fill(int xf, const std::function<void(pugi::xml_node)>& read) const { read_part(xf, m_fills, "fillId", read); }
void XlsStyles::read_border(int xf, const std::function<void(pugi::xml_node)>& read) const
{
    read_part(xf, m_borders, "borderId", read);
}

void XlsStyles::read_format(int xf, const std::function<void(pugi::xml_node)>& read) const
{
    pugi::xml_document formatDoc;
    read(parse_record(formatDoc, m_formats.records[valid_format(xf)]));
}

std::string XlsStyles::number_format(int xf) const
{
    int id = 0;
    read_format(xf, [&](pugi::xml_node format) { id = format.attribute("numFmtId").as_int(0); });
    // The workbook's own table goes first, so a file that gives a built-in id another code gets
    // that code.
    if (auto own = m_numberFormats.find(id); own != m_numberFormats.end())
        return own->second;
    for (const auto& [code, builtIn] : kBuiltInFormats)
        if (builtIn == id)
            return code;
    return id == 14 ? "mm-dd-yy" : "General";
}

bool XlsStyles::is_date_format(int xf) const
{
    int id = 0;
    read_format(xf, [&](pugi::xml_node format) { id = format.attribute("numFmtId").as_int(0); });
    // These built-in ids are dates and times by number alone; a file need not write a code for
    // them.
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    auto own = m_numberFormats.find(id);
    return own != m_numberFormats.end() && code_is_date(own->second);
}

}

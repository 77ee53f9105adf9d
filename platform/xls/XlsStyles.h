#pragma once
// The cell formats of a workbook (its styles part). Fonts, fills, borders and cell formats are
// kept as the XML text of each record, so whatever a record holds survives; a changed format is
// a new record, added once however often it is asked for.

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace xls {

class XlsStyles {
public:
    using Edit = std::function<void(pugi::xml_node)>;

    XlsStyles();
    // Replaces the table by the styles part; EXLSError when it is not well-formed.
    void load(const std::string& xml);
    // The styles part with true counts.
    std::string save();

    int format_count() const { return static_cast<int>(m_formats.records.size()); }
    // The cell format `xf` with its font, fill or border changed by `edit`, or with the format
    // record itself changed (alignment, protection); answers the new format's index.
    int with_font(int xf, const Edit& edit);
    int with_fill(int xf, const Edit& edit);
    int with_border(int xf, const Edit& edit);
    int with_format(int xf, const Edit& edit);
    int with_number_format(int xf, const std::string& code);

    // Read access to the records of the cell format `xf` (an index out of range reads format 0).
    void read_font(int xf, const std::function<void(pugi::xml_node)>& read) const;
    void read_fill(int xf, const std::function<void(pugi::xml_node)>& read) const;
    void read_border(int xf, const std::function<void(pugi::xml_node)>& read) const;
    void read_format(int xf, const std::function<void(pugi::xml_node)>& read) const;
    std::string number_format(int xf) const;
    bool is_date_format(int xf) const;

    // The child `name` of `node`, created in its place among `order` when missing.
    static pugi::xml_node ensure_child(pugi::xml_node node, const char* name, const std::vector<const char*>& order);

private:
    struct Section {
        const char* name;
        const char* item;
        std::vector<std::string> records;
        std::unordered_map<std::string, int> index;
        int add(const std::string& record);
    };

    int edit_part(int xf, Section& part, const char* idAttribute, const char* applyAttribute, const Edit& edit);
    void read_part(int xf, const Section& part, const char* idAttribute, const std::function<void(pugi::xml_node)>& read) const;
    int valid_format(int xf) const;

    pugi::xml_document m_doc;
    Section m_fonts{"fonts", "font", {}, {}};
    Section m_fills{"fills", "fill", {}, {}};
    Section m_borders{"borders", "border", {}, {}};
    Section m_formats{"cellXfs", "xf", {}, {}};
    std::map<int, std::string> m_numberFormats;  // the workbook's own codes by id
};

// The XML text of a node, without formatting.
std::string node_text(pugi::xml_node node);

}

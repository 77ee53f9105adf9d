#pragma once
// The cell formats of a workbook (its styles part). Fonts, fills, borders and cell formats are
// kept as the XML text of each record, so whatever a record holds survives; a changed format is
// a new record, added once however often it is asked for. The part's XML is written at save.
//
// An edit names itself with a key (what it sets, as one number: see `key`), and the format an
// edit of a format gave is remembered under the pair, so a change made to a thousand cells of one
// format reads and writes the records once.

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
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
    // The key of an edit: its kind (a number below 0x10000 the caller chooses, one per setting) and the
    // value it sets. Two edits with one key must make the same change.
    static std::uint64_t key(unsigned kind, std::uint32_t value) { return std::uint64_t(kind) << 32 | value; }
    // A number for the text, the same for the same text, to key edits that set a text.
    std::uint32_t text_id(std::string_view text);

    // The cell format `xf` with its font, fill or border changed by `edit`, or with the format
    // record itself changed (alignment, protection); answers the new format's index. `edit` runs
    // only the first time a format meets the key.
    template <typename F>
    int with_font(int xf, std::uint64_t key, F&& edit) { return with(xf, 0, key, std::forward<F>(edit)); }
    template <typename F>
    int with_fill(int xf, std::uint64_t key, F&& edit) { return with(xf, 1, key, std::forward<F>(edit)); }
    template <typename F>
    int with_border(int xf, std::uint64_t key, F&& edit) { return with(xf, 2, key, std::forward<F>(edit)); }
    template <typename F>
    int with_format(int xf, std::uint64_t key, F&& edit) { return with(xf, 3, key, std::forward<F>(edit)); }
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

    struct EditHash {
        std::size_t operator()(const std::pair<int, std::uint64_t>& k) const
        {
            return std::hash<std::uint64_t>()(k.second * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(k.first));
        }
    };
    // The part a kind of edit changes: 0 fonts, 1 fills, 2 borders, 3 the format itself. An edit
    // already met is answered before its function is wrapped.
    template <typename F>
    int with(int xf, unsigned part, std::uint64_t key, F&& edit)
    {
        const int* known = edited(xf, part, key);
        return known ? *known : apply(xf, part, key, Edit(std::forward<F>(edit)));
    }
    int apply(int xf, unsigned part, std::uint64_t key, const Edit& edit);
    const int* edited(int xf, unsigned part, std::uint64_t key) const;
    int remember(int xf, unsigned part, std::uint64_t key, int result);
    int edit_part(int xf, Section& part, const char* idAttribute, const char* applyAttribute, const Edit& edit);
    int edit_format(int xf, const Edit& edit);
    void read_part(int xf, const Section& part, const char* idAttribute, const std::function<void(pugi::xml_node)>& read) const;
    int valid_format(int xf) const;

    // The edits met last, in front of m_edits: a run of cells formatted alike asks the same few
    // questions over and over.
    struct RecentEdit {
        int xf{-1};
        std::uint64_t key{0};
        int result{0};
    };
    static constexpr std::size_t kRecentEdits = 256;
    RecentEdit& recent(int xf, std::uint64_t key) const
    {
        // The top eight bits of the mixed key pick the slot.
        static_assert(kRecentEdits == 1u << 8);
        return m_recent[(key * 0x9E3779B97F4A7C15ull + std::uint64_t(xf) * 0xC2B2AE3D27D4EB4Full) >> 56];
    }

    pugi::xml_document m_doc;
    Section m_fonts{"fonts", "font", {}, {}};
    Section m_fills{"fills", "fill", {}, {}};
    Section m_borders{"borders", "border", {}, {}};
    Section m_formats{"cellXfs", "xf", {}, {}};
    std::map<int, std::string> m_numberFormats;  // the workbook's own codes by id
    std::unordered_map<std::pair<int, std::uint64_t>, int, EditHash> m_edits;  // (format, part + key) -> format
    std::unordered_map<std::string, std::uint32_t> m_texts;
    mutable std::array<RecentEdit, kRecentEdits> m_recent{};
};

// The XML text of a node, without formatting.
std::string node_text(pugi::xml_node node);

}

/*
 * Turns a filter text into terms and builds from them the rows of a filtered view. filter_groups
 * drives the work: filter_tokens cuts the text at each ';', every token becomes a FilterTerm, and
 * its matches decides which groups go into a row or which rows stay. Range bounds and group names
 * go through the same integer scan, so both are read alike. The rows point at the caller's groups
 * and own none of them.
 */
#include "parameters/FilterTerm.h"

#include "core/Utils.h"
#include "parameters/Group.h"
#include "parameters/GroupList.h"

#include <climits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace {

bool is_c_space(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The integer at the start of `text`, read as a "%d" scan reads it: white space skipped, an
// optional sign, then decimal digits. Nothing when no digit follows or the number leaves the
// 32-bit range. `blank` tells whether the text held nothing but white space.
std::optional<std::int32_t> leading_int(std::u16string_view text, bool& blank)
{
    // The scan stops at the first character after the digits and ignores the rest, so " -12 mm"
    // gives -12. A lone sign gives nothing, yet does not count as blank.
    std::size_t i = 0;
    while (i < text.size() && is_c_space(text[i]))
        ++i;
    blank = i == text.size();
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    if (i == text.size() || text[i] < u'0' || text[i] > u'9')
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // One past INT_MAX passes here because the sign is applied later: -2147483648 needs it,
        // and without a sign the last check refuses it. Stopping at once also keeps a long run of
        // digits from overflowing the 64-bit value.
        if (value > static_cast<std::int64_t>(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The sum of 32-bit counts as the row keeps it, wrapping as 32-bit numbers do.
std::int32_t add_count(std::int32_t sum, std::uint64_t count)
{
    // Added as unsigned numbers, where wrapping is defined: 2147483647 plus 1 gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum) + static_cast<std::uint32_t>(count));
}

}

FilterTerm::FilterTerm(const UnicodeString& token)
{
    const std::u16string& text = token.str();
    const bool range = text.size() >= 5 && text.front() == u'[' && text.back() == u']' && text.find(u'-') != std::u16string::npos;
    if (!range) {
        m_pattern = utils::createRegex(text, false, false);
        return;
    }
    m_range = true;
    // For "[3-12]" this is "3-12": the low scan stops at the '-' with 3, and the high scan starts
    // after the first '-' and gives 12. If either fails, m_readable stays false.
    const std::u16string_view inner = std::u16string_view(text).substr(1, text.size() - 2);
    bool blank = false;
    const std::optional<std::int32_t> low = leading_int(inner, blank);
    const std::optional<std::int32_t> high = leading_int(inner.substr(inner.find(u'-') + 1), blank);
    if (low && high) {
        m_low = *low;
        m_high = *high;
        m_readable = true;
    }
}

bool FilterTerm::matches(const Group& group) const { return !group.uncategorized && matches(group.name); }

bool FilterTerm::matches(const UnicodeString& name) const
{
    if (!m_range)
        return m_pattern != nullptr && boost::u32regex_match(name.c_str(), *m_pattern);
    if (!m_readable)
        return false;
    bool blank = false;
    const std::optional<std::int32_t> value = leading_int(name.str(), blank);
    // "12 mm" counts as 12 and an empty name as 0, so "[0-5]" takes an empty name but not "abc".
    const std::int32_t number = value ? *value : 0;
    if (!value && !blank)
        return false;
    return m_low <= number && number <= m_high;
}

std::vector<UnicodeString> filter_tokens(const UnicodeString& text)
{
    std::vector<UnicodeString> tokens;
    const std::u16string& all = text.str();
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(u';', start);
        if (end == std::u16string::npos)
            end = all.size();
        UnicodeString token = UnicodeString(all.substr(start, end - start)).Trim();
        if (!token.IsEmpty())
            tokens.push_back(std::move(token));
        start = end + 1;
    }
    return tokens;
}

bool filter_groups(GroupList& groups, const UnicodeString& text, bool merge, std::vector<FilteredGroups>& rows)
{
    rows.clear();
    std::vector<FilterTerm> terms;
    const std::vector<UnicodeString> tokens = filter_tokens(text);
    for (const UnicodeString& token : tokens)
        terms.emplace_back(token);
    if (terms.empty())
        return false;

    if (merge) {
        for (std::size_t t = 0; t < terms.size(); ++t) {
            FilteredGroups row;
            row.name = tokens[t];
            // The set drops repeated infos and orders them: "B", "A", "B" are joined as "A; B".
            std::set<UnicodeString> infos;
            for (Group* group : groups) {
                if (!terms[t].matches(*group))
                    continue;
                row.groups.push_back(group);
                row.count = add_count(row.count, group->count());
                infos.insert(group->info);
            }
            for (const UnicodeString& info : infos) {
                if (!info.IsEmpty())
                    row.info += (row.info.IsEmpty() ? u"" : u"; ") + info;
            }
            rows.push_back(std::move(row));
        }
        return true;
    }

    // Each row starts as unmatched, every term clears the flag on the rows it matches, and rows
    // still flagged at the end are dropped. So the rows keep the order of the groups, not of the
    // terms, and a group that two terms match gives one row.
    for (Group* group : groups) {
        if (group->uncategorized)
            continue;
        FilteredGroups row;
        row.name = group->name;
        row.info = group->info;
        row.groups.push_back(group);
        row.count = static_cast<std::int32_t>(group->count());
        row.unmatched = true;
        rows.push_back(std::move(row));
    }
    for (const FilterTerm& term : terms) {
        for (FilteredGroups& row : rows) {
            if (row.unmatched && (term.isRange() ? term.matches(*row.groups.front()) : term.matches(row.name)))
                row.unmatched = false;
        }
    }
    std::erase_if(rows, [](const FilteredGroups& row) { return row.unmatched; });
    return true;
}

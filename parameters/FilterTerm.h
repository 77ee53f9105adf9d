#pragma once
// The filter language of the values window: a text of terms separated by ";", each an integer
// range "[a-b]" or a wildcard pattern, that narrows a parameter's groups to those a term matches,
// or merges the groups of each term into one row.

#include "platform/vcl/UnicodeString.h"

#include <boost/regex/icu.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class Group;
class GroupList;

// One row of the filtered view: the groups it stands for, in the parameter's order.
struct FilteredGroups {
    UnicodeString name;
    UnicodeString info;
    std::vector<Group*> groups;
    std::int32_t count{0};
    bool selected{false};
    // Set while the narrowing filter has not yet found a term that matches the row.
    bool unmatched{false};
};

// One term of a filter text. A token of at least 5 characters in "[" and "]" with a "-" in it is
// a range, its bounds read as "%d" reads them (a bound that cannot be read matches nothing); any
// other token is a pattern ("*" any run, "?" one character, case ignored) that must match a whole
// name.
class FilterTerm {
public:
    explicit FilterTerm(const UnicodeString& token);

    bool isRange() const { return m_range; }

    // The uncategorized group is never matched.
    bool matches(const Group& group) const;
    // A range reads the number at the start of the name: a name of white space alone is 0, one
    // that begins with anything but a number never matches.
    bool matches(const UnicodeString& name) const;

private:
    bool m_range{false};
    bool m_readable{false};
    std::int32_t m_low{0};
    std::int32_t m_high{0};
    std::unique_ptr<boost::u32regex> m_pattern;
};

// The trimmed, non-empty pieces of the text between its ";" separators, in order.
std::vector<UnicodeString> filter_tokens(const UnicodeString& text);

// The rows of the filtered view of `groups` by `text`: with `merge` one row per token, with the
// groups it matches (also none); else one row per group that any token matches, the
// uncategorized group left out. False, with no rows, when the text holds no token.
bool filter_groups(GroupList& groups, const UnicodeString& text, bool merge, std::vector<FilteredGroups>& rows);

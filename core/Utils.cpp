/*
 * Fills a caller's list with the host's selected ids and translates a wildcard search text into a
 * compiled expression; the two functions share no state. The translation walks the UTF-16 units
 * once, then adds word boundaries and last the anchors, so "a.b*" becomes ^a\.b.*?$.
 */
#include "core/Utils.h"

#include "host/ViewerApi.h"

#include <string_view>

namespace utils {

void getSelected(viewer::PluginHandle handle, std::vector<std::uint64_t>& ids)
{
    ids.clear();
    // With no buffer the call only yields the count, which sizes the list for the second call.
    std::uint32_t count = viewer::get_selected(handle, nullptr, 0);
    if (count == 0)
        return;
    ids.resize(count);
    std::uint32_t filled = viewer::get_selected(handle, ids.data(), count);
    // The selection cannot grow between the two calls, but never keep slots the host left empty.
    if (filled < count)
        ids.resize(filled);
}

std::unique_ptr<boost::u32regex> createRegex(const std::u16string& text, bool matchCase, bool wholeWord)
{
    std::u16string_view search(text);
    search = search.substr(0, search.find(u'\0'));

    // "?" and "*" are absent because they are wildcards, handled by later branches.
    constexpr std::u16string_view kEscaped = u"[\\^$.|+()]-{}";
    std::u16string pattern;
    for (size_t i = 0; i < search.size(); ++i) {
        char16_t c = search[i];
        bool high = c >= 0xD800 && c <= 0xDBFF;
        bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < search.size() && search[i + 1] >= 0xDC00 && search[i + 1] <= 0xDFFF) {
            pattern += c;
            // The extra step consumes the low half, so the next pass does not take it for a stray.
            pattern += search[++i];
        } else if (high || low) {
            // The expression is built from code points, and a stray half of a pair is none.
            pattern += u'\uFFFD';
        } else if (kEscaped.find(c) != std::u16string_view::npos) {
            pattern += u'\\';
            pattern += c;
        } else if (c == u'?') {
            pattern += u'.';
        } else if (c == u'*') {
            pattern += u".*?";
        } else if (c == u' ' || c == u'\t' || c == u'\u00A0') {
            pattern += u"\\s";
        } else {
            pattern += c;
        }
    }
    if (wholeWord)
        pattern = u"\\b" + pattern + u"\\b";
    pattern = u"^" + pattern + u"$";

    auto flags = boost::regex_constants::perl | boost::regex_constants::no_except;
    if (!matchCase)
        flags |= boost::regex_constants::icase;
    // With no_except a failed compilation shows in the object's status, not as a Boost.Regex
    // exception.
    return std::make_unique<boost::u32regex>(boost::make_u32regex(pattern.c_str(), flags));
}

}

#pragma once
// Small helpers of the plug-in: reading the host's selection and turning search texts into
// regular expressions.

#include "host/ViewerTypes.h"

#include <boost/regex/icu.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace utils {

// Replaces `ids` by the host's selected objects, in the host's order; empty when nothing is
// selected or the host does not answer.
void getSelected(viewer::PluginHandle handle, std::vector<std::uint64_t>& ids);

// The expression that matches whole values against a search text with wildcards: "*" any run of
// characters, "?" any one character, a blank, tab or no-break space any white space; every other
// character stands for itself. `wholeWord` adds word boundaries; without `matchCase` letters match
// in either case. The text is read up to its first NUL; half a surrogate pair stands for U+FFFD. Expressions work on Unicode code points:
// match UTF-16 values with boost::u32regex_match.
std::unique_ptr<boost::u32regex> createRegex(const std::u16string& text, bool matchCase, bool wholeWord);

}

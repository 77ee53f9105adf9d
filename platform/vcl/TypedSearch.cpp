#include "platform/vcl/TypedSearch.h"

#include "platform/vcl/SysUtils.h"
#include "platform/win/Clock.h"

namespace {

// Every character of the text is its first, in any case.
bool one_letter_repeated(const UnicodeString& text)
{
    const UnicodeString upper = AnsiUpperCase(text);
    for (int i = 2; i <= upper.Length(); ++i) {
        if (upper[i] != upper[1])
            return false;
    }
    return true;
}

}

int TypedSearch::type(char16_t letter, int selected, int count, const std::function<UnicodeString(int)>& item)
{
    const std::uint64_t now = GetTickCount64();
    const bool goes_on = !m_typed.IsEmpty() && now - m_last < kPause;
    if (letter == u' ' && !goes_on)
        return -1;
    m_typed = goes_on ? m_typed + UnicodeString(letter) : UnicodeString(letter);
    m_last = now;
    if (count <= 0)
        return -1;
    // A letter repeated looks for the next item that begins with it; a longer text may still name
    // the selected item, which it is searched from.
    const bool steps = one_letter_repeated(m_typed);
    const UnicodeString wanted = AnsiUpperCase(steps ? m_typed.SubString(1, 1) : m_typed);
    const int from = selected < 0 ? 0 : steps ? selected + 1 : selected;
    for (int step = 0; step < count; ++step) {
        const int index = (from + step) % count;
        if (AnsiUpperCase(item(index).SubString(1, wanted.Length())) == wanted)
            return index;
    }
    return -1;
}

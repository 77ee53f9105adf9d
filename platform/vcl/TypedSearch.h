#pragma once
// The search of a list by what is typed into it, as the system's lists search: the letters typed
// in quick succession make one text, and the item chosen is the first, from the selected one on
// and round the end, that begins with it in any case; a pause starts a new text. One letter typed
// again and again steps to the next item that begins with it. The pause is read on the platform
// clock, so a virtual clock in tests moves it on.

#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <functional>

class TypedSearch {
public:
    // The pause after which a typed letter starts a new text, in milliseconds: about a second, as
    // the system waits.
    static constexpr std::uint64_t kPause = 1000;

    // Takes the character typed now and answers the item it names among `count` items, the item
    // `selected` (-1 for none) selected: -1 when no item begins with the text. A blank that would
    // start a new text is no search and answers -1 without being kept.
    int type(char16_t letter, int selected, int count, const std::function<UnicodeString(int)>& item);
    // Forgets the text typed so far: the next letter starts a new one.
    void reset() { m_typed = UnicodeString(); }

private:
    UnicodeString m_typed;
    std::uint64_t m_last{0};
};

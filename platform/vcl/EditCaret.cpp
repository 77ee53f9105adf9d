/*
 * Keeps an anchor and a caret as the user selects, edits and moves through a text held by the
 * caller. Editing methods return the new text, which the caller must store, and first clamp both
 * positions because the text may have shrunk since the last call.
 */
#include "platform/vcl/EditCaret.h"

#include "platform/win/Input.h"

#include <cstdlib>

void EditCaret::select(int start, int length, int textLength)
{
    m_anchor = std::clamp(start, 0, textLength);
    // The end is counted from the unclamped start: select(-2, 5, 10) selects 0 to 3, not 0 to 5.
    m_caret = std::clamp(start + std::max(length, 0), m_anchor, textLength);
}

void EditCaret::clamp(int textLength)
{
    m_anchor = std::clamp(m_anchor, 0, textLength);
    m_caret = std::clamp(m_caret, 0, textLength);
}

UnicodeString EditCaret::replace(const UnicodeString& text, const UnicodeString& with)
{
    clamp(text.Length());
    std::u16string result = text.str();
    int start = SelStart();
    result.replace(static_cast<size_t>(start), static_cast<size_t>(SelLength()), with.str());
    m_anchor = m_caret = start + with.Length();
    return UnicodeString(std::move(result));
}

UnicodeString EditCaret::erase_back(const UnicodeString& text)
{
    clamp(text.Length());
    if (SelLength() == 0) {
        if (m_caret == 0)
            return text;
        // Selecting the one character to remove lets replace do the deletion and place the caret
        // at its start.
        m_anchor = m_caret - 1;
    }
    return replace(text, UnicodeString());
}

UnicodeString EditCaret::erase_forward(const UnicodeString& text)
{
    clamp(text.Length());
    if (SelLength() == 0) {
        if (m_caret == text.Length())
            return text;
        m_anchor = m_caret + 1;
    }
    return replace(text, UnicodeString());
}

bool EditCaret::move(int key, bool extend, int textLength)
{
    clamp(textLength);
    int to = m_caret;
    switch (key) {
    case VK_LEFT:
        // Without Shift, a selection collapses to its start.
        to = !extend && SelLength() > 0 ? SelStart() : std::max(m_caret - 1, 0);
        break;
    case VK_RIGHT:
        to = !extend && SelLength() > 0 ? SelStart() + SelLength() : std::min(m_caret + 1, textLength);
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = textLength;
        break;
    default:
        return false;
    }
    // The anchor stays put when extending, so the selection grows or shrinks around it.
    m_caret = to;
    if (!extend)
        m_anchor = to;
    return true;
}

#pragma once
// The caret and selection of a text the user edits (an edit, a combo box's edit part): an anchor
// and a caret position between characters, 0-based. The selection lies between them.

#include "platform/vcl/UnicodeString.h"

#include <algorithm>

class EditCaret {
public:
    int SelStart() const { return std::min(m_anchor, m_caret); }
    int SelLength() const { return std::abs(m_caret - m_anchor); }
    int Caret() const { return m_caret; }
    // Selects `length` characters from `start`, both clamped to the text; the caret at the end.
    void select(int start, int length, int textLength);
    void select_all(int textLength) { select(0, textLength, textLength); }
    // Keeps the positions inside a text that became shorter.
    void clamp(int textLength);

    // The text with the selection replaced by `with`; the caret goes after what was put in.
    UnicodeString replace(const UnicodeString& text, const UnicodeString& with);
    // Backspace: the selection, else the character before the caret, goes; unchanged at the start.
    UnicodeString erase_back(const UnicodeString& text);
    // Delete: the selection, else the character after the caret, goes.
    UnicodeString erase_forward(const UnicodeString& text);
    // Left, Right, Home and End (VK_ codes) move the caret, extending the selection with Shift;
    // false for another key.
    bool move(int key, bool extend, int textLength);

private:
    int m_anchor{0};
    int m_caret{0};
};

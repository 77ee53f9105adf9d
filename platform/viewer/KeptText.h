#pragma once
// A short text kept once for the whole program: the names of properties and property sets
// (UTF-16), units and entity types (8-bit). Every object hands out the same pointer for the same
// name, as the viewer does, and a kept text costs its holder one pointer. It compares and reads as
// the text it holds.

#include <string>
#include <string_view>

namespace talmera {

template <typename Char>
class KeptText {
public:
    using String = std::basic_string<Char>;
    using View = std::basic_string_view<Char>;

    // The empty text.
    KeptText();
    KeptText(View text);
    KeptText(const String& text) : KeptText(View(text)) {}
    KeptText(const Char* text) : KeptText(View(text)) {}

    const String& str() const { return *m_text; }
    // Valid for as long as the program runs.
    const Char* c_str() const { return m_text->c_str(); }
    bool empty() const { return m_text->empty(); }
    operator const String&() const { return *m_text; }
    operator View() const { return *m_text; }

    friend bool operator==(const KeptText& a, const KeptText& b) { return a.m_text == b.m_text; }
    friend bool operator==(const KeptText& a, View b) { return *a.m_text == b; }
    friend bool operator==(const KeptText& a, const String& b) { return *a.m_text == b; }
    friend bool operator==(const KeptText& a, const Char* b) { return *a.m_text == b; }

private:
    const String* m_text;
};

extern template class KeptText<char16_t>;
extern template class KeptText<char>;

using PropertyName = KeptText<char16_t>;
using PropertyUnit = KeptText<char>;
using EntityType = KeptText<char>;

}

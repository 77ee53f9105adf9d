/*
 * Keeps a single copy of each distinct text, which is what lets two KeptText objects compare by
 * pointer alone. Empty texts bypass the set and its lock: both constructors point them at kEmpty.
 */
#include "platform/viewer/KeptText.h"

#include <functional>
#include <mutex>
#include <unordered_set>

namespace talmera {

namespace {

template <typename Char>
const std::basic_string<Char> kEmpty;

template <typename Char>
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::basic_string_view<Char> text) const
    {
        return std::hash<std::basic_string_view<Char>>()(text);
    }
};

// Never shrinks and is never destroyed: the pointers it hands out stay valid to the very end.
template <typename Char>
const std::basic_string<Char>* kept(std::basic_string_view<Char> text)
{
    using Set = std::unordered_set<std::basic_string<Char>, TextHash<Char>, std::equal_to<>>;
    static std::mutex mutex;
    static auto* texts = new Set();
    std::lock_guard lock(mutex);
    auto it = texts->find(text);
    if (it == texts->end())
        it = texts->emplace(text).first;
    // An unordered_set does not move its elements when it grows, so the address survives later
    // insertions.
    return &*it;
}

}

template <typename Char>
KeptText<Char>::KeptText() : m_text(&kEmpty<Char>)
{
}

template <typename Char>
KeptText<Char>::KeptText(View text) : m_text(text.empty() ? &kEmpty<Char> : kept(text))
{
}

// The header declares these two extern, so their constructors must be instantiated here.
template class KeptText<char16_t>;
template class KeptText<char>;

}

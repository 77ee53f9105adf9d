/*
 * Keeps texts paired with object pointers in one vector, and layers sorting and case rules on top.
 * Changes to the texts end in changed(), which raises OnChange unless an update is open; objects
 * are swapped silently. TStringList reaches the vector only through the base's methods: it finds a
 * place with Find, then hands it to insert_item. The binary search in Find needs the order that
 * CompareStrings gives, so turning sorting on, or changing the case rule of a sorted list, sorts
 * the texts again at once.
 */
#include "platform/vcl/TStrings.h"

#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/CodePages.h"

#include <algorithm>

void TStrings::check(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
}

void TStrings::changed()
{
    if (m_update_count == 0 && OnChange)
        OnChange(this);
}

UnicodeString TStrings::Strings(int index) const
{
    check(index);
    return m_items[size_t(index)].first;
}

void TStrings::SetStrings(int index, const UnicodeString& text)
{
    check(index);
    if (m_items[size_t(index)].first == text)
        return;
    m_items[size_t(index)].first = text;
    changed();
}

TObject* TStrings::Objects(int index) const
{
    check(index);
    return m_items[size_t(index)].second;
}

void TStrings::SetObjects(int index, TObject* object)
{
    check(index);
    m_items[size_t(index)].second = object;
}

// Goes through the virtual AddObject, so in a sorted TStringList the text lands in order rather
// than at the end.
int TStrings::Add(const UnicodeString& text) { return AddObject(text, nullptr); }

int TStrings::AddObject(const UnicodeString& text, TObject* object)
{
    m_items.emplace_back(text, object);
    changed();
    return Count() - 1;
}

void TStrings::Insert(int index, const UnicodeString& text)
{
    // Count() itself is allowed here, unlike in check(): it appends.
    if (index < 0 || index > Count())
        throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
    insert_item(index, text, nullptr);
}

void TStrings::insert_item(int index, const UnicodeString& text, TObject* object)
{
    if (index < 0 || index > Count())
        throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
    m_items.insert(m_items.begin() + index, {text, object});
    changed();
}

void TStrings::sort_items(const std::function<bool(const UnicodeString&, const UnicodeString&)>& less)
{
    // Each pair moves as a whole, so an object stays with its text.
    std::stable_sort(m_items.begin(), m_items.end(), [&less](const auto& a, const auto& b) { return less(a.first, b.first); });
    changed();
}

void TStrings::Delete(int index)
{
    check(index);
    m_items.erase(m_items.begin() + index);
    changed();
}

void TStrings::Clear()
{
    // An empty list raises no OnChange.
    if (m_items.empty())
        return;
    m_items.clear();
    changed();
}

int TStrings::IndexOf(const UnicodeString& text) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[size_t(i)].first == text)
            return i;
    }
    return -1;
}

UnicodeString TStrings::Text() const
{
    std::u16string text;
    for (const auto& item : m_items)
        text += item.first.str() + u"\r\n";
    return UnicodeString(std::move(text));
}

void TStrings::SaveToFile(const UnicodeString& fileName) const
{
    std::string bytes = win::utf16_to_ansi(Text().str());
    TMemoryStream file;
    file.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    file.SaveToFile(fileName);
}

void TStrings::SetText(const UnicodeString& text)
{
    BeginUpdate();
    m_items.clear();
    const std::u16string& s = text.str();
    size_t start = 0;
    // Each pass takes one line up to the next break. "a\r\n\r\nb\n" gives "a", "" and "b": CR LF
    // counts as one break, an empty line is kept, and a break at the very end adds no empty text.
    while (start < s.size()) {
        size_t end = s.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos)
            end = s.size();
        m_items.emplace_back(UnicodeString(s.substr(start, end - start)), nullptr);
        if (end < s.size() && s[end] == u'\r' && end + 1 < s.size() && s[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    // The count must drop first, since changed() is silent while it is above zero; inside a
    // caller's own BeginUpdate it stays silent.
    EndUpdate();
    changed();
}

void TStrings::EndUpdate()
{
    // A call without a matching BeginUpdate leaves the count at zero.
    if (m_update_count > 0)
        --m_update_count;
}

void TStrings::Assign(const TPersistent& source)
{
    if (auto* other = dynamic_cast<const TStrings*>(&source)) {
        if (other == this)
            return;
        // The pairs are copied with their pointers, so both lists then refer to the same objects.
        m_items = other->m_items;
        changed();
    }
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    m_sorted = sorted;
    if (m_sorted)
        sort_items([this](const UnicodeString& a, const UnicodeString& b) { return CompareStrings(a, b) < 0; });
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == m_case_sensitive)
        return;
    m_case_sensitive = caseSensitive;
    if (m_sorted)
        sort_items([this](const UnicodeString& a, const UnicodeString& b) { return CompareStrings(a, b) < 0; });
}

int TStringList::CompareStrings(const UnicodeString& a, const UnicodeString& b) const
{
    int order = m_case_sensitive ? a.str().compare(b.str()) : AnsiLowerCase(a).str().compare(AnsiLowerCase(b).str());
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool TStringList::Find(const UnicodeString& text, int& index) const
{
    if (!m_sorted) {
        for (index = 0; index < Count(); ++index) {
            if (CompareStrings(Strings(index), text) == 0)
                return true;
        }
        return false;
    }
    // Looks for the first text not below the wanted one. With a, c, e and a search for d, low and
    // high go 0,3 then 2,3 then 2,2: index 2, not found. Among equal texts it stops at the first.
    int low = 0;
    int high = Count();
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (CompareStrings(Strings(middle), text) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    index = low;
    return low < Count() && CompareStrings(Strings(low), text) == 0;
}

int TStringList::AddObject(const UnicodeString& text, TObject* object)
{
    if (!m_sorted)
        return TStrings::AddObject(text, object);
    int index = 0;
    Find(text, index);
    // After the equal ones, so that equal texts keep the order they came in.
    while (index < Count() && CompareStrings(Strings(index), text) == 0)
        ++index;
    insert_item(index, text, object);
    return index;
}

void TStringList::Insert(int index, const UnicodeString& text)
{
    if (m_sorted)
        throw EListError(u"Operation not allowed on sorted list");
    TStrings::Insert(index, text);
}

int TStringList::IndexOf(const UnicodeString& text) const
{
    int index = 0;
    return Find(text, index) ? index : -1;
}

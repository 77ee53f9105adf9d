#include "platform/vcl/TStrings.h"

#include "platform/vcl/SysUtils.h"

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

int TStrings::Add(const UnicodeString& text) { return AddObject(text, nullptr); }

int TStrings::AddObject(const UnicodeString& text, TObject* object)
{
    m_items.emplace_back(text, object);
    changed();
    return Count() - 1;
}

void TStrings::Insert(int index, const UnicodeString& text)
{
    if (index < 0 || index > Count())
        throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
    m_items.insert(m_items.begin() + index, {text, nullptr});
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

void TStrings::SetText(const UnicodeString& text)
{
    BeginUpdate();
    m_items.clear();
    const std::u16string& s = text.str();
    size_t start = 0;
    while (start < s.size()) {
        size_t end = s.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos)
            end = s.size();
        m_items.emplace_back(UnicodeString(s.substr(start, end - start)), nullptr);
        if (end < s.size() && s[end] == u'\r' && end + 1 < s.size() && s[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    EndUpdate();
    changed();
}

void TStrings::EndUpdate()
{
    if (m_update_count > 0)
        --m_update_count;
}

void TStrings::Assign(const TPersistent& source)
{
    if (auto* other = dynamic_cast<const TStrings*>(&source)) {
        if (other == this)
            return;
        m_items = other->m_items;
        changed();
    }
}

#pragma once
// A list of texts, each with an optional object; TStringList is the plain list.

#include "platform/vcl/Events.h"
#include "platform/vcl/TPersistent.h"
#include "platform/vcl/UnicodeString.h"

#include <functional>
#include <utility>
#include <vector>

class TStrings : public TPersistent {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    // Indexes outside 0..Count()-1 raise EListError.
    UnicodeString Strings(int index) const;
    void SetStrings(int index, const UnicodeString& text);
    TObject* Objects(int index) const;
    void SetObjects(int index, TObject* object);

    int Add(const UnicodeString& text);
    virtual int AddObject(const UnicodeString& text, TObject* object);
    virtual void Insert(int index, const UnicodeString& text);
    void Delete(int index);
    virtual void Clear();
    // The first index of the text (exact match), or -1.
    virtual int IndexOf(const UnicodeString& text) const;

    // The texts joined by line breaks, each line ended by one.
    UnicodeString Text() const;
    // Splits at CR LF, LF or CR.
    void SetText(const UnicodeString& text);
    // Writes Text() in the ANSI code page (Windows-1250, '?' for what it cannot hold), without a
    // byte-order mark; a file that cannot be created raises EFCreateError.
    void SaveToFile(const UnicodeString& fileName) const;

    void BeginUpdate() { ++m_update_count; }
    void EndUpdate();

    void Assign(const TPersistent& source) override;

    TNotifyEvent OnChange;

protected:
    // Inserts without checks beyond the index's range.
    void insert_item(int index, const UnicodeString& text, TObject* object);
    // Orders the texts (stable) by `less`.
    void sort_items(const std::function<bool(const UnicodeString&, const UnicodeString&)>& less);

private:
    void check(int index) const;
    void changed();

    std::vector<std::pair<UnicodeString, TObject*>> m_items;
    int m_update_count{0};
};

// A string list that can keep its texts sorted; compares without regard to case unless
// CaseSensitive is set.
class TStringList : public TStrings {
public:
    bool Sorted() const { return m_sorted; }
    // Sorting sorts the texts at once; Add then inserts in order.
    void SetSorted(bool sorted);
    bool CaseSensitive() const { return m_case_sensitive; }
    void SetCaseSensitive(bool caseSensitive);

    // True with the index of the text; otherwise false with the index where it would be inserted
    // (in a sorted list; an unsorted one is searched from the start and answers Count()).
    bool Find(const UnicodeString& text, int& index) const;
    // In order when sorted.
    int AddObject(const UnicodeString& text, TObject* object) override;
    // A sorted list raises EListError.
    void Insert(int index, const UnicodeString& text) override;
    // By CompareStrings.
    int IndexOf(const UnicodeString& text) const override;

protected:
    // Negative, zero or positive; by the CaseSensitive rule.
    virtual int CompareStrings(const UnicodeString& a, const UnicodeString& b) const;

private:
    bool m_sorted{false};
    bool m_case_sensitive{false};
};

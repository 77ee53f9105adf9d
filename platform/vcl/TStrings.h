#pragma once
// A list of texts, each with an optional object; TStringList is the plain list.

#include "platform/vcl/Events.h"
#include "platform/vcl/TPersistent.h"
#include "platform/vcl/UnicodeString.h"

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
    int AddObject(const UnicodeString& text, TObject* object);
    void Insert(int index, const UnicodeString& text);
    void Delete(int index);
    void Clear();
    // The first index of the text (exact match), or -1.
    int IndexOf(const UnicodeString& text) const;

    // The texts joined by line breaks, each line ended by one.
    UnicodeString Text() const;
    // Splits at CR LF, LF or CR.
    void SetText(const UnicodeString& text);

    void BeginUpdate() { ++m_update_count; }
    void EndUpdate();

    void Assign(const TPersistent& source) override;

    TNotifyEvent OnChange;

private:
    void check(int index) const;
    void changed();

    std::vector<std::pair<UnicodeString, TObject*>> m_items;
    int m_update_count{0};
};

class TStringList : public TStrings {};

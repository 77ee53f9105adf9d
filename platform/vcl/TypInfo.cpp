/*
 * Holds the lookups behind published properties: between a value and its identifier, and from a
 * name to a property along a chain of inherited lists. Lookups by name ignore case through
 * same_name, while those by value compare exactly. Results are mostly pointers into the tables,
 * not copies, so the tables must outlive their use.
 */
#include "platform/vcl/TypInfo.h"

#include "platform/vcl/TColor.h"

namespace {

// Folds only the letters A to Z, independent of the locale; other bytes must match exactly.
// "CLRED" equals "clRed".
bool same_name(std::string_view a, const char* b)
{
    std::string_view other(b);
    if (a.size() != other.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
        char y = other[i] >= 'A' && other[i] <= 'Z' ? char(other[i] + 32) : other[i];
        if (x != y)
            return false;
    }
    return true;
}

}

// If two entries share a value, the first one gives the name. Null tells the caller to fall back
// to the number.
const char* TPropInfo::IdentOf(std::int64_t value) const
{
    for (const TIdentMapEntry& entry : Idents) {
        if (entry.Value == value)
            return entry.Name;
    }
    return nullptr;
}

// An empty result means an unknown name, which keeps it distinct from a name whose value is 0.
std::optional<std::int64_t> TPropInfo::ValueOf(std::string_view name) const
{
    for (const TIdentMapEntry& entry : Idents) {
        if (same_name(name, entry.Name))
            return entry.Value;
    }
    return std::nullopt;
}

// The inherited list is kept by pointer and must outlive this one.
TPropList::TPropList(const TPropList* inherited, std::vector<TPropInfo> own)
    : m_inherited(inherited), m_own(std::move(own))
{
}

// Ancestors' properties come first, and a name declared again in a derived list appears twice. The
// pointers refer to the elements of each m_own.
std::vector<const TPropInfo*> TPropList::All() const
{
    std::vector<const TPropInfo*> all = m_inherited != nullptr ? m_inherited->All() : std::vector<const TPropInfo*>{};
    for (const TPropInfo& property : m_own)
        all.push_back(&property);
    return all;
}

// Own properties are searched before inherited ones, so a redeclared name yields the most derived
// entry, unlike the order in All.
const TPropInfo* TPropList::Find(std::string_view name) const
{
    for (const TPropInfo& property : m_own) {
        if (same_name(name, property.Name))
            return &property;
    }
    return m_inherited != nullptr ? m_inherited->Find(name) : nullptr;
}

const TIdentMap& ColorIdents()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const TIdentMap idents{
        {clBlack, "clBlack"},
        {clMaroon, "clMaroon"},
        {clGreen, "clGreen"},
        {clOlive, "clOlive"},
        {clNavy, "clNavy"},
        {clPurple, "clPurple"},
        {clTeal, "clTeal"},
        {clGray, "clGray"},
        {clSilver, "clSilver"},
        {clRed, "clRed"},
        {clLime, "clLime"},
        {clYellow, "clYellow"},
        {clBlue, "clBlue"},
        {clFuchsia, "clFuchsia"},
        {clAqua, "clAqua"},
        {clWhite, "clWhite"},
        {clActiveCaption, "clActiveCaption"},
        {clMenu, "clMenu"},
        {clWindow, "clWindow"},
        {clMenuText, "clMenuText"},
        {clWindowText, "clWindowText"},
        {clCaptionText, "clCaptionText"},
        {clHighlight, "clHighlight"},
        {clHighlightText, "clHighlightText"},
        {clBtnFace, "clBtnFace"},
        {clBtnShadow, "clBtnShadow"},
        {clGrayText, "clGrayText"},
        {clBtnText, "clBtnText"},
        {clBtnHighlight, "clBtnHighlight"},
        {clInfoText, "clInfoText"},
        {clInfoBk, "clInfoBk"},
        {clNone, "clNone"},
        {clDefault, "clDefault"},
    };
    return idents;
}

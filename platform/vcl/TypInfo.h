#pragma once
// Published properties: each persistent class describes its own, in declaration order, and names
// its base class's list, so the component streams (TWriter, TReader) see the inherited ones first.
// A description holds the name, the kind, the identifier names of an enumeration or set (and of
// integer values that have names, such as colours), the default, the stored rule and the getter
// and setter. Classes build their lists with the factory functions below, once, in a static.

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Set.h"
#include "platform/vcl/TPersistent.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

enum TTypeKind {
    tkInteger,
    tkEnumeration,
    tkSet,
    tkBoolean,
    tkFloat,
    tkCurrency,  // held as the value times 10,000
    tkDate,
    tkInt64,
    tkLString,  // AnsiString
    tkUString,  // UnicodeString
    tkClass,
};

// An identifier of an integer value; for an enumeration or set the value is the ordinal.
struct TIdentMapEntry {
    std::int64_t Value;
    const char* Name;
};
using TIdentMap = std::vector<TIdentMapEntry>;

struct TPropInfo {
    const char* Name{""};
    TTypeKind Kind{tkInteger};
    // Names of an enumeration's or a set's ordinals, or of an integer's named values.
    TIdentMap Idents;
    // Ordinal kinds (a set as its bit mask), Int64 and Currency; none means always written.
    std::optional<std::int64_t> Default;
    // Integer, enumeration, set (bit mask), boolean, Int64 and Currency (the internal value).
    std::function<std::int64_t(const TPersistent&)> GetOrd;
    std::function<void(TPersistent&, std::int64_t)> SetOrd;
    // Float and Date.
    std::function<double(const TPersistent&)> GetFloat;
    std::function<void(TPersistent&, double)> SetFloat;
    std::function<AnsiString(const TPersistent&)> GetAnsi;
    std::function<void(TPersistent&, const AnsiString&)> SetAnsi;
    std::function<UnicodeString(const TPersistent&)> GetWide;
    std::function<void(TPersistent&, const UnicodeString&)> SetWide;
    // The object; a property without setter is read into the object it names.
    std::function<TPersistent*(const TPersistent&)> GetObject;
    std::function<void(TPersistent&, TPersistent*)> SetObject;
    // Null: always stored.
    std::function<bool(const TPersistent&)> Stored;

    // The identifier of an ordinal, or null.
    const char* IdentOf(std::int64_t value) const;
    // The ordinal of an identifier (compared without case), or nothing.
    std::optional<std::int64_t> ValueOf(std::string_view name) const;
};

class TPropList {
public:
    TPropList(const TPropList* inherited, std::vector<TPropInfo> own);

    // All properties, the inherited ones first.
    std::vector<const TPropInfo*> All() const;
    // The property of that name (without regard to case), own ones before inherited; null if none.
    const TPropInfo* Find(std::string_view name) const;

private:
    const TPropList* m_inherited;
    std::vector<TPropInfo> m_own;
};

// The identifiers of the named colours ("clBlack", "clWindowText"...).
const TIdentMap& ColorIdents();

// ---- factories ---------------------------------------------------------------------------------

namespace published {

template <class C>
const C& as(const TPersistent& object)
{
    return static_cast<const C&>(object);
}
template <class C>
C& as(TPersistent& object)
{
    return static_cast<C&>(object);
}

// An integer (or any integral type); `idents` names some of its values.
template <class C, class T>
TPropInfo integer(const char* name, T (C::*get)() const, void (C::*set)(T), std::optional<std::int64_t> def,
                  TIdentMap idents = {})
{
    TPropInfo p;
    p.Name = name;
    p.Kind = tkInteger;
    p.Idents = std::move(idents);
    p.Default = def;
    p.GetOrd = [get](const TPersistent& o) { return static_cast<std::int64_t>((as<C>(o).*get)()); };
    p.SetOrd = [set](TPersistent& o, std::int64_t v) { (as<C>(o).*set)(static_cast<T>(v)); };
    return p;
}

template <class C, class T>
TPropInfo int64(const char* name, T (C::*get)() const, void (C::*set)(T), std::int64_t def = 0)
{
    TPropInfo p = integer(name, get, set, def);
    p.Kind = tkInt64;
    return p;
}

template <class C, class E>
TPropInfo enumeration(const char* name, E (C::*get)() const, void (C::*set)(E), TIdentMap idents, E def)
{
    TPropInfo p = integer(name, get, set, static_cast<std::int64_t>(def), std::move(idents));
    p.Kind = tkEnumeration;
    return p;
}

template <class E>
std::int64_t set_bits(const Set<E>& value, std::size_t count)
{
    std::int64_t bits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (value.Contains(static_cast<E>(i)))
            bits |= std::int64_t(1) << i;
    }
    return bits;
}

template <class E>
Set<E> set_of_bits(std::int64_t bits, std::size_t count)
{
    Set<E> value;
    for (std::size_t i = 0; i < count; ++i) {
        if ((bits >> i) & 1)
            value << static_cast<E>(i);
    }
    return value;
}

template <class C, class E>
TPropInfo set(const char* name, Set<E> (C::*get)() const, void (C::*setter)(Set<E>), TIdentMap idents,
              std::type_identity_t<std::optional<Set<E>>> def)
{
    TPropInfo p;
    p.Name = name;
    p.Kind = tkSet;
    std::size_t count = idents.size();
    p.Idents = std::move(idents);
    if (def)
        p.Default = set_bits(*def, count);
    p.GetOrd = [get, count](const TPersistent& o) { return set_bits((as<C>(o).*get)(), count); };
    p.SetOrd = [setter, count](TPersistent& o, std::int64_t v) { (as<C>(o).*setter)(set_of_bits<E>(v, count)); };
    return p;
}

template <class C>
TPropInfo boolean(const char* name, bool (C::*get)() const, void (C::*set)(bool), std::optional<bool> def)
{
    TPropInfo p;
    p.Name = name;
    p.Kind = tkBoolean;
    if (def)
        p.Default = *def ? 1 : 0;
    p.GetOrd = [get](const TPersistent& o) { return std::int64_t((as<C>(o).*get)() ? 1 : 0); };
    p.SetOrd = [set](TPersistent& o, std::int64_t v) { (as<C>(o).*set)(v != 0); };
    return p;
}

// A float, or with `kind` tkDate a date; the default is 0.
template <class C, class T>
TPropInfo floating(const char* name, T (C::*get)() const, void (C::*set)(T), TTypeKind kind = tkFloat)
{
    TPropInfo p;
    p.Name = name;
    p.Kind = kind;
    p.GetFloat = [get](const TPersistent& o) { return static_cast<double>((as<C>(o).*get)()); };
    p.SetFloat = [set](TPersistent& o, double v) { (as<C>(o).*set)(static_cast<T>(v)); };
    return p;
}

// A currency held by its class as the internal value, the amount times 10,000; the default is 0.
template <class C>
TPropInfo currency(const char* name, std::int64_t (C::*get)() const, void (C::*set)(std::int64_t))
{
    TPropInfo p = integer(name, get, set, 0);
    p.Kind = tkCurrency;
    return p;
}

template <class C, class R>
TPropInfo ansi(const char* name, R (C::*get)() const, void (C::*set)(const AnsiString&))
{
    TPropInfo p;
    p.Name = name;
    p.Kind = tkLString;
    p.GetAnsi = [get](const TPersistent& o) { return (as<C>(o).*get)(); };
    p.SetAnsi = [set](TPersistent& o, const AnsiString& v) { (as<C>(o).*set)(v); };
    return p;
}

template <class C, class R>
TPropInfo wide(const char* name, R (C::*get)() const, void (C::*set)(const UnicodeString&))
{
    TPropInfo p;
    p.Name = name;
    p.Kind = tkUString;
    p.GetWide = [get](const TPersistent& o) { return (as<C>(o).*get)(); };
    p.SetWide = [set](TPersistent& o, const UnicodeString& v) { (as<C>(o).*set)(v); };
    return p;
}

// An object property; without setter the stream reads into the object the getter answers.
template <class C, class T>
TPropInfo object(const char* name, T* (C::*get)() const, void (C::*set)(T*) = nullptr)
{
    static_assert(std::is_base_of_v<TPersistent, T>);
    TPropInfo p;
    p.Name = name;
    p.Kind = tkClass;
    p.GetObject = [get](const TPersistent& o) -> TPersistent* { return (as<C>(o).*get)(); };
    if (set != nullptr)
        p.SetObject = [set](TPersistent& o, TPersistent* v) { (as<C>(o).*set)(dynamic_cast<T*>(v)); };
    return p;
}

}

#pragma once
// One value of a record kept in a child element: a table of these drives both the reading and
// the writing of the record, so that the two cannot drift apart.
//
//   static const xml::Field<Truck> kFields[] = {xml::field<&Truck::name>("name"), ...};
//   xml::read_fields(xml::ChildNodes(node), truck, kFields);
//   xml::write_fields(xml::ChildNodes(node), truck, kFields);
//
// A field that converts its value, or looks it up, is written as a Field with its own functions.

#include "host/ChildNodes.h"

#include <cstdint>
#include <functional>
#include <type_traits>

namespace xml {

template <typename Record>
struct Field {
    // The child element's name, 8-bit ASCII.
    const char* name;
    // Assigns the child's value when it is there and converts; otherwise leaves the record as it is.
    std::function<void(const ChildNodes&, const char*, Record&)> read;
    // Writes the child, adding it at the end when missing.
    std::function<void(ChildNodes&, const char*, const Record&)> write;
};

// The typed reads and writes of ChildNodes, chosen by the value's type.
inline void get_value(const ChildNodes& values, const char* name, int& value) { values.tryGetInt(name, value); }
inline void get_value(const ChildNodes& values, const char* name, unsigned int& value) { values.tryGetUInt(name, value); }
inline void get_value(const ChildNodes& values, const char* name, bool& value) { values.tryGetBool(name, value); }
inline void get_value(const ChildNodes& values, const char* name, std::uint64_t& value) { values.tryGetId(name, value); }
inline void get_value(const ChildNodes& values, const char* name, UnicodeString& value) { values.tryGetText(name, value); }
template <typename Enum>
    requires std::is_enum_v<Enum>
void get_value(const ChildNodes& values, const char* name, Enum& value)
{
    values.tryGetEnum(name, value);
}

inline void set_value(ChildNodes& values, const char* name, int value) { values.setInt(name, value); }
inline void set_value(ChildNodes& values, const char* name, unsigned int value) { values.setUInt(name, value); }
inline void set_value(ChildNodes& values, const char* name, bool value) { values.setBool(name, value); }
inline void set_value(ChildNodes& values, const char* name, std::uint64_t value) { values.setId(name, value); }
inline void set_value(ChildNodes& values, const char* name, const UnicodeString& value) { values.setText(name, value); }
template <typename Enum>
    requires std::is_enum_v<Enum>
void set_value(ChildNodes& values, const char* name, const Enum& value)
{
    values.setEnum(name, value);
}

namespace detail {

template <typename Member>
struct MemberOf;
template <typename Class, typename Value>
struct MemberOf<Value Class::*> {
    using record = Class;
};

// The record the first member of a chain belongs to.
template <auto... Members>
struct ChainStart;
template <auto First, auto... Rest>
struct ChainStart<First, Rest...> {
    using record = typename MemberOf<decltype(First)>::record;
};

template <auto... Members>
using RecordOf = typename ChainStart<Members...>::record;

}

// The value reached from the record through the chain of data members, as
// `record.*First.*Second`.
template <auto... Members, typename Record>
decltype(auto) member_of(Record& record)
{
    return (record .* ... .* Members);
}

// A field kept as it is held, reached through one or more data members.
template <auto... Members>
Field<detail::RecordOf<Members...>> field(const char* name)
{
    using Record = detail::RecordOf<Members...>;
    return {name, [](const ChildNodes& values, const char* n, Record& record) { get_value(values, n, member_of<Members...>(record)); },
            [](ChildNodes& values, const char* n, const Record& record) { set_value(values, n, member_of<Members...>(record)); }};
}

// Reads every field of the table (any range of Field<Record>) that the element holds.
template <typename Record, typename Fields>
void read_fields(const ChildNodes& values, Record& record, const Fields& fields)
{
    for (const Field<Record>& field : fields)
        field.read(values, field.name, record);
}

// Writes every field of the table, in the table's order.
template <typename Record, typename Fields>
void write_fields(ChildNodes values, const Record& record, const Fields& fields)
{
    for (const Field<Record>& field : fields)
        field.write(values, field.name, record);
}

}

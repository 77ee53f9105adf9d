#pragma once
// The content of an ISO 10303-21 exchange file: the schemas its header names and an index of the
// entity instances of its data section, by their #id. An instance's attributes are decoded from
// the text when asked for (read), so the text must outlive the StepFile; what is never asked for
// costs only its index entry.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace talmera {

using StepId = std::uint64_t;

// One value of a record. Strings, enumerations and binaries refer to the text of the file; the
// items of a list to the record that holds it.
class StepValue {
public:
    enum class Kind : std::uint8_t { null, derived, integer, real, string, enumeration, reference, binary, list, typed };

    StepValue() = default;
    static StepValue of_kind(Kind kind);
    static StepValue integer_value(std::int64_t value);
    static StepValue real_value(double value);
    static StepValue reference_value(StepId id);
    // text: the string with its quotes, an enumeration without its dots, binary digits.
    static StepValue text_value(Kind kind, std::string_view text);
    // A list or a typed value whose parts start at index first of the record (see StepRecord).
    static StepValue parts_value(Kind kind, std::size_t first, std::size_t count);

    Kind kind() const { return m_kind; }
    bool is_number() const { return m_kind == Kind::integer || m_kind == Kind::real; }
    double number() const;
    std::int64_t integer() const { return m_kind == Kind::integer ? m_payload.integer : 0; }
    double real() const { return m_kind == Kind::real ? m_payload.real : 0.0; }
    // The id a reference names; 0 for other values.
    StepId reference() const { return m_kind == Kind::reference ? m_payload.reference : 0; }
    // A list's items, or the one value of a typed value; empty for anything else.
    std::span<const StepValue> items() const;
    // An enumeration without its dots, a typed value's type in upper case, binary digits.
    std::string_view name() const;
    // A string decoded to UTF-16 with its \S\, \X\, \X2\ and \X4\ directives; empty for other values.
    std::u16string text() const;

private:
    friend class StepRecord;

    Kind m_kind{Kind::null};
    std::uint32_t m_size{0};
    union Payload {
        std::int64_t integer;
        double real;
        StepId reference;
        const char* chars;
        const StepValue* parts;
        std::uint64_t first;  // while the record is built
    } m_payload{0};
};

// The decoded attributes of one instance (or of one header entry). A complex instance keeps the
// attributes of its partial records in a row. Loose reading: a missing attribute or one of
// another kind gives the fallback.
class StepRecord {
public:
    StepRecord() = default;
    StepRecord(StepRecord&&) = default;
    StepRecord& operator=(StepRecord&&) = default;
    StepRecord(const StepRecord&) = delete;
    StepRecord& operator=(const StepRecord&) = delete;

    std::span<const StepValue> attributes() const;
    std::size_t size() const { return m_count; }
    // Null beyond the last attribute.
    const StepValue* attribute(std::size_t index) const;
    double number(std::size_t index, double fallback = 0.0) const;
    std::u16string text(std::size_t index) const;
    std::string_view enumeration(std::size_t index) const;
    // The items of a list attribute; empty for anything else.
    std::span<const StepValue> list(std::size_t index) const;

    void clear();
    // For the reader: takes the parts of the record's lists and typed values (which name their
    // parts by index), then its attributes.
    void assign(std::span<const StepValue> parts, std::span<const StepValue> attributes);
    // Keeps an upper-case copy of a name the text holds in another case.
    std::string_view keep_name(std::string name);

private:
    std::vector<StepValue> m_values;
    std::vector<std::unique_ptr<char[]>> m_names;
    std::size_t m_first{0};
    std::size_t m_count{0};
};

// An entry of the index: where the instance stands in the text, and its entity. The file that
// made it answers for it (id, type, line, read).
class StepInstance {
private:
    friend class StepFile;

    static constexpr int kOffsetBits = 40;
    StepInstance(std::size_t offset, std::uint32_t type) : m_packed(offset | (std::uint64_t(type) << kOffsetBits)) {}
    std::size_t offset() const { return static_cast<std::size_t>(m_packed & ((std::uint64_t(1) << kOffsetBits) - 1)); }
    std::uint32_t type() const { return static_cast<std::uint32_t>(m_packed >> kOffsetBits); }

    std::uint64_t m_packed;
};

class StepFile {
public:
    StepFile() = default;
    StepFile(StepFile&&) = default;
    StepFile& operator=(StepFile&&) = default;
    StepFile(const StepFile&) = delete;
    StepFile& operator=(const StepFile&) = delete;

    std::vector<std::string> schemas;
    std::size_t schema_line{0};

    // In the order of the file.
    const std::vector<StepInstance>& instances() const { return m_instances; }
    bool empty() const { return m_instances.empty(); }
    const StepInstance* find(StepId id) const;
    // The instance a value refers to; null when the value is no reference.
    const StepInstance* resolve(const StepValue* value) const;
    StepId id(const StepInstance& instance) const;
    // Upper case, as in the file; the partial records of a complex instance separated by spaces.
    std::string_view type(const StepInstance& instance) const { return *m_type_names[instance.type()]; }
    // The instance's attributes, decoded from the text.
    StepRecord read(const StepInstance& instance) const;
    void read(const StepInstance& instance, StepRecord& record) const;
    // The line of the file on which the instance starts.
    std::size_t line(const StepInstance& instance) const;

    // Building, for the reader.
    void set_text(std::string_view text) { m_text = text; }
    std::string_view text() const { return m_text; }
    // Room for at least that many instances, so that adding them moves none.
    void reserve(std::size_t instances) { m_instances.reserve(instances); }
    // The index counts instances and entity names in 32 and 24 bits, and bytes in 40.
    static constexpr std::size_t kMaxInstances = 0xFFFFFFFE;
    static constexpr std::size_t kMaxTypes = std::size_t(1) << 24;
    static constexpr std::size_t kMaxSize = std::size_t(1) << 40;
    std::size_t type_count() const { return m_type_names.size(); }
    // False when the id is taken. The instance starts at text[offset], on the given line.
    bool add(StepId id, std::size_t offset, std::string_view type, std::size_t line);

private:
    std::uint32_t intern_type(std::string_view type);

    std::string_view m_text;
    std::vector<StepInstance> m_instances;
    // The line of every kLineStep-th instance; the lines of the others are counted from there.
    std::vector<std::size_t> m_lines;
    // Ids up to a few times the number of instances are looked up directly; others by hash.
    std::vector<std::uint32_t> m_dense;
    std::unordered_map<StepId, std::uint32_t> m_sparse;
    std::vector<std::unique_ptr<std::string>> m_type_names;
    std::unordered_map<std::string_view, std::uint32_t> m_types;
};

}

/*
 * Keeps the instances of a STEP file as offsets into its text and reads their attributes when
 * asked. add() records an instance under its id, find() and resolve() lead back to it, and read()
 * has StepReader fill a StepRecord from the text at its offset. A record holds its values itself,
 * but their strings and names are pointers to characters, so the characters must outlive the
 * values.
 */
#include "platform/viewer/StepFile.h"

#include "platform/viewer/StepReader.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

namespace talmera {

namespace {

constexpr std::uint32_t kNoInstance = std::numeric_limits<std::uint32_t>::max();
// Ids below this many times the number of instances (and a start) are looked up in a vector.
constexpr std::size_t kDenseFactor = 4;
// Lets small files use the vector too: the very first instance goes there with any id up to 4095.
constexpr std::size_t kDenseStart = 1024;
constexpr std::size_t kLineStep = 256;

}

StepValue StepValue::of_kind(Kind kind)
{
    StepValue value;
    value.m_kind = kind;
    return value;
}

StepValue StepValue::integer_value(std::int64_t integer)
{
    StepValue value = of_kind(Kind::integer);
    value.m_payload.integer = integer;
    return value;
}

StepValue StepValue::real_value(double real)
{
    StepValue value = of_kind(Kind::real);
    value.m_payload.real = real;
    return value;
}

StepValue StepValue::reference_value(StepId id)
{
    StepValue value = of_kind(Kind::reference);
    value.m_payload.reference = id;
    return value;
}

StepValue StepValue::text_value(Kind kind, std::string_view text)
{
    assert(text.size() <= std::numeric_limits<std::uint32_t>::max());
    StepValue value = of_kind(kind);
    value.m_size = static_cast<std::uint32_t>(text.size());
    value.m_payload.chars = text.data();
    return value;
}

// `first` is an index into the parts later given to StepRecord::assign, which turns it into a
// pointer. Until then items() and name() must not be called on a list or typed value.
StepValue StepValue::parts_value(Kind kind, std::size_t first, std::size_t count)
{
    StepValue value = of_kind(kind);
    value.m_size = static_cast<std::uint32_t>(count);
    value.m_payload.first = first;
    return value;
}

double StepValue::number() const
{
    return m_kind == Kind::integer ? static_cast<double>(m_payload.integer) : m_kind == Kind::real ? m_payload.real : 0.0;
}

std::span<const StepValue> StepValue::items() const
{
    if (m_kind == Kind::list)
        return {m_payload.parts, m_size};
    // A typed value's parts are its type's name and its value.
    if (m_kind == Kind::typed)
        return {m_payload.parts + 1, 1};
    return {};
}

std::string_view StepValue::name() const
{
    if (m_kind == Kind::enumeration || m_kind == Kind::binary)
        return {m_payload.chars, m_size};
    // The type's name is itself a value, the first part, so name() is asked once more there.
    if (m_kind == Kind::typed)
        return m_payload.parts[0].name();
    return {};
}

std::u16string StepValue::text() const
{
    if (m_kind != Kind::string)
        return {};
    return StepReader::decode_string({m_payload.chars, m_size});
}

std::span<const StepValue> StepRecord::attributes() const { return {m_values.data() + m_first, m_count}; }

const StepValue* StepRecord::attribute(std::size_t index) const
{
    return index < m_count ? &m_values[m_first + index] : nullptr;
}

double StepRecord::number(std::size_t index, double fallback) const
{
    const StepValue* value = attribute(index);
    return value != nullptr && value->is_number() ? value->number() : fallback;
}

std::u16string StepRecord::text(std::size_t index) const
{
    const StepValue* value = attribute(index);
    return value != nullptr ? value->text() : std::u16string();
}

std::string_view StepRecord::enumeration(std::size_t index) const
{
    const StepValue* value = attribute(index);
    return value != nullptr && value->kind() == StepValue::Kind::enumeration ? value->name() : std::string_view();
}

std::span<const StepValue> StepRecord::list(std::size_t index) const
{
    const StepValue* value = attribute(index);
    return value != nullptr && value->kind() == StepValue::Kind::list ? value->items() : std::span<const StepValue>();
}

void StepRecord::clear()
{
    m_values.clear();
    m_names.clear();
    m_first = 0;
    m_count = 0;
}

// Puts the parts before the attributes, so an index into `parts` is the same index in m_values.
// With 3 parts and 2 attributes, m_first is 3 and m_count 2, and a list with first 1 and size 2
// covers m_values[1] and m_values[2]. Names from keep_name stay, as the new values may point to
// them.
void StepRecord::assign(std::span<const StepValue> parts, std::span<const StepValue> attributes)
{
    m_values.clear();
    m_values.reserve(parts.size() + attributes.size());
    m_values.insert(m_values.end(), parts.begin(), parts.end());
    m_values.insert(m_values.end(), attributes.begin(), attributes.end());
    m_first = parts.size();
    m_count = attributes.size();
    // Has to follow both inserts, when the buffer no longer moves. The parts are visited too, so
    // lists inside lists get their pointers.
    for (StepValue& value : m_values) {
        if (value.m_kind == StepValue::Kind::list || value.m_kind == StepValue::Kind::typed)
            value.m_payload.parts = m_values.data() + value.m_payload.first;
    }
}

std::string_view StepRecord::keep_name(std::string name)
{
    // Each name has a block of its own, so its characters stay put when m_names grows.
    auto kept = std::make_unique<char[]>(name.size());
    std::memcpy(kept.get(), name.data(), name.size());
    m_names.push_back(std::move(kept));
    return {m_names.back().get(), name.size()};
}

const StepInstance* StepFile::find(StepId id) const
{
    if (id < m_dense.size() && m_dense[id] != kNoInstance)
        return &m_instances[m_dense[id]];
    // An id can be in the map although the vector now covers it: 5000 as the first id is above the
    // limit of 4096 and stays here when m_dense later grows past it.
    if (m_sparse.empty())
        return nullptr;
    auto it = m_sparse.find(id);
    return it != m_sparse.end() ? &m_instances[it->second] : nullptr;
}

const StepInstance* StepFile::resolve(const StepValue* value) const
{
    return value != nullptr && value->kind() == StepValue::Kind::reference ? find(value->reference()) : nullptr;
}

StepId StepFile::id(const StepInstance& instance) const
{
    StepId id = 0;
    // The digits start one character after the offset. They are read from the text because an
    // instance is built from its offset and type alone.
    for (std::size_t at = instance.offset() + 1; at < m_text.size() && m_text[at] >= '0' && m_text[at] <= '9'; ++at)
        id = id * 10 + static_cast<StepId>(m_text[at] - '0');
    return id;
}

StepRecord StepFile::read(const StepInstance& instance) const
{
    StepRecord record;
    read(instance, record);
    return record;
}

void StepFile::read(const StepInstance& instance, StepRecord& record) const
{
    StepReader::read_record(m_text, instance.offset(), record);
}

std::size_t StepFile::line(const StepInstance& instance) const
{
    // The index comes from the address, so `instance` must be an element of m_instances and not a
    // copy.
    auto index = static_cast<std::size_t>(&instance - m_instances.data());
    assert(index < m_instances.size() && "an instance of this file");
    // For index 600 the known instance is 512: its line is m_lines[2], and the newlines between
    // the two offsets are added. This needs instances to be added in the order of their offsets.
    const StepInstance& known = m_instances[index - index % kLineStep];
    return m_lines[index / kLineStep] + static_cast<std::size_t>(std::count(m_text.begin() + known.offset(),
                                                                            m_text.begin() + instance.offset(), '\n'));
}

bool StepFile::add(StepId id, std::size_t offset, std::string_view type, std::size_t line)
{
    // A repeated id is refused and the first instance keeps it.
    if (find(id) != nullptr)
        return false;
    std::size_t index = m_instances.size();
    assert(index < kMaxInstances && "the reader stops before");
    if (id < kDenseFactor * (index + kDenseStart)) {
        // The size doubles, up to the limit tested above. That limit is greater than `id`, so the
        // slot exists even when the limit cuts the growth short.
        if (id >= m_dense.size())
            m_dense.resize(std::min<std::size_t>(std::max<std::size_t>(id + 1, m_dense.size() * 2),
                                                 kDenseFactor * (index + kDenseStart)),
                           kNoInstance);
        m_dense[id] = static_cast<std::uint32_t>(index);
    } else {
        m_sparse.emplace(id, static_cast<std::uint32_t>(index));
    }
    if (index % kLineStep == 0)
        m_lines.push_back(line);
    m_instances.push_back(StepInstance(offset, intern_type(type)));
    return true;
}

std::uint32_t StepFile::intern_type(std::string_view type)
{
    auto it = m_types.find(type);
    if (it != m_types.end())
        return it->second;
    auto index = static_cast<std::uint32_t>(m_type_names.size());
    // The map's keys are views of these strings, so each sits behind its own pointer and does not
    // move when m_type_names grows.
    m_type_names.push_back(std::make_unique<std::string>(type));
    m_types.emplace(std::string_view(*m_type_names.back()), index);
    return index;
}

}

/*
 * Holds the items of one transport in loading order and derives from them the running load, the
 * overload marks, the longest length and the joined phase text. Weights and lengths pass through
 * truncate_to_int and add_truncated, so limits are compared as whole numbers. The public
 * operations that change items check with the transport that no callback is running; those that
 * change the order then run MarkOverload, which also writes the transport's load. RemoveItems
 * leaves that recalculation to its caller, and moving or sorting leaves item numbers alone until
 * Reorder.
 */
#include "core/TransportDetails.h"

#include "common/MarkedItems.h"
#include "core/AssemblyInfoSource.h"
#include "core/BoundedSort.h"
#include "core/LogicalCompare.h"
#include "core/PlanRefusal.h"
#include "core/Transport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>
#include <string>
#include <unordered_set>

std::int32_t truncate_to_int(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    // Converting a double outside the integer's range is undefined, so the clamp comes before the
    // cast: -2.7 gives -2, and 1e12 gives 2147483647.
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), kLowest, kHighest));
}

std::int32_t add_truncated(std::int32_t sum, double weight)
{
    // Truncating at each step is not the same as truncating the total: 10 plus 2.9 gives 12, and
    // 0.9 more still gives 12, where the plain sum of 13.8 would give 13. NaN is caught here
    // because truncate_to_int would turn the whole sum into 0.
    return std::isnan(weight) ? sum : truncate_to_int(static_cast<double>(sum) + weight);
}

void TransportDetails::TransportItem::set_assembly_info(AssemblyInfo info)
{
    // The id, number, selection and overload mark stay as they were, so the caller has to
    // recompute the transport when a weight, length or phase changed.
    weight = info.weight;
    width = info.width;
    height = info.height;
    length = info.length;
    area = info.area;
    name = std::move(info.name);
    profile = std::move(info.profile);
    pos = std::move(info.pos);
    phase = std::move(info.phase);
}

bool TransportDetails::TransportItem::too_long() const { return !transport->truck->takes_length(truncate_to_int(length)); }

bool TransportDetails::TransportItem::too_heavy() const { return !transport->truck->takes_load(truncate_to_int(weight)); }

TransportDetails::LimitMarks TransportDetails::TransportItem::limit_marks(bool overloadMark) const
{
    const bool tooLong = too_long();
    const bool tooHeavy = too_heavy();
    return {tooLong || tooHeavy, tooLong, tooHeavy, overloadMark};
}

void TransportDetails::Reorder()
{
    m_transport->CheckIdle();
    std::int32_t number = 0;
    for (TransportItem& item : m_items)
        item.number = ++number;
}

bool TransportDetails::RemoveItems(const std::set<Assembly>& assemblies)
{
    // The key carries the id alone, so the lookup rests on the set ordering assemblies by id.
    return std::erase_if(m_items, [&](const TransportItem& item) { return assemblies.contains(Assembly{item.id, {}, {}}); }) > 0;
}

void TransportDetails::GetAppendObjects(std::vector<std::uint64_t>& ids) const
{
    for (const TransportItem& item : m_items)
        ids.push_back(item.id);
}

double TransportDetails::GetMaxLength() const
{
    double longest = 0.0;
    // With the running value first, std::max keeps it when the length is NaN.
    for (const TransportItem& item : m_items)
        longest = std::max(longest, item.length);
    return longest;
}

double TransportDetails::GetMaxWeight() const
{
    double heaviest = 0.0;
    for (const TransportItem& item : m_items)
        heaviest = std::max(heaviest, item.weight);
    return heaviest;
}

void TransportDetails::RecalcOverload()
{
    m_transport->CheckIdle();
    MarkOverload();
}

void TransportDetails::MarkOverload()
{
    const Truck& truck = *m_transport->m_truck;
    std::int32_t sum = 0;
    for (TransportItem& item : m_items) {
        // Each item is judged by the sum up to itself: under a maximum of 1000, weights of 400,
        // 700 and -200 run to 400, 1100 and 900, and the second alone is marked.
        sum = add_truncated(sum, item.weight);
        item.overloaded = !truck.takes_load(sum);
    }
    // With weights below zero the running load depends on the order too.
    m_transport->m_load = sum;
}

std::int32_t TransportDetails::WholeLength() const
{
    std::int32_t longest = 0;
    for (const TransportItem& item : m_items)
        longest = std::max(longest, truncate_to_int(item.length));
    return longest;
}

UnicodeString TransportDetails::PhaseText() const
{
    // The items' own texts, each kind once (the first of equal ones); items in a row mostly share
    // their phase, which then needs no comparison in the set.
    auto compare = [](const UnicodeString* a, const UnicodeString* b) { return LogicalCompare()(*a, *b); };
    // The set holds pointers into m_items, which stay good because nothing here changes the items.
    // Phases 10, 2, 2 and 10 come out as "2; 10", with the digits ordered by value.
    std::set<const UnicodeString*, decltype(compare)> phases(compare);
    const UnicodeString* previous = nullptr;
    for (const TransportItem& item : m_items) {
        if (previous == nullptr || item.phase != *previous)
            phases.insert(&item.phase);
        previous = &item.phase;
    }
    UnicodeString joined;
    for (const UnicodeString* text : phases) {
        if (!joined.IsEmpty())
            joined += u"; ";
        joined += *text;
    }
    return joined;
}

TransportDetails::TransportItem& TransportDetails::ItemAt(std::size_t index)
{
    if (index >= m_items.size())
        plan::refuse("Item " + std::to_string(index) + " is not on a transport of " + std::to_string(m_items.size()) +
                     " items.");
    return m_items[index];
}

void TransportDetails::SortItems(ItemCompare less, bool ascending)
{
    if (less == nullptr)
        plan::refuse("Items are sorted by no order.");
    m_transport->CheckIdle();
    // The order is asked about positions; the items move only once it has answered them all.
    std::vector<std::size_t> order(m_items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    {
        plan::Asking asking(m_transport->AskingFlag());
        utils::bounded_sort(order, [this, less](std::size_t a, std::size_t b) { return less(m_items[a], m_items[b]); }, ascending);
    }
    std::vector<TransportItem> sorted;
    sorted.reserve(m_items.size());
    // Every position occurs once in the order, so no item is moved from twice; the items go into a
    // second vector because later positions still read the first.
    for (std::size_t at : order)
        sorted.push_back(std::move(m_items[at]));
    m_items.swap(sorted);
    MarkOverload();
}

void TransportDetails::MoveSelectedUp()
{
    m_transport->CheckIdle();
    marked_items::move_up(m_items.begin(), m_items.end());
    MarkOverload();
}

void TransportDetails::MoveSelectedDown()
{
    m_transport->CheckIdle();
    marked_items::move_down(m_items.begin(), m_items.end());
    MarkOverload();
}

void TransportDetails::SelectItem(std::size_t index, bool selected)
{
    m_transport->CheckIdle();
    ItemAt(index).selected = selected;
}

bool TransportDetails::SetItemNumber(std::size_t index, std::int32_t number)
{
    m_transport->CheckIdle();
    TransportItem& item = ItemAt(index);
    if (item.number == number)
        return false;
    item.number = number;
    return true;
}

namespace {

bool less_number(double a, double b)
{
    // Two NaNs count as equal and a NaN comes before a number. With a plain less-than, NaN would
    // tie with 1 and with 2 while 1 is below 2, which is no valid order for a sort.
    if (std::isnan(a))
        return !std::isnan(b);
    return !std::isnan(b) && a < b;
}

}

bool TransportDetails::CompareNumber(const TransportItem& a, const TransportItem& b) { return a.number < b.number; }
bool TransportDetails::ComparePhase(const TransportItem& a, const TransportItem& b) { return LogicalCompare()(a.phase, b.phase); }
bool TransportDetails::ComparePos(const TransportItem& a, const TransportItem& b) { return LogicalCompare()(a.pos, b.pos); }
bool TransportDetails::CompareName(const TransportItem& a, const TransportItem& b) { return LogicalCompare()(a.name, b.name); }
bool TransportDetails::CompareProfile(const TransportItem& a, const TransportItem& b)
{
    return LogicalCompare()(a.profile, b.profile);
}
bool TransportDetails::CompareWidth(const TransportItem& a, const TransportItem& b) { return less_number(a.width, b.width); }
bool TransportDetails::CompareHeight(const TransportItem& a, const TransportItem& b) { return less_number(a.height, b.height); }
bool TransportDetails::CompareLength(const TransportItem& a, const TransportItem& b) { return less_number(a.length, b.length); }
bool TransportDetails::CompareWeight(const TransportItem& a, const TransportItem& b) { return less_number(a.weight, b.weight); }
bool TransportDetails::CompareArea(const TransportItem& a, const TransportItem& b) { return less_number(a.area, b.area); }

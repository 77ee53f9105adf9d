#pragma once
// The items of one transport: one per assembly on it, in loading order.
//
// Details and items are made by their transport only: the details with it, the items by the
// transport list (AssignIds, AppendItem, Load). An item lives in its transport's items only: no
// other code can copy one out, so none names a transport that is gone. Held const, the details
// hand out only const items and a const transport.
//
// What each operation invalidates: a reference or pointer to an item, and an iterator of `items`,
// is invalid after any change of the transport's items (SortItems, MoveSelectedUp/Down, and the
// transport list's AppendItem, AssignIds, UnassignIds, RemoveItems, Clear, Load) and with the
// transport; Reorder, RecalcOverload, SelectItem and SetItemNumber change values in place. Every
// operation that changes the items (Reorder, RecalcOverload, SortItems, MoveSelectedUp/Down,
// SelectItem, SetItemNumber) is refused while the plan asks a callback, SortItems' own order
// included.

#include "core/Assembly.h"
#include "core/AssemblyInfo.h"
#include "core/PtrList.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <set>
#include <vector>

class AssemblyInfoSource;
class Transport;

class TransportDetails {
public:
    // How an item shows its limits wherever it is listed: its key (number or position) red when
    // it is too long or too heavy, its length red when too long, its weight red when too heavy,
    // and its weight on a pale red fill when overloaded.
    struct LimitMarks {
        bool key{false};
        bool length{false};
        bool weight{false};
        bool weightFill{false};
    };

    struct TransportItem {
        TransportItem(TransportItem&&) noexcept = default;
        TransportItem& operator=(TransportItem&&) noexcept = default;

        std::int32_t number{0};  // from 1 within the transport
        std::uint64_t id{0};     // the assembly's object id
        double weight{0.0};
        double width{0.0};
        double height{0.0};
        double length{0.0};
        double area{0.0};
        UnicodeString name;
        UnicodeString profile;
        UnicodeString pos;
        UnicodeString phase;
        bool selected{false};
        bool overloaded{false};  // the running weight up to this item exceeds the truck's maximum load
        const Transport* transport{nullptr};  // the transport that carries it

        // Takes the assembly's numbers and texts.
        void set_assembly_info(AssemblyInfo info);
        // The limit rules of one item: its own length or weight, truncated, above the maximum
        // of its transport's truck.
        bool too_long() const;
        bool too_heavy() const;
        // Its marks by its own overload mark, or by `overloadMark` for a row that stands for
        // several items.
        LimitMarks limit_marks() const { return limit_marks(overloaded); }
        LimitMarks limit_marks(bool overloadMark) const;

    private:
        friend class TransportDetails;
        friend class TransportList;
        // Made on a transport only, which sets `transport`, and never copied out of it.
        TransportItem() = default;
        TransportItem(const TransportItem&) = default;
        TransportItem& operator=(const TransportItem&) = default;
    };

    using ItemCompare = bool (*)(const TransportItem&, const TransportItem&);

    TransportDetails(const TransportDetails&) = delete;
    TransportDetails& operator=(const TransportDetails&) = delete;

    // Numbers the items 1 to n in their order. Refused while the plan asks a callback.
    void Reorder();
    // Appends the item ids, in item order.
    void GetAppendObjects(std::vector<std::uint64_t>& ids) const;
    // The greatest item length and the heaviest single item; 0 when there is none above 0.
    double GetMaxLength() const;
    double GetMaxWeight() const;
    // Marks every item from the first at which the running weight (truncated after each addition)
    // exceeds the maximum load of the transport's truck; the transport's load is that running
    // weight after the last item. Refused while the plan asks a callback.
    void RecalcOverload();

    // The reorders of the loading order; each one marks the overload anew, as the marks follow
    // the loading order, and each is refused while the plan asks a callback (std::logic_error,
    // core/PlanRefusal.h). Sorts by `less`, or by its reverse when not `ascending` (items that
    // compare equal keep their order); a null order is refused, one that raises leaves the order
    // as it was, and one that is no strict weak order still leaves every item once.
    void SortItems(ItemCompare less, bool ascending);
    // Every selected item moves one place towards the front (back), past an unselected neighbour;
    // a run of selected items moves as a whole.
    void MoveSelectedUp();
    void MoveSelectedDown();
    // Marks the item at `index` selected or not; an index out of range is refused, and so is the
    // call while the plan asks a callback.
    void SelectItem(std::size_t index, bool selected);
    // Gives the item at `index` its number; false when it has it already. Refused as SelectItem.
    bool SetItemNumber(std::size_t index, std::int32_t number);

    // Strict less-than orders of the items on one key each. Texts compare in logical order (case
    // ignored, digit runs by value); numbers exactly, with NaN before every number so that a sort
    // stays well-defined.
    static bool CompareNumber(const TransportItem& a, const TransportItem& b);
    static bool ComparePhase(const TransportItem& a, const TransportItem& b);
    static bool ComparePos(const TransportItem& a, const TransportItem& b);
    static bool CompareName(const TransportItem& a, const TransportItem& b);
    static bool CompareProfile(const TransportItem& a, const TransportItem& b);
    static bool CompareWidth(const TransportItem& a, const TransportItem& b);
    static bool CompareHeight(const TransportItem& a, const TransportItem& b);
    static bool CompareLength(const TransportItem& a, const TransportItem& b);
    static bool CompareWeight(const TransportItem& a, const TransportItem& b);
    static bool CompareArea(const TransportItem& a, const TransportItem& b);

    // In loading order. The transport list adds and removes items with the assembly index.
    const std::vector<TransportItem>& items{m_items};
    // The transport the details are of.
    utils::PtrView<Transport> transport{m_transport};

private:
    friend class TransportList;
    friend class Transport;

    explicit TransportDetails(Transport* owner) : m_transport(owner) {}

    // What the transport works out from its items: the greatest item length as a whole number,
    // and the distinct item phases in logical order joined by "; ".
    std::int32_t WholeLength() const;
    UnicodeString PhaseText() const;
    // RecalcOverload without its check, for the plan's own operations.
    void MarkOverload();
    // The item at `index`, refused when out of range.
    TransportItem& ItemAt(std::size_t index);

    // Removes the items of the assemblies; the others keep their order and numbers. Answers
    // whether any left; the caller recalculates the transport.
    bool RemoveItems(const std::set<Assembly>& assemblies);

    std::vector<TransportItem> m_items;
    Transport* const m_transport;
};

// A weight or length as the whole number the plan compares: truncated toward zero, NaN as 0,
// and held within the 32-bit range.
std::int32_t truncate_to_int(double value);
// One step of a running weight: the sum plus the weight, truncated; a NaN weight adds nothing.
std::int32_t add_truncated(std::int32_t sum, double weight);

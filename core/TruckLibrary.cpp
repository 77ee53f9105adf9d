/*
 * Keeps an ordered list of trucks that the library owns, and reads and writes them as XML. The
 * trucks, the map from document ids to trucks and the mark of that document are kept in step: an
 * operation that removes trucks also removes their ids. Changing operations first check that no
 * callback is being asked, then check their arguments and the use of the trucks, and only then
 * touch the list. Filters and orders run under a guard on the shared asking flag, so a callback
 * that calls back into the library is refused. Writing renumbers the trucks, and the mark is
 * computed from those new numbers, so the order of the two matters.
 */
#include "core/TruckLibrary.h"

#include "core/ColorField.h"
#include "core/PlanRefusal.h"
#include "core/TransportList.h"
#include "host/RootElement.h"
#include "host/XmlField.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/CodePages.h"
#include "platform/xmldom/XMLDocument.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string_view>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Stores `value` unless it is there already; answers whether it did.
template <typename Value>
bool change(Value& stored, const Value& value)
{
    // Comparing first is what lets the setters answer false when nothing changed: giving a truck
    // named "A" the name "A" stores nothing.
    if (stored == value)
        return false;
    stored = value;
    return true;
}

}

TruckLibrary::TruckLibrary()
{
    // With this flag off, add_use and drop_use do nothing, so useCount stays 0 however many
    // transports ride on the empty truck; is_empty_truck reads the same flag.
    emptyTruck.m_countsUses = false;
    // Lets Holds accept the empty truck, so the setters work on it too. Adopt is not called, which
    // leaves its pairing number at 0.
    emptyTruck.m_library = this;
}

TruckLibrary::~TruckLibrary()
{
    if (m_asking || (m_list != nullptr && m_list->m_asking))
        plan::stop("A truck library is destroyed while the plan asks a filter, an order or a source.");
    // The body of a destructor runs before the members are destroyed, so the trucks still exist
    // while the list lets go of them.
    if (m_list != nullptr)
        m_list->LibraryGone();
}

void TruckLibrary::CheckIdle() const
{
    // Both flags count: a callback of the list may be running over transports that are bound to
    // these trucks.
    plan::refuse_if_asking(m_asking || (m_list != nullptr && m_list->m_asking));
}

void TruckLibrary::ForgetIds()
{
    CheckIdle();
    m_idMap.clear();
    m_idsMark = 0;
}

void TruckLibrary::DropTrucks()
{
    // Checks nothing itself, so a caller must know that no transport uses a truck. m_lastPairing
    // is left to run on: after trucks 1 to 3 are dropped, the next one adopted gets 4.
    m_trucks.clear();
    m_idMap.clear();
    m_idsMark = 0;
}

const std::vector<xml::Field<Truck>>& TruckLibrary::TruckFields()
{
    // Load and Write share this table, so a field added here is both read and written.
    // DocumentMark names the same values by hand and has to be extended along with it, or the mark
    // would not notice a change in the new field.
    static const std::vector<xml::Field<Truck>> kTruckFields = {
        xml::field<&Truck::m_name>("name"),
        xml::field<&Truck::m_description>("description"),
        xml::field<&Truck::m_maxLoad>("maxLoad"),
        xml::field<&Truck::m_maxLength>("maxLength"),
        xml::color_field<&Truck::m_defaultColor>("defaultColor", xml::ColorNumber::Unsigned),
    };
    return kTruckFields;
}

bool TruckLibrary::InUse(const TruckFilter& which) const
{
    if (!which)
        plan::refuse("Trucks are asked about by no filter.");
    // m_asking is mutable so that this const method can raise it while the filter runs.
    plan::Asking asking(m_asking);
    // The filter is asked before the use count is looked at, and the search stops at the first
    // truck that meets both. A library of no trucks answers false.
    return std::any_of(m_trucks.begin(), m_trucks.end(), [&which](const TruckItem* truck) { return which(*truck) && truck->used(); });
}

void TruckLibrary::CheckHeld(const Truck& truck) const
{
    // Goes by the truck's back pointer and not by a search, so the cost does not grow with the
    // library and the empty truck passes as well.
    if (!Holds(truck))
        plan::refuse("The truck is not one of the library.");
}

TruckLibrary::TruckItem* TruckLibrary::FindTruck(std::uint64_t identity)
{
    // as_const selects the const overload; without it this method would call itself without end.
    // Casting the const away is sound because the library is not const here and holds its trucks
    // as non-const.
    return const_cast<TruckItem*>(std::as_const(*this).FindTruck(identity));
}

const TruckLibrary::TruckItem* TruckLibrary::FindTruck(std::uint64_t identity) const
{
    // A scan of the list, so a stale identity simply finds nothing. Identities start at 1, so 0
    // can serve as "no truck".
    const auto found =
        std::find_if(m_trucks.begin(), m_trucks.end(), [identity](const TruckItem* truck) { return truck->identity == identity; });
    return found != m_trucks.end() ? *found : nullptr;
}

void TruckLibrary::Adopt(Truck& truck)
{
    truck.m_library = this;
    // Counts up from the last number given, so a truck coming from another library cannot clash
    // with one already here: with 3 given last, an arriving truck numbered 2 becomes 4.
    truck.m_pairing = ++m_lastPairing;
}

void TruckLibrary::Clear()
{
    CheckIdle();
    if (InUse(AnyTruck))
        plan::refuse("The trucks of the library are in use.");
    DropTrucks();
}

bool TruckLibrary::Load(TStream* stream, bool add)
{
    if (stream == nullptr)
        plan::refuse("A truck library is read from no stream.");
    CheckIdle();
    // Clearing comes before the document is parsed, so a replacing load that then answers false or
    // raises has already given up the old trucks.
    if (!add)
        Clear();

    const xml::RootElement read = xml::read_root(stream, u"TruckLibrary");
    if (!read)
        return false;

    for (IXMLNode node : read.node.children(u"Truck")) {
        std::unique_ptr<TruckItem, Free> item(new TruckItem());
        xml::read_fields(xml::ChildNodes(node), static_cast<Truck&>(*item), TruckFields());
        // When adding, the attribute is not looked at, so a truck without an id can be added.
        std::uint64_t id = add ? 0 : xml::number_attribute(node, u"id").ToUInt64();
        // A number is the key of one truck, and 0 is no truck's: a list naming it could mean
        // either truck, or none.
        if (!add && id == 0)
            throw EConvertError(u"\"id\": a truck is numbered 0, the number of no truck");
        if (!add && m_idMap.contains(id))
            throw EConvertError(u"\"id\": the truck number " + xmldom::unsigned_text(id) + u" is given twice");
        // The id has been checked by now, so a truck with a refused id never enters the list and
        // is freed with `item`. From here the list owns the truck and the plain pointer only
        // refers to it.
        TruckItem* truck = m_trucks.push_back(std::move(item));
        Adopt(*truck);
        // The key is the document's number, not the pairing number Adopt has just given: ids 1 and
        // 2 read into a library that last gave 3 map to trucks paired 4 and 5.
        if (!add)
            m_idMap[id] = truck;
    }
    // Only once the ids are read whole do they stand for the document.
    if (!add && read.node.HasAttribute(u"pairing"))
        m_idsMark = xml::number_attribute(read.node, u"pairing").ToUInt64();
    return true;
}

std::uint64_t TruckLibrary::DocumentMark() const
{
    // FNV-1a over every value the document gives a truck; never 0, which marks no document.
    std::uint64_t mark = 14695981039346656037ull;
    const auto take = [&mark](std::uint64_t value) {
        // Feeds all eight bytes, lowest first, by shifting, so the mark does not depend on the
        // byte order of the machine.
        for (int byte = 0; byte < 8; ++byte) {
            mark ^= (value >> (8 * byte)) & 0xFFu;
            mark *= 1099511628211ull;
        }
    };
    const auto take_text = [&take](const UnicodeString& text) {
        // The length goes in ahead of the text so that neighbouring texts cannot run together:
        // "ab" and "c" give a different sequence from "a" and "bc".
        take(static_cast<std::uint64_t>(text.Length()));
        for (char16_t unit : std::u16string_view(text.c_str(), static_cast<std::size_t>(text.Length())))
            take(unit);
    };
    for (const TruckItem* truck : m_trucks) {
        take(truck->m_pairing);
        take_text(truck->name);
        take_text(truck->description);
        take(static_cast<std::uint32_t>(truck->maxLoad));
        take(static_cast<std::uint32_t>(truck->maxLength));
        take(truck->defaultColor.value());
    }
    return mark != 0 ? mark : 1;
}

void TruckLibrary::Save(TStream* stream) { static_cast<void>(Write(stream)); }

std::uint64_t TruckLibrary::Write(TStream* stream)
{
    if (stream == nullptr)
        plan::refuse("A truck library is written to no stream.");
    CheckIdle();
    // Numbered anew in list order, so that a library written twice reads the same.
    m_lastPairing = 0;
    // Three trucks become 1, 2 and 3, and the next truck added gets 4. This must come before
    // DocumentMark, which takes in the pairing numbers, and before the ids are written from them.
    for (TruckItem* item : m_trucks)
        Adopt(*item);
    // A library of no trucks binds no transport: it needs no mark.
    const std::uint64_t mark = m_trucks.empty() ? 0 : DocumentMark();

    xml::RootElement written = xml::new_root(u"TruckLibrary");
    IXMLNode& root = written.node;
    root.SetAttribute(u"Version", 1);
    if (mark != 0)
        root.SetAttribute(u"pairing", mark);
    for (const TruckItem* item : m_trucks) {
        IXMLNode node = root.AddChild(u"Truck");
        node.SetAttribute(u"id", item->m_pairing);
        xml::write_fields(xml::ChildNodes(node), static_cast<const Truck&>(*item), TruckFields());
    }
    written.document.SaveToStream(stream);
    return mark;
}

TruckLibrary::TruckItem* TruckLibrary::AddTruck(std::size_t at)
{
    CheckIdle();
    // A position past the end is cut to the size: 10 in a library of three trucks inserts at 3,
    // after the last one.
    TruckItem* added = m_trucks.insert(std::min(at, m_trucks.size()), std::unique_ptr<TruckItem, Free>(new TruckItem()));
    Adopt(*added);
    return added;
}

void TruckLibrary::TakeTrucks(TruckLibrary& other)
{
    if (&other == this)
        plan::refuse("A library takes no trucks from itself.");
    CheckIdle();
    other.CheckIdle();
    if (other.InUse(AnyTruck))
        plan::refuse("Trucks that transports use stay in their library.");
    // Everything that can fail comes first, so that the trucks and their ids move together.
    std::map<std::uint64_t, Truck*> ids = m_idMap;
    for (const auto& [id, truck] : other.m_idMap)
        ids[id] = truck;
    m_trucks.reserve(m_trucks.size() + other.m_trucks.size());
    // Done while `other` still lists the trucks, as the splice mixes them with those already here.
    // They get fresh numbers: after a last number of 3, two arriving trucks become 4 and 5.
    for (TruckItem* truck : other.m_trucks)
        Adopt(*truck);
    m_trucks.splice(other.m_trucks);
    // Ids of two documents bind a list of neither.
    if (!other.m_idMap.empty())
        m_idsMark = m_idMap.empty() ? other.m_idsMark : 0;
    m_idMap.swap(ids);
    other.m_idMap.clear();
    other.m_idsMark = 0;
}

void TruckLibrary::DeleteTrucks(const TruckFilter& which)
{
    if (!which)
        plan::refuse("Trucks are deleted by no filter.");
    CheckIdle();
    std::unordered_set<const Truck*> leaving;
    {
        // The guard ends with this block. The answers are kept in `leaving`, so the filter is not
        // asked again once deletion starts.
        plan::Asking asking(m_asking);
        for (const TruckItem* truck : m_trucks)
            if (which(*truck))
                leaving.insert(truck);
    }
    if (std::any_of(leaving.begin(), leaving.end(), [](const Truck* truck) { return truck->used(); }))
        plan::refuse("A truck that transports use stays in its library.");
    // The ids go before the trucks, so idMap at no point names a freed truck.
    std::erase_if(m_idMap, [&leaving](const auto& entry) { return leaving.contains(entry.second); });
    m_trucks.deleteIf([&leaving](const TruckItem& truck) { return leaving.contains(&truck); });
}

void TruckLibrary::SortTrucks(TruckCompare less, bool ascending)
{
    if (less == nullptr)
        plan::refuse("Trucks are sorted by no order.");
    CheckIdle();
    // The list sorts pointers while `less` takes trucks, so this adapter follows the pointers. The
    // guard below lasts for the whole sort, as `less` is asked throughout.
    auto order = [less](const TruckItem* a, const TruckItem* b) { return less(*a, *b); };
    plan::Asking asking(m_asking);
    m_trucks.sort(order, ascending);
}

void TruckLibrary::SwapTrucks(std::size_t a, std::size_t b)
{
    // With three trucks the positions 0 to 2 pass; an empty library refuses every pair. Equal
    // positions are accepted.
    if (a >= m_trucks.size() || b >= m_trucks.size())
        plan::refuse("Trucks " + std::to_string(a) + " and " + std::to_string(b) + " are not both in a library of " +
                     std::to_string(m_trucks.size()) + ".");
    CheckIdle();
    m_trucks.swapItems(a, b);
}

void TruckLibrary::CheckWritable(const UnicodeString& text)
{
    // No XML document can hold it: every save of the pair would fail.
    if (text.str().find(u'\0') != std::u16string::npos)
        plan::refuse("A truck's text cannot hold the character U+0000.");
}

bool TruckLibrary::SetTruckName(Truck& truck, const UnicodeString& name)
{
    CheckHeld(truck);
    CheckIdle();
    CheckWritable(name);
    return change(truck.m_name, name);
}

bool TruckLibrary::SetTruckDescription(Truck& truck, const UnicodeString& description)
{
    CheckHeld(truck);
    CheckIdle();
    CheckWritable(description);
    return change(truck.m_description, description);
}

bool TruckLibrary::SetTruckColor(Truck& truck, ColorValue color)
{
    CheckHeld(truck);
    CheckIdle();
    return change(truck.m_defaultColor, color);
}

void TruckLibrary::Exchange(TruckLibrary& read)
{
    // The empty trucks, the holding lists and the `modified` flags stay where they are; only the
    // trucks and what describes them change sides.
    m_trucks.swap(read.m_trucks);
    m_idMap.swap(read.m_idMap);
    std::swap(m_idsMark, read.m_idsMark);
    // The counter travels with the trucks it numbered. Otherwise a library whose counter stands at
    // 3 could receive trucks numbered up to 7 and give out 4 a second time.
    std::swap(m_lastPairing, read.m_lastPairing);
    // The swap moves only pointers, so each truck still names its former library until both loops
    // have run; Holds would answer wrongly without them.
    for (TruckItem* truck : m_trucks)
        truck->m_library = this;
    for (TruckItem* truck : read.m_trucks)
        truck->m_library = &read;
}

std::vector<std::string> TruckLibrary::verify() const
{
    std::vector<std::string> problems;
    std::set<const Truck*> held;
    std::set<std::uint64_t> pairings;
    for (const TruckItem* truck : m_trucks) {
        if (truck == nullptr) {
            problems.push_back("the library holds a null truck");
            continue;
        }
        const std::string which = "truck \"" + win::utf16_to_utf8(truck->name.c_str()) + "\"";
        if (!held.insert(truck).second)
            problems.push_back(which + " is held twice");
        if (truck->m_library != this)
            problems.push_back(which + " belongs to another library");
        if (!truck->m_countsUses)
            problems.push_back(which + " counts no uses");
        // A 0 is reported without being put in the set. Of two trucks numbered 3, the first enters
        // the set and the second is reported.
        if (truck->m_pairing == 0 || !pairings.insert(truck->m_pairing).second)
            problems.push_back(which + " has the pairing number " + std::to_string(truck->m_pairing) +
                               ", which is 0 or another truck's");
    }
    // Compares addresses only, so even an entry for a truck that is gone can be reported without
    // reading it. Several ids may name the same truck without a report.
    for (const auto& [id, truck] : m_idMap)
        if (!held.contains(truck))
            problems.push_back("id " + std::to_string(id) + " maps to no truck of the library");

    if (emptyTruck.m_library != this || emptyTruck.m_countsUses)
        problems.push_back("the empty truck is not the library's own");
    if (emptyTruck.useCount != 0)
        problems.push_back("the empty truck counts " + std::to_string(emptyTruck.useCount) + " uses");
    if (emptyTruck.maxLoad != 0 || emptyTruck.maxLength != 0)
        problems.push_back("the empty truck has the limits " + std::to_string(emptyTruck.maxLoad) + " and " +
                           std::to_string(emptyTruck.maxLength));
    if (emptyTruck.m_pairing != 0)
        problems.push_back("the empty truck has the pairing number " + std::to_string(emptyTruck.m_pairing));
    return problems;
}

/*
 * Owns the transports of a plan and keeps three things in step with them: the index from assembly
 * id to carrying transport, the use counts of the trucks, and the two-way link to one truck
 * library. Changing operations check first, ask any filter or source while the asking mark is set,
 * and move items once the answers are in. Load builds its transports apart from the list and then
 * puts them in place of the old ones; Save writes the library before the list, which names trucks
 * by the numbers given there. verify checks these rules and reports breaches.
 */
#include "core/TransportList.h"

#include "common/MarkedItems.h"
#include "core/AssemblyInfoSource.h"
#include "core/ColorField.h"
#include "core/PlanRefusal.h"
#include "core/TruckLibrary.h"
#include "host/ColorValue.h"
#include "host/RootElement.h"
#include "host/XmlField.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/CodePages.h"
#include "platform/xmldom/XMLDocument.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The days a transport's date can be shown and picked on, 1 January 1900 to 31 December 9999.
constexpr std::int32_t kFirstDate = 2;
constexpr std::int32_t kLastDate = 2958465;

// An item is stored as its number and assembly id; its weight, sizes and texts are asked of the
// source again on each read.
const xml::Field<TransportDetails::TransportItem> kItemFields[] = {
    xml::field<&TransportDetails::TransportItem::number>("number"),
    xml::field<&TransportDetails::TransportItem::id>("id"),
};

}

// One table serves both reading and writing, so the names cannot drift apart. Reading puts the
// truck into the variable behind `read` instead of binding the transport, which leaves the use
// count to the caller; that variable has to outlive the table. Writing uses neither argument, so
// null will do for both there.
std::vector<xml::Field<Transport>> TransportList::TransportFields(TruckLibrary* trucks, Truck** read)
{
    return {
        xml::field<&Transport::number>("number"),
        xml::field<&Transport::description>("description"),
        {"truck",
         [trucks, read](const xml::ChildNodes& values, const char* name, Transport&) {
             // The id is an opaque key: one that names no truck of the library, a number or
             // not, is the empty truck.
             std::uint64_t id = 0;
             xml::ChildNodes(values.node()).tryGetId(name, id);
             auto found = trucks->idMap.find(id);
             *read = found != trucks->idMap.end() ? found->second : &trucks->emptyTruck;
         },
         [](xml::ChildNodes& values, const char* name, const Transport& transport) {
             // The number written is the one the library gave the truck when it was last written,
             // so the library has to be written before the list.
             values.setId(name, transport.truck->m_pairing);
         }},
        xml::field<&Transport::date>("date"),
        xml::color_field<&Transport::color>("color", xml::ColorNumber::Unsigned),
        xml::field<&Transport::forcePerPart>("forcePerPart"),
    };
}

TransportList::~TransportList()
{
    // A refusal raises, and an exception cannot leave a destructor that is noexcept by default, so
    // this case goes to plan::stop.
    if (m_asking || (m_library != nullptr && m_library->m_asking))
        plan::stop("A transport list is destroyed while the plan asks a filter, an order or a source.");
    for (Transport* transport : m_transports)
        transport->m_truck->drop_use();
    if (m_library != nullptr)
        m_library->m_list = nullptr;
}

void TransportList::LibraryGone() noexcept
{
    // No use is dropped here, unlike in Clear, so no truck is touched. The index goes together
    // with the transports it points to.
    m_transports.clear();
    m_assemblyIndex.clear();
    m_library = nullptr;
}

// The truck's use is not counted yet. The caller adds it once the list holds the transport, so one
// given up on the way, as in Load, needs nothing undone.
TransportList::Made TransportList::MakeTransport(Truck& truck) const { return Made(new Transport(*this, truck)); }

void TransportList::CheckIdle() const
{
    plan::refuse_if_asking(m_asking || (m_library != nullptr && m_library->m_asking));
}

void TransportList::CheckOwn(const Transport& transport) const
{
    if (transport.m_list != this)
        plan::refuse("The transport is not one of this list.");
}

// A list and a library belong to each other one to one. Either side may still be free, so that an
// operation that passes can bind them; a partner outside this pair is refused from both sides. The
// library's own mark is tested as well, since CheckIdle looks at a library already bound and not
// at a free one.
void TransportList::CheckLibrary(const TruckLibrary& trucks) const
{
    CheckIdle();
    if (m_library != nullptr && m_library != &trucks)
        plan::refuse("The list plans on the trucks of another library.");
    if (trucks.m_list != nullptr && trucks.m_list != this)
        plan::refuse("The library belongs to another transport list.");
    plan::refuse_if_asking(trucks.m_asking);
}

// Sets both ends of the link at once. It checks nothing, so CheckLibrary has to have passed, or an
// earlier partner would keep pointing here.
void TransportList::Bind(TruckLibrary& trucks)
{
    m_library = &trucks;
    trucks.m_list = this;
}

void TransportList::CheckTruck(const TruckLibrary& trucks, const Truck& truck) const
{
    if (!trucks.Holds(truck))
        plan::refuse("The truck is not one of the library.");
    CheckLibrary(trucks);
}

// Gives the items their number, id and carrier and no more: Load sees to the assembly values, the
// index and the marks later. A transport without an Items node stays empty.
void TransportList::ReadItems(const IXMLNode& transportNode, Transport& transport)
{
    IXMLNode items = xml::ChildNodes(transportNode).findChild("Items");
    if (!items)
        return;
    std::vector<TransportDetails::TransportItem>& read = transport.details.m_items;
    read.reserve(read.size() + static_cast<std::size_t>(items.ChildNodes().Count()));
    for (IXMLNode node : items.children(u"Item")) {
        TransportDetails::TransportItem item;
        item.transport = &transport;
        // An item whose number or id does not convert is left out; the transport keeps the others.
        try {
            xml::read_fields(xml::ChildNodes::strict(std::move(node)), item, kItemFields);
        } catch (const EConvertError&) {
            continue;
        }
        read.push_back(std::move(item));
    }
}

void TransportList::Reorder()
{
    CheckIdle();
    std::int32_t number = 0;
    for (Transport* transport : m_transports)
        transport->number = ++number;
}

void TransportList::Clear()
{
    CheckIdle();
    // The trucks are reached through the transports, so the uses go before the transports do. The
    // link to the library stays.
    for (Transport* transport : m_transports)
        transport->m_truck->drop_use();
    m_transports.clear();
    m_assemblyIndex.clear();
    // A list of another project must not pass its colour on.
    m_unassignedColor = kDefaultUnassignedColor;
}

Transport* TransportList::AddTransport(TruckLibrary& trucks, Truck& truck)
{
    CheckTruck(trucks, truck);
    Made added = MakeTransport(truck);
    Bind(trucks);
    added->number = static_cast<std::int32_t>(m_transports.size()) + 1;
    Transport* transport = m_transports.push_back(std::move(added));
    // Counted after the push, so a push that fails leaves the count matching the transports held.
    truck.add_use();
    return transport;
}

bool TransportList::SetTruck(Transport& transport, Truck& next, TruckLibrary& trucks)
{
    CheckOwn(transport);
    CheckTruck(trucks, next);
    // Choosing the same truck again returns before the colour is taken from it, so a colour set on
    // the transport survives.
    if (&next == transport.truck)
        return false;
    Bind(trucks);
    transport.m_truck->drop_use();
    next.add_use();
    transport.color = next.defaultColor;
    transport.m_truck = &next;
    // The marks would otherwise still measure the old truck's limit.
    transport.details.MarkOverload();
    return true;
}

TransportList::Recolor TransportList::RemoveTransports(const TransportFilter& which)
{
    if (!which)
        plan::refuse("Transports are removed by no filter.");
    CheckIdle();
    // Chosen first, so that what the filter sees stays as it was while it is asked.
    std::unordered_set<const Transport*> leaving;
    {
        plan::Asking asking(m_asking);
        for (const Transport* transport : std::as_const(m_transports))
            if (which(*transport))
                leaving.insert(transport);
    }

    Recolor unassigned{{}, m_unassignedColor};
    for (Transport* transport : m_transports) {
        if (!leaving.contains(transport))
            continue;
        // Ids and uses are taken while the transports still exist, and the index entries go before
        // the deletion, since the index holds plain pointers to them. The transports that stay
        // keep their numbers until Reorder.
        transport->details.GetAppendObjects(unassigned.ids);
        transport->m_truck->drop_use();
    }
    for (std::uint64_t id : unassigned.ids)
        m_assemblyIndex.erase(id);
    m_transports.deleteIf([&leaving](const Transport& transport) { return leaving.contains(&transport); });
    return unassigned;
}

TransportList::Recolor TransportList::RemoveItems(Transport& transport, const ItemFilter& which, AssemblyInfoSource*)
{
    CheckIdle();
    CheckOwn(transport);
    if (!which)
        plan::refuse("Items are removed by no filter.");
    std::vector<TransportDetails::TransportItem>& items = transport.details.m_items;
    // Positions are marked first and the items moved afterwards, so a filter that raises leaves
    // the transport unchanged, and it sees the items in their old order throughout.
    std::vector<bool> leaving(items.size());
    {
        plan::Asking asking(m_asking);
        for (std::size_t i = 0; i < items.size(); ++i)
            leaving[i] = which(std::as_const(items[i]));
    }
    Recolor unassigned{{}, m_unassignedColor};
    std::vector<TransportDetails::TransportItem> kept;
    // Both vectors get their room before the first item moves, so running out of memory here
    // cannot leave the items half moved.
    kept.reserve(items.size());
    unassigned.ids.reserve(static_cast<std::size_t>(std::count(leaving.begin(), leaving.end(), true)));
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (leaving[i])
            unassigned.ids.push_back(items[i].id);
        else
            kept.push_back(std::move(items[i]));
    }
    items.swap(kept);
    for (std::uint64_t id : unassigned.ids)
        m_assemblyIndex.erase(id);
    transport.Recompute();
    return unassigned;
}

// Assemblies already on the target keep their place, number and values; the others are appended in
// the set's order. With assembly 5 alone on the target as number 1, assigning 3, 5 and 9 leaves 5
// first and puts 3 and 9 behind it as numbers 2 and 3. The result lists all three with the
// target's colour.
TransportList::Recolor TransportList::AssignIds(Transport& target, const std::set<Assembly>& assemblies,
                                                AssemblyInfoSource* plugin)
{
    CheckIdle();
    CheckOwn(target);
    if (plugin == nullptr)
        plan::refuse("Assemblies are assigned with no assembly values.");
    // The values of the assemblies new on the target are asked for first: nothing has moved
    // when the source raises.
    std::vector<TransportDetails::TransportItem> added;
    {
        std::unordered_set<std::uint64_t> present;
        present.reserve(target.details.m_items.size());
        for (const TransportDetails::TransportItem& item : target.details.m_items)
            present.insert(item.id);
        plan::Asking asking(m_asking);
        for (const Assembly& assembly : assemblies) {
            if (present.contains(assembly.id))
                continue;
            TransportDetails::TransportItem item;
            item.id = assembly.id;
            item.transport = &target;
            item.set_assembly_info(plugin->getAssemblyInfo(assembly.id));
            added.push_back(std::move(item));
        }
    }
    Recolor assigned{{}, target.color};
    assigned.ids.reserve(assemblies.size());
    for (const Assembly& assembly : assemblies)
        assigned.ids.push_back(assembly.id);
    std::vector<TransportDetails::TransportItem>& items = target.details.m_items;
    // Room for the new items is made before any assembly leaves its carrier, so the pushes below
    // cannot reallocate or fail for want of memory.
    items.reserve(items.size() + added.size());
    m_assemblyIndex.reserve(m_assemblyIndex.size() + assemblies.size());

    for (Transport* transport : m_transports) {
        if (transport != &target && transport->details.RemoveItems(assemblies))
            transport->Recompute();
    }
    for (const Assembly& assembly : assemblies)
        m_assemblyIndex[assembly.id] = &target;
    for (TransportDetails::TransportItem& item : added) {
        item.number = static_cast<std::int32_t>(items.size()) + 1;
        items.push_back(std::move(item));
    }
    target.Recompute();
    return assigned;
}

TransportList::Recolor TransportList::UnassignIds(const std::set<Assembly>& assemblies, AssemblyInfoSource*)
{
    CheckIdle();
    for (Transport* transport : m_transports) {
        if (transport->details.RemoveItems(assemblies))
            transport->Recompute();
    }
    // Assemblies that no transport carried are listed too: erasing a missing entry does nothing,
    // and they take the unassigned colour like the rest.
    Recolor unassigned{{}, m_unassignedColor};
    for (const Assembly& assembly : assemblies) {
        m_assemblyIndex.erase(assembly.id);
        unassigned.ids.push_back(assembly.id);
    }
    return unassigned;
}

void TransportList::UnbindTrucks(TruckLibrary& trucks)
{
    // Moves the transports to the empty truck so that the library's trucks can be exchanged or
    // dropped without a transport still pointing at one. The marks are measured anew against the
    // empty truck's limits; colour, length and phase stay as they are.
    for (Transport* transport : m_transports) {
        if (transport->truck == &trucks.emptyTruck)
            continue;
        transport->m_truck->drop_use();
        transport->m_truck = &trucks.emptyTruck;
        transport->details.MarkOverload();
    }
}

bool TransportList::ReplaceTrucks(TruckLibrary& trucks, TStream* stream)
{
    CheckLibrary(trucks);
    // The new trucks are read into a library of their own, so a stream that does not load returns
    // false before a transport has moved. The transports then leave the old trucks before the
    // exchange, which would otherwise leave them pointing at trucks no longer in the library. They
    // end on the empty truck, whatever the new library holds.
    TruckLibrary read;
    if (!read.Load(stream, false))
        return false;
    Bind(trucks);
    UnbindTrucks(trucks);
    trucks.Exchange(read);
    return true;
}

void TransportList::ClearTrucks(TruckLibrary& trucks)
{
    // Every check comes before the first transport moves: the library is the list's (or no
    // list's), so only this list's transports use its trucks, and none does once they are moved.
    CheckLibrary(trucks);
    Bind(trucks);
    UnbindTrucks(trucks);
    trucks.DropTrucks();
}

bool TransportList::SetTruckLimits(Truck& truck, std::int32_t maxLoad, std::int32_t maxLength)
{
    TruckLibrary& trucks = *truck.m_library;
    CheckLibrary(trucks);
    if (&truck == &trucks.emptyTruck && (maxLoad != 0 || maxLength != 0))
        plan::refuse("The empty truck takes no load and no length.");
    if (truck.maxLoad == maxLoad && truck.maxLength == maxLength)
        return false;
    Bind(trucks);
    truck.m_maxLoad = maxLoad;
    truck.m_maxLength = maxLength;
    // Limits are compared afresh by over_load and over_length on each call, so the stored overload
    // marks are all that goes stale, and just on the transports using this truck.
    for (Transport* transport : m_transports) {
        if (transport->truck == &truck)
            transport->details.MarkOverload();
    }
    return true;
}

const TransportDetails::TransportItem& TransportList::AppendItem(Transport& transport, std::uint64_t id,
                                                               const AssemblyInfo& values)
{
    CheckIdle();
    CheckOwn(transport);
    TransportDetails::TransportItem item;
    item.id = id;
    item.set_assembly_info(values);
    std::vector<TransportDetails::TransportItem>& items = transport.details.m_items;
    // Room first: once the assembly has left its carrier, nothing may fail.
    if (items.size() == items.capacity())
        items.reserve(std::max<std::size_t>(8, items.size() * 2));
    // The entry is made here, null for an assembly not yet carried, so that a failure to allocate
    // it comes before anything is taken off a transport.
    Transport*& indexed = m_assemblyIndex[item.id];
    bool wasOnIt = indexed == &transport;
    if (indexed != nullptr) {
        // When the assembly already rides on this transport, it is taken out and added again at
        // the end: items A, B, C become B, C, A. Erasing keeps the vector's capacity, so the room
        // made above still holds.
        std::erase_if(indexed->details.m_items, [&item](const TransportDetails::TransportItem& on) { return on.id == item.id; });
        if (!wasOnIt)
            indexed->Recompute();
    }
    indexed = &transport;
    item.number = static_cast<std::int32_t>(items.size()) + 1;
    item.transport = &transport;
    items.push_back(std::move(item));
    // An item taken from the middle changes the running load of those after it.
    if (wasOnIt)
        transport.Recompute();
    else
        transport.TallyAppended(items.back());
    return items.back();
}

// Settles assemblies listed more than once in a stored list and works out the loads, marks and
// phases of the transports just read. Suppose the first transport lists 7, 8, 7 and the second
// lists 8: the index has 7 on the first and 8 on the second, so the first keeps just its last 7.
// Needs an index entry for each item, or `at` throws.
void TransportList::SettleRead()
{
    for (Transport* transport : m_transports) {
        std::vector<TransportDetails::TransportItem>& items = transport->details.m_items;
        std::unordered_set<std::uint64_t> later;
        later.reserve(items.size());
        std::vector<bool> stays(items.size());
        // From the back, so that the item listed last is the one that stays.
        for (std::size_t i = items.size(); i-- > 0;) {
            const std::uint64_t id = items[i].id;
            stays[i] = later.insert(id).second && m_assemblyIndex.at(id) == transport;
        }
        std::size_t i = 0;
        // The predicate counts its calls to find the flag for an item, which relies on one visit
        // to each from front to back. The counter is captured by reference, so copies of the
        // predicate share it.
        std::erase_if(items, [&stays, &i](const TransportDetails::TransportItem&) { return !stays[i++]; });
        transport->Recompute();
    }
}

bool TransportList::SetUnassignedColor(ColorValue color)
{
    CheckIdle();
    if (color == m_unassignedColor)
        return false;
    m_unassignedColor = color;
    return true;
}

// The entry for all objects comes first and the transports' own follow, so when they are applied
// in this order the transport colours replace the unassigned one. A transport with no items still
// gives an entry, with no ids.
std::vector<TransportList::Recolor> TransportList::Colorize(std::uint64_t allObjects) const
{
    std::vector<Recolor> colors;
    colors.reserve(m_transports.size() + 1);
    colors.push_back(Recolor{{allObjects}, m_unassignedColor});
    for (const Transport* transport : m_transports) {
        Recolor carried{{}, transport->color};
        transport->details.GetAppendObjects(carried.ids);
        colors.push_back(std::move(carried));
    }
    return colors;
}

void TransportList::SortTransports(TransportCompare less, bool ascending)
{
    if (less == nullptr)
        plan::refuse("Transports are sorted by no order.");
    CheckIdle();
    plan::Asking asking(m_asking);
    // The order reads the transports while they are being sorted, so the mark stays set to the
    // end. The index points to transports and not to places, so it needs no update; the numbers
    // change with Reorder.
    m_transports.sort(less, ascending);
}

void TransportList::StableSortTransports(TransportCompare less)
{
    if (less == nullptr)
        plan::refuse("Transports are sorted by no order.");
    CheckIdle();
    plan::Asking asking(m_asking);
    m_transports.stableSort(less);
}

void TransportList::MoveSelectedUp()
{
    CheckIdle();
    m_transports.moveMarkedUp();
}

void TransportList::MoveSelectedDown()
{
    CheckIdle();
    m_transports.moveMarkedDown();
}

// Has the source answer for all ids in one call. Position i in `ids` and in `items` is the same
// assembly, and an answer is written straight into its item; an item the source leaves out keeps
// its zeros and empty texts.
void TransportList::AskSource(AssemblyInfoSource& plugin, const std::vector<std::uint64_t>& ids,
                              const std::vector<TransportDetails::TransportItem*>& items, TruckLibrary& trucks)
{
    // What `take` writes into, shared with every copy of it: a source may keep one past the call,
    // and it must then find the call over rather than this frame gone.
    struct Answers {
        const std::vector<TransportDetails::TransportItem*>* items;
        bool wrong{false};
    };
    const auto answers = std::make_shared<Answers>(Answers{&items});
    const auto take = [answers](std::size_t i, const AssemblyInfo& info) {
        if (answers->items == nullptr)
            plan::refuse("An assembly source answers after the transport list was read.");
        if (i >= answers->items->size()) {
            answers->wrong = true;
            plan::refuse("An assembly source answers for an assembly it was not asked about.");
        }
        (*answers->items)[i]->set_assembly_info(info);
    };
    // A destructor does the closing, so that it also happens when the source raises.
    struct Close {
        Answers& answers;
        ~Close() { answers.items = nullptr; }
    } close{*answers};
    {
        // The source may change neither the list nor the library it is read into, which no list
        // may hold yet: both are asking.
        plan::Asking asking(m_asking);
        plan::Asking libraryAsking(trucks.m_asking);
        plugin.readAssemblyInfos(ids, take);
    }
    // Also when the source swallowed the refusal.
    if (answers->wrong)
        plan::refuse("An assembly source answered for an assembly it was not asked about.");
}

// Returns false when the document has no readable root or its mark belongs to another library, and
// raises on a refusal or a failing source; in these cases the list is still as it was. Changes
// begin at the Clear below, after everything has been converted and asked for.
bool TransportList::Load(TStream* stream, TruckLibrary& trucks, AssemblyInfoSource* plugin)
{
    if (stream == nullptr || plugin == nullptr)
        plan::refuse("A transport list is read from no stream or with no assembly values.");
    CheckLibrary(trucks);

    const xml::RootElement read = xml::read_root(stream, u"TransportList");
    if (!read)
        return false;
    const IXMLNode& root = read.node;
    // The truck numbers are those of the library document written with the list: the ids of
    // another would put the transports on other trucks. A list written before the mark binds as
    // it always did.
    if (root.HasAttribute(u"pairing") && !trucks.idMap.empty() &&
        xml::number_attribute(root, u"pairing").ToUInt64() != trucks.m_idsMark)
        return false;
    // A value that does not convert is never read as a default in its place: what holds it (the
    // colour, a transport, an item) is left out, and the rest of the list is shown. Written back,
    // the list then differs from what was stored, which the read-back tells the planner.
    ColorValue unassigned = kDefaultUnassignedColor;
    if (root.HasAttribute(u"unassignedColor")) {
        try {
            unassigned = ColorValue(static_cast<std::uint32_t>(xml::number_attribute(root, u"unassignedColor").ToUInt()));
        } catch (const EConvertError&) {
            // The default colour stays.
        }
    }

    // Every value is converted, and the source asked, before the list changes.
    Truck* truck = nullptr;
    const std::vector<xml::Field<Transport>> fields = TransportFields(&trucks, &truck);
    std::vector<std::pair<Made, Truck*>> transports;
    for (IXMLNode node : root.children(u"Transport")) {
        // Sits on the empty truck, uncounted, until the list takes it in; the truck read is kept
        // beside it.
        Made transport = MakeTransport(trucks.emptyTruck);
        truck = &trucks.emptyTruck;
        try {
            const xml::ChildNodes values = xml::ChildNodes::strict(std::move(node));
            xml::read_fields(values, *transport, fields);
            if (transport->date < kFirstDate || transport->date > kLastDate)
                throw EConvertError(u"\"date\": the day " + IntToStr(transport->date) + u" is no date a transport can have");
            ReadItems(values.node(), *transport);
        } catch (const EConvertError&) {
            continue;
        }
        transports.emplace_back(std::move(transport), truck);
    }

    // The assemblies of all the transports are asked for as one list, in the items' order.
    std::vector<std::uint64_t> ids;
    // These pointers go into the transports' item vectors, so no item may be added or removed
    // until the source has answered.
    std::vector<TransportDetails::TransportItem*> items;
    for (auto& [transport, bound] : transports)
        for (TransportDetails::TransportItem& item : transport->details.m_items) {
            ids.push_back(item.id);
            items.push_back(&item);
        }
    AskSource(*plugin, ids, items, trucks);

    // Everything is read: the list takes the transports read in place of its own. An assembly
    // listed again is indexed on where it is listed last, and leaves the others in SettleRead.
    Clear();
    Bind(trucks);
    m_unassignedColor = unassigned;
    try {
        for (auto& [transport, bound] : transports) {
            transport->m_truck = bound;
            Transport* added = m_transports.push_back(std::move(transport));
            // Counted once the list holds the transport, because the Clear in the handler drops
            // one use for each transport held.
            bound->add_use();
            // Later transports overwrite earlier entries, which is what makes the last listing
            // win.
            for (const TransportDetails::TransportItem& item : added->details.items)
                m_assemblyIndex[item.id] = added;
        }
    } catch (...) {
        // Out of memory half-way: no transport stays with items the index does not know.
        Clear();
        throw;
    }
    SettleRead();
    return true;
}

void TransportList::Save(TruckLibrary& trucks, TStream* trucksStream, TStream* listStream) const
{
    if (trucksStream == nullptr || listStream == nullptr || trucksStream == listStream)
        plan::refuse("The truck library and the transport list are written to two streams of their own.");
    CheckLibrary(trucks);
    // Checked before anything is written: a truck outside the library would be saved under a
    // number that the library's document does not account for.
    for (const Transport* transport : m_transports)
        if (!trucks.Holds(*transport->truck))
            plan::refuse("A transport of the list is on a truck outside the library.");
    // The library numbers its trucks, which the list then names.
    const std::uint64_t pairing = trucks.Write(trucksStream);
    Write(listStream, pairing);
}

void TransportList::Write(TStream* stream, std::uint64_t pairing) const
{
    xml::RootElement written = xml::new_root(u"TransportList");
    IXMLNode& root = written.node;
    root.SetAttribute(u"Version", 1);
    root.SetAttribute(u"unassignedColor", m_unassignedColor.value());
    // Zero is written as no mark at all, and Load then takes the list with whatever trucks the
    // library holds.
    if (pairing != 0)
        root.SetAttribute(u"pairing", pairing);

    const std::vector<xml::Field<Transport>> fields = TransportFields(nullptr, nullptr);
    for (const Transport* transport : m_transports) {
        IXMLNode node = root.AddChild(u"Transport");
        xml::write_fields(xml::ChildNodes(node), *transport, fields);
        IXMLNode items = node.AddChild(u"Items");
        for (const TransportDetails::TransportItem& item : transport->details.items)
            xml::write_fields(xml::ChildNodes(items.AddChild(u"Item")), item, kItemFields);
    }
    // Without indentation: indented, a list takes 1.6 times the room, and one read within the
    // sub-file bound could not be written back.
    written.document.SetNodeAutoIndent(false);
    written.document.SaveToStream(stream);
}

// Checks the rules that the other methods keep and returns a line for each breach found; an empty
// result means there was none. It changes nothing and goes on after a problem, so one run shows
// them together.
std::vector<std::string> TransportList::verify(const TruckLibrary& trucks) const
{
    std::vector<std::string> problems = trucks.verify();
    if (m_library != nullptr && m_library != &trucks)
        problems.push_back("the list plans on another library");
    if (m_library != nullptr && m_library->m_list != this)
        problems.push_back("the list's library does not know the list");
    if (m_library == nullptr && !m_transports.empty())
        problems.push_back("the list has transports and no library");
    if (trucks.m_list != nullptr && trucks.m_list != this)
        problems.push_back("the library belongs to another list");
    std::set<const Truck*> library(trucks.trucks.begin(), trucks.trucks.end());
    library.insert(&trucks.emptyTruck);
    std::set<const Transport*> live(m_transports.begin(), m_transports.end());
    for (const auto& [indexed, transport] : m_assemblyIndex) {
        // A lambda cannot capture a structured binding in every compiler the project builds with.
        const std::uint64_t id = indexed;
        const std::string which = "assembly " + std::to_string(id);
        if (!live.contains(transport)) {
            problems.push_back(which + ": the index points to no transport of the list");
            continue;
        }
        const auto& items = transport->details.items;
        if (std::none_of(items.begin(), items.end(), [id](const TransportDetails::TransportItem& item) { return item.id == id; }))
            problems.push_back(which + ": the indexed transport does not carry it");
    }

    std::map<std::uint64_t, std::size_t> carried;
    std::map<const Truck*, std::uint64_t> uses;
    for (const Transport* transport : m_transports) {
        const std::string which = "transport " + std::to_string(transport->number);
        if (transport->m_list != this)
            problems.push_back(which + ": belongs to another list");
        for (const TransportDetails::TransportItem& item : transport->details.items) {
            ++carried[item.id];
            if (!m_assemblyIndex.contains(item.id))
                problems.push_back(which + ": assembly " + std::to_string(item.id) + " is not indexed");
            if (item.transport != transport)
                problems.push_back(which + ": assembly " + std::to_string(item.id) + " names another transport as its carrier");
        }
        if (transport->truck == nullptr) {
            problems.push_back(which + ": bound to no truck");
            continue;
        }
        // A truck outside the library may be gone: it is not read.
        if (!library.contains(transport->truck)) {
            problems.push_back(which + ": bound to a truck outside the library");
            continue;
        }
        std::int32_t load = 0;
        for (const TransportDetails::TransportItem& item : transport->details.items) {
            load = add_truncated(load, item.weight);
            // A mark is right when it is the opposite of whether the truck takes the load, so
            // equal values are the error.
            if (item.overloaded == transport->truck->takes_load(load))
                problems.push_back(which + ": item " + std::to_string(item.number) + " is marked " +
                                   (item.overloaded ? "overloaded" : "not overloaded") + " at a running load of " +
                                   std::to_string(load));
        }
        if (transport->load != load)
            problems.push_back(which + ": a load of " + std::to_string(transport->load) + " for items weighing " +
                               std::to_string(load));
        // Length and phase come from the same functions that Recompute uses, so these comparisons
        // find stored values gone stale, not a mistake in the functions themselves.
        const std::int32_t length = transport->details.WholeLength();
        if (transport->length != length)
            problems.push_back(which + ": a length of " + std::to_string(transport->length) + " for items as long as " +
                               std::to_string(length));
        const UnicodeString phase = transport->details.PhaseText();
        if (transport->phase != phase)
            problems.push_back(which + ": the phase \"" + win::utf16_to_utf8(transport->phase.c_str()) +
                               "\" for items of \"" + win::utf16_to_utf8(phase.c_str()) + "\"");
        ++uses[transport->truck];
    }
    for (const auto& [id, count] : carried)
        if (count > 1)
            problems.push_back("assembly " + std::to_string(id) + " rides on " + std::to_string(count) + " items");

    for (const TruckLibrary::TruckItem* truck : trucks.trucks) {
        if (truck == nullptr)
            continue;
        const auto found = uses.find(truck);
        const std::uint64_t bound = found != uses.end() ? found->second : 0;
        if (truck->useCount != bound)
            problems.push_back("truck \"" + win::utf16_to_utf8(truck->name.c_str()) + "\" counts " +
                               std::to_string(truck->useCount) + " uses for " + std::to_string(bound) + " transport(s)");
    }
    return problems;
}

// Benchmarks of the controller's operations on synthetic precast models of 2,000, 10,000 and
// 50,000 cast units. An operation with a floor measures that floor in the same round, beside it,
// and reports the median of the rounds' ratios. Prints Google Benchmark's lines, then one table,
// then the steps that miss their targets; the program fails when one does.
//
// Each measured figure carries a counter "complete": 1 when the operation did its work, 0 when
// it left no trace (a stub), and 0.5 for the model load when only the caches were built.

#include "BenchHost.h"
#include "IfcReadBenchmark.h"
#include "TableReporter.h"
#include "core/PropertyCache.h"
#include "core/Transport.h"
#include "host/ViewerApi.h"
#include "parameter_ui/Tfrm_coloring_settings.h"
#include "parameter_ui/Tfrm_properties.h"
#include "parameter_ui/Tfrm_values.h"
#include "controls/Tfrm_grid.h"
#include "controls/KV_tree_grid.h"
#include "platform/vcl/TBitmap.h"
#include "tests/controls/GridModelFake.h"
#include "tools/plan_builder/PlanBuilder.h"
#include "parameters/Parameter.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/CodePages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One host per size at a time: the 50,000 model takes some gigabytes.
std::unique_ptr<BenchHost> g_host;

BenchHost& host_of(int size)
{
    if (!g_host || g_host->size() != size) {
        g_host.reset();
        g_host = std::make_unique<BenchHost>(size);
    }
    return *g_host;
}

void set_complete(benchmark::State& state, double complete) { state.counters["complete"] = complete; }

template <typename Step>
double time_ms(Step&& step)
{
    auto start = Clock::now();
    step();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The rounds of one operation: each round's time goes to Google Benchmark as the iteration's
// time, and the medians go to the counters the table reads ("ms", and with a floor "floor_ms"
// and "ratio", the median of the rounds' own ratios).
class Rounds {
public:
    explicit Rounds(benchmark::State& state) : m_state(state) {}

    void add(double ms)
    {
        m_ms.push_back(ms);
        m_state.SetIterationTime(ms / 1000);
    }

    // The operation and its floor, measured in this order or the other, turn about, so that
    // neither always runs on what the other left in the caches.
    template <typename Operation, typename Floor>
    void add_beside(Operation&& operation, Floor&& floor)
    {
        bool floor_first = floor_goes_first();
        double floor_ms = floor_first ? time_ms(floor) : 0;
        double ms = time_ms(operation);
        if (!floor_first)
            floor_ms = time_ms(floor);
        add_pair(ms, floor_ms);
    }

    bool floor_goes_first() const { return m_ms.size() % 2 == 0; }

    // A round whose operation and floor were timed apart, with untimed work between them.
    void add_pair(double ms, double floor_ms)
    {
        add(ms);
        m_floor.push_back(floor_ms);
        m_ratio.push_back(floor_ms > 0 ? ms / floor_ms : 0);
    }

    void report() const
    {
        m_state.counters["ms"] = median(m_ms);
        if (!m_floor.empty()) {
            m_state.counters["floor_ms"] = median(m_floor);
            m_state.counters["ratio"] = median(m_ratio);
        }
    }

private:
    benchmark::State& m_state;
    std::vector<double> m_ms;
    std::vector<double> m_floor;
    std::vector<double> m_ratio;
};

// The raw walk, the yardstick: every object's property rows read once through the host API,
// nothing else.
void raw_walk_once(BenchHost& host)
{
    static std::vector<viewer::PropertySetData> rows(1000);
    std::uint64_t total = 0;
    for (std::uint64_t id : host.all_ids)
        total += viewer::get_object_properties(host.handle(), id, 0, rows.data(), static_cast<std::uint32_t>(rows.size()));
    benchmark::DoNotOptimize(total);
}

// The floor of a model load: the raw walk plus the traffic any tree of the model needs, the list
// of all objects and each object's children (their number, then the ids where there are any).
void walk_tree_once(BenchHost& host)
{
    static std::vector<viewer::PropertySetData> rows(1000);
    static std::vector<std::uint64_t> children;
    void* handle = host.handle();
    std::uint32_t count = viewer::get_all_objects(handle, nullptr, 0);
    std::vector<std::uint64_t> ids(count);
    ids.resize(std::min(count, viewer::get_all_objects(handle, ids.data(), count)));
    std::uint64_t total = 0;
    for (std::uint64_t id : ids) {
        total += viewer::get_object_properties(handle, id, 0, rows.data(), static_cast<std::uint32_t>(rows.size()));
        std::uint32_t n = viewer::get_childs(handle, id, nullptr, 0);
        if (n == 0)
            continue;
        children.resize(n);
        total += viewer::get_childs(handle, id, children.data(), n);
    }
    benchmark::DoNotOptimize(total);
}

// The floor of the status colouring: the view reset, the walk down to the assemblies (each
// visited object's information), one property read and one colour per assembly.
void colouring_floor_once(BenchHost& host)
{
    static std::vector<viewer::PropertySetData> rows(1000);
    Plugin& c = host.controller();
    void* handle = host.handle();
    viewer::select(handle, c.allObjectsId, false);
    viewer::set_object_active(handle, c.allObjectsId, true, true);
    viewer::set_object_visible(handle, c.allObjectsId, viewer::Visible, true);
    cpp::ObjectTree<ObjData>* tree = c.getObjectTree();
    cpp::ObjectTree<ObjData>::BFS_iterator it;
    it.begin(tree->find(tree->rootId));
    it.next(true);
    const viewer::Color colour{1, 2, 3, 255};
    std::uint64_t total = 0;
    while (!it.done()) {
        viewer::ObjectId id = it.front()->id;
        viewer::ObjectInfo info{};
        viewer::get_object_info(handle, &id, &info, 1);
        bool assembly = info.typeName != nullptr && std::string_view(info.typeName) == "IfcElementAssembly";
        if (assembly) {
            total += viewer::get_object_properties(handle, id, 0, rows.data(), static_cast<std::uint32_t>(rows.size()));
            viewer::set_object_color(handle, id, colour, true);
        }
        it.next(!assembly && info.status != 0);
    }
    benchmark::DoNotOptimize(total);
}

void raw_walk(benchmark::State& state, BenchHost& host)
{
    Rounds rounds(state);
    for (auto _ : state)
        rounds.add(time_ms([&] { raw_walk_once(host); }));
    rounds.report();
    set_complete(state, 1);
}

// The floor of the model load beside the raw walk: what the tree traffic adds.
void walk_tree(benchmark::State& state, BenchHost& host)
{
    Rounds rounds(state);
    for (auto _ : state)
        rounds.add_beside([&] { walk_tree_once(host); }, [&] { raw_walk_once(host); });
    rounds.report();
    set_complete(state, 1);
}

// The host's model-load event as the controller handles it, with the property cache and the
// object tree built (they are built on first use when the handler leaves them).
void model_load(benchmark::State& state, BenchHost& host)
{
    Plugin& c = host.controller();
    Rounds rounds(state);
    for (auto _ : state) {
        rounds.add_beside(
            [&] {
                host.viewer().fire(talmera::HostEvent::model_load);
                c.getPropertyCache();
                c.getObjectTree();
            },
            [&] { walk_tree_once(host); });
        // Caches the handler did not drop would make the next round free.
        c.propertyCache.reset();
        c.objectTree.reset();
    }
    rounds.report();
    bool handled = c.exporterKind == 1 && !c.transportList.transports.empty();
    set_complete(state, handled ? 1 : 0.5);
    c.getPropertyCache();
    c.getObjectTree();
}

// A click of the user on the parts: the host's selection event and the one the plug-in's own
// widening or narrowing raises, both handled.
void click(benchmark::State& state, BenchHost& host, Config::SelectionType type)
{
    Plugin& c = host.controller();
    c.settings.selectionType = type;
    c.getObjectTree();
    Rounds rounds(state);
    int events = 0;
    for (auto _ : state) {
        host.viewer().user_select(host.clicked_parts);
        rounds.add(time_ms([&] { events = host.viewer().process_events(); }));
    }
    rounds.report();
    const std::vector<std::uint64_t>& selected = host.model().selection();
    bool done = selected.size() == host.clicked_assemblies.size() && !selected.empty();
    // Narrowed, each is its unit's main element: the generator makes the first part the largest.
    for (std::uint64_t id : selected) {
        const talmera::ModelObject& object = *host.model().find(id);
        if (type == Config::WholeAssamblies)
            done = done && object.type_name == "IfcElementAssembly";
        else
            done = done && host.model().find(object.parent)->children.front() == id;
    }
    state.counters["events"] = events;
    set_complete(state, done ? 1 : 0);
    c.settings.selectionType = Config::WholeAssamblies;
    host.model().clear_selection();
    host.viewer().process_events();
}

// The whole-assembly filters of the recognised exporter, loaded when the model load left none.
void ensure_filters(Plugin& c)
{
    if (!c.filtersWholeAssamblies.filters.empty())
        return;
    c.exporterKind = 1;
    c.LoadFilters();
}

void assembly_info(benchmark::State& state, BenchHost& host, bool cold)
{
    Plugin& c = host.controller();
    ensure_filters(c);
    double weight = 0;
    for (std::uint64_t id : host.chosen_assemblies)
        weight += c.getAssemblyInfo(id).weight;
    Rounds rounds(state);
    for (auto _ : state) {
        if (cold)
            c.assemblyInfoCache.clear();
        rounds.add(time_ms([&] {
            weight = 0;
            for (std::uint64_t id : host.chosen_assemblies)
                weight += c.getAssemblyInfo(id).weight;
        }));
        benchmark::DoNotOptimize(weight);
    }
    rounds.report();
    set_complete(state, weight > 0 ? 1 : 0);
}

// The chosen assemblies as the selected ones, elements filled.
void select_chosen(BenchHost& host)
{
    Plugin& c = host.controller();
    c.selectedAssemblies.clear();
    for (std::uint64_t id : host.chosen_assemblies) {
        Assembly assembly;
        assembly.id = id;
        c.GetAllElements(assembly);
        c.selectedAssemblies.insert(assembly);
    }
}

constexpr std::size_t kTransports = 500;
constexpr std::size_t kItems = 10000;

// 500 transports holding 10,000 assemblies (every assembly of a smaller model), 20 each.
void fill_plan(BenchHost& host)
{
    Plugin& c = host.controller();
    c.transportList.Clear();
    test_support::PlanBuilder plan(c.truckLibrary, c.transportList);
    Truck* truck = c.truckLibrary.trucks.empty() ? nullptr : c.truckLibrary.trucks.front();
    std::size_t items = std::min(kItems, host.assemblies.size());
    for (std::size_t t = 0; t < kTransports; ++t) {
        Transport* transport = plan.transport(static_cast<int>(t + 1), truck);
        transport->color = ColorValue(viewer::Color{static_cast<std::uint8_t>(t), 128, 255, 255});
        std::set<Assembly> load;
        for (std::size_t i = t * items / kTransports; i < (t + 1) * items / kTransports; ++i) {
            Assembly assembly;
            assembly.id = host.assemblies[i * host.assemblies.size() / items];
            load.insert(assembly);
        }
        plan.load(*transport, load, &c);
    }
    plan.check();
}

// The 20 transports of a model load, all empty.
void default_plan(Plugin& c)
{
    c.transportList.Clear();
    c.FillTransportList();
}

// How the plan and the assembly values stand before each round of an assignment.
enum class Before {
    warm,  // the 20 empty transports of a model load; the values of the chosen assemblies cached
    cold,  // the same, with no value cached
    plan,  // 500 transports holding 10,000 assemblies, among them the chosen ones
};

// Assigns the chosen assemblies to the first transport and takes them off again; the planner
// agrees to every question. Only one of the two is timed.
void assignment(benchmark::State& state, BenchHost& host, bool measure_assign, Before before)
{
    Plugin& c = host.controller();
    ensure_filters(c);
    select_chosen(host);
    bool done = true;
    Rounds rounds(state);
    for (auto _ : state) {
        if (before == Before::plan)
            fill_plan(host);
        else
            default_plan(c);
        Transport* target = c.transportList.transports.front();
        if (before == Before::cold)
            c.assemblyInfoCache.clear();
        if (measure_assign) {
            rounds.add(time_ms([&] { done = c.AssignSelectedAssembliesToTransport(target) && done; }));
        } else {
            if (before != Before::plan)
                done = c.AssignSelectedAssembliesToTransport(target) && done;
            if (before == Before::cold)
                c.assemblyInfoCache.clear();
            rounds.add(time_ms([&] { done = c.AssignSelectedAssembliesToTransport(nullptr) && done; }));
        }
        done = done && c.transportList.assemblyIndex.contains(host.chosen_assemblies.front()) == measure_assign;
    }
    rounds.report();
    set_complete(state, done ? 1 : 0);
    state.counters["questions"] = static_cast<double>(host.user().questions);
    c.selectedAssemblies.clear();
    default_plan(c);
}

// What the last save wrote, for the reopen, by model size.
std::map<int, std::map<std::string, std::string>> g_saved;

void save_plan(BenchHost& host, benchmark::State* state)
{
    ensure_filters(host.controller());
    fill_plan(host);
    talmera::Project& project = host.viewer().project();
    Rounds rounds(*state);
    for (auto _ : *state) {
        project.begin_save();
        rounds.add(time_ms([&] { host.controller().on_save_tlm(); }));
        g_saved[host.size()] = project.written();
        project.end_save(false, {});
    }
    rounds.report();
}

void save_data(benchmark::State& state, BenchHost& host)
{
    save_plan(host, &state);
    bool done = false;
    for (const auto& [name, content] : g_saved[host.size()])
        done = done || (name.find("transportList") != std::string::npos && !content.empty());
    set_complete(state, done ? 1 : 0);
    default_plan(host.controller());
}

// The saved plan of this size, saved now when no save ran before.
const std::map<std::string, std::string>& saved_plan(BenchHost& host)
{
    if (g_saved[host.size()].empty()) {
        ensure_filters(host.controller());
        fill_plan(host);
        talmera::Project& project = host.viewer().project();
        project.begin_save();
        host.controller().on_save_tlm();
        g_saved[host.size()] = project.written();
        project.end_save(false, {});
        default_plan(host.controller());
    }
    return g_saved[host.size()];
}

// The plan's own host traffic on a reopen, in the plan's order with nothing else: for each planned
// unit its information and its rows, the bounds of each of its parts (the largest is the main
// element) and the main element's rows.
void plan_traffic_once(BenchHost& host, const std::vector<std::uint64_t>& units)
{
    static std::vector<viewer::PropertySetData> rows(1000);
    void* handle = host.handle();
    std::uint64_t total = 0;
    for (std::uint64_t unit : units) {
        viewer::ObjectInfo info{};
        viewer::get_object_info(handle, &unit, &info, 1);
        total += viewer::get_object_properties(handle, unit, 0, rows.data(), static_cast<std::uint32_t>(rows.size()));
        std::uint64_t main = 0;
        double largest = -1;
        for (std::uint64_t part : host.model().find(unit)->children) {
            viewer::Bounds bounds{};
            viewer::get_bounds(handle, part, &bounds);
            double dx = bounds.max.x - bounds.min.x;
            double dy = bounds.max.y - bounds.min.y;
            double dz = bounds.max.z - bounds.min.z;
            if (dx * dx + dy * dy + dz * dz > largest) {
                largest = dx * dx + dy * dy + dz * dz;
                main = part;
            }
        }
        if (main != 0)
            total += viewer::get_object_properties(handle, main, 0, rows.data(), static_cast<std::uint32_t>(rows.size()));
    }
    benchmark::DoNotOptimize(total);
}

// The model-load event of a project file holding the saved plan: the model load is part of the
// figure, and so its floor is that of a model load plus the plan's own host traffic.
void reopen(benchmark::State& state, BenchHost& host)
{
    Plugin& c = host.controller();
    talmera::Project& project = host.viewer().project();
    std::string model_path = win::utf16_to_utf8(host.model_path());
    project.project_opened("/models/precast.tlm", {model_path, saved_plan(host)});
    // The planned units in the plan's order, as a first reopen reads them.
    c.transportList.Clear();
    host.viewer().fire(talmera::HostEvent::model_load);
    std::vector<std::uint64_t> units;
    for (const Transport* transport : c.transportList.transports)
        for (const TransportDetails::TransportItem& item : transport->details.items)
            units.push_back(item.id);
    Rounds rounds(state);
    for (auto _ : state) {
        c.transportList.Clear();
        rounds.add_beside([&] { host.viewer().fire(talmera::HostEvent::model_load); },
                          [&] {
                              walk_tree_once(host);
                              plan_traffic_once(host, units);
                          });
    }
    rounds.report();
    std::size_t items = 0;
    for (const Transport* transport : c.transportList.transports)
        items += transport->details.items.size();
    set_complete(state, c.transportList.transports.size() == kTransports && items > 0 ? 1 : 0);
    project.model_opened(model_path);
    host.viewer().fire(talmera::HostEvent::model_load);
}

// The transport list sub-file of one transport holding `items` assemblies, the model's taken in
// turn (again from the first when there are fewer). The plan keeps an assembly on one item, so the
// document is written as such a file would come: the reading sorts out what repeats.
std::string one_transport_document(BenchHost& host, std::size_t items)
{
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TransportList Version=\"1\">"
                           "<Transport><number>1</number><Items>";
    for (std::size_t i = 0; i < items; ++i)
        document += "<Item><number>" + std::to_string(i + 1) + "</number><id>" +
                    std::to_string(host.assemblies[i % host.assemblies.size()]) + "</id></Item>";
    return document + "</Items></Transport></TransportList>";
}

// Times reads of `document` as the transport list, each with the assembly values not yet cached.
void time_list_reads(benchmark::State& state, Plugin& c, const std::string& document)
{
    Rounds rounds(state);
    for (auto _ : state) {
        c.assemblyInfoCache.clear();
        TMemoryStream stream;
        stream.WriteBuffer(document.data(), static_cast<int>(document.size()));
        stream.SetPosition(0);
        rounds.add(time_ms([&] { c.transportList.Load(&stream, c.truckLibrary, &c); }));
    }
    rounds.report();
}

// Reading the transport list of one transport of K items, its assembly values not yet cached.
void reopen_transport(benchmark::State& state, BenchHost& host, std::size_t items)
{
    Plugin& c = host.controller();
    ensure_filters(c);
    std::string document = one_transport_document(host, items);
    time_list_reads(state, c, document);
    const std::size_t distinct = std::min(items, host.assemblies.size());
    bool done = c.transportList.transports.size() == 1 && c.transportList.transports.front()->details.items.size() == distinct;
    set_complete(state, done ? 1 : 0);
    default_plan(c);
}

// Reading a transport list of `count` transports each carrying one assembly (the model's taken in
// turn), with as many whole-assembly filters besides the exporter's, none of them filling a value:
// the filters are compared with their cached copy once per read of the list, not per transport.
void reopen_filtered(benchmark::State& state, BenchHost& host, std::size_t count)
{
    Plugin& c = host.controller();
    ensure_filters(c);
    const std::vector<PropertyFilter> exporters = c.filtersWholeAssamblies.filters;
    for (std::size_t i = 0; i < count; ++i)
        c.filtersWholeAssamblies.addFilter(u"Filter " + IntToStr(static_cast<std::int64_t>(i)), u"Set", u"Property",
                                           PropertyFilter::Assembly, PropertyFilter::Unique, -1);
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TransportList Version=\"1\">";
    for (std::size_t i = 0; i < count; ++i)
        document += "<Transport><number>" + std::to_string(i + 1) + "</number><Items><Item><number>1</number><id>" +
                    std::to_string(host.assemblies[i % host.assemblies.size()]) + "</id></Item></Items></Transport>";
    document += "</TransportList>";
    time_list_reads(state, c, document);
    set_complete(state, c.transportList.transports.size() == count ? 1 : 0);
    c.filtersWholeAssamblies.filters = exporters;
    default_plan(c);
}

// A status list that gives every assembly one of the shipped statuses, by its cast-unit mark.
std::u16string write_status_list(BenchHost& host)
{
    const char* const statuses[] = {"Planned", "Produced", "Delivered", "Mounted"};
    std::filesystem::path path = host.folder() / "status.csv";
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < host.assemblies.size(); ++i)
        out << statuses[i % 4] << ';' << win::utf16_to_utf8(host.model().find(host.assemblies[i])->tag) << "\r\n";
    return path.u16string();
}

// "Show status" with a status list of every assembly, beside the host traffic it cannot go below.
void status_colouring(benchmark::State& state, BenchHost& host)
{
    Plugin& c = host.controller();
    ensure_filters(c);
    c.statusColors.setPathToMainCSV(write_status_list(host));
    Rounds rounds(state);
    for (auto _ : state) {
        rounds.add_beside([&] { c.on_button_click(static_cast<int>(c.btnShowStatusId)); },
                          [&] { colouring_floor_once(host); });
        // Both clear the selection, which the host reports.
        host.viewer().process_events();
    }
    rounds.report();
    // Once more, so that the colours looked at are not the floor's.
    c.on_button_click(static_cast<int>(c.btnShowStatusId));
    std::optional<talmera::Color> produced = host.model().find(host.assemblies[1])->color;
    set_complete(state, produced && produced->red == 255 && produced->green == 200 && produced->blue == 0 ? 1 : 0);
    host.model().clear_selection();
    host.viewer().process_events();
}

// The floor of "Select unassigned" with nothing planned: the walk down the tree to the assemblies
// (each visited object's information), each assembly's visibility, one selection of them all and
// the selection read back. The step's host traffic over the same objects in the same order, with
// nothing of its own: its growth with the model is that of the caches.
void select_floor_once(BenchHost& host)
{
    static std::vector<std::uint64_t> assemblies;
    static std::vector<std::uint64_t> selected;
    Plugin& c = host.controller();
    void* handle = host.handle();
    assemblies.clear();
    cpp::ObjectTree<ObjData>* tree = c.getObjectTree();
    cpp::ObjectTree<ObjData>::BFS_iterator it;
    it.begin(tree->find(tree->rootId));
    it.next(true);
    while (!it.done()) {
        viewer::ObjectId id = it.front()->id;
        viewer::ObjectInfo info{};
        viewer::get_object_info(handle, &id, &info, 1);
        bool assembly = info.typeName != nullptr && std::string_view(info.typeName) == "IfcElementAssembly";
        if (assembly && viewer::is_visible(handle, id))
            assemblies.push_back(id);
        it.next(!assembly && info.status != 0);
    }
    viewer::select(handle, c.selectedObjectsId, false);
    constexpr int kAddToSelection = 2;
    viewer::select_many(handle, assemblies.data(), assemblies.size(), kAddToSelection);
    selected.resize(viewer::get_selected(handle, nullptr, 0));
    benchmark::DoNotOptimize(viewer::get_selected(handle, selected.data(), static_cast<std::uint32_t>(selected.size())));
}

// "Select unassigned" with nothing planned: every assembly becomes the selection. The click
// and the selection events it raises, beside its floor; the selection events the floor raises
// are handled between the two, untimed.
void select_unassigned(benchmark::State& state, BenchHost& host)
{
    Plugin& c = host.controller();
    default_plan(c);
    Rounds rounds(state);
    auto clear = [&] {
        host.model().clear_selection();
        host.viewer().process_events();
    };
    bool selected_all = true;
    for (auto _ : state) {
        clear();
        bool floor_first = rounds.floor_goes_first();
        double floor_ms = 0;
        if (floor_first) {
            floor_ms = time_ms([&] { select_floor_once(host); });
            clear();
        }
        double ms = time_ms([&] {
            c.on_button_click(static_cast<int>(c.btnSelectUnassignedId));
            host.viewer().process_events();
        });
        selected_all = selected_all && host.model().selection().size() == host.assemblies.size();
        if (!floor_first) {
            clear();
            floor_ms = time_ms([&] { select_floor_once(host); });
        }
        rounds.add_pair(ms, floor_ms);
    }
    rounds.report();
    set_complete(state, selected_all ? 1 : 0);
    host.model().clear_selection();
    host.viewer().process_events();
}

// The same with the property panel shown in its sheet: each of the click's selection events also
// reads the panel's filters over every selected assembly. No target: the panel was not part of the
// step when the targets were set, and it reads the selection as a walk would.
void select_unassigned_panel(benchmark::State& state, BenchHost& host)
{
    host.viewer().tab_sheets().set_client_size(300, 500);
    host.viewer().deliver_tab_sheet_placements();
    select_unassigned(state, host);
    if (frm_properties == nullptr || !frm_properties->Visible())
        set_complete(state, 0);
}

// Every assembly put into a value group by its cast-unit name.
void value_groups(benchmark::State& state, BenchHost& host)
{
    Parameter parameter;
    parameter.name = u"Cast unit";
    parameter.fromProperty = true;
    parameter.propertySet = u"Tekla Assembly";
    parameter.propertyName = u"Assembly/Cast unit name";
    Rounds rounds(state);
    for (auto _ : state) {
        parameter.groups.clear();
        rounds.add(time_ms([&] { host.controller().updateValues(&parameter); }));
    }
    rounds.report();
    set_complete(state, parameter.groups.empty() ? 0 : 1);
}

// ---- windows: the property panel, a grid's first fill, the values window -------------------------

// The property panel placed in its sheet, as a planner who keeps it open has it.
void show_panel(BenchHost& host)
{
    host.viewer().tab_sheets().set_client_size(300, 500);
    host.viewer().deliver_tab_sheet_placements();
}

// What the panel's filters cannot do without: the rows of every selected unit and of each of its
// parts, read once, in the selection's order.
void panel_floor_once(BenchHost& host)
{
    static std::vector<viewer::PropertySetData> rows(1000);
    void* handle = host.handle();
    std::uint64_t total = 0;
    for (std::uint64_t unit : host.assemblies) {
        total += viewer::get_object_properties(handle, unit, 0, rows.data(), static_cast<std::uint32_t>(rows.size()));
        for (std::uint64_t part : host.model().find(unit)->children)
            total += viewer::get_object_properties(handle, part, 0, rows.data(), static_cast<std::uint32_t>(rows.size()));
    }
    benchmark::DoNotOptimize(total);
}

// The longest text the panel shows, in characters (the parts of every unit, joined).
double longest_panel_text()
{
    std::size_t longest = 0;
    if (frm_properties != nullptr) {
        for (const FilterResults::Result& row : frm_properties->rows)
            longest = std::max(longest, static_cast<std::size_t>(row.value.Length()));
    }
    return static_cast<double>(longest);
}

bool panel_filled(BenchHost& host)
{
    return frm_properties != nullptr && frm_properties->Visible() && frm_properties->rows.size() > 1 &&
           host.model().selection().size() == host.assemblies.size();
}

// The user selects every unit with the panel shown: the host's selection event and the one the
// plug-in's own selection raises, the panel filled from them. Beside the panel's floor.
void panel_select_all(benchmark::State& state, BenchHost& host)
{
    default_plan(host.controller());
    show_panel(host);
    Rounds rounds(state);
    for (auto _ : state) {
        // A click on empty space first: the panel emptied, as a selection the host does not
        // report would leave it filled, and selecting the same units again would not refill it.
        host.viewer().user_select({});
        host.viewer().process_events();
        host.viewer().user_select(host.assemblies);
        rounds.add_beside([&] { host.viewer().process_events(); }, [&] { panel_floor_once(host); });
    }
    rounds.report();
    state.counters["longest_text"] = longest_panel_text();
    set_complete(state, panel_filled(host) ? 1 : 0);
}

// The refresh every change of the plan's data triggers, every unit selected: the panel's filters
// evaluated again. Beside the panel's floor.
void panel_refresh(benchmark::State& state, BenchHost& host)
{
    Plugin& c = host.controller();
    show_panel(host);
    if (host.model().selection().size() != host.assemblies.size()) {
        host.viewer().user_select(host.assemblies);
        host.viewer().process_events();
    }
    Rounds rounds(state);
    for (auto _ : state)
        rounds.add_beside([&] { c.dataChanged(nullptr); }, [&] { panel_floor_once(host); });
    rounds.report();
    set_complete(state, panel_filled(host) ? 1 : 0);
}

// The mark of a change in a plan of 500 transports holding 10,000 assemblies: what a save would
// write, compared with what the project holds, as every report of a window takes it.
void mark_change(benchmark::State& state, BenchHost& host)
{
    Plugin& c = host.controller();
    ensure_filters(c);
    fill_plan(host);
    Rounds rounds(state);
    for (auto _ : state)
        rounds.add(time_ms([&] { c.markByContent(); }));
    rounds.report();
    set_complete(state, c.transportList.transports.size() == kTransports ? 1 : 0);
    default_plan(c);
}

// One report of a change as a planner makes it on the reopened plan (500 transports holding 10,000
// assemblies), the property panel shown and every unit selected: a transport's description stored,
// then the mark, the panel's refresh and the windows' refresh the report runs.
void report_plan(benchmark::State& state, BenchHost& host)
{
    Plugin& c = host.controller();
    ensure_filters(c);
    fill_plan(host);
    show_panel(host);
    if (host.model().selection().size() != host.assemblies.size()) {
        host.viewer().user_select(host.assemblies);
        host.viewer().process_events();
    }
    Transport& first = *c.transportList.transports.front();
    Rounds rounds(state);
    bool described = false;
    for (auto _ : state) {
        described = !described;
        first.description = described ? UnicodeString(u"Stairs") : UnicodeString();
        rounds.add(time_ms([&] { c.dataChanged(nullptr); }));
    }
    rounds.report();
    set_complete(state, panel_filled(host) && c.transportList.transports.size() == kTransports ? 1 : 0);
    first.description = UnicodeString();
    host.model().clear_selection();
    host.viewer().process_events();
    default_plan(c);
}

// The panel painted, every unit selected: its longest text fills a cell taller than the panel.
void panel_repaint(benchmark::State& state, BenchHost& host)
{
    show_panel(host);
    if (host.model().selection().size() != host.assemblies.size()) {
        host.viewer().user_select(host.assemblies);
        host.viewer().process_events();
    }
    Tfrm_properties& panel = *frm_properties;
    TBitmap picture;
    picture.SetSize(panel.Width(), panel.Height());
    Rounds rounds(state);
    for (auto _ : state)
        rounds.add(time_ms([&] { panel.PaintTo(picture.Canvas(), 0, 0); }));
    rounds.report();
    state.counters["longest_text"] = longest_panel_text();
    set_complete(state, panel_filled(host) ? 1 : 0);
    host.model().clear_selection();
    host.viewer().process_events();
}

// A grid window over a model of `rows` items in memory, made and filled (UpdateGrid) in a form.
void grid_fill(benchmark::State& state, BenchHost& host, std::size_t rows)
{
    test_support::GridModelFake model;
    model.fields = {{u"Name", vcl_kv::ftString}, {u"Mass", vcl_kv::ftUInt}, {u"Date", vcl_kv::ftDate},
                    {u"Done", vcl_kv::ftCheck}};
    model.add_items(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        model.slot_text(i, 0) = UnicodeString(u"Unit " + std::u16string(win::utf8_to_utf16(std::to_string(i))));
        model.slot_number(i, 1) = static_cast<std::uint32_t>(i * 37 % 20000);
    }
    TForm form(nullptr, 0);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 720, 400);
    Rounds rounds(state);
    int grid_rows = 0;
    for (auto _ : state) {
        std::unique_ptr<vcl_kv::Tfrm_grid> window;
        rounds.add(time_ms([&] {
            window = std::make_unique<vcl_kv::Tfrm_grid>(&host.controller(), &model);
            window->SetParent(&form);
            window->UpdateGrid();
        }));
        grid_rows = window->grid->RowCount();
    }
    rounds.report();
    set_complete(state, grid_rows == static_cast<int>(rows) + 1 ? 1 : 0);
}

// The values window of a parameter with one group per unit (its cast-unit mark), opened from the
// ribbon for the first time: the classification of every unit and the grid's first fill.
void values_first_open(benchmark::State& state, BenchHost& host)
{
    Plugin& c = host.controller();
    Parameter* parameter = c.parameterList.addParameter(u"Cast unit mark", -1);
    parameter->fromProperty = true;
    parameter->propertySet = u"Tekla Assembly";
    parameter->propertyName = u"Assembly/Cast unit Mark";
    Rounds rounds(state);
    std::size_t groups = 0;
    bool shown = true;
    for (auto _ : state) {
        c.forgetParameter(parameter);
        parameter->groups.clear();
        c.updateGroupButtons();
        auto id = static_cast<int>(c.parameterGuis[parameter].valuesButtonId);
        rounds.add(time_ms([&] { c.on_button_click(id); }));
        groups = parameter->groups.size();
        Tfrm_values* window = c.parameterGuis[parameter].valuesWindow;
        shown = shown && window != nullptr && window->Visible();
    }
    rounds.report();
    state.counters["groups"] = static_cast<double>(groups);
    set_complete(state, shown && groups >= host.assemblies.size() ? 1 : 0);
    c.forgetParameter(parameter);
    c.parameterList.deleteIf([&](const Parameter& p) { return &p == parameter; });
    c.updateGroupButtons();
}

struct Operation {
    const char* name;
    std::function<void(benchmark::State&, BenchHost&)> run;
};

const Operation kOperations[] = {
    {"raw_walk", raw_walk},
    {"walk_tree", walk_tree},
    {"model_load", model_load},
    {"click_widen", [](benchmark::State& s, BenchHost& h) { click(s, h, Config::WholeAssamblies); }},
    {"click_narrow", [](benchmark::State& s, BenchHost& h) { click(s, h, Config::MainElements); }},
    {"assembly_info_cold", [](benchmark::State& s, BenchHost& h) { assembly_info(s, h, true); }},
    {"assembly_info_cached", [](benchmark::State& s, BenchHost& h) { assembly_info(s, h, false); }},
    {"assign_warm", [](benchmark::State& s, BenchHost& h) { assignment(s, h, true, Before::warm); }},
    {"unassign_warm", [](benchmark::State& s, BenchHost& h) { assignment(s, h, false, Before::warm); }},
    {"assign_cold", [](benchmark::State& s, BenchHost& h) { assignment(s, h, true, Before::cold); }},
    {"unassign_cold", [](benchmark::State& s, BenchHost& h) { assignment(s, h, false, Before::cold); }},
    {"assign_plan", [](benchmark::State& s, BenchHost& h) { assignment(s, h, true, Before::plan); }},
    {"unassign_plan", [](benchmark::State& s, BenchHost& h) { assignment(s, h, false, Before::plan); }},
    {"save_data", save_data},
    {"reopen", reopen},
    {"reopen_transport_5k", [](benchmark::State& s, BenchHost& h) { reopen_transport(s, h, 5000); }},
    {"reopen_transport_10k", [](benchmark::State& s, BenchHost& h) { reopen_transport(s, h, 10000); }},
    {"reopen_transport_20k", [](benchmark::State& s, BenchHost& h) { reopen_transport(s, h, 20000); }},
    {"reopen_filtered_2500", [](benchmark::State& s, BenchHost& h) { reopen_filtered(s, h, 2500); }},
    {"reopen_filtered_10k", [](benchmark::State& s, BenchHost& h) { reopen_filtered(s, h, 10000); }},
    {"status_colouring", status_colouring},
    {"select_unassigned", select_unassigned},
    {"select_unassigned_panel", select_unassigned_panel},
    {"value_groups", value_groups},
    // The windows.
    {"panel_select_all", panel_select_all},
    {"panel_refresh", panel_refresh},
    {"mark_change", mark_change},
    {"report_plan", report_plan},
    {"panel_repaint", panel_repaint},
    {"grid_fill_100k", [](benchmark::State& s, BenchHost& h) { grid_fill(s, h, 100000); }},
    {"grid_fill_400k", [](benchmark::State& s, BenchHost& h) { grid_fill(s, h, 400000); }},
    {"values_first_open", values_first_open},
};

}

int main(int argc, char** argv)
{
    // BENCH_SIZES="2000 10000" measures fewer sizes; BENCH_ROUNDS sets the rounds of every one.
    std::vector<int> sizes{2000, 10000, 50000};
    if (const char* list = std::getenv("BENCH_SIZES")) {
        sizes.clear();
        for (char* end = nullptr; *list != '\0'; list = end) {
            long size = std::strtol(list, &end, 10);
            if (end == list)
                break;
            sizes.push_back(static_cast<int>(size));
        }
    }
    // First, while the process has used little memory: its peak is measured.
    register_ifc_read_benchmark();
    long fixed_rounds = std::getenv("BENCH_ROUNDS") != nullptr ? std::strtol(std::getenv("BENCH_ROUNDS"), nullptr, 10) : 0;
    // Size by size, so that one model is built once for all its operations.
    for (int size : sizes)
        for (const Operation& operation : kOperations) {
            auto* bench = benchmark::RegisterBenchmark((std::string(operation.name) + "/" + std::to_string(size)).c_str(),
                                                       [&operation, size](benchmark::State& state) {
                                                           operation.run(state, host_of(size));
                                                       });
            // A fixed, odd number of rounds, for the medians: the untimed set-up of a round can
            // cost more than the round, and the large model allows only a few.
            long rounds = fixed_rounds > 0 ? fixed_rounds : size >= 50000 ? 3 : size >= 10000 ? 5 : 9;
            bench->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(rounds);
        }
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_host.reset();
    reporter.print_table(std::cout);
    bool met = print_ifc_read_table(std::cout);
    met = reporter.print_targets(std::cout) && met;
    benchmark::Shutdown();
    return met ? 0 : 1;
}

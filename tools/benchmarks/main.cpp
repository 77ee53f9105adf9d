// Benchmarks of the controller's operations on synthetic precast models of 2,000, 10,000 and
// 50,000 cast units, each against the raw host-API walk of the same model. Prints Google
// Benchmark's lines, then one table of times and ratios to the walk.
//
// Each measured figure carries a counter "complete": 1 when the operation did its work, 0 when
// it left no trace (a stub), and 0.5 for the model load when only the caches were built.

#include "BenchHost.h"
#include "IfcReadBenchmark.h"
#include "TableReporter.h"
#include "core/PropertyCache.h"
#include "core/Transport.h"
#include "host/ViewerApi.h"
#include "parameters/Parameter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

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

// Every object's property rows read once through the host API, nothing else.
void raw_walk(benchmark::State& state, BenchHost& host)
{
    std::vector<viewer::PropertySetData> rows(1000);
    for (auto _ : state) {
        std::uint64_t total = 0;
        for (std::uint64_t id : host.all_ids)
            total += viewer::get_object_properties(host.handle(), id, 0, rows.data(), static_cast<std::uint32_t>(rows.size()));
        benchmark::DoNotOptimize(total);
    }
    set_complete(state, 1);
}

// The host's model-load event as the controller handles it, with the property cache and the
// object tree built (they are built on first use when the handler leaves them).
void model_load(benchmark::State& state, BenchHost& host)
{
    Plugin& c = host.controller();
    double cache_ms = 0;
    double tree_ms = 0;
    auto since = [](auto start) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        host.viewer().fire(talmera::HostEvent::model_load);
        auto start = std::chrono::steady_clock::now();
        c.getPropertyCache();
        cache_ms += since(start);
        start = std::chrono::steady_clock::now();
        c.getObjectTree();
        tree_ms += since(start);
        state.PauseTiming();
        // Caches the handler did not drop would make the next round free.
        c.propertyCache.reset();
        c.objectTree.reset();
        state.ResumeTiming();
    }
    // What building the two caches took when the handler left them to first use.
    state.counters["cache_ms"] = benchmark::Counter(cache_ms, benchmark::Counter::kAvgIterations);
    state.counters["tree_ms"] = benchmark::Counter(tree_ms, benchmark::Counter::kAvgIterations);
    bool handled = c.exporterKind == 1 && !c.transportList.transports.empty();
    set_complete(state, handled ? 1 : 0.5);
    c.getPropertyCache();
    c.getObjectTree();
}

// The clicked parts become the host selection, and the selection handler widens or narrows it.
void selection(benchmark::State& state, BenchHost& host, Config::SelectionType type)
{
    Plugin& c = host.controller();
    c.settings.selectionType = type;
    c.getObjectTree();
    for (auto _ : state) {
        state.PauseTiming();
        host.model().replace_selection(host.clicked_parts);
        state.ResumeTiming();
        c.on_selection_change();
    }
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
    set_complete(state, done ? 1 : 0);
    c.settings.selectionType = Config::WholeAssamblies;
    host.model().clear_selection();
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
    for (auto _ : state) {
        if (cold)
            c.assemblyInfoCache.clear();
        weight = 0;
        for (std::uint64_t id : host.chosen_assemblies)
            weight += c.getAssemblyInfo(id).weight;
        benchmark::DoNotOptimize(weight);
    }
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

// Assigns the chosen assemblies to the first transport and takes them off again; the planner
// agrees to every question. Only `measured` is timed.
void assignment(benchmark::State& state, BenchHost& host, bool measure_assign)
{
    Plugin& c = host.controller();
    ensure_filters(c);
    select_chosen(host);
    Transport* target = c.transportList.transports.empty() ? nullptr : c.transportList.transports.front();
    bool done = target != nullptr;
    for (auto _ : state) {
        if (target == nullptr)
            continue;
        if (!measure_assign)
            state.PauseTiming();
        done = c.AssignSelectedAssembliesToTransport(target) && done;
        if (measure_assign)
            state.PauseTiming();
        else
            state.ResumeTiming();
        done = c.AssignSelectedAssembliesToTransport(nullptr) && done;
        if (measure_assign)
            state.ResumeTiming();
    }
    set_complete(state, done ? 1 : 0);
    state.counters["questions"] = static_cast<double>(host.user().questions);
    c.selectedAssemblies.clear();
}

constexpr std::size_t kTransports = 500;
constexpr std::size_t kItems = 10000;

// 500 transports holding 10,000 assemblies (every assembly of a smaller model), 20 each.
void fill_plan(BenchHost& host)
{
    Plugin& c = host.controller();
    c.transportList.Clear();
    Truck* truck = c.truckLibrary.trucks.empty() ? &c.truckLibrary.emptyTruck : c.truckLibrary.trucks.front();
    std::size_t items = std::min(kItems, host.assemblies.size());
    for (std::size_t t = 0; t < kTransports; ++t) {
        auto* transport = new Transport;
        transport->number = static_cast<std::int32_t>(t + 1);
        transport->truck = truck;
        transport->color = {static_cast<std::uint8_t>(t), 128, 255, 255};
        std::set<Assembly> load;
        for (std::size_t i = t * items / kTransports; i < (t + 1) * items / kTransports; ++i) {
            Assembly assembly;
            assembly.id = host.assemblies[i * host.assemblies.size() / items];
            load.insert(assembly);
            c.transportList.assemblyIndex[assembly.id] = transport;
        }
        transport->details.AddItems(load, &c);
        transport->Recalc(&c, false);
        c.transportList.transports.push_back(transport);
    }
}

// What the last save wrote, for the load.
std::map<std::string, std::string> g_saved;

void save_data(benchmark::State& state, BenchHost& host)
{
    ensure_filters(host.controller());
    fill_plan(host);
    talmera::Project& project = host.viewer().project();
    for (auto _ : state) {
        project.begin_save();
        host.controller().on_save_tlm();
        state.PauseTiming();
        g_saved = project.written();
        project.end_save(false, {});
        state.ResumeTiming();
    }
    bool done = false;
    for (const auto& [name, content] : g_saved)
        done = done || (name.find("transportList") != std::string::npos && !content.empty());
    set_complete(state, done ? 1 : 0);
}

// The model-load event of a project file holding what the save wrote: the model load itself
// is part of the figure.
void load_data(benchmark::State& state, BenchHost& host)
{
    Plugin& c = host.controller();
    talmera::Project& project = host.viewer().project();
    std::string model_path(host.model_path().begin(), host.model_path().end());
    project.project_opened("/models/precast.tlm", {model_path, g_saved});
    for (auto _ : state) {
        state.PauseTiming();
        c.transportList.Clear();
        state.ResumeTiming();
        host.viewer().fire(talmera::HostEvent::model_load);
    }
    set_complete(state, c.transportList.transports.size() == kTransports ? 1 : 0);
    project.model_opened(model_path);
    host.viewer().fire(talmera::HostEvent::model_load);
}

// Every assembly put into a value group by its cast-unit name.
void value_groups(benchmark::State& state, BenchHost& host)
{
    Parameter parameter;
    parameter.name = u"Cast unit";
    parameter.fromProperty = true;
    parameter.propertySet = u"Tekla Assembly";
    parameter.propertyName = u"Assembly/Cast unit name";
    for (auto _ : state) {
        state.PauseTiming();
        parameter.groups.clear();
        state.ResumeTiming();
        host.controller().updateValues(&parameter);
    }
    set_complete(state, parameter.groups.empty() ? 0 : 1);
}

struct Operation {
    const char* name;
    std::function<void(benchmark::State&, BenchHost&)> run;
};

const Operation kOperations[] = {
    {"raw_walk", raw_walk},
    {"model_load", model_load},
    {"widen_selection", [](benchmark::State& s, BenchHost& h) { selection(s, h, Config::WholeAssamblies); }},
    {"narrow_selection", [](benchmark::State& s, BenchHost& h) { selection(s, h, Config::MainElements); }},
    {"assembly_info_cold", [](benchmark::State& s, BenchHost& h) { assembly_info(s, h, true); }},
    {"assembly_info_cached", [](benchmark::State& s, BenchHost& h) { assembly_info(s, h, false); }},
    {"assign", [](benchmark::State& s, BenchHost& h) { assignment(s, h, true); }},
    {"unassign", [](benchmark::State& s, BenchHost& h) { assignment(s, h, false); }},
    {"save_data", save_data},
    {"load_data", load_data},
    {"value_groups", value_groups},
};

}

int main(int argc, char** argv)
{
    // BENCH_SIZES="2000 10000" measures fewer sizes.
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
    // Size by size, so that one model is built once for all its operations.
    for (int size : sizes)
        for (const Operation& operation : kOperations) {
            auto* bench = benchmark::RegisterBenchmark((std::string(operation.name) + "/" + std::to_string(size)).c_str(),
                                                       [&operation, size](benchmark::State& state) {
                                                           operation.run(state, host_of(size));
                                                       });
            // A fixed, small number of rounds: the untimed set-up of a round can cost more than
            // the round, and the large model allows only a few.
            bench->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(size >= 50000 ? 2 : size >= 10000 ? 4 : 10);
        }
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_host.reset();
    reporter.print_table(std::cout);
    print_ifc_read_table(std::cout);
    benchmark::Shutdown();
}

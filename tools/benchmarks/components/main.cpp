// Components owned by thousands: built and freed by their owner, parented controls with their
// windows, and free notifications to one watcher. Google Benchmark fits how the time grows with
// the count; each is linear (the fitted "BigO" line reads N).

#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void owned_components(benchmark::State& state)
{
    auto count = state.range(0);
    for (auto _ : state) {
        auto* owner = new TComponent(nullptr);
        for (std::int64_t i = 0; i < count; ++i)
            new TComponent(owner);
        delete owner;
    }
    state.SetComplexityN(count);
}

// Each an edit box on the form with its window; the form frees them.
void owned_windowed_controls(benchmark::State& state)
{
    auto count = state.range(0);
    for (auto _ : state) {
        auto* form = new TForm(nullptr, 0);
        for (std::int64_t i = 0; i < count; ++i) {
            auto* edit = new TEdit(form);
            edit->SetParent(form);
            edit->HandleNeeded();
        }
        delete form;
    }
    state.SetComplexityN(count);
}

// One component told of each of the others being freed, first made first freed.
void free_notifications(benchmark::State& state)
{
    auto count = state.range(0);
    for (auto _ : state) {
        TComponent watcher(nullptr);
        std::vector<TComponent*> watched;
        for (std::int64_t i = 0; i < count; ++i) {
            watched.push_back(new TComponent(nullptr));
            watched.back()->FreeNotification(&watcher);
        }
        for (TComponent* component : watched)
            delete component;
    }
    state.SetComplexityN(count);
}

}

// Sizes up to a few times the 10,000 a large project may reach; far beyond that the first rounds
// measure the system handing out fresh memory more than the components.
void sizes(benchmark::internal::Benchmark* bench)
{
    for (int count : {1000, 3000, 10000, 30000})
        bench->Arg(count);
    bench->MinWarmUpTime(0.2)->Complexity()->Unit(benchmark::kMillisecond);
}

BENCHMARK(owned_components)->Apply(sizes);
BENCHMARK(owned_windowed_controls)->Apply(sizes);
BENCHMARK(free_notifications)->Apply(sizes);

BENCHMARK_MAIN();

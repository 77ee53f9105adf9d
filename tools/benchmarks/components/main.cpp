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

BENCHMARK(owned_components)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(owned_windowed_controls)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(free_notifications)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

/*
 * Times the IFC reader on a generated file and sets it beside a plain read of the same bytes. The
 * benchmark function generates the file, runs the rounds and leaves its results in one file-wide
 * record; the table printer later turns that record into rows and a verdict on the targets. So the
 * table has to be printed after the benchmarks have run, and it prints nothing when this one did
 * not finish.
 */
#include "IfcReadBenchmark.h"

#include "platform/testing/TemporaryFolder.h"
#include "platform/viewer/IfcReader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kRounds = 5;
constexpr double kTargetRate = 50.0;   // MB/s
constexpr double kTargetMemory = 4.0;  // times the file
// One hall of the sample takes about this much of the file.
constexpr double kHallBytes = 352954;

struct Figures {
    bool measured{false};
    bool read{false};
    std::string error;
    double megabytes{0};
    double first_ms{0};  // the first round, in memory the process had never used
    // Median over the rounds, as is cat_ms.
    double ifc_ms{0};
    double cat_ms{0};
    // Growth over the resident memory just before the first read, not the process's total.
    double peak_megabytes{0};
};

Figures g_figures;

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes its own copy to sort and needs at least one value. Five values give the third smallest; an
// even count gives the upper of the middle two.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The file's bytes read through one buffer, as cat reads them.
bool cat(const std::string& path, std::uint64_t& sum)
{
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    static char buffer[128 * 1024];
    ssize_t got = 0;
    // Adding one byte of each chunk gives the caller a result that depends on the data, at next to
    // no cost beside the read itself.
    while ((got = read(descriptor, buffer, sizeof buffer)) > 0)
        sum += static_cast<unsigned char>(buffer[got - 1]);
    close(descriptor);
    // Zero is the end of the file; a negative count is a read error and makes the result false.
    return got == 0;
}

// The process's resident memory in MB: now, or its peak since the peak was last reset.
double resident_megabytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The field has to include its colon, as in "VmRSS:", since the number is parsed right
        // behind it. The kernel counts in units of 1024 bytes, so 100000 there becomes 102.4 MB.
        if (line.rfind(field, 0) == 0)
            return std::strtod(line.c_str() + std::string(field).size(), nullptr) * 1024 / 1e6;
    }
    return 0;
}

void reset_peak_memory()
{
    std::ofstream clear("/proc/self/clear_refs");
    // On Linux, writing 5 sets the peak (VmHWM) back to the current resident size.
    clear << "5";
}

int megabytes_wanted()
{
    const char* wanted = std::getenv("BENCH_IFC_MB");
    // Unset means 100 MB. Text that is no number yields 0, which keeps the benchmark from being
    // registered.
    return wanted != nullptr ? std::atoi(wanted) : 100;
}

void ifc_read(benchmark::State& state)
{
    test_support::TemporaryFolder folder;
    std::string path = (folder.path() / "halls.ifc").string();
    // With the default of 100 MB this gives 283 halls; the lower bound keeps a small request from
    // generating none.
    int halls = std::max(1, static_cast<int>(megabytes_wanted() * 1e6 / kHallBytes));
    std::string command = std::string(BRENSO_SAMPLE_MODEL_TOOL) + " '" + path + "' " + std::to_string(halls);
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError("the sample generator failed");
        return;
    }
    g_figures = {};
    g_figures.megabytes = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::vector<double> ifc;
    std::vector<double> cat_times;
    std::uint64_t sum = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            Clock::time_point start = Clock::now();
            // Reading the raw bytes first also tends to put the file in the page cache, so the
            // reader's time is mostly its own work and not the disk's.
            bool read = cat(path, sum);
            cat_times.push_back(milliseconds_since(start));

            double before = resident_megabytes("VmRSS:");
            // Only the first round is measured for memory. Later rounds can reuse pages the
            // process kept from earlier models, which would make the growth look smaller.
            if (round == 0)
                reset_peak_memory();
            auto model = std::make_unique<talmera::Model>();
            start = Clock::now();
            talmera::IfcReadResult result = talmera::IfcReader::read_file(path, *model);
            ifc.push_back(milliseconds_since(start));
            if (round == 0) {
                // Has to be read while the model is still alive and before a later round can raise
                // the peak.
                g_figures.peak_megabytes = resident_megabytes("VmHWM:") - before;
                g_figures.first_ms = ifc.back();
            }
            // A model holding just one object does not count as read, even if the reader reports
            // success.
            g_figures.read = read && result && model->size() > 1;
            if (!result)
                g_figures.error = result.message();
            // Freeing the model is kept out of the benchmark's own time; the round's figure was
            // already taken above.
            state.PauseTiming();
            model.reset();
            state.ResumeTiming();
        }
    }
    // Keeps the compiler from dropping the summing in cat as unused.
    benchmark::DoNotOptimize(sum);
    g_figures.measured = true;
    g_figures.ifc_ms = median(ifc);
    g_figures.cat_ms = median(cat_times);
    state.counters["MB"] = g_figures.megabytes;
    state.counters["ifc_ms"] = g_figures.ifc_ms;
    state.counters["cat_ms"] = g_figures.cat_ms;
    state.counters["complete"] = g_figures.read ? 1 : 0;
}

}

void register_ifc_read_benchmark()
{
    if (megabytes_wanted() <= 0)
        return;
    // One iteration of several rounds, timed by hand: a first one takes far longer than the
    // least time Google Benchmark wants, so it runs no second. The name has no "/size" for the
    // table of the core to read.
    benchmark::RegisterBenchmark("ifc_read_vs_cat", ifc_read)->Unit(benchmark::kMillisecond);
}

bool print_ifc_read_table(std::ostream& out)
{
    // A run without this benchmark has no target to miss, so it counts as a success.
    if (!g_figures.measured)
        return true;
    char line[200];
    out << "\nIFC reading of a generated model (" << std::to_string(static_cast<int>(g_figures.megabytes + 0.5))
        << " MB) against cat of the same file, median of " << kRounds << " rounds:\n\n"
        << "| operation                          |          ms |   MB/s | x cat |\n"
        << "|------------------------------------|------------:|-------:|------:|\n";
    auto row = [&](const char* what, double ms) {
        // MB per millisecond times 1000 is MB/s: 100 MB in 2000 ms is 50.0. The last column
        // divides by cat's time, so cat's own row shows 1.0.
        std::snprintf(line, sizeof line, "| %-34s | %11.1f | %6.1f | %5.1f |\n", what, ms, g_figures.megabytes / ms * 1000,
                      ms / g_figures.cat_ms);
        out << line;
    };
    row("cat (read through one buffer)", g_figures.cat_ms);
    if (!g_figures.read) {
        out << "| IFC read                           |     pending |      - |     - |\n";
        if (!g_figures.error.empty())
            out << "\nthe reader failed: " << g_figures.error << "\n";
        // An incomplete read fails the run before any rate is worked out from it.
        return false;
    }
    row("IFC read", g_figures.ifc_ms);
    row("IFC read, first round", g_figures.first_ms);
    double rate = g_figures.megabytes / g_figures.ifc_ms * 1000;
    double memory = g_figures.peak_megabytes / g_figures.megabytes;
    std::snprintf(line, sizeof line, "\npeak memory of the first read: %.0f MB, %.1f times the file\n",
                  g_figures.peak_megabytes, memory);
    out << line;
    std::snprintf(line, sizeof line, "targets: %.0f MB/s or more (%s), at most %.0f times the file (%s)\n", kTargetRate,
                  rate >= kTargetRate ? "met" : "MISSED", kTargetMemory, memory <= kTargetMemory ? "met" : "MISSED");
    out << line;
    // Both targets have to hold, and a value exactly on the limit still meets it, in line with the
    // words printed above.
    return rate >= kTargetRate && memory <= kTargetMemory;
}

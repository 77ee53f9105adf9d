// The transport workbooks on large plans: "all selected in one workbook" with 100 transports of
// 1,000 and 10,000 items in all, beside openpyxl writing the same cells into the same template
// (tools/benchmarks/exports/openpyxl_cells.py) in the same round, and "one workbook per transport"
// with 100 transports of 40,000 items. Prints a table and the targets; fails when one is missed.
// BENCH_OPENPYXL=0 leaves openpyxl out (its 10,000 items take minutes).

#include "BenchHost.h"
#include "core/Transport.h"
#include "platform/vcl/SysUtils.h"
#include "tools/plan_builder/PlanBuilder.h"
#include "transport_ui/Tfrm_transport_list.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Used for the plan, for the argument given to openpyxl and for the number of files expected from
// the export into a folder, so that the three agree.
constexpr int kTransports = 100;

// Sorts its own copy, leaving the caller's rounds in order. The list must not be empty; main sees
// to that by running at least one round. An even count takes the mean of the middle two: 10, 20,
// 30, 40 give 25.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The peak resident memory since the last reset, in MB.
double peak_mb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    // Also the result when the status file cannot be read.
    return 0;
}

// Writing 5 makes Linux set the peak back to the present resident size, so each round is measured
// by itself. The temporary stream closes, and so writes, at the end of the statement.
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double resident_mb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// A plan of kTransports transports holding `items` distinct items in all.
class Plan {
public:
    // Empties the controller's list and fills it anew, so one plan can exist at a time and the
    // controller must outlive it.
    Plan(Plugin& controller, int items) : m_controller(controller)
    {
        controller.transportList.Clear();
        test_support::PlanBuilder plan(controller.truckLibrary, controller.transportList);
        Truck* semi = semi_truck(controller, plan);
        for (int t = 0; t < kTransports; ++t) {
            Transport* transport = plan.transport(t + 1, semi);
            transport->description = u"Hall " + IntToStr(t);
            transport->date = 46000 + t;
            // The cast wraps at 256, so red repeats in steps of 40: transport 7 gives 280, stored
            // as 24.
            transport->color = ColorValue(viewer::Color{static_cast<std::uint8_t>(t * 40), 128, 64, 255});
            transport->selected = true;
        }
        for (int k = 0; k < items; ++k) {
            // Deals the items out in turn, which keeps the loads equal: 1,000 items make 10 in
            // each transport, 40,000 make 400.
            Transport* transport = controller.transportList.transports[static_cast<std::size_t>(k % kTransports)];
            AssemblyInfo item;
            item.pos = u"P-" + IntToStr(k);
            item.name = k % 3 == 0 ? u"Beam" : u"Slab";
            // Runs through twenty profiles, from HEA100 to HEA480; item 25 gets 100 + 5 * 20,
            // HEA200.
            item.profile = u"HEA" + IntToStr(100 + k % 20 * 20);
            item.length = 6000 + k % 700;
            item.height = 300;
            item.width = 200;
            item.weight = 900 + k % 300;
            item.area = 1.2;
            // Ids start at 1 and none repeats, so every item stays a separate one.
            plan.item(*transport, static_cast<std::uint64_t>(k) + 1, item);
        }
        // Recalculated once per transport after all items are in, not after each item.
        for (Transport* transport : controller.transportList.transports)
            transport->Recalc(nullptr, false);
        plan.check();
    }
    // Takes all transports out of the shared list again.
    ~Plan() { static_cast<void>(m_controller.transportList.RemoveTransports([](const Transport&) { return true; })); }
    // A copy's destructor would empty the list that the first plan still uses.
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    // Copies the pointers only; the transports go when the plan does.
    std::vector<Transport*> transports()
    {
        auto& transports = m_controller.transportList.transports;
        return {transports.begin(), transports.end()};
    }

private:
    // The library's "Semi", added on the first plan.
    static Truck* semi_truck(Plugin& controller, test_support::PlanBuilder& plan)
    {
        // The truck stays in the library when a plan ends, so later plans find it by name instead
        // of adding another.
        for (Truck* truck : controller.truckLibrary.trucks)
            if (truck->name == u"Semi")
                return truck;
        return plan.truck(u"Semi", 24000, 13600);
    }

    Plugin& m_controller;
};

// Runs openpyxl on the same cells; its own milliseconds from loading to saving, or a negative
// number when it could not run.
double openpyxl_ms(const std::filesystem::path& folder, int items)
{
    std::string out = (folder / "openpyxl.xlsx").string();
    // The paths stand in quotes because popen hands the line to a shell, which would split them at
    // blanks.
    std::string command = "/usr/bin/python3 " + std::string(BRENSO_OPENPYXL_CELLS) + " '" +
                          (std::filesystem::path(BRENSO_PLUGIN_DIR) / "brenso_data" / "template.xlsx").string() + "' " +
                          std::to_string(items) + " " + std::to_string(kTransports) + " '" + out + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char line[64] = {};
    bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    // Waits for the script to end and gets its exit status. A time counts only when a line was
    // read and the status is 0; a line without a number becomes 0, which main also treats as no
    // figure.
    int status = pclose(pipe);
    return read && status == 0 ? std::atof(line) : -1;
}

struct Target {
    bool held;
    std::string text;
};

}

int main()
{
    // At least one round: text that is no number reads as 0 and is raised to 1.
    int rounds = std::getenv("BENCH_ROUNDS") ? std::max(1, std::atoi(std::getenv("BENCH_ROUNDS"))) : 3;
    bool withOpenpyxl = !(std::getenv("BENCH_OPENPYXL") && std::string(std::getenv("BENCH_OPENPYXL")) == "0");
    BenchHost host(100);
    Plugin& c = host.controller();
    // The click opens the window whose export methods are timed below, and sets
    // frm_transport_list.
    c.on_button_click(static_cast<int>(c.btnTransportListId));
    if (frm_transport_list == nullptr) {
        std::fprintf(stderr, "the transport list did not open\n");
        return 1;
    }
    std::vector<Target> targets;
    std::printf("\n%-46s %10s %10s %10s %9s\n", "export, 100 transports", "ms", "openpyxl", "x faster", "peak MB");
    double perCell[2] = {0, 0};
    int sizes[2] = {1000, 10000};
    for (int s = 0; s < 2; ++s) {
        int items = sizes[s];
        Plan plan(c, items);
        std::vector<double> ours;
        std::vector<double> theirs;
        double peak = 0;
        for (int r = 0; r < rounds; ++r) {
            std::filesystem::path file = host.folder() / "many.xlsx";
            // Removes the last round's workbook, so that the check after the export speaks of this
            // round.
            std::filesystem::remove(file);
            // Taken before the reset and subtracted from the peak, so the figure is what the
            // export added: 300 MB before and a peak of 420 count as 120.
            double before = resident_mb();
            reset_peak();
            auto start = Clock::now();
            frm_transport_list->ExportToExcelMany(plan.transports(), UnicodeString::FromUtf8(file.string()), false);
            ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            peak = std::max(peak, peak_mb() - before);
            if (!std::filesystem::exists(file))
                ours.back() = 1e9;  // no workbook: no figure
            // openpyxl once, after our first round.
            if (withOpenpyxl && r == 0)
                theirs.push_back(openpyxl_ms(host.folder(), items));
        }
        double ms = median(ours);
        double other = theirs.empty() ? -1 : theirs.front();
        // Grows with the items but not in proportion: 1,000 items give 1,104 * 100 = 110,400 and
        // 10,000 give 1,010,400, so the growth is judged per cell rather than per item.
        double cells = static_cast<double>(items + kTransports + 4) * kTransports;
        perCell[s] = ms / cells;
        char label[64];
        std::snprintf(label, sizeof label, "all selected in one workbook, %d items", items);
        if (other > 0)
            std::printf("%-46s %10.1f %10.1f %10.1f %9.0f\n", label, ms, other, other / ms, peak);
        else
            std::printf("%-46s %10.1f %10s %10s %9.0f\n", label, ms, "-", "-", peak);
        char text[256];
        if (other > 0) {
            std::snprintf(text, sizeof text, "one workbook, %d items: %.1f times faster than openpyxl (at least 5)", items,
                          other / ms);
            targets.push_back({other / ms >= 5.0, text});
        }
        // The absolute limits on time and memory apply to the larger plan only.
        if (items == 10000) {
            std::snprintf(text, sizeof text, "one workbook, 10,000 items: %.0f ms (under 1000), peak %.0f MB (under 200)", ms, peak);
            targets.push_back({ms < 1000.0 && peak < 200.0, text});
        }
    }
    char growth[256];
    std::snprintf(growth, sizeof growth,
                  "one workbook, linear in its cells: %.3f us per cell at 1,000 items, %.3f at 10,000 (growth %.2f, at most 1.5)",
                  perCell[0] * 1000, perCell[1] * 1000, perCell[1] / perCell[0]);
    // For example 110 ms at 1,000 items is about 1.00 us per cell and 1,200 ms at 10,000 about
    // 1.19, a growth of 1.19.
    targets.push_back({perCell[1] / perCell[0] <= 1.5, growth});

    {
        Plan plan(c, 40000);
        std::vector<double> ours;
        for (int r = 0; r < rounds; ++r) {
            // A fresh folder per round, so that the files counted are this round's alone.
            std::filesystem::path folder = host.folder() / ("each" + std::to_string(r));
            std::filesystem::create_directories(folder);
            auto start = Clock::now();
            frm_transport_list->ExportToExcelFolder(plan.transports(), UnicodeString::FromUtf8(folder.string()));
            ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            std::size_t files = 0;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                files += entry.path().extension() == ".xlsx" ? 1 : 0;
            // A missing or surplus workbook voids the round; the huge time then weighs on the
            // median and fails the target once enough rounds are void.
            if (files != static_cast<std::size_t>(kTransports))
                ours.back() = 1e9;
            std::filesystem::remove_all(folder);
        }
        double ms = median(ours);
        std::printf("%-46s %10.1f %10s %10s %9s\n", "one workbook per transport, 40,000 items", ms, "-", "-", "-");
        char text[256];
        std::snprintf(text, sizeof text, "one workbook per transport, 40,000 items: %.0f ms (under 1000)", ms);
        targets.push_back({ms < 1000.0, text});
    }

    std::printf("\nTargets of the transport workbooks:\n");
    bool all = true;
    // Every target is printed, also after a miss; a single miss makes the exit code 1.
    for (const Target& target : targets) {
        std::printf("  %-7s %s\n", target.held ? "ok" : "MISSED", target.text.c_str());
        all = all && target.held;
    }
    return all ? 0 : 1;
}

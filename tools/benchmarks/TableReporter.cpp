/*
 * Gathers the figures of the benchmark runs while they happen and afterwards turns them into a
 * table and a list of verdicts. ReportRuns files each run under its operation and model size, both
 * taken from the run's name, and remembers the order in which they first came. print_table and
 * print_targets only read that store through figure, so they have something to show only once the
 * runs are over. An absent figure is printed as a dash and does not count against the result,
 * while a figure marked incomplete fails its target however fast it was.
 */
#include "TableReporter.h"

#include <algorithm>
#include <cstdio>

namespace {

struct Row {
    const char* label;
    // The empty string, not null, stands for no floor: print_table reads its first character
    // without a null check.
    const char* floor;  // what the ratio is taken against; empty for none
};

// What each row measures and the floor it is held to, as the table shows them.
const std::map<std::string, Row> kRows = {
    {"raw_walk", {"raw host-API walk (yardstick)", ""}},
    {"walk_tree", {"walk + tree traffic (load floor)", "raw walk"}},
    {"model_load", {"model load (on_model_load)", "walk+tree"}},
    {"click_widen", {"click 1,000 parts: whole assemblies", ""}},
    {"click_narrow", {"click 1,000 parts: main elements", ""}},
    {"assembly_info_cold", {"AssemblyInfo x1,000, cold", ""}},
    {"assembly_info_cached", {"AssemblyInfo x1,000, cached", ""}},
    {"assign_warm", {"assign 1,000, warm", ""}},
    {"unassign_warm", {"unassign 1,000, warm", ""}},
    {"assign_cold", {"assign 1,000, cold", ""}},
    {"unassign_cold", {"unassign 1,000, cold", ""}},
    {"assign_plan", {"assign 1,000 in a plan of 10,000", ""}},
    {"unassign_plan", {"unassign 1,000 in a plan of 10,000", ""}},
    {"save_data", {"save (500 tr., 10,000 items)", ""}},
    {"reopen", {"reopen (500 tr., 10,000 items)", "load+plan"}},
    {"reopen_transport_5k", {"read one transport of 5,000 items", ""}},
    {"reopen_transport_10k", {"read one transport of 10,000 items", ""}},
    {"reopen_transport_20k", {"read one transport of 20,000 items", ""}},
    {"reopen_filtered_2500", {"read 2,500 transports, 2,500 filters", ""}},
    {"reopen_filtered_10k", {"read 10,000 transports, 10,000 filters", ""}},
    {"status_colouring", {"colour by status list", "colouring"}},
    {"select_unassigned", {"select unassigned (all)", "select walk"}},
    {"select_unassigned_panel", {"select unassigned, panel shown", "select walk"}},
    {"value_groups", {"value groups by one property", ""}},
    {"panel_select_all", {"panel: select all units", "panel reads"}},
    {"panel_refresh", {"panel: refresh on a data change", "panel reads"}},
    {"mark_change", {"mark a change (500 tr., 10,000 items)", ""}},
    {"report_plan", {"report a change (500 tr., panel, all selected)", ""}},
    {"panel_repaint", {"panel: repaint", ""}},
    {"grid_fill_100k", {"grid first fill, 100,000 rows", ""}},
    {"grid_fill_400k", {"grid first fill, 400,000 rows", ""}},
    {"values_first_open", {"values window, one group a unit, open", ""}},
};

// The size the targets speak of.
constexpr int kTargetSize = 10000;

// A step that must stay under a time, within a ratio of its floor, or both (0: no such limit).
struct Target {
    // Text of the verdict line only; the lookup goes by the operation below.
    const char* step;
    // Has to equal the part of the benchmark's name before the slash, or the step is reported as
    // not measured.
    const char* operation;
    // Exclusive limit: exactly this time is a miss.
    double max_ms;
    // Inclusive limit: a ratio equal to it still meets the target.
    double max_ratio;
};

const Target kTargets[] = {
    {"reopen a project of 10,000 planned items", "reopen", 150, 1.5},
    {"colour by status list", "status_colouring", 100, 2.0},
    {"\"Select unassigned\"", "select_unassigned", 100, 0},
    {"model load", "model_load", 0, 1.3},
    {"property panel: the user selects all units", "panel_select_all", 100, 0},
    {"property panel: the refresh of a data change", "panel_refresh", 100, 0},
    {"the mark of a change, compared with what the project holds", "mark_change", 100, 0},
    {"one report of a change on the reopened plan, the panel shown, every unit selected", "report_plan", 100, 0},
    {"grid first fill, 100,000 rows", "grid_fill_100k", 100, 0},
};

// The panel's repaint, at every size; the values window's first open, at 40,000 units.
constexpr double kPanelRepaintMs = 20;
constexpr int kValuesSize = 40000;
// Compared with a time scaled to kValuesSize, not with the raw measurement.
constexpr double kValuesMs = 100;

// Linear growth: the time per unit of the larger case at most this much above the smaller's.
constexpr double kLinearSlack = 1.5;

// Puts a comma before a digit when the digits still to come, itself included, are a multiple of
// three: for 10000 that is at index 2, where 5 - 2 = 3, giving 10,000. Expects a number that is
// not negative, as a minus sign would be counted as a digit.
std::string grouped(int number)
{
    std::string digits = std::to_string(number);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// Both texts are six characters wide, so the step names after them line up.
const char* verdict(bool met) { return met ? "ok    " : "MISSED"; }

}

void TableReporter::ReportRuns(const std::vector<Run>& runs)
{
    // The base class prints the usual console lines; this override would silence them without the
    // call.
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // With repetitions Google Benchmark also reports aggregates such as mean and deviation.
        // Filed under the same operation and size, they would replace the measured figure.
        if (run.error_occurred || run.run_type != Run::RT_Iteration)
            continue;
        std::string name = run.benchmark_name();
        std::size_t slash = name.find('/');
        // A name without a slash carries no size and stays out of the table.
        if (slash == std::string::npos)
            continue;
        std::string operation = name.substr(0, slash);
        // The library appends its settings to the name, as in
        // reopen/10000/iterations:5/manual_time. stoi stops at the first character that is no
        // digit and yields 10000, but it throws when no number follows the slash.
        int size = std::stoi(name.substr(slash + 1));
        Figure figure;
        // Looks up a counter the benchmark may or may not have set, without adding an entry for a
        // missing one.
        auto counter = [&](const char* key, double fallback) {
            auto found = run.counters.find(key);
            return found != run.counters.end() ? found->second.value : fallback;
        };
        // The ms counter holds the median of the rounds. The fallback is the library's mean time
        // per iteration in the run's own unit, so it is right only for benchmarks registered in
        // milliseconds.
        figure.milliseconds = counter("ms", run.GetAdjustedRealTime());
        figure.ratio = counter("ratio", 0);
        // A benchmark that says nothing about completeness counts as complete.
        figure.complete = counter("complete", 1);
        // The map sorts by name, so this vector alone keeps the running order for the table's
        // rows; m_sizes does the same for its columns.
        if (std::find(m_operations.begin(), m_operations.end(), operation) == m_operations.end())
            m_operations.push_back(operation);
        if (std::find(m_sizes.begin(), m_sizes.end(), size) == m_sizes.end())
            m_sizes.push_back(size);
        // A second run of the same operation and size replaces the first.
        m_figures[operation][size] = figure;
    }
}

// Null when the pair was not measured. The pointer leads into the map and stays good until that
// entry is replaced or removed.
const TableReporter::Figure* TableReporter::figure(const std::string& operation, int size) const
{
    auto figures = m_figures.find(operation);
    if (figures == m_figures.end())
        return nullptr;
    auto found = figures->second.find(size);
    return found != figures->second.end() ? &found->second : nullptr;
}

void TableReporter::print_table(std::ostream& out) const
{
    char cell[96];
    std::string line = "| operation                            | floor      ";
    std::string rule = "|--------------------------------------|------------";
    for (int size : m_sizes) {
        // Each size takes 26 characters, 16 for the time and 10 for the ratio. The rule below and
        // the three kinds of cell further down keep to the same widths.
        std::snprintf(cell, sizeof cell, "| %9s: ms | x floor ", grouped(size).c_str());
        line += cell;
        rule += "|--------------:|--------:";
    }
    out << '\n' << line << "|\n" << rule << "|\n";
    bool partial = false;
    for (const std::string& operation : m_operations) {
        auto row = kRows.find(operation);
        // An operation missing from kRows still gets its line, under its raw name and with a dash
        // as floor.
        std::snprintf(cell, sizeof cell, "| %-37s| %-11s", row != kRows.end() ? row->second.label : operation.c_str(),
                      row != kRows.end() && *row->second.floor != '\0' ? row->second.floor : "-");
        line = cell;
        for (int size : m_sizes) {
            const Figure* f = figure(operation, size);
            if (f == nullptr) {
                line += "|             - |       - ";
            } else if (f->complete == 0) {
                line += "|       pending |       - ";
            } else {
                // A value between 0 and 1, such as the 0.5 of a model load that only built its
                // caches, shows its time with a star, and the star calls for the footnote at the
                // end.
                const char* mark = f->complete < 1 ? "*" : " ";
                partial = partial || f->complete < 1;
                // Ends with the bar of the ratio column, so that the ratio written next completes
                // the 26 characters.
                std::snprintf(cell, sizeof cell, "| %12.3f%s | ", f->milliseconds, mark);
                line += cell;
                if (f->ratio > 0)
                    std::snprintf(cell, sizeof cell, "%7.3f ", f->ratio);
                else
                    std::snprintf(cell, sizeof cell, "%7s ", "-");
                line += cell;
            }
        }
        out << line << "|\n";
    }
    if (partial)
        out << "\n* the operation is still partly a stub: the figure covers only what it already does\n";
}

bool TableReporter::print_targets(std::ostream& out) const
{
    bool met_all = true;
    out << "\nTargets at " << grouped(kTargetSize) << " cast units:\n";
    char text[256];
    for (const Target& target : kTargets) {
        // When the target size was not among the sizes run, each of these steps prints as not
        // measured and met_all keeps its value.
        const Figure* f = figure(target.operation, kTargetSize);
        if (f == nullptr) {
            out << "  -       " << target.step << ": not measured\n";
            continue;
        }
        // Completeness comes first, so that a stub finishing in no time cannot pass.
        bool met = f->complete == 1;
        std::string detail;
        if (target.max_ms > 0) {
            met = met && f->milliseconds < target.max_ms;
            std::snprintf(text, sizeof text, "%.1f ms (under %.0f)", f->milliseconds, target.max_ms);
            detail += text;
        }
        if (target.max_ratio > 0) {
            // A ratio of 0 means no floor was measured; without the check for more than 0 it would
            // pass as being under the limit.
            met = met && f->ratio > 0 && f->ratio <= target.max_ratio;
            auto row = kRows.find(target.operation);
            // The comma is needed only after a time limit, as in 140.0 ms (under 150), 1.40x
            // load+plan (within 1.5x).
            std::snprintf(text, sizeof text, "%s%.2fx %s (within %.1fx)", detail.empty() ? "" : ", ", f->ratio,
                          row != kRows.end() ? row->second.floor : "floor", target.max_ratio);
            detail += text;
        }
        if (f->complete != 1)
            detail += ", incomplete";
        met_all = met_all && met;
        out << "  " << verdict(met) << "  " << target.step << ": " << detail << '\n';
    }

    // Reads that must grow linearly: the time per unit of the largest case against the smallest's.
    const struct {
        const char* step;
        const char* unit;
        const char* small;
        // Must match the count that the named operation is registered with, since the time per
        // unit is divided by it.
        int smallCount;
        const char* large;
        int largeCount;
    } linear[] = {
        {"reopen, one transport of K items, linear in K", "item", "reopen_transport_5k", 5000, "reopen_transport_20k", 20000},
        {"reopen, N transports of one item with N whole-assembly filters, linear in N", "transport",
         "reopen_filtered_2500", 2500, "reopen_filtered_10k", 10000},
    };
    for (const auto& step : linear) {
        // The two cases differ in their operation, not in the model: both are looked up at the
        // target size.
        const Figure* small = figure(step.small, kTargetSize);
        const Figure* large = figure(step.large, kTargetSize);
        if (small == nullptr || large == nullptr) {
            out << "  -       " << step.step << ": not measured\n";
            continue;
        }
        // With 5,000 items in 20 ms (4 us each) and 20,000 in 100 ms (5 us each) the growth is
        // 1.25, within the slack of 1.5.
        double growth = (large->milliseconds / step.largeCount) / (small->milliseconds / step.smallCount);
        bool met = small->complete == 1 && large->complete == 1 && growth <= kLinearSlack;
        met_all = met_all && met;
        std::snprintf(text, sizeof text, "%.2f us per %s at %s, %.2f at %s (growth %.2f, at most %.1f)",
                      1000 * small->milliseconds / step.smallCount, step.unit, grouped(step.smallCount).c_str(),
                      1000 * large->milliseconds / step.largeCount, grouped(step.largeCount).c_str(), growth, kLinearSlack);
        out << "  " << verdict(met) << "  " << step.step << ": " << text << '\n';
    }

    // "Select unassigned" selects every assembly: its ratio to its floor, the same walk over the
    // same objects, from size to size, from the target size up. The floor grows as the caches
    // make it grow, so the ratio's growth is the step's own.
    std::vector<int> sizes;
    // The sizes are in the order they were run, which the user may choose, so they are sorted
    // before neighbours are compared. With fewer than two there is no pair and no line.
    for (int size : m_sizes) {
        if (size >= kTargetSize && figure("select_unassigned", size) != nullptr)
            sizes.push_back(size);
    }
    std::sort(sizes.begin(), sizes.end());
    for (std::size_t i = 1; i < sizes.size(); ++i) {
        const Figure* before = figure("select_unassigned", sizes[i - 1]);
        const Figure* after = figure("select_unassigned", sizes[i]);
        // Without a ratio for the smaller size the growth is set to 0, which the next line counts
        // as a miss instead of dividing by zero. Ratios of 1.2 and then 1.5 give 1.25.
        double growth = before->ratio > 0 ? after->ratio / before->ratio : 0;
        bool met = before->complete == 1 && after->complete == 1 && growth > 0 && growth <= kLinearSlack;
        met_all = met_all && met;
        std::snprintf(text, sizeof text,
                      "%.2fx select walk at %s (%.2f us per assembly), %.2fx at %s (%.2f) (growth %.2f, at most %.1f)",
                      before->ratio, grouped(sizes[i - 1]).c_str(), 1000 * before->milliseconds / sizes[i - 1],
                      after->ratio, grouped(sizes[i]).c_str(), 1000 * after->milliseconds / sizes[i], growth,
                      kLinearSlack);
        out << "  " << verdict(met) << "  \"Select unassigned\", linear: " << text << '\n';
    }

    // The windows' steps that are held at every size or at the largest.
    for (int size : m_sizes) {
        const Figure* f = figure("panel_repaint", size);
        if (f == nullptr)
            continue;
        bool met = f->complete == 1 && f->milliseconds < kPanelRepaintMs;
        met_all = met_all && met;
        std::snprintf(text, sizeof text, "%.1f ms at %s cast units (under %.0f)", f->milliseconds, grouped(size).c_str(),
                      kPanelRepaintMs);
        out << "  " << verdict(met) << "  property panel: repaint: " << text << '\n';
    }
    const Figure* fill = figure("grid_fill_100k", kTargetSize);
    const Figure* fill_large = figure("grid_fill_400k", kTargetSize);
    if (fill != nullptr && fill_large != nullptr) {
        // The larger fill has four times the rows: 40 ms and 200 ms compare as 50 / 40, a growth
        // of 1.25.
        double growth = (fill_large->milliseconds / 4) / fill->milliseconds;
        bool met = fill->complete == 1 && fill_large->complete == 1 && growth <= kLinearSlack;
        met_all = met_all && met;
        // Milliseconds turned into microseconds per row: 40 ms for 100,000 rows is 10 * 40 / 1000
        // = 0.40.
        std::snprintf(text, sizeof text, "%.2f us per row at 100,000, %.2f at 400,000 (growth %.2f, at most %.1f)",
                      10 * fill->milliseconds / 1000, 10 * fill_large->milliseconds / 4000, growth, kLinearSlack);
        out << "  " << verdict(met) << "  grid first fill, linear in the rows: " << text << '\n';
    }
    // Values window: under 100 ms at 40,000 units, held as a time per unit at the largest size of
    // 40,000 or more.
    int largest = 0;
    for (int size : m_sizes) {
        if (size >= kValuesSize && figure("values_first_open", size) != nullptr)
            largest = std::max(largest, size);
    }
    if (largest > 0) {
        const Figure* f = figure("values_first_open", largest);
        // Scales the time down in proportion to the units: 120 ms at 50,000 becomes 96 ms at
        // 40,000, which meets the limit of 100.
        double at_target = f->milliseconds * kValuesSize / largest;
        bool met = f->complete == 1 && at_target < kValuesMs;
        met_all = met_all && met;
        std::snprintf(text, sizeof text, "%.1f ms at %s units, %.1f ms for %s at that rate (under %.0f)", f->milliseconds,
                      grouped(largest).c_str(), at_target, grouped(kValuesSize).c_str(), kValuesMs);
        out << "  " << verdict(met) << "  values window, one group per unit, first open: " << text << '\n';
    } else {
        out << "  -       values window, one group per unit, first open: not measured at " << grouped(kValuesSize)
            << " units or more\n";
    }
    return met_all;
}

#include "TableReporter.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kWalk = "raw_walk";

// What each row measures, as the table shows it.
const std::map<std::string, std::string> kLabels = {
    {"raw_walk", "raw host-API walk (yardstick)"},
    {"model_load", "model load (on_model_load)"},
    {"widen_selection", "widen 1,000 clicked parts"},
    {"narrow_selection", "narrow 1,000 to main elements"},
    {"assembly_info_cold", "AssemblyInfo x1,000, cold"},
    {"assembly_info_cached", "AssemblyInfo x1,000, cached"},
    {"assign", "assign 1,000 to a transport"},
    {"unassign", "unassign 1,000"},
    {"save_data", "save data (500 tr., 10,000 items)"},
    {"load_data", "load data (project model load)"},
    {"value_groups", "value groups by one property"},
};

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

}

void TableReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred || run.run_type != Run::RT_Iteration)
            continue;
        std::string name = run.benchmark_name();
        std::size_t slash = name.find('/');
        if (slash == std::string::npos)
            continue;
        std::string operation = name.substr(0, slash);
        int size = std::stoi(name.substr(slash + 1));
        Figure figure;
        figure.milliseconds = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                              benchmark::GetTimeUnitMultiplier(run.time_unit);
        auto complete = run.counters.find("complete");
        if (complete != run.counters.end())
            figure.complete = complete->second.value;
        if (std::find(m_operations.begin(), m_operations.end(), operation) == m_operations.end())
            m_operations.push_back(operation);
        if (std::find(m_sizes.begin(), m_sizes.end(), size) == m_sizes.end())
            m_sizes.push_back(size);
        m_figures[operation][size] = figure;
    }
}

void TableReporter::print_table(std::ostream& out) const
{
    char cell[64];
    std::string line = "| operation                          ";
    std::string rule = "|------------------------------------";
    for (int size : m_sizes) {
        std::snprintf(cell, sizeof cell, "| %9s: ms | x walk ", grouped(size).c_str());
        line += cell;
        rule += "|---------------:|-------:";
    }
    out << '\n' << line << "|\n" << rule << "|\n";
    bool partial = false;
    for (const std::string& operation : m_operations) {
        auto label = kLabels.find(operation);
        std::snprintf(cell, sizeof cell, "| %-35s", label != kLabels.end() ? label->second.c_str() : operation.c_str());
        line = cell;
        const auto& figures = m_figures.at(operation);
        for (int size : m_sizes) {
            auto figure = figures.find(size);
            auto walk = m_figures.count(kWalk) ? m_figures.at(kWalk).find(size) : figures.end();
            if (figure == figures.end()) {
                line += "|              - |      - ";
            } else if (figure->second.complete == 0) {
                line += "|        pending |      - ";
            } else {
                const char* mark = figure->second.complete < 1 ? "*" : " ";
                partial = partial || figure->second.complete < 1;
                double ratio = walk != figures.end() && walk->second.milliseconds > 0
                                   ? figure->second.milliseconds / walk->second.milliseconds
                                   : 0;
                std::snprintf(cell, sizeof cell, "| %13.3f%s | %6.3f ", figure->second.milliseconds, mark, ratio);
                line += cell;
            }
        }
        out << line << "|\n";
    }
    if (partial)
        out << "\n* the operation is still partly a stub: the figure covers only what it already does\n";
}

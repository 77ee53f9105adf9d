#pragma once
// Google Benchmark's console output, and afterwards one table: per operation and model size the
// median time of a round and, for an operation measured beside its floor, the median of the
// rounds' ratios to that floor. An operation that reported itself incomplete shows "pending" in
// place of its figures. Then the steps that must meet a target, each marked as meeting it or not.

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

class TableReporter : public benchmark::ConsoleReporter {
public:
    // Without colours: the output is often kept in a file.
    TableReporter() : benchmark::ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void print_table(std::ostream& out) const;
    // Prints each target with its verdict; false when a measured step misses its target.
    bool print_targets(std::ostream& out) const;

private:
    struct Figure {
        double milliseconds{0};
        double ratio{0};  // 0: not measured beside a floor
        double complete{1};
    };

    const Figure* figure(const std::string& operation, int size) const;

    // By operation, then by size; operations in the order they ran.
    std::vector<std::string> m_operations;
    std::vector<int> m_sizes;
    std::map<std::string, std::map<int, Figure>> m_figures;
};

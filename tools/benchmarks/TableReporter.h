#pragma once
// Google Benchmark's console output, and afterwards one table: per operation and model size the
// time of one run and its ratio to the raw host-API walk of the same size. An operation that
// reported itself incomplete shows "pending" in place of its figures.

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

private:
    struct Figure {
        double milliseconds{0};
        double complete{1};
    };

    // By operation, then by size; operations in the order they ran.
    std::vector<std::string> m_operations;
    std::vector<int> m_sizes;
    std::map<std::string, std::map<int, Figure>> m_figures;
};

#pragma once
// Runs tests/tools/xlsx_check.py on a workbook: its problems, and what openpyxl reads from it.
// Tests call SKIP_WITHOUT_XLSX_CHECKER() first, which skips when no python3 with openpyxl exists.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

struct XlsxReport {
    int status{-1};
    std::vector<std::string> problems;
    // "Sheet!A1" -> field ("v", "f", "c", "fmt", "font", "fill", "border", "locked", "align",
    // "valign", "wrap", "bcolor") -> text
    std::map<std::string, std::map<std::string, std::string>> cells;
    std::vector<std::string> merges;             // "Sheet!A1:B2"
    std::map<std::string, std::string> widths;   // "Sheet!K" -> pixels
    std::map<std::string, std::string> heights;  // "Sheet!3" -> pixels
    std::map<std::string, std::string> names;    // "Sheet!Print_Area" -> value
    std::string output;

    std::string field(const std::string& cell, const std::string& name) const
    {
        auto found = cells.find(cell);
        if (found == cells.end())
            return "<no cell>";
        auto value = found->second.find(name);
        return value == found->second.end() ? "<none>" : value->second;
    }
};

// Runs a shell command; its standard output and error land in `output`. Answers its exit status,
// -1 when it could not run or did not exit.
inline int run_command(const std::string& command, std::string& output)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool xlsx_checker_available() { return std::string(BRENSO_XLSX_PYTHON).size() > 0; }

#define SKIP_WITHOUT_XLSX_CHECKER()                                                                \
    do {                                                                                           \
        if (!test_support::xlsx_checker_available())                                               \
            GTEST_SKIP() << "python3 with openpyxl is not installed (scripts/setup installs it)"; \
    } while (false)

inline XlsxReport check_xlsx(const std::string& path)
{
    XlsxReport report;
    std::string command = std::string("'") + BRENSO_XLSX_PYTHON + "' '" + BRENSO_XLSX_CHECK + "' --dump '" + path + "' 2>&1";
    report.status = run_command(command, report.output);
    std::istringstream lines(report.output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (line.rfind("problem: ", 0) == 0)
            report.problems.push_back(line);
        else if (fields.size() >= 2 && fields[0] == "cell")
            for (std::size_t i = 2; i < fields.size(); ++i) {
                std::size_t eq = fields[i].find('=');
                report.cells[fields[1]][fields[i].substr(0, eq)] = eq == std::string::npos ? "" : fields[i].substr(eq + 1);
            }
        else if (fields.size() == 2 && fields[0] == "merge")
            report.merges.push_back(fields[1]);
        else if (fields.size() == 3 && fields[0] == "width")
            report.widths[fields[1]] = fields[2];
        else if (fields.size() == 3 && fields[0] == "height")
            report.heights[fields[1]] = fields[2];
        else if (fields.size() == 3 && fields[0] == "name")
            report.names[fields[1]] = fields[2];
    }
    return report;
}

// What the spreadsheet program makes of workbooks it computes anew (tests/tools/calc_recalc.py):
// status 0 when every formula's value agrees with the cached one; the skip status 77 without
// soffice. Tests call SKIP_WITHOUT_CALC() first.
struct CalcReport {
    int status{-1};
    std::string output;
    // "compared N formulas in PATH" lines, one a workbook that agreed: N by path.
    std::map<std::string, int> compared;
};

inline bool calc_available()
{
    return xlsx_checker_available() && std::system("command -v soffice > /dev/null 2>&1") == 0;
}

#define SKIP_WITHOUT_CALC()                                                                            \
    do {                                                                                               \
        if (!test_support::calc_available())                                                           \
            GTEST_SKIP() << "soffice (libreoffice-calc-nogui) or python3 with openpyxl is not installed " \
                            "(scripts/setup installs them): the workbooks are not computed by Calc";   \
    } while (false)

inline CalcReport recalc_in_calc(const std::vector<std::string>& paths)
{
    CalcReport report;
    std::string command = std::string("'") + BRENSO_XLSX_PYTHON + "' '" + BRENSO_CALC_RECALC + "'";
    for (const std::string& path : paths)
        command += " '" + path + "'";
    report.status = run_command(command + " 2>&1", report.output);
    std::istringstream lines(report.output);
    const std::string prefix = "compared ";
    for (std::string line; std::getline(lines, line);) {
        std::size_t in = line.find(" formulas in ");
        if (line.rfind(prefix, 0) == 0 && in != std::string::npos)
            report.compared[line.substr(in + 13)] = std::atoi(line.c_str() + prefix.size());
    }
    return report;
}

// The workbook reads, and spreadsheet programs would find nothing to repair.
#define EXPECT_XLSX_CLEAN(report) \
    EXPECT_TRUE((report).status == 0 && (report).problems.empty()) << (report).output

}

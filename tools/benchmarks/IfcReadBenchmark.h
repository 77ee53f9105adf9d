#pragma once
// The host's IFC reader on a generated model of about 100 MB (the sample hall repeated side by
// side), against reading the same file as `cat` does, side by side in one process: the median of
// several rounds of each, their ratio, the rates in MB/s (10^6 bytes) and the peak memory of the
// reading. BENCH_IFC_MB sets another size; 0 leaves the benchmark out.

#include <ostream>

void register_ifc_read_benchmark();
// The table of the run, with the targets: 50 MB/s or more, peak memory at most 4 times the file.
// False when the reading misses one of them or failed.
bool print_ifc_read_table(std::ostream& out);

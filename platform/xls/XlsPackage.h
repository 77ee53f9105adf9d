#pragma once
// The parts of a workbook file: the named entries of its zip archive, in archive order.

#include <string>
#include <utility>
#include <vector>

namespace xls {

class XlsPackage {
public:
    // Reads every entry of the archive; EXLSError when the file is missing, is no zip archive,
    // or unpacks to more than a workbook can reasonably hold.
    void read(const std::string& path);
    // Writes the entries to `path`, which must not exist yet; EXLSError when that fails (a partial
    // file may be left for the caller to remove).
    void write(const std::string& path) const;

    // The part's bytes, or null when there is none.
    const std::string* find(const std::string& name) const;
    std::string* find(const std::string& name);
    // Replaces the part, or appends it when new.
    void set(const std::string& name, std::string bytes);
    void remove(const std::string& name);

    std::vector<std::pair<std::string, std::string>> parts;
};

}

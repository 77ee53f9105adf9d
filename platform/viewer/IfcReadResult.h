#pragma once
// What reading a model file came to: success, or a description of the first fault with its line;
// and on success the faults that cost the model only a part, each with its line.

#include <cstddef>
#include <string>
#include <vector>

namespace talmera {

struct IfcReadWarning {
    std::size_t line{0};  // 0 when the fault has no line
    std::string description;

    // "line 12: description", or the description alone.
    std::string message() const { return line != 0 ? "line " + std::to_string(line) + ": " + description : description; }
};

// Collects warnings up to a number and only counts those beyond it, so that a file full of one
// fault still gives a list a person can read.
class IfcWarningList {
public:
    static constexpr std::size_t kMaxWarnings = 50;

    // Adds the warning that describe() makes; once the list is full, only counts it.
    template <typename Describe>
    void add(Describe describe)
    {
        if (m_warnings.size() < kMaxWarnings)
            m_warnings.push_back(describe());
        else
            ++m_left_out;
    }
    // The warnings in the order they came, the last telling how many were left out.
    std::vector<IfcReadWarning> take()
    {
        if (m_left_out != 0)
            m_warnings.push_back({0, std::to_string(m_left_out) + " more warnings are left out"});
        m_left_out = 0;
        return std::move(m_warnings);
    }

private:
    std::vector<IfcReadWarning> m_warnings;
    std::size_t m_left_out{0};
};

struct IfcReadResult {
    bool ok{true};
    std::size_t line{0};  // 0 when the fault has no line
    std::string description;
    // What was read around: the rest of the model stands.
    std::vector<IfcReadWarning> warnings;

    static IfcReadResult failure(std::size_t line, std::string description) { return {false, line, std::move(description), {}}; }

    explicit operator bool() const { return ok; }
    // "line 12: description", or the description alone.
    std::string message() const
    {
        return line != 0 ? "line " + std::to_string(line) + ": " + description : description;
    }
};

}

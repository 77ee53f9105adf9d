#pragma once
// What reading a model file came to: success, or a description of the first fault with its line.

#include <cstddef>
#include <string>

namespace talmera {

struct IfcReadResult {
    bool ok{true};
    std::size_t line{0};  // 0 when the fault has no line
    std::string description;

    static IfcReadResult failure(std::size_t line, std::string description) { return {false, line, std::move(description)}; }

    explicit operator bool() const { return ok; }
    // "line 12: description", or the description alone.
    std::string message() const
    {
        return line != 0 ? "line " + std::to_string(line) + ": " + description : description;
    }
};

}

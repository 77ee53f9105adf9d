#pragma once
// Helpers for the texts the end-to-end tests hand to talmera's session runner and read back.

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// The text with every `from` replaced by `to`.
inline std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The lines of the text that hold `part`, in order.
inline std::vector<std::string> lines_with(const std::string& text, const std::string& part)
{
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find(part) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

}

#pragma once
// The outcome of something the host was asked to do on a user's behalf (a click, opening or saving
// a project): success, or a description of what went wrong.

#include <string>

namespace talmera {

struct ActionResult {
    std::string error;

    static ActionResult success() { return {}; }
    static ActionResult failure(std::string description) { return {std::move(description)}; }

    explicit operator bool() const { return error.empty(); }
};

}

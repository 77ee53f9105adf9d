#pragma once
// Records every DrawTextW call for its lifetime, so tests can see what text went where, in which
// font and colours.

#include "platform/win/Drawing.h"

#include <vector>

namespace test_support {

class TextCallRecorder {
public:
    TextCallRecorder()
    {
        win::set_text_call_observer([this](const win::TextCall& call) { m_calls.push_back(call); });
    }
    ~TextCallRecorder() { win::set_text_call_observer(nullptr); }
    TextCallRecorder(const TextCallRecorder&) = delete;
    TextCallRecorder& operator=(const TextCallRecorder&) = delete;

    const std::vector<win::TextCall>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    std::vector<win::TextCall> m_calls;
};

}

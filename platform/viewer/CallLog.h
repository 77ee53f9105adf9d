#pragma once
// Every call a plug-in makes to the host, in order, so tests and sessions can see what it asked for.

#include <cstddef>
#include <string>
#include <vector>

namespace talmera {

struct HostCall {
    std::string name;
    std::vector<std::string> args;

    // "name(arg, arg)"
    std::string to_string() const;
};

class CallLog {
public:
    void record(std::string name, std::vector<std::string> args = {});
    void clear() { m_calls.clear(); }
    // While off, calls are not kept: a long measurement would otherwise grow the log without end.
    void set_recording(bool on) { m_recording = on; }
    bool recording() const { return m_recording; }
    // Forgets the calls after the first `count`.
    void truncate(std::size_t count)
    {
        if (count < m_calls.size())
            m_calls.resize(count);
    }

    const std::vector<HostCall>& calls() const { return m_calls; }
    std::vector<std::string> names() const;
    // The calls of that name, oldest first.
    std::vector<HostCall> calls_named(const std::string& name) const;

private:
    std::vector<HostCall> m_calls;
    bool m_recording{true};
};

}

/*
 * Appends host calls with their formatted arguments to a list while recording is on, and answers
 * copies filtered from it.
 */
#include "platform/viewer/CallLog.h"

namespace talmera {

std::string HostCall::to_string() const
{
    std::string text = name + "(";
    for (size_t i = 0; i < args.size(); ++i)
        text += (i == 0 ? "" : ", ") + args[i];
    return text + ")";
}

// While recording is off the call is dropped, not queued; calls logged earlier stay.
void CallLog::record(std::string name, std::vector<std::string> args)
{
    if (!m_recording)
        return;
    m_calls.push_back({std::move(name), std::move(args)});
}

std::vector<std::string> CallLog::names() const
{
    std::vector<std::string> result;
    result.reserve(m_calls.size());
    for (const HostCall& call : m_calls)
        result.push_back(call.name);
    return result;
}

// Compares the whole name, case included.
std::vector<HostCall> CallLog::calls_named(const std::string& name) const
{
    std::vector<HostCall> result;
    for (const HostCall& call : m_calls) {
        if (call.name == name)
            result.push_back(call);
    }
    return result;
}

}

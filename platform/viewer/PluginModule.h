#pragma once
// A plug-in module as the host sees it: the handle given to its entry, and its exports.

#include "platform/win/WinTypes.h"

#include <string>

namespace talmera {

class PluginModule {
public:
    // Loads the shared module at `path`; check loaded() and error() afterwards.
    static PluginModule open(const std::string& path);
    // The running program stands in as the module: its exports are the plug-in's, and `entry`
    // is the module handle its entry receives. For tests that link the plug-in's frame.
    static PluginModule running_program(HMODULE entry);

    PluginModule(PluginModule&& other) noexcept;
    PluginModule& operator=(PluginModule&& other) noexcept;
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;
    ~PluginModule();

    bool loaded() const { return m_library != nullptr; }
    const std::string& error() const { return m_error; }
    HMODULE handle() const { return m_entry; }
    const std::string& path() const { return m_path; }

    // The address of an export, or null.
    void* symbol(const char* name) const;

private:
    PluginModule() = default;
    void close();

    void* m_library{nullptr};
    bool m_owns_library{false};
    HMODULE m_entry{nullptr};
    std::string m_path;
    std::string m_error;
};

}

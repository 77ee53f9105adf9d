/*
 * Wraps a dlopen handle and closes it once, when its owner is destroyed or assigned over. open
 * loads a library from a path, while running_program uses the program itself, and symbol looks up
 * exports in either. A failed open returns an object with no library and a message, on which
 * symbol answers null.
 */
#include "platform/viewer/PluginModule.h"

#include <dlfcn.h>

#include <utility>

namespace talmera {

PluginModule PluginModule::open(const std::string& path)
{
    PluginModule module;
    module.m_path = path;
    // RTLD_NOW makes an unresolved function fail here and not at its first call; RTLD_LOCAL keeps
    // the module's symbols from resolving those of libraries loaded later.
    module.m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module.m_library == nullptr) {
        const char* error = dlerror();
        module.m_error = error != nullptr ? error : "cannot load " + path;
        return module;
    }
    module.m_owns_library = true;
    module.m_entry = reinterpret_cast<HMODULE>(module.m_library);
    return module;
}

PluginModule PluginModule::running_program(HMODULE entry)
{
    PluginModule module;
    module.m_library = dlopen(nullptr, RTLD_LAZY);
    module.m_owns_library = module.m_library != nullptr;
    module.m_entry = entry;
    module.m_path = "(this program)";
    return module;
}

// The member defaults are set first, so the assignment's close() finds nothing to release.
PluginModule::PluginModule(PluginModule&& other) noexcept { *this = std::move(other); }

PluginModule& PluginModule::operator=(PluginModule&& other) noexcept
{
    if (this != &other) {
        close();
        m_library = std::exchange(other.m_library, nullptr);
        m_owns_library = std::exchange(other.m_owns_library, false);
        m_entry = std::exchange(other.m_entry, nullptr);
        m_path = std::move(other.m_path);
        m_error = std::move(other.m_error);
    }
    return *this;
}

PluginModule::~PluginModule() { close(); }

void PluginModule::close()
{
    if (m_owns_library && m_library != nullptr)
        dlclose(m_library);
    m_library = nullptr;
    m_owns_library = false;
}

void* PluginModule::symbol(const char* name) const
{
    return m_library != nullptr ? dlsym(m_library, name) : nullptr;
}

}
